// The display-string table as data: its rows, their order, their texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/CLIStringMapper.h"
#include "cli/strings/DisplayStringKeys.h"
#include "cli/strings/DisplayStringRows.h"
#include "sim/Scenario.h"

namespace {

using VEKSCL_PRIVATE::displayStringRowCount;
using VEKSCL_PRIVATE::displayStringRows;

// Recorded when the table was generated: a key lost, added or renamed must
// change this on purpose.
const std::size_t kRowCount = 2483;
const char* const kSortedKeyDigest = "ff811a866d2db013";

std::vector<std::string> tableKeys() {
    CLIStringMapper mapper;
    std::vector<std::string> keys;
    for (QTMCOMMON::StringTable::const_iterator i = mapper.begin(0); i != mapper.end(0); ++i)
        keys.push_back(i->first);
    return keys;
}

TEST(DisplayStringTable, HoldsEveryRowOnceUnderTheRecordedKeys) {
    ASSERT_EQ(displayStringRowCount, kRowCount);
    EXPECT_EQ(CLIStringMapper::sm_stringTable.size(), kRowCount);

    std::vector<std::string> keys = tableKeys();
    ASSERT_EQ(keys.size(), kRowCount);
    std::string joined;
    for (std::size_t i = 0; i < keys.size(); ++i)
        joined += (i ? "\n" : "") + keys[i];
    EXPECT_EQ(Sim::Digest(joined), kSortedKeyDigest);
}

TEST(DisplayStringTable, EveryRowResolvesToItsOwnText) {
    CLIStringMapper mapper;
    for (std::size_t i = 0; i < displayStringRowCount; ++i) {
        const VEKSCL_PRIVATE::DisplayStringRow& row = displayStringRows[i];
        EXPECT_EQ(mapper.LoadStr(row.key), row.text) << row.key;
        EXPECT_EQ(CLIStringMapper::getDisplayName(row.key), row.text) << row.key;
    }
}

// Strictly ascending unsigned bytes, a prefix first: also proves keys unique.
TEST(DisplayStringTable, WalksInByteOrderWithTheFamiliesInTurn) {
    std::vector<std::string> keys = tableKeys();
    for (std::size_t i = 1; i < keys.size(); ++i)
        ASSERT_LT(keys[i - 1], keys[i]) << "at row " << i;

    const char* const families[] = {"ATTR_NAME_", "ATTR_VALUE_", "GUI_ATTR_", "STR_"};
    std::size_t family = 0;
    for (const std::string& key : keys) {
        while (family < 4 && key.compare(0, std::string(families[family]).size(), families[family]) != 0)
            ++family;
        ASSERT_LT(family, 4u) << key << " is out of its family's place or has no family";
    }
    EXPECT_EQ(keys.front().compare(0, 10, "ATTR_NAME_"), 0);
    EXPECT_EQ(keys.back().compare(0, 4, "STR_"), 0);

    // A key that begins another stands right before it.
    const std::vector<std::string>::const_iterator mode =
        std::find(keys.begin(), keys.end(), "ATTR_NAME_HBA_MODE");
    ASSERT_NE(mode, keys.end());
    EXPECT_EQ(*(mode + 1), "ATTR_NAME_HBA_MODE_CHANGED");
}

// The lookup goes through an index beside the table: for every row it
// gives what a walk of the table finds, and for a key one byte off a row's
// the key itself.
TEST(DisplayStringTable, LookupsAgreeWithAWalkOfTheTable) {
    CLIStringMapper mapper;
    const std::vector<std::string> keys = tableKeys();
    std::size_t rows = 0;
    for (QTMCOMMON::StringTable::const_iterator row = mapper.begin(0); row != mapper.end(0); ++row, ++rows) {
        ASSERT_EQ(mapper.LoadStr(row->first), row->second) << row->first;
        const std::string offByOne[] = {row->first + " ", row->first.substr(0, row->first.size() - 1),
                                        "x" + row->first.substr(1)};
        for (const std::string& near : offByOne) {
            if (!std::binary_search(keys.begin(), keys.end(), near)) {
                ASSERT_EQ(mapper.LoadStr(near), near);
            }
        }
    }
    EXPECT_EQ(rows, kRowCount);
}

TEST(DisplayStringTable, LookupsOfMissingKeysNeverInsert) {
    CLIStringMapper mapper;
    const std::string misses[] = {"ATTR_NAME_TARGET_COUNT", "ATTR_NAME_UNAVAILABLE_REASON",
                                  "ATTR_NAME_HBA_MODE_", "ATTR_NAME_HBA_MOD", "str_mb", "STR_MB ",
                                  "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETRIEVAL_CONNECTIVITY_ERROR",
                                  "You have selected <0numSelected> physical drive(s).", ""};
    for (const std::string& key : misses) {
        EXPECT_EQ(mapper.LoadStr(key), key);
        EXPECT_EQ(CLIStringMapper::getDisplayName(key, ""), key);
        mapper.LoadParmStr(key, "3");
    }
    EXPECT_EQ(CLIStringMapper::sm_stringTable.size(), kRowCount);
    EXPECT_EQ(tableKeys().size(), kRowCount);
}

TEST(DisplayStringTable, ASecondConstructionChangesNothing) {
    std::vector<std::string> before = tableKeys();
    const std::string firstText = CLIStringMapper::sm_stringTable.begin()->second;
    {
        CLIStringMapper second;
        CLIStringMapper third;
    }
    EXPECT_EQ(tableKeys(), before);
    EXPECT_EQ(CLIStringMapper::sm_stringTable.begin()->second, firstText);
    EXPECT_EQ(defaultStringMapper->LoadStr(STR_MB), " MB");
}

struct RowCase {
    const char* key;
    std::string text;
};

// Texts that are easy to smooth away: blanks at the ends, empty rows, line
// feeds, quotes, misspellings, look-alike keys.
TEST(DisplayStringTable, KeepsTextsExactlyAsGiven) {
    const RowCase cases[] = {
        {STR_MB, " MB"},
        {STR_UNITS_MINUTES, " min"},
        {ATTR_NAME_BATTERY_PACK_COUNT, "Battery/Capacitor Pack Count "},
        {ATTR_VALUE_CACHE_RATIO_95_5, "95% Read /  5% Write"},
        {ATTR_VALUE_CACHE_RATIO_95_0, "95% Read / 5% Write"},
        {ATTR_NAME_STATE, ""},
        {ATTR_VALUE_TYPE_HBA, ""},
        {ATTR_VALUE_RAID_51, ""},
        {ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, ""},
        {ATTR_NAME_MARKETING_NAME, ""},
        {ATTR_NAME_ARRAY_TYPE, ""},
        {ATTR_VALUE_ACTION_DEFAULT, ""},
        {ATTR_VALUE_ENCRYPTION_BUSY_TRUE, "True"},
        {ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_VOLUMES_FALSE, "false"},
        {ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, "Encryption Selftest Status:"},
        {ATTR_VALUE_ERASE_PATTERN_4, "random_random_zero"},
        {ATTR_NAME_HBA_MODE, "HBA Mode"},
        {ATTR_NAME_HBA_MODE_CHANGED, "HBA mode Changed"},
        {ATTR_NAME_HBA_MODE_ENABLED, "HBA Mode Enabled"},
        {ATTR_NAME_HBA_MODE_SUPPORTED, "HBA Mode Supported"},
        {ATTR_VALUE_RAID_10, "1+0"},
        {ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50, "High"},
        {ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0, "LOGICAL DRIVE NOT RAID 0"},
        {ATTR_NAME_POWER_MODE_CONFIGURED, "Current Power Mode"},
        {ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_24GB, "24.0Gbps"},
        {ATTR_NAME_MANAGED_CABLE_PORT0_LENGTH, "Port 1 Length"},
        {STR_CONTROLLER_NAME_SLOT, "<0ctrlName> in Slot <1SlotNumber>"},
        {ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED,
         " One or more physical drives in array <0ID> on the cache module has been moved, are missing, or have "
         "failed. To correct this problem, restore the configuration to its original state or delete the array "
         "and save your configuration. "},
        {STR_MSG_ARRAY_GAPS,
         "This array contains unclaimed free space. The space is located before or between logical drives and "
         "cannot be used until it is consolidated at the end of the array.  This condition does not affect the "
         "reliability or performance of existing logical drives in the array controller. Some array and logical "
         "drive operations will be unavailable until the space is consolidated and reclaimed. Use the \"modify "
         "consolidatespace\" command on the array to consolidate the free space in the array."},
        {ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE,
         "The drive contains controller configuration data and has been disabled in order to protect the "
         "configuration data. Please run the \"modify clearconfigdata\" command on the drive to re-enable it."},
        // Misspellings are the system's own.
        {STR_WARN_NOT_RECOMMENDED_REDUNDANT_CABLING,
         "Redundant I/0 modules of this storage box are not cabled in a recommened configuration."},
        {ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_VOLUMES, "Encrytption Has Suspended Volumes"},
        {ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ENABLED, "Encryption Encabled"},
        {ATTR_VALUE_OPERATION_FAILURE_REASON_INSUFFICIENT_PRIVELEGE, "Insufficient Privelege"},
        {ATTR_NAME_RIS_KB_PER_PHYSICAL_DRIVE, "RIS KB Per PHysical Drive"},
        {ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_MULTIPLE_CACHE_ARRAYS,
         "Unsupported controller has mulitiple cache arrays."},
        {ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED, "Quick Boot Restore (QBR)not supported"},
        {STR_DRIVE_FIRMARE_VERSION_WITH_RECOMMENDATION, "to minimum version: <1recommendedVersion>"},
        {STR_UNSUPOPRTED_FOR_LOGICAL_DRIVE_TYPE, "Unsupported for this logical drive type."},
        // Where the pieces disagree, the row list holds.
        {ATTR_NAME_ACCELERATION_MODE, "SSD Pathora"},
        {ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS, "SSD Pathora"},
        {ATTR_NAME_DRIVER_SUPPORTS_DORVEX, "Driver Supports SSD Pathora"},
        {ATTR_NAME_ENCRYPTION_DORVEX_MIXING_SUPPORTED, "Encryption/SSD Pathora Mixing Supported"},
        {ATTR_NAME_ENCRYPTION_DORVEX_MIXING_WARNING, "Encryption/SSD Pathora Mixing Warning"},
        {ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION, "Trivex Carrier Application Firmware Version"},
    };
    CLIStringMapper mapper;
    for (const RowCase& c : cases)
        EXPECT_EQ(mapper.LoadStr(c.key), c.text) << c.key;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::string::size_type at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(DisplayStringTable, MultiLineTextsKeepTheirLineFeeds) {
    CLIStringMapper mapper;
    const std::string warning = mapper.LoadStr(STR_WARNING_MAX_PDRIVES);
    EXPECT_EQ(count(warning, "\n"), 4u);
    EXPECT_EQ(count(warning, "\n\n"), 2u);
    const std::string first = "This logical drive will be created on an array that has more than 14 physical "
                              "drives.\n\nExpanding";
    EXPECT_EQ(warning.compare(0, first.size(), first), 0);
    EXPECT_NE(warning.find("such as decision. Continue (y/n)?"), std::string::npos);
    EXPECT_EQ(warning.substr(warning.size() - 15), "Continue (y/n)?");

    const std::string error = mapper.LoadStr(ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    EXPECT_EQ(count(error, "\n"), 8u);
    EXPECT_EQ(count(error, "\n\n"), 1u);
    EXPECT_NE(error.find("include:\n * "), std::string::npos);
}

} // namespace
