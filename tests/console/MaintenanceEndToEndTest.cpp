// Controller reset, drive re-query and the cache commands on the default
// simulated host: their target checks, confirmations and operation path.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kNotSupported =
    "\nError: This operation is not supported with the current configuration. Use the \n"
    "       \"show\" command on devices to show additional details about the\n"
    "       configuration.\n\n";

struct Case {
    std::vector<std::string> words;
    std::string input;
    std::string out;
    int exitCode;
};

TEST_F(Console, ResetAndRequeryCheckTheirOneTargetThenConfirm) {
    const std::string kResetRefused = kNotSupported.substr(0, kNotSupported.size() - 1) +
                                      "       Reason: Reset Controller operation not supported on this controller\n\n";
    const std::string resetQuestion = "Warning: Resetting the controller is a high risk task.";
    const Case cases[] = {
        {{"ctrl", "all", "reset"}, "", "\nError: Only one controller can be specified for this operation.\n\n", 1},
        {{"ctrl", "slot=0", "ld", "1", "reset"}, "", "\nError: The specified target must be a controller.\n\n", 1},
        // The default controller's driver cannot reset it.
        {{"ctrl", "slot=0", "reset", "forced"}, "", kResetRefused, 1},
        {{"ctrl", "slot=0", "reset", "resettype=?"}, "", kResetRefused, 1},
        {{"ctrl", "slot=0", "requery"}, "", "\nError: The specified target must be a physical drive.\n\n", 1},
        {{"ctrl", "slot=0", "pd", "all", "requery"}, "",
         "\nError: Only one physical drive can be specified for this operation.\n\n", 1},
        {{"ctrl", "slot=0", "pd", "1I:1:1", "requery", "forced"}, "",
         kNotSupported.substr(0, kNotSupported.size() - 1) + "       Reason: Command Unsupported\n\n", 1},
    };
    for (const Case& c : cases) {
        Options options;
        options.input = c.input;
        const Outcome r = run(c.words, options);
        EXPECT_EQ(r.out, c.out) << c.words[2] << " " << c.words.back();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.words[2] << " " << c.words.back();
    }
    // A typed "n" ends the command without an error and resets nothing.
    Options no;
    no.input = "n\n";
    const Outcome declined = run({"ctrl", "slot=0", "reset"}, no);
    EXPECT_NE(declined.out.find(resetQuestion), std::string::npos) << declined.out;
    EXPECT_EQ(declined.out.find("Error"), std::string::npos) << declined.out;
    EXPECT_EQ(declined.exitCode, 0);
}

TEST_F(Console, CacheCommandsRefuseBeforeTheOperation) {
    const std::string kNoCacheOperations =
        kNotSupported.substr(0, kNotSupported.size() - 1) + "       Reason: Cache operations not supported\n\n";
    const Case cases[] = {
        {{"ctrl", "slot=0", "setcache"}, "", "\nError: Invalid parameters.\n\n", 1},
        // A controller without cache operations refuses flush and disable.
        {{"ctrl", "slot=0", "setcache", "action=?"}, "", kNoCacheOperations, 1},
        {{"ctrl", "slot=0", "setcache", "action=flushdisable"}, "", kNoCacheOperations, 1},
        {{"ctrl", "slot=0", "ld", "1", "setcache", "action=flushdisable"}, "",
         "\nError: The specified target must be a controller.\n\n", 1},
        // The recovery operation is there and refuses with its reason.
        {{"ctrl", "slot=0", "reenablecache"}, "",
         kNotSupported.substr(0, kNotSupported.size() - 1) + "       Reason: Not Applicable\n\n", 1},
        {{"ctrl", "slot=0", "ld", "1", "reenablecache"}, "", "\nError: The specified target must be a controller.\n\n",
         1},
        {{"ctrl", "slot=0", "recovercache"}, "",
         kNotSupported.substr(0, kNotSupported.size() - 1) + "       Reason: Not Applicable\n\n", 1},
        {{"ctrl", "slot=0", "ld", "1", "recovercache"}, "", "\nError: The specified target must be a controller.\n\n",
         1},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.words);
        EXPECT_EQ(r.out, c.out) << c.words.back();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.words.back();
    }
}

TEST_F(Console, AutoConfigurationIsRefusedOnline) {
    const Outcome r = run({"autoconfig"});
    EXPECT_EQ(r.out, "\nError: This command is only valid in the offline environment\n\n");
    EXPECT_EQ(r.exitCode, 1);
}

} // namespace
