// The display form of attribute values: every rule by its attribute name,
// the device types that three rules look at, and the mapper's part.

#include <gtest/gtest.h>

#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/strings/DisplayValue.h"
#include "storage/schema/StorageModNames.h"

namespace {

// The schema constants are copied into std::string so that they can fill ValueCase::type and be
// passed on as the type argument.
const std::string kArray = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
const std::string kDrive = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
const std::string kHostDrive = Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE;
const std::string kLogical = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;

// One attribute value and the text expected for it. The text is compared exactly, spaces included,
// which matters because some units follow two spaces and others one. An empty type is a call that
// names no device type.
struct ValueCase {
    const char* name;
    const char* value;
    std::string type;
    const char* text;
};

// The type decides the form for some names: 286749488 total blocks read 146 GB on a physical drive
// but pass unchanged on a logical drive. The delay is tested as text, so 0 is Disabled while 00
// still gets the minutes word. The numeric rules count unreadable text as 0, which is why the
// mirror group none becomes 1.
TEST(DisplayValue, EveryRuleByAttributeName) {
    // Several rows sit on the two sides of a limit. Free blocks of an array read 0 up to 30719 and
    // 15 MB from 30720, since 30720 / 2048 = 15. The step from 1000 to 1001 MB lies at 2049004, a
    // little below the exact half of 1000.5 x 2048 = 2049024, so plain rounding to the nearest MB
    // would fail that row.
    const ValueCase cases[] = {
        {"ATTR_NAME_SECTORS", "32", kLogical, "32"},
        {"ATTR_NAME_SECTORS", "ATTR_VALUE_STATUS_OK", kLogical, "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_STRIPE_SIZE_KB", "ATTR_VALUE_STATUS_OK", kLogical, "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_DRIVE_NUMBER", "0", kLogical, "1"},
        {"ATTR_NAME_BUS", "4", "", "5"},
        {"ATTR_NAME_HBA_PORT", "2", "", "3"},
        {"ATTR_NAME_PARITY_GROUP_NUMBER", "-1", "", "0"},
        {"ATTR_NAME_MIRROR_GROUP_NUMBER", "none", "", "1"},
        // Unsigned arithmetic: nothing overflows at the int's end.
        {"ATTR_NAME_DRIVE_NUMBER", "2147483647", kLogical, "2147483648"},
        {"ATTR_NAME_DRIVE_NUMBER", "4294967295", kLogical, "0"},
        {"ATTR_NAME_DISK_EXTENT_SIZE", "2049", "", "1 MB"},
        {"ATTR_NAME_DISK_EXTENT_SIZE", "abc", "", "0 MB"},
        {"ATTR_NAME_VOLUME_SIZE_KB", "976762584", kLogical, "931.51 GB"},
        {"ATTR_NAME_VOLUME_SIZE_KB", "", kLogical, "0 MB"},
        {"ATTR_NAME_USED_KB", "1572864", kArray, "1.50 GB"},
        {"ATTR_NAME_USED_KB", "-1", kArray, "8589934592.00 TB"},   // wraps to the largest count
        {"ATTR_NAME_CACHE_SIZE_READ_KB", "2097152", "", "2.0"},
        {"ATTR_NAME_CACHE_SIZE_WRITE_KB", "524288", "", "0.5"},
        {"ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", "1048575", "", "1.0"},
        {"ATTR_NAME_CACHE_SIZE_TOTAL_KB", "0", "", "0.0"},
        {"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC_KB", "-5", "", "0.0"},
        {"ATTR_NAME_FREE_KB", "1048576", kArray, "1024  MB"},
        {"ATTR_NAME_FREE_KB", "1023", kArray, "0  MB"},              // truncated, never rounded up
        {"ATTR_NAME_FREE_KB", "-2048", kArray, "-2  MB"},
        {"ATTR_NAME_FREE_BLOCKS", "30719", kArray, "0  MB"},
        {"ATTR_NAME_FREE_BLOCKS", "30720", kArray, "15  MB"},
        {"ATTR_NAME_FREE_BLOCKS", "2049024", kArray, "1001  MB"},
        {"ATTR_NAME_FREE_BLOCKS", "2049004", kArray, "1001  MB"},
        {"ATTR_NAME_FREE_BLOCKS", "2049003", kArray, "1000  MB"},
        {"ATTR_NAME_FREE_BLOCKS", "-5", kArray, "0  MB"},
        {"ATTR_NAME_FREE_BLOCKS", "30719", kLogical, "0 MB"},
        {"ATTR_NAME_FREE_BLOCKS", "30720", kLogical, "15 MB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "286749488", kDrive, "146 GB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "1953525168", kHostDrive, "1 TB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "", kDrive, "0 MB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "286749488", kLogical, "286749488"},
        {"ATTR_NAME_MNP_DELAY", "0", "", "Disabled"},
        {"ATTR_NAME_MNP_DELAY", "00", "", "00  min"},
        {"ATTR_NAME_MNP_DELAY", "30", "", "30  min"},
        {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "45", kDrive, "45%"},
        {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "12.5", kLogical, "12%"},   // an exact half to even
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", "99.6", kLogical, "100%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "12.5", kLogical, "12.50%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "33.335", kLogical, "33.33%"},   // single precision
        {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", "", kLogical, "0.00%"},
        {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "1e30", kLogical, "%"},      // 34 characters do not fit
        {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "1e39", kLogical, "inf%"},   // beyond single precision
        {"ATTR_NAME_READ_CACHE_HIT_RATE", "7", kLogical, "7%"},
        {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "abc", kLogical, "0%"},
        {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "64", "", "1024 KiB"},
        {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "-1", "", "-16 KiB"},
        {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "x", "", "0 KiB"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", kLogical, "OK"},
        {"ATTR_NAME_SERIAL_NUMBER", "SN-0042", kDrive, "SN-0042"},
        // Names match exactly: a rule's name in another case is any other attribute.
        {"attr_name_drive_number", "0", kLogical, "0"},
        {"ATTR_NAME_DRIVE_NUMBER ", "0", kLogical, "0"},
    };
    // Each row runs through both entries, the free function with the default mapper and the static
    // one without a mapper argument, so that the two cannot drift apart.
    for (const ValueCase& c : cases) {
        // Many rows share an attribute name, so the trace needs the value and the type as well to
        // point to a single row.
        const std::string trace = std::string(c.name) + " = \"" + c.value + "\" on " + c.type;
        EXPECT_EQ(QTMCOMMON::GetDisplayValue(c.name, c.value, c.type, defaultStringMapper), c.text) << trace;
        EXPECT_EQ(CLIStringMapper::getDisplayValue(c.name, c.value, c.type), c.text) << trace;
    }
}

// Numbers beyond an int's or a block count's range: a truncation is held to
// the range (NaN is 0) and the threshold is multiplied in 64 bits, where a
// plain int would overflow into a wrong or negative size.
TEST(DisplayValue, OutOfRangeNumbersSaturateOrWidenInsteadOfOverflowing) {
    // The limits can be read off the results. The cache size is held at 2^63 KB, and 2^63 / 2^20 =
    // 8796093022208. The free size is held after the division to MB: holding the KB count at
    // 2147483647 first would give 2097151 MB. The threshold is 2147483647 x 16 = 34359738352.
    const ValueCase cases[] = {
        {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC_KB", "1e300", "", "8796093022208.0"},
        {"ATTR_NAME_FREE_KB", "1e300", kArray, "2147483647  MB"},
        {"ATTR_NAME_FREE_KB", "nan", kArray, "0  MB"},
        {"ATTR_NAME_FREE_BLOCKS", "18446744073709551615", kArray, "2147483647  MB"},
        {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "2147483647", "", "34359738352 KiB"},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(CLIStringMapper::getDisplayValue(c.name, c.value, c.type), c.text) << c.name << " = " << c.value;
    // A negative precision would make an invalid print format: no decimals.
    EXPECT_EQ(QTMCOMMON::toPercent("5", -2), "5%");
}

// A mapper that shows which key it was asked for.
class BracketMapper : public CLIStringMapper {
public:
    // Any key comes back, known or not, so a rule that asks for the wrong key shows that key in
    // the failed check.
    std::string LoadStr(const std::string& key) override { return "[" + key + "]"; }
};

// The rules put one space between number and word, as 30 [STR_UNITS_MINUTES] shows. The second
// space in the default mapper's texts therefore comes with the mapped word.
TEST(DisplayValue, UnitWordsAndValueTextsComeFromTheGivenMapper) {
    Common::shared_ptr<QTMCOMMON::StringMapper> mapper(new BracketMapper);
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_MNP_DELAY", "30", "", mapper), "30 [STR_UNITS_MINUTES]");
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_MNP_DELAY", "0", "", mapper), "[STR_DISABLED]");
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_FREE_KB", "2048", "", mapper), "2 [STR_MB]");
    // 40960 / 2048 = 20, and the count is above the 30720 blocks from which an array shows a size
    // other than 0.
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_FREE_BLOCKS", "40960", kArray, mapper), "20 [STR_MB]");
    // An attribute without a rule of its own hands its value to the mapper as the key.
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_STATUS", "x", "", mapper), "[x]");
}

TEST(DisplayValue, AnEmptyMapperPassesValuesThroughAndKeepsTheUnitWords) {
    // An empty pointer is a legal mapper. Value texts are then not looked up, so the status stays
    // the raw constant, while rules that need a word such as Disabled or MB still find one.
    const Common::shared_ptr<QTMCOMMON::StringMapper> none;
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "", none), "ATTR_VALUE_STATUS_OK");
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_MNP_DELAY", "0", "", none), "Disabled");
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_FREE_KB", "1048576", "", none), "1024  MB");
    EXPECT_EQ(QTMCOMMON::GetDisplayValue("ATTR_NAME_DRIVE_NUMBER", "1", "", none), "2");
}

TEST(DisplayValue, PercentPrecisionAndIncrement) {
    // The number is rounded, not cut: 45.678 with one decimal gives 45.7.
    EXPECT_EQ(QTMCOMMON::toPercent("45.678", 1), "45.7%");
    EXPECT_EQ(QTMCOMMON::toPercent(" -3", 0), "-3%");
    EXPECT_EQ(QTMCOMMON::toPercent("5", 40), "%");   // too long for the print
    // Reading skips the blank, accepts the plus sign and stops at the first character that is no
    // digit, so 41 is counted up and xyz is dropped.
    EXPECT_EQ(QTMCOMMON::increment(" +41xyz"), "42");
    EXPECT_EQ(QTMCOMMON::increment(""), "1");
}

} // namespace
