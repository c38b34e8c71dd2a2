// Encryption setup and modes on the simulated host: drawn credentials, the
// one-button and manual setups, mode, key names, key cache, key import and
// several controllers; each setup seen again by the next run.

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "config/EncryptionCredentials.h"
#include "config/EncryptionModeNames.h"
#include "config/WriteSetEncryptionForeignLocalKeyImport.h"
#include "config/WriteSetEncryptionLocalKEKCache.h"
#include "config/WriteSetEncryptionMode.h"
#include "config/WriteSetEncryptionModeKeyManager.h"
#include "config/WriteSetEncryptionModeKeyName.h"
#include "config/WriteSetEncryptionModeServer.h"
#include "config/WriteSetEncryptionOneButtonSetup.h"
#include "config/WriteSetEncryptionRescanKeys.h"
#include "tests/transformation/EncryptionSetupFixture.h"

namespace {

using namespace EncryptionSetupTest;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace LDN = Interface::StorageMod::LogicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace EC = EncryptionCredentials;
typedef Operations::WriteSetEncryptionOneButtonSetup OneButton;

// A host whose random bytes are scripted: the script, then failure.
class ScriptedHost : public Sim::Host {
public:
    explicit ScriptedHost(std::deque<std::uint8_t> bytes) : Sim::Host(Sim::Scenario()), script(std::move(bytes)) {}
    bool RandomBytes(void* buffer, std::size_t length) override {
        ++calls;
        if (script.size() < length)
            return false;
        for (std::size_t i = 0; i < length; ++i) {
            static_cast<std::uint8_t*>(buffer)[i] = script.front();
            script.pop_front();
        }
        return true;
    }
    std::deque<std::uint8_t> script;
    int calls = 0;
};

std::deque<std::uint8_t> bytesOf(const std::string& text, std::size_t padTo = 0, std::uint8_t pad = 0x7F) {
    std::deque<std::uint8_t> out(text.begin(), text.end());
    while (out.size() < padTo)
        out.push_back(pad);
    return out;
}

std::string status(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_STATUS); }
std::string reason(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON); }

TEST(EncryptionCredentials, DrawsKeepPrintableBytesAndFailClosed) {
    struct Case {
        const char* what;
        std::deque<std::uint8_t> script;
        bool drawn;
        std::string text;
    };
    // 0x7F, controls and high bytes outside the range are passed over; the
    // high bit is dropped before the test.
    std::deque<std::uint8_t> mixed = bytesOf(std::string("\x01\x7F" "Ab c", 6), 0);
    mixed.push_back(0xC1);   // 'A' with the high bit
    const Case cases[] = {
        {"controls and 7F skipped, high bit dropped", [&] { auto s = mixed; while (s.size() < 32) s.push_back('z'); return s; }(), true,
         "Ab cAzzzzzzzzzz"},
        {"source fails", {}, false, ""},
        {"budget spent on bytes outside the range", std::deque<std::uint8_t>(14 * EC::kBytesPerCharacter, 0x7F), false, ""},
    };
    for (const Case& c : cases) {
        ScriptedHost host(c.script);
        host.Install();
        std::string name = "old";
        EXPECT_EQ(OneButton::generateRandomKeyname(name), c.drawn) << c.what;
        EXPECT_EQ(name, c.text.substr(0, c.drawn ? EC::kKeyNameLength : 0)) << c.what;
        host.Uninstall();
    }
}

TEST(EncryptionCredentials, PasswordIsRedrawnUntilTheRuleHoldsAtMost64Times) {
    // A blank, then a draw without a digit, then a good one.
    std::deque<std::uint8_t> script;
    for (const char* draw : {"Abc d1!efghi", "Abcdefgh!jkl", "Qu4rtz#Lid9x"}) {
        std::deque<std::uint8_t> chunk = bytesOf(draw, 32, 0x7F);
        script.insert(script.end(), chunk.begin(), chunk.end());
    }
    ScriptedHost host(script);
    host.Install();
    std::string password;
    ASSERT_TRUE(OneButton::generateRandomPassword(password));
    EXPECT_EQ(password, "Qu4rtz#Lid9x");
    host.Uninstall();

    std::deque<std::uint8_t> never;
    for (unsigned int i = 0; i < EC::kPasswordDraws + 1; ++i) {
        std::deque<std::uint8_t> chunk = bytesOf("aaaaaaaaaaaa", 32, 0x7F);
        never.insert(never.end(), chunk.begin(), chunk.end());
    }
    ScriptedHost spent(never);
    spent.Install();
    EXPECT_FALSE(OneButton::generateRandomPassword(password));
    EXPECT_TRUE(password.empty());
    EXPECT_EQ(spent.calls, static_cast<int>(EC::kPasswordDraws));
    spent.Uninstall();
}

TEST(EncryptionCredentials, SeededDrawsAreUniformOverThe95Characters) {
    Sim::Scenario s;
    s.randomSeed = 77;
    Sim::Host host(s);
    host.Install();
    std::map<char, int> seen;
    const int draws = 300;
    for (int i = 0; i < draws; ++i) {
        std::string answer;
        ASSERT_TRUE(OneButton::generateRandomAnswer(answer));
        ASSERT_EQ(answer.size(), EC::kAnswerLength);
        for (char c : answer) {
            ASSERT_GE(c, 0x20);
            ASSERT_LE(c, 0x7E);
            ++seen[c];
        }
        std::string password;
        ASSERT_TRUE(OneButton::generateRandomPassword(password));
        EXPECT_TRUE(Encryption::CheckPassword(password)) << "drawn password breaks the rule";
    }
    const double expected = draws * 32.0 / 95.0;
    double chi = 0;
    for (int c = 0x20; c <= 0x7E; ++c) {
        const double d = seen[static_cast<char>(c)] - expected;
        chi += d * d / expected;
    }
    // 94 degrees of freedom: 150 is far beyond the 99.99th percentile.
    EXPECT_LT(chi, 150.0);
    host.Uninstall();
}



class FailingRandomSource : public OnHost {
public:
    FailingRandomSource() : OnHost([](Sim::Scenario& s) { s.randomBudget = 40; }) {}
};

TEST_F(FailingRandomSource, SendsNothing) {
    const Core::OperationReturn ret = perform(Common::shared_ptr<Core::DeviceOperation>(new OneButton()), {});
    EXPECT_EQ(reason(ret), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_RANDOM_SOURCE_FAILED);
    // Only the undo of the visit: a factory return.
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x12}));
}









class SetUpController : public OnHost {
public:
    SetUpController()
        : OnHost([](Sim::Scenario& s) {
              Sim::Encryption& e = s.controllers[0].encryption;
              e.cryptoPassword = "Quill#Fern204";
              e.mode = 3;
              e.kekCacheSupport = 0x7;
              e.kekCacheFlags = 0x6;
              e.kekRetryAttempts = 9;
              e.kekRetryInterval = 30;
          }) {}
    void logIn() {
        std::string password = "Quill#Fern204";
        ASSERT_TRUE(Encryption(arrayController()).Login(Encryption::ROLE_CRYPTO, password));
        sent.clear();
    }
};

TEST_F(SetUpController, KeyManagerSameModeSendsNoModeAndNamesFollowTheMode) {
    logIn();
    Common::shared_ptr<Core::DeviceOperation> keyManager(new Operations::WriteSetEncryptionModeKeyManager());
    const Core::OperationReturn same =
        perform(keyManager, {{SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE},
                             {CAC::ATTR_NAME_KEK_NAME, "Meadow-Key-0042"}});
    EXPECT_EQ(status(same), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(same);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x13}));

    Common::shared_ptr<Core::Capability> tree = Operations::WriteSetEncryptionModeKeyName().getCapabilityPtr(controller);
    ASSERT_NE(tree->beginChild(), tree->endChild());
    EXPECT_EQ((*tree->beginChild())->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_MAXIMUM_VALUE), "32");
    EXPECT_EQ((*tree->beginChild())->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_MINIMUM_VALUE), "10");
}

TEST_F(SetUpController, MixedVolumesKeepsTheModeWord) {
    logIn();
    const Core::OperationReturn ret = perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionMode()),
                                              {{SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE}});
    ASSERT_EQ(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(ret);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0D}));
    EXPECT_EQ(sent[0].data[20], 7);
    EXPECT_EQ(nextRun().mode, 7u);
}

TEST_F(SetUpController, KeyCacheFlagsAndStrictRetryNumbers) {
    logIn();
    struct Case {
        std::vector<std::pair<const char*, std::string> > arguments;
        const char* status;
        std::uint32_t flags;
        std::uint16_t attempts;
    };
    const Case cases[] = {
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, CAC::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0x7, 9},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, CAC::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE},
          {CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, "12"}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0, 12},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, "70000"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 0, 0},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, "-1"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 0, 0},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, "maybe"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 0, 0},
    };
    for (const Case& c : cases) {
        sent.clear();
        const Core::OperationReturn ret =
            perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionLocalKEKCache()), c.arguments);
        EXPECT_EQ(status(ret), c.status);
        if (std::string(c.status) != Status::ATTR_VALUE_STATUS_SUCCESS) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(codes(), (std::vector<std::uint32_t>{0x0E}));
        EXPECT_EQ(sent[0].data[20], c.flags);
        EXPECT_EQ(sent[0].data[24] | (sent[0].data[25] << 8), c.attempts);
    }
}

TEST_F(SetUpController, ForeignKeyImportReachesTheWaitingDrive) {
    logIn();
    const Core::OperationReturn wrong = perform(
        Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionForeignLocalKeyImport()), {{CAC::ATTR_NAME_KEK_NAME, "Nobody-Holds-It"}});
    EXPECT_EQ(status(wrong), Status::ATTR_VALUE_STATUS_FAILURE);
    const Core::OperationReturn right = perform(
        Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionForeignLocalKeyImport()), {{CAC::ATTR_NAME_KEK_NAME, "Harbor-Foreign-3"}});
    EXPECT_EQ(status(right), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(right);
    Sim::Host next(scenario(edit));
    std::string error;
    ASSERT_TRUE(next.AttachState(state, error)) << error;
    EXPECT_TRUE(next.Model().controllers[0].arrays[0].logicalDrives[1].awaitedKey.empty());
}


TEST_F(SetUpController, RescanNeedsRemoteMode) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetEncryptionRescanKeys());
    EXPECT_EQ(op->pFilter()->apply(controller).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE);
    EXPECT_EQ(status(perform(op, {})), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x18}));
}

} // namespace
