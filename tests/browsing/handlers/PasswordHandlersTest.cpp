// The encryption password pages on the handlers' encrypting controller:
// the management page's button controls and the password operation's
// buttons and success page by login state.

#include "browsing/handlers/SALEncryptionManagePasswordHandler.h"
#include "browsing/handlers/SALEncryptionPasswordHandler.h"
#include "browsing/core/SALGlobals.h"
#include "tests/browsing/CapabilityTree.h"
#include "tests/browsing/HandlerScenarioFixture.h"

namespace {

using namespace HandlerScenario;
using OperationText::messages;

const char* const kPasswords = "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS";
const char* const kManage = "OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS";

class PasswordHandlers : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        select(encrypting);
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = Common::vector<std::string>(1, encrypting);
    }
    // The login state the controller reports.
    void loggedInAs(const char* status) {
        Core::AttributePublisher::Publish(*device(encrypting), "ATTR_NAME_ENCRYPTION_LOGIN_STATUS", status);
    }
};

TEST_F(PasswordHandlers, TheManagementPageOffersTheControllersPasswordOperations) {
    pageOn(encrypting, "OPERATION_WRITE_SET_ENCRYPTION_LOGIN");
    NameValueList officer;
    officer.push_back(NameValue("ATTR_NAME_ENCRYPTION_MYROLE", "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO"));
    officer.push_back(NameValue("ATTR_NAME_CURRENT_PASSWORD", "Keeper#Vault42"));
    DetailsPtr loggedIn = VEKSAL_PRIVATE::SALGlobals.m_operationFactory
                              ->GetOperationHandler("OPERATION_WRITE_SET_ENCRYPTION_LOGIN")
                              ->ExecuteOperation(officer);
    ASSERT_NE(loggedIn->resultKind, "ExecutedWithError") << messages(loggedIn);
    DetailsPtr page = pageOn(encrypting, kManage);
    const VEKSAL::OperationControls& controls = page->controls;
    Common::shared_ptr<Core::Device> c = device(encrypting);
    const char* const kRows[] = {kPasswords, "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS"};
    unsigned int at = 0;
    for (const char* operation : kRows) {
        if (!c->hasOperation(operation))
            continue;
        ASSERT_LT(at, controls.size());
        const std::string hint = std::string("STR_OP_HINT_") + (operation + std::string("OPERATION_WRITE_").size());
        EXPECT_EQ(CapabilityTree::line(controls[at]), std::string(operation) +
                                                          ": CONTROL_TYPE=Button DATA_TYPE=String CARDINALITY=Single "
                                                          "ACTION=GetOperationDetails OPERATION=" + operation +
                                                          " DESCRIPTION=" + hint + " []");
        ++at;
    }
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(buttons(page), "STR_DISMISS/Dismiss/*;");
    EXPECT_EQ(controls.size(), at);
    // Without a login, or without encryption, none is offered.
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = Common::vector<std::string>(1, controller);
    VEKSAL::SALEncryptionManagePasswordHandler plain(kManage);
    EXPECT_TRUE(plain.GetOperationControls(VEKSAL::CapabilityPtr()).empty());
    // The factory makes the management handler for its name.
    EXPECT_TRUE(dynamic_cast<VEKSAL::SALEncryptionManagePasswordHandler*>(
        VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler(kManage).get()));
}

TEST_F(PasswordHandlers, ButtonsAndSuccessByLoginState) {
    struct Case {
        const char* status;
        const char* buttonsText;
    };
    const Case cases[] = {
        {"ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", "STR_OK/Execute/OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS*;"
                                                      "STR_CANCEL/Redirect/OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS;"},
        {"ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER",
         "STR_OK/Execute/OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS*;STR_CANCEL/Dismiss/;"},
    };
    for (const Case& c : cases) {
        loggedInAs(c.status);
        VEKSAL::SALEncryptionPasswordHandler handler(kPasswords);
        DetailsPtr page(new VEKSAL::OperationDetails(kPasswords));
        page->buttons = handler.GetOperationButtons();
        EXPECT_EQ(buttons(page), c.buttonsText) << c.status;
    }

    // A user: the note and one Dismiss, then the encryption manager page.
    VEKSAL::SALEncryptionPasswordHandler user(kPasswords);
    DetailsPtr done(new VEKSAL::OperationDetails(kPasswords));
    user.FormatOutput(Core::OperationReturn(), done);
    EXPECT_EQ(messages(done), "NOTE STR_EXECUTE_SUCCESSFUL|OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS;");
    EXPECT_EQ(buttons(done), "STR_DISMISS/Dismiss/*;");
    EXPECT_EQ(done->deviceId, encrypting + ":EM");
    EXPECT_EQ(done->resultKind, "ExecutedWithMessage");
    EXPECT_EQ(done->invalidateTypes.size(), 19u);

    // A crypto officer: back on the management page with the note alone.
    loggedInAs("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO");
    VEKSAL::SALEncryptionPasswordHandler officer(kPasswords);
    DetailsPtr again(new VEKSAL::OperationDetails(kPasswords));
    officer.FormatOutput(Core::OperationReturn(), again);
    EXPECT_EQ(again->operationName, kManage);
    EXPECT_EQ(messages(again), "NOTE STR_EXECUTE_SUCCESSFUL|OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS;");
    EXPECT_EQ(again->deviceId, "");
    EXPECT_EQ(again->resultKind, "ExecutedWithMessage");
}

} // namespace
