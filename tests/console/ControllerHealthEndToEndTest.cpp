// Runs vekcli-sim on controllers in the states the health checks read and on
// each form of controller selection, and compares the output byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/language/HealthNotices.h"
#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kHealth = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-health.json";
const std::string kWithAdapter = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/host-bus-adapter.json";
// The lock file of the controller in slot 1 of the health scenario, in a run's lock directory.
std::string slot1Lock(const std::string& lockDirectory) { return lockDirectory + "/vek.lock.ACH3A747562148"; }

// The invalid-configuration explanation the firmware check prints first; the
// controller goes by the name the diagnostic report gives it.
const std::string kLockedSedConfiguration =
    "\n\nController: Tarnwell RX-250 in slot 9 cannot be configured because a logical volume with one or more "
    "locked SED(s) has been found. Unlock the locked SED(s) and perform a warm boot.\n";
const std::string kSlot1Held =
    "\nError: \"Tarnwell RX-250 in Slot 1\" is locked by another instance of a\n       configuration utility.\n\n";
const std::string kSlot1Locked =
    "\nError: Tarnwell RX-250 in Slot 1 is locked by another instance of VEK or\n       VEKCLI.\n\n";

// The summary line of a health scenario controller in a refusal.
std::string line(int slot, const std::string& serial = "") {
    const std::string head = "Tarnwell RX-250 in Slot " + std::to_string(slot) + "               ";
    return serial.empty() ? head : head + "  (sn: " + serial + "  )";
}

typedef RunCase Case;

// The lines of the detail form between the firmware lines and the PCI address
// that every health scenario controller shares.
const std::string kNoCache =
    "   Cache Board Present: False\n   Drive Write Cache: Disabled\n   Total Cache Size: 0.0\n";
const std::string kCache = "   Cache Board Present: True\n   Cache Status: OK\n   Drive Write Cache: Disabled\n"
                           "   Total Cache Size: 0.0\n   Total Cache Memory Available: 0.0\n"
                           "   Battery Backed Cache Size: 0.0\n   No-Battery Write Cache: Disabled\n";
const std::string kDetailTail = "   SATA NCQ Supported: False\n   Number of Ports: 0 External only\n"
                                "   Encryption: Not Set\n   Driver Name: Pelmatic RAID\n   Driver Version: 3.2.20\n";

// The detail form of a health scenario controller, as "show" prints it.
std::string detail(int slot, const std::string& serial, const std::string& firmware = "6.00",
                   const std::string& cache = kNoCache) {
    const std::string n = std::to_string(slot);
    return "\nTarnwell RX-250 in Slot " + n + "\n   Bus Interface: PCI\n   Slot: " + n + "\n   Serial Number: " + serial +
           "\n   Controller Status: OK\n   Hardware Revision: Unknown\n   Firmware Version: " + firmware +
           "\n   Firmware Supports Online Firmware Activation: False\n   Post Prompt Timeout: 0 secs\n" + cache + kDetailTail + "   PCI Address (Domain:Bus:Device.Function): 0000:1" +
           "0123456789ABCDEF"[slot] + ":00.0\n   Port Max Phy Rate Limiting Supported: False\n"
           "   Sanitize Erase Supported: False\n\n";
}

class Health : public Console {
protected:
    void expect(const std::vector<Case>& cases, const std::string& scenario = kHealth) { expectRuns(cases, scenario); }
};

} // namespace

// Refusals are notices, not errors; warnings never leave a controller out.
TEST_F(Health, ShowCommandsPrintEveryNoticeInItsLayout) {
    expect({
        {{"ctrl", "slot=1", "show"}, detail(1, "vk4h00000001"), 0},
        {{"ctrl", "slot=2", "show"}, kSurface + detail(2, "VK4H00000002", "5.00", kCache), 0},
        {{"ctrl", "slot=5", "show"}, refused(line(5, "VK4H00000005"), kCacheProblem), 0},
        {{"ctrl", "slot=8", "show"}, kRaid5 + detail(8, "VK4H00000008"), 0},
        {{"ctrl", "slot=9", "show"}, kLockedSedConfiguration + kLockedSedWarning + detail(9, "VK4H00000009"), 0},
        // Left out: the array word finds no controller to look below, and no
        // not-detected message follows the refusal.
        {{"ctrl", "slot=7", "array", "all", "show"}, refused(line(7), kNewerSoftware), 0},
    });
    // The configuration listing lists it as a failed controller, its detail form after the notice.
    Options options;
    options.scenario = kHealth;
    const Outcome listing = run({"ctrl", "slot=7", "show", "config", "detail"}, options);
    EXPECT_EQ(listing.out.find(refused(line(7), kNewerSoftware) + "\nTarnwell RX-250 in Slot 7\n   Bus Interface: PCI\n   Slot: 7\n"
                                                "   Controller Status: Not OK\n   Firmware Version: 6.00\n"),
              0u)
        << listing.out;
    EXPECT_EQ(listing.exitCode, 0);
}

// "show config detail" keeps a refused controller; an array it lacks is not
// reported after the notice, and the words after the label are checked.
TEST_F(Health, AMissingArrayBehindANoticeStillHasItsDriveWordChecked) {
    const std::string notice = refused(line(3, "VK4H00000003"), kDowngrade);
    expect({
        {{"ctrl", "slot=3", "array", "Z", "ld", "1", "2", "show", "config", "detail"},
         notice + "\nError: Syntax error at \"logicaldrive\"\n\n", 1},
        {{"ctrl", "slot=3", "array", "Z", "tapedrive", "show", "config", "detail"},
         notice + "\nError: Expecting parameters to identify tapedrive\n\n", 1},
        {{"ctrl", "slot=3", "array", "Z", "ld", "1", "show", "config", "detail"}, notice, 0},
    });
}

TEST_F(Health, SelectionForms) {
    const auto noArrays = [](const std::string& token) {
        return "\nError: Controller identified by \"" + token + "\" does not contain any arrays.\n\n";
    };
    expect({
        {{"ctrl", "first", "array", "all", "show"}, noArrays("first"), 1},
        {{"ctrl", "index=1", "array", "all", "show"}, noArrays("index=1"), 1},
        // The failed controller counts in the display order.
        {{"ctrl", "index=10", "array", "all", "show"}, noArrays("index=10"), 1},
        {{"ctrl", "index=11", "show"}, "\nError: The controller identified by \"index=11\" was not detected.\n\n", 1},
        // Stored in lower case: the typed value is upper-cased, the stored one
        // is not, so neither the search nor the fallback finds it.
        {{"ctrl", "serialnumber=VK4H00000001", "array", "all", "show"},
         "\nError: The controller identified by \"serialnumber=vk4h00000001\" was not\n       detected.\n\n", 1},
        // A controller that failed discovery is no array controller.
        {{"ctrl", "serialnumber=vk4h0000000a", "show"},
         "\nError: The controller identified by \"serialnumber=vk4h0000000a\" was not\n       detected.\n\n", 1},
        {{"ctrl", "iocabinet=1", "iobay=2", "show"}, "\nError: Expecting \"iochassis=#\"\n\n", 1},
        {{"ctrl", "iocabinet=1", "iobay=2", "iochassis=3", "array", "all", "show"},
         "\nError: The controller identified by \"iocabinet=1\" was not detected.\n\n", 1},
    });
    // "nondv" selects the host bus adapters alone.
    expect({{{"ctrl", "nondv", "show"}, "\nUnmanaged Host Bus Adapter: Host Bus Adapter\n\n", 0},
            {{"ctrl", "nondv", "array", "all", "show"}, noArrays("nondv"), 1},
            {{"ctrl", "all", "show"}, "\nTarnwell RX-250 in Slot 1                 (sn: VK4B00000001  )\n\n", 0}},
           kWithAdapter);
    expect({{{"ctrl", "nondv", "show"}, "\nError: The controller identified by \"nondv\" was not detected.\n\n", 1}},
           kScenario);
}

// What "create" without a type answers on a controller it may configure.
const std::string kNoType = "\nError: Expecting \"type=logicaldrive\" | \"type=ldcache\" | \"type=arrayr0\"\n\n";

// Every configuration command of this scenario runs here, one after the other.
TEST_F(Health, ConfigurationCommandsAndLocks) {
    const std::string all =
        kLockedSedConfiguration + refused(line(7), kNewerSoftware) + refused(line(6, "VK4H00000006"), kIncompatible) +
        refused(line(5, "VK4H00000005"), kCacheProblem) + refused(line(4, "VK4H00000004"), kNoCacheModule) +
        refused(line(3, "VK4H00000003"), kDowngrade) + kSurface;
    expect({
        {{"ctrl", "slot=2", "create"}, kSurface + kNoType, 1},
        {{"ctrl", "slot=3", "create"}, refused(line(3, "VK4H00000003"), kDowngrade), 0},
        {{"ctrl", "slot=4", "create"}, refused(line(4, "VK4H00000004"), kNoCacheModule), 0},
        {{"ctrl", "slot=6", "create"}, refused(line(6, "VK4H00000006"), kIncompatible), 0},
        {{"ctrl", "slot=7", "create"}, refused(line(7), kNewerSoftware), 0},
        // The RAID 5 and SED warnings are for commands that change nothing.
        {{"ctrl", "slot=8", "create"}, kNoType, 1},
        {{"ctrl", "slot=9", "create"}, kLockedSedConfiguration + kNoType, 1},
        // All controllers in search order; the failed one passes silently.
        {{"ctrl", "all", "create"}, all + kNoType, 1},
    });
    // Whichever identifier selects it, a configuration command meets the lock
    // of a controller another process holds, so it never changes that
    // controller unlocked; "ctrl all" stops at it.
    const int held = ::open(slot1Lock(m_dir).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW, 0600);
    ASSERT_GE(held, 0);
    expect({
        // The failed controller keys first in the display order; it is
        // neither tested nor locked.
        {{"ctrl", "first", "create"}, kNoType, 1},
        // Chosen by position, it meets the lock when the command locks it.
        {{"ctrl", "index=2", "create"}, kSlot1Locked, 1},
        // Stored in lower case: not found, so nothing is locked either.
        {{"ctrl", "serialnumber=vk4h00000001", "create"},
         "\nError: The controller identified by \"serialnumber=vk4h00000001\" was not\n       detected.\n\n", 1},
        {{"ctrl", "slot=1", "create"}, kSlot1Held, 1},
        {{"ctrl", "all", "create"}, all + kSlot1Held, 1},
        {{"ctrl", "index=2", "show"}, detail(1, "vk4h00000001"), 0},
        {{"ctrl", "slot=8", "create"}, kNoType, 1},
    });
    ::close(held);
    ::unlink(slot1Lock(m_dir).c_str());
    // Unheld, "index=2" takes the lock for the command and gives it back.
    expect({{{"ctrl", "index=2", "create"}, kNoType, 1}});
    EXPECT_NE(::access(slot1Lock(m_dir).c_str(), F_OK), 0);
}

namespace {

const std::string kSed = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-health-sed.json";
const std::string kNoTypeGiven = "\nError: Expecting \"type=logicaldrive\" | \"type=ldcache\" | \"type=arrayr0\"\n\n";

} // namespace

// A named controller's checks run on what the start-up scan read, before its
// drives and volumes are read (the refresh comes after the checks): no drive
// or volume notice is printed for the unsupported member, the locked volume
// or the SEDs. A controller with an extended identify structure is still
// found by its slot.
TEST_F(Health, NamedControllersAreCheckedBeforeTheirDrivesAndVolumesAreRead) {
    Options options;
    options.scenario = kSed;
    const struct {
        std::vector<std::string> args;
        std::string notices;
        std::string controller;
    } shows[] = {
        {{"ctrl", "slot=1", "show"}, "", "\nTarnwell RX-250 in Slot 1\n"},
        {{"ctrl", "slot=2", "show"}, "", "\nTarnwell RX-250 in Slot 2\n"},
        {{"ctrl", "serialnumber=VK4S00000002", "show"}, "", "\nTarnwell RX-250 in Slot 2\n"},
    };
    for (const auto& c : shows) {
        const Outcome r = run(c.args, options);
        const std::string expected = c.notices + c.controller;
        EXPECT_EQ(r.out.substr(0, expected.size()), expected) << c.args[1];
        EXPECT_EQ(r.exitCode, 0) << c.args[1];
    }
    expect({
               {{"ctrl", "slot=1", "create"}, kNoTypeGiven, 1},
               {{"ctrl", "slot=2", "create"}, kNoTypeGiven, 1},
           },
           kSed);
}
