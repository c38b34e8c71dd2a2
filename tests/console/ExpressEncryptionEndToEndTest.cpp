// The one-step local encryption setup through vekcli-sim: the agreement,
// the checks before anything is sent, the questions, the encoding of the
// plaintext drive, and the next run that finds the setup made.

#include <cstdlib>

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

const std::string kSetup = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-setup.json";

class ExpressEncryption : public Console {
protected:
    Outcome express(std::vector<std::string> parameters, const std::string& input = "") {
        std::vector<std::string> args = {"ctrl", "slot=0", "expresslocalencryption"};
        args.insert(args.end(), parameters.begin(), parameters.end());
        Options options;
        options.scenario = kSetup;
        options.input = input;
        return run(args, options);
    }
    // The saved mode word and the first logical drive's encryption flags
    // of the setup the simulated controller keeps; -1 when not saved.
    int savedNumber(const std::string& after, const std::string& name) const {
        const std::string saved = savedState();
        std::size_t at = saved.find("\"encryptionSetup\"");
        if (at != std::string::npos && !after.empty())
            at = saved.find(after, at);
        if (at != std::string::npos)
            at = saved.find("\"" + name + "\": ", at);
        if (at == std::string::npos)
            return -1;
        return std::atoi(saved.c_str() + at + name.size() + 4);
    }
    int mode() const { return savedNumber("", "mode"); }
    int firstDriveFlags() const { return savedNumber("\"1\": {", "flags"); }
};

const std::string kAlreadyInitialized =
    "\nError: Encryption has already been initialized. Please use the modify command\n"
    "       to change the encryption settings.\n\n";

TEST_F(ExpressEncryption, RefusalsComeBeforeAnyQuestionAndSendNothing) {
    struct Case {
        std::vector<std::string> parameters;
        std::string out;
    };
    // The scenario's controller is not of the maker's own brand: the
    // certificate wording.
    const std::string refusal =
        "\nError: Invalid parameters. certificate\n       Available options are:\n          yes\n       \n"
        "       You must accept the Certificate of Use using the \"accept=yes\" option\n"
        "       when turning encryption on. Use the \"controller slot=X show certificate\"\n"
        "       command to view the Certificate of Use.\n\n";
    const Case cases[] = {
        {{"encryptplaintext=maybe", "eula=yes"},
         "\nError: Invalid parameters. encryptplaintext\n       Available options are:\n          yes no\n       \n\n"},
        {{}, refusal},
        {{"eula=no"}, refusal},
        {{"accept=no"}, refusal},
        // Both given: "accept" is left over.
        {{"eula=yes", "accept=yes"},
         "\nCommand Line Entered: \n   controller slot=\"0\" expresslocalencryption eula=\"yes\" accept=\"yes\"\n\n"
         "Error: \"accept\"  See help for usage.\n\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = express(c.parameters);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.out;
    }
    // Nothing was set up: a forced setup still runs.
    EXPECT_EQ(express({"eula=yes", "forced"}).exitCode, 0);
}

TEST_F(ExpressEncryption, QuestionMarkListsTheAcceptanceAndPerformsNothing) {
    const Outcome listing = express({"eula=?"});
    EXPECT_NE(listing.out.find("Available options are:\n   yes\n"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("You must accept the Certificate of Use using the \"accept=yes\" option when\n"), std::string::npos)
        << listing.out;
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_EQ(express({"eula=yes", "forced"}).out, "");
}

TEST_F(ExpressEncryption, ForcedSetupEncodesAndTheNextRunFindsItDone) {
    const Outcome setup = express({"eula=yes", "forced"});
    EXPECT_EQ(setup.out, "");
    EXPECT_EQ(setup.exitCode, 0);
    // Mode word 3: local key manager, encryption on; the plaintext drive
    // is encoded.
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(firstDriveFlags(), 1);
    // The fixed recovery question reaches the controller whole: 255 characters.
    const std::string saved = savedState();
    const std::string key = "\"recoveryQuestion\": \"";
    const std::size_t at = saved.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = saved.find('"', at + key.size());
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(end - at - key.size(), 255u) << saved.substr(at, end - at);
    const Outcome again = express({"eula=yes", "forced"});
    EXPECT_EQ(again.out, kAlreadyInitialized);
    EXPECT_EQ(again.exitCode, 1);
}

TEST_F(ExpressEncryption, AnsweringNoToTheSetupQuestionChangesNothing) {
    const Outcome declined = express({"eula=yes"}, "n\n");
    EXPECT_NE(declined.out.find("Express Local Encryption setup lets you enable encryption"), std::string::npos)
        << declined.out;
    EXPECT_EQ(declined.exitCode, 0);
    EXPECT_NE(mode(), 3);
    // Yes to the setup, no to the encoding: set up, the plaintext drive kept.
    const Outcome plain = express({"eula=yes"}, "y\nn\n");
    EXPECT_NE(plain.out.find("encrypt existing plaintext logical volumes? (y/n)"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.exitCode, 0) << plain.out;
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(firstDriveFlags(), 0);
    EXPECT_EQ(express({"eula=yes", "forced"}).out, kAlreadyInitialized);
}

} // namespace
