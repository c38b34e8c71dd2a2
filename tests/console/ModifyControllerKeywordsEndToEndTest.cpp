// Runs vekcli-sim's modify keywords of controller and port modes, port
// settings, rebuild mode, maintenance actions and the out-of-band interface:
// each change is seen by a new run (and after a reboot where it waits for
// one); every query, "n" and refusal leaves the state file as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kModes = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/modify-controller-modes.json";
const std::string kPorts = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/modify-port-settings.json";
const std::string kPlain = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-parameters.json";

const char kReboot[] = "A reboot is required to complete switching the Out Of Band Message Interface.\n\n";

class Keywords : public Console {
protected:
    Outcome on(const std::string& scenario, const std::vector<std::string>& args, const std::string& input = "") {
        Options options;
        options.scenario = scenario;
        options.input = input;
        return run(args, options);
    }
    void expectSet(const std::string& scenario, const std::vector<std::string>& args, const std::string& out = "") {
        const Outcome set = on(scenario, args);
        EXPECT_EQ(out, set.out) << args.back();
        EXPECT_EQ(0, set.exitCode) << args.back();
    }
    bool shows(const std::string& scenario, const std::vector<std::string>& args, const std::string& line) {
        return on(scenario, args).out.find(line) != std::string::npos;
    }
    // One byte of a controller's saved parameter block.
    int parameterByte(const std::string& serial, unsigned int offset) const {
        const std::string state = savedState();
        const std::string::size_type controller = state.find("\"" + serial + "\"");
        const std::string key = "\"parameters\": \"";
        const std::string::size_type block = state.find(key, controller);
        if (controller == std::string::npos || block == std::string::npos)
            return -1;
        return std::stoi(state.substr(block + key.size() + 2 * offset, 2), nullptr, 16);
    }
    // Each case prints what it should and leaves the saved state alone.
    void expectRefusals(const std::vector<RunCase>& cases, const std::string& scenario) {
        const std::string before = savedState();
        ASSERT_FALSE(before.empty());
        expectRuns(cases, scenario);
        EXPECT_EQ(before, savedState());
    }
};

TEST_F(Keywords, RebuildPriorityTakesTheRapidCodesOnARapidRebuildController) {
    // "low" is rapid low (40h) where rapid rebuild runs, plain low (0) elsewhere.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "rp=low"});
    EXPECT_EQ(0x40, parameterByte("MC-RAID", 14));
    // A rewritten value drops what follows it.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "rp=high", "queuedepth=8"});
    EXPECT_EQ(0x76, parameterByte("MC-RAID", 14));

    Console::TearDown();
    Console::SetUp();
    expectSet(kPlain, {"ctrl", "slot=3", "modify", "rp=high"});
    expectSet(kPlain, {"ctrl", "slot=3", "modify", "rp=low"});
    EXPECT_EQ(0x00, parameterByte("CP-MAIN", 14));
    const Outcome extra = on(kPlain, {"ctrl", "slot=3", "modify", "rp=low", "queuedepth=8"});
    EXPECT_NE(std::string::npos, extra.out.find("Error: \"queuedepth\"  See help for usage.")) << extra.out;
    EXPECT_EQ(1, extra.exitCode);
    const Outcome policy = on(kPlain, {"ctrl", "slot=3", "modify", "irp=enable"});
    EXPECT_EQ("\nError: inconsistencyrepairpolicy is not a valid option for this controller.\n\n", policy.out);
    EXPECT_EQ(1, policy.exitCode);
}

TEST_F(Keywords, HbaModeWaitsForTheRebootAndAWithdrawalNeedsNoQuestion) {
    // Without logical volumes the controller offers the switch.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "killconfig"});
    EXPECT_FALSE(shows(kModes, {"ctrl", "slot=0", "show", "config"}, "logicaldrive"));
    const std::string before = savedState();
    const Outcome declined = on(kModes, {"ctrl", "slot=0", "modify", "hbamode=on"}, "n\n");
    EXPECT_NE(std::string::npos, declined.out.find("Warning: Turning on HBA Mode will expose")) << declined.out;
    EXPECT_EQ(before, savedState());

    expectSet(kModes, {"ctrl", "slot=0", "modify", "hbamode=on", "forced"});
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=0", "show", "detail"}, "   HBA Mode Enabled: True\n"));
    // Still running RAID: "off" only withdraws the waiting change.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "hbamode=off"},
              "The controller will remain in RAID mode. No reboot is required for the change to take effect.\n");
    EXPECT_FALSE(shows(kModes, {"ctrl", "slot=0", "show", "detail"}, "HBA Mode Enabled: True"));

    // The HBA family switches its RAID mode on and off again.
    expectSet(kModes, {"ctrl", "slot=1", "modify", "raidmode=on", "forced"});
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=1", "show", "detail"}, "   Pending Controller Mode: RAID\n"));
    expectSet(kModes, {"ctrl", "slot=1", "modify", "raidmode=off"});
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=1", "show", "detail"}, "   Pending Controller Mode: HBA\n"));
}

TEST_F(Keywords, ControllerModeRefusalsChangeNothing) {
    expectSet(kModes, {"ctrl", "slot=0", "modify", "rp=low"});
    expectRefusals(
        {
            // With logical volumes the switch is not offered: no value is looked at.
            {{"ctrl", "slot=0", "modify", "hbamode=?"},
             "\nError: This operation is not supported with the current configuration. Use the \n"
             "       \"show\" command on devices to show additional details about the\n"
             "       configuration.\n"
             "       Reason: Has Logical Volumes. All logical volumes must be removed before \n"
             "       performing this operation.\n\n",
             1},
            {{"ctrl", "slot=1", "modify", "hbamode=on"}, "\nError: hbamode is not supported on this controller.\n\n", 1},
            {{"ctrl", "slot=0", "modify", "raidmode=on"},
             "\nError: This operation is not supported with the current configuration. Use the \n"
             "       \"show\" command on devices to show additional details about the\n"
             "       configuration.\n"
             "       Reason: Not supported\n\n",
             1},
            {{"ctrl", "slot=1", "modify", "raidmode=?"}, "\nAvailable options are:\n   on\n   off\n", 0},
            {{"ctrl", "slot=1", "modify", "raidmode=off"}, "\nError: Invalid parameters. Raid Mode is already disabled.\n\n", 1},
            {{"ctrl", "slot=1", "modify", "raidmode=maybe"},
             "\nError: Invalid parameters. raidmode\n       Available options are:\n          on\n          off\n\n", 1},
            {{"ctrl", "slot=0", "ld", "1", "modify", "hbamode=on"}, "\nError: The specified target must be a controller.\n\n", 1},
        },
        kModes);
}

TEST_F(Keywords, APortModeIsPendingUntilTheRebootThatShowsItsDrivesToTheHost) {
    const Outcome declined = on(kPorts, {"ctrl", "slot=0", "port", "1I", "modify", "portmode=hba"}, "n\n");
    EXPECT_NE(std::string::npos, declined.out.find("This also requires the server to")) << declined.out;
    EXPECT_EQ("", savedState());

    expectSet(kPorts, {"ctrl", "slot=0", "port", "1I", "modify", "portmode=hba", "forced"}, "Setting port 1I to portmode=hba\n");
    EXPECT_TRUE(shows(kPorts, {"ctrl", "slot=0", "port", "1I", "show", "detail"}, "         Pending Port Mode: HBA\n"));
    EXPECT_TRUE(shows(kPorts, {"ctrl", "slot=0", "pd", "1I:1:1", "show", "detail"}, "         Drive exposed to OS: False\n"));

    expectSet(kPorts, {"ctrl", "slot=0", "reset", "resettype=full", "forced"});
    const std::string port = on(kPorts, {"ctrl", "slot=0", "port", "1I", "show", "detail"}).out;
    EXPECT_NE(std::string::npos, port.find("         Port Mode: HBA\n")) << port;
    EXPECT_EQ(std::string::npos, port.find("Pending Port Mode")) << port;
    EXPECT_TRUE(shows(kPorts, {"ctrl", "slot=0", "pd", "1I:1:1", "show", "detail"}, "         Drive exposed to OS: True\n"));

    // The mode the port runs in: a notice, no question, and the change made.
    expectSet(kPorts, {"ctrl", "slot=0", "port", "1I", "modify", "portmode=hba"},
              "Port 1I: The port will remain in HBA mode. No reboot is required for changes to take effect.\n"
              "Setting port 1I to portmode=hba\n");
}

TEST_F(Keywords, PhyLimitsAndDiscoveryProtocolsOfOnePortOrOfAllOfThem) {
    expectSet(kPorts, {"ctrl", "slot=0", "port", "1I", "modify", "pprl=6.0gbps"},
              "Setting port phy rate limit on port 1I to portphyratelimit=6.0gbps");
    EXPECT_TRUE(shows(kPorts, {"ctrl", "slot=0", "port", "1I", "show", "detail"}, "         Port Max Phy Rate Limit: 6.0Gbps\n"));
    // Every port selected: one controller request.
    expectSet(kPorts, {"ctrl", "slot=0", "port", "all", "modify", "pprl=12.0gbps"},
              "Setting all ports to portphyratelimit=12.0gbps");
    EXPECT_TRUE(shows(kPorts, {"ctrl", "slot=0", "port", "2I", "show", "detail"}, "         Port Max Phy Rate Limit: 12.0Gbps\n"));

    expectSet(kPorts, {"ctrl", "slot=0", "port", "all", "modify", "dp=sgpio"}, "\nSetting all ports to discoveryprotocol=sgpio");
    EXPECT_TRUE(shows(kPorts, {"ctrl", "slot=0", "port", "2I", "show", "detail"},
                      "         Pending Backplane Discovery Protocol: SGPIO\n"));
    expectSet(kPorts, {"ctrl", "slot=0", "port", "1I", "modify", "dp=dac", "nt=4"},
              "\nSetting port 1I to discoveryprotocol=dac\nThe connector has been set to support 4 targets.\n"
              "A reboot is required for the discovery protocol settings to take affect.\n");
    expectSet(kPorts, {"ctrl", "slot=0", "reset", "resettype=full", "forced"});
    EXPECT_TRUE(shows(kPorts, {"ctrl", "slot=0", "port", "2I", "show", "detail"},
                      "         Current Backplane Discovery Protocol: SGPIO\n"));
    // The count is read as a byte: 260 is 4, the number set and shown (the
    // protocol is already the current one).
    expectSet(kPorts, {"ctrl", "slot=0", "port", "1I", "modify", "dp=dac", "nt=260"},
              "\nSetting port 1I to discoveryprotocol=dac\nThe connector has been set to support 4 targets.\n");
}

// Disabling the last limit leaves a parameter block of zeros: the
// controller keeps it like any other.
TEST_F(Keywords, ALimitDisabledAgainIsKeptThoughTheBlockSetHoldsOnlyZeros) {
    const std::string port =
        "\nVEK VEK RAID 16i in Slot 0 (Embedded)\n"
        "   Port Name: 2I\n"
        "         Port ID: 1\n"
        "         Port Mode: RAID\n"
        "         Port Connection Number: 1\n"
        "         SAS Address: 5FE57AD100C0F002\n"
        "         Port Location: Internal\n"
        "         Port Max Phy Rate Limit: ";
    const std::string rest = "\n         Port Phy Count: 4\n         Current Backplane Discovery Protocol: Autodetect\n\n";
    const std::vector<std::string> show = {"ctrl", "slot=0", "port", "2I", "show"};
    expectSet(kPorts, {"ctrl", "slot=0", "port", "2I", "modify", "pprl=12.0gbps"},
              "Setting port phy rate limit on port 2I to portphyratelimit=12.0gbps");
    expectRuns({{show, port + "12.0Gbps" + rest, 0}}, kPorts);
    expectSet(kPorts, {"ctrl", "slot=0", "port", "2I", "modify", "pprl=disable"},
              "Setting port phy rate limit on port 2I to portphyratelimit=disable");
    expectRuns({{show, port + "Limiting Disabled" + rest, 0}}, kPorts);
    EXPECT_EQ(0, parameterByte("MP-MAIN", 259 + 1));
}

// The missing count is printed as an error and nothing is set: the exit
// code says so, rather than reporting the refusal as a success.
TEST_F(Keywords, AMissingNumberOfTargetsIsAFailureNotReportedAsSuccess) {
    expectSet(kPorts, {"ctrl", "slot=0", "port", "3I", "modify", "pprl=6.0gbps"},
              "Setting port phy rate limit on port 3I to portphyratelimit=6.0gbps");
    expectRefusals(
        {
            {{"ctrl", "slot=0", "port", "1I", "modify", "dp=dac"},
             "\nError: \"numberoftargets=\" must be supplied when DiscoveryProtocol is set to directattachedcable.\n", 1},
        },
        kPorts);
}

TEST_F(Keywords, PortSettingRefusalsChangeNothing) {
    expectSet(kPorts, {"ctrl", "slot=0", "port", "3I", "modify", "pprl=6.0gbps"},
              "Setting port phy rate limit on port 3I to portphyratelimit=6.0gbps");
    const char kPortModes[] = "Available options are:\n   raid (current value)\n   hba\n   mixed\n";
    const char kLimits[] = "Available options are:\n          disable (default value)\n          6.0gbps\n          12.0gbps\n       \n";
    expectRefusals(
        {
            {{"ctrl", "slot=0", "port", "1I", "modify", "portmode=?"}, std::string("\n") + kPortModes + "\n", 0},
            {{"ctrl", "slot=0", "port", "1I", "modify", "portmode=jbod"},
             "\nError: Invalid parameters. portmode\n       Available options are:\n          raid (current value)\n"
             "          hba\n          mixed\n       \n\n",
             1},
            // All ports are one controller request, which offers no HBA mode beside the array.
            {{"ctrl", "slot=0", "port", "all", "modify", "portmode=hba"},
             "\nError: Invalid parameters. portmode\n       Available options are:\n          raid (current value)\n"
             "          mixed\n       \n\n",
             1},
            {{"ctrl", "slot=0", "ld", "1", "modify", "portmode=hba"},
             "\nError: The specified target must be a controller or a controller port.\n\n", 1},
            {{"ctrl", "slot=0", "port", "all", "modify", "pprl=3.0gbps"},
             std::string("\nError: Invalid parameters. portmaxphyratelimit\n       ") + kLimits + "\n", 1},
            // A rate without its decimal place has no translation.
            {{"ctrl", "slot=0", "port", "1I", "modify", "pprl=6gbps"},
             "\nError: Invalid parameters. portmaxphyratelimit\n       Available options are:\n"
             "          disable (current value) (default value)\n          6.0gbps\n          12.0gbps\n       \n\n",
             1},
            {{"ctrl", "slot=0", "ld", "1", "modify", "pprl=6.0gbps"},
             "\nError: The specified target must be a controller or a controller port.\n\n", 1},
            {{"ctrl", "slot=0", "port", "1I", "modify", "dp=dac", "nt=?"},
             "\nAvailable options are:\n   1\n   2\n   4\n\n", 0},
            {{"ctrl", "slot=0", "port", "1I", "modify", "dp=dac", "nt=3"},
             "\nError: Invalid parameters. numberoftargets\n       Available options are:\n          1\n          2\n"
             "          4\n       \n\n",
             1},
            // Read as a byte, 259 is 3.
            {{"ctrl", "slot=0", "port", "1I", "modify", "dp=dac", "nt=259"},
             "\nError: Invalid parameters. numberoftargets\n       Available options are:\n          1\n          2\n"
             "          4\n       \n\n",
             1},
            {{"ctrl", "slot=0", "port", "all", "modify", "dp=vpp"},
             "\nError: One or more ports on this controller is incompatible with\n       discoveryprotocol=vpp\n\n", 1},
        },
        kPorts);
}

// Port 3I on connector 16, past the parameters' 16 connector entries: the
// limit is refused for it alone and for all ports at once, and nothing is
// written, the other ports' limits included.
TEST_F(Keywords, APhyLimitForAConnectorPastTheParameterEntriesIsRefusedAndWritesNothing) {
    std::ifstream in(kPorts);
    std::ostringstream text;
    text << in.rdbuf();
    std::string scenario = text.str();
    const std::string connection = "\"connection\": 2,";
    const std::string::size_type at = scenario.find(connection);
    ASSERT_NE(std::string::npos, at);
    scenario.replace(at, connection.size(), "\"connection\": 16,");
    const std::string farPort = file("far-port.json", scenario);
    expectSet(farPort, {"ctrl", "slot=0", "port", "1I", "modify", "pprl=6.0gbps"},
              "Setting port phy rate limit on port 1I to portphyratelimit=6.0gbps");
    const std::string failed =
        "\nError: This command did not complete properly. Please check your configuration \n       for possible "
        "hardware or configuration problems. Use the \"show\" command \n       on devices to show additional details "
        "about the configuration.\n\n";
    expectRefusals(
        {
            {{"ctrl", "slot=0", "port", "3I", "modify", "pprl=12.0gbps"},
             "Setting port phy rate limit on port 3I to portphyratelimit=12.0gbps" + failed, 1},
            {{"ctrl", "slot=0", "port", "all", "modify", "pprl=12.0gbps"}, "Setting all ports to portphyratelimit=12.0gbps" + failed,
             1},
        },
        farPort);
    EXPECT_TRUE(shows(farPort, {"ctrl", "slot=0", "port", "1I", "show", "detail"}, "         Port Max Phy Rate Limit: 6.0Gbps\n"));
}

TEST_F(Keywords, ManualRebuildModeIsOneFlagOfTheParametersAndLetsARebuildStart) {
    expectSet(kModes, {"ctrl", "slot=0", "modify", "rebuildmode=manual"});
    EXPECT_EQ(0x04, parameterByte("MC-RAID", 196) & 0x04);
    expectSet(kModes, {"ctrl", "slot=0", "modify", "startrebuild"});
    // Already manual: nothing is sent.
    const std::string manual = savedState();
    expectSet(kModes, {"ctrl", "slot=0", "modify", "rebuildmode=manual"});
    EXPECT_EQ(manual, savedState());
    expectSet(kModes, {"ctrl", "slot=0", "modify", "rebuildmode=automatic"});
    EXPECT_EQ(0x00, parameterByte("MC-RAID", 196) & 0x04);
    expectRefusals(
        {
            {{"ctrl", "slot=0", "modify", "startrebuild"},
             "\nError: This controller is not currently in manual rebuild mode.\n\n", 1},
            {{"ctrl", "slot=0", "modify", "rebuildmode=?"}, "Available options are:\n   automatic\n   manual\n", 0},
            {{"ctrl", "slot=0", "modify", "rebuildmode=fast"},
             "\nError: Invalid parameters. rebuildmode\n       Available options are:\n          automatic\n"
             "          manual\n\n",
             1},
            // Its parameter structure ends at the flags word.
            {{"ctrl", "slot=1", "modify", "rebuildmode=manual"},
             "\nError: This controller does not support changing the disable automatic rebuild \n       flag.\n\n", 1},
            {{"ctrl", "slot=0", "ld", "1", "modify", "rebuildmode=manual"},
             "\nError: The specified target must be a controller.\n\n", 1},
        },
        kModes);
}

// A logical drive waiting for its rebuild: a controller in manual rebuild
// mode starts it, and the next run sees it recovered; switching the mode
// alone starts nothing.
TEST_F(Keywords, StartRebuildRecoversTheLogicalDriveTheManualModeHeldBack) {
    std::ifstream in(kModes);
    nlohmann::json scenario = nlohmann::json::parse(in);
    scenario["controllers"][0]["arrays"][0]["logicalDrives"][0]["status"] = "Ready for Recovery";
    const std::string waiting = file("waiting-rebuild.json", scenario.dump());
    const std::vector<std::string> status = {"ctrl", "slot=0", "ld", "all", "show", "status"};
    const std::string ready = "\n   logicaldrive 1 (48 MB, RAID 1): Ready for Rebuild\n\n";
    expectRuns(
        {
            {status, ready, 0},
            {{"ctrl", "slot=0", "modify", "startrebuild"}, "\nError: This controller is not currently in manual rebuild mode.\n\n", 1},
            {status, ready, 0},
            {{"ctrl", "slot=0", "modify", "rebuildmode=manual"}, "", 0},
            {status, ready, 0},
            {{"ctrl", "slot=0", "modify", "startrebuild"}, "", 0},
            {status, "\n   logicaldrive 1 (48 MB, RAID 1): OK\n\n", 0},
        },
        waiting);
}

TEST_F(Keywords, TheI2CAddressAloneIsSetOnAControllerWithoutAMessageInterface) {
    const char kSyntax[] =
        "\nError: Invalid parameters. i2caddress\n       This parameter must be entered in hexadecimal notation with a "
        "leading\n       '0x' and must be 4 chars long (i.e. 0xDE).\n\n";
    expectSet(kModes, {"ctrl", "slot=1", "modify", "i2caddress=0xde"}, "A reboot is required to apply the changes.\n\n");
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=1", "show", "detail"}, "   I2C Address: 0xDE\n"));
    expectRefusals(
        {
            {{"ctrl", "slot=1", "modify", "i2caddress=de"}, kSyntax, 1},
            {{"ctrl", "slot=1", "modify", "i2caddress=0xd"}, kSyntax, 1},
            {{"ctrl", "slot=1", "modify", "i2caddress=0x0de"}, kSyntax, 1},
            {{"ctrl", "slot=1", "modify", "i2caddress=0x"}, kSyntax, 1},
            {{"ctrl", "slot=1", "modify", "i2caddress=0xg1"},
             "\nError: Invalid parameters. i2caddress\n       This parameter has an invalid hexadecimal digit.\n\n", 1},
            {{"ctrl", "slot=1", "modify", "i2caddress=?"},
             "i2caddress\nAvailable options are:\n   Max: 0xFF\n   Min: 0x00\n\n", 0},
            // The address it has: compared by value, nothing sent.
            {{"ctrl", "slot=1", "modify", "i2caddress=0xDE"}, "", 0},
            {{"ctrl", "slot=1", "modify", "clockspeed=100khz"},
             "\nError: This operation is not supported with the current configuration. Use the \n"
             "       \"show\" command on devices to show additional details about the\n       configuration.\n\n",
             1},
        },
        kModes);
}

TEST_F(Keywords, TheMessageInterfaceIsModifiedOrSwitchedWithEverySetting) {
    // A modify fills what is not given from the running interface.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "oob=mctp", "smbustype=fixed"}, kReboot);
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=0", "show", "oob"}, "      Pending MCTP SMBUS Type: Fixed\n"));
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=0", "show", "oob"}, "      I2C Pending Slave Address: 0xD0\n"));
    const char kInterfaces[] = "\nAvailable options are:\n   reset\n   disable\n   pbsi\n   mctp (current value)\n\n";
    expectRefusals(
        {
            {{"ctrl", "slot=0", "modify", "outofband=?"}, kInterfaces, 0},
            {{"ctrl", "slot=0", "modify", "oob=mctp", "smbustype=?"},
             "\nAvailable options are:\n   default\n   fixed (current value)\n   arp\n\n", 0},
            {{"ctrl", "slot=0", "modify", "oob=pbsi", "clockspeed=400khz"}, "\nError: All parameters must be specified.\n\n", 1},
            {{"ctrl", "slot=0", "modify", "oob=mctp", "smbustype=serial"},
             "\nError: Invalid parameters. \n       Available options are:\n          default\n"
             "          fixed (current value)\n          arp\n       \n\n",
             1},
        },
        kModes);
    // A switch takes every setting of the new interface, in force after a reboot.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "oob=pbsi", "clockspeed=400khz", "clockstretching=enable", "i2caddress=0x50"},
              kReboot);
    expectSet(kModes, {"ctrl", "slot=0", "reset", "resettype=full", "forced"});
    const std::string shown = on(kModes, {"ctrl", "slot=0", "show", "oob"}).out;
    EXPECT_NE(std::string::npos, shown.find("      Out of Band Active Interface: PBSI\n")) << shown;
    EXPECT_NE(std::string::npos, shown.find("      I2C Active Slave Address: 0x50\n")) << shown;
}

TEST_F(Keywords, AResetOrDisableLooksAtNoSettingAQueryIncluded) {
    // The query of a setting is ignored: the reset is performed, and the
    // notice follows whatever interface runs.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "oob=reset", "clockspeed=?", "smbustype=?"}, kReboot);
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=0", "show", "oob"}, "      Out of Band Pending Interface: Unknown\n"));
    expectSet(kModes, {"ctrl", "slot=0", "modify", "oob=disable", "i2caddress=?"}, kReboot);
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=0", "show", "oob"}, "      Out of Band Pending Interface: Disable"));
}

TEST_F(Keywords, MaintenanceActionsActOnTheFirstControllerOnly) {
    expectSet(kModes, {"ctrl", "slot=0", "modify", "rp=low"});
    expectRefusals(
        {
            {{"ctrl", "slot=1", "modify", "lockup"}, "\nError: Cannot perform lockup on this controller\n\n", 1},
            {{"ctrl", "slot=0", "ld", "1", "modify", "lockup"}, "\nError: The specified target must be a controller.\n\n", 1},
            {{"ctrl", "slot=0", "modify", "drivernotify=enable"}, "\nError: The controller does not support this command.\n\n", 1},
            {{"ctrl", "slot=0", "modify", "readpdctrlinfo=?"}, "Available options are:\n   on\n   off\n", 0},
            {{"ctrl", "slot=0", "modify", "readpdctrlinfo=maybe"},
             "\nError: Invalid parameters. readpdctrlinfo\n       Available options are:\n          on\n          off\n\n", 1},
            {{"ctrl", "slot=0", "modify", "dcacheerrorhandling=1"},
             "\nError: This operation is not supported with the current configuration. Use the \n"
             "       \"show\" command on devices to show additional details about the\n       configuration.\n"
             "       Reason: Not supported\n\n",
             1},
            {{"ctrl", "slot=0", "ld", "1", "modify", "clearconfigdata"},
             "\nError: The specified target must be a controller or physical drive.\n\n", 1},
            {{"ctrl", "slot=0", "ld", "1", "modify", "killconfig"}, "\nError: The specified target must be a controller.\n\n", 1},
        },
        kModes);
    // Clearing the memory keeps the volumes; killconfig deletes them too.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "clearnvram"});
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=0", "show", "config"}, "logicaldrive 1"));
    // Of two controllers only the first (the adapter, which cannot clear) is tried.
    EXPECT_EQ(1, on(kModes, {"ctrl", "all", "modify", "killconfig"}).exitCode);
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=0", "show", "config"}, "logicaldrive 1"));
    expectSet(kModes, {"ctrl", "slot=0", "modify", "killconfig"});
    EXPECT_FALSE(shows(kModes, {"ctrl", "slot=0", "show", "config"}, "logicaldrive"));
    // The lock-up build stops answering; the other controller goes on.
    expectSet(kModes, {"ctrl", "slot=0", "modify", "lockup"});
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=0", "show"}, "was not detected"));
    EXPECT_TRUE(shows(kModes, {"ctrl", "slot=1", "show"}, "MC-HBA"));
}

} // namespace
