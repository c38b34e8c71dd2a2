// The setmasterkey command through vekcli-sim: the implicit login, the
// checks in their order, the bounds the controller offers in local and
// remote key mode, and the information block of a local key. The typed
// password never shows; the key shows only in the block.

#include <fstream>
#include <sstream>

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

const std::string kScenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-master-key.json";
const char* const kPassword = "Quill#Fern204";

class MasterKey : public Console {
protected:
    // "setmasterkey" on the slot, logged in as crypto officer unless told not to.
    Outcome setKey(const std::string& slot, const std::vector<std::string>& parameters, bool logIn = true) {
        std::vector<std::string> args = {"ctrl", "slot=" + slot, "setmasterkey"};
        args.insert(args.end(), parameters.begin(), parameters.end());
        if (logIn) {
            args.push_back("user=crypto");
            args.push_back(std::string("password=") + kPassword);
        }
        Options options;
        options.scenario = kScenario;
        Outcome outcome = run(args, options);
        EXPECT_EQ(outcome.out.find(kPassword), std::string::npos) << outcome.out;
        return outcome;
    }
    static std::string error(const std::string& wrapped) { return "\nError: " + wrapped + "\n\n"; }
};

const std::string kReminder =
    "\nIMPORTANT!!! Please record the Master Key. A method does not exist for\n"
    "recovering or displaying the Master Key once the value is set. Failure to\n"
    "provide the Master Key may result in encrypted data being inaccessible.\n";

std::string block(const std::string& key) {
    return "Master Key Info:\nHost Name: quarry-node-7\nController Name: Dravin in Slot 0 (Embedded)\n"
           "Controller Serial Number: VK8IE0C1R2Y3\nMaster Key: " +
           key + "\n";
}

TEST_F(MasterKey, LocalKeyInsideTheBoundsIsSetAndItsBlockPrinted) {
    for (const std::string key : {"Meadow-Key", "Meadow-Key-0042-Meadow-Key-00042"}) {
        const Outcome outcome = setKey("0", {"masterkey=" + key});
        EXPECT_EQ(outcome.out, kReminder + block(key)) << key.size();
        EXPECT_EQ(outcome.exitCode, 0);
        // Only digests of the key are kept.
        EXPECT_EQ(savedState().find(key), std::string::npos);
        EXPECT_EQ(savedState().find(kPassword), std::string::npos);
    }
}

TEST_F(MasterKey, RefusalsInTheirOrderSendNothing) {
    struct Case {
        const char* slot;
        std::vector<std::string> parameters;
        std::string out;
    };
    const Case cases[] = {
        {"0", {}, error("Invalid parameters. masterkey")},
        // ASCII before length: a long key with a high byte.
        {"0", {"masterkey=Meadow\xC3\xA9-Key-0042-Meadow-Key-0042-Meadow"},
         error("Invalid parameters. masterkey  must only contain ASCII characters.")},
        {"0", {"masterkey=Meadow-Ke"},
         error("Invalid parameters. \"masterkey\" - The value entered contains less than\n"
               "       the minimum number of chars: 10")},
        {"0", {"masterkey=Meadow-Key-0042-Meadow-Key-000042"},
         error("Invalid parameters. \"masterkey\" - The value entered contains more than\n"
               "       the maximum number of chars: 32")},
        {"1", {"masterkey=" + std::string(65, 'k')},
         error("Invalid parameters. \"masterkey\" - The value entered contains more than\n"
               "       the maximum number of chars: 64")},
    };
    for (const Case& c : cases) {
        const Outcome outcome = setKey(c.slot, c.parameters);
        EXPECT_EQ(outcome.out, c.out) << c.slot;
        EXPECT_EQ(outcome.exitCode, 1);
    }
    // Nothing reached the controllers: every key name digest kept is empty.
    const std::string saved = savedState();
    const std::string digest = "KeyDigest\": \"";
    for (std::size_t at = saved.find(digest); at != std::string::npos; at = saved.find(digest, at + 1))
        EXPECT_EQ(saved[at + digest.size()], '"');
}

// The second controller's key server holds the one-character key "L".
TEST_F(MasterKey, RemoteKeyOfOneCharacterPrintsNothingAndAnUnknownOneFails) {
    const Outcome outcome = setKey("1", {"masterkey=L"});
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exitCode, 0);
    const Outcome unknown = setKey("1", {"masterkey=Nobody-Holds-It"});
    EXPECT_NE(unknown.out.find("Error: "), std::string::npos) << unknown.out;
    EXPECT_EQ(unknown.out.find("Master Key"), std::string::npos) << unknown.out;
    EXPECT_EQ(unknown.exitCode, 1);
}

TEST_F(MasterKey, WithoutLoginTheOperationIsNotOffered) {
    const Outcome outcome = setKey("0", {"masterkey=Meadow-Key-0042"}, false);
    EXPECT_NE(outcome.out.find("This operation is not supported with the current configuration."), std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST_F(MasterKey, LeftoverParameterIsReportedAlone) {
    const Outcome leftover = setKey("0", {"masterkey=Meadow-Key-0042", "colour=blue"});
    EXPECT_NE(leftover.out.find("\"colour\""), std::string::npos) << leftover.out;
    EXPECT_EQ(leftover.out.find("Master Key"), std::string::npos) << leftover.out;
    EXPECT_EQ(leftover.exitCode, 1);
}

} // namespace
