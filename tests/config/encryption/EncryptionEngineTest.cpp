// The encryption engine on a controller of the simulated host: the request
// bytes of the set family, the login state on the simulated clock, the
// password rule, capabilities, the master-key name polls, and the login,
// logout and password change operations.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "config/ConfigModule.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionNames.h"
#include "config/encryption/WriteSetEncryptionLogin.h"
#include "config/encryption/WriteSetEncryptionLogout.h"
#include "config/encryption/WriteSetEncryptionPasswords.h"
#include "core/SecretAttributes.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/Port.h"
#include "tests/command/CissSimHost.h"

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

// Both constants must match the passwords written into the JSON of scenario() letter for letter,
// since the simulated engine checks logins against those. At 12 and 11 characters they are shorter
// than the 16-byte password field, so zero fill shows up in the request bytes.
const char* const kCrypto = "Quartz#Lid42";
const char* const kUser = "Maple!Ray77";

// The fields given after the default ones; roleCapabilities given there
// takes the default's place.
std::string scenario(const std::string& encryption) {
    // The search is on raw text, so the quoted key must be spelled exactly this way to suppress
    // the default. The three words belong to the crypto role, the user role and nobody logged in,
    // in that order: all bits, 0x100000 and none.
    const std::string roles = encryption.find("\"roleCapabilities\"") == std::string::npos
                                  ? R"(, "roleCapabilities": [4294967295, 1048576, 0])"
                                  : "";
    // The extra fields are pasted straight behind the last default field, so a non-empty argument
    // must start with a comma and leave the braces balanced. The tail closes the encryption
    // object, the controller, the array and the document.
    return R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "transport": "ciss", "encryption": {"engine": true, "cryptoPassword": "Quartz#Lid42", "userPassword": "Maple!Ray77")" +
           roles + encryption + "}}]}";
}

// One sent set request of the family: its block and payload.
struct SetRequest {
    std::vector<std::uint8_t> cdb;
    // A copy of the payload, so tests can inspect it after the command's own buffer is gone.
    std::vector<std::uint8_t> data;
};

// Used as an ordinary object and not through TEST_F, because the scenario fields differ from case
// to case and one test may need several hosts in turn. onHost() drives its set-up and tear-down by
// hand.
class EncryptionOnHost : public CissSim::Test {
public:
    explicit EncryptionOnHost(const std::string& fields = "") : CissSim::Test(CissSim::ScenarioOf(scenario(fields))) {}
    // gtest declares TestBody pure virtual; the empty body makes the class concrete so that
    // onHost() can create it.
    void TestBody() override {}

    void SetUp() override {
        CissSim::Test::SetUp();
        // Login records outlive the Encryption objects that made them, so they are cleared here
        // and again in TearDown. Without this a login from one case would still count in the next.
        Encryption::ClearAllRecords();
        root = Schema::ModRoot::Create();
        controller = Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
            CissSim::Handle("CTRL-S1", "CISS:0000000000000000", "ARRAY_CONTROLLER"), false, 32, 128, "S1"));
        // The unique id repeats the serial S1 of the scenario's controller.
        controller->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(std::string("S1"))));
        root->receive(Schema::DevicePtr(controller));
        // Sets are recorded with their payload, then answered by the engine.
        const Sim::Handler engine = sim.Controllers().BmicHandler(true, 0x1E);
        // The previous handler is fetched first and captured by value, so the wrapper hands on to
        // it and not to itself. Recording comes before the answer, which means refused requests
        // land in sent as well.
        sim.Controllers().RegisterBmic(true, 0x1E, [this, engine](Sim::Request& r, Sim::Answer& a) {
            sent.push_back({r.command.cdb, std::vector<std::uint8_t>(r.command.data, r.command.data + r.command.dataLength)});
            engine(r, a);
        });
    }
    void TearDown() override {
        Encryption::ClearAllRecords();
        CissSim::Test::TearDown();
    }

    // Builds a new object on every call. Tests can chain calls such as login and then GetPassword
    // on separate objects because the login state is kept outside them.
    Encryption engine() { return Encryption(*controller); }
    bool login(Encryption::eRole role, const char* password) {
        // Login takes a modifiable string and empties it on success, so the constant is copied
        // into a local first.
        std::string text(password);
        return engine().Login(role, text);
    }
    // The simulated clock counts milliseconds; nothing really waits.
    void advance(std::uint64_t seconds) { sim.SimClock().Advance(seconds * 1000); }
    std::uint32_t word(const SetRequest& s, std::size_t offset) {
        // Reads four bytes with the lowest first: 02 01 04 03 gives 0x03040102. The top byte is
        // widened to unsigned before the shift, as a value of 0x80 or more would otherwise move
        // into the sign bit of an int. The caller must make sure that offset + 3 lies inside the
        // payload.
        return s.data[offset] | (s.data[offset + 1] << 8) | (s.data[offset + 2] << 16) | (std::uint32_t(s.data[offset + 3]) << 24);
    }
    std::string text(const SetRequest& s, std::size_t offset, std::size_t size) {
        // Builds the string from a byte range, so embedded zeros are kept and can be compared. The
        // range must lie within the payload.
        return std::string(s.data.begin() + offset, s.data.begin() + offset + size);
    }
    std::size_t sensesOfClass(std::uint8_t cls) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < Sent(); ++i)
            n += At(i).cdb.size() > 6 && At(i).cdb[0] == 0x26 && At(i).cdb[6] == 0x1E && At(i).cdb[5] == cls;
        return n;
    }
    // Reads the attribute text alone; tests that care whether the status is present at all ask
    // hasAttribute() instead.
    std::string loginStatus() { return controller->getValueFor(CAC::ATTR_NAME_ENCRYPTION_LOGIN_STATUS); }

    Schema::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
    // Holds set requests in the order sent, logins included. Tests therefore clear it after
    // logging in, so that index 0 is the request they examine.
    std::vector<SetRequest> sent;
};

template <typename Body>
void onHost(const std::string& fields, Body body) {
    EncryptionOnHost t(fields);
    t.SetUp();
    // A failed ASSERT inside the body returns from the lambda alone, so TearDown still runs and a
    // table-driven test goes on with its next case.
    body(t);
    t.TearDown();
}

std::string padded(const std::string& text, std::size_t size) {
    // Cuts first and fills afterwards: a 40-character text at size 32 becomes 32 characters with
    // no terminator, while a 12-character one at size 16 gets four zeros.
    std::string out = text.substr(0, size);
    out.resize(size, '\0');
    return out;
}

// Runs one table row per set method and compares the command block, the login fields and the
// method's own fields with bytes written out by hand. A new set method can be covered by adding a
// row.
TEST(EncryptionCommandSet, EverySetCarriesItsCodeLoginAndFields) {
    typedef std::function<void(Encryption&, Core::OperationReturn&)> Call;
    struct Case {
        const char* what;
        Call call;
        std::uint8_t code;
        // The usual layout is a 16-byte password at 0 and a 4-byte role at 16. The two role
        // commands turn it round, with the role at 0 and the password at 4. Either way 20 bytes
        // are used, so the method's own fields begin at 20.
        int passwordAt;   // -1: no login fields
        int roleAt;
        std::size_t fieldAt;
        // Compared over its own length only, so a row has to spell out trailing zeros when they
        // matter.
        std::string field;   // bytes expected at fieldAt
    };
    // Forty characters despite the name; the rows that use it expect 32, which proves the cut.
    const std::string k32(40, 'k');
    // Literals with zeros need an explicit length, or the string would end at the first one.
    // Numbers go out lowest byte first, so 0x102 becomes 02 01. Field order may differ from
    // argument order: SetDriveOptions(9, 1, 2, 1) sends 1 and 2 as 16-bit values, then 9, then 1.
    // Four rows share code 0x10 and differ in their first word: 4, 8, 0x10 and 1. LockFirmware
    // sends the opposite of its flag, 0 for true and 1 for false.
    const Case cases[] = {
        {"ikek", [](Encryption& e, Core::OperationReturn& r) { e.SetIKEKName("RemoteKeyA", r); }, 0x0A, 0, 16, 20, padded("RemoteKeyA", 64)},
        {"server", [](Encryption& e, Core::OperationReturn& r) { e.SetServerName("keys.example", r); }, 0x0B, -1, -1, 0, padded("keys.example", 64)},
        {"mode", [](Encryption& e, Core::OperationReturn& r) { e.SetMode(false, true, true, true, r); }, 0x0D, 0, 16, 20, std::string("\x07\0\0\0", 4)},
        {"cache", [](Encryption& e, Core::OperationReturn& r) { e.SetLocalKEKCache(3, 0x102, 0x304, r); }, 0x0E, 0, 16, 20, std::string("\x03\0\0\0\x02\x01\x04\x03", 8)},
        {"encode keep", [](Encryption& e, Core::OperationReturn& r) { e.EncodeUnit(Encryption::DEVICE_PHYSICAL, 5, true, r); }, 0x10, 0, 16, 20, std::string("\x04\0\0\0\x05\0\0\0\x01\0\0\0", 12)},
        {"crypto erase", [](Encryption& e, Core::OperationReturn& r) { e.CryptoEraseLogicalUnit(2, r); }, 0x10, 0, 16, 20, std::string("\x08\0\0\0\x02\0\0\0\0\0\0\0", 12)},
        {"plaintext", [](Encryption& e, Core::OperationReturn& r) { e.SetVolumeToPlainText(3, r); }, 0x10, 0, 16, 20, std::string("\x10\0\0\0\x03\0\0\0\0\0\0\0", 12)},
        {"rekey all", [](Encryption& e, Core::OperationReturn& r) { e.RekeyAllKEKs(r); }, 0x10, 0, 16, 20, std::string("\x01\0\0\0\0\0\0\0\0\0\0\0", 12)},
        {"lock", [](Encryption& e, Core::OperationReturn& r) { e.LockFirmware(true, r); }, 0x11, 0, 16, 20, std::string("\0\0\0\0", 4)},
        {"unlock fw", [](Encryption& e, Core::OperationReturn& r) { e.LockFirmware(false, r); }, 0x11, 0, 16, 20, std::string("\x01\0\0\0", 4)},
        {"local kek", [k32](Encryption& e, Core::OperationReturn& r) { e.SetLocalKEKName(k32, r); }, 0x13, 0, 16, 20, std::string(32, 'k') + std::string("\0", 1)},
        {"recovery", [](Encryption& e, Core::OperationReturn& r) { e.SetRecoveryParams("Q?", "A1", r); }, 0x15, 0, 16, 20, padded("Q?", 256) + padded("A1", 64)},
        {"rescan", [](Encryption& e, Core::OperationReturn& r) { e.RescanKeys(r); }, 0x18, -1, -1, 0, std::string(512, '\0')},
        {"boot", [k32](Encryption& e, Core::OperationReturn& r) { e.SetBootPassword(k32, r); }, 0x19, 0, 16, 20, padded(std::string(32, 'k'), 128)},
        {"boot remove", [](Encryption& e, Core::OperationReturn& r) { e.ModifyBootPasswordState(Encryption::BOOT_PASSWORD_REMOVE, r); }, 0x1B, 0, 16, 20, std::string(128, '\0')},
        {"boot resume", [](Encryption& e, Core::OperationReturn& r) { e.ModifyBootPasswordState(Encryption::BOOT_PASSWORD_RESUME, r); }, 0x1D, 0, 16, 20, std::string(128, '\0')},
        {"roles", [](Encryption& e, Core::OperationReturn& r) { e.SetRoles(0x55, 1, r); }, 0x20, 4, 0, 20, std::string("\x01\0\0\0\x55\0\0\0", 8)},
        {"roles reset", [](Encryption& e, Core::OperationReturn& r) { e.ResetRoles(r); }, 0x21, 4, 0, 20, std::string(8, '\0')},
        {"drive options", [](Encryption& e, Core::OperationReturn& r) { e.SetDriveOptions(9, 1, 2, 1, r); }, 0x22, 0, 16, 20, std::string("\x01\0\x02\0\x09\0\0\0\x01\0\0\0", 12)},
    };
    for (const Case& c : cases) {
        // Each row gets a host of its own, so a mode or password set by one row cannot influence
        // another.
        onHost("", [&](EncryptionOnHost& t) {
            ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
            // Drops what the login sent, leaving just the request of the method under test.
            t.sent.clear();
            Encryption e = t.engine();
            Core::OperationReturn ret;
            c.call(e, ret);
            // Has to be an ASSERT, since the next line takes the first element. It also proves
            // that the method sends a single set request.
            ASSERT_EQ(t.sent.size(), 1u) << c.what;
            const SetRequest& s = t.sent[0];
            EXPECT_TRUE(static_cast<bool>(ret)) << c.what;
            // Byte 5 carries the code, byte 6 the 0x1E command, and bytes 7 and 8 the length with
            // the high byte first: 02 00 is 512.
            EXPECT_EQ(std::vector<std::uint8_t>(s.cdb.begin(), s.cdb.begin() + 10),
                      std::vector<std::uint8_t>({0x27, 0, 0, 0, 0, c.code, 0x1E, 0x02, 0x00, 0}))
                << c.what;
            // The offsets read below are valid only if the payload has its full size, so a wrong
            // size ends the case here.
            ASSERT_EQ(s.data.size(), 512u) << c.what;
            // The rows with -1 carry no login, and their own fields start at 0 instead of 20.
            if (c.passwordAt >= 0) {
                EXPECT_EQ(t.text(s, c.passwordAt, 16), padded(kCrypto, 16)) << c.what;
                // Role 0 is the crypto role, the one logged in above.
                EXPECT_EQ(t.word(s, c.roleAt), 0u) << c.what;
            }
            EXPECT_EQ(t.text(s, c.fieldAt, c.field.size()), c.field) << c.what;
        });
    }
}

TEST(EncryptionCommandSet, NobodyLoggedInSendsRoleFFFFFFFFAndNoPassword) {
    // The third word applies while nobody is logged in; here it opens capability 0x10. The test
    // checks the request bytes and leaves the outcome in ret unchecked.
    onHost(R"(, "roleCapabilities": [0, 0, 16])", [](EncryptionOnHost& t) {
        Encryption e = t.engine();
        Core::OperationReturn ret;
        e.SetMode(false, false, true, true, ret);
        ASSERT_EQ(t.sent.size(), 1u);
        EXPECT_EQ(t.text(t.sent[0], 0, 16), std::string(16, '\0'));
        // With no login the role word is all ones, because 0 would claim the crypto role.
        EXPECT_EQ(t.word(t.sent[0], 16), 0xFFFFFFFFu);
    });
}

TEST(EncryptionCommandSet, VolumeUnlockIs4096BytesWithThePasswordAtOffsetOne) {
    onHost("", [](EncryptionOnHost& t) {
        Core::OperationReturn ret;
        // Sent without a login, as this request has no login fields. The 40 characters must come
        // out as 32.
        t.engine().UnlockLogicalUnits(std::string(40, 'b'), ret);
        ASSERT_EQ(t.sent.size(), 1u);
        EXPECT_EQ(t.sent[0].cdb[5], 0x1A);
        // Length bytes 10 00 make 0x1000, that is 4096, the one payload here that is larger than
        // 512.
        EXPECT_EQ(t.sent[0].cdb[7], 0x10);
        EXPECT_EQ(t.sent[0].cdb[8], 0x00);
        ASSERT_EQ(t.sent[0].data.size(), 4096u);
        EXPECT_EQ(t.sent[0].data[0], 1);
        // Reads 33 bytes from offset 1: 32 of password and a zero at offset 33, which shows that
        // the surplus characters were dropped and not written further on.
        EXPECT_EQ(t.text(t.sent[0], 1, 33), std::string(32, 'b') + std::string(1, '\0'));
    });
}

TEST(EncryptionCommandSet, SixteenCharacterPasswordGoesUnterminatedAndLongerIsCut) {
    onHost(R"(, "roleCapabilities": [4294967295, 0, 0])", [](EncryptionOnHost& t) {
        ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        t.sent.clear();
        std::string longer = "Abcdefgh1!Abcdefgh";   // 18 characters
        Core::OperationReturn ret;
        // Request layout: acting role at 0, its password at 4, the role to change at 20 and the
        // new password at 24.
        t.engine().SetPassword(Encryption::ROLE_CRYPTO, Encryption::ROLE_USER, longer, false, ret);
        ASSERT_EQ(t.sent.size(), 1u);
        EXPECT_EQ(t.word(t.sent[0], 0), 0u);
        EXPECT_EQ(t.text(t.sent[0], 4, 16), padded(kCrypto, 16));
        EXPECT_EQ(t.word(t.sent[0], 20), 1u);
        // The field covers offsets 24 to 39, and all 16 bytes are characters, so it holds no
        // terminator. The seventeenth byte, at 40, lies behind the field and must be zero; the
        // last two of the 18 characters are gone.
        EXPECT_EQ(t.text(t.sent[0], 24, 17), std::string("Abcdefgh1!Abcdef") + std::string(1, '\0'));
    });
}

TEST(EncryptionLogin, FreshFor1199SecondsThenExpiredAndWiped) {
    onHost("", [](EncryptionOnHost& t) {
        ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        EXPECT_EQ(t.loginStatus(), CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO);
        EXPECT_EQ(t.engine().GetPassword(Encryption::ROLE_CRYPTO), kCrypto);
        // The limit is 1200 seconds. The check at 1199 does not itself count as an access,
        // otherwise the single second added next could not expire the login.
        t.advance(1199);
        EXPECT_TRUE(t.engine().CheckTimeoutNotExpired());
        t.advance(1);
        EXPECT_FALSE(t.engine().CheckTimeoutNotExpired());
        EXPECT_EQ(t.loginStatus(), CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT);
        // Logged in and fresh are separate states: after expiry the role stays on record while its
        // password is wiped. Code that needs a usable login must ask CheckTimeoutNotExpired() too.
        EXPECT_TRUE(t.engine().IsLoggedIn());
        EXPECT_EQ(t.engine().GetPassword(Encryption::ROLE_CRYPTO), "");
        // An expired login is never revived.
        t.engine().ResetLastAccess();
        EXPECT_FALSE(t.engine().CheckTimeoutNotExpired());
    });
}

TEST(EncryptionLogin, RequestsRefreshAFreshLogin) {
    onHost("", [](EncryptionOnHost& t) {
        ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        t.advance(1000);
        Core::OperationReturn ret;
        // This request restarts the timer. At the check 2100 seconds have passed since the login,
        // well over the limit, but just 1100 since this request.
        t.engine().RescanKeys(ret);
        t.advance(1100);
        EXPECT_TRUE(t.engine().CheckTimeoutNotExpired());
    });
}

TEST(EncryptionLogin, RoleSwitchFailedLoginAndLogout) {
    onHost("", [](EncryptionOnHost& t) {
        ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        // The second login replaces the first without a logout in between, and the crypto password
        // is no longer available afterwards.
        ASSERT_TRUE(t.login(Encryption::ROLE_USER, kUser));
        EXPECT_EQ(t.engine().GetCurrentRole(), Encryption::ROLE_USER);
        EXPECT_EQ(t.engine().GetPassword(Encryption::ROLE_CRYPTO), "");
        EXPECT_EQ(t.loginStatus(), CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER);
        // A failed crypto login ends the user's freshness too.
        EXPECT_FALSE(t.login(Encryption::ROLE_CRYPTO, "Wrong#Pass1"));
        // The user role stays on record after the failed attempt but is no longer fresh, the same
        // state that expiry leaves behind.
        EXPECT_TRUE(t.engine().IsLoggedIn(Encryption::ROLE_USER));
        EXPECT_FALSE(t.engine().CheckTimeoutNotExpired());
        // Accepts two outcomes, a missing status or the timeout value; a status that still names a
        // role fails.
        EXPECT_FALSE(t.controller->hasAttribute(CAC::ATTR_NAME_ENCRYPTION_LOGIN_STATUS) &&
                     t.loginStatus() != CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT);
        // Logout answers true because a role is still on record, even though its login is stale.
        EXPECT_TRUE(t.engine().Logout());
        EXPECT_FALSE(t.engine().IsLoggedIn());
        EXPECT_FALSE(t.controller->hasAttribute(CAC::ATTR_NAME_ENCRYPTION_LOGIN_STATUS));
    });
}

TEST(EncryptionLogin, LogoutNeverLoggedInAnswersFalseAndRemovesTheStatus) {
    onHost("", [](EncryptionOnHost& t) {
        // Plants a leftover status without any login, to show that Logout removes it even when it
        // has nobody to log out and answers false.
        t.controller->Receive(Core::Attribute(CAC::ATTR_NAME_ENCRYPTION_LOGIN_STATUS,
                                              Core::AttributeValue(std::string(CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT))));
        EXPECT_FALSE(t.engine().Logout());
        EXPECT_FALSE(t.controller->hasAttribute(CAC::ATTR_NAME_ENCRYPTION_LOGIN_STATUS));
    });
}

TEST(EncryptionLogin, SuccessfulLoginEmptiesTheCallersText) {
    onHost("", [](EncryptionOnHost& t) {
        std::string password(kCrypto);
        ASSERT_TRUE(t.engine().Login(Encryption::ROLE_CRYPTO, password));
        // The caller's copy is emptied so that the typed password does not linger there.
        EXPECT_TRUE(password.empty());
    });
}

TEST(EncryptionPassword, CheckPasswordRule) {
    // The rows show a length of at most 16, with 7 being too short, and the need for an upper-case
    // letter, a lower-case letter, a digit and one other character. A space is refused anywhere,
    // yet a tab or the byte 0x80 counts as the other character. The longest accepted row has
    // exactly 16 characters and the refused one beside it 17.
    const std::pair<const char*, bool> cases[] = {
        {"Ab1!xyz", false},          {"Ab1!xyzwv", true},          {"Ab1! xyzwv", false},
        {"Ab1!xyzwvAb1!xyzw", false}, {"Ab1\txyzwv", true},         {"Ab!!xyzwv", false},
        {"ab1!xyzwv", false},        {"AB1!XYZWV", false},         {"Ab1xyzwvq", false},
        {"Ab1\x80xyzwv", true},       {"Ab1!xyzwvAb1!xyz", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encryption::CheckPassword(c.first), c.second) << c.first;
}

TEST(EncryptionRoles, CanDoFollowsTheLoggedInRolesWord) {
    // In hex the words are 0x80010 for crypto, 0x100000 for user and 0x20 for nobody.
    onHost(R"(, "roleCapabilities": [524304, 1048576, 32])", [](EncryptionOnHost& t) {
        struct Case {
            // Values from 0 up are cast straight to eRole, so 0 is crypto and 1 is user.
            int login;   // -1 nobody
            Encryption::eCapability capability;
            bool granted;
        } cases[] = {
            {-1, 0x8, true},      {-1, 0x20, true},      {-1, 0x10, false},
            {0, 0x80000, true},   {0, 0x10, true},       {0, 0x100000, false},
            {1, 0x100000, true},  {1, 0x80000, false},   {1, 0x8, false},
        };
        for (const Case& c : cases) {
            // The login of the previous row would otherwise still be in force. The answer is
            // ignored, since it is false when nobody was logged in.
            t.engine().Logout();
            if (c.login >= 0) {
                ASSERT_TRUE(t.login(static_cast<Encryption::eRole>(c.login), c.login == 0 ? kCrypto : kUser));
            }
            // Capability 0x8 is granted while nobody is logged in although the word for nobody is
            // 0x20, and it is refused to a user whose word lacks it. The other rows follow the
            // bits of the words.
            EXPECT_EQ(t.engine().CanDo(c.capability), c.granted) << c.login << " " << c.capability;
        }
        // The overload with a role looks up that role's word whoever is logged in. At this point
        // the user is, yet the crypto question is answered from 0x80010.
        EXPECT_TRUE(t.engine().CanDo(0x100000, Encryption::ROLE_USER));
        EXPECT_FALSE(t.engine().CanDo(0x100000, Encryption::ROLE_CRYPTO));
        EXPECT_EQ(t.engine().GetUserCount(), 3u);
        EXPECT_EQ(t.engine().GetUserID(1), 1u);
        // An index past the last entry gives all ones instead of failing; valid indexes here are 0
        // to 2.
        EXPECT_EQ(t.engine().GetUserID(3), 0xFFFFFFFFu);
        EXPECT_EQ(t.engine().GetUserCapability(2), 32u);
        const std::size_t before = t.Sent();
        // Asking for no capability is granted without any command to the controller, which the
        // unchanged count proves.
        EXPECT_TRUE(t.engine().CanDo(0));
        EXPECT_EQ(t.Sent(), before);
    });
}

TEST(EncryptionRoles, UnreadableRolesGrantNothingButZero) {
    // Makes the read of class 2 fail, so no role words are available. Even 0x8, otherwise open
    // while nobody is logged in, is then refused.
    onHost(R"(, "failingClasses": [2])", [](EncryptionOnHost& t) {
        EXPECT_FALSE(t.engine().CanDo(0x8));
        EXPECT_TRUE(t.engine().CanDo(0));
        // The count falls back to 2 when the roles cannot be read, compared with 3 when they can,
        // so a count above zero does not prove that role data is present.
        EXPECT_EQ(t.engine().GetUserCount(), 2u);
        // Wrapped in a string to compare the characters and not the pointers.
        EXPECT_EQ(std::string(t.engine().GetUserRole(0)), "");
    });
}

TEST(EncryptionKeyName, PollsUntilServedNotFoundOrOutOfTime) {
    // keys: the status bytes of the master key, its reset and the controller key.
    struct Case {
        // Two hex digits per status byte, so 050900 means 05 for the master key, 09 for its reset
        // and 00 for the controller key.
        const char* keys;
        bool remoteSet;
        bool success;
        const char* reason;
        // 480 sleeps of 250 ms make 120 seconds, the whole time allowed for polling. Zero means
        // that the first answer settled it.
        std::size_t sleeps;
    } cases[] = {
        {"030003", false, true, "", 0},
        {"040000", false, false, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND, 0},
        {"050000", false, false, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_COMM_FAILURE, 480},
        {"010000", false, false, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY, 480},
        // A remote key already set: its reset status decides the polling,
        // while the reason looks at the master key's status first.
        {"030000", true, true, "", 0},
        {"000400", true, false, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND, 0},
        {"040000", true, false, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND, 480},
        {"050900", true, false, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_COMM_FAILURE, 480},
    };
    for (const Case& c : cases) {
        // The raw string ends inside an open JSON quote, which the last piece closes.
        onHost(std::string(R"(, "initialKeys": ")") + c.keys + "\"", [&](EncryptionOnHost& t) {
            ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
            if (c.remoteSet)
                t.controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET,
                                                      Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_TRUE"))));
            // Leaves out any sleeps from the login, so that the count covers the name request
            // alone.
            t.sim.SimClock().ClearSleeps();
            Core::OperationReturn ret;
            t.engine().SetKEKName("RemoteKeyA", false, ret);
            EXPECT_EQ(static_cast<bool>(ret), c.success) << c.keys << c.remoteSet;
            // On success the reason must be empty, not merely ignored.
            EXPECT_EQ(ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON), c.reason) << c.keys << c.remoteSet;
            EXPECT_EQ(t.Sleeps().size(), c.sleeps) << c.keys << c.remoteSet;
            for (std::uint32_t ms : t.Sleeps())
                ASSERT_EQ(ms, 250u);
        });
    }
}

TEST(EncryptionKeyName, RefusedNameRequestEndsAtOnceAndLocalNeverPolls) {
    // Master key status 01 is one that would be polled to the end of the time, so zero polls here
    // really means that polling never began.
    onHost(R"(, "initialKeys": "010000")", [](EncryptionOnHost& t) {
        Core::OperationReturn ret;
        // Nobody logged in and no capability open: the controller refuses.
        t.engine().SetKEKName("RemoteKeyA", false, ret);
        EXPECT_FALSE(static_cast<bool>(ret));
        // Class 7 is the status read that the polling repeats; none may follow a refused set
        // request.
        EXPECT_EQ(t.sensesOfClass(7), 0u);
        EXPECT_TRUE(t.Sleeps().empty());
        ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        Core::OperationReturn local;
        // The flag marks the name as local. The same key status is still in place, yet the call
        // succeeds without a status read.
        t.engine().SetKEKName("LocalKey", true, local);
        EXPECT_TRUE(static_cast<bool>(local));
        EXPECT_EQ(t.sensesOfClass(7), 0u);
    });
}

// Verdicts of the shared filters on a bare controller.
struct Verdict {
    bool available;
    std::string reason;
    std::string comment;
    std::string advice;
};
// Copies the texts out, so a verdict can be kept after the temporary filter result is gone. A text
// that the filter did not set comes back empty.
Verdict verdictOf(const Core::FilterReturn& v) {
    return {static_cast<bool>(v), v.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
            v.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT),
            v.getValueFor(Core::FilterReturn::ATTR_NAME_FIX_ADVICE)};
}

// Puts an attribute directly on the device model. Receiving the same name again replaces the
// value, which the filter tests rely on to move from one state to the next.
void set(Core::Device& d, const char* name, const std::string& value) {
    d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

TEST(EncryptionFilters, StatusPasswordLoginLockoutAndOneButtonVerdicts) {
    onHost("", [](EncryptionOnHost& t) {
        Common::shared_ptr<Core::Device> c = t.controller;
        // The bare controller has no encryption attributes yet, and a missing support attribute
        // counts as not supported.
        EXPECT_EQ(verdictOf(FilterEncryptionStatus().apply(c)).reason, R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED);
        EXPECT_EQ(verdictOf(FilterEncryptionStatus().apply(c)).advice, "");
        set(*c, SAC::ATTR_NAME_ENCRYPTION_SUPPORTED, "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE");
        set(*c, SAC::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, SAC::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED);
        // The checks run in a fixed order and the first obstacle decides. The password attribute
        // is also missing and nobody is logged in here, but the self-test is what gets reported.
        // Each later step removes one obstacle to bring out the next reason.
        const Verdict selftest = verdictOf(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(c));
        EXPECT_EQ(selftest.reason, R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED);
        EXPECT_EQ(selftest.comment, "The Encryption Selftest failed on the controller - ID Controller (dwEncryptionStatus & BIT3)");
        EXPECT_EQ(selftest.advice, "Replace the controller");
        set(*c, SAC::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, SAC::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED);
        EXPECT_EQ(verdictOf(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(c)).reason,
                  R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET);
        set(*c, SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, SAC::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE);
        EXPECT_EQ(verdictOf(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(c)).reason,
                  R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN);
        // The login goes through the engine, because the filter looks at the real login state and
        // its clock.
        ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        t.advance(1199);
        EXPECT_TRUE(verdictOf(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(c)).available);
        // The filter's check at 1199 seconds did not refresh the login, so one more second is
        // enough to expire it.
        t.advance(1);
        const Verdict timeout = verdictOf(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(c));
        EXPECT_EQ(timeout.reason, R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT);
        // Applying the filter to an expired login leaves the timeout status on the controller.
        EXPECT_EQ(t.loginStatus(), CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT);

        // A missing lock attribute counts as not locked, unlike missing support above, which
        // refuses.
        EXPECT_TRUE(verdictOf(FilterEncryptionCheckControllerLockout().apply(c)).available);
        set(*c, SAC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED, SAC::ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE);
        EXPECT_EQ(verdictOf(FilterEncryptionCheckControllerLockout().apply(c)).comment,
                  "The controller is locked (boot password missing) - ENCRYPTION_BOOT_PASSWORD_STATUS (pBootPasswordStatus->wStatus & BIT1)");
        set(*c, SAC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE");
        EXPECT_EQ(verdictOf(FilterEncryptionCheckControllerOneButtonMode().apply(c)).advice,
                  "Disable One Button Encryption by performing a factory reset");
    });
}

TEST(EncryptionFilters, PrivilegeVerdicts) {
    // With all words zero, whatever is granted below comes from the rules and not from the roles.
    onHost(R"(, "roleCapabilities": [0, 0, 0])", [](EncryptionOnHost& t) {
        Common::shared_ptr<Core::Device> c = t.controller;
        const FilterEncryptionCheckPrivilege privilege;
        EXPECT_TRUE(privilege.apply(c));
        EXPECT_TRUE(privilege.apply2(c, 0));
        // Granted although the word is zero: 0x8 is open as long as nobody is logged in. The next
        // capability, 0x10, has no such exception.
        EXPECT_TRUE(privilege.apply2(c, 0x8));
        const Verdict refused = verdictOf(privilege.apply2(c, 0x10));
        EXPECT_EQ(refused.reason, R::ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE);
        EXPECT_EQ(refused.advice, "Logout and then log back in as the CRYPTO user");
        // A device without a controller above it lacks every capability.
        Common::shared_ptr<Core::Device> lone(new Schema::Port("lone", 0));
        // Uses 0x8 on purpose, since a controller grants it in this state; the refusal can come
        // only from the port having no controller above it.
        EXPECT_FALSE(privilege.apply2(lone, 0x8));
    });
}

TEST(EncryptionFilters, AllPortsHBAVerdicts) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> ports;   // current, pending ("" absent)
        const char* reason;
    } cases[] = {
        {{}, R::ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_HBA},
        {{{"ATTR_VALUE_PORT_MODE_HBA", "ATTR_VALUE_PENDING_PORT_MODE_HBA"}}, R::ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_HBA},
        {{{"ATTR_VALUE_PORT_MODE_MIXED", "ATTR_VALUE_PENDING_PORT_MODE_HBA"}}, R::ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_PENDING_HBA},
        {{{"ATTR_VALUE_PORT_MODE_MIXED", ""}}, ""},
        {{{"", ""}, {"ATTR_VALUE_PORT_MODE_HBA", ""}}, R::ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_HBA},
    };
    for (const Case& k : cases) {
        onHost("", [&](EncryptionOnHost& t) {
            Common::shared_ptr<Core::Device> c = t.controller;
            set(*c, SAC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
            set(*c, SAC::ATTR_NAME_HBA_ENCRYPTION_SUPPORTED, "ATTR_VALUE_HBA_ENCRYPTION_SUPPORTED_FALSE");
            unsigned short n = 0;
            for (const auto& p : k.ports) {
                Common::shared_ptr<Schema::Port> port(new Schema::Port("P" + std::to_string(n), n));
                ++n;
                // Tests the first character: an empty text leaves the attribute off the port
                // altogether, which is different from setting it to an empty value.
                if (*p.first)
                    set(*port, Interface::StorageMod::Port::ATTR_NAME_PORT_MODE, p.first);
                if (*p.second)
                    set(*port, Interface::StorageMod::Port::ATTR_NAME_PENDING_PORT_MODE, p.second);
                t.controller->receive(Schema::DevicePtr(port));
            }
            EXPECT_EQ(verdictOf(FilterEncryptionCheckAllPortsHBA().apply(c)).reason, k.reason);
            set(*c, SAC::ATTR_NAME_HBA_ENCRYPTION_SUPPORTED, "ATTR_VALUE_HBA_ENCRYPTION_SUPPORTED_TRUE");
            // Support for encryption in HBA mode lifts the refusal for every row, with the ports
            // left as they were.
            EXPECT_TRUE(FilterEncryptionCheckAllPortsHBA().apply(c));
        });
    }
}

// The operations, performed on the controller.
Core::OperationReturn perform(EncryptionOnHost& t, Common::shared_ptr<Core::DeviceOperation> op,
                              const std::vector<std::pair<const char*, std::string>>& arguments) {
    for (const auto& a : arguments)
        op->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
    // Goes through the controller and not straight to the operation, so that the filter and the
    // wiping of arguments take part. Arguments do not survive the call, so an operation object
    // that is used again needs them supplied again.
    return t.controller->perform(op);
}

TEST(EncryptionOperations, LoginWrongPasswordCountsDownAndIsSaved) {
    onHost("", [](EncryptionOnHost& t) {
        Common::shared_ptr<Core::DeviceOperation> login(new Operations::WriteSetEncryptionLogin());
        Core::OperationReturn wrong = perform(t, login, {{CAC::ATTR_NAME_ENCRYPTION_MYROLE, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO},
                                                         {CAC::ATTR_NAME_CURRENT_PASSWORD, "Wrong#Pass1"}});
        EXPECT_FALSE(static_cast<bool>(wrong));
        EXPECT_EQ(wrong.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
        // The count starts at 10, and one wrong password takes it to 9.
        EXPECT_EQ(t.Model().encryption.cryptoAttempts, 9u);
        // The role text is not a known value, yet the login is made as crypto. The correct
        // password also brings the attempt count back to 10.
        Core::OperationReturn right = perform(t, login, {{CAC::ATTR_NAME_ENCRYPTION_MYROLE, "anything"},
                                                         {CAC::ATTR_NAME_CURRENT_PASSWORD, kCrypto}});
        EXPECT_TRUE(static_cast<bool>(right));
        EXPECT_TRUE(t.engine().IsLoggedIn(Encryption::ROLE_CRYPTO));
        EXPECT_EQ(t.Model().encryption.cryptoAttempts, 10u);
        // Once a role is logged in, the login operation's own filter refuses.
        EXPECT_FALSE(login->pFilter()->apply(t.controller));
        // The same operation object without arguments: the password of the earlier call must not
        // be found again, so it is reported as missing by name.
        Core::OperationReturn missing = perform(t, login, {});
        EXPECT_EQ(missing.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
        EXPECT_EQ(missing.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), CAC::ATTR_NAME_CURRENT_PASSWORD);
    });
}

TEST(EncryptionOperations, LockedOutRoleIsRefusedBeforeAnyCommand) {
    // The lockout is set in two places. The host's count makes the engine refuse, while the
    // attribute set next is what the operation reads to refuse without sending anything.
    onHost(R"(, "cryptoAttempts": 0)", [](EncryptionOnHost& t) {
        set(*t.controller, SAC::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO, "0");
        Common::shared_ptr<Core::DeviceOperation> login(new Operations::WriteSetEncryptionLogin());
        Core::OperationReturn ret = perform(t, login, {{CAC::ATTR_NAME_ENCRYPTION_MYROLE, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO},
                                                       {CAC::ATTR_NAME_CURRENT_PASSWORD, kCrypto}});
        EXPECT_EQ(ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON),
                  CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED);
        EXPECT_TRUE(t.sent.empty());
        // The controller refuses a locked-out role even with the right password.
        EXPECT_FALSE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
    });
}

TEST(EncryptionOperations, PasswordChangeLogsBackInAndTheDigestIsKept) {
    onHost("", [](EncryptionOnHost& t) {
        ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        Common::shared_ptr<Core::DeviceOperation> change(new Operations::WriteSetEncryptionPasswords());
        const std::string fresh = "Cobalt$Fin93";
        // No old password is passed; the change rests on the crypto login made above.
        Core::OperationReturn ret = perform(t, change, {{CAC::ATTR_NAME_NEW_PASSWORD, fresh},
                                                        {CAC::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE, CAC::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO}});
        EXPECT_TRUE(static_cast<bool>(ret));
        // The engine now holds the new password, so the role was logged in again with it after the
        // change.
        EXPECT_EQ(t.engine().GetPassword(Encryption::ROLE_CRYPTO), fresh);
        // The host drops its plain password once it has been changed and keeps a digest, which
        // must not contain the new text.
        EXPECT_TRUE(t.Model().encryption.cryptoPassword.empty());
        EXPECT_EQ(t.Model().encryption.cryptoDigest.find(fresh), std::string::npos);
        EXPECT_FALSE(t.Model().encryption.cryptoDigest.empty());
        // The old password no longer logs in; the new one does.
        EXPECT_FALSE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        // Needed for the steps below as well, because the failed attempt just before ended the
        // freshness of the login.
        EXPECT_TRUE(t.login(Encryption::ROLE_CRYPTO, fresh.c_str()));
        Core::OperationReturn bad = perform(t, change, {{CAC::ATTR_NAME_NEW_PASSWORD, "short"},
                                                        {CAC::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE, CAC::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER}});
        EXPECT_EQ(bad.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
        // The password is acceptable here, so the refusal can only come from the role text: its
        // value is matched with regard to case.
        Core::OperationReturn lower = perform(t, change, {{CAC::ATTR_NAME_NEW_PASSWORD, fresh},
                                                          {CAC::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE, "attr_value_encryption_role_to_change_user"}});
        EXPECT_EQ(lower.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
    });
}

TEST(EncryptionOperations, LogoutThroughPerform) {
    onHost("", [](EncryptionOnHost& t) {
        Common::shared_ptr<Core::DeviceOperation> logout(new Operations::WriteSetEncryptionLogout());
        Core::OperationReturn none = perform(t, logout, {});
        // With nobody logged in, the filter's reason for being unavailable is handed back as the
        // reason for the failure.
        EXPECT_EQ(none.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON), R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN);
        ASSERT_TRUE(t.login(Encryption::ROLE_USER, kUser));
        EXPECT_TRUE(static_cast<bool>(perform(t, logout, {})));
        EXPECT_FALSE(t.engine().IsLoggedIn());
    });
}

TEST(EncryptionSecrets, PerformWipesSecretArgumentsAndNothingShowsThePassword) {
    onHost("", [](EncryptionOnHost& t) {
        Interface::ConfigMod::InitializeModule();
        // Capturing starts before the login, so the command that carries the password falls within
        // the searched log.
        Common::shared_ptr<Common::OutputStreamToBuffer> log = t.CaptureCommandLog();
        Common::shared_ptr<Core::DeviceOperation> login(new Operations::WriteSetEncryptionLogin());
        perform(t, login, {{CAC::ATTR_NAME_ENCRYPTION_MYROLE, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO},
                           {CAC::ATTR_NAME_CURRENT_PASSWORD, kCrypto}});
        // An empty range: the role argument is gone as well as the password.
        EXPECT_EQ(login->beginArgument(), login->endArgument());
        EXPECT_EQ(std::string(log->c_str()).find(kCrypto), std::string::npos);
        // Goes through every attribute on the controller, so a password stored under an unexpected
        // name would be found too.
        for (Core::AttributeSource::const_iterator a = t.controller->beginAttribute(); a != t.controller->endAttribute(); ++a)
            EXPECT_EQ(a->second.text().find(kCrypto), std::string::npos);
        // Key names are treated as secret in the same way as passwords.
        EXPECT_TRUE(Core::isSecretAttributeName(CAC::ATTR_NAME_KEK_NAME));
        EXPECT_TRUE(Core::isSecretAttributeName(CAC::ATTR_NAME_OLD_PASSWORD));
    });
}

TEST(EncryptionSecrets, StateFileKeepsCountsAndDigestsButNoTypedPassword) {
    // A writable array is required, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/vek-encryption-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/state.json";
    const std::string fresh = "Cobalt$Fin93";
    onHost("", [&](EncryptionOnHost& t) {
        std::string error;
        // Attached before the first login, so that the attempt count and the new digest reach the
        // file.
        ASSERT_TRUE(t.sim.AttachState(path, error)) << error;
        // Costs the user role one attempt. The crypto login that follows succeeds and must not
        // restore the user's count.
        EXPECT_FALSE(t.login(Encryption::ROLE_USER, "Wrong#Pass1"));
        ASSERT_TRUE(t.login(Encryption::ROLE_CRYPTO, kCrypto));
        // SetPassword empties the string it is given, so a copy is passed and fresh stays usable
        // for the search below.
        std::string password = fresh;
        Core::OperationReturn ret;
        t.engine().SetPassword(Encryption::ROLE_CRYPTO, Encryption::ROLE_CRYPTO, password, true, ret);
        ASSERT_TRUE(static_cast<bool>(ret));
        EXPECT_TRUE(password.empty());
    });
    // Read after onHost() has returned, when the host that wrote the file no longer exists.
    std::ifstream in(path);
    std::stringstream saved;
    saved << in.rdbuf();
    {
        // The default scenario sets neither attempt counts nor digests, so the 9 and the crypto
        // digest checked below must come from the state file.
        Sim::Host next(CissSim::ScenarioOf(scenario("")));
        std::string error;
        ASSERT_TRUE(next.AttachState(path, error)) << error;
        EXPECT_EQ(next.Model().controllers[0].encryption.userAttempts, 9u);
        EXPECT_FALSE(next.Model().controllers[0].encryption.cryptoDigest.empty());
    }
    // Covers the failed attempt and the user's password too, which comes from the scenario and was
    // not typed in this run.
    for (const std::string& typed : {std::string(kCrypto), std::string(kUser), fresh, std::string("Wrong#Pass1")})
        EXPECT_EQ(saved.str().find(typed), std::string::npos) << typed;
    // The file has to go first, as rmdir removes only an empty directory.
    std::remove(path.c_str());
    rmdir(dir);
}

} // namespace
