// The drive views on the simulated host of the show fixture: arrays,
// logical drives and physical drives in summary and detail.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// The drive views of slots 1 and 3 below are expected from this scenario. The expected texts are
// literal, so a change of a serial number, size or firmware revision in the JSON needs the same
// change in each block that prints it. The std::string around VEK_SOURCE_DIR lets the macro's text
// be joined with + at run time.
const std::string kShowFixture = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/show-fixture.json";

// Each call builds a new Options in which just the scenario is set, so a test can change its own
// copy without touching the other runs. The physical view test relies on this when it adds console
// input.
Options onFixture() {
    Options options;
    options.scenario = kShowFixture;
    return options;
}

// Detail blocks that both the single-device views and the configuration
// listing print.
const std::string kLogicalDrive1 =
    "      Logical Drive: 1\n"
    "         Size: 558.85 GB\n"
    "         Fault Tolerance: 1\n"
    "         Heads: 255\n"
    "         Sectors Per Track: 32\n"
    "         Cylinders: 65535\n"
    "         Strip Size: 256 KB\n"
    "         Full Stripe Size: 256 KB\n"
    "         Status: OK\n"
    "         Unrecoverable Media Errors: None\n"
    "         Caching:  Enabled\n"
    "         Unique Identifier: 60564B38493030533148305700000001\n"
    "         Mirror Group 1:\n"
    "            physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
    "         Mirror Group 2:\n"
    "            physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n"
    "         Drive Type: Data\n"
    "         LD Acceleration Method: Controller Cache\n";
// Built on the three 480 GB data drives of array B with RAID 5, so one drive's worth of space goes
// to parity. The full stripe counts the two data strips, 2 x 256 KB = 512 KB. The size is in
// binary units while the drives are named in decimal ones: 2 x 480 GB is 960,000,000,000 bytes,
// which divided by 1024 three times gives 894.07. Unlike the mirror above, this block has a parity
// initialization line and no mirror groups.
const std::string kLogicalDrive2 =
    "      Logical Drive: 2\n"
    "         Size: 894.07 GB\n"
    "         Fault Tolerance: 5\n"
    "         Heads: 255\n"
    "         Sectors Per Track: 32\n"
    "         Cylinders: 65535\n"
    "         Strip Size: 256 KB\n"
    "         Full Stripe Size: 512 KB\n"
    "         Status: OK\n"
    "         Unrecoverable Media Errors: None\n"
    "         Caching:  Enabled\n"
    "         Parity Initialization Status: Initialization Completed\n"
    "         Unique Identifier: 60564B38493030533148305700000002\n"
    "         Drive Type: Data\n"
    "         LD Acceleration Method: Controller Cache\n";
// Shared by the single-drive view and the detailed configuration listing, which both indent a
// drive by six spaces. The block ends with its last property line; the blank lines and the array
// heading around it belong to the case that uses it, since they differ by view. It has the same
// lines as the data drives of array B, with Spare Drive as the drive type.
const std::string kSpareDetail =
    "      physicaldrive 1I:1:6\n"
    "         Port: 1I\n"
    "         Box: 1\n"
    "         Bay: 6\n"
    "         Status: OK\n"
    "         Drive Type: Spare Drive\n"
    "         Interface Type: Solid State SATA\n"
    "         Size: 480 GB\n"
    "         Drive exposed to OS: False\n"
    "         Logical/Physical Block Size: 512/512\n"
    "         Firmware Revision: S200\n"
    "         Serial Number: SSS006\n"
    "         WWID: 5353533030360000\n"
    "         Model: VK480SSD\n"
    "         SATA NCQ Capable: False\n"
    "         SSD Smart Trip Wearout: Not Supported\n"
    "         Sanitize Erase Supported: False\n"
    "         Shingled Magnetic Recording Support: None\n";
// The detail view calls this drive's interface SAS 4K SSD, while its summary line in the cases
// below says SAS 4Kn SSD; both spellings are expected as they stand. Being neither a rotating nor
// a SATA drive it has no rotational speed and no NCQ line, and the wearout line of the SATA SSDs
// is absent too.
const std::string kUnsupportedDetail =
    "      physicaldrive 1I:1:7\n"
    "         Port: 1I\n"
    "         Box: 1\n"
    "         Bay: 7\n"
    "         Status: OK\n"
    "         Drive Type: Unsupported for RAID/Hidden from the OS Drive\n"
    "         Interface Type: SAS 4K SSD\n"
    "         Size: 960 GB\n"
    "         Drive exposed to OS: False\n"
    "         Logical/Physical Block Size: 4096/4096\n"
    "         Firmware Revision: S310\n"
    "         Serial Number: SSS007\n"
    "         WWID: 5353533030370000\n"
    "         Model: VK960SSD4K\n"
    "         Sanitize Erase Supported: False\n"
    "         Shingled Magnetic Recording Support: None\n";

// One command and the text it must print. There is no exit code here because each command in this
// table is expected to succeed; the table that also holds a failing command uses its own struct
// with that field.
struct Case {
    // Needs at least four words: the trace in the loop reads args[0] to args[3] by index, and
    // operator[] of a vector does not check the range.
    std::vector<std::string> args;
    // Compared with the complete output, so blank lines and trailing spaces count, as in "Array
    // Type: Data " with its space before the line end.
    std::string expected;
};

// Runs each command of a table in its own call of run and compares the whole output, covering
// arrays, logical drives, single physical drives, the status form and an enclosure. Slot 1
// supplies all but the enclosure case, which reads slot 3.
TEST_F(Console, DriveAndEnclosureViews) {
    // Adjacent literals are joined by the compiler before + is applied, so a shared block can
    // stand between two runs of literals as long as it is a std::string. For array B the used
    // space covers the three data drives and leaves out the spare: 3 x 447.03 GB is about 1341 GB,
    // or 1.31 TB, where four drives would give 1.75 TB. The 297 MB left over are 0.02% of the
    // total. The summary heading puts two spaces before MB, the detail line one.
    const Case cases[] = {
        {{"ctrl", "slot=1", "array", "all", "show"},
         "\n"
         "\n"
         "Dravin in Slot 1\n"
         "   Array A (SAS, Unused Space: 120  MB)\n"
         "\n"
         "   Array B (Solid State SATA, Unused Space: 297  MB)\n"
         "\n"},
        {{"ctrl", "slot=1", "array", "B", "show"},
         "\n"
         "\n"
         "Dravin in Slot 1\n"
         "   Array: B\n"
         "      Interface Type: Solid State SATA\n"
         "      Unused Space: 297 MB (0.02%)\n"
         "      Used Space: 1.31 TB (99.98%)\n"
         "      Status: OK\n"
         "      Array Type: Data \n"
         "      Spare Type: dedicated\n"
         "      I/O Bypass: disable\n"
         "\n"
         "\n"},
        {{"ctrl", "slot=1", "ld", "all", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Array A\n"
         "\n"
         "      logicaldrive 1 (558.85 GB, RAID 1, OK)\n"
         "\n"
         "   Array B\n"
         "\n"
         "      logicaldrive 2 (894.07 GB, RAID 5, OK)\n"
         "\n"},
        {{"ctrl", "slot=1", "ld", "1", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Array A\n"
         "\n"
         + kLogicalDrive1 +
         "\n"
         "\n"},
        {{"ctrl", "slot=1", "ld", "2", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Array B\n"
         "\n"
         + kLogicalDrive2 +
         "\n"
         "\n"},
        {{"ctrl", "slot=1", "pd", "1I:1:6", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Array B\n"
         "\n"
         + kSpareDetail +
         "\n"
         "\n"},
        {{"ctrl", "slot=1", "pd", "1I:1:7", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Unsupported Drives \n"
         "\n"
         + kUnsupportedDetail +
         "\n"
         "\n"},
        // The status view names the drives as the drive views do, in the
        // same display order.
        {{"ctrl", "slot=1", "pd", "all", "show", "status"},
         "\n"
         "   physicaldrive 1I:1:1 (port 1I:box 1:bay 1, 600 GB): OK\n"
         "   physicaldrive 1I:1:2 (port 1I:box 1:bay 2, 600 GB): OK\n"
         "   physicaldrive 1I:1:3 (port 1I:box 1:bay 3, 480 GB): OK\n"
         "   physicaldrive 1I:1:4 (port 1I:box 1:bay 4, 480 GB): OK\n"
         "   physicaldrive 1I:1:5 (port 1I:box 1:bay 5, 480 GB): OK\n"
         "   physicaldrive 1I:1:6 (port 1I:box 1:bay 6, 480 GB, spare): OK\n"
         "   physicaldrive 1I:1:7 (port 1I:box 1:bay 7, 960 GB): OK\n"
         "\n"},
        {{"ctrl", "slot=3", "enclosure", "all", "show", "detail"},
         "\n"
         "\n"
         "Dravin in Slot 3\n"
         "\n"
         "   Vektrix 12-Bay SAS Storage Enclosure at Port 1E, Box 1, OK\n"
         "\n"
         "      Vendor ID: VEK\n"
         "      Serial Number: ENSH0001\n"
         "      Firmware Version: 0.98\n"
         "      Drive Bays: 12\n"
         "      Port: 1E\n"
         "      Box: 1\n"
         "      Location: External\n"
         "\n"
         "   Enclosure SEP (Vendor ID VEK, Model JBOD 12LFF) 2 \n"
         "      Device Number: 2\n"
         "      Firmware Version: 0.98\n"
         "      WWID: 0000000000000000\n"
         "      Port: 1E\n"
         "      Box: 1\n"
         "      Vendor ID: VEK\n"
         "      Model: JBOD 12LFF\n"
         "\n"
         "   Physical Drives\n"
         "      physicaldrive 1E:1:1 (port 1E:box 1:bay 1, SATA HDD, 2 TB, OK)\n"
         "      physicaldrive 1E:1:2 (port 1E:box 1:bay 2, SATA HDD, 2 TB, OK)\n"
         "\n"
         "\n"},
    };
    // The checks in the loop are EXPECT, not ASSERT, so one differing view does not hide the
    // results of the cases after it.
    for (const Case& c : cases) {
        // The trace lasts until the end of the loop body and so labels both checks. For the first
        // case a failure is marked "ctrl slot=1 array all"; the words after the fourth are left
        // out.
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2] + " " + c.args[3]);
        const Outcome r = run(c.args, onFixture());
        EXPECT_EQ(r.out, c.expected);
        EXPECT_EQ(r.exitCode, 0);
    }
}

// The order of the targets belongs to the show command; each drive's line
// and the headings of its groups are the view's.
TEST_F(Console, PhysicalDriveSummariesOfSlotOne) {
    // Looks for parts of the listing instead of comparing it whole, which leaves the order of the
    // groups open. The next test is the one that fixes the complete text, with the unsupported
    // drive after both arrays.
    const Outcome r = run({"ctrl", "slot=1", "pd", "all", "show"}, onFixture());
    // The commas divide the literals into five parts; literals without a comma between them form
    // one part, whose lines must follow each other directly in the output. Drives 1I:1:3 to 1I:1:5
    // are one part, so no other line may come between them. A comma dropped by mistake would join
    // two parts and demand that their groups be neighbours. The heading of array B is not among
    // the parts.
    for (const char* line : {
             "\nDravin in Slot 1\n",
             "\n   Unsupported Drives \n\n      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS 4Kn SSD, 960 GB, OK)\n",
             "\n   Array A\n\n      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
             "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n",
             "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SATA SSD, 480 GB, OK)\n"
             "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SATA SSD, 480 GB, OK)\n"
             "      physicaldrive 1I:1:5 (port 1I:box 1:bay 5, SATA SSD, 480 GB, OK)\n",
             "      physicaldrive 1I:1:6 (port 1I:box 1:bay 6, SATA SSD, 480 GB, OK, spare)\n",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.exitCode, 0);
}

// A configuration listing and the drive listings put each array's logical
// and data drives and spare under it, the drives outside arrays after the
// arrays and the enclosure processor last.
TEST_F(Console, ConfigurationListingAndDriveOrderOfSlotOne) {
    // Differs from the table type above by the exit code, which the case with no matching drives
    // needs: its error text is compared through the same output field as a listing.
    struct Expected {
        // Four words are the least here as well, since the trace reads args[2] and args[3]; "ctrl
        // slot=1 show config" just reaches that.
        std::vector<std::string> args;
        std::string out;
        // 0 for the listings and 1 for the selection that matches no drive.
        int exitCode;
    };
    // In the detailed listing some devices come more than once, and each place must be kept in
    // step. Drive 1I:1:7 stands under the backplane's physical drives, again in the short
    // unsupported list, and in full after the arrays; the heading of the short list has no
    // trailing space, that of the full one has. Enclosure processor 7 follows the backplane and
    // also closes the listing. The last case asks for unassigned drives: bays 1 to 5 hold data
    // drives, bay 6 the spare and bay 7 an unsupported drive, so none is left and an error is
    // expected instead of an empty list.
    const Expected cases[] = {
        {{"ctrl", "slot=1", "show", "config"},
         "\n"
         "Dravin in Slot 1                          (sn: VK8I00S1H0W1  )\n"
         "\n"
         "\n"
         "\n"
         "   Vektrix 8-Bay SFF Drive Backplane at Port 1I, Box 1, OK\n"
         "\n"
         "\n"
         "   Array A (SAS, Unused Space: 120  MB)\n"
         "\n"
         "      logicaldrive 1 (558.85 GB, RAID 1, OK)\n"
         "\n"
         "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
         "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n"
         "\n"
         "\n"
         "   Array B (Solid State SATA, Unused Space: 297  MB)\n"
         "\n"
         "      logicaldrive 2 (894.07 GB, RAID 5, OK)\n"
         "\n"
         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:5 (port 1I:box 1:bay 5, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:6 (port 1I:box 1:bay 6, SATA SSD, 480 GB, OK, spare)\n"
         "\n"
         "   Unsupported Drives \n"
         "\n"
         "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS 4Kn SSD, 960 GB, OK)\n"
         "\n"
         "   Enclosure SEP (Vendor ID VEK, Model Backplane 8SFF) 7  (WWID: 0000000000000000, Port: 1I, Box: 1)\n"
         "\n",
         0},
        {{"ctrl", "slot=1", "show", "config", "detail"},
         "\n"
         + plainControllerDetail("Dravin in Slot 1", "1", "VK8I00S1H0W1") +
         "\n"
         "\n"
         "\n"
         "   Vektrix 8-Bay SFF Drive Backplane at Port 1I, Box 1, OK\n"
         "\n"
         "      Vendor ID: VEK\n"
         "      Serial Number: BPSH0001\n"
         "      Firmware Version: 1.04\n"
         "      Drive Bays: 8\n"
         "      Port: 1I\n"
         "      Box: 1\n"
         "      Location: Internal\n"
         "\n"
         "   Enclosure SEP (Vendor ID VEK, Model Backplane 8SFF) 7 \n"
         "      Device Number: 7\n"
         "      Firmware Version: 1.04\n"
         "      WWID: 0000000000000000\n"
         "      Port: 1I\n"
         "      Box: 1\n"
         "      Vendor ID: VEK\n"
         "      Model: Backplane 8SFF\n"
         "\n"
         "   Physical Drives\n"
         "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
         "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n"
         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:5 (port 1I:box 1:bay 5, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:6 (port 1I:box 1:bay 6, SATA SSD, 480 GB, OK, spare)\n"
         "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS 4Kn SSD, 960 GB, OK)\n"
         "\n"
         "   Unsupported Drives\n"
         "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS 4Kn SSD, 960 GB, OK)\n"
         "\n"
         "\n"
         "   Array: A\n"
         "      Interface Type: SAS\n"
         "      Unused Space: 120 MB (0.01%)\n"
         "      Used Space: 1.09 TB (99.99%)\n"
         "      Status: OK\n"
         "      Array Type: Data \n"
         "      I/O Bypass: disable\n"
         "\n"
         "\n"
         + kLogicalDrive1 +
         "\n"
         "\n"
         "      physicaldrive 1I:1:1\n"
         "         Port: 1I\n"
         "         Box: 1\n"
         "         Bay: 1\n"
         "         Status: OK\n"
         "         Drive Type: Data Drive\n"
         "         Interface Type: SAS\n"
         "         Size: 600 GB\n"
         "         Drive exposed to OS: False\n"
         "         Logical/Physical Block Size: 512/512\n"
         "         Rotational Speed: 7200\n"
         "         Firmware Revision: A101\n"
         "         Serial Number: SHD001\n"
         "         WWID: 5348443030310000\n"
         "         Model: VK600SAS10K\n"
         "         Sanitize Erase Supported: False\n"
         "         Shingled Magnetic Recording Support: None\n"
         "\n"
         "      physicaldrive 1I:1:2\n"
         "         Port: 1I\n"
         "         Box: 1\n"
         "         Bay: 2\n"
         "         Status: OK\n"
         "         Drive Type: Data Drive\n"
         "         Interface Type: SAS\n"
         "         Size: 600 GB\n"
         "         Drive exposed to OS: False\n"
         "         Logical/Physical Block Size: 512/512\n"
         "         Rotational Speed: 7200\n"
         "         Firmware Revision: A101\n"
         "         Serial Number: SHD002\n"
         "         WWID: 5348443030320000\n"
         "         Model: VK600SAS10K\n"
         "         Sanitize Erase Supported: False\n"
         "         Shingled Magnetic Recording Support: None\n"
         "\n"
         "\n"
         "\n"
         "   Array: B\n"
         "      Interface Type: Solid State SATA\n"
         "      Unused Space: 297 MB (0.02%)\n"
         "      Used Space: 1.31 TB (99.98%)\n"
         "      Status: OK\n"
         "      Array Type: Data \n"
         "      Spare Type: dedicated\n"
         "      I/O Bypass: disable\n"
         "\n"
         "\n"
         + kLogicalDrive2 +
         "\n"
         "\n"
         "      physicaldrive 1I:1:3\n"
         "         Port: 1I\n"
         "         Box: 1\n"
         "         Bay: 3\n"
         "         Status: OK\n"
         "         Drive Type: Data Drive\n"
         "         Interface Type: Solid State SATA\n"
         "         Size: 480 GB\n"
         "         Drive exposed to OS: False\n"
         "         Logical/Physical Block Size: 512/512\n"
         "         Firmware Revision: S200\n"
         "         Serial Number: SSS003\n"
         "         WWID: 5353533030330000\n"
         "         Model: VK480SSD\n"
         "         SATA NCQ Capable: False\n"
         "         SSD Smart Trip Wearout: Not Supported\n"
         "         Sanitize Erase Supported: False\n"
         "         Shingled Magnetic Recording Support: None\n"
         "\n"
         "      physicaldrive 1I:1:4\n"
         "         Port: 1I\n"
         "         Box: 1\n"
         "         Bay: 4\n"
         "         Status: OK\n"
         "         Drive Type: Data Drive\n"
         "         Interface Type: Solid State SATA\n"
         "         Size: 480 GB\n"
         "         Drive exposed to OS: False\n"
         "         Logical/Physical Block Size: 512/512\n"
         "         Firmware Revision: S200\n"
         "         Serial Number: SSS004\n"
         "         WWID: 5353533030340000\n"
         "         Model: VK480SSD\n"
         "         SATA NCQ Capable: False\n"
         "         SSD Smart Trip Wearout: Not Supported\n"
         "         Sanitize Erase Supported: False\n"
         "         Shingled Magnetic Recording Support: None\n"
         "\n"
         "      physicaldrive 1I:1:5\n"
         "         Port: 1I\n"
         "         Box: 1\n"
         "         Bay: 5\n"
         "         Status: OK\n"
         "         Drive Type: Data Drive\n"
         "         Interface Type: Solid State SATA\n"
         "         Size: 480 GB\n"
         "         Drive exposed to OS: False\n"
         "         Logical/Physical Block Size: 512/512\n"
         "         Firmware Revision: S200\n"
         "         Serial Number: SSS005\n"
         "         WWID: 5353533030350000\n"
         "         Model: VK480SSD\n"
         "         SATA NCQ Capable: False\n"
         "         SSD Smart Trip Wearout: Not Supported\n"
         "         Sanitize Erase Supported: False\n"
         "         Shingled Magnetic Recording Support: None\n"
         "\n"
         + kSpareDetail +
         "\n"
         "\n"
         "   Unsupported Drives \n"
         "\n"
         + kUnsupportedDetail +
         "\n"
         "\n"
         "   Enclosure SEP (Vendor ID VEK, Model Backplane 8SFF) 7 \n"
         "      Device Number: 7\n"
         "      Firmware Version: 1.04\n"
         "      WWID: 0000000000000000\n"
         "      Port: 1I\n"
         "      Box: 1\n"
         "      Vendor ID: VEK\n"
         "      Model: Backplane 8SFF\n"
         "\n",
         0},
        {{"ctrl", "slot=1", "pd", "all", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Array A\n"
         "\n"
         "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
         "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n"
         "\n"
         "   Array B\n"
         "\n"
         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:5 (port 1I:box 1:bay 5, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:6 (port 1I:box 1:bay 6, SATA SSD, 480 GB, OK, spare)\n"
         "\n"
         "   Unsupported Drives \n"
         "\n"
         "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS 4Kn SSD, 960 GB, OK)\n"
         "\n",
         0},
        {{"ctrl", "slot=1", "pd", "allunassigned", "show"},
         "\n"
         "Error: The specified controller does not have any physical drives identified by\n"
         "       'allunassigned'\n"
         "\n",
         1},
    };
    // Each case gets a fresh Options, so no console input or other setting carries over from one
    // command to the next.
    for (const Expected& c : cases) {
        // Both configuration cases are traced as "show config", because the word detail is the
        // fifth; the expected text in the failure message tells them apart.
        SCOPED_TRACE(c.args[2] + " " + c.args[3]);
        const Outcome r = run(c.args, onFixture());
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.exitCode, c.exitCode);
    }

    // The physical view groups the drives under their enclosure; the spare
    // follows the other assigned drives.
    Options physical = onFixture();
    // Both commands go through one console, since the first chooses the view that the second
    // prints in. Each ends with a newline, as a typed line would. There is no exit command among
    // them, and the run is still expected to end with 0.
    physical.input = "set view=physical\nctrl slot=1 pd all show\n";
    // No arguments are passed, so the commands come from the input alone and the console prints
    // its banner before answering them.
    const Outcome r = run({}, physical);
    // The text begins with the banner, version included, so a new version number has to be entered
    // here too. Neither a prompt nor the typed commands appear in it. The drive order is
    // particular to this view: 1I:1:7 comes before the spare 1I:1:6, whereas the status view and
    // the backplane's own drive list above go by bay, 6 before 7.
    EXPECT_EQ(r.out,
         "Vektrix CLI 5.30.6.0\n"
         "Detecting Controllers...Done.\n"
         "Type \"help\" for a list of supported commands.\n"
         "Type \"exit\" to close the console.\n"
         "\n"
         "\n"
         "   view=physical\n"
         "\n"
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Vektrix 8-Bay SFF Drive Backplane at Port 1I, Box 1, OK\n"
         "\n"
         "\n"
         "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
         "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n"
         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:5 (port 1I:box 1:bay 5, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS 4Kn SSD, 960 GB, OK)\n"
         "      physicaldrive 1I:1:6 (port 1I:box 1:bay 6, SATA SSD, 480 GB, OK, spare)\n"
         "\n");
    EXPECT_EQ(r.exitCode, 0);
}

// Page 0Eh/7 ends 21 bytes into its page, at the end of the 512-byte feature
// buffer: the port's allowed-protocol byte lies inside, the link-width byte
// outside and counts as 0, and the pending target count needs neither.
TEST_F(Console, APortWhoseFeaturePageTheBufferCutsShortReadsNoBytePastTheBuffer) {
    // The scenario is changed as text, in memory, and written out under another name, so the
    // shared fixture file stays as it is for the other tests that read it.
    std::ifstream in(std::string(VEK_SOURCE_DIR) + "/tests/data/sim/physical-readers.json");
    std::ostringstream text;
    // If the file can't be opened nothing is inserted and the scenario stays empty; the search
    // below then finds nothing and the test stops there.
    text << in.rdbuf();
    std::string scenario = text.str();
    // Must match the fixture character for character, including the line break and the eight
    // spaces before the second page. Reformatting that JSON therefore means changing this string
    // as well.
    const std::string pages = "{ \"page\": 5, \"subpage\": 1, \"data\": \"09000000\" },\n"
                              "        { \"page\": 14, \"subpage\": 7, \"data\": \"870700000000000000000000000000000B0005\" }";
    // An ASSERT is needed here: were the test to go on without a match, replace would be given
    // npos as its position and throw std::out_of_range.
    ASSERT_NE(scenario.find(pages), std::string::npos);
    // The first page is lengthened to push the second one against the end of the buffer. Its data
    // becomes 483 bytes, the 09 and 482 zeros, each written as two hex digits, hence 2 * 482. The
    // second page has 21 bytes inside the buffer, so it starts at 512 - 21 = 491, which is 483
    // data bytes and 8 bytes of headers. Of those 21 bytes 17 are the data given here. The length
    // still says 19, so the page claims two bytes more than fit. Changing any of these numbers
    // alone moves the cut.
    scenario.replace(scenario.find(pages), pages.size(),
                     "{ \"page\": 5, \"subpage\": 1, \"data\": \"09" + std::string(2 * 482, '0') +
                         "\" }, { \"page\": 14, \"subpage\": 7, \"length\": 19, \"data\": \"870700000000000000000000000000000B\" }");
    // The port is asked for as cn1i and reported as CN1I, so the name is matched without regard to
    // case. Both discovery protocols and the pending target count are still expected, while no
    // line for a link width appears.
    expectRuns({{{"ctrl", "slot=2", "port", "cn1i", "show", "detail"},
                 "\nVEK VEK RAID 8i in Slot 2\n"
                 "   Port Name: CN1I\n"
                 "         Port ID: 0\n"
                 "         Port Connection Number: 0\n"
                 "         SAS Address: 5FE57AD100C0DE21\n"
                 "         Port Location: Internal\n"
                 "         Port Phy Count: 4\n"
                 "         Current Backplane Discovery Protocol: SGPIO\n"
                 "         Pending Backplane Discovery Protocol: Direct-Attached Cable\n"
                 "         Pending Number of Targets: 2\n\n",
                 0}},
               file("cut-short.json", scenario));
}

// An enclosure's alarm and backplane lines and its two paths, the processor
// line taken from a Quibel backplane, and the backplane view of a UBM
// backplane in both forms.
TEST_F(Console, EnclosureAndBackplaneViewsOfTheReadersScenario) {
    // This scenario's controller is in slot 2 and has two enclosures. The enclosure view lists
    // both, but the backplane view is expected to show only the one at box 2; the backplane at
    // port 1I is absent from it.
    const std::string scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/physical-readers.json";
    // A std::string and not a literal, so that "\n\n" + heading is a string concatenation; two
    // plain literals can't be added.
    const std::string heading = "VEK VEK RAID 8i in Slot 2\n";
    // Opens both forms of the backplane view, which name just the box here. The enclosure view
    // writes "at Port CN2E, Box 2" for the same device and therefore spells its line out instead
    // of using this constant.
    const std::string backplane = "   Vektrix 12-Bay SAS Storage Enclosure at Box 2, Not OK: Check device status detail\n";
    // The same device is worded differently by the two views: Port and Image Version in the
    // enclosure view become Ports and PIC Image Versions in the backplane view, and the serial
    // number, firmware version and path lines appear only in the former. The enclosure's port is
    // named CN2E, yet the drive behind it is listed as 2E:2:1. The short backplane form consists
    // of the controller heading and the one backplane line, with no drives.
    expectRuns({{{"ctrl", "slot=2", "enclosure", "all", "show", "detail"},
                 "\n\n" + heading +
                     "\n"
                     "   Vektrix 12-Bay SAS Storage Enclosure at Port CN2E, Box 2, Not OK: Check device status detail\n"
                     "\n"
                     "      Fan Status: Failure\n"
                     "      Temperature Status: OK\n"
                     "      Power Supply Status: Redundant Degraded\n"
                     "      Vendor ID: VEK\n"
                     "      Serial Number: ENPR0002\n"
                     "      Firmware Version: 0.98\n"
                     "      Drive Bays: 12\n"
                     "      Port: CN2E\n"
                     "      Box: 2\n"
                     "      Location: External\n"
                     "      Product Name: Vektrix UBM Backplane\n"
                     "      Part Number: VK-UBM-0042\n"
                     "      Image Version: 2.05\n"
                     "      Active Path: CN2E:2, OK\n"
                     "      Standby Path: CN3E:2, Path Failure\n"
                     "\n"
                     "   Enclosure SEP (Vendor ID VEK, Model VEK JB 12LFF) 3 \n"
                     "      Device Number: 3\n"
                     "      Firmware Version: 0.98\n"
                     "      WWID: 0000000000000000\n"
                     "      Port: CN2E\n"
                     "      Box: 2\n"
                     "      Vendor ID: VEK\n"
                     "      Model: VEK JB 12LFF\n"
                     "\n"
                     "   Physical Drives\n"
                     "      physicaldrive 2E:2:1 (port 2E:box 2:bay 1, SAS HDD, 600 GB, OK)\n"
                     "\n"
                     "\n"
                     "\n"
                     "   Vektrix 8-Bay SFF Drive Backplane at Port 1I, Box 1, OK\n"
                     "\n"
                     "      Vendor ID: VEK\n"
                     "      Serial Number: BPPR0001\n"
                     "      Firmware Version: 1.04\n"
                     "      Drive Bays: 8\n"
                     "      Port: 1I\n"
                     "      Box: 1\n"
                     "      Location: Internal\n"
                     "      Product Name: VK-QB-PIC8\n"
                     "\n"
                     "   Enclosure SEP (Vendor ID VEK, Model VEK BP 8SFF) 2 \n"
                     "      Device Number: 2\n"
                     "      Firmware Version: 1.04\n"
                     "      WWID: 0000000000000000\n"
                     "      Port: 1I\n"
                     "      Box: 1\n"
                     "      Vendor ID: VEK\n"
                     "      Model: VEK BP 8SFF\n"
                     "      Trivex Carrier Application Firmware Version: 3\n"
                     "\n"
                     "   Physical Drives\n"
                     "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
                     "\n"
                     "\n",
                 0},
                {{"ctrl", "slot=2", "backplane", "all", "show", "detail"},
                 "\n\n" + heading + "\n" + backplane +
                     "      Drive Bays: 12\n"
                     "      Ports: CN2E\n"
                     "      PIC Image Versions: 2.05\n"
                     "      Box: 2\n"
                     "      Location: External\n"
                     "      Product Name: Vektrix UBM Backplane\n"
                     "      Part Number: VK-UBM-0042\n"
                     "\n"
                     "   Physical Drives\n"
                     "      physicaldrive 2E:2:1 (port 2E:box 2:bay 1, SAS HDD, 600 GB, OK)\n"
                     "\n"
                     "\n",
                 0},
                {{"ctrl", "slot=2", "backplane", "all", "show"}, "\n\n" + heading + "\n" + backplane + "\n", 0}},
               scenario);
}

} // namespace
