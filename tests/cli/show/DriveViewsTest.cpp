// The drive views of the show operation over hand-built trees: group
// headings, arrays, logical and physical drives, SSD wear, paths and the
// host's partitions, read from what they print.

#include <gtest/gtest.h>

#include <string>

#include "cli/facade/CLISort.h"
#include "cli/show/CShowOp.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;

const std::string kName = "VK Test in Slot 1";
const std::string kUnassigned = "\n   Unassigned\n\n";

// Tests build a small tree with controller(), array(), drive() and the inherited make() and
// associate(), hand one device to a CShowOp from op(), and compare what take() returns with the
// expected text. Blanks and line ends are part of that text. arrayTitle() is the exception: it is
// judged by the string it returns, not by what was printed. The order of calls on one CShowOp
// matters, because the operation remembers the group it headed last.
class DriveViewsTest : public FacadeTest {
protected:
    // The list of spares lives outside the show operation, so a new CShowOp does not reset it.
    // Clearing it here keeps a shared spare headed in one test from counting as already headed in
    // the next.
    DriveViewsTest() { CLI_SORT::ClearSparesList(); }

    // Returns a fresh operation with no group headed yet. The controller is entered as already
    // printed, under the name that controller() yields from marketing name "VK Test" and slot 1,
    // so expected texts can start at the array or drive instead of a controller heading. The flags
    // are positional; a test that needs other ones calls the constructor itself.
    CShowOp op(bool detail = false, bool configListing = false) {
        CShowOp show(detail, printer, configListing, false, false, true, false, false, false, false, false, false);
        show.printedController = kName;
        return show;
    }
    DevicePtr controller(const Attributes& extra = {}) {
        DevicePtr device = make(Types::CONTROLLER,
                                {{"ATTR_NAME_CONTROLLER_NAME", "VKT"}, {"ATTR_NAME_MARKETING_NAME", "VK Test"},
                                 {"ATTR_NAME_SLOT", "1"}},
                                root());
        // The extras are set after the basic facts, so a test can add an attribute or replace one
        // of the basic ones by naming it again.
        for (const auto& attribute : extra)
            set(device, attribute.first, attribute.second);
        return device;
    }
    DevicePtr array(const DevicePtr& parent, const std::string& label, const Attributes& extra = {}) {
        // The label also serves as the array number, which keeps arrays with different labels
        // apart in both attributes.
        DevicePtr device = make(Types::ARRAY, {{"ATTR_NAME_ARRAY_LABEL", label}, {"ATTR_NAME_ARRAY_NUMBER", label}},
                                parent);
        for (const auto& attribute : extra)
            set(device, attribute.first, attribute.second);
        return device;
    }
    // A drive at port 1I, box 1 and the bay, SAS HDD of 300 GB, OK.
    DevicePtr drive(const DevicePtr& parent, const std::string& bay, const Attributes& extra = {}) {
        // No block size is given, and the size then comes out with 512-byte blocks: 585937500 x
        // 512 = 300,000,000,000 bytes, printed as 300 GB. A test that sets another block size has
        // to change the block count too if it wants the same size.
        DevicePtr device = make(Types::PHYSICAL_DRIVE,
                                {{"ATTR_NAME_PORT", "1I"},
                                 {"ATTR_NAME_BOX", "1"},
                                 {"ATTR_NAME_BAY", bay},
                                 {"ATTR_NAME_PROTOCOL", "ATTR_VALUE_PROTOCOL_SAS"},
                                 {"ATTR_NAME_MEDIA_TYPE", "ATTR_VALUE_MEDIA_TYPE_HDD"},
                                 {"ATTR_NAME_TOTAL_BLOCKS", "585937500"},
                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                 {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}},
                                parent);
        // Extras replace the defaults above under the same name. A member drive, for example,
        // passes ATTR_VALUE_DRIVE_TYPE_DATA and so loses the unassigned type, while port 1I and
        // box 1 stay as they are.
        for (const auto& attribute : extra)
            set(device, attribute.first, attribute.second);
        return device;
    }
    // Returns what was printed since the previous call and moves the mark to the end, so one test
    // can check several views in turn. If 20 characters were taken and 50 are printed now, the
    // result is the last 30. It relies on printed() holding the whole output so far; a test that
    // skips a call gets the text of two views in one piece.
    std::string take() {
        const std::string all = printed();
        const std::string text = all.substr(m_taken);
        m_taken = all.size();
        return text;
    }

private:
    // Length of the output already handed out by take(); it never exceeds the length of the output
    // as long as that only grows.
    std::size_t m_taken = 0;
};

// Runs one operation over drives of changing groups. A heading is returned when the group differs
// from the one headed last, and an empty string when it is the same. The order of the calls is
// therefore part of the test.
TEST_F(DriveViewsTest, HeadingsOpenOncePerGroup) {
    DevicePtr ctrl = controller();
    DevicePtr a = array(ctrl, "A");
    DevicePtr member = drive(ctrl, "3", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}});
    // The member hangs below the controller like an unassigned drive; its array is found through
    // this association and not through its parent.
    associate(member, "ASSOCIATION_DATA_DRIVE", {a});
    DevicePtr ld = make(Types::LOGICAL_DRIVE, {}, a);
    CShowOp show = op();
    EXPECT_EQ(show.arrayTitle(drive(ctrl, "1")), kUnassigned);
    EXPECT_EQ(show.arrayTitle(drive(ctrl, "2")), "");
    EXPECT_EQ(show.arrayTitle(member), "\n   Array A\n\n");
    EXPECT_EQ(show.arrayTitle(ld), "");
    // Unassigned was headed before, but Array A came in between. The heading opens again because
    // just the last group is remembered, not the set of groups seen.
    EXPECT_EQ(show.arrayTitle(drive(ctrl, "4")), kUnassigned);
    // An array itself never heads its own group.
    EXPECT_EQ(show.arrayTitle(a), "");

    // A locked self-encrypting member walks up past its array.
    DevicePtr locked = drive(ctrl, "5", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"},
                                         {"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE"},
                                         {"ATTR_NAME_DRIVE_SED_SECURITY_STATUS",
                                          "ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED"}});
    associate(locked, "ASSOCIATION_DATA_DRIVE", {a});
    // A fresh operation is needed here: with the earlier one an empty string could also mean that
    // the group was already open. Here nothing has been headed yet, so the empty title comes from
    // the locked state of the drive.
    EXPECT_EQ(op().arrayTitle(locked), "");

    // With the configuration listing switched on, the member drive yields no array heading, though
    // nothing was headed before. The unassigned drive still gets its own, so the setting does not
    // silence headings as a whole.
    CShowOp listing = op(false, true);
    EXPECT_EQ(listing.arrayTitle(member), "");
    EXPECT_EQ(listing.arrayTitle(drive(ctrl, "6")), kUnassigned);
}

// The heading is asked for through a logical drive below the array, and the array's type, status
// and gaps decide its form. The vendor of the controller picks the brand name for a caching array:
// "QRX" gives Cachora, "ZZ" gives Flexora 4.0.
TEST_F(DriveViewsTest, ArrayHeadingForms) {
    struct Case {
        const char* what;
        const char* vendor;
        Attributes attributes;
        std::string expected;
    } cases[] = {
        {"caching, own brand", "QRX", {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}},
         "\n   Cachora array D\n\n"},
        {"caching, other brand", "ZZ", {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}},
         "\n   Flexora 4.0 array D\n\n"},
        {"failed", "ZZ", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, "\n   Array D (Failed)\n\n"},
        {"gaps",
         "ZZ",
         {{"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}},
         "\n   Array D\n\nThis array contains unclaimed free space. The space is located before or\nbetween "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DevicePtr ctrl = controller({{"ATTR_NAME_CONTROLLER_VENDOR_ID", c.vendor}});
        DevicePtr d = array(ctrl, "D", c.attributes);
        DevicePtr ld = make(Types::LOGICAL_DRIVE, {}, d);
        // Just the start of the heading is compared, cut to the length of the expected text. That
        // lets the gaps case stop in the middle of its long notice, but it also means that extra
        // text after a short heading would go unnoticed by the other cases.
        EXPECT_EQ(op().arrayTitle(ld).substr(0, c.expected.size()), c.expected);
    }
}

// A spare that serves two arrays has to appear under both. Successive calls for the same drive
// hand out one array at a time, and the spares list records which ones have been used.
TEST_F(DriveViewsTest, SharedSpareHeadsEachArrayInTurn) {
    DevicePtr ctrl = controller();
    DevicePtr a = array(ctrl, "A");
    DevicePtr b = array(ctrl, "B");
    DevicePtr spare = drive(ctrl, "9", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
    associate(spare, "ASSOCIATION_SPARE_DRIVE", {a, b});
    CShowOp show = op();
    const std::string first = show.arrayTitle(spare);
    const std::string second = show.arrayTitle(spare);
    // Either array may come first, so both orders pass. What counts is that the two calls name
    // different arrays.
    EXPECT_TRUE((first == "\n   Array A\n\n" && second == "\n   Array B\n\n") ||
                (first == "\n   Array B\n\n" && second == "\n   Array A\n\n"))
        << first << second;
    // Both arrays have had their turn, so a third call has no heading left to give.
    EXPECT_EQ(show.arrayTitle(spare), "");

    // Without this the list would still hold both arrays as used. Cleared, it leaves the choice to
    // the target text, which picks Array B for the first call whatever the order above was.
    CLI_SORT::ClearSparesList();
    CShowOp targeted = op();
    targeted.pdTargetText = "B";
    EXPECT_EQ(targeted.arrayTitle(spare), "\n   Array B\n\n");
}

TEST_F(DriveViewsTest, ArraySummaryAndDetail) {
    DevicePtr ctrl = controller();
    DevicePtr a = array(ctrl, "A", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}});
    op().ShowArray(a);
    EXPECT_EQ(take(), "\n   Array A (SAS, ");

    // An array without an interface attribute shows no bracket at all in the summary. The same
    // array in detail shows how absent values are filled: 0 MB for the unused space and Unknown
    // for the rest.
    DevicePtr bare = array(ctrl, "C");
    op().ShowArray(bare);
    EXPECT_EQ(take(), "\n   Array C");
    op(true).ShowArray(bare);
    EXPECT_EQ(take(), "\n   Array: C\n      Unused Space: 0 MB (Unknown%)\n      Used Space: Unknown (Unknown%)\n\n\n");

    // A split-mirror pair names each other.
    DevicePtr b = array(ctrl, "B", {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"}});
    DevicePtr e = array(ctrl, "E", {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP"}});
    // The arrays hold no reference to each other. They are matched through the signatures of their
    // logical drives: the one in B is s1 and names s2 as its other, the one in E is s2 and names
    // s1. Breaking either pair would leave a detail view without its partner's label.
    make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_SIGNATURE", "s1"}, {"ATTR_NAME_SIGNATURE_OTHER", "s2"}}, b);
    make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_SIGNATURE", "s2"}, {"ATTR_NAME_SIGNATURE_OTHER", "s1"}}, e);
    op(true).ShowArray(b);
    EXPECT_NE(take().find("      Array Type: Primary Array in a split mirror backup set with Array E as its backup.\n"),
              std::string::npos);
    op(true).ShowArray(e);
    EXPECT_NE(take().find("      Array Type: Backup Array in a split mirror backup set with Array B as its primary.\n"),
              std::string::npos);

    // Under a configuration listing two empty lines open the first array.
    CShowOp listing(false, printer, true, true, true, false, true, false, false, false, false, false);
    listing.ShowArray(bare);
    EXPECT_EQ(take(), "\n\n   Array C");
    // The view also leaves marks for what is printed next: the array counts as separated, and no
    // logical, physical or extra group has been started below it yet.
    EXPECT_TRUE(listing.arraySeparated);
    EXPECT_FALSE(listing.ldGroupStarted || listing.pdGroupStarted || listing.extraGroupStarted);
}

TEST_F(DriveViewsTest, PhysicalDriveSummaries) {
    // Primary and secondary boot volume carry the same identifier K1, so a drive with that long
    // unique ID matches both and gets the combined wording. The other drives have no such ID and
    // show no boot volume note.
    DevicePtr ctrl = controller({{"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"},
                                 {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "K1"},
                                 {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "K1"}});
    DevicePtr roaming = array(ctrl, "A", {{"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"}});
    const std::string base = "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, ";
    // Cases vary one fact of the standard drive and compare the complete line. The 4Kn case
    // changes two numbers together: 73242188 blocks x 4096 bytes = 300,000,002,048 bytes, which
    // still prints as 300 GB. A protocol of "other" drops the word instead of printing it, and an
    // empty block count reads as 0 GB.
    struct Case {
        const char* what;
        Attributes attributes;
        std::string expected;
    } cases[] = {
        {"plain", {}, base + "SAS HDD, 300 GB, OK)\n"},
        {"protocol other", {{"ATTR_NAME_PROTOCOL", "ATTR_VALUE_PROTOCOL_OTHER"}},
         "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, HDD, 300 GB, OK)\n"},
        {"4Kn SED",
         {{"ATTR_NAME_BLOCK_SIZE", "4096"},
          {"ATTR_NAME_TOTAL_BLOCKS", "73242188"},
          {"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE"}},
         base + "SAS 4Kn SED HDD, 300 GB, OK)\n"},
        {"empty size", {{"ATTR_NAME_TOTAL_BLOCKS", ""}}, base + "SAS HDD, 0 GB, OK)\n"},
        {"both boot volumes", {{"ATTR_NAME_DRIVE_UNIQUE_ID_LONG", "K1"}},
         base + "SAS HDD, 300 GB, OK, primary and secondary bootvolume)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op().ShowPD(drive(ctrl, "1", c.attributes), false, true);
        EXPECT_EQ(take(), c.expected);
    }
    // The drive keeps its unassigned type; the association with an array in roaming rebuild mode
    // is enough to mark it as an auto replace spare. An array in this mode is what sets the
    // wording apart from that of an ordinary spare.
    DevicePtr spare = drive(ctrl, "1");
    associate(spare, "ASSOCIATION_SPARE_DRIVE", {roaming});
    op().ShowPD(spare, false, true);
    EXPECT_EQ(take(), base + "SAS HDD, 300 GB, OK, auto replace spare)\n");

    // A drive with SCSI bus and ID but no port, box or bay takes its name from those two. Lacking
    // the defaults of drive(), it has no status, protocol or media type either: those pieces
    // vanish from the line, while the missing block count still prints as 0 GB. The blanks after
    // the ID are padding and belong to the expected text.
    DevicePtr bus = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SCSI_BUS", "0"}, {"ATTR_NAME_SCSI_ID", "3"}}, ctrl);
    op().ShowPD(bus, false, true);
    EXPECT_EQ(take(), "      physicaldrive 0:3   (port 0:id 3 , 0 GB)\n");
    op(true).ShowPD(bus, false, true);
    const std::string detail = take();
    // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
    // means that the detail view begins with this text. What follows it is left open.
    EXPECT_EQ(detail.rfind("      physicaldrive 0:3\n         SCSI Bus: 0\n         SCSI ID: 3\n", 0), 0u) << detail;
}

TEST_F(DriveViewsTest, FirmwareNoteFillsOnePass) {
    DevicePtr ctrl = controller();
    // The installed revision contains angle brackets. It has to come out untouched beside the
    // minimum version B2, so the text put into the note must not itself be taken for a place to
    // fill in.
    DevicePtr d = drive(ctrl, "1", {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"},
                                    {"ATTR_NAME_FIRMWARE_REVISION", "<1x>"},
                                    {"ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", "B2"}});
    op(true).ShowPD(d, false, true);
    EXPECT_NE(take().find("         Firmware Revision: <1x> (FW update is recommended to minimum version: B2)\n"),
              std::string::npos);
}

TEST_F(DriveViewsTest, LogicalDriveStatusAndMarkers) {
    DevicePtr ctrl = controller({{"ATTR_NAME_ALL_RAID_RPI_SUPPORTED", "ATTR_VALUE_ALL_RAID_RPI_SUPPORTED_TRUE"}});
    DevicePtr a = array(ctrl, "A");
    // Attributes shared by the cases, which then add to them or replace them. The drive number is
    // stored from zero and printed from one, hence number 0 shows as "logicaldrive 1" in the lines
    // below.
    const Attributes healthy = {{"ATTR_NAME_DRIVE_NUMBER", "0"},
                                {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                                {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}};
    // Most cases change the status and show how it is worded and what joins it. A rebuild
    // percentage is printed as stored, "45", while a missing one for the expansion becomes 0.00.
    // Markers follow the status in a fixed order: cached, Encrypted, Backup. A cache volume whose
    // primary cannot be found prints a question mark in its place.
    struct Case {
        const char* what;
        Attributes attributes;
        std::string expected;
    } cases[] = {
        {"healthy", {}, "      logicaldrive 1, RAID 5, OK)\n"},
        {"markers in order",
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}},
         "      logicaldrive 1, RAID 5, OK, cached, Encrypted, Backup)\n"},
        {"cache volume without primary",
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"}},
         "      logicaldrive 1, RAID 5, OK, Flexora 4.0 for Logical Drive ?)\n"},
        {"rapid initialisation, offline wording",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_QUEUED"}},
         "\nThis logical drive is queued for rapid offline initialization. The logical\ndrive "},
        {"recovering",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"},
          {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "45"}},
         "      logicaldrive 1, RAID 5, Recovering, 45% complete)\n"},
        {"erasing without an erase status shows an empty status",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}},
         "      logicaldrive 1, RAID 5, )\n"},
        {"expanding without a percentage shows zero",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EXPANDING"}},
         "      logicaldrive 1, RAID 5, Transforming, 0.00% complete)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DevicePtr ld = make(Types::LOGICAL_DRIVE, healthy, a);
        for (const auto& attribute : c.attributes)
            set(ld, attribute.first, attribute.second);
        CShowOp show = op();
        // Entering the array's label as the group already headed keeps the "Array A" heading out
        // of the output, so the compared prefix starts with the logical drive or its notice.
        show.printedGroup = "A";
        show.ShowLD(ld);
        EXPECT_EQ(take().substr(0, c.expected.size()), c.expected);
    }

    DevicePtr locked = make(Types::LOGICAL_DRIVE, healthy, a);
    set(locked, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SED_LOCKED");
    CShowOp show = op(true);
    show.printedGroup = "A";
    show.ShowLD(locked);
    const std::string text = take();
    const std::string line = "         Status: SED Locked\n";
    const std::size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    // The detail view shows the locked status line twice. The second search starts one character
    // after the first hit, as it would otherwise find the same line again.
    EXPECT_NE(text.find(line, first + 1), std::string::npos) << text;
}

TEST_F(DriveViewsTest, SSDWear) {
    DevicePtr ctrl = controller();
    DevicePtr ssd = drive(ctrl, "1", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"}});
    CShowOp show = op();
    // Without the support attribute the wear figures are not read, and one line says so. The same
    // drive is given the attribute next, so the two outputs differ by the drive's facts and not by
    // the operation.
    show.ShowSSDInfo(ssd);
    EXPECT_EQ(take(), "         SSD Smart Trip Wearout: Not Supported\n");
    set(ssd, "ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE");
    set(ssd, "ATTR_NAME_EXINFO_SSD_UTILIZATION", "2.5");
    set(ssd, "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT");
    set(ssd, "ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE", "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE");
    show.ShowSSDInfo(ssd);
    // What is shown is the rest of the life: 100 - 2.5 = 97.50%. The warning line follows its own
    // attribute and not this figure, which is why both can stand together here. The read-only
    // attribute adds no line to this view.
    EXPECT_EQ(take(), "         Usage remaining: 97.50%\n         SSD has less than 2% life remaining before wearout.\n");
    // A drive with a plain SAS interface is no SSD, and the view prints nothing for it, not even
    // the "Not Supported" line.
    show.ShowSSDInfo(drive(ctrl, "2", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}));
    EXPECT_EQ(take(), "");
}

TEST_F(DriveViewsTest, PartitionsSortedByNumber) {
    DevicePtr ctrl = controller();
    DevicePtr d = drive(ctrl, "1");
    DevicePtr volume = make(Types::VOLUME, {{"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sdb"}, {"ATTR_NAME_VOLUME_DISK_ID", "1"}},
                            root());
    // The volume belongs to the root and not to the drive; the view gets from the drive to its
    // partitions through this association alone.
    associate(d, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {volume});
    // The numbers are given out of order on purpose of the comparison below: the mount point line
    // keeps the order 3, 1, 2 in which the extents were added, and the partition table is sorted
    // to 1, 2, 3. Each size is 1073741824 bytes, which is 1024 x 1024 x 1024 and prints as 1024
    // MiB.
    for (const char* number : {"3", "1", "2"})
        make(Types::EXTENT,
             {{"ATTR_NAME_DISK_EXTENT_NUMBER", number},
              {"ATTR_NAME_DISK_EXTENT_SIZE", "1073741824"},
              {"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", std::string("/m") + number}},
             volume);
    const unsigned int level = 3;
    // Level 3 goes with an indent of nine blanks; the partition lines come out at twelve, one
    // level of three deeper.
    op().ShowStorageVolumeInfo(d, level, "         ");
    EXPECT_EQ(take(), "         Disk Name: /dev/sdb (Disk 1) \n"
                      "         Mount Points: 1024 MiB Partition   3, 1024 MiB Partition   1, 1024 MiB Partition   2 "
                      "/m3, /m1, /m2\n"
                      "         Disk Partition Information\n"
                      "            Partition   1: Basic, 1024 MiB, /m1\n"
                      "            Partition   2: Basic, 1024 MiB, /m2\n"
                      "            Partition   3: Basic, 1024 MiB, /m3\n");
}

TEST_F(DriveViewsTest, EmptyMountPointItemsAreListedAsTheyCome) {
    DevicePtr ctrl = controller();
    DevicePtr d = drive(ctrl, "1");
    DevicePtr volume = make(Types::VOLUME, {}, root());
    associate(d, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {volume});
    // The mount point text is split at "*-*" into "/a" and an empty item. The empty one is kept,
    // so the join ends in a comma and a blank: "/a, ". The next extent has an empty text instead,
    // and its partition line stops after "Basic".
    make(Types::EXTENT, {{"ATTR_NAME_DISK_EXTENT_NUMBER", "1"}, {"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", "/a*-*"}}, volume);
    make(Types::EXTENT, {{"ATTR_NAME_DISK_EXTENT_NUMBER", "2"}, {"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", ""}}, volume);
    const unsigned int level = 3;
    op().ShowStorageVolumeInfo(d, level, "         ");
    EXPECT_EQ(take(), "         Mount Points:  /a, \n"
                      "         Disk Partition Information\n"
                      "            Partition   1: Basic, /a, \n"
                      "            Partition   2: Basic\n");
}

TEST_F(DriveViewsTest, TapeSummariesPadTheirPieces) {
    DevicePtr ctrl = controller();
    // The name is built from whichever address the drive has. With bus and ID it is "2:5" followed
    // by padding; with a bus alone the colon stays and the ID is left out of both name and
    // bracket, giving "2:" and "port 2".
    struct Case {
        const char* what;
        Attributes attributes;
        std::string expected;
    } cases[] = {
        {"port, box and bay",
         {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "5"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}},
         "   Tape Drive 1I:1:5 (port 1I:box 1:bay 5, OK)\n"},
        {"bus and id, the bus as stored",
         {{"ATTR_NAME_SCSI_BUS", "2"}, {"ATTR_NAME_SCSI_ID", "5"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}},
         "   Tape Drive 2:5   (port 2:id 5, OK)\n"},
        {"bus without id", {{"ATTR_NAME_SCSI_BUS", "2"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}},
         "   Tape Drive 2: (port 2, OK)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op().ShowTD(make(Types::TAPE, c.attributes, ctrl));
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(DriveViewsTest, UnmanagedDrives) {
    DevicePtr ctrl = controller();
    CShowOp show = op();
    // The SSD view is on for both drives. The first, with protocol and media type "other", prints
    // neither of those words and no wear line; the second is an SSD shown in detail and gets the
    // wear line after its own facts.
    show.ssdInfoView = true;
    show.ShowNonDVPD(make(Types::ADAPTER_DRIVE, {{"ATTR_NAME_PROTOCOL", "ATTR_VALUE_PROTOCOL_OTHER"},
                                                 {"ATTR_NAME_MEDIA_TYPE", "ATTR_VALUE_MEDIA_TYPE_OTHER"}},
                          ctrl));
    EXPECT_EQ(take(), "         Unmanaged HBA, 0 GB\n");
    // Detail is switched on in the same operation, so the second call shows the long form with one
    // fact to a line and a closing empty line.
    show.detail = true;
    show.ShowNonDVPD(make(Types::ADAPTER_DRIVE,
                          {{"ATTR_NAME_PROTOCOL", "ATTR_VALUE_PROTOCOL_SATA"},
                           {"ATTR_NAME_MEDIA_TYPE", "ATTR_VALUE_MEDIA_TYPE_SSD"},
                           {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"},
                           {"ATTR_NAME_SERIAL_NUMBER", "S1"}},
                          ctrl));
    EXPECT_EQ(take(), "         Unmanaged HBA SATA SSD\n         Size: 0 GB\n         Serial Number: S1\n"
                      "         SSD Smart Trip Wearout: Not Supported\n\n");
}

TEST_F(DriveViewsTest, ActiveAndRedundantPaths) {
    typedef Common::map<std::string, Core::AttributeValue> PathMap;
    PathMap active;
    active["ATTR_NAME_PORT"] = Core::AttributeValue("1I");
    active["ATTR_NAME_BOX"] = Core::AttributeValue("1");
    active["ATTR_NAME_BAY"] = Core::AttributeValue("2");
    active["ATTR_NAME_IS_PATH_ACTIVE"] = Core::AttributeValue("ATTR_VALUE_IS_PATH_ACTIVE_TRUE");
    // The second path starts as a copy and changes three entries, so box 1 and bay 2 are the same
    // for both. The active flag decides under which heading a path is printed, and the status adds
    // "Path Failure" to the line.
    PathMap failed = active;
    failed["ATTR_NAME_PORT"] = Core::AttributeValue("2I");
    failed["ATTR_NAME_IS_PATH_ACTIVE"] = Core::AttributeValue("ATTR_VALUE_IS_PATH_ACTIVE_FALSE");
    failed["ATTR_NAME_MULTI_DOMAIN_STATUS"] = Core::AttributeValue("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE");
    Common::list<Core::AttributeValue> paths;
    paths.push_back(Core::AttributeValue(active));
    paths.push_back(Core::AttributeValue(failed));
    DevicePtr d = drive(controller(), "2");
    // The value is a list of maps, one map to a path, so it is handed to the device as a complete
    // attribute instead of through the text-based set().
    d->Receive(Core::Attribute("ATTR_NAME_MULTI_DOMAIN_PATHS", Core::AttributeValue(paths)));
    op().ShowMultiPaths(d);
    EXPECT_EQ(take(), "         Active Path:\n            Port: 1I Box: 1 Bay: 2 \n"
                      "         Redundant Path(s):\n            Port: 2I Box: 1 Bay: 2  -  Path Failure\n");
}

TEST_F(DriveViewsTest, SSDCountsAndTotals) {
    DevicePtr ctrl = controller();
    const Attributes sasSSD = {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"},
                               {"ATTR_NAME_MEDIA_TYPE", "ATTR_VALUE_MEDIA_TYPE_SSD"}};
    drive(ctrl, "1", sasSSD);
    DevicePtr worn = drive(ctrl, "2", sasSSD);
    set(worn, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE");
    // Two drives that must not raise the counts: a plain SAS one and one with the 4K SSD
    // interface. The expected totals stay at two, and neither drive is listed below them.
    drive(ctrl, "3", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}});
    drive(ctrl, "4", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD_4K"}});
    // The ninth argument turns on the SSD view here and for the summary further down, where the
    // tenth is on as well. In this form counts and drives are printed at once, and a kind that
    // does not occur, here SATA, has no line.
    CShowOp show(false, printer, false, false, false, true, false, false, true, false, false, false);
    show.ShowSSDSummary(ctrl, Types::PHYSICAL_DRIVE);
    EXPECT_EQ(take(), "   Total Solid State Drives with Wearout Status: 1\n"
                      "   Total Solid State SAS Drives: 2\n"
                      "   Total Solid State Drives: 2\n"
                      "\n"
                      "\n   Unassigned\n\n"
                      "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS SSD, 300 GB, OK)\n"
                      "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS SSD, 300 GB, OK)\n"
                      "\n");

    // Summary mode gathers over controllers and prints once.
    DevicePtr other = controller();
    drive(other, "1", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}});
    CShowOp summary(false, printer, false, false, false, true, false, false, true, true, false, false);
    summary.ShowSSDSummary(ctrl, Types::PHYSICAL_DRIVE);
    summary.ShowSSDSummary(other, Types::PHYSICAL_DRIVE);
    // Both calls have to stay silent, as their counts are held in the operation until
    // PrintSSDSummary(). The total then spans both controllers: 2 SAS drives from the first and 1
    // SATA drive from the second make 3.
    EXPECT_EQ(take(), "");
    summary.PrintSSDSummary();
    const std::string totals = "   Total Solid State Drives with Wearout Status: 1\n"
                               "   Total Solid State SATA Drives: 1\n"
                               "   Total Solid State SAS Drives: 2\n"
                               "   Total Solid State Drives: 3\n\n";
    EXPECT_EQ(take(), totals);
    // Printing also resets the counters. A second call shows zeros, and it shows the SATA line
    // too, which the summary prints even when its count is 0.
    summary.PrintSSDSummary();
    EXPECT_EQ(take(), "   Total Solid State Drives with Wearout Status: 0\n"
                      "   Total Solid State SATA Drives: 0\n"
                      "   Total Solid State SAS Drives: 0\n"
                      "   Total Solid State Drives: 0\n\n");
}

TEST_F(DriveViewsTest, EnclosureListsDrivesByKind) {
    DevicePtr ctrl = controller();
    DevicePtr enclosure = make(Types::ENCLOSURE, {{"ATTR_NAME_PORT", "1E"}, {"ATTR_NAME_BOX", "1"}}, ctrl);
    DevicePtr cage = make("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_DRIVE_BAYS", "12"}}, enclosure);
    // The exposure to the host splits the unsupported drives: bay 2 is exposed and goes under
    // "Unsupported for RAID Configuration", bay 3 is not and goes under "Unsupported Drives".
    const char* const unsupported = "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID";
    drive(cage, "1");
    drive(cage, "2", {{"ATTR_NAME_DRIVE_TYPE", unsupported},
                      {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}});
    drive(cage, "3", {{"ATTR_NAME_DRIVE_TYPE", unsupported},
                      {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"}});
    op(true).ShowEnclosure(enclosure);
    const std::string text = take();
    const std::string line = "      physicaldrive 1I:1:";
    EXPECT_NE(text.find("      Drive Bays: 12\n"), std::string::npos) << text;
    // Each heading is searched together with the drive line right after it, so a hit proves which
    // drive opens the section. The blank after the bay number keeps "1 " from matching a longer
    // number such as 12.
    const std::size_t physical = text.find("\n   Physical Drives\n" + line + "1 ");
    const std::size_t raid = text.find("\n   Unsupported for RAID Configuration\n" + line + "2 ");
    const std::size_t hidden = text.find("\n   Unsupported Drives\n" + line + "3 ");
    ASSERT_NE(physical, std::string::npos) << text;
    EXPECT_NE(text.find(line + "3 ", physical), std::string::npos);
    // The first mention of bay 3 after the physical heading comes before the RAID section, so this
    // drive is listed among the physical drives as well as under its own heading later.
    EXPECT_LT(text.find(line + "3 ", physical), raid);
    EXPECT_LT(physical, raid);
    EXPECT_LT(raid, hidden);
    EXPECT_EQ(text.find("Tape Drives"), std::string::npos);

    // A bare enclosure lists no drive.
    op(true).ShowEnclosure(make(Types::ENCLOSURE, {}, ctrl));
    EXPECT_NE(take().find("\n   Physical Drives\n      None attached\n\n"), std::string::npos);
}

TEST_F(DriveViewsTest, RemoteVolumes) {
    DevicePtr ctrl = controller();
    // The volume number is printed as stored, 4, without the step from zero-based to one-based
    // that logical drives get. The enclosure WWID is given too but shows up in the detail view
    // alone.
    DevicePtr volume = make("ATTR_VALUE_TYPE_REMOTE_VOLUME",
                            {{"ATTR_NAME_VOLUME_NUMBER", "4"},
                             {"ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID", "VK Box"},
                             {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "U1"},
                             {"ATTR_NAME_VOLUME_ENCLOSURE_WWID", "W1"}},
                            ctrl);
    op().ShowRemoteLV(volume);
    EXPECT_EQ(take(), "      Logical Drive: 4 Remote - VK Box Unique Identifier: U1\n");
    // The in-use flag sits on the host's volume and not on the remote one; the detail view follows
    // the association and prints it as LOCKED.
    associate(volume, "ASSOCIATION_STORAGE_VOLUME_DEVICE",
              {make(Types::VOLUME, {{"ATTR_NAME_VOLUME_IN_USE", "ATTR_VALUE_VOLUME_IN_USE_TRUE"}}, root())});
    op(true).ShowRemoteLV(volume);
    EXPECT_EQ(take(), "      Logical Drive: 4\n         Remote - VK Box\n         Unique Identifier: U1\n"
                      "         Enclosure WWID: W1\n         OS Status: LOCKED\n");
}

TEST_F(DriveViewsTest, RemovedMemberIsSkipped) {
    DevicePtr ctrl = controller();
    DevicePtr a = array(ctrl, "A");
    DevicePtr ld = make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_DRIVE_NUMBER", "0"}}, a);
    CShowOp show = op(true);
    show.printedGroup = "A";
    // Clearing the array's children invalidates the logical drive while the test still holds its
    // pointer. The check below makes sure of that state, since a still valid drive would make the
    // empty output mean something else.
    Core::Device::ClearChildrenFor(a);
    ASSERT_FALSE(ld->isValid());
    show(ld);
    EXPECT_EQ(take(), "");
}

} // namespace
