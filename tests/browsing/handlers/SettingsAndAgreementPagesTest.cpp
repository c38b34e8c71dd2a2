// The language and agreement pages reached through the operation API on the
// handlers' scenario: a language outside the table is refused before it is
// stored, and an agreement page only closes.

#include "common/Personality.h"
#include "tests/browsing/HandlerScenarioFixture.h"

namespace {

using namespace HandlerScenario;
using OperationText::messages;

class SettingsAndAgreementPages : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        saved = VEKPERSONALITY::LangSettings;
    }
    void TearDown() override {
        VEKPERSONALITY::LangSettings = saved;
        Fixture::TearDown();
    }
    VEKPERSONALITY::_LangSettings saved;
};

TEST_F(SettingsAndAgreementPages, TheLanguageIsStoredOnceConfirmedANameOutsideTheTableAsTheEmptyCode) {
    VEKPERSONALITY::LangSettings.selectedCode = "en";
    VEKPERSONALITY::LangSettings.changed = false;
    DetailsPtr page = pageOn(controller, "OPERATION_WRITE_APPLICATION_SETTINGS");
    ASSERT_TRUE(page->HasControl("STR_SEL_LANGUAGE", false));
    NameValueList italian;
    italian.push_back(NameValue("STR_SEL_LANGUAGE", "STR_LANGUAGE_ITALIAN"));
    // The switch is asked about first and stored once confirmed.
    DetailsPtr asked = submit(italian);
    EXPECT_EQ(asked->resultKind, "ConfirmNeeded");
    EXPECT_EQ(messages(asked), "CONFIRM STR_LANGUAGE_WARNING_SWITCH;CONFIRMNOTE STR_CONFIRM_CONTINUE;");
    EXPECT_EQ(VEKPERSONALITY::LangSettings.selectedCode, "en");
    italian.push_back(NameValue("Confirmed", "Yes"));
    EXPECT_EQ(submit(italian)->resultKind, "ExecutedWithRescan");
    EXPECT_EQ(VEKPERSONALITY::LangSettings.selectedCode, "it");
    EXPECT_TRUE(VEKPERSONALITY::LangSettings.changed);

    // A name the page did not offer is the handler's to read: no code of the table.
    VEKPERSONALITY::LangSettings.changed = false;
    pageOn(controller, "OPERATION_WRITE_APPLICATION_SETTINGS");
    NameValueList unknown;
    unknown.push_back(NameValue("STR_SEL_LANGUAGE", "STR_LANGUAGE_ELVISH"));
    EXPECT_EQ(submit(unknown)->resultKind, "ConfirmNeeded");
    unknown.push_back(NameValue("Confirmed", "Yes"));
    EXPECT_EQ(submit(unknown)->resultKind, "ExecutedWithRescan");
    EXPECT_EQ(VEKPERSONALITY::LangSettings.selectedCode, "");
    EXPECT_TRUE(VEKPERSONALITY::LangSettings.changed);
}

TEST_F(SettingsAndAgreementPages, AnAgreementPageClosesWithOneButton) {
    DetailsPtr page = pageOn(controller, "OPERATION_READ_SHOW_EULA");
    EXPECT_TRUE(page->controls.empty());
    EXPECT_EQ(buttons(page), "STR_CLOSE/Dismiss/;");
}

} // namespace
