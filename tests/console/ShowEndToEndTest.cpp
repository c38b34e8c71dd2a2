// The show command on the simulated host of the show fixture: the summary
// of every controller for a wildcard target, the detail form for one.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Drives show commands through the simulated console and checks the printed text, in many cases
// character for character and together with the exit code. A test picks its host by the scenario
// path in the options: the shared fixture through onFixture(), or a JSON text written with file()
// when it needs a host of its own. The target and the word "detail" then decide between the
// summary and the detail form. Padding and blank lines are part of what is compared, so a change
// to the layout of a form has to be carried into these strings.
const std::string kShowFixture = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/show-fixture.json";

// Returned by value, so a test that changes its options cannot affect the next one; everything but
// the scenario keeps its default.
Options onFixture() {
    Options options;
    options.scenario = kShowFixture;
    return options;
}

TEST_F(Console, WildcardShowListsEachControllerSummary) {
    const Outcome r = run({"ctrl", "all", "show"}, onFixture());
    // The heading is padded to 42 columns and the serial number to 14: "Dravin in Slot 1" takes 16
    // and gets 26 blanks, the 12-character serial number gets two. One blank line opens and one
    // closes the whole list, not each entry.
    EXPECT_EQ(r.out,
              "\n"
              "Dravin in Slot 1                          (sn: VK8I00S1H0W1  )\n"
              "Dravin in Slot 3                          (sn: VK16E0S3H0W3  )\n"
              "\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(Console, NamedControllerShowsItsDetailForm) {
    // No "detail" here: naming a single controller is enough to get the long form.
    const Outcome r = run({"ctrl", "slot=3", "show"}, onFixture());
    // This controller has no cache board, sensors or power data, and the lines for them are left
    // out rather than printed empty. The shelf controller further down shows the same form with
    // those lines filled in.
    EXPECT_EQ(r.out,
              "\n"
              "Dravin in Slot 3\n"
              "   Bus Interface: PCI\n"
              "   Slot: 3\n"
              "   Serial Number: VK16E0S3H0W3\n"
              "   Controller Status: OK\n"
              "   Hardware Revision: Unknown\n"
              "   Firmware Version: 3.02\n"
              "   Firmware Supports Online Firmware Activation: False\n"
              "   Post Prompt Timeout: 0 secs\n"
              "   Cache Board Present: False\n"
              "   Drive Write Cache: Disabled\n"
              "   Total Cache Size: 0.0\n"
              "   SATA NCQ Supported: False\n"
              "   Number of Ports: 0 External only\n"
              "   Encryption: Not Set\n"
              "   Driver Name: Pelmatic RAID\n"
              "   Driver Version: 3.2.20\n"
              "   PCI Address (Domain:Bus:Device.Function): 0000:5C:00.0\n"
              "   Port Max Phy Rate Limiting Supported: False\n"
              "   Sanitize Erase Supported: False\n"
              "\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(Console, ControllerWithLogicalDrivesShowsItsTaskSettings) {
    const Outcome r = run({"ctrl", "slot=1", "show", "detail"}, onFixture());
    // Only the heading, the slot and the serial number are given here; the rest of the form comes
    // from the shared helper. The blank lines around it are added by this test, since the helper's
    // text is used between them.
    EXPECT_EQ(r.out,
              "\n"
              + plainControllerDetail("Dravin in Slot 1", "1", "VK8I00S1H0W1") +
              "\n");
    EXPECT_EQ(r.exitCode, 0);
}

// A target word holding the letters "all" counts as a wildcard: a controller
// named by such a serial number is summarised, unless "detail" is given.
TEST_F(Console, SerialNumberHoldingAllIsShownAsAWildcardTarget) {
    Options options;
    // Only the serial number is given, so the product name, the slot and the "(Embedded)" expected
    // below are what the simulator fills in by itself.
    options.scenario = file("serial-all.json", R"({"controllers": [{"serial": "VKALL0001"}]})");
    const std::string summary = "\nVekro SA-140 in Slot 0 (Embedded)         (sn: VKALL0001     )\n\n";
    // The second word is all lower case: both the match with the serial number and the search for
    // "all" must ignore case, while the summary still prints the number as the scenario spells it.
    for (const char* word : {"sn=VKALL0001", "serialnumber=vkall0001"}) {
        const Outcome r = run({"ctrl", word, "show"}, options);
        EXPECT_EQ(r.out, summary) << word;
        EXPECT_EQ(r.exitCode, 0) << word;
    }
    const Outcome detail = run({"ctrl", "sn=VKALL0001", "show", "detail"}, options);
    // Position 0 means the output has to begin with this heading and go straight on to the bus
    // line, which a summary does not have. The rest of the form is left open.
    EXPECT_EQ(detail.out.find("\nVekro SA-140 in Slot 0 (Embedded)\n   Bus Interface: PCI\n"), 0u) << detail.out;
}

// A cached controller with sensors, power modes, a negotiated PCIe link and
// two ports, beside a controller that failed discovery.
const char* const kShelfScenario =
    R"({"controllers": [{"productId": "VEK RAID 16e", "serial": "SHELF", "firmware": "4.02", "slot": 5,)"
    R"( "driver": "qrdv", "transport": "ciss", "pci": {"vendor": "0xFE57", "device": "0x7A01",)"
    R"( "subvendor": "0xFE58", "subdevice": "0x0101", "address": "0000:0d:00.0"},)"
    R"( "identify": {"features": "0000000000000000000005", "yetMoreFlags": 1048576, "extraFlags": 131072,)"
    R"( "fixedLength": 512, "pcieGeneration": 3, "pcieWidth": 8},)"
    R"( "cache": {"status": 1, "boardPresent": true, "totalMemory": 4096, "readCache": 1024, "writeCache": 3072,)"
    R"( "readPercent": 25, "writePercent": 75, "batteries": 1, "batteryStatus": 1, "installedBatteries": 1},)"
    R"( "power": {"boardPower": 14000, "operational": 2, "configured": 4, "warnings": 2, "defaultMode": 4},)"
    R"( "sensors": [{"location": 0, "current": 33, "highest": 45},)"
    R"( {"location": 1, "current": 48, "highest": 57, "feedsController": 1}],)"
    R"( "ports": [{"name": "1I", "phyMap": 15, "sasAddress": "5FE57AD100C0DE31"},)"
    R"( {"name": "2E", "external": true, "phyMap": 3840, "sasAddress": "5FE57AD100C0DE32"}]},)"
    R"( {"productId": "VEK RAID 8i", "serial": "FAIL", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",)"
    R"( "identifyFails": true, "pci": {"vendor": "0xFE57", "device": "0x7A01", "subvendor": "0xFE58",)"
    R"( "subdevice": "0x0101", "address": "0000:0b:00.0"}}]})";

// All five runs use one scenario, so the same two controllers are seen as a detail form, as ports
// with and without detail, and through a wildcard target with and without detail.
TEST_F(Console, DetailFormsOfControllerPortsAndFailedController) {
    Options options;
    options.scenario = file("shelf.json", kShelfScenario);
    const Outcome detail = run({"ctrl", "slot=5", "show", "detail"}, options);
    // Several lines are derived from the scenario. The controller temperature is 48, not 33,
    // because the sensor at location 1 is the one marked as feeding the controller. Operational
    // mode 2 and configured mode 4 differ, and so do the current and pending power modes. PCIe 3.0
    // carries about 985 MB/s a lane, which for 8 lanes gives 7880. The PCI address is printed in
    // upper case, 0d becoming 0D.
    EXPECT_EQ(detail.out,
              "\n"
              "Dravin in Slot 5\n"
              "   Bus Interface: PCI\n"
              "   Slot: 5\n"
              "   Serial Number: SHELF\n"
              "   Controller Status: OK\n"
              "   Hardware Revision: Unknown\n"
              "   Firmware Version: 4.02\n"
              "   Firmware Supports Online Firmware Activation: False\n"
              "   Post Prompt Timeout: 0 secs\n"
              "   Cache Board Present: True\n"
              "   Cache Status: OK\n"
              "   Drive Write Cache: Disabled\n"
              "   Total Cache Size: 0.0\n"
              "   Total Cache Memory Available: 0.0\n"
              "   Battery Backed Cache Size: 0.0\n"
              "   No-Battery Write Cache: Disabled\n"
              "   Cache Backup Power Source: Batteries\n"
              "   Battery/Capacitor Count: 1\n"
              "   Battery/Capacitor Status: OK\n"
              "   SATA NCQ Supported: False\n"
              "   Controller Temperature (C): 48\n"
              "   Number of Ports: 2 (1 Internal / 1 External )\n"
              "   Encryption: Not Set\n"
              "   Driver Name: Pelmatic RAID\n"
              "   Driver Version: 3.2.20\n"
              "   PCI Address (Domain:Bus:Device.Function): 0000:0D:00.0\n"
              "   Negotiated PCIe Data Rate: PCIe 3.0 x8 (7880 MB/s)\n"
              "   Controller Mode: RAID\n"
              "   Port Max Phy Rate Limiting Supported: False\n"
              "   Current Power Mode: MaxPerformance\n"
              "   Pending Power Mode: Balanced\n"
              "   Power Mode Warning: The controller has crossed a critical temperature threshold and performance "
              "has been reduced to prevent damaging components.\n"
              "   Survival Mode: Enabled\n"
              "   Sanitize Erase Supported: False\n"
              "   Sensor ID: 0\n"
              "      Location: Inlet Ambient\n"
              "      Current Value (C): 33\n"
              "      Max Value Since Power On: 45\n"
              "   Sensor ID: 1\n"
              "      Location: ASIC\n"
              "      Current Value (C): 48\n"
              "      Max Value Since Power On: 57\n"
              "\n");
    EXPECT_EQ(detail.exitCode, 0);

    // One controller heading for its run of ports; each port's lines three levels in.
    const Outcome ports = run({"ctrl", "slot=5", "port", "all", "show", "detail"}, options);
    // The phy count is the number of bits set in the port's phyMap, wherever they stand: 15 is
    // 0x00F and 3840 is 0xF00, four bits each. Port ID and connection number follow the order in
    // the scenario, from 0. Only the external port gets the managed cable line.
    EXPECT_EQ(ports.out,
              "\n"
              "Dravin in Slot 5\n"
              "   Port Name: 1I\n"
              "         Port ID: 0\n"
              "         Port Connection Number: 0\n"
              "         SAS Address: 5FE57AD100C0DE31\n"
              "         Port Location: Internal\n"
              "         Port Phy Count: 4\n"
              "   Port Name: 2E\n"
              "         Port ID: 1\n"
              "         Port Connection Number: 1\n"
              "         SAS Address: 5FE57AD100C0DE32\n"
              "         Port Location: External\n"
              "         Port Phy Count: 4\n"
              "         Managed Cable Connected: False\n"
              "\n");
    EXPECT_EQ(ports.exitCode, 0);
    const Outcome summaries = run({"ctrl", "slot=5", "port", "all", "show"}, options);
    // Without "detail" a port shrinks to its name, still under one controller heading.
    EXPECT_EQ(summaries.out, "\nDravin in Slot 5\n   Port Name: 1I\n   Port Name: 2E\n\n");

    // Without a marketing name the failed controller has no heading: its
    // summary prints nothing, its detail form only the driver and PCI lines.
    const Outcome all = run({"ctrl", "all", "show"}, options);
    EXPECT_EQ(all.out, "\nDravin in Slot 5                          (sn: SHELF         )\n\n");
    const Outcome allDetail = run({"ctrl", "all", "show", "detail"}, options);
    // Starting with the last sensor line of slot 5 proves that the failed controller's lines
    // follow directly, with no blank line or heading in between.
    const std::string failed = "      Max Value Since Power On: 57\n"
                               "   Driver Name: Pelmatic RAID\n"
                               "   Driver Version: 3.2.20\n"
                               "   PCI Address (Domain:Bus:Device.Function): 0000:0B:00.0\n\n";
    // The subtraction below is unsigned: with output shorter than the expected tail it would wrap
    // to a huge position and substr would throw. The assertion ends the test first and prints the
    // output.
    ASSERT_GE(allDetail.out.size(), failed.size()) << allDetail.out;
    EXPECT_EQ(allDetail.out.substr(allDetail.out.size() - failed.size()), failed) << allDetail.out;
}

TEST_F(Console, WildcardShowWithDetailShowsEveryDetailForm) {
    const Outcome r = run({"ctrl", "all", "show", "detail"}, onFixture());
    EXPECT_NE(r.out.find("Dravin in Slot 1\n   Bus Interface: PCI\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Dravin in Slot 3\n   Bus Interface: PCI\n"), std::string::npos) << r.out;
    // The last line of one form is followed at once by the next heading, so no blank line
    // separates controllers, and slot 1 comes before slot 3. The two checks above would pass in
    // either order.
    EXPECT_NE(r.out.find("   Sanitize Erase Supported: False\nDravin in Slot 3\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, 0);
}

} // namespace
