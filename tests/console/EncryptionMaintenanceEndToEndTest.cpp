// The encryption maintenance commands through vekcli-sim on a controller
// with encryption set up in local key mode: encode, rekey, the recovery
// question and password recovery, passwords, the controller boot password,
// clearing the configuration, the key cache, import and rescan. Changes are
// seen by the next run; refusals and declined questions leave the state
// file as it was; no typed secret shows in output, debug log or state.

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

// Ends in a slash because scenario file names are appended to it directly.
const std::string kScenarios = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/";
// These three are complete "keyword=value" arguments. The two passwords after them are bare
// values, because they are joined to different keywords ("password=", "spassword=") and one is
// also typed at a prompt.
const char* const kCrypto = "password=Keeper#Vault42";
const char* const kQuestion = "question=Name of the first ferry you sailed on";
const char* const kAnswer = "answer=Marigold Crossing Seven";
const char* const kNewPassword = "NewKeeper#Vault7";
const char* const kBootPassword = "Boot#Gate3311";
// Every secret the tests type. (The question is the controller's to show
// back at the answer prompt, so it may stand in its state.)
const char* const kSecrets[] = {"Keeper#Vault42", "Marigold Crossing", "Wrong Answer Given Here", kNewPassword,
                                kBootPassword, "LocalVaultKey09"};

// Two ways to run a command: run() for one that may change the controller, unchanged() for a
// refusal, a query or a declined question. Both keep one state file through a test, so later runs
// build on earlier ones.
class EncryptionMaintenance : public Console {
protected:
    // Hides the base class function of the same name, hence the qualified call in the body. The
    // defaults cover the common case: no input, the maintenance scenario, controller online.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& scenario = "encryption-maintenance.json", bool offline = false) {
        Options options;
        options.scenario = kScenarios + scenario;
        options.input = input;
        options.offline = offline;
        Outcome outcome = Console::run(args, options);
        const std::string state = savedState();
        // Some entries are only the start of what is typed, such as "Marigold Crossing" for the
        // longer recovery answer, so that a partly shown secret is found too.
        for (const char* secret : kSecrets) {
            EXPECT_EQ(outcome.out.find(secret), std::string::npos) << outcome.out;
            EXPECT_EQ(state.find(secret), std::string::npos) << secret;
        }
        return outcome;
    }
    // Runs a command that must change nothing: the state file stays byte
    // for byte as a login before it left it.
    Outcome unchanged(const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& scenario = "encryption-maintenance.json") {
        // A login writes the state file as the command's own login would.
        if (scenario == "encryption-maintenance.json")
            run({"ctrl", "slot=0", "login", "user=crypto", kCrypto}, "", scenario);
        // Taken after the login above, so that what a login itself writes does not count as a
        // change by the command. With any other scenario no login is made, and the snapshot is
        // simply what earlier runs of the test left.
        const std::string before = savedState();
        Outcome outcome = run(args, input, scenario);
        EXPECT_EQ(savedState(), before);
        return outcome;
    }
};

// Adds the frame of an error: a blank line before, a blank line after. The text must already be
// broken as the console breaks it, with continuation lines indented by seven spaces, the width of
// "Error: ".
std::string error(const std::string& wrapped) { return "\nError: " + wrapped + "\n\n"; }

// Stops right after "Reason: "; the caller appends the reason and the two closing line feeds.
const std::string kNotSupportedHere =
    "\nError: This operation is not supported with the current configuration. Use the \n"
    "       \"show\" command on devices to show additional details about the\n"
    "       configuration.\n       Reason: ";

TEST_F(EncryptionMaintenance, EncodeAnArrayThenTheNextRunFindsItsDrivesEncrypted) {
    // The query only lists the values, with the default marked, and encodes nothing: the runs
    // below still find the array unencrypted.
    EXPECT_EQ(run({"ctrl", "slot=0", "ld", "1", "encode", "preservedata=?", "user=crypto", kCrypto}).out,
              "Available options are:\n   yes (default)\n   no\n\n");
    // Declined: nothing sent.
    const Outcome declined =
        unchanged({"ctrl", "slot=0", "array", "a", "encode", "preservedata=no", "user=crypto", kCrypto}, "n\n");
    // The warning speaks of losing data because preservedata=no was given. It says "this logical
    // drive" even though the target is a whole array.
    EXPECT_EQ(declined.out, "\nWarning: All data on this logical drive will be lost. Continue? (y/n)\n");
    EXPECT_EQ(declined.exitCode, 0);
    const Outcome refused = unchanged({"ctrl", "slot=0", "ld", "1", "encode", "preservedata=maybe", "user=crypto", kCrypto});
    // The bad value is refused before any question is asked. The message ends in a line feed and
    // seven spaces, to which error() adds its closing line feeds.
    EXPECT_EQ(refused.out, error("Invalid parameters. preservedata\n       Available options are:\n       yes (default)\n"
                                 "       no\n       "));
    EXPECT_EQ(refused.exitCode, 1);
    // Same command as the declined one, now with "forced" in place of the question.
    const Outcome encoded =
        run({"ctrl", "slot=0", "array", "a", "encode", "preservedata=no", "forced", "user=crypto", kCrypto});
    EXPECT_EQ(encoded.out, "");
    EXPECT_EQ(encoded.exitCode, 0);
    // Array A holds logical drives 1 and 2. Encoding either one again is refused, which proves
    // that the single array command reached both and that a new run still knows it.
    for (const char* drive : {"1", "2"}) {
        const Outcome again = run({"ctrl", "slot=0", "ld", drive, "encode", "user=crypto", kCrypto});
        EXPECT_EQ(again.out, error("Volume is already encrypted."));
        EXPECT_EQ(again.exitCode, 1);
    }
    // Not logged in: refused before anything is sent.
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "ld", "4", "encode"}).out, error("Not logged in"));
}

TEST_F(EncryptionMaintenance, RekeyStopsAtTheFirstRefusedDriveAndNamesIt) {
    // ASSERT, since the expectations below rest on the drives of array A being encrypted.
    ASSERT_EQ(run({"ctrl", "slot=0", "array", "a", "encode", "forced", "user=crypto", kCrypto}).exitCode, 0);
    // Drives 1 to 3 are rekeyed; drive 4 holds no encrypted data.
    const Outcome all = run({"ctrl", "slot=0", "ld", "all", "rekey", "forced", "user=crypto", kCrypto});
    // With "all", the error names the drive it stopped at. That name shifts the line breaks, the
    // reason starts at the left margin and only one line feed follows, so neither error() nor
    // kNotSupportedHere can build this text.
    EXPECT_EQ(all.out,
              "\nError: logicaldrive 4: This operation is not supported with the current\n"
              "       configuration. Use the \"show\" command on devices to show additional\n"
              "       details about the configuration.\nReason: No encrypted volumes\n");
    EXPECT_EQ(all.exitCode, 1);
    // Rekeying the controller itself, not a drive, is refused in local key mode even with
    // "forced". The error has the same layout, with the controller's name in front.
    const Outcome controller = unchanged({"ctrl", "slot=0", "rekey", "forced", "user=crypto", kCrypto});
    EXPECT_EQ(controller.out,
              "\nError: Dravin in Slot 0 (Embedded): This operation is not supported with the\n"
              "       current configuration. Use the \"show\" command on devices to show\n"
              "       additional details about the configuration.\n"
              "Reason: Not applicable in local key manager mode.\n");
    // One drive is named here, yet the warning covers all encrypted drives. Declining it exits
    // with 0, unlike the refusals above.
    const Outcome declined = unchanged({"ctrl", "slot=0", "ld", "1", "rekey", "user=crypto", kCrypto}, "n\n");
    EXPECT_EQ(declined.out,
              "\nWarning: New drive encryption keys will be generated for all the encrypted\n"
              "         physical/logical drives. Continue? (y/n)\n");
    EXPECT_EQ(declined.exitCode, 0);
}

// The order of the steps matters: the refusals run while no question is stored, which the third of
// them depends on; then the question is stored, two wrong answers are counted, and the right one
// sets the new password.
TEST_F(EncryptionMaintenance, RecoveryQuestionThenAWrongAndARightAnswerTypedWithoutEcho) {
    // "Too short" has 9 characters, below the minimum of 16. The third case carries no login,
    // since recovery is meant for someone without the password, and it fails because no question
    // has been stored yet.
    const std::vector<VEKTEST::RunCase> refusals = {
        {{"ctrl", "slot=0", "setrecoveryparams", kAnswer, "user=crypto", kCrypto},
         error("Invalid parameters. question  is required."), 1},
        {{"ctrl", "slot=0", "setrecoveryparams", "question=Too short", kAnswer, "user=crypto", kCrypto},
         error("Invalid parameters. \"question\" - The value entered contains less than\n"
               "       the minimum number of chars: 16"),
         1},
        {{"ctrl", "slot=0", "recoverpassword", kAnswer, std::string("password=") + kNewPassword},
         error("No recovery question set"), 1},
    };
    // Run through unchanged(), so that besides text and exit code the state file is compared too.
    for (const VEKTEST::RunCase& c : refusals) {
        const Outcome outcome = unchanged(c.args);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
    }
    const Outcome stored = run({"ctrl", "slot=0", "setrecoveryparams", kQuestion, kAnswer, "user=crypto", kCrypto});
    EXPECT_EQ(stored.out, "");
    EXPECT_EQ(stored.exitCode, 0);
    // Each wrong answer is counted by the controller, across runs.
    for (const char* left : {"9", "8"}) {
        const Outcome wrong = run({"ctrl", "slot=0", "recoverpassword", "answer=Wrong Answer Given Here",
                                   std::string("password=") + kNewPassword});
        EXPECT_EQ(wrong.out, error(std::string("Invalid crypto recovery answer.\n       You have ") + left +
                                   " recovery attempt(s) remaining"));
        EXPECT_EQ(wrong.exitCode, 1);
    }
    // Without "answer" the question is shown and the answer read without echo.
    const Outcome right = run({"ctrl", "slot=0", "recoverpassword"},
                              std::string("Marigold Crossing Seven\n") + kNewPassword + "\n" + kNewPassword + "\n");
    // The input supplies three lines: the answer, the new password and its repetition. None of
    // them shows, so the prompts stand next to each other; only the answer prompt is followed by a
    // line feed.
    EXPECT_EQ(right.out, "\nquestion: Name of the first ferry you sailed on\nAnswer: \nEnter New Password: "
                         "Re-enter New Password: ");
    EXPECT_EQ(right.exitCode, 0);
    // The new password logs in.
    EXPECT_EQ(run({"ctrl", "slot=0", "login", "user=crypto", std::string("password=") + kNewPassword}).exitCode, 0);
}

// "suser" and "spassword" name the account to change and its new password; "user" and "password"
// are the login that does it.
TEST_F(EncryptionMaintenance, PasswordsOfTheRoles) {
    // The list depends on who asks: the crypto account may set both passwords, the user account,
    // further down, only its own.
    EXPECT_EQ(run({"ctrl", "slot=0", "setpasswd", "suser=?", "user=crypto", kCrypto}).out,
              "Available options are:\n   crypto\n   user\n");
    // Even the query needs a login. unchanged() has just logged in with a command of its own, yet
    // this run is still not logged in: a login does not carry over to the next run.
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "setpasswd", "suser=?"}).out, error("Not logged in"));
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "setpasswd", "suser=officer", "user=crypto", kCrypto}).out,
              error("Invalid parameters. user - officer"));
    const Outcome set = run({"ctrl", "slot=0", "setpasswd", "suser=user",
                             std::string("spassword=") + kNewPassword, "user=crypto", kCrypto});
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(set.exitCode, 0);
    // The user account logs in with the password set just above, so the runs below also prove that
    // it took effect.
    const std::string asUser = std::string("password=") + kNewPassword;
    EXPECT_EQ(run({"ctrl", "slot=0", "setpasswd", "suser=?", "user=user", asUser}).out,
              "Available options are:\n   user\n");
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "setpasswd", "suser=crypto", "spassword=Other#Pass55", "user=user", asUser})
                  .out,
              error("The user account cannot set the crypto password."));
}

TEST_F(EncryptionMaintenance, ControllerBootPasswordSetAndRemoved) {
    // The login pair, kept apart because almost every command of this test ends with it.
    const std::string login[] = {"user=crypto", kCrypto};
    // A missing "spassword" is an error here; the command does not prompt for it.
    const Outcome missing = unchanged({"ctrl", "slot=0", "setctrlpasswd", login[0], login[1]});
    EXPECT_EQ(missing.out, error("Invalid parameters. \"spassword\"  is required."));
    // "Gate#12" has 7 characters, one below the minimum of 8.
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "setctrlpasswd", "spassword=Gate#12", login[0], login[1]}).out,
              error("Invalid parameters. \"spassword\" - The value entered contains less than\n"
                    "       the minimum number of chars: 8"));
    const Outcome set =
        run({"ctrl", "slot=0", "setctrlpasswd", std::string("spassword=") + kBootPassword, login[0], login[1]});
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(set.exitCode, 0);
    // Searching for "Password: Set" cannot match "Password: Not Set", so this check and the last
    // one of the test tell the two states apart.
    EXPECT_NE(run({"ctrl", "slot=0", "show"}).out.find("Encryption Controller Password: Set"), std::string::npos);
    // Compared byte for byte, including the space before the line break after "Continue?".
    const std::string question =
        "\nWarning: Clearing the encryption controller boot time password will allow the\n"
        "         server to boot without entering the currently set password. Continue? \n         (y/n)\n";
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "removectrlpasswd", login[0], login[1]}, "n\n").out, question);
    // Answered with "y" instead of "forced": the question is the whole output, and the removal
    // itself prints nothing.
    const Outcome removed = run({"ctrl", "slot=0", "removectrlpasswd", login[0], login[1]}, "y\n");
    EXPECT_EQ(removed.out, question);
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_NE(run({"ctrl", "slot=0", "show"}).out.find("Encryption Controller Password: Not Set"), std::string::npos);
}

// A suspended controller password is reported also after a failed login.
TEST_F(EncryptionMaintenance, SuspendedControllerPasswordReportedAfterTheLoginsOwnError) {
    const std::string suspended = "encryption-suspended-boot-password.json";
    const std::string report = error("Encryption Has Suspended Controller Password");
    // The command up to the account name; the two copies below add the right and the wrong
    // password.
    const std::vector<std::string> set = {"ctrl", "slot=0", "setctrlpasswd", std::string("spassword=") + kBootPassword,
                                          "user=crypto"};
    std::vector<std::string> loggedIn = set;
    loggedIn.push_back(kCrypto);
    // The login is right, so the report about the suspended password is the only output, and the
    // command still fails.
    const Outcome refused = run(loggedIn, "", suspended);
    EXPECT_EQ(refused.out, report);
    EXPECT_EQ(refused.exitCode, 1);
    std::vector<std::string> wrong = set;
    wrong.push_back("password=Wrong#Pass11");
    const Outcome both = run(wrong, "", suspended);
    // Position 0 means that the login's own error comes first. The rest of that message is not
    // pinned.
    EXPECT_EQ(both.out.find("\nError: Invalid Password: "), 0u) << both.out;
    // Guards the subtraction below: the sizes are unsigned, so an output shorter than the report
    // would wrap around and make substr throw. Strictly greater also means that something stands
    // before the report.
    ASSERT_GT(both.out.size(), report.size());
    EXPECT_EQ(both.out.substr(both.out.size() - report.size()), report) << both.out;
    EXPECT_EQ(both.exitCode, 1);
}

TEST_F(EncryptionMaintenance, ClearEncryptionConfigurationOnlineAndOffline) {
    const std::string drivesFirst =
        error("All encrypted logical drives must be deleted from this controller before\n"
              "       attempting to clear the encryption configuration.");
    // The scenario holds encrypted drives, so the command is refused, and "forced" does not
    // override that.
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "clearencryptionconfig", "forced"}).out, drivesFirst);
    Options offline;
    offline.scenario = kScenarios + "encryption-maintenance.json";
    offline.offline = true;
    // Offline, the command gets as far as checking its parameters: in local key mode a master key
    // is not needed for clearing, and giving one anyway is an error.
    const Outcome notRequired = Console::run({"ctrl", "slot=0", "clearencryptionconfig", "masterkey=LocalVaultKey09", "forced"}, offline);
    EXPECT_EQ(notRequired.out, error("The \"masterkey=\" parameter is not required in order to clear the\n"
                                     "       encryption configuration."));
    EXPECT_EQ(notRequired.exitCode, 1);
}

// Uses the login scenario, where no encrypted drive stands in the way, so that the command gets as
// far as its question.
TEST_F(EncryptionMaintenance, ClearEncryptionConfigurationWithoutEncryptedDrivesAsksFirst) {
    const std::string login = "encryption-login.json";
    // With this scenario unchanged() makes no login first, so this is the first run of the test.
    // Only the opening of the warning is compared, and it must start the output.
    const Outcome declined = unchanged({"ctrl", "slot=0", "clearencryptionconfig"}, "n\n", login);
    EXPECT_EQ(declined.out.find("\nWarning: Clearing the encryption configuration will clear all secrets, keys and\n"),
              0u);
    EXPECT_EQ(declined.exitCode, 0);
    // Clearing needs no login, and "forced" replaces the question. The following run must then
    // report encryption as not set.
    EXPECT_EQ(run({"ctrl", "slot=0", "clearencryptionconfig", "forced"}, "", login).exitCode, 0);
    EXPECT_NE(run({"ctrl", "slot=0", "show"}, "", login).out.find("   Encryption: Not Set"), std::string::npos);
}

TEST_F(EncryptionMaintenance, KeyCacheImportAndRescanInLocalKeyMode) {
    // Unlike the query for "suser", this one is answered without a login.
    EXPECT_EQ(run({"ctrl", "slot=0", "setmasterkeycache", "masterkeycache=?"}).out,
              "Available options are:\n   on\n   off\n");
    // A retry count alone is not enough: the command insists on "masterkeycache" and lists its
    // values. The parameter is checked before the login, as none is given here.
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "setmasterkeycache", "retrycnt=3"}).out,
              error("Invalid parameters. masterkeycache\n       Available options are:\n          on\n          off"));
    // Each command is well formed but has no use with local keys. They share the opening of the
    // message and differ in the reason, the second member of the pair.
    const std::vector<std::pair<std::vector<std::string>, std::string>> unavailable = {
        {{"ctrl", "slot=0", "setmasterkeycache", "masterkeycache=on", "user=crypto", kCrypto}, "Not supported"},
        {{"ctrl", "slot=0", "import", "masterkey=LocalVaultKey09", "user=crypto", kCrypto}, "No volumes require keys"},
        {{"ctrl", "slot=0", "rescankeys"}, "Not applicable in local key manager mode."},
    };
    for (const auto& c : unavailable) {
        const Outcome outcome = unchanged(c.first);
        EXPECT_EQ(outcome.out, kNotSupportedHere + c.second + "\n\n");
        EXPECT_EQ(outcome.exitCode, 1);
    }
    // "forced" makes no difference to the refusal; only the exit code is checked here.
    EXPECT_EQ(unchanged({"ctrl", "slot=0", "rescankeys", "forced"}).exitCode, 1);
}

// With a remote key manager: only a retry count typed as "0" is asked
// about; "00" and retry values left out are sent as typed.
TEST_F(EncryptionMaintenance, KeyCacheRetryCountAskedAboutOnlyWhenTypedAsZero) {
    const std::string remote = "encryption-remote-keys.json";
    const std::string question =
        "\nWarning: Setting number of access attempts for local key cache to 0 will also\n"
        "         disable Key Manager Authentication, which requires local key cache\n"
        "         enabled and number of access attempts for local key cache larger than \n"
        "         0. Continue? (y/n)\n";
    // Ends right before the number, so that a search with "3\n" appended matches the value 3 and
    // not 30 or 13.
    const std::string attempts = "Encryption Local Master Key Cache Retry Attempts: ";
    const Outcome declined = run({"ctrl", "slot=0", "setmasterkeycache", "masterkeycache=on", "retrycnt=0",
                                  "user=crypto", kCrypto},
                                 "n\n", remote);
    EXPECT_EQ(declined.out, question);
    EXPECT_EQ(declined.exitCode, 0);
    // The count of 3 comes from the scenario and must survive the declined command.
    EXPECT_NE(run({"ctrl", "slot=0", "show", "detail"}, "", remote).out.find(attempts + "3\n"), std::string::npos);
    // "00" means zero as a number but is not the text "0", so no question is asked and the value
    // is written. No input is supplied, and the empty output shows that no question appeared.
    const Outcome written = run({"ctrl", "slot=0", "setmasterkeycache", "masterkeycache=on", "retrycnt=00",
                                 "user=crypto", kCrypto},
                                "", remote);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.exitCode, 0);
    // Both values are read from one run: the retry count typed as "00" shows as 0, and so does the
    // interval that was not given.
    const std::string detail = run({"ctrl", "slot=0", "show", "detail"}, "", remote).out;
    EXPECT_NE(detail.find(attempts + "0\n"), std::string::npos) << detail;
    EXPECT_NE(detail.find("Encryption Local Master Key Cache Retry Interval: 0\n"), std::string::npos)
        << "an interval left out is sent empty";
}

TEST_F(EncryptionMaintenance, DebugLogShowsNoTypedSecret) {
    // The three commands depend on their order: the first stores the question, the second uses its
    // answer to set a new password, and the third logs in with that password. run() looks for the
    // secrets in each log.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-debuglog", "ctrl", "slot=0", "setrecoveryparams", kQuestion, kAnswer, "user=crypto", kCrypto},
             {"-debuglog", "ctrl", "slot=0", "recoverpassword", kAnswer, std::string("password=") + kNewPassword},
             {"-debuglog", "ctrl", "slot=0", "setctrlpasswd", std::string("spassword=") + kBootPassword, "user=crypto",
              std::string("password=") + kNewPassword}}) {
        const Outcome logged = run(args);
        // Shows that the debug log really is in the output; without it, finding no secret would
        // prove little.
        EXPECT_NE(logged.out.find("Performing Operation"), std::string::npos);
        // The question is not in kSecrets, because the state may hold it, so the log needs this
        // separate check.
        EXPECT_EQ(logged.out.find("first ferry"), std::string::npos);
    }
}

} // namespace
