// Runs the built vekcli-sim on a scenario with a fresh state file and
// compares what it prints on standard output, and its exit code.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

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
        {"no handler yet", {"ctrl", "all", "show"}, "", kInvalidCommand, 1},
        {"rescan prints nothing", {"rescan"}, "", "", 0},
        {"controller rescan prints nothing", {"ctrl", "all", "rescan"}, "", "", 0},
        {"rescans one after the other", {"rescan;", "rescan;", "version"}, "", kVersionBlock, 0},
        {"interactive rescans", {}, "rescan\nctrl all rescan\nexit\n", kBanner + kGreeting, 0},
        {"one-shot commands at ;", {"version;", "version"}, "", kVersionBlock + kVersionBlock, 0},
        {"last command decides", {"version;ctrl all show"}, "", kVersionBlock + kInvalidCommand, 1},
        {"-h runs help", {"-h", "ctrl"}, "", kInvalidCommand, 1},
        {"banner and piped exit", {}, "exit\n", kBanner + kGreeting, 0},
        {"end of input ends the console", {}, "version\n", kBanner + kGreeting + kVersionBlock, 0},
        {"x is exit", {}, "x\nversion\n", kBanner + kGreeting, 0},
        // Without a terminal there is no line editor: no prompt, no echo, no paging.
        {"piped input is read plainly", {"-page"}, "sho\t\x1b[A\nversion\n",
         kBanner + kGreeting + "\nError: Syntax error at \"sho\"\n\n" + kVersionBlock, 0},
        {"too long a line", {}, longLine + "\nversion\n",
         kBanner + kGreeting + "Invalid Command - command line too long.\n" + kVersionBlock, 0},
        {"exit after an error", {}, "ctrl all show\nexit\n", kBanner + kGreeting + kInvalidCommand, 0},
        {"end of input runs exit", {}, "ctrl all show\n", kBanner + kGreeting + kInvalidCommand, 0},
        {"exit on error ends the run", {"-eoe"}, "ctrl all show\nversion\n",
         kBanner + kGreeting + kInvalidCommand +
             "The \"exitonerror\" feature has been enabled and therefore the\n"
             "last command-line entry caused the application to exit.\n",
         1},
    };
    for (const Case& c : cases) {
        Options options;
        options.input = c.input;
        Outcome r = run(c.args, options);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    }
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
        {"not a controller", {"-reset", "node=/dev/null", "resettype=full"}, "",
         "Sending full reset command to /dev/null\nERROR: Reset request failed: Inappropriate ioctl for device\n", 1},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    }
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
}

TEST_F(Console, RefusesToRunWithoutRoot) {
    Options nobody;
    nobody.withState = false;
    nobody.prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    Outcome oneShot = run({"version"}, nobody);
    EXPECT_EQ(oneShot.out, "ERROR: vekcli must be run as root.\n");
    EXPECT_EQ(oneShot.exitCode, 1);

    nobody.input = "version\n";
    Outcome interactive = run({}, nobody);
    EXPECT_EQ(interactive.out, kBanner + "\nERROR: vekcli must be run as root.\n");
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
