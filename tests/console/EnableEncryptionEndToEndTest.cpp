// The first encryption setup by hand through vekcli-sim: the checks in
// their order before anything is sent, the listings, the password typed at
// the prompt, local and remote key managers, and the next run that finds
// the setup made. Typed secrets never reach the state file.

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

const std::string kSetup = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-setup.json";
const char* const kPassword = "Birch#4wood";
const char* const kKey = "Meadow-Key-0042";

class EnableEncryption : public Console {
protected:
    Outcome enable(const std::vector<std::string>& parameters, const std::string& input = "") {
        std::vector<std::string> args = {"ctrl", "slot=0", "enableencryption"};
        args.insert(args.end(), parameters.begin(), parameters.end());
        Options options;
        options.scenario = kSetup;
        options.input = input;
        Outcome outcome = run(args, options);
        EXPECT_EQ(outcome.out.find(kPassword), std::string::npos) << outcome.out;
        return outcome;
    }
    void expectNoSecretKept() const {
        const std::string saved = savedState();
        EXPECT_EQ(saved.find(kPassword), std::string::npos);
        EXPECT_EQ(saved.find(kKey), std::string::npos);
    }
    static std::string error(const std::string& wrapped) { return "\nError: " + wrapped + "\n\n"; }
};

const std::string kOnOff = "\n       Available options are:\n          on\n          off";
const std::string kCertificate =
    "Invalid parameters. certificate\n       Available options are:\n          yes\n       \n"
    "       You must accept the Certificate of Use using the \"accept=yes\" option\n"
    "       when turning encryption on. Use the \"controller slot=X show certificate\"\n"
    "       command to view the Certificate of Use.";
const std::string kReminder =
    "\nIMPORTANT!!! Please record the Master Key. A method does not exist for\n"
    "recovering or displaying the Master Key once the value is set. Failure to\n"
    "provide the Master Key may result in encrypted data being inaccessible.\n";

// At the end of the input the password prompt reads nothing and the
// question is aborted; the command asks again, and is aborted again, so that
// it has ended before the console does: left waiting, it went on writing to
// the console's output after it was gone, or both threads waited on each
// other for ever.
TEST_F(EnableEncryption, APasswordPromptAtTheEndOfTheInputEndsTheCommandInsteadOfHangingOrCrashingTheRun) {
    Options options;
    options.scenario = kSetup;
    options.prefix = VEKTEST::kWithinSeconds;
    const Outcome outcome = run({"ctrl", "slot=0", "enableencryption", "encryption=off"}, options);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out.find("Enter New Password: "), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find("Passwords for all roles are 8 to 16 character fields"), std::string::npos)
        << outcome.out;
}

TEST_F(EnableEncryption, RefusalsInTheirOrderSendNothing) {
    const std::string password = std::string("password=") + kPassword;
    struct Case {
        std::vector<std::string> parameters;
        std::string out;
    };
    const Case cases[] = {
        {{}, error("Invalid parameters. encryption" + kOnOff)},
        {{"encryption=maybe"}, error("Invalid parameters. encryption" + kOnOff)},
        {{"encryption=on", password}, error(kCertificate)},
        {{"encryption=on", "accept=yes", password}, error("Invalid parameters. masterkey")},
        {{"encryption=on", "accept=yes", "masterkey=Meadow-Ke", password},
         error("Invalid parameters. \"masterkey\" - The value entered contains less than\n"
               "       the minimum number of chars: 10")},
        {{"encryption=on", "accept=yes", "masterkey=Meadow\xC3\xA9-Key", password},
         error("Invalid parameters. masterkey  must only contain ASCII characters.")},
        {{"encryption=on", "accept=yes", "mixedvolumes=maybe", "masterkey=Meadow-Key", password},
         error("Invalid parameters. mixedvolumes" + kOnOff)},
        {{"encryption=off", "eula=yes"}, error("Invalid parameters. certificate\n       ")},
        {{"encryption=off", "mixedvolumes=on"}, error("Invalid parameters. mixedvolumes\n       ")},
    };
    for (const Case& c : cases) {
        const Outcome outcome = enable(c.parameters);
        EXPECT_EQ(outcome.out, c.out) << (c.parameters.empty() ? "" : c.parameters.back());
        EXPECT_EQ(outcome.exitCode, 1);
    }
    // Seven characters break the password rule.
    const Outcome seven = enable({"encryption=on", "accept=yes", "masterkey=Meadow-Key", "password=Shor#1a"});
    EXPECT_NE(seven.out.find("Passwords for all roles are 8 to 16 character fields"), std::string::npos) << seven.out;
    EXPECT_EQ(seven.exitCode, 1);
    expectNoSecretKept();
    // Nothing was set up: the listing still answers.
    const Outcome listing = enable({"encryption=?"});
    EXPECT_EQ(listing.out, "\nAvailable options are:\n   on\n   off\n");
    EXPECT_EQ(listing.exitCode, 0);
}

TEST_F(EnableEncryption, LocalSetupWithThePromptedPasswordIsSeenByTheNextRun) {
    const std::string typed = std::string(kPassword) + "\n" + kPassword + "\n";
    const Outcome setup = enable({"encryption=on", "accept=yes", std::string("masterkey=") + kKey}, typed);
    EXPECT_NE(setup.out.find(kReminder + "Master Key Info:\nHost Name: Unknown\n"), std::string::npos) << setup.out;
    EXPECT_NE(setup.out.find(std::string("Master Key: ") + kKey + "\n"), std::string::npos) << setup.out;
    EXPECT_EQ(setup.exitCode, 0) << setup.out;
    expectNoSecretKept();
    const Outcome again = enable({"encryption=on", "accept=yes", std::string("masterkey=") + kKey});
    EXPECT_EQ(again.out, error("Encryption has already been initialized. Please use the modify command\n"
                               "       to change the encryption settings."));
    // The prompted password is the crypto officer's now.
    Options options;
    options.scenario = kSetup;
    const Outcome login = run({"ctrl", "slot=0", "login", "user=crypto", std::string("password=") + kPassword}, options);
    EXPECT_EQ(login.out, "");
    EXPECT_EQ(login.exitCode, 0);
}

// The scenario's key server holds "Lantern-Vault-7" only.
TEST_F(EnableEncryption, RemoteKeyManagerWithAKnownKeyPrintsNothing) {
    const Outcome known = enable({"encryption=on", "accept=yes", "localkeymanagermode=off", "masterkey=Lantern-Vault-7",
                                  std::string("password=") + kPassword});
    EXPECT_EQ(known.out, "");
    EXPECT_EQ(known.exitCode, 0);
    EXPECT_NE(savedState().find("\"mode\": 1"), std::string::npos);
}

TEST_F(EnableEncryption, RemoteKeyManagerWithAnUnknownKeyIsExplained) {
    const Outcome unknown = enable({"encryption=on", "accept=yes", "localkeymanagermode=off", "masterkey=Nobody-Holds-It",
                                    std::string("password=") + kPassword});
    EXPECT_EQ(unknown.out, error("The operation failed. Unable to retrieve the controller master key from \n"
                                 "       the remote key manager. Please check your remote key manager settings."));
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(savedState().find("\"mode\": 1"), std::string::npos);
}

} // namespace
