// The encryption agreement and the texts of a failed login, read from the
// master controller of a built tree.

#include "browsing/operations/SALOperationHandler.h"
#include "tests/browsing/BrowsingTree.h"

namespace {

using namespace BrowsingTree;
using VEKSAL::OperationMessage;

// The calls under test take no device as an argument, so their answers rest on the manager's
// master device and on the attributes it holds. A test therefore sets up the master first, then
// compares the results as lists of plain strings.
class AgreementMessages : public Tree {
protected:
    // Selecting a device is what makes it the master, and the second check proves it is the very
    // same object. The ASSERT macros return from this helper alone, so after a failure here the
    // calling test still runs on.
    void master(const DevicePtr& device, bool ownBrand) {
        ASSERT_TRUE(manager().SelectDevice(id(device)));
        ASSERT_EQ(manager().master().get(), device.get());
        set(device, SM::ArrayController::ATTR_NAME_CONTROLLER_NAME, "Controller");
        set(device, SM::ArrayController::ATTR_NAME_CONTROLLER_VENDOR_ID, ownBrand ? "QR" : "ZX");
    }
    // A second call with the same name replaces the earlier value; the tests use this to switch
    // encryption on and off on one device.
    static void set(const DevicePtr& device, const std::string& name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    // Reduces a message to its type and first text, so a change in any further text goes unnoticed
    // here. A message without texts becomes its type and a trailing space, which avoids reading
    // the first element of an empty list.
    static std::vector<std::string> lines(const Common::vector<OperationMessage>& messages) {
        std::vector<std::string> out;
        for (const OperationMessage& message : messages)
            out.push_back(message.type + " " + (message.texts.empty() ? std::string() : message.texts[0]));
        return out;
    }
    // Starts with an empty list on each call because the loader appends, so the size counts the
    // messages of a single load.
    static std::vector<std::string> agreement() {
        Common::vector<OperationMessage> messages;
        VEKSAL::SALOperationHandler::LoadEncryptionEulaStatement(messages);
        return lines(messages);
    }
    static std::vector<std::string> loginFailure(std::string reason, VEKSAL::NameValueList arguments) {
        Common::vector<std::string> texts;
        VEKSAL_PRIVATE::InvalidLoginHandler().GetLoginFailedMessage(texts, reason, arguments);
        return plain(texts);
    }
    static VEKSAL::NameValueList role(const char* value) {
        VEKSAL::NameValueList arguments;
        arguments.push_back(VEKSAL::NameValue("ATTR_NAME_ENCRYPTION_MYROLE", value));
        return arguments;
    }
};

const char* const kInvalid = "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD";
const char* const kExceeded = "ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED";
const char* const kUser = "ATTR_VALUE_ENCRYPTION_MYROLE_USER";
const char* const kCrypto = "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO";

// The 21 messages are one warning, one header, 17 numbered parts and two footers. The order
// matters, since the whole lists are compared.
TEST_F(AgreementMessages, OwnBrandGetsTheEndUserAgreementOfTwentyOneMessages) {
    master(a, true);
    std::vector<std::string> expected = {"WARNING STR_ENCRYPTION_EULA", "AGREEMENTHEADER STR_EULA_TITLE"};
    for (int part = 1; part <= 17; ++part)
        expected.push_back("AGREEMENT STR_EULA_PART_" + std::to_string(part));
    expected.push_back("AGREEMENTFOOTER STR_EULA_VERSION");
    expected.push_back("AGREEMENTFOOTER STR_EULA_COPYRIGHT");
    EXPECT_EQ(agreement(), expected);
    ASSERT_EQ(expected.size(), 21u);
    set(a, "ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    // With encryption enabled just the first entry differs: the warning turns into a note that the
    // agreement was accepted. The other 20 stay as they were.
    expected[0] = "NOTE STR_ENCRYPTION_EULA_ACCEPTED";
    EXPECT_EQ(agreement(), expected);
}

// One load gives 10 messages here, the leading note or warning plus nine numbered parts.
TEST_F(AgreementMessages, OtherBrandsGetTenConditionsOfUseMessagesAppendedBehindEarlierOnes) {
    master(a, false);
    set(a, "ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    std::vector<std::string> body = {"NOTE STR_ENCRYPTION_COU_ACCEPTED"};
    for (int part = 1; part <= 9; ++part)
        body.push_back("AGREEMENT STR_ENCRYPTION_COU_PART_" + std::to_string(part));
    Common::vector<OperationMessage> messages;
    messages.push_back(OperationMessage("ERROR", "STR_EARLIER"));
    VEKSAL::SALOperationHandler::LoadEncryptionEulaStatement(messages);
    // The second load shows that nothing already in the list is cleared or merged: 1 earlier
    // message + 10 + 10 makes 21 entries, with the earlier one still in front.
    VEKSAL::SALOperationHandler::LoadEncryptionEulaStatement(messages);
    std::vector<std::string> expected = {"ERROR STR_EARLIER"};
    expected.insert(expected.end(), body.begin(), body.end());
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(lines(messages), expected);
    set(a, "ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE");
    EXPECT_EQ(agreement().front(), "WARNING STR_ENCRYPTION_COU");
    EXPECT_EQ(agreement().size(), 10u);
}

TEST_F(AgreementMessages, WithoutAnArrayControllerAsMasterTheGenericAgreementAndPlainReasons) {
    // The host bus adapter carries the own vendor text, yet is no array controller.
    ASSERT_TRUE(manager().SelectDevice(id(hba)));
    set(hba, SM::ArrayController::ATTR_NAME_CONTROLLER_NAME, "Adapter");
    set(hba, SM::ArrayController::ATTR_NAME_CONTROLLER_VENDOR_ID, "QR");
    set(hba, "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "0");
    EXPECT_EQ(agreement().front(), "WARNING STR_ENCRYPTION_COU");
    EXPECT_EQ(agreement().size(), 10u);
    // The adapter reports "0" attempts left for the user role, which on an array controller would
    // give the lockout text. The bare reason shows that the attribute is not used for other device
    // types.
    EXPECT_EQ(loginFailure(kInvalid, role(kUser)), std::vector<std::string>{kInvalid});
    // Having no master at all is a separate path from having one of the wrong type, and it must
    // end in the same generic texts.
    manager().ClearMasterDevice();
    EXPECT_EQ(agreement().size(), 10u);
    EXPECT_EQ(loginFailure(kExceeded, role(kUser)), std::vector<std::string>{kExceeded});
}

TEST_F(AgreementMessages, LoginFailureTextsByRoleAttemptsAndLockout) {
    master(a, true);
    set(a, "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "2");
    set(a, "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", "0");
    set(a, "ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO", "90");
    // The role comes second here, so it has to be found by name and not by position. It is the
    // user role with 2 attempts left.
    VEKSAL::NameValueList passwordFirst;
    passwordFirst.push_back(VEKSAL::NameValue("ATTR_NAME_ENCRYPTION_PASSWORD", "secret"));
    passwordFirst.push_back(VEKSAL::NameValue("ATTR_NAME_ENCRYPTION_MYROLE", kUser));
    struct Case {
        const char* reason;
        VEKSAL::NameValueList arguments;
        std::vector<std::string> texts;
    } cases[] = {
        {kInvalid, role(kUser), {kInvalid, "STR_ENCRYPTION_LOGIN_ATTEMP_REMAIN|2"}},
        {kExceeded, role(kCrypto), {"STR_ENCRYPTION_LOGIN_LOCKED_OUT|2"}},
        {kInvalid, passwordFirst, {"STR_ENCRYPTION_LOGIN_LOCKED_OUT|2"}},
        {kInvalid, role("ATTR_VALUE_ENCRYPTION_MYROLE_OTHER"), {kInvalid}},
        {kInvalid, VEKSAL::NameValueList(), {kInvalid}},
        {"ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR", role(kUser),
         {"ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR"}},
    };
    // The failure message reads the last expected text, so each case needs at least one.
    for (const Case& c : cases)
        EXPECT_EQ(loginFailure(c.reason, c.arguments), c.texts) << c.reason << " " << c.texts.back();
    // Attempt counts are compared as texts; an absent count leaves the reason alone.
    for (const char* attempts : {"00", " 0"}) {
        set(a, "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", attempts);
        // Both texts would be zero as numbers, yet they differ from "0" and so produce the
        // remaining-attempts text, with the count passed on unchanged.
        EXPECT_EQ(loginFailure(kInvalid, role(kUser)),
                  (std::vector<std::string>{kInvalid, std::string("STR_ENCRYPTION_LOGIN_ATTEMP_REMAIN|") + attempts}));
    }
    a->Clear("ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER");
    EXPECT_EQ(loginFailure(kInvalid, role(kUser)), std::vector<std::string>{kInvalid});
}

// Covers the conversion from a seconds text to a minutes text. 60 gives 1, while 61 and 90 both
// give 2. Text that is no number, an empty text and "nan" give 0, a leading blank is accepted, and
// 1e30 is held to the largest 32-bit int, 2147483647.
TEST(LockoutMinutes, SecondsRoundUpToWholeMinutes) {
    struct Case {
        const char* seconds;
        const char* minutes;
    } cases[] = {{"0", "0"}, {"", "0"}, {"none", "0"}, {"1", "1"},    {"60", "1"},
                 {"61", "2"}, {"90", "2"}, {" 120", "2"}, {"59.5", "1"}, {"1e30", "2147483647"}, {"nan", "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(VEKSAL_PRIVATE::_SALLockoutMinutes(c.seconds), c.minutes) << c.seconds;
}

} // namespace
