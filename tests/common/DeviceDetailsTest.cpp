/*
 * Tests the texts shown for device details: readable names, sizes, marked rows, status levels and
 * the rows for disks and partitions. The simpler tests run tables of input and expected text. Many
 * expected strings are text keys followed by their parameters, set off by bars, with a nested text
 * in square brackets. The last fixture links a logical drive to volumes and their extents, from
 * which DisplayStorageVolumeInformation fills a section.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DeviceDetails.h"
#include "core/DeviceAssociation.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
namespace SV = Interface::StorageMod::StorageVolume;
namespace DE = Interface::StorageMod::DiskExtent;
namespace PD = Interface::StorageMod::PhysicalDrive;

const long double GiB = 1048576.0L; // in KiB
const long double TiB = 1073741824.0L;

// Flattens a section to name=value and leaves out the flags, which have checks of their own.
std::vector<std::string> rowTexts(const VEKCOMMON::DetailSection& section) {
    std::vector<std::string> rows;
    for (unsigned int i = 0; i < section.second.size(); ++i)
        rows.push_back(section.second[i].name + "=" + section.second[i].value);
    return rows;
}

// The prefixes are dropped inside a name too: ATTR_NAME_MY_STR_X loses both of its own and ends as
// MyX. Underscores go as well, but a small letter that starts a later word stays small, so abc_def
// gives Abcdef. A tab ends the text.
TEST(ReadableNames, PrefixesGoWordsKeepTheirFirstLetter) {
    const struct {
        const char* name;
        const char* readable;
    } cases[] = {
        {"ATTR_NAME_SERIAL_NUMBER", "SerialNumber"}, {"STR_ENCRYPTION_ENABLED", "EncryptionEnabled"},
        {"ATTR_NAME_MY_STR_X", "MyX"},               {"ATTR_NAME_abc_def", "Abcdef"},
        {"A__B", "AB"},                              {"GUI_NAME_BOX_COUNT", "BoxCount"},
        {"CACHE\tSIZE", "Cache"},                    {"", ""},
        {"ATTR_NAME_", ""},                          {"STR_", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.readable, VEKCOMMON::MakeAttributeReadable(c.name)) << c.name;
}

// A block is 512 bytes and the units are decimal: 976773168 blocks are 500107862016 bytes, shown
// as 500.1 GB. Some sizes show a nominal value instead: 1091000 blocks are about 558.6 MB but
// appear as 550. Text without a number counts as zero, while leading spaces are skipped.
TEST(SizeTexts, MarketingSizeOfBlocks) {
    const struct {
        const char* blocks;
        const char* text;
    } cases[] = {
        {"636508", "STR_MB|330"},     {"1091000", "STR_MB|550"}, {"2042808", "STR_GB|1.05"},
        {"8386000", "STR_GB|4.3"},    {"17765332", "STR_GB|9.1"}, {"976773168", "STR_GB|500.1"},
        {"1953525168", "STR_GB|1000.2"}, {"1000000", "STR_GB|0.5"}, {"0", "STR_GB|0.0"},
        {"", "STR_GB|0.0"},           {"blocks", "STR_GB|0.0"},   {"  4110000", "STR_GB|2.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, VEKCOMMON::BlocksToMarketingPhysicalSizeStr(c.blocks)) << c.blocks;

    EXPECT_EQ("1536", VEKCOMMON::BlocksToBytes("3", 512));
    EXPECT_EQ("0", VEKCOMMON::BlocksToBytes("0", 512));
    EXPECT_EQ("STR_MIB|2", VEKCOMMON::_ConvertKB("2048", "STR_MIB"));
    // The remainder is dropped: 2047 / 1024 gives 1, not 2.
    EXPECT_EQ("STR_MIB|1", VEKCOMMON::_ConvertKB("2047", "STR_MIB"));
    EXPECT_EQ("STR_MIB|0", VEKCOMMON::_ConvertKB("", "STR_MIB"));
    EXPECT_EQ("STR_KIB|2048", VEKCOMMON::_ConvertKB("2048", "STR_KIB"));
}

TEST(SizeTexts, BracketEdgesAndTruncatedNumbers) {
    // An edge belongs to the smaller unit: exactly 1 GiB is still shown in MiB, and one KiB more
    // moves it to GiB. When both flags are set, word wins over percent.
    const struct {
        long double kib;
        bool percent;
        bool word;
        const char* unit;
    } brackets[] = {
        {GiB, false, true, "MiB"},          {GiB, false, false, "STR_MIB"},
        {GiB + 1, false, true, "GiB"},      {GiB + 1, false, false, "STR_GIB"},
        {TiB, false, true, "GiB"},          {TiB + 1, false, true, "TiB"},
        {TiB + 1, true, false, "STR_TIB_PERCENT"}, {1.5L * GiB, true, false, "STR_GIB_PERCENT"},
        {1.5L * GiB, true, true, "GiB"},    {0, true, false, "STR_MIB_PERCENT"},
    };
    for (const auto& c : brackets)
        EXPECT_EQ(c.unit, VEKCOMMON::SizeBracket(c.kib, c.percent, c.word)) << static_cast<double>(c.kib);

    // MiB comes out whole, the larger units with one decimal, cut off instead of rounded: 1023 KiB
    // gives 0 MiB and 1.99 GiB gives 1.9. GB and TB divide just like GiB and TiB, and an
    // unsupported unit gives an empty string.
    const struct {
        long double kib;
        const char* unit;
        const char* number;
    } numbers[] = {
        {GiB, "MiB", "1024"},          {1023, "STR_MIB", "0"},         {1.5L * GiB, "GiB", "1.5"},
        {1.5L * GiB, "GB", "1.5"},     {TiB, "STR_GIB", "1024.0"},     {3.5L * TiB, "TiB", "3.5"},
        {1.99L * GiB, "GiB", "1.9"},   {1.99L * GiB, "STR_GIB_PERCENT", "1.9"}, {3.5L * TiB, "TB", "3.5"},
        {GiB, "KB", ""},               {GiB, "", ""},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(c.number, VEKCOMMON::GuiSizeConvert(c.kib, c.unit)) << c.unit << " " << static_cast<double>(c.kib);
}

TEST(DetailRows, ShowTextsAndMarkedRows) {
    VEKCOMMON::DetailSection section;
    // Only the exact lower-case text false holds a row back; an empty text, FALSE and no let it
    // through.
    VEKCOMMON::SetCommonAttribute("STR_X", "1", section, "false");
    VEKCOMMON::SetCommonAttribute("STR_X", "2", section, "");
    VEKCOMMON::SetCommonAttribute("STR_X", "3", section, "FALSE");
    VEKCOMMON::SetCommonAttribute("STR_X", "4", section, "no");
    EXPECT_EQ((std::vector<std::string>{"STR_X=2", "STR_X=3", "STR_X=4"}), rowTexts(section));

    DevicePtr device = make(Types::CONTROLLER, {{"ATTR_NAME_MNP_DELAY", "30"}, {"ATTR_NAME_ENCRYPTION_ENABLED", "on"},
                                                {"ATTR_NAME_IS_BOOT_CONTROLLER", "yes"}, {"ATTR_NAME_LITERAL", "NA"}});
    VEKCOMMON::DetailSection rows;
    // Nine adds give four rows. The missing attribute yields NA for just one of its four show
    // texts, and a stored NA is left out when the show text is empty. The encryption attribute
    // appears under a STR_ name.
    const struct {
        const char* name;
        const char* show;
    } adds[] = {
        {"ATTR_NAME_MISSING", "true"}, {"ATTR_NAME_MISSING", ""},  {"ATTR_NAME_MISSING", "yes"},
        {"ATTR_NAME_MISSING", "false"}, {"ATTR_NAME_LITERAL", ""}, {"ATTR_NAME_MNP_DELAY", ""},
        {"ATTR_NAME_ENCRYPTION_ENABLED", "yes"}, {"ATTR_NAME_IS_BOOT_CONTROLLER", "false"}, {"ATTR_NAME_IS_BOOT_CONTROLLER", "1"},
    };
    for (const auto& a : adds)
        VEKCOMMON::AddCommonAttribute(a.name, device, rows, a.show);
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_MISSING=NA", "ATTR_NAME_MNP_DELAY=30", "STR_ENCRYPTION_ENABLED=on",
                                        "ATTR_NAME_IS_BOOT_CONTROLLER=yes"}),
              rowTexts(rows));
    // Rows are picked by position, so the order of the adds matters. A mark does not imply a
    // delay: the boot controller row has only the first.
    const VEKCOMMON::CommonAttribute& delay = rows.second[1];
    EXPECT_TRUE(delay.markFlag);
    EXPECT_TRUE(delay.delayFlag);
    EXPECT_FALSE(rows.second[2].markFlag);
    EXPECT_TRUE(rows.second[3].markFlag);
    EXPECT_FALSE(rows.second[3].delayFlag);
}

// The last two entries repeat the key of the worst level, so a failed drive with a full log gives
// STATUS_FAIL. Finding nothing gives the same key as mere information.
TEST(StatusSummary, WorstLevelNamedTwice) {
    namespace PDs = Interface::StorageMod::PhysicalDrive;
    const struct {
        const char* what;
        Attributes attributes;
        const char* key;
    } cases[] = {
        {"nothing found", {}, "STATUS_INFO"},
        {"information only", {{PDs::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, PDs::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE}}, "STATUS_INFO"},
        {"warning", {{PDs::ATTR_NAME_STATUS, PDs::ATTR_VALUE_STATUS_REBUILDING}}, "STATUS_WARN"},
        {"failure beside a warning", {{PDs::ATTR_NAME_STATUS, PDs::ATTR_VALUE_STATUS_FAILED}, {PDs::ATTR_NAME_EXINFO_LOG_FULL, PDs::ATTR_VALUE_EXINFO_LOG_FULL_TRUE}}, "STATUS_FAIL"},
    };
    for (const auto& c : cases) {
        Common::vector<std::string> summary = VEKCOMMON::GetRISStatus(make(Types::PHYSICAL_DRIVE, c.attributes));
        ASSERT_EQ(3u, summary.size()) << c.what;
        EXPECT_EQ("NA", summary[0]) << c.what;
        EXPECT_EQ(c.key, summary[1]) << c.what;
        EXPECT_EQ(c.key, summary[2]) << c.what;
    }
    // A controller with a warning and a fatal message, and no unique id.
    namespace AC = Interface::StorageMod::ArrayController;
    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "0"},
                                                    {AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE}});
    EXPECT_EQ("STATUS_FATAL", VEKCOMMON::GetRISStatus(controller)[1]);
}

class StorageVolumeRows : public ::testing::Test {
protected:
    // An empty argument leaves the attribute out altogether, which differs from a blank value. The
    // volume is also added to the association, through which the drive reaches it.
    DevicePtr disk(const std::string& access, const std::string& id) {
        Attributes attributes;
        if (!access.empty())
            attributes.push_back({SV::ATTR_NAME_DRIVE_ACCESS_NAME, access});
        if (!id.empty())
            attributes.push_back({SV::ATTR_NAME_VOLUME_DISK_ID, id});
        DevicePtr volume = make(Types::VOLUME, attributes, root());
        volumes->receive(volume);
        return volume;
    }
    DevicePtr extent(const DevicePtr& volume, const Attributes& attributes) { return make(Types::EXTENT, attributes, volume); }
    // Starts a new section each time, so rows of separate calls do not add up.
    std::vector<std::string> rows(const std::string& show = "") {
        VEKCOMMON::DetailSection section;
        VEKCOMMON::DisplayStorageVolumeInformation(drive, section, show);
        return rowTexts(section);
    }

    DevicePtr drive = make(Types::LOGICAL_DRIVE, {}, root());
    // Kept apart from the drive; no row appears until a test hands it over with receive().
    Common::shared_ptr<Core::DeviceAssociation> volumes{new Core::DeviceAssociation(SV::ASSOCIATION_STORAGE_VOLUME_DEVICE)};
};

TEST_F(StorageVolumeRows, DisksThenPartitionsInNumberTextOrder) {
    // Partition numbers sort as text, so 10 comes before 2, and 001 is printed as 1.
    DevicePtr sda = disk("sda", "2");
    // 1610612736 bytes are 1.5 GiB. The 1073741824 bytes of the next extent are exactly 1 GiB,
    // which stays in the MiB bracket and prints as 1024.
    extent(sda, {{DE::ATTR_NAME_DISK_EXTENT_NUMBER, "2"}, {DE::ATTR_NAME_DISK_EXTENT_SIZE, "1610612736"}, {DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT, "/vmfs/a"}});
    extent(sda, {{DE::ATTR_NAME_DISK_EXTENT_NUMBER, "10"}, {DE::ATTR_NAME_DISK_EXTENT_SIZE, "1073741824"}, {DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT, ""},
                 {DE::ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK, DE::ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_TRUE}});
    // Without size and mount point the row shows 0 MiB and STR_NONE; the blank mount point above
    // picks the other template instead.
    extent(sda, {{DE::ATTR_NAME_DISK_EXTENT_NUMBER, "001"}});
    make(Types::VOLUME, {}, sda); // not an extent
    // With neither name nor id this disk gets no row of its own, but its partitions are still
    // listed.
    DevicePtr sdb = disk("", "");
    extent(sdb, {{DE::ATTR_NAME_DISK_EXTENT_NUMBER, "4"}, {DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT, "/b"}});
    extent(sdb, {{DE::ATTR_NAME_DISK_EXTENT_NUMBER, "4"}, {DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT, "/c"}});
    EXPECT_TRUE(rows().empty()); // no association yet
    drive->receive(volumes);

    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_DRIVE_ACCESS_NAME=sda (Disk2)",
                  "STR_PARTITION_INFORMATION=STR_PARTITION_INFO_TEMPLATE|1|STR_PARTITION_TYPE_BASIC|[STR_MIB|0]|STR_NONE",
                  "STR_PARTITION_INFORMATION=STR_PARTITION_INFO_TEMPLATE_NO_MOUNT_POINT|10|STR_PARTITION_TYPE_DYNAMIC|[STR_MIB|1024]",
                  "STR_PARTITION_INFORMATION=STR_PARTITION_INFO_TEMPLATE|2|STR_PARTITION_TYPE_BASIC|[STR_GIB|1.5]|/vmfs/a",
                  "STR_PARTITION_INFORMATION=STR_PARTITION_INFO_TEMPLATE|4|STR_PARTITION_TYPE_BASIC|[STR_MIB|0]|/c",
                  "STR_PARTITION_INFORMATION=STR_PARTITION_INFO_TEMPLATE|4|STR_PARTITION_TYPE_BASIC|[STR_MIB|0]|/c",
              }),
              rows("yes"));
    // The show text applies to disk and partition rows alike.
    EXPECT_TRUE(rows("false").empty());
}

} // namespace
