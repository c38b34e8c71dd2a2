// Pages that only inform, and the language setting: agreement texts and
// the firmware validation close with one button; the language page offers
// the table's languages and records the chosen one.

#include <gtest/gtest.h>

#include "browsing/handlers/SALApplicationSettingsHandler.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALOFAValidateHandler.h"
#include "browsing/handlers/SALShowEULAHandler.h"
#include "common/Personality.h"
#include "tests/browsing/OperationText.h"
#include "tests/browsing/CapabilityTree.h"

namespace {

using VEKSAL::DetailsPtr;
using VEKSAL::NameValue;
using VEKSAL::NameValueList;

std::string buttonsOf(const Common::vector<VEKSAL::OperationButton>& buttons) {
    std::string out;
    for (const VEKSAL::OperationButton& b : buttons)
        out += b.label + "/" + b.action + "/" + b.operation + (b.isDefault ? "*" : "") + ";";
    return out;
}

TEST(InformationPages, AgreementsAndValidationCloseWithOneButton) {
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    const char* const kAgreements[] = {"OPERATION_READ_SHOW_EULA", "OPERATION_READ_SHOW_COU"};
    for (const char* name : kAgreements) {
        VEKSAL::HandlerPtr handler = VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler(name);
        ASSERT_TRUE(dynamic_cast<VEKSAL::SALShowEULAHandler*>(handler.get())) << name;
        EXPECT_TRUE(handler->GetOperationControls(CapabilityTree::node({}, {CapabilityTree::node({})})).empty());
        EXPECT_EQ(buttonsOf(handler->GetOperationButtons()), "STR_CLOSE/Dismiss/;") << name;
    }
    VEKSAL::HandlerPtr validation =
        VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler("OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE");
    ASSERT_TRUE(dynamic_cast<VEKSAL::SALOFAValidateHandler*>(validation.get()));
    EXPECT_TRUE(validation->GetOperationControls(VEKSAL::CapabilityPtr()).empty());
    EXPECT_EQ(buttonsOf(validation->GetOperationButtons()), "STR_CLOSE/Dismiss/*;");
}

class LanguageSetting : public ::testing::Test {
protected:
    void SetUp() override {
        saved = VEKPERSONALITY::LangSettings;
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    }
    void TearDown() override { VEKPERSONALITY::LangSettings = saved; }

    static DetailsPtr choose(std::initializer_list<NameValue> pairs) {
        NameValueList list;
        for (const NameValue& pair : pairs)
            list.push_back(pair);
        // The switch's question answered.
        list.push_back(NameValue("Confirmed", "Yes"));
        VEKSAL_PRIVATE::SALGlobals.m_operationDetails = DetailsPtr(new VEKSAL::OperationDetails(kSettings));
        VEKSAL::SALApplicationSettingsHandler handler(kSettings);
        return handler.ExecuteOperation(list);
    }

    static constexpr const char* kSettings = "OPERATION_WRITE_APPLICATION_SETTINGS";
    VEKPERSONALITY::_LangSettings saved;
};

TEST_F(LanguageSetting, TheChoiceOffersTheTableWithTheCurrentLanguage) {
    VEKPERSONALITY::LangSettings.currentCode = "fr";
    VEKSAL::SALApplicationSettingsHandler handler(kSettings);
    VEKSAL::OperationControls controls = handler.GetOperationControls(VEKSAL::CapabilityPtr());
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(CapabilityTree::line(controls[0]),
              "STR_SEL_LANGUAGE: CONTROL_TYPE=Radio DATA_TYPE=String CARDINALITY=Single "
              "DEFAULT_VALUE=STR_LANGUAGE_FRENCH [STR_LANGUAGE_SYSTEM STR_LANGUAGE_CHINESE STR_LANGUAGE_ENGLISH "
              "STR_LANGUAGE_FRENCH STR_LANGUAGE_GERMAN STR_LANGUAGE_ITALIAN STR_LANGUAGE_JAPANESE "
              "STR_LANGUAGE_PORTUGUESE STR_LANGUAGE_RUSSIAN STR_LANGUAGE_SPANISH]");
    VEKPERSONALITY::LangSettings.currentCode.clear();
    EXPECT_EQ(handler.GetOperationControls(VEKSAL::CapabilityPtr())[0].GetDefaultValue(), "");
    EXPECT_EQ(buttonsOf(handler.GetOperationButtons()),
              "STR_CHANGE/Execute/OPERATION_WRITE_APPLICATION_SETTINGS;STR_CANCEL/Dismiss/*;");
}

TEST_F(LanguageSetting, TheFirstChoiceIsRequestedAndRaisesTheFlag) {
    VEKPERSONALITY::LangSettings.changed = false;
    VEKPERSONALITY::LangSettings.selectedCode.clear();
    DetailsPtr result = choose({{"STR_SEL_LANGUAGE", "STR_LANGUAGE_GERMAN"}, {"STR_SEL_LANGUAGE", "STR_LANGUAGE_SPANISH"}});
    EXPECT_EQ(result->resultKind, "ExecutedWithRescan");
    EXPECT_EQ(VEKPERSONALITY::LangSettings.selectedCode, "de");
    EXPECT_TRUE(VEKPERSONALITY::LangSettings.changed);

    // The same language again, or none submitted, changes nothing.
    VEKPERSONALITY::LangSettings.changed = false;
    EXPECT_EQ(choose({{"STR_SEL_LANGUAGE", "STR_LANGUAGE_GERMAN"}})->resultKind, "ExecutedWithRescan");
    EXPECT_FALSE(VEKPERSONALITY::LangSettings.changed);
    EXPECT_EQ(choose({})->resultKind, "ExecutedWithRescan");
    EXPECT_EQ(VEKPERSONALITY::LangSettings.selectedCode, "de");
}

} // namespace
