// The encryption login and logout through vekcli-sim on a controller with
// encryption set up: wrong passwords counted by the controller across runs,
// the lockout, the prompt, the role listing and the login before a logical
// drive is created. No typed password shows in output or state.

#include <fstream>
#include <sstream>

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

// Ends with a slash because run() appends the bare scenario file name to it.
const std::string kScenarios = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/";
// For these tests to pass, encryption-login.json has to accept kRight and turn kWrong down, so a
// change here must be matched there. Both are searched for literally in the output, which calls
// for texts that do not occur in ordinary messages.
const char* const kRight = "Quill#Fern204";
const char* const kWrong = "Wrong#Pass17";

// Holds only the common part; the tests append the line with the remaining attempts, which differs
// from run to run.
const std::string kWrongPassword =
    "\nError: Invalid Password: You entered a wrong password for login or the new\n"
    "       password provided does not meet the complexity requirements as stated in\n"
    "       the description for set password.\n\n";

class Login : public Console {
protected:
    // Hides the base class run() so that every command in these tests is also checked for both
    // passwords, whichever one was typed. The check is an EXPECT, so the outcome is still returned
    // and the caller's own checks go on.
    Outcome run(const std::vector<std::string>& args, const std::string& scenario = "encryption-login.json",
                const std::string& input = "") {
        Options options;
        options.scenario = kScenarios + scenario;
        options.input = input;
        // The qualification is required: an unqualified run would find this overload, which takes
        // no Options.
        Outcome outcome = Console::run(args, options);
        for (const char* secret : {kRight, kWrong})
            EXPECT_EQ(outcome.out.find(secret), std::string::npos) << outcome.out;
        return outcome;
    }
    // Gives an empty string when the file cannot be opened, and a search for a password in that
    // would succeed without proving anything.
    std::string state() {
        std::ifstream in(m_dir + "/state.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string password(const char* text) { return std::string("password=") + text; }
};

TEST_F(Login, WrongPasswordsAreCountedAcrossRunsUntilTheRightOne) {
    // The drop from 2 to 1 remaining attempts shows that the count outlives the process, as each
    // run starts anew. The right password is then given with one attempt left and is accepted.
    Outcome first = run({"ctrl", "slot=0", "login", "user=crypto", password(kWrong)});
    EXPECT_EQ(first.out, kWrongPassword + "You have 2 login attempt(s) remaining\n");
    EXPECT_EQ(first.exitCode, 1);
    Outcome second = run({"ctrl", "slot=0", "login", "user=crypto", password(kWrong)});
    EXPECT_EQ(second.out, kWrongPassword + "You have 1 login attempt(s) remaining\n");
    Outcome right = run({"ctrl", "slot=0", "login", "user=crypto", password(kRight)});
    EXPECT_EQ(right.out, "");
    EXPECT_EQ(right.exitCode, 0);
    const std::string saved = state();
    // Must come before the password search, which would pass on a state that was never written.
    EXPECT_FALSE(saved.empty());
    for (const char* secret : {kRight, kWrong})
        EXPECT_EQ(saved.find(secret), std::string::npos);
}

TEST_F(Login, DebugLogShowsTheLoginButNoPassword) {
    // The order leaves one failed attempt behind, which is within the limit, before the right
    // password is used. The password check itself sits in run() and covers the whole log.
    for (const char* typed : {kWrong, kRight}) {
        Outcome logged = run({"-debuglog", "ctrl", "slot=0", "login", "user=crypto", password(typed)});
        EXPECT_NE(logged.out.find("OPERATION_WRITE_SET_ENCRYPTION_LOGIN"), std::string::npos);
    }
}

// A locked-out login makes no login: the notice alone would report a failure
// as success, so the command ends with exit code 1.
TEST_F(Login, LockedOutLoginIsNotReportedAsSuccessExitCodeOne) {
    // Uses the right password on purpose, so the refusal can come only from the lockout.
    Outcome locked = run({"ctrl", "slot=0", "login", "user=crypto", password(kRight)}, "encryption-lockout.json");
    EXPECT_EQ(locked.out,
              "\nYour account has been locked out due to too many failed login attempts. Please wait 2 minute(s) to "
              "try again.\n\n");
    EXPECT_EQ(locked.exitCode, 1);
}

TEST_F(Login, MissingPasswordIsPromptedWithoutEcho) {
    // The password arrives as input, ended by a line break. Exact equality with the prompt shows
    // that the typed text is not echoed.
    Outcome prompted = run({"ctrl", "slot=0", "login", "user=crypto"}, "encryption-login.json",
                           std::string(kRight) + "\n");
    EXPECT_EQ(prompted.out, "Enter Password: ");
    EXPECT_EQ(prompted.exitCode, 0);
}

TEST_F(Login, RoleListingAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int exitCode;
    } cases[] = {
        {{"ctrl", "slot=0", "login", "user=?", password(kRight)},
         "\nAvailable options are:\n   crypto (default value)\n   user\n\n", 0},
        {{"ctrl", "slot=0", "logout"},
         "\nError: This operation is not supported with the current configuration. Use the \n"
         "       \"show\" command on devices to show additional details about the\n"
         "       configuration.\n       Reason: Not logged in\n\n",
         1},
        {{"ctrl", "slot=0", "login", "user=officer", password(kRight)},
         "\nError: Invalid parameters. user - officer Encryption has been logged out.\n\n"
         "\nError: This operation is not supported with the current configuration. Use the \n"
         "       \"show\" command on devices to show additional details about the\n"
         "       configuration.\n       Reason: Not logged in\n\n",
         1},
    };
    for (const Case& c : cases) {
        // Labels a failure with the command and its first option. The logout case has just three
        // arguments, so index 2 is used twice there and the label reads "logout logout"; the
        // password at index 4 stays out of the label.
        SCOPED_TRACE(c.args[2] + " " + c.args[3 < c.args.size() ? 3 : 2]);
        Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
    }
}

TEST_F(Login, CreationLogsInFirstAndAFailedLoginCreatesNothing) {
    Outcome refused = run({"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:1,1I:1:2", "raid=1", "user=crypto",
                           password(kWrong)});
    EXPECT_EQ(refused.out, kWrongPassword + "You have 2 login attempt(s) remaining\n");
    EXPECT_EQ(refused.exitCode, 1);
    // The exit code alone would not show whether a drive was made before the login failed, so a
    // separate run lists the drives.
    Outcome listing = run({"ctrl", "slot=0", "ld", "all", "show"});
    EXPECT_NE(listing.out.find("does not have any logical drives"), std::string::npos);
    Outcome right = run({"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:1,1I:1:2", "raid=1", "user=crypto",
                         password(kRight)});
    // Checks only that the password was accepted; the rest of the creation output is left open and
    // is printed on failure.
    EXPECT_EQ(right.out.find("Invalid Password"), std::string::npos) << right.out;
    EXPECT_EQ(state().find(kRight), std::string::npos);
}

} // namespace
