// Runs the built vekcli-sim on a scenario with a fresh state file and
// compares what it prints on standard output, and its exit code.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/console/ConsoleFixture.h"
#include "tests/console/TerminalRun.h"

namespace {

using namespace VEKTEST;

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int exitCode;
};

TEST_F(Console, PrintsWhatTheCommandsPrintAndExitsWithTheLastReturnCode) {
    const std::string longLine(2000, 'x');
    const Case cases[] = {
        {"version block", {"version"}, "", kVersionBlock, 0},
        {"version with forced", {"version", "forced"}, "", kVersionBlock, 0},
        {"unknown first word", {"controler", "all", "show"}, "", "\nError: Syntax error at \"controler\"\n\n", 1},
        {"secret in an echoed word", {"password=Hidden1"}, "", "\nError: Syntax error at \"password=********\"\n\n", 1},
        {"wildcard show summarises each controller", {"ctrl", "all", "show"}, "",
         "\nDravin in Slot 0 (Embedded)               (sn: VK8I00A1B2C3  )\n"
         "Dravin in Slot 3                          (sn: VK16E0D4E5F6  )\n\n",
         0},
        {"no action word", {"ctrl", "all"}, "", kInvalidCommand, 1},
        {"rescan prints nothing", {"rescan"}, "", "", 0},
        {"controller rescan prints nothing", {"ctrl", "all", "rescan"}, "", "", 0},
        {"rescans one after the other", {"rescan;", "rescan;", "version"}, "", kVersionBlock, 0},
        {"interactive rescans", {}, "rescan\nctrl all rescan\nexit\n", kBanner + kGreeting, 0},
        {"one-shot commands at ;", {"version;", "version"}, "", kVersionBlock + kVersionBlock, 0},
        {"last command decides", {"version;", "ctrl", "slot=9", "show"}, "", kVersionBlock + kNotDetected, 1},
        {"banner and piped exit", {}, "exit\n", kBanner + kGreeting, 0},
        {"end of input ends the console", {}, "version\n", kBanner + kGreeting + kVersionBlock, 0},
        {"x is exit", {}, "x\nversion\n", kBanner + kGreeting, 0},
        // Without a terminal there is no line editor: no prompt, no echo, no paging.
        {"piped input is read plainly", {"-page"}, "sho\t\x1b[A\nversion\n",
         kBanner + kGreeting + "\nError: Syntax error at \"sho\"\n\n" + kVersionBlock, 0},
        {"too long a line reads as exit", {}, "version\n" + longLine + "\nversion\n",
         kBanner + kGreeting + kVersionBlock, 0},
        {"exit after an error", {}, "ctrl slot=9 show\nexit\n", kBanner + kGreeting + kNotDetected, 0},
        {"end of input runs exit", {}, "ctrl slot=9 show\n", kBanner + kGreeting + kNotDetected, 0},
        {"the option alone makes an error end the run", {"-eoe"}, "ctrl slot=9 show\nversion\n",
         kBanner + kGreeting + kNotDetected +
             "The \"exitonerror\" feature has been enabled and therefore the\n"
             "last command-line entry caused the application to exit.\n",
         1},
    };
    expectRunsWithInput(cases);
}

// Piped lines are read plainly, not by the line editor: at the end of the
// input the editor ends the run at once with status 0, so a last line
// without its line feed would never run and its failure would end the run
// as a success.
TEST_F(Console, PipedCommandsKeepTheLastCommandsFailureInsteadOfEndingAsASuccess) {
    const std::string exitOnError = "The \"exitonerror\" feature has been enabled and therefore the\n"
                                    "last command-line entry caused the application to exit.\n";
    const Case cases[] = {
        {"a last line without its line feed runs", {}, "version", kBanner + kGreeting + kVersionBlock, 0},
        {"and its failure is the exit code", {"-eoe"}, "version\nctrl slot=9 show",
         kBanner + kGreeting + kVersionBlock + kNotDetected + exitOnError, 1},
    };
    expectRunsWithInput(cases);
}

// Keys typed at a terminal are edited while the output goes on through a
// pipe, as in "vekcli | tee log": the prompt, erasing and recalling a line.
TEST_F(Console, KeysFromATerminalAreEditedWhenTheOutputIsPiped) {
    const TerminalOutcome session =
        runOnTerminal(kSim, {},
                      {{"VEKCLI_SIM_SCENARIO", kScenario},
                       {"VEKCLI_SIM_STATE", m_dir + "/state.json"},
                       {"VEKCLI_SIM_LOCKS", m_dir}},
                      {{"=> ", "versoin\x7f\x7f\x7fion\r"}, {"=> ", "\x1b[A"}, {"version", "\r"}, {"=> ", "exit\r"}},
                      true);
    // Each key erased is a step back, a blank and a step back; the terminal
    // itself echoes nothing.
    EXPECT_EQ(session.out, kBanner + kGreeting + "=> versoin\b \b\b \b\b \bion\n" + kVersionBlock + "=> version\n" +
                               kVersionBlock + "=> exit\n");
    EXPECT_EQ(session.screen, "");
    EXPECT_EQ(session.exitCode, 0);
}

// A ";" inside a value, or inside double quotes, belongs to the value: a
// label or password a script passes through cannot start a second command.
// The ";" between words still separates commands.
TEST_F(Console, ASemicolonInsideAValueStartsNoSecondCommand) {
    const std::string injected = "ctrl slot=0 ld 1 delete forced";
    const std::string parameters = file("label.txt", "logicaldrivelabel=y;" + injected + "\n");
    const std::vector<std::vector<std::string>> lines = {
        {"ctrl", "slot=0", "ld", "1", "modify", "logicaldrivelabel=\"x;" + injected + "\""},
        {"ctrl", "slot=0", "ld", "1", "modify", "logicaldrivelabel=x;" + injected},
        {"ctrl", "slot=0", "ld", "1", "modify", "-configfile", parameters},
        {"ctrl", "slot=0", "ld", "1", "modify", "logicaldrivelabel=x\";" + injected},
        // One argument holding a whole command line is one command.
        {"ctrl slot=0 show status; " + injected},
    };
    for (const std::vector<std::string>& words : lines) {
        run(words);
        const Outcome after = run({"ctrl", "slot=0", "ld", "1", "show", "status"});
        EXPECT_EQ(after.exitCode, 0) << words.back();
        EXPECT_NE(after.out.find("logicaldrive 1"), std::string::npos) << words.back() << "\n" << after.out;
    }
    // The label is the whole value.
    const Outcome labelled = run({"ctrl", "slot=0", "ld", "1", "modify", "logicaldrivelabel=a;b"});
    EXPECT_EQ(labelled.exitCode, 0) << labelled.out;
    const Outcome shown = run({"ctrl", "slot=0", "ld", "1", "show"});
    EXPECT_NE(shown.out.find("a;b"), std::string::npos) << shown.out;
    const Outcome two = run({"ctrl", "slot=0", "show", "status;", "version"});
    EXPECT_NE(two.out.find(kVersionBlock), std::string::npos) << two.out;
}

TEST_F(Console, ResetRequests) {
    const std::string invalid =
        "\nERROR: Invalid resettype. Available options are:\n\tiop\n\tdriversoft\n\tfull\n"
        "\nUsage: vekcli -reset node=<device_node> resettype=iop|driversoft|full\n\n"
        "For example: vekcli -reset node=/dev/qkv0 resettype=iop\n\n";
    const std::string usage = "Usage: vekcli -reset node=<device_node> resettype=iop|driversoft|full\n"
                              "For example: vekcli -reset node=/dev/qkv0 resettype=iop\n";
    const Case cases[] = {
        {"issued", {"-reset", "node=/dev/qrdv0", "resettype=iop"}, "", "Sending iop reset command to /dev/qrdv0\n", 0},
        {"later words win", {"-reset", "resettype=full", "node=/dev/qrdv1", "resettype=driversoft"}, "",
         "Sending driversoft reset command to /dev/qrdv1\n", 0},
        {"no reset type", {"-reset", "node=/dev/qrdv0"}, "", invalid, 1},
        {"unknown reset type", {"-reset", "node=/dev/qrdv0", "resettype=IOP"}, "", invalid, 1},
        {"no node", {"-reset", "resettype=iop"}, "", usage, 1},
        {"node missing", {"-reset", "node=/dev/qrdv9", "resettype=iop"}, "",
         "ERROR: Cannot open controller for reset: /dev/qrdv9\n", 1},
        {"a failed request is no success", {"-reset", "node=/dev/null", "resettype=full"}, "",
         "Sending full reset command to /dev/null\nERROR: Reset request failed: Inappropriate ioctl for device\n", 1},
    };
    expectRunsWithInput(cases);
}

TEST_F(Console, ParameterFile) {
    Outcome missing = run({"-configfile", m_dir + "/none", "version"});
    EXPECT_EQ(missing.out, "ERROR: Cannot open " + m_dir + "/none\n");
    EXPECT_EQ(missing.exitCode, ENOENT);

    // Malformed lines are reported and skipped; the command still runs.
    const std::string malformed = file("bad.txt", "no key here\n\nvalue=a=b\n");
    Outcome bad = run({"-configfile", malformed, "version"});
    const std::string refused = "ERROR: Contents of configfile not in key=value format.\n";
    EXPECT_EQ(bad.out, refused + refused + refused + kVersionBlock);
    EXPECT_EQ(bad.exitCode, 0);

    // The merged parameters alone make the one-shot command; a secret value
    // in it is masked where it is echoed.
    const std::string secrets = file("secrets.txt", "password=Top Secret\n");
    Outcome alone = run({"-configfile", secrets});
    EXPECT_EQ(alone.out, "\nError: Syntax error at \"password=********\"\n\n");
    EXPECT_EQ(alone.exitCode, 1);

    // A key read with a leading blank replaces the command's word of it.
    const std::string raid0 = file("raid0.txt", " raid=0\n");
    Outcome replaced = run({"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "raid=1", "-configfile", raid0});
    EXPECT_EQ(replaced.out, "");
    EXPECT_EQ(replaced.exitCode, 0);
    Outcome shown = run({"ctrl", "slot=0", "ld", "2", "show", "status"});
    EXPECT_EQ(shown.out, "\n   logicaldrive 2 (447.13 GB, RAID 0): OK\n\n");
}

// None of these may block or read without end; one past the bound says so.
TEST_F(Console, ParameterFileThatIsNoFileOrTooLargeIsRefused) {
    const std::string pipe = m_dir + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = file("large.txt", "password=x\n" + std::string(64 * 1024, '#'));
    const struct {
        std::string path;
        const char* problem;
        int exitCode;
    } cases[] = {
        {"/dev/zero", "is not a regular file", EINVAL},
        {pipe, "is not a regular file", EINVAL},
        {m_dir, "is a directory", EISDIR},
        {large, "is larger than 64 KiB", EFBIG},
    };
    Options options;
    options.prefix = kWithinSeconds;
    for (const auto& c : cases) {
        const Outcome r = run({"-configfile", c.path, "version"}, options);
        // Only a file past the bound says more than the reader's own line.
        const std::string more = c.exitCode == EFBIG ? "ERROR: " + c.path + " " + c.problem + ".\n" : "";
        EXPECT_EQ(r.out, "ERROR: Cannot open " + c.path + "\n" + more);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.path;
    }
}

TEST_F(Console, RefusesToRunWithoutRoot) {
    Options nobody = unprivileged();
    Outcome oneShot = run({"version"}, nobody);
    EXPECT_EQ(oneShot.out, "ERROR: vekcli-sim must be run as root.\n");
    EXPECT_EQ(oneShot.exitCode, 1);

    nobody.input = "version\n";
    Outcome interactive = run({}, nobody);
    EXPECT_EQ(interactive.out, kBanner + "\nERROR: vekcli-sim must be run as root.\n");
    EXPECT_EQ(interactive.exitCode, 1);
}

TEST_F(Console, HandledSignalEndsWithItsNumber) {
    Options options;
    options.signalAfter = "Done.";
    options.signal = SIGTERM;
    Outcome r = run({}, options);
    EXPECT_EQ(r.out, kBanner + kGreeting);
    EXPECT_EQ(r.exitCode, SIGTERM);
    EXPECT_EQ(r.signal, 0);
}

} // namespace

namespace {

const std::string kNoControllers =
    "\nError: No controllers detected. Possible causes:\n       \t- The driver for the installed controller(s) is not "
    "loaded.\n       \t- On LINUX, the scsi_generic (sg) driver module is not loaded.\n       \tSee the README file "
    "for more details.\n\n";
// The lock file of the controller in slot 0 of the default scenario, in a run's lock directory.
std::string slot0Lock(const std::string& lockDirectory) { return lockDirectory + "/vek.lock.ACH3A1948551739"; }
const std::string kSlot0Held =
    "\nError: \"Dravin in Slot 0 (Embedded)\" is locked by another instance of a\n       configuration utility.\n\n";

} // namespace

TEST_F(Console, TargetsAndConsoleSettings) {
    const std::string setError = "\nError: Syntax error. Use \"help set\" to see supported settings.\n\n";
    const Case cases[] = {
        {"slot not detected", {"ctrl", "slot=9", "show"}, "", kNotDetected, 1},
        {"index 0 not detected", {"ctrl", "index=0", "show"}, "",
         "\nError: The controller identified by \"index=0\" was not detected.\n\n", 1},
        {"wildcard not last", {"ctrl", "all", "array", "A", "show"}, "",
         "\nError: After specifying a wildcard, you cannot specify any further devices in\n       the target.\n\n", 1},
        {"no controller word", {"show"}, "",
         "\nError: Expecting \"controller\" in target. Type \"help\" for more information.\n\n", 1},
        {"missing slot value", {"ctrl", "serialnumber=", "show"}, "", "\nError: Expecting \"serialnumber=#\"\n\n", 1},
        {"unknown identifier", {"ctrl", "bus=1", "show"}, "",
         "\nError: The controller must be identified by slot, serialnumber, index, first,\n       or IPF "
         "information.\n\n",
         1},
        {"second drive word", {"ctrl", "slot=0", "logicaldrive", "1", "2", "show"}, "",
         "\nError: Syntax error at \"logicaldrive\"\n\n", 1},
        // The drive word's own refusal comes first, then the extra word's.
        {"second drive word after a missing drive", {"ctrl", "slot=0", "logicaldrive", "9", "2", "show"}, "",
         "\nError: The specified device does not have a logicaldrive identified by \"9\"\n\n"
         "\nError: Syntax error at \"logicaldrive\"\n\n",
         1},
        {"repeated parameter", {"ctrl", "slot=0", "create", "raid=1", "raid=5"}, "",
         "\nError: Syntax error at \"raid\"\n\n", 1},
        {"second action word", {"ctrl", "slot=0", "show", "delete", "modify"}, "",
         "\nError: Syntax error at \"modify\"\n\n", 1},
        {"value missing", {"ctrl", "slot=0", "create", "raid"}, "", "\nError: Syntax error at \"raid\"\n\n", 1},
        {"lower-case serial number", {"ctrl", "serialnumber=vk8i00a1b2c3", "array", "Z", "show"}, "",
         "\nError: Controller identified by \"serialnumber=vk8i00a1b2c3\" does not have an\n       array identified "
         "by \"Z\".\n\n",
         1},
        {"second in display order has no arrays", {"ctrl", "index=2", "array", "all", "show"}, "",
         "\nError: Controller identified by \"index=2\" does not contain any arrays.\n\n", 1},
        // "first" goes by its name: a value changes nothing.
        {"first with a value", {"ctrl", "first=2", "show", "status"}, "",
         "\nDravin in Slot 0 (Embedded)\n   Controller Status: OK\n\n\n", 0},
        {"show target", {"show", "target"}, "", "\n   Target not set.\n\n", 0},
        {"show eoe", {"show", "eoe"}, "", "\n   exitonerror=disabled\n\n", 0},
        {"set alone", {"set"}, "", setError, 1},
        {"set view then show view", {}, "set view=physical\nshow view\n",
         kBanner + kGreeting + "\n   view=physical\n\n\n   view=physical\n\n", 0},
        {"set target needs the line editor", {}, "set target ctrl slot=0\n",
         kBanner + kGreeting + "   The \"set target\" command has no effect when run non-interactively.\n\n" +
             "\nError: Syntax error at \"target\"\n\n",
         0},
        {"first takes and releases its lock", {"ctrl", "first", "create"}, "",
         "\nError: Expecting \"type=logicaldrive\" | \"type=ldcache\" | \"type=arrayr0\"\n\n", 1},
    };
    expectRunsWithInput(cases);
    EXPECT_NE(::access(slot0Lock(m_dir).c_str(), F_OK), 0) << "no lock outlives the command";
}

TEST_F(Console, NoControllersBeforeDiscovery) {
    Options options;
    options.scenario = file("empty.json", "{ \"name\": \"no controllers\", \"controllers\": [] }");
    Outcome r = run({"ctrl", "all", "show"}, options);
    EXPECT_EQ(r.out, kNoControllers);
    EXPECT_EQ(r.exitCode, 1);
}

// Without the lock, a configuration command would change a controller that
// another instance holds. Every identifier of the controller meets the lock:
// the searched forms at the lock test, index and first when the command locks
// the controller. The lock is reported once, whichever form met it.
TEST_F(Console, AControllerAnotherInstanceHoldsIsNeverChangedUnlockedWhicheverFormNamesIt) {
    const int held = ::open(slot0Lock(m_dir).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW, 0600);
    ASSERT_GE(held, 0);
    const std::string locked =
        "\nError: Dravin in Slot 0 (Embedded) is locked by another instance of VEK or\n       VEKCLI.\n\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"ctrl", "slot=0", "create"}, kSlot0Held},
        {{"ctrl", "first", "create"}, locked},
        {{"ctrl", "index=1", "create"}, locked},
        // The search meets the lock test; the serial-number fallback then adds
        // the controller, which is not locked a second time.
        {{"ctrl", "serialnumber=vk8i00a1b2c3", "create"}, kSlot0Held},
        {{"ctrl", "all", "create"}, kSlot0Held},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.out, c.out) << c.args[1];
        EXPECT_EQ(r.exitCode, 1) << c.args[1];
    }
    // Showing only reads: the lock does not stand in its way.
    Outcome show = run({"ctrl", "slot=0", "show"});
    EXPECT_EQ(show.out.find("\nDravin in Slot 0 (Embedded)\n   Bus Interface: PCI\n"), 0u) << show.out;
    EXPECT_EQ(show.exitCode, 0);
    ::close(held);
    ::unlink(slot0Lock(m_dir).c_str());
}

// Only a lock file that would open for update shows the controller as held
// by another instance; a marker left behind by any user is taken over.
TEST_F(Console, LeftoversAtTheLockNamesAreNoLockOfAnotherInstance) {
    const std::string lock = slot0Lock(m_dir);
    const std::string marker = lock + ".locked";
    const std::string proceeds = "\nError: Expecting \"type=logicaldrive\" | \"type=ldcache\" | \"type=arrayr0\"\n\n";
    const std::string notTaken =
        "\nError: Dravin in Slot 0 (Embedded) is locked by another instance of VEK or\n       VEKCLI.\n\n";
    const struct {
        const char* name;
        bool needsRoot;
        std::string path;
        int (*plant)(const std::string&);
        std::string out;
    } cases[] = {
        {"marker of another user", true, marker,
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
             const int owned = fd < 0 ? -1 : ::fchown(fd, 65534, 65534);
             if (fd >= 0)
                 ::close(fd);
             return owned;
         },
         proceeds},
        {"folder at the lock name", false, lock, [](const std::string& path) { return ::mkdir(path.c_str(), 0700); },
         notTaken},
        {"dangling link at the lock name", false, lock,
         [](const std::string& path) { return ::symlink((path + ".nowhere").c_str(), path.c_str()); }, notTaken},
    };
    for (const auto& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        ASSERT_EQ(0, c.plant(c.path)) << c.name;
        Outcome r = run({"ctrl", "slot=0", "create"});
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        // A taken marker goes with the lock; nothing is made beside a leftover.
        struct stat s;
        EXPECT_NE(::lstat(marker.c_str(), &s), 0) << c.name;
        if (c.path == marker) {
            EXPECT_NE(::lstat(lock.c_str(), &s), 0) << c.name;
        }
        ::rmdir(c.path.c_str());
        ::unlink(c.path.c_str());
    }
}

TEST_F(Console, RefusedControllerIsReportedOnce) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/firmware-upgrade.json";
    // The refusal is a notice, not an error, and no not-detected message follows it.
    const std::string refusal =
        "\nTarnwell RX-250 in Slot 2                 (sn: VK4000000001  )\n"
        "\nFIRMWARE UPGRADE REQUIRED: The firmware running on this controller has a known \n"
        "                           potential for data loss that can occur while\n"
        "                           executing a surface analysis scan. This controller\n"
        "                           cannot be configured until the firmware is upgraded \n"
        "                           to version 2.08 or later. This issue affects all\n"
        "                           Dravin MDL326/MDL327/MDL328 controllers running\n"
        "                           version 2.04 firmware.\n\n\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ctrl", "slot=2", "create"}, std::vector<std::string>{"ctrl", "all", "create"}}) {
        Outcome r = run(args, options);
        EXPECT_EQ(r.out, refusal) << args[1] << " " << args[2];
        EXPECT_EQ(r.exitCode, 0) << args[1] << " " << args[2];
    }
    // The configuration listing still lists the refused controller.
    Outcome r = run({"ctrl", "slot=2", "show", "config", "detail"}, options);
    EXPECT_EQ(r.out.find(refusal +
                         "\nTarnwell RX-250 in Slot 2\n   Bus Interface: PCI\n   Slot: 2\n   Serial Number: VK4000000001\n"
                         "   Controller Status: Not OK\n   Hardware Revision: Unknown\n   Firmware Version: 2.04\n"
                         "   Firmware Supports Online Firmware Activation: False\n"),
              0u)
        << r.out;
    EXPECT_EQ(r.exitCode, 0);
}
