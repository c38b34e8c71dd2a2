// The drive views on the simulated host of the show fixture: arrays,
// logical drives and physical drives in summary and detail.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kShowFixture = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/show-fixture.json";

Options onFixture() {
    Options options;
    options.scenario = kShowFixture;
    return options;
}

struct Case {
    std::vector<std::string> args;
    std::string expected;
};

TEST_F(Console, DriveAndEnclosureViews) {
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
         "      Logical Drive: 1\n"
         "         Size: 558.85 GB\n"
         "         Fault Tolerance: 1\n"
         "         Heads: 0\n"
         "         Sectors Per Track: 0\n"
         "         Cylinders: 0\n"
         "         Strip Size: 256 KB\n"
         "         Full Stripe Size: 256 KB\n"
         "         Status: OK\n"
         "         Unrecoverable Media Errors: None\n"
         "         Unique Identifier: 60564B38493030533148305700000001\n"
         "         Mirror Group 1:\n"
         "            physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
         "         Mirror Group 2:\n"
         "            physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n"
         "\n"
         "\n"},
        {{"ctrl", "slot=1", "ld", "2", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Array B\n"
         "\n"
         "      Logical Drive: 2\n"
         "         Size: 894.07 GB\n"
         "         Fault Tolerance: 5\n"
         "         Heads: 0\n"
         "         Sectors Per Track: 0\n"
         "         Cylinders: 0\n"
         "         Strip Size: 256 KB\n"
         "         Full Stripe Size: 512 KB\n"
         "         Status: OK\n"
         "         Unrecoverable Media Errors: None\n"
         "         Parity Initialization Status: Initialization Completed\n"
         "         Unique Identifier: 60564B38493030533148305700000002\n"
         "\n"
         "\n"},
        {{"ctrl", "slot=1", "pd", "1I:1:6", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Array B\n"
         "\n"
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
         "         Shingled Magnetic Recording Support: None\n"
         "\n"
         "\n"},
        {{"ctrl", "slot=1", "pd", "1I:1:7", "show"},
         "\n"
         "Dravin in Slot 1\n"
         "\n"
         "   Unsupported Drives \n"
         "\n"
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
         "         Shingled Magnetic Recording Support: None\n"
         "\n"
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2] + " " + c.args[3]);
        const Outcome r = run(c.args, onFixture());
        EXPECT_EQ(r.out, c.expected);
        EXPECT_EQ(r.exitCode, 0);
    }
}

// The order of the targets belongs to the show command; each drive's line
// and the headings of its groups are the view's.
TEST_F(Console, PhysicalDriveSummariesOfSlotOne) {
    const Outcome r = run({"ctrl", "slot=1", "pd", "all", "show"}, onFixture());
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

} // namespace
