// The encryption login, logout, lockout notice and password rules on a
// hand-built controller whose login and logout operations record what
// they were given; password prompts answer from a script.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "cli/strings/CLIStringMapper.h"
#include "cli/commands/LoginNames.h"
#include "cli/commands/StorageCLI.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;

const char* const kLogin = N::OPERATION_WRITE_SET_ENCRYPTION_LOGIN;
const char* const kLogout = TargetNames::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT;
// One password for all logins of these tests. Being a fixed text, it can also be searched for in
// the output to show that it was not printed.
const char* const kSecret = "Lumen#Quay58";
const char* const kCryptoRole = "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO";
const char* const kUserRole = "ATTR_VALUE_ENCRYPTION_MYROLE_USER";

// The engine with its prompts answered from a script.
class ScriptedEngine : public StorageCLI {
public:
    ScriptedEngine(CLIPrinter& printer, StorageUTILS* utils) : StorageCLI(printer, utils) {}
    // Overrides the engine's prompt, so no console is needed. The prompt text is noted before the
    // answer is chosen, which means that a prompt without a scripted answer is counted too.
    std::string askPassword(const std::string& prompt) override {
        prompts.push_back(prompt);
        // An exhausted script answers with an empty text instead of failing. A test that cares how
        // often it was asked has to check the list of prompts.
        if (answers.empty())
            return "";
        // Copied before pop_front(), which destroys the element that front() refers to.
        const std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::string> answers;
    std::vector<std::string> prompts;
};

// A controller with encryption, 3 crypto attempts left, offering login and
// logout; the engine works on a per-command object printing into a buffer.
struct Bench {
    // The controller carries both roles' attempts and offers login and logout, so a plain login
    // with the right words succeeds. Tests take away or change what they need after construction.
    explicit Bench(const char* type = Types::CONTROLLER) : controller(device(type, kAttributes, root())) {
        CError::m_nErrorCode = 0;
        utils.m_targetList.push_back(StorageUTILS::Target(controller, false));
        login = ops(controller).offer(kLogin, roles(true));
        logout = ops(controller).offer(kLogout);
    }
    // The error code is static, so it is put back to 0 for tests that run later and do not use
    // this struct.
    ~Bench() { CError::m_nErrorCode = 0; }

    // The login's offer: the crypto role is always in it, the user role only on request. The role
    // listing prints what it finds here.
    static CapabilityPtr roles(bool withUser) {
        CapabilityPtr tree = capRoot();
        CapabilityPtr role = add(tree, classOf(N::ATTR_NAME_ENCRYPTION_MYROLE));
        add(role, instance(kCryptoRole));
        if (withUser)
            add(role, instance(kUserRole));
        return tree;
    }

    // Appends the parameters and does not clear earlier ones, so a second call on the same object
    // would see whatever the first one left. The command's out flag ends up in the member of that
    // name.
    bool run(bool implicit, std::initializer_list<std::pair<const char*, const char*> > pairs) {
        for (const auto& p : pairs)
            utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        return engine.ExecuteLoginCommand(implicit, out);
    }
    std::string printed() { return *buffer.buffer(); }

    static const Attributes kAttributes;
    // The order of these members matters: the printer writes to the buffer, the utils use the
    // printer, and the engine uses both. They are built from top to bottom, so moving one above
    // what it depends on would hand out an object not yet built.
    Common::OutputStreamToBuffer buffer;
    CLIPrinter printer{&buffer};
    StorageUTILS utils{printer, false};
    ScriptedEngine engine{printer, &utils};
    DevicePtr controller;
    RecordingPtr login;
    RecordingPtr logout;
    // Starts as false, so a test that expects true shows that the command itself set it.
    bool out = false;
};

// The two roles have different counts, 3 and 5, so a message that took the count of the other role
// would show the wrong number.
const Attributes Bench::kAttributes = {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"},
                                       {N::ATTR_NAME_ENCRYPTION_SUPPORTED, N::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE},
                                       {N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO, "3"},
                                       {N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER, "5"}};

// The start of the refusal for an unknown role. The word as typed and " Encryption has been logged
// out." follow; with no word, the blank at the end here meets the blank at the start there, which
// gives the two blanks named in the table.
const std::string kLoggedOut = "Invalid parameters. user - ";
// Looks the text up by the failure reason, so the expected output follows the string table instead
// of holding a second copy of the sentence.
std::string wrongPassword() {
    return CLIStringMapper::getDisplayName(N::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD, "");
}
const std::string kNotSupportedReason =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";

// Role first, then password. The tests compare the whole list with ==, so the order of the
// arguments is part of what they check.
ArgumentTexts loginArguments(const char* role, const std::string& password) {
    return {{N::ATTR_NAME_ENCRYPTION_MYROLE, role}, {N::ATTR_NAME_CURRENT_PASSWORD, password}};
}

// What the controller shows after a login attempt. The device is held
// plainly: it owns the operation that holds this.
std::function<void(const ArgumentTexts&)> refresh(Bench& t, const Attributes& attributes) {
    Core::Device* controller = t.controller.get();
    // The attributes are captured by value. The callers pass a temporary list that is gone when
    // the arranging statement ends, long before the login runs this effect.
    return [controller, attributes](const ArgumentTexts&) {
        for (const auto& attribute : attributes)
            controller->Receive(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
    };
}

// The refusals and notices of the routine, one row per outcome. Every row
// leaves no "user" or "password" behind and never prints the password.
TEST(EncryptionLogin, OutcomesInTheirOrder) {
    struct Case {
        const char* name;
        bool implicit;
        std::vector<std::pair<const char*, const char*> > parameters;
        // Called on a fresh Bench before the parameters are added, to change the controller or to
        // script the login's answer.
        std::function<void(Bench&)> arrange;
        std::string output;
        // The flag the command hands back through its second parameter, which is separate from the
        // return value: the leftover "drives" row fails with the flag still false, the other
        // failures that print an error set it to true.
        bool out;
        bool result;
        int errorCode;
        // How often the login operation may have run. A refusal that comes before the device is
        // asked has 0, a wrong password has 1.
        size_t logins;
    } cases[] = {
        {"encryption not supported",
         false, {{"user", "crypto"}, {"password", kSecret}},
         [](Bench& t) { set(t.controller, N::ATTR_NAME_ENCRYPTION_SUPPORTED, "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE"); },
         errorBlock("Encryption not supported."), true, false, 1, 0},
        {"a leftover parameter of the explicit form",
         false, {{"user", "crypto"}, {"password", kSecret}, {"drives", "all"}},
         [](Bench& t) { t.utils.m_commandLine = std::string("ctrl slot=1 login user=crypto password=") + kSecret; },
         "\nCommand Line Entered: \n   ctrl slot=1 login user=crypto password=********\n" +
             errorBlock("\"drives\"  See help for usage."),
         false, false, 1, 0},
        {"implicit, logged in, nothing given",
         true, {},
         [](Bench& t) { set(t.controller, N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER); },
         "", false, true, 0, 0},
        {"implicit, not logged in, only the role",
         true, {{"user", "crypto"}}, [](Bench&) {}, "", false, false, 0, 0},
        {"a role word in another letter case",
         false, {{"user", "Crypto"}, {"password", kSecret}}, [](Bench&) {},
         errorBlock(kLoggedOut + "Crypto Encryption has been logged out."), true, false, 1, 0},
        {"no role word: two blanks, and the logout's own refusal",
         false, {{"password", kSecret}}, [](Bench& t) { ops(t.controller).withdraw(kLogout); },
         errorBlock(kLoggedOut + " Encryption has been logged out."), true, false, 1, 0},
        {"the user role without its password",
         false, {{"user", "user"}, {"password", kSecret}},
         [](Bench& t) {
             set(t.controller, N::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET, N::ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_FALSE);
         },
         errorBlock("The \"user\" account password has not been set. Login to the crypto account to initially set the "
                    "\"user\" account password using the \"setpasswd\" command."),
         true, false, 1, 0},
        {"HBA mode pending",
         false, {{"user", "crypto"}, {"password", kSecret}},
         [](Bench& t) { set(t.controller, N::ATTR_NAME_HBA_MODE_ENABLED, "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"); },
         errorBlock("Encryption is not supported in HBA mode, or while HBA mode is pending. If HBA mode is pending, "
                    "cancel the pending HBA mode to perform encryption operations."),
         true, false, 1, 0},
        {"HBA mode pending does not stop the implicit form",
         true, {{"user", "crypto"}, {"password", kSecret}},
         [](Bench& t) { set(t.controller, N::ATTR_NAME_HBA_MODE_ENABLED, "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"); },
         "", false, true, 0, 1},
        {"the login not offered, with its reason",
         false, {{"user", "crypto"}, {"password", kSecret}},
         [](Bench& t) {
             // Two steps are needed: the operation is taken away, and a reason is stored for its
             // absence. The loop looks for the line with that reason separately.
             ops(t.controller).withdraw(kLogin);
             ops(t.controller).refuseFor(kLogin, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET");
         },
         "\nError: This operation is not supported with the current", true, false, 1, 0},
        {"locked out with the seconds left: a notice; the login command, not the login, sets the error code",
         false, {{"user", "crypto"}, {"password", kSecret}},
         [](Bench& t) {
             set(t.controller, N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO, "0");
             set(t.controller, N::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO, "61");
         },
         "\nYour account has been locked out due to too many failed login attempts. Please wait 2 minute(s) to try "
         "again.\n\n",
         false, true, 0, 0},
        {"implicit and locked out: a notice, no error code",
         true, {{"user", "user"}, {"password", kSecret}},
         [](Bench& t) { set(t.controller, N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER, "0"); },
         "\nYour account has been locked out due to too many failed login attempts. \n", false, true, 0, 0},
        {"a login that succeeds prints nothing",
         false, {{"user", "crypto"}, {"password", kSecret}}, [](Bench&) {}, "", false, true, 0, 1},
        {"a wrong password: the count the controller gives after it",
         false, {{"user", "crypto"}, {"password", kSecret}},
         [](Bench& t) {
             // The Bench starts with 3 attempts, and the effect sets 2 while the login runs. The
             // expected "2 login attempt(s)" therefore needs the count to be read after the
             // failure.
             t.login->answer = failure(N::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
             t.login->effect = refresh(t, {{N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO, "2"}});
         },
         errorBlock(wrongPassword()) + "You have 2 login attempt(s) remaining\n", true, false, 1, 1},
        {"the wrong password that uses the last attempt",
         false, {{"user", "user"}, {"password", kSecret}},
         [](Bench& t) {
             // No reason is given for this failure, yet the same wrong-password text is expected
             // as in the row before.
             t.login->answer = failure();
             // With 0 attempts left, the lockout notice takes the place of the attempts line. Its
             // wait comes from the seconds: 1800 / 60 gives 30 minutes.
             t.login->effect = refresh(t, {{N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER, "0"},
                                           {N::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER, "1800"}});
         },
         errorBlock(wrongPassword()) +
             "\nYour account has been locked out due to too many failed login attempts. Please wait 30 minute(s) to "
             "try again.\n\n",
         true, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench t;
        // Must come before the command, since it may withdraw operations or install the effect
        // that the login triggers.
        c.arrange(t);
        for (const auto& p : c.parameters)
            t.utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        EXPECT_EQ(t.engine.ExecuteLoginCommand(c.implicit, t.out), c.result);
        // Rows whose output goes on with another routine's report: its start.
        const bool startOnly = std::string(c.name).find("not offered") != std::string::npos ||
                               std::string(c.name).find("no role word") == 0;
        // Two rows compare just the beginning of the output, and they are picked by words in their
        // names, so renaming a row can change how it is compared. If less was printed than
        // expected, substr() returns the shorter text and the comparison fails.
        EXPECT_EQ(startOnly ? t.printed().substr(0, c.output.size()) : t.printed(), c.output);
        if (std::string(c.name).find("not offered") != std::string::npos) {
            EXPECT_NE(t.printed().find("       Reason: Encryption not enabled.\n"), std::string::npos) << t.printed();
        }
        EXPECT_EQ(t.out, c.out);
        EXPECT_EQ(CError::m_nErrorCode, c.errorCode);
        EXPECT_EQ(t.login->runs.size(), c.logins);
        // Holds for the row that echoes the command line as well: there the password was part of
        // the entered text and has to appear as asterisks.
        EXPECT_EQ(t.printed().find(kSecret), std::string::npos);
        // "user" and "password" must have been taken off the list whatever the outcome. Only the
        // "drives" row may have something left, and then "drives" has to be in front. The empty()
        // test comes first because front() is not allowed on an empty list.
        const bool leftover = !t.utils.m_paramList.empty() && t.utils.m_paramList.front().first != "drives";
        EXPECT_FALSE(leftover);
        // No row may ask for a password. The one row that names a role without a password is the
        // implicit form, which gives up silently instead of prompting.
        EXPECT_TRUE(t.engine.prompts.empty());
    }
}

TEST(EncryptionLogin, SuccessSendsRoleAndPasswordAndRefreshesTheController) {
    Bench t;
    EXPECT_TRUE(t.run(false, {{"user", "user"}, {"password", kSecret}}));
    ASSERT_EQ(t.login->runs.size(), 1u);
    // The word "user" is translated into the role's attribute value, while the password is passed
    // on as given.
    EXPECT_EQ(t.login->runs[0], loginArguments(kUserRole, kSecret));
    // One re-read of the controller after the login, so that its attributes show the new login
    // state.
    EXPECT_EQ(ops(t.controller).reenumerations, 1);
    EXPECT_TRUE(t.logout->runs.empty());
}

// A role word that is not known does more than fail: it ends the current login. The logout runs
// once and the login is not tried.
TEST(EncryptionLogin, RoleWordOutsideTheThreeLogsOut) {
    Bench t;
    EXPECT_FALSE(t.run(false, {{"user", "admin"}, {"password", kSecret}}));
    EXPECT_EQ(t.logout->runs.size(), 1u);
    EXPECT_TRUE(t.login->runs.empty());
}

// The script is empty, so the prompt returns an empty text. That text is not refused beforehand
// but sent to the controller as the password, and the failure comes from there.
TEST(EncryptionLogin, MissingPasswordIsAskedOnceAndAnEmptyAnswerIsSent) {
    Bench t;
    t.login->answer = failure();
    EXPECT_FALSE(t.run(false, {{"user", "crypto"}}));
    EXPECT_EQ(t.engine.prompts, std::vector<std::string>{"Enter Password: "});
    ASSERT_EQ(t.login->runs.size(), 1u);
    EXPECT_EQ(t.login->runs[0], loginArguments(kCryptoRole, ""));
}

TEST(EncryptionLogin, RoleListingAsksForThePasswordFirstAndListsOfferedRoles) {
    for (bool withUser : {true, false}) {
        SCOPED_TRACE(withUser ? "user password set" : "crypto only");
        Bench t;
        // Offers the login again with the wanted roles. The handle has to be replaced as well, or
        // the check for no runs at the end would look at the recorder that is no longer in use.
        t.login = ops(t.controller).offer(kLogin, Bench::roles(withUser));
        EXPECT_TRUE(t.run(false, {{"user", "?"}}));
        // The password is asked for even though the listing does not use it and no login follows.
        EXPECT_EQ(t.engine.prompts, std::vector<std::string>{"Enter Password: "});
        EXPECT_TRUE(t.out);
        EXPECT_NE(t.printed().find("Available options are:"), std::string::npos);
        // The three blanks are the indentation of the option list, so the word is found as a list
        // entry and not inside some other sentence.
        EXPECT_NE(t.printed().find("   crypto"), std::string::npos);
        EXPECT_EQ(t.printed().find("   user") != std::string::npos, withUser);
        EXPECT_TRUE(t.login->runs.empty());
    }
}

// The controller shows the user role as logged in while the command asks for crypto. One logout
// and one login are expected, both without output.
TEST(EncryptionLogin, ImplicitFormLogsTheOtherRoleOutFirst) {
    Bench t;
    set(t.controller, N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER);
    EXPECT_TRUE(t.run(true, {{"user", "crypto"}, {"password", kSecret}}));
    EXPECT_EQ(t.logout->runs.size(), 1u);
    EXPECT_EQ(t.login->runs.size(), 1u);
    EXPECT_EQ(t.printed(), "");
}

TEST(EncryptionLogin, OneButtonModeNeedsNoLoginAndDoesNotLogOut) {
    {
        // In its own block, so that this Bench is gone and the error code is back at 0 before the
        // second one is built. Without any parameters, one-button mode alone is enough for the
        // implicit form to succeed.
        Bench t;
        set(t.controller, N::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, N::ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE);
        EXPECT_TRUE(t.run(true, {}));
        EXPECT_EQ(t.printed(), "");
    }
    Bench t;
    set(t.controller, N::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, N::ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE);
    // Now a role is named, but the login is refused because of one-button mode. The command fails
    // and sets the out flag, yet it must not log anybody out on the way.
    ops(t.controller).withdraw(kLogin);
    ops(t.controller).refuseFor(kLogin, N::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE);
    EXPECT_FALSE(t.run(true, {{"user", "crypto"}, {"password", kSecret}}));
    EXPECT_TRUE(t.logout->runs.empty());
    EXPECT_TRUE(t.out);
}

TEST(EncryptionLogin, WithoutATargetTheTargetMessage) {
    Bench t;
    // Removes the target that the Bench constructor added. The parameters are still taken off the
    // list, as the last check shows, so they do not turn up later as unknown ones.
    t.utils.m_targetList.clear();
    EXPECT_FALSE(t.run(false, {{"user", "crypto"}, {"password", kSecret}}));
    EXPECT_EQ(t.printed(), errorBlock("The specified target must be a controller."));
    EXPECT_EQ(CError::m_nErrorCode, 1);
    EXPECT_TRUE(t.utils.m_paramList.empty());
}

TEST(EncryptionLogin, AnotherDeviceKindIsRefusedAsNoController) {
    // The device has the same attributes and operations as the normal controller, encryption
    // support included, so only its type can cause the refusal.
    Bench t(Types::FAILED_CONTROLLER);
    EXPECT_FALSE(t.run(false, {{"user", "crypto"}, {"password", kSecret}}));
    EXPECT_EQ(t.printed(), errorBlock("The specified target must be a controller."));
    EXPECT_TRUE(t.out);
}

// Logical-drive creation with a user logs in first; a refused login ends
// the command before anything is created.
TEST(EncryptionLogin, CreationLogsInBeforeCreating) {
    Bench t;
    // No effect is installed here, so the count keeps the starting value of the Bench and the
    // expected message says 3 attempts.
    t.login->answer = failure(N::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
    t.utils.m_paramList.push_back(Common::pair<std::string, std::string>("user", "crypto"));
    t.utils.m_paramList.push_back(Common::pair<std::string, std::string>("password", kSecret));
    t.utils.CreateLogicalDrive(false);
    ASSERT_EQ(t.login->runs.size(), 1u);
    EXPECT_EQ(t.login->runs[0], loginArguments(kCryptoRole, kSecret));
    // The whole output is compared: after the refused login, the creation adds no message of its
    // own.
    EXPECT_EQ(t.printed(), errorBlock(wrongPassword()) + "You have 3 login attempt(s) remaining\n");
    EXPECT_TRUE(t.utils.m_paramList.empty());

    // A password without a user logs nothing in.
    Bench without;
    without.utils.m_paramList.push_back(Common::pair<std::string, std::string>("password", kSecret));
    without.utils.CreateLogicalDrive(false);
    // Only "user" triggers the login; what the creation itself does with the lone password is not
    // checked here.
    EXPECT_TRUE(without.login->runs.empty());
}

TEST(EncryptionLogout, ChecksInOrderThenPerformsAndRefreshes) {
    // The first row breaks two conditions at once, a wrong device type and no encryption support.
    // Its message shows that the type is checked first.
    struct Case {
        const char* name;
        const char* type;
        std::function<void(Bench&)> arrange;
        std::string output;
        bool result;
        size_t logouts;
    } cases[] = {
        {"not a controller, even without encryption", Types::FAILED_CONTROLLER,
         [](Bench& t) { t.controller->Clear(N::ATTR_NAME_ENCRYPTION_SUPPORTED); },
         errorBlock("The specified target must be a controller."), false, 0},
        {"encryption not supported", Types::CONTROLLER,
         [](Bench& t) { t.controller->Clear(N::ATTR_NAME_ENCRYPTION_SUPPORTED); },
         errorBlock("Encryption not supported."), false, 0},
        {"logout not offered", Types::CONTROLLER, [](Bench& t) { ops(t.controller).withdraw(kLogout); },
         errorBlock(kNotSupportedReason), false, 0},
        {"performed", Types::CONTROLLER, [](Bench&) {}, "", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench t(c.type);
        // Comes after the Bench has offered its operations, so a row can withdraw the logout
        // again.
        c.arrange(t);
        EXPECT_EQ(t.engine.ExecuteLogoutCommand(), c.result);
        EXPECT_EQ(t.printed(), c.output);
        EXPECT_EQ(t.logout->runs.size(), c.logouts);
    }
}

// The exact ceiling: single precision would round 16777261 seconds to a
// wait of 279621 minutes, shorter than the lockout. Counts past any integer
// type are held at the largest 64-bit value instead of overflowing.
TEST(EncryptionLockout, MinutesAreTheCeilingOfTheSecondsNeverShortOfTheLockoutAndHugeCountsDoNotOverflow) {
    // Text that does not start with a number counts as 0, and digits are read up to the first
    // other character, so "120x" is 120 seconds or 2 minutes. The largest 64-bit value leaves a
    // remainder of 15 when divided by 60 and is rounded up to ...861; adding 59 before dividing
    // would wrap around there.
    const std::pair<const char*, const char*> cases[] = {
        {"61", "2"}, {"60", "1"}, {"1", "1"}, {"0", "0"}, {"soon", "0"}, {"120x", "2"}, {"16777261", "279622"},
        {"18446744073709551615", "307445734561825861"},
        {"999999999999999999999999999", "307445734561825861"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorageCLI::lockoutMinutes(c.first), c.second) << c.first;
}

// The password prompts and rules, each row on a fresh engine.
TEST(EncryptionPassword, RulesAndPrompts) {
    const std::string kLength =
        "Passwords for all roles are 8 to 16 character fields and must contain a combination of alphanumeric "
        "characters including at least:\n\tone upper-case  character,\n\tone lower-case character,\n\tone numeric "
        "character,\n\tand one non-alphanumeric character (such as \"#\" or \"$\").\n";
    const std::string kMismatch = "Passwords do not match. Please try again.";
    struct Case {
        const char* name;
        // Passed by reference, so it is input and output at once. When it is empty the engine
        // prompts for it, otherwise the prompts are skipped.
        std::string password;
        // Decides how often a missing password is asked for: a new one is entered twice and
        // compared, an existing one is entered once.
        bool newPassword;
        bool rules;
        // Taken in pairs for a new password. Three pairs that differ use 6 answers, print the
        // mismatch line each time and then the error block; a match in the second pair stops after
        // 4.
        std::deque<std::string> answers;
        std::string output;
        bool result;
        size_t prompts;
        // The password as the call leaves it. After three mismatches it holds the first entry of
        // the last pair, so the return value, not the text, tells whether it may be used.
        std::string password_after;
    } cases[] = {
        {"7 bytes", "Ab1#xyz", true, true, {}, errorBlock(kLength), false, 0, "Ab1#xyz"},
        {"8 bytes", "Ab1#wxyz", true, true, {}, "", true, 0, "Ab1#wxyz"},
        {"16 bytes", "Ab1#abcdefghijkl", true, true, {}, "", true, 0, "Ab1#abcdefghijkl"},
        {"17 bytes", "Ab1#abcdefghijklm", true, true, {}, errorBlock(kLength), false, 0, "Ab1#abcdefghijklm"},
        {"only upper case", "ABCDEFGH", true, true, {},
         errorBlock("The password must include at least one lower-case character."), false, 0, "ABCDEFGH"},
        {"no upper case", "bcd1#efgh", true, true, {},
         errorBlock("The password must include at least one upper-case character."), false, 0, "bcd1#efgh"},
        {"no digit", "Bcd##efgh", true, true, {},
         errorBlock("The password must include at least one numeric character."), false, 0, "Bcd##efgh"},
        {"no symbol", "Bcd1234efg", true, true, {},
         errorBlock("The password must include at least one non-alphanumeric character (such as # or $)."), false, 0,
         "Bcd1234efg"},
        {"a blank is a symbol", "Bcd12 34efg", true, true, {}, "", true, 0, "Bcd12 34efg"},
        {"a byte of 200", std::string("Bcd1#34") + char(200), true, true, {},
         errorBlock("Invalid parameters. password  must only contain ASCII characters."), false, 0,
         std::string("Bcd1#34") + char(200)},
        {"no rules: 3 bytes, no prompt", "abc", true, false, {}, "", true, 0, "abc"},
        {"asked once to log in", "", false, false, {"typed"}, "", true, 1, "typed"},
        {"a mismatch, then a match", "", true, true, {"Ab1#wxyz", "Ab1#wxyQ", "Ab1#wxyz", "Ab1#wxyz"},
         kMismatch + "\n", true, 4, "Ab1#wxyz"},
        {"three mismatches", "", true, true, {"Ab1#wxyz", "1", "Ab1#wxyz", "2", "Ab1#wxyz", "3"},
         kMismatch + "\n" + kMismatch + "\n" + kMismatch + "\n" + errorBlock(kMismatch), false, 6, "Ab1#wxyz"},
        {"two empty answers match, then the length rule", "", true, true, {"", ""}, errorBlock(kLength), false, 2,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench t;
        t.engine.answers = c.answers;
        // A copy, because the call may change the password and the table row is const and still
        // needed for the comparison.
        std::string password = c.password;
        EXPECT_EQ(t.engine.isValidPassword(password, c.newPassword, c.rules), c.result);
        EXPECT_EQ(t.printed(), c.output);
        EXPECT_EQ(t.engine.prompts.size(), c.prompts);
        EXPECT_EQ(password, c.password_after);
        // A mismatch that is corrected in time prints its line but leaves the code at 0; only a
        // final refusal sets it to 1.
        EXPECT_EQ(CError::m_nErrorCode, c.result ? 0 : 1);
    }
}

} // namespace
