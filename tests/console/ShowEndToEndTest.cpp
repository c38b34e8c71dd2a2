// The show command on the simulated host of the show fixture: the summary
// of every controller for a wildcard target, the detail form for one.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kShowFixture = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/show-fixture.json";

Options onFixture() {
    Options options;
    options.scenario = kShowFixture;
    return options;
}

TEST_F(Console, WildcardShowListsEachControllerSummary) {
    const Outcome r = run({"ctrl", "all", "show"}, onFixture());
    EXPECT_EQ(r.out,
              "\n"
              "Dravin in Slot 1                          (sn: VK8I00S1H0W1  )\n"
              "Dravin in Slot 3                          (sn: VK16E0S3H0W3  )\n"
              "\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(Console, NamedControllerShowsItsDetailForm) {
    const Outcome r = run({"ctrl", "slot=3", "show"}, onFixture());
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
    options.scenario = file("serial-all.json", R"({"controllers": [{"serial": "VKALL0001"}]})");
    const std::string summary = "\nVekro SA-140 in Slot 0 (Embedded)         (sn: VKALL0001     )\n\n";
    for (const char* word : {"sn=VKALL0001", "serialnumber=vkall0001"}) {
        const Outcome r = run({"ctrl", word, "show"}, options);
        EXPECT_EQ(r.out, summary) << word;
        EXPECT_EQ(r.exitCode, 0) << word;
    }
    const Outcome detail = run({"ctrl", "sn=VKALL0001", "show", "detail"}, options);
    EXPECT_EQ(detail.out.find("\nVekro SA-140 in Slot 0 (Embedded)\n   Bus Interface: PCI\n"), 0u) << detail.out;
}

TEST_F(Console, WildcardShowWithDetailShowsEveryDetailForm) {
    const Outcome r = run({"ctrl", "all", "show", "detail"}, onFixture());
    EXPECT_NE(r.out.find("Dravin in Slot 1\n   Bus Interface: PCI\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Dravin in Slot 3\n   Bus Interface: PCI\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("   Sanitize Erase Supported: False\nDravin in Slot 3\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, 0);
}

} // namespace
