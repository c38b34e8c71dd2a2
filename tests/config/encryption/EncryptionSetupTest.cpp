// Encryption setup and modes on the simulated host: drawn credentials, the
// one-button and manual setups, mode, key names, key cache, key import and
// several controllers; each setup seen again by the next run.

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "config/encryption/EncryptionCredentials.h"
#include "config/encryption/EncryptionModeNames.h"
#include "config/encryption/WriteSetEncryptionForeignLocalKeyImport.h"
#include "config/encryption/WriteSetEncryptionKEK.h"
#include "config/encryption/WriteSetEncryptionLocalKEKCache.h"
#include "config/encryption/WriteSetEncryptionMode.h"
#include "config/encryption/WriteSetEncryptionModeEnable.h"
#include "config/encryption/WriteSetEncryptionModeKeyManager.h"
#include "config/encryption/WriteSetEncryptionModeKeyName.h"
#include "config/encryption/WriteSetEncryptionModeMixedVols.h"
#include "config/encryption/WriteSetEncryptionModeServer.h"
#include "config/encryption/WriteSetEncryptionOneButtonSetup.h"
#include "config/encryption/WriteSetEncryptionRescanKeys.h"
#include "config/encryption/WriteSetEncryptionSetServerName.h"
#include "storage/schema/Finders.h"
#include "tests/config/encryption/EncryptionSetupFixture.h"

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
    // Gives the full length asked for or nothing: with 20 bytes left a request for 32 returns
    // false and leaves the 20 in place. `calls` also counts the refused requests, which lets a
    // test tell how often the source was asked.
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

// The default padding 0x7F lies just above the printable range, so a draw passes over it: the
// padding changes the length of a chunk but not the text drawn from it. Text already as long as
// `padTo` gets none.
std::deque<std::uint8_t> bytesOf(const std::string& text, std::size_t padTo = 0, std::uint8_t pad = 0x7F) {
    std::deque<std::uint8_t> out(text.begin(), text.end());
    while (out.size() < padTo)
        out.push_back(pad);
    return out;
}

std::string status(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_STATUS); }
std::string reason(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON); }

// Scripts the random source so that the exact text of a draw can be predicted. The failing cases
// differ in cause: an empty script refuses the first request, while the long run of 0x7F supplies
// bytes of which none is usable, and the draw must give up instead of asking on.
TEST(EncryptionCredentials, DrawsKeepPrintableBytesAndFailClosedInsteadOfDrawingForever) {
    struct Case {
        const char* what;
        std::deque<std::uint8_t> script;
        bool drawn;
        std::string text;
    };
    // 0x7F, controls and high bytes outside the range are passed over; the
    // high bit is dropped before the test.
    std::deque<std::uint8_t> mixed = bytesOf(std::string("\x01\x7F" "Ab c", 6), 0);
    // The literal above is split after \x7F because A and b are hex digits and would otherwise be
    // read into the escape. Its bytes yield "Ab c", and 0xC1 without its high bit is 0x41, so the
    // name begins "Ab cA" before the z bytes follow.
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
        // A value from before the call, so the failing cases prove that a failed draw also empties
        // the string.
        std::string name = "old";
        EXPECT_EQ(OneButton::generateRandomKeyname(name), c.drawn) << c.what;
        // The expected text may be longer than a key name and is cut to EC::kKeyNameLength; for a
        // failed draw the cut is at 0, which leaves the empty string.
        EXPECT_EQ(name, c.text.substr(0, c.drawn ? EC::kKeyNameLength : 0)) << c.what;
        host.Uninstall();
    }
}

TEST(EncryptionCredentials, PasswordIsRedrawnUntilTheRuleHoldsAtMost64TimesNeverWithoutEnd) {
    // A blank, then a draw without a digit, then a good one.
    std::deque<std::uint8_t> script;
    for (const char* draw : {"Abc d1!efghi", "Abcdefgh!jkl", "Qu4rtz#Lid9x"}) {
        // Twelve characters and then twenty 0x7F, which the draw skips. The padding keeps the
        // start of each text at the start of a 32-byte chunk, so that a rejected draw does not eat
        // into the text of the next one.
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
    // One chunk more than the draws allowed, so the stop has to come from the limit on draws and
    // not from an empty script. Twelve times the letter a breaks the password rule, so no draw can
    // succeed.
    for (unsigned int i = 0; i < EC::kPasswordDraws + 1; ++i) {
        std::deque<std::uint8_t> chunk = bytesOf("aaaaaaaaaaaa", 32, 0x7F);
        never.insert(never.end(), chunk.begin(), chunk.end());
    }
    ScriptedHost spent(never);
    spent.Install();
    EXPECT_FALSE(OneButton::generateRandomPassword(password));
    // The string still held Qu4rtz#Lid9x from the first half; giving up has to clear it, or a
    // caller could go on with an old password.
    EXPECT_TRUE(password.empty());
    // A draw makes one request, so the number of requests is the number of draws.
    EXPECT_EQ(spent.calls, static_cast<int>(EC::kPasswordDraws));
    spent.Uninstall();
}

TEST(EncryptionCredentials, SeededDrawsAreUniformOverThe95Characters) {
    Sim::Scenario s;
    // The fixed seed makes the run repeatable, so the statistical bound below does not fail now
    // and then by chance.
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
        // Passwords come from the same stream but stay out of `seen`: those that break the rule
        // are thrown away, so their characters are not evenly spread.
        std::string password;
        ASSERT_TRUE(OneButton::generateRandomPassword(password));
        EXPECT_TRUE(Encryption::CheckPassword(password)) << "drawn password breaks the rule";
    }
    // 300 answers of 32 characters over 95 values give 9600 / 95, about 101 of each character. The
    // 32 has to agree with EC::kAnswerLength, which the loop above checks the answers against.
    const double expected = draws * 32.0 / 95.0;
    double chi = 0;
    for (int c = 0x20; c <= 0x7E; ++c) {
        // operator[] makes a character that was never drawn count as 0; it then adds 101 squared /
        // 101, about 101, to the sum by itself.
        const double d = seen[static_cast<char>(c)] - expected;
        chi += d * d / expected;
    }
    // 94 degrees of freedom: 150 is far beyond the 99.99th percentile.
    EXPECT_LT(chi, 150.0);
    host.Uninstall();
}



class FailingRandomSource : public OnHost {
public:
    // The budget of 40 runs out before the one-button setup has the random bytes it needs.
    FailingRandomSource() : OnHost([](Sim::Scenario& s) { s.randomBudget = 40; }) {}
};

TEST_F(FailingRandomSource, SendsNothingAndDoesNotHang) {
    const Core::OperationReturn ret = perform(Common::shared_ptr<Core::DeviceOperation>(new OneButton()), {});
    EXPECT_EQ(reason(ret), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_RANDOM_SOURCE_FAILED);
    // An empty record means the credentials are drawn before the first request: had the password
    // gone out first, a failing source would leave a controller half set up.
    EXPECT_TRUE(sent.empty());
}









// Base for controllers without a crypto officer password. The scenario as loaded has a plaintext
// first drive and an encrypted second one on the same array; tests that need a real return to the
// factory state use plainDrives() in their edit.
class NeverSetUp : public OnHost {
public:
    NeverSetUp() {}
    explicit NeverSetUp(const std::function<void(Sim::Scenario&)>& edit) : OnHost(edit) {}

protected:
    Core::OperationReturn oneButton(const std::vector<std::pair<const char*, std::string> >& arguments) {
        return perform(Common::shared_ptr<Core::DeviceOperation>(new OneButton()), arguments);
    }
    // Asks the operation's filter about the current controller. The result is empty when the
    // operation is offered, which the tests compare with "".
    std::string reasonOf(const Common::shared_ptr<Core::DeviceOperation>& op) const {
        return op->pFilter()->apply(controller).getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    }
};

// Without the encrypted drive a factory return needs no key name: a
// failed first setup really returns to the factory state.
void plainDrives(Sim::Scenario& s) {
    // The awaited key goes together with the encryption flags, since a plaintext drive has no
    // foreign key to wait for.
    Sim::LogicalDrive& second = s.controllers[0].arrays[0].logicalDrives[1];
    second.encryptionFlags = 0;
    second.awaitedKey.clear();
}

class NoEncryptedVolume : public NeverSetUp {
public:
    NoEncryptedVolume() : NeverSetUp(plainDrives) {}
};

// The setup commands in order: password, its login, recovery, key name,
// mode word, firmware lock.
const std::vector<std::uint32_t> kSetupCodes = {0x0C, 0x14, 0x15, 0x13, 0x0D, 0x11};

TEST_F(NeverSetUp, OneButtonSetsUpEncodesThePlaintextDriveAndLogsOut) {
    Common::shared_ptr<Core::DeviceOperation> op(new OneButton());
    ASSERT_EQ(reasonOf(op), "");
    // The list holds both drives, the encrypted one included. That one is left out when the encode
    // requests are sent, so two volumes here go with a single 0x10 below.
    ASSERT_EQ(OneButton::createVolumeList(controller).size(), 2u);
    const Core::OperationReturn ret = oneButton({{CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE}});
    ASSERT_EQ(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(ret);
    // The second drive is encrypted already: one encode, keeping data (kind 4).
    std::vector<std::uint32_t> expected = kSetupCodes;
    expected.push_back(0x10);
    EXPECT_EQ(codes(), expected);
    EXPECT_EQ(sent.back().data[20], 4);
    EXPECT_EQ(sent.back().data[24], 0);
    // Indexes into `sent` follow kSetupCodes: 4 is the mode word 0x0D and 5 the firmware lock
    // 0x11. In the mode word 1 turns encryption on, 2 selects the local key manager and 4 allows
    // plaintext volumes, so the word here is 1 + 2 = 3.
    EXPECT_EQ(sent[4].data[20], 3) << "local key manager, encryption on, no plaintext volumes";
    EXPECT_EQ(sent[5].data[20], 1) << "firmware left unlocked";
    // The one-button form closes its own session; the manual form on a single controller leaves it
    // open after success.
    EXPECT_FALSE(Encryption(arrayController()).IsLoggedIn());

    // Loading the state into a new host tells a setup the controller has stored from one that
    // lives in the memory of this run.
    const Sim::Encryption next = nextRun();
    EXPECT_EQ(next.mode, 3u);
    EXPECT_FALSE(next.cryptoDigest.empty());
    EXPECT_FALSE(next.localKeyDigest.empty());
    EXPECT_TRUE(next.recoverySet);
    EXPECT_FALSE(next.firmwareLocked);
    EXPECT_EQ(next.recoveryQuestion, std::string(Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion));
    // The fixed question fills its array: 255 printable characters, then the zero.
    ASSERT_EQ(next.recoveryQuestion.size(), 255u);
    for (char c : next.recoveryQuestion)
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << static_cast<int>(c);

    // The next run sees the setup and refuses a second one.
    rediscover();
    // The operation made before the setup is asked again: its verdict comes from the controller
    // handed to the filter, not from the time it was created.
    EXPECT_EQ(reasonOf(op), R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ENABLED);
}

// The drawn secrets are unknown to the test, so it cuts them out of the recorded payloads and then
// looks for them where they must not appear: in the state file, the returned attributes and the
// attributes of the controller.
TEST_F(NeverSetUp, DrawnValuesReachOnlyThePayloads) {
    const Core::OperationReturn ret = oneButton({});
    ASSERT_EQ(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(ret);
    ASSERT_EQ(codes(), kSetupCodes);
    typedef Payload::Layout::_ENCRYPTION_PASSWORD P;
    // Cut to the exact length: a zero byte of the field taken along would make the searches below
    // miss, and the test would pass without proving a thing. CheckPassword() further down confirms
    // that offset and length hit the password.
    const std::string password(reinterpret_cast<const char*>(sent[0].data.data() + P::bNewPassword.offset), EC::kPasswordLength);
    typedef Payload::Layout::_ENCRYPTION_LOCAL_KEK K;
    const std::string key(reinterpret_cast<const char*>(sent[3].data.data() + K::bLocalKEK.offset), EC::kKeyNameLength);
    typedef Payload::Layout::_ENCRYPTION_PASSWORD_RECOVERY_PARAMS Q;
    const std::string answer(reinterpret_cast<const char*>(sent[2].data.data() + Q::bAnswer.offset), EC::kAnswerLength);
    EXPECT_TRUE(Encryption::CheckPassword(password));
    const std::string kept = stateText();
    for (const std::string* secret : {&password, &key, &answer}) {
        EXPECT_EQ(kept.find(*secret), std::string::npos);
        for (Core::AttributeSource::const_iterator a = ret.beginAttribute(); a != ret.endAttribute(); ++a)
            EXPECT_EQ(a->second.text().find(*secret), std::string::npos);
        for (Core::AttributeSource::const_iterator a = controller->beginAttribute(); a != controller->endAttribute(); ++a)
            EXPECT_EQ(a->second.text().find(*secret), std::string::npos);
    }
}

// Encoding has to be asked for: with the argument absent the plaintext drive stays as it is and
// the setup still succeeds.
TEST_F(NeverSetUp, WithoutEncodeArgumentNothingIsEncoded) {
    ASSERT_EQ(status(oneButton({})), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(codes(), kSetupCodes);
}

// The encode value is judged after the six setup commands have gone out, so a bad one is found
// late and is followed by the factory return 0x12. The reported status stays that of the bad
// argument even though the return is refused.
TEST_F(NeverSetUp, BadEncodeValueIsRefusedAndUndone) {
    const Core::OperationReturn ret = oneButton({{CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA, "sometimes"}});
    EXPECT_EQ(status(ret), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA);
    std::vector<std::uint32_t> expected = kSetupCodes;
    expected.push_back(0x12);
    EXPECT_EQ(codes(), expected);
    // With an encrypted volume the controller refuses a factory return
    // without the key name; that refusal is not reported.
    EXPECT_EQ(nextRun().mode, 3u);
    // The session is closed although the keys and mode 3 remain.
    EXPECT_FALSE(Encryption(arrayController()).IsLoggedIn());
}

class FailingKeyName : public NeverSetUp {
public:
    FailingKeyName()
        : NeverSetUp([](Sim::Scenario& s) {
              // Plain drives let the factory return succeed, and 0x13 in failingSets makes the key
              // name request fail, the fourth of the setup.
              plainDrives(s);
              s.controllers[0].encryption.failingSets = {0x13};
          }) {}
};

// The refused 0x13 is in the record because requests are noted before they are answered. The mode
// word 0x0D and the firmware lock 0x11 are not sent any more; 0x12 follows at once and clears the
// password and the recovery question that 0x0C and 0x15 had set.
TEST_F(FailingKeyName, FirstSetupFailureStopsAndReturnsToFactory) {
    const Core::OperationReturn ret = oneButton({{CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE}});
    EXPECT_EQ(status(ret), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0C, 0x14, 0x15, 0x13, 0x12}));
    EXPECT_FALSE(Encryption(arrayController()).IsLoggedIn());
    const Sim::Encryption next = nextRun();
    EXPECT_EQ(next.mode, 0u);
    EXPECT_TRUE(next.cryptoDigest.empty());
    EXPECT_FALSE(next.recoverySet);
}

// The mode operation with setup type AUTO takes the same route as the one-button operation,
// including the undo, so a change to the order of setup requests has to show up in both tests.
TEST_F(FailingKeyName, AutomaticModeFormUndoesTheSameWay) {
    const Core::OperationReturn ret = perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionMode()),
                                              {{SAC::ATTR_NAME_ENCRYPTION_SETUP_TYPE, SAC::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO}});
    EXPECT_EQ(status(ret), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0C, 0x14, 0x15, 0x13, 0x12}));
    EXPECT_TRUE(nextRun().cryptoDigest.empty());
}

class RefusedSecondEncode : public NeverSetUp {
public:
    RefusedSecondEncode()
        : NeverSetUp([](Sim::Scenario& s) {
              // With the second drive in plaintext there are two drives to encode; the model
              // accepts the first and refuses the second.
              Sim::LogicalDrive& second = s.controllers[0].arrays[0].logicalDrives[1];
              second.encryptionFlags = 0;
              second.encodeRefused = true;
          }) {}
};

// After an accepted encode the data on that drive depends on the new keys, and a factory return
// would take the keys away. The failure is therefore reported without 0x12: the two 0x10 requests
// end the record, and mode 3 and the local key survive into the next run.
TEST_F(RefusedSecondEncode, FailureAfterAnAcceptedEncodeKeepsTheKeys) {
    const Core::OperationReturn ret = oneButton({{CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE}});
    EXPECT_EQ(status(ret), Status::ATTR_VALUE_STATUS_FAILURE);
    std::vector<std::uint32_t> expected = kSetupCodes;
    expected.insert(expected.end(), {0x10, 0x10});
    EXPECT_EQ(codes(), expected) << "no factory return once a drive is being encoded";
    EXPECT_FALSE(Encryption(arrayController()).IsLoggedIn());
    const Sim::Encryption next = nextRun();
    EXPECT_EQ(next.mode, 3u);
    EXPECT_FALSE(next.localKeyDigest.empty());
}

// The last code is the proof here: an undo would have put 0x12 after the refused 0x10.
TEST_F(RefusedSecondEncode, AutomaticModeFormReportsTheEncodeFailureWithoutUndo) {
    const Core::OperationReturn ret = perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionMode()),
                                              {{SAC::ATTR_NAME_ENCRYPTION_SETUP_TYPE, SAC::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO},
                                               {CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE}});
    EXPECT_EQ(status(ret), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(codes().back(), 0x10u);
    EXPECT_FALSE(Encryption(arrayController()).IsLoggedIn());
    EXPECT_EQ(nextRun().mode, 3u);
}

// Changes one attribute at a time on a tree whose two drives would both be listed, and expects the
// affected ones to drop out.
TEST_F(NeverSetUp, VolumeListLeavesOutDrivesThatMayNotBeEncoded) {
    namespace AR = Interface::StorageMod::Array;
    struct Case {
        const char* what;
        bool onArray;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"status not OK", false, LDN::ATTR_NAME_STATUS, LDN::ATTR_VALUE_STATUS_FAILED},
        {"caching volume", false, LDN::ATTR_NAME_CACHING_ASSOCIATION, LDN::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN},
        {"split mirror primary", true, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY},
        {"orphaned backup", true, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN},
        {"caching array", true, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE},
        {"array with a failed drive", true, AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE},
        {"array erasing", true, AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE},
        {"array transforming", true, AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case, since the attribute of the previous case would otherwise
        // still be on its device.
        rediscover();
        DevicePtr drive = logicalDrive("0");
        ASSERT_TRUE(drive.get());
        DevicePtr target = c.onArray ? arrayFinderUp(drive) : drive;
        target->Receive(Core::Attribute(c.name, Core::AttributeValue(std::string(c.value))));
        const Core::DeviceList list = OneButton::createVolumeList(controller);
        // A bad drive takes out itself and leaves its neighbour, 2 - 1 = 1; a bad array takes out
        // both, 2 - 2 = 0.
        const std::size_t expected = c.onArray ? 0u : 1u;   // both drives share the array
        EXPECT_EQ(list.size(), expected) << c.what;
        // The count alone would also pass if the wrong drive had been dropped, so the survivor is
        // checked by identity.
        for (const DevicePtr& d : list)
            EXPECT_NE(d.get(), drive.get()) << c.what;
    }
    rediscover();
    // The controller's own status outranks its drives: an unchanged tree lists both of them, and
    // with this one attribute none is left.
    controller->Receive(Core::Attribute(SAC::ATTR_NAME_STATUS, Core::AttributeValue(std::string("ATTR_VALUE_STATUS_FAILED"))));
    EXPECT_TRUE(OneButton::createVolumeList(controller).empty()) << "controller status not OK";
}

// The filter has to give the particular reason for each state, with LOGICAL_DRIVE_STATUS_NOT_OK as
// the answer for a status it does not know. An empty expected reason means that the operation is
// still offered.
TEST_F(NeverSetUp, OneButtonFilterRefusals) {
    namespace AR = Interface::StorageMod::Array;
    struct Case {
        const char* what;
        int where;   // 0 controller, 1 first drive, 2 its array
        const char* name;
        const char* value;
        const char* reason;
    };
    const Case cases[] = {
        {"one-button feature off", 0, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS,
         "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS_FALSE", R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED},
        {"already set up", 0, SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
         SAC::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE, R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ENABLED},
        {"erasing drive", 1, LDN::ATTR_NAME_STATUS, LDN::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE},
        {"recovering drive", 1, LDN::ATTR_NAME_STATUS, LDN::ATTR_VALUE_STATUS_RECOVERING,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
        {"expanding drive", 1, LDN::ATTR_NAME_STATUS, LDN::ATTR_VALUE_STATUS_EXPANDING, R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"drive initializing", 1, LDN::ATTR_NAME_STATUS, LDN::ATTR_VALUE_STATUS_RPI_QUEUED,
         R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING},
        {"drive in another state", 1, LDN::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_SOMETHING_ELSE",
         R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {"not a data array: its drives are passed over", 2, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE, ""},
    };
    Common::shared_ptr<Core::DeviceOperation> op(new OneButton());
    for (const Case& c : cases) {
        rediscover();
        DevicePtr drive = logicalDrive("0");
        ASSERT_TRUE(drive.get());
        DevicePtr target = c.where == 0 ? controller : c.where == 1 ? drive : arrayFinderUp(drive);
        // The array case also fails a drive, which gives the filter something to refuse if it
        // looked at it. The empty reason thus shows that the drives of a cache array are passed
        // over and do not merely happen to be OK.
        if (c.where == 2)
            drive->Receive(Core::Attribute(LDN::ATTR_NAME_STATUS, Core::AttributeValue(std::string(LDN::ATTR_VALUE_STATUS_FAILED))));
        target->Receive(Core::Attribute(c.name, Core::AttributeValue(std::string(c.value))));
        const Core::FilterReturn verdict = op->pFilter()->apply(controller);
        EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason) << c.what;
    }
    rediscover();
    controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS,
                                        Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS_FALSE"))));
    // Besides the reason the verdict carries a comment, and that text has to name the missing
    // feature.
    EXPECT_NE(op->pFilter()->apply(controller).getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT).find("FEAT_ONE_BUTTON is not enabled"),
              std::string::npos);
}

// The key manager class of the manual form depends only on there being no
// volume without its key; each manager's choice on its own feature.
TEST_F(NeverSetUp, ModeTreeOffersTheKeyManagerClassEvenWhenBothManagersAreOff) {
    namespace CAP = Interface::ZELTMod::Capability;
    // The tree alternates between class nodes, which name an attribute, and the nodes below them,
    // which carry a value for it. Without `value` this finds the class node of the attribute; with
    // one it finds the node of that value. An empty pointer means there is none.
    const auto childNamed = [](const Common::shared_ptr<Core::Capability>& parent, const std::string& attribute,
                               const char* value) -> Common::shared_ptr<Core::Capability> {
        for (auto c = parent->beginChild(); c != parent->endChild(); ++c) {
            if (value == nullptr && (*c)->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME) == attribute)
                return *c;
            if (value != nullptr && (*c)->getValueFor(attribute) == value)
                return *c;
        }
        return Common::shared_ptr<Core::Capability>();
    };
    // The values offered under the key manager class, "-" when it is absent.
    const auto keyManagers = [&](bool ofTheModeOperation) {
        // The mode operation keeps the key manager class below the manual setup type, while the
        // key manager operation has it directly under its root. The operation is a temporary that
        // is gone after this statement; `root` holds on to the tree it returned.
        const Common::shared_ptr<Core::Capability> root =
            ofTheModeOperation ? Operations::WriteSetEncryptionMode().getCapabilityPtr(controller)
                               : Operations::WriteSetEncryptionModeKeyManager().getCapabilityPtr(controller);
        Common::shared_ptr<Core::Capability> parent = root;
        if (ofTheModeOperation) {
            const Common::shared_ptr<Core::Capability> setup = childNamed(root, SAC::ATTR_NAME_ENCRYPTION_SETUP_TYPE, nullptr);
            // A missing step hands its empty pointer on, so that the walk ends in "-" and not in a
            // null dereference.
            parent = setup ? childNamed(setup, SAC::ATTR_NAME_ENCRYPTION_SETUP_TYPE, SAC::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL) : setup;
        }
        const Common::shared_ptr<Core::Capability> managers =
            parent ? childNamed(parent, SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, nullptr) : parent;
        if (!managers)
            return std::string("-");
        // An empty string from here on means that the class exists without a choice, which is a
        // different outcome from "-".
        std::string values;
        // The order of the nodes counts: with both features on, local has to come before remote to
        // match "local remote ".
        for (auto i = managers->beginChild(); i != managers->endChild(); ++i)
            values += (*i)->getValueFor(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) == SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE
                          ? "local "
                          : "remote ";
        return values;
    };
    const std::string localOff = "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE_FALSE";
    const std::string remoteOff = "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE_FALSE";
    const struct {
        std::string local, remote;
        const char* mode;
        const char* keyManager;
    } cases[] = {
        {"", "", "local remote ", "local remote "},
        {localOff, "", "remote ", "remote "},
        {"", remoteOff, "local ", "local "},
        // Both off: the mode operation offers the class empty; the key
        // manager operation offers none.
        {localOff, remoteOff, "", "-"},
    };
    for (const auto& c : cases) {
        rediscover();
        // An empty entry leaves the feature as discovered; the first case expects both managers to
        // be on in that state.
        if (!c.local.empty())
            controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE, Core::AttributeValue(c.local)));
        if (!c.remote.empty())
            controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE, Core::AttributeValue(c.remote)));
        EXPECT_EQ(keyManagers(true), c.mode) << c.local << c.remote;
        EXPECT_EQ(keyManagers(false), c.keyManager) << c.local << c.remote;
    }
    // A volume without its key: no key manager class, whatever the features.
    find(LDN::ATTR_VALUE_TYPE_LOGICAL_DRIVE)
        ->Receive(Core::Attribute(LDN::ATTR_NAME_STATUS, Core::AttributeValue(std::string(LDN::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY))));
    // The last tree still has both features off, where the class was offered empty a moment ago.
    // Getting "-" instead of "" is thus the work of the keyless volume.
    EXPECT_EQ(keyManagers(true), "-");
}

// The manual form of the mode operation on a controller never set up.
TEST_F(NoEncryptedVolume, ManualFirstSetupChecksInOrderAndUndoesFailures) {
    const char* const on = SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE;
    const char* const local = SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE;
    // `reasonOrArgument` is compared with the argument name when the status is ARGUMENT_MISSING
    // and with the failure reason otherwise.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string> > arguments;
        const char* status;
        const char* reasonOrArgument;
        std::vector<std::uint32_t> codes;
    };
    // The codes show how far each attempt came. A missing or bad password is found before the
    // first setup request, so just the undo 0x12 goes out; a missing or empty key name is found
    // after the password 0x0C and the login 0x14. An absent name is a missing argument, while an
    // empty one is a failure of size.
    const Case cases[] = {
        {"no password", {{SAC::ATTR_NAME_ENCRYPTION_ENABLED, on}}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
         CAC::ATTR_NAME_NEW_PASSWORD, {0x12}},
        {"password with a blank", {{CAC::ATTR_NAME_NEW_PASSWORD, "Birch 4!wood"}}, Status::ATTR_VALUE_STATUS_FAILURE,
         CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD, {0x12}},
        {"local name needed", {{CAC::ATTR_NAME_NEW_PASSWORD, "Birch#4wood"}, {SAC::ATTR_NAME_ENCRYPTION_ENABLED, on},
                               {SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, local}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_KEK_NAME, {0x0C, 0x14, 0x12}},
        {"empty name", {{CAC::ATTR_NAME_NEW_PASSWORD, "Birch#4wood"}, {SAC::ATTR_NAME_ENCRYPTION_ENABLED, on},
                        {SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, local}, {CAC::ATTR_NAME_KEK_NAME, ""}},
         Status::ATTR_VALUE_STATUS_FAILURE, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_KEYNAME_SIZE, {0x0C, 0x14, 0x12}},
        // Last: it leaves the controller set up. Eight characters pass; no
        // key manager argument keeps the reported one (remote here).
        {"no name needed without a key manager argument", {{CAC::ATTR_NAME_NEW_PASSWORD, "short1!A"}, {SAC::ATTR_NAME_ENCRYPTION_ENABLED, on}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "", {0x0C, 0x14, 0x0D}},
    };
    for (const Case& c : cases) {
        // Drops the login records of the case before, so that a session seen below was opened by
        // this case.
        Encryption::ClearAllRecords();
        rediscover();
        const Core::OperationReturn ret =
            perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionMode()), c.arguments);
        EXPECT_EQ(status(ret), c.status) << c.what;
        const std::string detail = std::string(c.status) == Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING
                                       ? ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)
                                       : reason(ret);
        EXPECT_EQ(detail, c.reasonOrArgument) << c.what;
        EXPECT_EQ(codes(), c.codes) << c.what;
        // Success keeps the session for further commands; a failed first setup ends it along with
        // the undo.
        EXPECT_EQ(Encryption(arrayController()).IsLoggedIn(), std::string(c.status) == Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
    }
    // Mode word 1 is encryption on without the local bit 2, so the remote manager was kept.
    EXPECT_EQ(sent.back().data[20], 1);
}

// Compared with the one-button order, recovery 0x15 and firmware lock 0x11 are absent, and the key
// name 0x13 still precedes the mode word 0x0D.
TEST_F(NoEncryptedVolume, ManualLocalSetupIsSeenByTheNextRunAndStaysLoggedIn) {
    const Core::OperationReturn ret = perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionMode()),
                                              {{CAC::ATTR_NAME_NEW_PASSWORD, "Birch#4wood"},
                                               {SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE},
                                               {SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE},
                                               {CAC::ATTR_NAME_KEK_NAME, "Meadow-Key-0042"}});
    ASSERT_EQ(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(ret);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0C, 0x14, 0x13, 0x0D}));
    EXPECT_EQ(sent.back().data[20], 3);
    EXPECT_TRUE(Encryption(arrayController()).IsLoggedIn());
    const Sim::Encryption next = nextRun();
    EXPECT_EQ(next.mode, 3u);
    EXPECT_FALSE(next.localKeyDigest.empty());
    // The test chose the key name and the password itself, so it can search for them as they
    // stand: the state file may hold digests of them but not the text.
    EXPECT_EQ(stateText().find("Meadow-Key-0042"), std::string::npos);
    EXPECT_EQ(stateText().find("Birch#4wood"), std::string::npos);
    // The password flag is read from a new tree, as the next invocation would find it.
    rediscover();
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET));
}

class RemoteKeyServer : public NeverSetUp {
public:
    // `retrieval` is captured by value because the edit outlives this constructor: nextRun() calls
    // the stored function again when the parameter is long gone. The default 3 lets the retrieval
    // of a remote key go ahead, while 1 is refused.
    explicit RemoteKeyServer(std::uint8_t retrieval = 3)
        : NeverSetUp([retrieval](Sim::Scenario& s) {
              plainDrives(s);
              s.controllers[0].encryption.keyRetrieval = retrieval;
              s.controllers[0].encryption.keyConnection = 1;
          }) {}
    // STANDALONE_MODE_ENABLED_FALSE selects the remote key manager, so `name` is a key to be
    // fetched and not one to be set.
    Core::OperationReturn setUpRemote(const std::string& name) {
        return perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionMode()),
                       {{CAC::ATTR_NAME_NEW_PASSWORD, "Birch#4wood"},
                        {SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE},
                        {SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE},
                        {CAC::ATTR_NAME_KEK_NAME, name}});
    }
};

// For a remote key 0x0A takes the place of the local 0x13. The mode word 0x0D comes after it, so
// encryption is not turned on before the key has been delivered.
TEST_F(RemoteKeyServer, KnownKeyIsDeliveredAfterPollsThenTheModeIsWritten) {
    const Core::OperationReturn ret = setUpRemote("Lantern-Vault-7");
    ASSERT_EQ(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(ret);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0C, 0x14, 0x0A, 0x0D}));
    EXPECT_EQ(sent.back().data[20], 1) << "remote key manager, encryption on";
    EXPECT_EQ(nextRun().mode, 1u);
}

// The requests are the same up to 0x0A. The key is not found, so the mode word 0x0D is held back
// and 0x12 undoes the setup: the next run finds no password, and the session is closed.
TEST_F(RemoteKeyServer, UnknownKeyFailsAndTheFirstSetupIsUndone) {
    const Core::OperationReturn ret = setUpRemote("Nobody-Holds-It");
    EXPECT_EQ(reason(ret), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0C, 0x14, 0x0A, 0x12}));
    EXPECT_TRUE(nextRun().cryptoDigest.empty());
    EXPECT_FALSE(Encryption(arrayController()).IsLoggedIn());
}

class RemoteKeyNeeded : public RemoteKeyServer {
public:
    RemoteKeyNeeded() : RemoteKeyServer(1) {}
};

// The same name succeeds with the default retrieval value, so the refusal comes from the retrieval
// status alone. The absent 0x0A shows that this check stands before the key is asked for, though
// after password and login, which is why 0x12 follows.
TEST_F(RemoteKeyNeeded, KeyManagerCheckComesBeforeNameAndMode) {
    const Core::OperationReturn ret = setUpRemote("Lantern-Vault-7");
    EXPECT_EQ(reason(ret), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0C, 0x14, 0x12}));
}

// Two controllers never set up, set up from the root in one run.
class TwoControllers : public NeverSetUp {
public:
    TwoControllers()
        : NeverSetUp([](Sim::Scenario& s) {
              plainDrives(s);
              // A copy made after plainDrives(), so both controllers have plaintext drives. The
              // serial must differ because ids() uses it as the key of its map. The refusal of
              // 0x0D is set on the copy alone, so the first controller can finish its setup.
              Sim::Controller second = s.controllers[0];
              second.serial = "VK8IS0E7U9P2";
              second.slot = 1;
              second.pci.address = "0000:04:00.0";
              second.encryption.failingSets = {0x0D};
              s.controllers.push_back(second);
          }) {}
    Core::OperationReturn setUpAll(const std::string& password, const std::vector<std::string>& ids) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetEncryptionModeServer());
        // The same argument name is given once per controller; the operation runs on the root and
        // finds its targets by these ids.
        for (const std::string& id : ids)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id))));
        const std::vector<std::pair<const char*, std::string> > arguments = {
            {CAC::ATTR_NAME_NEW_PASSWORD, password},
            {CAC::ATTR_NAME_KEK_NAME, "Meadow-Key-0042"},
            {SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE},
            {SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE},
            {SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE}};
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return root->perform(op);
    }
    // The unique ids in the scenario's order (by serial number).
    std::vector<std::string> ids() const {
        Core::DeviceList controllers;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, controllers);
        // The map sorts by serial number. A test that means the scenario's first controller by
        // ids()[0] depends on that serial sorting before the second one's.
        std::map<std::string, std::string> bySerial;
        for (const DevicePtr& c : controllers)
            bySerial[c->getValueFor(SAC::ATTR_NAME_CONTROLLER_SERIAL_NUMBER)] = c->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
        std::vector<std::string> out;
        for (const auto& entry : bySerial)
            out.push_back(entry.second);
        return out;
    }
    // Packs two facts into one number per controller: the mode in the low bits and 0x100 when a
    // password is set. Mode 3 with a password gives 0x103, the factory state gives 0. nextRun()
    // would show the first controller alone.
    std::vector<std::uint32_t> modes() const {
        Sim::Host next(scenario(edit));
        std::string error;
        EXPECT_TRUE(next.AttachState(state, error)) << error;
        std::vector<std::uint32_t> out;
        for (const Sim::Controller& c : next.Model().controllers)
            out.push_back(c.encryption.mode + (c.encryption.cryptoDigest.empty() ? 0 : 0x100));
        return out;
    }
};

TEST_F(TwoControllers, FirstStaysSetUpSecondIsUndoneAndItsFailureReported) {
    // The second refuses the mode word.
    const std::vector<std::string> both = ids();
    ASSERT_EQ(both.size(), 2u);
    // The unknown id adds no request of its own. The first controller's four codes stand without
    // an undo, and the second's refused 0x0D is followed by 0x12: a failure is undone on the
    // controller where it happened and leaves the earlier one set up.
    const Core::OperationReturn ret = setUpAll("Birch#4wood", {"no-such-controller", both[0], both[1]});
    EXPECT_EQ(status(ret), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0C, 0x14, 0x13, 0x0D, 0x0C, 0x14, 0x13, 0x0D, 0x12}));
    // The first: password kept, mode 3; the second: back to factory.
    EXPECT_EQ(modes(), (std::vector<std::uint32_t>{0x103, 0}));
    // Unlike the manual form on a single controller, this one leaves no session open on the
    // controller checked here.
    EXPECT_FALSE(Encryption(arrayController()).IsLoggedIn());
}

// Nothing but lower-case letters breaks the password rule. The check comes before a controller is
// touched, so not even the 0x12 is sent that the manual form sends after a bad password.
TEST_F(TwoControllers, BadPasswordSendsNothingAnywhere) {
    const Core::OperationReturn ret = setUpAll("weakpassword", ids());
    EXPECT_EQ(reason(ret), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
    EXPECT_TRUE(sent.empty());
}


// A controller already set up: password known to the tests, local key manager and encryption on, 2
// + 1 = 3. The cache and retry values are the starting point of the key cache test. The second
// drive keeps its awaited foreign key, which the import test needs.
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
    // ASSERT_TRUE returns from this helper but not from the test that called it, so after a failed
    // login the test goes on and further checks may fail as a result.
    void logIn() {
        std::string password = "Quill#Fern204";
        ASSERT_TRUE(Encryption(arrayController()).Login(Encryption::ROLE_CRYPTO, password));
        // Removes the login request, so that codes() and the indexes into `sent` begin with the
        // operation under test.
        sent.clear();
    }
};

// The controller is in local mode already, so asking for local writes the key name 0x13 and leaves
// out the mode word 0x0D. The limits offered for a name in this mode are 10 and 32.
TEST_F(SetUpController, KeyManagerSameModeSendsNoModeAndNamesFollowTheMode) {
    logIn();
    Common::shared_ptr<Core::DeviceOperation> keyManager(new Operations::WriteSetEncryptionModeKeyManager());
    const Core::OperationReturn same =
        perform(keyManager, {{SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE},
                             {CAC::ATTR_NAME_KEK_NAME, "Meadow-Key-0042"}});
    EXPECT_EQ(status(same), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(same);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x13}));

    Common::shared_ptr<Core::Capability> tree = Operations::WriteSetEncryptionModeKeyName().getCapabilityPtr(controller);
    // Ends the test before beginChild() is dereferenced if the tree has no entry.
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
    // The old word 3 plus the mixed volumes bit 4 is 7, so the local manager and encryption stay
    // as they were. A word built from the argument alone would have turned both off.
    EXPECT_EQ(sent[0].data[20], 7);
    EXPECT_EQ(nextRun().mode, 7u);
}

TEST_F(SetUpController, EnableSwitchesOnlyTheOnBitAndNamesTheKeyFirst) {
    logIn();
    Common::shared_ptr<Core::DeviceOperation> off(new Operations::WriteSetEncryptionModeEnable());
    // Turning encryption off takes 1 from the word 3 and needs no key name. The bit of the local
    // manager stays, so that turning encryption on again leads back to 3.
    const Core::OperationReturn offRet = perform(off, {{SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE}});
    ASSERT_EQ(status(offRet), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(offRet);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x0D}));
    EXPECT_EQ(sent[0].data[20], 2) << "local key manager kept, encryption off";
    EXPECT_EQ(nextRun().mode, 2u);

    sent.clear();
    Common::shared_ptr<Core::DeviceOperation> on(new Operations::WriteSetEncryptionModeEnable());
    const Core::OperationReturn onRet = perform(on, {{SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE},
                                                     {CAC::ATTR_NAME_KEK_NAME, "Meadow-Key-0042"}});
    ASSERT_EQ(status(onRet), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(onRet);
    // The key is named while encryption is still off, and the mode word that turns it on follows.
    // sent[1] is therefore the mode word, 2 + 1 = 3.
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x13, 0x0D}));
    EXPECT_EQ(sent[1].data[20], 3);
    EXPECT_EQ(nextRun().mode, 3u);
    EXPECT_EQ(stateText().find("Meadow-Key-0042"), std::string::npos);
}

// The mode and key-name operations name their one required argument when
// it is missing and send nothing.
TEST_F(SetUpController, AMissingArgumentIsNamedAndNothingIsSent) {
    // Logged in, so that the missing argument is what stops the operation and not a missing
    // session.
    logIn();
    struct Case {
        Common::shared_ptr<Core::DeviceOperation> op;
        const char* argument;
    };
    const Case cases[] = {
        {Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionModeEnable()), SAC::ATTR_NAME_ENCRYPTION_ENABLED},
        {Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionModeKeyManager()),
         SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED},
        {Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionModeKeyName()), CAC::ATTR_NAME_KEK_NAME},
        {Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionModeMixedVols()),
         SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED},
        {Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionKEK()), CAC::ATTR_NAME_KEK_NAME},
    };
    for (const Case& c : cases) {
        // Keeps a request sent in one case from being charged to the next.
        sent.clear();
        const Core::OperationReturn ret = perform(c.op, {});
        EXPECT_EQ(status(ret), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING) << c.op->name();
        EXPECT_EQ(ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), c.argument) << c.op->name();
        EXPECT_TRUE(codes().empty()) << c.op->name();
    }
}

// A controller set up with the remote key manager (mode word 1).
class RemoteSetUpController : public SetUpController {
public:
    // Changes the model after the scenario was built and before SetUp() installs the host, so the
    // first discovery sees mode 1 already. `edit` still says 3; when nextRun() reads 1, the value
    // comes from the state file.
    RemoteSetUpController() { sim.Model().controllers[0].encryption.mode = 1; }
};

// Without a fresh mode the key manager is only a guess: local would name a
// local key on a controller that uses the remote one.
TEST_F(RemoteSetUpController, MasterKeyNameSendsNoNameOnAGuessedModeWhenTheIdentifyReadFails) {
    logIn();
    // Proves the starting point while reads still work: on a controller in local mode a guess of
    // local would be right and the test would show nothing.
    ASSERT_FALSE(Encryption(arrayController()).IsKeyModeLocal());
    // Set after discovery and login, so that those go undisturbed; from here on the operation
    // cannot learn the mode afresh.
    sim.Model().controllers[0].failingReads = {0x11};
    const Core::OperationReturn ret =
        perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionKEK()), {{CAC::ATTR_NAME_KEK_NAME, "Meadow-Key-0042"}});
    EXPECT_NE(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS);
    // Neither the local 0x13 nor the remote 0x0A goes out: an unknown mode ends the operation
    // before it picks one.
    EXPECT_TRUE(codes().empty());
    EXPECT_EQ(nextRun().mode, 1u);
}

TEST_F(SetUpController, KeyCacheFlagsAndLenientlyReadRetryNumbers) {
    logIn();
    struct Case {
        std::vector<std::pair<const char*, std::string> > arguments;
        const char* status;
        std::uint32_t flags;
        std::uint16_t attempts;
    };
    // The cases share one controller and are not reset in between. The first keeps the scenario's
    // 9 attempts, the second brings the flags to 0, and the later ones, which give no flag, expect
    // 0 as well. Narrowing to 16 bits gives 70000 - 65536 = 4464 and -1 + 65536 = 65535; text
    // without a leading number gives 0.
    const Case cases[] = {
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, CAC::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0x7, 9},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, CAC::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE},
          {CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, "12"}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0, 12},
        // Read in the manner of atoi into 16 bits, whatever the offered limits.
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, "70000"}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0, 4464},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, "-1"}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0, 65535},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, " 7x"}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0, 7},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, "many"}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0, 0},
        {{{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, "maybe"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 0, 0},
    };
    for (const Case& c : cases) {
        sent.clear();
        const Core::OperationReturn ret =
            perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionLocalKEKCache()), c.arguments);
        EXPECT_EQ(status(ret), c.status);
        if (std::string(c.status) != Status::ATTR_VALUE_STATUS_SUCCESS) {
            // A refused value sends no request, so `flags` and `attempts` of that case have
            // nothing to be compared with.
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(codes(), (std::vector<std::uint32_t>{0x0E}));
        EXPECT_EQ(sent[0].data[20], c.flags);
        // The attempts travel as 16 bits, low byte first: 4464 is 0x1170, so byte 24 holds 0x70
        // and byte 25 holds 0x11.
        EXPECT_EQ(sent[0].data[24] | (sent[0].data[25] << 8), c.attempts);
    }
}

TEST_F(SetUpController, KeyNameFilterStopsAtTheEncryptionOffDriveYetJudgesTheKeylessOnesBeforeIt) {
    logIn();
    const char* const withoutKey = LDN::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY;
    const char* const encryptionOff = LDN::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF;
    struct Case {
        const char* first;    // status of the array's first logical drive
        const char* second;   // and of its second
        const char* enabled;
        const char* reason;   // "" when offered
    };
    // The filter walks the drives in order and ends at one whose encryption is off. In the second
    // case the keyless drive comes after it and is not judged; in the first it comes before and
    // causes the refusal. With encryption disabled the same pair gives the other reason, while a
    // keyless drive beside an OK one is no obstacle.
    const Case cases[] = {
        {withoutKey, encryptionOff, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE, R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK},
        {encryptionOff, withoutKey, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE, ""},
        {withoutKey, encryptionOff, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE, R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES},
        {withoutKey, LDN::ATTR_VALUE_STATUS_OK, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE, ""},
    };
    for (const Case& c : cases) {
        rediscover();
        const Core::DeviceList arrays = arrayFinder(controller);
        ASSERT_FALSE(arrays.empty());
        const Core::DeviceList drives = logicalDriveFinder(arrays.front());
        // The first drive and the one after it are both written below, so two must be there before
        // std::next() is dereferenced.
        ASSERT_GE(drives.size(), 2u);
        auto set = [](const DevicePtr& d, const char* name, const char* value) {
            d->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
        };
        set(drives.front(), LDN::ATTR_NAME_STATUS, c.first);
        set(*std::next(drives.begin()), LDN::ATTR_NAME_STATUS, c.second);
        set(controller, SAC::ATTR_NAME_ENCRYPTION_ENABLED, c.enabled);
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetEncryptionKEK());
        const Core::FilterReturn v = op->pFilter()->apply(controller);
        // A verdict that offers the operation counts as "" here without being asked for a reason.
        EXPECT_EQ(v ? std::string() : v.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason) << c.first << " " << c.second;
    }
}

TEST_F(SetUpController, ForeignKeyImportReachesTheWaitingDrive) {
    logIn();
    // The wrong name goes first: it must be refused, and the refusal must not stop the right name
    // from being accepted afterwards.
    const Core::OperationReturn wrong = perform(
        Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionForeignLocalKeyImport()), {{CAC::ATTR_NAME_KEK_NAME, "Nobody-Holds-It"}});
    EXPECT_EQ(status(wrong), Status::ATTR_VALUE_STATUS_FAILURE);
    const Core::OperationReturn right = perform(
        Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionForeignLocalKeyImport()), {{CAC::ATTR_NAME_KEK_NAME, "Harbor-Foreign-3"}});
    EXPECT_EQ(status(right), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(right);
    // nextRun() returns the encryption part of the controller and no drives, so the state is
    // loaded into a host here by hand. The awaited key of the second drive is empty once the
    // import has reached it.
    Sim::Host next(scenario(edit));
    std::string error;
    ASSERT_TRUE(next.AttachState(state, error)) << error;
    EXPECT_TRUE(next.Model().controllers[0].arrays[0].logicalDrives[1].awaitedKey.empty());
}


TEST_F(SetUpController, ServerNameNeedsNoLoginAndSendsTheTextAsGiven) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetEncryptionSetServerName());
    // logIn() is not called in this test, so the filter is asked without a session.
    EXPECT_TRUE(static_cast<bool>(op->pFilter()->apply(controller))) << "offered with nobody logged in";
    struct Case {
        std::vector<std::pair<const char*, std::string> > arguments;
        const char* status;
        bool sent;
    };
    // An empty name is a value and is sent; leaving the argument out is an error and sends
    // nothing.
    const Case cases[] = {
        {{{CAC::ATTR_NAME_ENCRYPTION_SERVER_NAME, "keys.example"}}, Status::ATTR_VALUE_STATUS_SUCCESS, true},
        {{{CAC::ATTR_NAME_ENCRYPTION_SERVER_NAME, ""}}, Status::ATTR_VALUE_STATUS_SUCCESS, true},
        {{}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, false},
    };
    for (const Case& c : cases) {
        sent.clear();
        const Core::OperationReturn ret = perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionSetServerName()),
                                                  c.arguments);
        EXPECT_EQ(status(ret), c.status) << reason(ret);
        EXPECT_EQ(codes(), c.sent ? std::vector<std::uint32_t>{0x0B} : std::vector<std::uint32_t>{});
    }
}

TEST_F(SetUpController, RescanNeedsRemoteMode) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetEncryptionRescanKeys());
    EXPECT_EQ(op->pFilter()->apply(controller).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE);
    // The filter decides what is offered, and performing the operation directly does not repeat
    // that check: 0x18 goes out although the filter has just refused in local mode.
    EXPECT_EQ(status(perform(op, {})), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x18}));
}

} // namespace
