// Labels and size texts that several detail pages share, the tape drive
// page and the partition page.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/browsing/DetailPageFixture.h"

namespace {

using namespace DetailPageFixture;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
namespace Types = DeviceFixtures::Types;

TEST(SizeText, ByteCountsAtTheUnitEdgesAndKiBCountsWrappingPastSixtyFourBits) {
    const struct {
        unsigned long long bytes;
        const char* plain;
        const char* decimal;
    } cases[] = {
        {0, "0 MiB", "0 MiB (0 MB)"},
        {1000000, "0 MiB", "0 MiB (1 MB)"},
        {1ull << 20, "1 MiB", "1 MiB (1 MB)"},
        {(1ull << 30) - 1, "1023 MiB", "1023 MiB (1073 MB)"},
        {1ull << 30, "1.00 GiB", "1.00 GiB (1.07 GB)"},
        {3ull << 29, "1.50 GiB", "1.50 GiB (1.61 GB)"},
        {300000000000ull, "279.40 GiB", "279.40 GiB (300.00 GB)"},
        {(1ull << 40) - 1, "1024.00 GiB", "1024.00 GiB (1099.51 GB)"},
        {1ull << 40, "1.00 TiB", "1.00 TiB (1.10 TB)"},
        {ULLONG_MAX, "16777216.00 TiB", "16777216.00 TiB (18446744.07 TB)"},
    };
    // The last case has no unit above TiB to move to: 2^64 / 2^40 gives 16777216, and 2^64 / 10^12
    // gives 18446744.07.
    for (const auto& c : cases) {
        EXPECT_EQ(c.plain, SAL::_SALByteToSize(c.bytes, false)) << c.bytes;
        EXPECT_EQ(c.decimal, SAL::_SALByteToSize(c.bytes, true)) << c.bytes;
    }
    // The stored size is in KiB: 1048576 x 1024 is 2^30 bytes, so the text matches the 1 GiB case
    // above.
    EXPECT_EQ("1.00 GiB (1.07 GB)", SAL::_SALGetLogicalDriveSize(make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_SIZE_KB", "1048576"}}), true));
    // A drive without the size attribute counts as zero bytes and still gets a text.
    EXPECT_EQ("0 MiB (0 MB)", SAL::_SALGetLogicalDriveSize(make(Types::LOGICAL_DRIVE), true));
    // KiB x 1024 modulo 2^64: 2^54 KiB wraps to 0 bytes, 2^54 + 2^20 KiB to 1 GiB.
    EXPECT_EQ("0 MiB (0 MB)",
              SAL::_SALGetLogicalDriveSize(make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_SIZE_KB", "18014398509481984"}}), true));
    EXPECT_EQ("1.00 GiB (1.07 GB)",
              SAL::_SALGetLogicalDriveSize(make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_SIZE_KB", "18014398510530560"}}), true));
}

// An array type of orphaned backup or cache settles the key even when a spare is present; the
// spare changes the key for the array that stores no type. The short form adds _SHORT to the key
// and keeps the same arguments.
TEST(ArrayLabel, KeyByKindLabelAndLogicalDriveCountWithTheLabelAsStored) {
    const struct {
        const char* what;
        Attributes attributes;
        bool spare;
        int logicalDrives;
        // The expected texts are a message key and its arguments joined by bars. A missing label
        // leaves its place empty, as in STR_ARRAY_NAME||0, and a bar inside a label is not
        // escaped, so A|<b> reads like two arguments here.
        std::string longLabel;
        std::string shortLabel;
    } cases[] = {
        {"data array", {{"ATTR_NAME_ARRAY_LABEL", "A"}}, false, 2, "STR_ARRAY_NAME|A|2", "STR_ARRAY_NAME_SHORT|A|2"},
        {"with a spare", {{"ATTR_NAME_ARRAY_LABEL", "A"}}, true, 2, "STR_ARRAY_NAME_WITH_SPARE|A|2", "STR_ARRAY_NAME_WITH_SPARE_SHORT|A|2"},
        {"orphaned backup whatever its spares",
         {{"ATTR_NAME_ARRAY_LABEL", "B"}, {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}}, true, 1,
         "STR_SPLIT_MIRROR_SET_BACKUP_ARRAY_NAME|B|1", "STR_SPLIT_MIRROR_SET_BACKUP_ARRAY_NAME_SHORT|B|1"},
        {"caching array with spares", {{"ATTR_NAME_ARRAY_LABEL", "C"}, {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}, true, 0,
         "STR_CACHE_ARRAY_NAME|C|0", "STR_CACHE_ARRAY_NAME_SHORT|C|0"},
        {"no label", {}, false, 0, "STR_ARRAY_NAME||0", "STR_ARRAY_NAME_SHORT||0"},
        {"label as stored", {{"ATTR_NAME_ARRAY_LABEL", "A|<b>"}}, false, 0, "STR_ARRAY_NAME|A|<b>|0",
         "STR_ARRAY_NAME_SHORT|A|<b>|0"},
    };
    for (const auto& c : cases) {
        const DevicePtr array = make(Types::ARRAY, c.attributes, DetailPageFixture::root());
        // The count comes from the logical drives that are children of the array, so they are made
        // with it as parent: two turns give the 2 at the end of STR_ARRAY_NAME|A|2.
        for (int i = 0; i < c.logicalDrives; ++i)
            make(Types::LOGICAL_DRIVE, {}, array);
        // A spare is linked by association and is not made as a child of the array, so it can
        // affect the key but not the count.
        if (c.spare)
            associate(array, "ASSOCIATION_SPARE_DRIVE", {make(Types::PHYSICAL_DRIVE)});
        EXPECT_EQ(c.longLabel, SAL::_SALGetArrayLabel(array, false)) << c.what;
        EXPECT_EQ(c.shortLabel, SAL::_SALGetArrayLabel(array, true)) << c.what;
    }
}

// A missing slot or controller name gives the unknown location. ATTR_VALUE_SLOT_UNKNOWN gives
// texts without a slot, even beside a blade slot of 2. Slot 0 gives the embedded texts, which name
// the blade slot when it is 2 but not when it is 0. Slot 4 with blade slot 1 puts the blade first:
// STR_CONTROLLER_LOCATION_BLADE_SLOT|1|4.
TEST(ControllerLabel, LocationNameAndMarketingLabelsBySlotWithNamesAndSlotsAsStored) {
    const struct {
        const char* what;
        Attributes attributes;
        // The flag is checked apart from the texts because the two follow different rules: slot 0b
        // sets the flag, yet its texts are those of an ordinary slot and leave out blade slot 2.
        bool embedded;
        // The marketing text takes the key and slot arguments of the label, with the marketing
        // name in place of the controller name. When that name alone is missing, its place stays
        // empty, as in STR_CONTROLLER_NAME_SLOT||0b.
        std::string location, label, marketing;
    } cases[] = {
        {"no slot", {{"ATTR_NAME_CONTROLLER_NAME", "N"}}, false, "STR_CONTROLLER_LOCATION_UNKNOWN", "", "as passed"},
        {"no name", {{"ATTR_NAME_SLOT", "3"}}, false, "STR_CONTROLLER_LOCATION_UNKNOWN", "", "as passed"},
        {"slot 3", {{"ATTR_NAME_SLOT", "3"}, {"ATTR_NAME_CONTROLLER_NAME", "N"}, {"ATTR_NAME_MARKETING_NAME", "M"}}, false,
         "STR_CONTROLLER_LOCATION_SLOT|3", "STR_CONTROLLER_NAME_SLOT|N|3", "STR_CONTROLLER_NAME_SLOT|M|3"},
        {"unknown slot", {{"ATTR_NAME_SLOT", "ATTR_VALUE_SLOT_UNKNOWN"}, {"ATTR_NAME_CONTROLLER_NAME", "N"}, {"ATTR_NAME_BLADE_SLOT", "2"}},
         false, "STR_CONTROLLER_LOCATION_UNKNOWN", "STR_CONTROLLER_NAME_UNKNOWN_SLOT|N", "STR_CONTROLLER_NAME_UNKNOWN_SLOT|"},
        {"embedded", {{"ATTR_NAME_SLOT", "0"}, {"ATTR_NAME_CONTROLLER_NAME", "N"}, {"ATTR_NAME_BLADE_SLOT", "0"}}, true,
         "STR_CONTROLLER_LOCATION_EMBEDDED", "STR_CONTROLLER_NAME_EMBEDDED_SLOT|N", "STR_CONTROLLER_NAME_EMBEDDED_SLOT|"},
        {"blade embedded", {{"ATTR_NAME_SLOT", "0"}, {"ATTR_NAME_CONTROLLER_NAME", "N"}, {"ATTR_NAME_BLADE_SLOT", "2"}}, true,
         "STR_CONTROLLER_LOCATION_BLADE_EMBEDDED|2", "STR_CONTROLLER_NAME_BLADE_EMBEDDED_SLOT|N|2",
         "STR_CONTROLLER_NAME_BLADE_EMBEDDED_SLOT||2"},
        {"slot 0b", {{"ATTR_NAME_SLOT", "0b"}, {"ATTR_NAME_CONTROLLER_NAME", "N"}, {"ATTR_NAME_BLADE_SLOT", "2"}}, true,
         "STR_CONTROLLER_LOCATION_SLOT|0b", "STR_CONTROLLER_NAME_SLOT|N|0b", "STR_CONTROLLER_NAME_SLOT||0b"},
        {"blade slot", {{"ATTR_NAME_SLOT", "4"}, {"ATTR_NAME_CONTROLLER_NAME", "N"}, {"ATTR_NAME_BLADE_SLOT", "1"}}, false,
         "STR_CONTROLLER_LOCATION_BLADE_SLOT|1|4", "STR_CONTROLLER_NAME_BLADE_SLOT|N|1|4", "STR_CONTROLLER_NAME_BLADE_SLOT||1|4"},
        {"names as stored", {{"ATTR_NAME_SLOT", "3"}, {"ATTR_NAME_CONTROLLER_NAME", "N|x"}, {"ATTR_NAME_MARKETING_NAME", "<M>"}}, false,
         "STR_CONTROLLER_LOCATION_SLOT|3", "STR_CONTROLLER_NAME_SLOT|N|x|3", "STR_CONTROLLER_NAME_SLOT|<M>|3"},
        {"slots as stored", {{"ATTR_NAME_SLOT", "4/a"}, {"ATTR_NAME_CONTROLLER_NAME", "N"}, {"ATTR_NAME_BLADE_SLOT", "<1>"}}, false,
         "STR_CONTROLLER_LOCATION_BLADE_SLOT|<1>|4/a", "STR_CONTROLLER_NAME_BLADE_SLOT|N|<1>|4/a",
         "STR_CONTROLLER_NAME_BLADE_SLOT||<1>|4/a"},
    };
    for (const auto& c : cases) {
        // Starting from true lets the cases that expect false prove that the flag is written, also
        // when the slot or the name is missing.
        bool embedded = true;
        // The starting texts show what the call touches. No case expects "stale" back, so the
        // label is rewritten each time, while the marketing text keeps the caller's value when the
        // slot or the controller name is missing.
        std::string location, label = "stale", marketing = "as passed";
        SAL::_GetControllerLocationAndLabel(make(Types::CONTROLLER, c.attributes), embedded, location, label, marketing);
        EXPECT_EQ(c.embedded, embedded) << c.what;
        EXPECT_EQ(c.location, location) << c.what;
        EXPECT_EQ(c.label, label) << c.what;
        EXPECT_EQ(c.marketing, marketing) << c.what;
    }
}

// The label in L0 joins the stored values as they are, whereas the detail rows are escaped: the
// bar in T|1 becomes &#x7C;.
TEST(TapeDrivePage, LabelRowsAndLevelsWithTheLabelRawAndDetailRowsEscaped) {
    const DevicePtr tape = make(Types::TAPE, {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "2"}, {"ATTR_NAME_BAY", "5"},
                                              {"ATTR_NAME_SERIAL_NUMBER", "T|1"}, {"ATTR_NAME_VENDOR_ID", "VKT"}});
    expectLevelRule(SAL::_SALGetTapeDriveDetails, tape, "tape drive");
    // Level 3 brings the detail section along with L0, so one page serves both comparisons.
    const SAL::DetailPage page = SAL::_SALGetTapeDriveDetails(tape, 3);
    EXPECT_EQ(Rows({{"LABEL", "STR_TAPE_DRIVE_PORT_BOX_BAY|1I|2|5"}, {"ICON", "ICON_TAPE_DRIVE"}, {"DEVICE_TYPE", "TypeTapeDrive"}}),
              section(page, "L0"));
    EXPECT_EQ(Rows({{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "2"}, {"ATTR_NAME_BAY", "5"}, {"ATTR_NAME_SERIAL_NUMBER", "T&#x7C;1"},
                    {"ATTR_NAME_VENDOR_ID", "VKT"}}),
              section(page, "STR_TAPE_DRIVE"));
    // The box decides the label. Without one the plain name is used even if a port is known; with
    // one, the port selects between the two longer keys. A box without a bay keeps its key and
    // leaves the last place empty: STR_TAPE_DRIVE_BOX_BAY|2|.
    const struct {
        Attributes attributes;
        const char* label;
    } labels[] = {
        {{{"ATTR_NAME_PORT", "1I"}}, "STR_TAPE_DRIVE"},
        {{{"ATTR_NAME_BOX", "2"}, {"ATTR_NAME_BAY", "5"}}, "STR_TAPE_DRIVE_BOX_BAY|2|5"},
        {{{"ATTR_NAME_BOX", "2"}}, "STR_TAPE_DRIVE_BOX_BAY|2|"},
        {{{"ATTR_NAME_PORT", "1|I"}, {"ATTR_NAME_BOX", "<2>"}, {"ATTR_NAME_BAY", "5"}}, "STR_TAPE_DRIVE_PORT_BOX_BAY|1|I|<2>|5"},
    };
    for (const auto& c : labels)
        EXPECT_EQ(c.label, value(SAL::_SALGetTapeDriveDetails(make(Types::TAPE, c.attributes), 0), "L0", "LABEL"));
    // A port alone gives no port row, in line with the label, which also ignores a port without a
    // box.
    EXPECT_EQ(Rows(), section(SAL::_SALGetTapeDriveDetails(make(Types::TAPE, {{"ATTR_NAME_PORT", "1I"}}), 3), "STR_TAPE_DRIVE"));
    EXPECT_EQ(2u, SAL::_SALGetTapeDriveDetails(make(Types::TAPE), 3).size()) << "the detail section stays without rows";
}

TEST(PartitionPage, VolumesInOrderWithPartitionsSizedFromBytesAndNamesAsStored) {
    const DevicePtr drive = make(Types::LOGICAL_DRIVE);
    // Without the association there is no section at all, unlike the empty association at the end
    // of this test, which keeps the title and has no rows.
    EXPECT_TRUE(SAL::_SALGetStorageVolumePartitionDetails(drive, 0).empty()) << "no association";
    const DevicePtr first = make(Types::VOLUME, {{"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sda"}}, DetailPageFixture::root());
    // Sizes are bytes: 2 GiB, 1 GiB, and one KiB past 1 GiB.
    make(Types::EXTENT, {{"ATTR_NAME_DISK_EXTENT_NUMBER", "2"}, {"ATTR_NAME_DISK_EXTENT_SIZE", "2147483648"},
                         {"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", "/boot"}}, first);
    // Exactly 1 GiB still shows in MiB here, as 1024, and the GiB form with one decimal is used
    // for the 1073742848 bytes of the next extent. The size texts tested above already change unit
    // at 1 GiB, so the two formats are not interchangeable.
    make(Types::EXTENT, {{"ATTR_NAME_DISK_EXTENT_NUMBER", "10"}, {"ATTR_NAME_DISK_EXTENT_SIZE", "1073741824"},
                         {"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", ""}}, first);
    make(Types::EXTENT, {{"ATTR_NAME_DISK_EXTENT_NUMBER", "001"}, {"ATTR_NAME_DISK_EXTENT_SIZE", "1073742848"},
                         {"ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK", "ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_TRUE"}}, first);
    // A child of another kind must not turn into a partition row.
    make(Types::PORT, {}, first);
    const DevicePtr second = make(Types::VOLUME, {}, DetailPageFixture::root());
    // An extent without attributes still gets a row: number 0, basic type, 0 MiB and STR_NONE. Its
    // volume stores no access name, so no name row comes between it and the first volume's
    // partitions.
    make(Types::EXTENT, {}, second);
    // The page finds the volumes through this association, since they are children of the root and
    // not of the drive. They appear in the order given here.
    associate(drive, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {first, second});
    const SAL::DetailPage page = SAL::_SALGetStorageVolumePartitionDetails(drive, 0);
    // A failure must stop the test here, because page[0] is read below.
    ASSERT_EQ(std::vector<std::string>({"STR_PARTITION_INFORMATION"}), titles(page));
    const std::string key = "STR_PARTITION_INFORMATION";
    // Partitions are ordered by the stored text of their number, "001" before "10" before "2", and
    // not by value (1, 2, 10) or creation (2, 10, 001). The printed number is the parsed one, so
    // 001 shows as 1.
    EXPECT_EQ(Rows({{"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sda"},
                    {key, "STR_PARTITION_INFO_TEMPLATE|1|STR_PARTITION_TYPE_DYNAMIC|[STR_GIB|1.0]|STR_NONE"},
                    {key, "STR_PARTITION_INFO_TEMPLATE_NO_MOUNT_POINT|10|STR_PARTITION_TYPE_BASIC|[STR_MIB|1024]"},
                    {key, "STR_PARTITION_INFO_TEMPLATE|2|STR_PARTITION_TYPE_BASIC|[STR_GIB|2.0]|/boot"},
                    {key, "STR_PARTITION_INFO_TEMPLATE|0|STR_PARTITION_TYPE_BASIC|[STR_MIB|0]|STR_NONE"}}),
              rowsOf(page[0]));
    // A negative level gives no page, and level 3 adds nothing to the rows of level 0.
    EXPECT_TRUE(SAL::_SALGetStorageVolumePartitionDetails(drive, -1).empty());
    EXPECT_EQ(rowsOf(page[0]), rowsOf(SAL::_SALGetStorageVolumePartitionDetails(drive, 3)[0]));
    const DevicePtr none = make(Types::LOGICAL_DRIVE);
    associate(none, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {});
    const SAL::DetailPage empty = SAL::_SALGetStorageVolumePartitionDetails(none, 3);
    ASSERT_EQ(1u, empty.size());
    EXPECT_EQ(Rows(), rowsOf(empty[0]));
}

} // namespace
