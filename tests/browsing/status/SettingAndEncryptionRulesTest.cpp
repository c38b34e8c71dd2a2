// Parameter rules of the controller, port, LED and application settings and
// of controller encryption on the built browsing tree.

#include <algorithm>

#include "browsing/status/SALDeviceDetails.h"
#include "browsing/core/SALGlobals.h"
#include "tests/browsing/ParameterRulesFixture.h"

namespace {

using namespace ParameterRulesFixture;

// The agreement messages of the master controller as one line.
std::string agreement() {
    Common::vector<VEKSAL::OperationMessage> messages;
    VEKSAL::SALOperationHandler::LoadEncryptionEulaStatement(messages);
    DetailsPtr page(new VEKSAL::OperationDetails("X"));
    page->messages = messages;
    return OperationText::messages(page);
}

std::string systemName() {
    for (const NameValue& variable : VEKSAL::SALGetVariables())
        if (variable.first == "SystemName")
            return variable.second;
    return std::string();
}

class SettingRules : public Fixture {};

TEST_F(SettingRules, FoldsParametersAsksForRaidModeAndLanguageAndRefusesUnconfirmedEmptyLEDSelections) {
    set("b1", "ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA");
    const NameValue dravin("ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_DRAVIN");
    const NameValue hba("ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA");
    const NameValue noDrives("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES", "");
    const std::string ledRefusal = "false ResubmitNeeded | ERROR STR_ERROR_SELECT_AT_LEASE_ONE_DRIVE_FOR_LED;"
                                   "ERROR STR_ERROR_SELECT_AT_LEASE_ONE_DRIVE_FOR_LED; |";
    const char* const leds = "OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS";
    expectCases({
        {"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS",
         "a",
         {{"A", "1"}, {"B", "2"}, {"A", "3"}},
         false,
         "true  |  | A=3; B=2;"},
        {"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", "a", {}, false, "true  |  |"},
        {"OPERATION_WRITE_SET_PORT_MODE", "b1", {dravin}, false, asks("CONFIRM STR_WARNING_SET_PORT_MODE_HBA;")},
        {"OPERATION_WRITE_SET_PORT_MODE",
         "b1",
         {dravin},
         true,
         "true  |  | ATTR_NAME_PORT_MODE=ATTR_VALUE_PORT_MODE_DRAVIN;"},
        {"OPERATION_WRITE_SET_PORT_MODE",
         "b1",
         {hba, dravin},
         false,
         "true  |  | ATTR_NAME_PORT_MODE=ATTR_VALUE_PORT_MODE_HBA; ATTR_NAME_PORT_MODE=ATTR_VALUE_PORT_MODE_DRAVIN;"},
        {"OPERATION_WRITE_SET_PORT_MODE",
         "b1",
         {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"}},
         false,
         "true  |  | ATTR_NAME_PORT_MODE=ATTR_VALUE_PORT_MODE_MIXED;"},
        {leds, "a", {noDrives, {"X", "1"}, noDrives}, false, ledRefusal},
        {leds,
         "a",
         {noDrives, {"X", "1"}, noDrives},
         true,
         "true  |  | ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES=; X=1; "
         "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES=;"},
        {leds,
         "a",
         {{"ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES", "{d0}"}},
         false,
         "true  |  | ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES={d0};"},
        {leds, "a1", {noDrives}, false, "true  |  | ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES=;"},
        {"OPERATION_WRITE_APPLICATION_SETTINGS",
         "a",
         {{"L", "de"}},
         false,
         asks("CONFIRM STR_LANGUAGE_WARNING_SWITCH;")},
        {"OPERATION_WRITE_APPLICATION_SETTINGS", "a", {{"L", "de"}}, true, "true  |  | L=de;"},
    });
    set("b1", "ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_DRAVIN");
    EXPECT_EQ(validate("OPERATION_WRITE_SET_PORT_MODE", "b1", {dravin}, false),
              "true  |  | ATTR_NAME_PORT_MODE=ATTR_VALUE_PORT_MODE_DRAVIN;");
}

class EncryptionRules : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        masterOn("d0");
    }
    // A page that offers the encryption choice among its value controls.
    DetailsPtr pageWithChoice() {
        DetailsPtr page(new VEKSAL::OperationDetails("OPERATION_WRITE_SET_ENCRYPTION_MODE"));
        VEKSAL::OperationControl setup, choice;
        setup.name = "ATTR_NAME_ENCRYPTION_SETUP_TYPE";
        choice.name = "ATTR_NAME_ENCRYPTION_ENABLED";
        setup.AddValueControl("ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL", VEKSAL::OperationControls(1, choice));
        page->controls.push_back(setup);
        return page;
    }
    // The submitted list as the page keeps it for the next submission.
    std::vector<NameValue> kept() { return std::vector<NameValue>(submitted.begin(), submitted.end()); }
};

TEST_F(EncryptionRules, OneStepSetUpRunsItsDialogueThroughTheMarker) {
    const char* const op = "OPERATION_WRITE_SET_ENCRYPTION_MODE";
    const std::vector<NameValue> request = {
        {"ATTR_NAME_ENCRYPTION_SETUP_TYPE", "ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO"},
        {"ATTR_NAME_ENCRYPTION_ENCODE_DATA", "ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE"},
        {"ATTR_NAME_ENCRYPTION_ENABLED", "STR_ENCRYPTION_ENABLED_WITH_PLAINTEXT"}};
    EXPECT_EQ(validate(op, "a", request, false),
              asks("CONFIRMCRITICAL STR_NOTE_SET_ENCRYPTION_ONE_BUTTON;WARNING STR_NOTE_LOCAL_EXPRESS_ENCODE_TRUE;"));
    ASSERT_EQ(submitted.size(), 4u);
    EXPECT_EQ(submitted[3].first, "ConfirmSetup");
    std::vector<NameValue> second = kept();
    second.push_back(NameValue("Confirmed", "No"));
    EXPECT_EQ(validate(op, "a", second, false), "false AgreementNeeded | " + agreement() + " |");
    EXPECT_EQ(submitted.size(), 3u);
    EXPECT_EQ(validate(op, "a", kept(), true),
              "true  |  | ATTR_NAME_ENCRYPTION_SETUP_TYPE=ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO; "
              "ATTR_NAME_ENCRYPTION_ENCODE_DATA=ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE; "
              "ATTR_NAME_ENCRYPTION_ENABLED=STR_ENCRYPTION_ENABLED_WITH_PLAINTEXT;");
}

TEST_F(EncryptionRules, SetUpByHandRecordsTheControllerAsItStandsAndEscapesTheKeyNameThenAsksForTheAgreement) {
    const char* const op = "OPERATION_WRITE_SET_ENCRYPTION_MODE";
    set("a", "ATTR_NAME_MARKETING_NAME", "Vekra|Line 9");
    set("a", "ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "S/N<1>");
    set("a", "ATTR_NAME_CONTROLLER_NAME", "ignored");
    const std::vector<NameValue> request = {
        {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
        {"ATTR_NAME_KEK_NAME", "first"},
        {"ATTR_NAME_KEK_NAME", "k|e%y"},
        {"ATTR_NAME_ENCRYPTION_ENABLED", "STR_ENCRYPTION_ENABLED_WITHOUT_PLAINTEXT"}};
    std::string record = "STR_NOTE_SET_ENCRYPTION_KEK_RECORD_PLUS_INFO|" + systemName() + "|" +
                         "Vekra|Line 9||S/N<1>|k&#x7C;e&#x25;y";
    EXPECT_EQ(validate(op, "a", request, false, pageWithChoice()), asks("CONFIRMCRITICAL " + record + ";"));
    EXPECT_EQ(submitted[submitted.size() - 1].first, "ConfirmSetup");
    EXPECT_EQ(submitted[2].second, "k|e%y");
    EXPECT_EQ(validate(op, "a", kept(), true, pageWithChoice()), "false AgreementNeeded | " + agreement() + " |");
    const std::string translated =
        "true  |  | ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED="
        "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE; ATTR_NAME_KEK_NAME=first; "
        "ATTR_NAME_KEK_NAME=k|e%y; ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_TRUE; "
        "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED=ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE;";
    EXPECT_EQ(validate(op, "a", kept(), true, pageWithChoice()), translated);
    // Without the choice on the page nothing is asked.
    EXPECT_EQ(validate(op, "a", request, false), translated);
    EXPECT_EQ(validate(op, "a", {{"ATTR_NAME_ENCRYPTION_ENABLED", "STR_ENCRYPTION_DISABLED"}}, false, pageWithChoice()),
              "true  |  | ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_FALSE;");
    EXPECT_EQ(validate(op, "a", {{"ATTR_NAME_ENCRYPTION_ENABLED", "STR_ENCRYPTION_ENABLED_WITH_PLAINTEXT"}}, false,
                       pageWithChoice()),
              "false AgreementNeeded | " + agreement() + " |");
}

TEST_F(EncryptionRules, VolumeAndSwitchOperations) {
    DetailsPtr factoryPage(new VEKSAL::OperationDetails("OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE"));
    VEKSAL::OperationControl keyName;
    keyName.name = "ATTR_NAME_KEK_NAME";
    factoryPage->controls.push_back(keyName);
    EXPECT_EQ(
        validate("OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", "a", {{"P", "secret"}}, false, factoryPage),
        asks("CONFIRM STR_ENCRYPTION_RETURN_TO_FACTORY_MODE;"));
    const NameValue volatileKey("ATTR_NAME_VOLATILE_KEY", "ATTR_VALUE_VOLATILE_KEY_TRUE");
    const NameValue noPreserve("ATTR_NAME_PRESERVE", "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE");
    expectCases({
        {"OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE",
         "a",
         {{"P", "secret"}},
         false,
         "true  |  | P=secret;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_ENCODE",
         "a",
         {noPreserve, {"ATTR_NAME_UNIQUE_ID", "{ld}"}},
         false,
         asks("CONFIRM STR_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE;")},
        {"OPERATION_WRITE_SET_ENCRYPTION_ENCODE",
         "a",
         {noPreserve, {"ATTR_NAME_UNIQUE_ID", "{ld}|{a1}|{a2}"}},
         true,
         "true  |  | ATTR_NAME_PRESERVE=ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE; ATTR_NAME_UNIQUE_ID={ld}; "
         "ATTR_NAME_UNIQUE_ID={a1}; ATTR_NAME_UNIQUE_ID={a2};"},
        {"OPERATION_WRITE_SET_ENCRYPTION_ENCODE",
         "a",
         {{"ATTR_NAME_UNIQUE_ID", ""}, noPreserve},
         false,
         "true  |  | ATTR_NAME_PRESERVE=ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION",
         "a",
         {},
         false,
         "false AgreementNeeded | " + agreement() + " |"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION",
         "a",
         {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}, {"X", "1"}},
         true,
         "true  |  | ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_TRUE; X=1;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION",
         "a",
         {{"X", "1"}},
         true,
         "true  |  | X=1; ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_TRUE;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS",
         "a",
         {volatileKey, volatileKey},
         false,
         asks("CONFIRMCRITICAL STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS;CONFIRMCRITICAL "
              "STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS;")},
        {"OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS",
         "a",
         {volatileKey},
         true,
         "true  |  | ATTR_NAME_VOLATILE_KEY=ATTR_VALUE_VOLATILE_KEY_TRUE;"},
    });
}

TEST_F(EncryptionRules, KeyNamesAndPasswordsPassUnchangedAndUnlogged) {
    set("a", "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE");
    logText().clear();
    const std::vector<NameValue> secrets = {{"ATTR_NAME_KEK_NAME", "Kx7-secret"}, {"ATTR_NAME_PASSWORD", "Pw9-secret"}};
    validate("OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", "a", secrets, false);
    EXPECT_EQ(validate("OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", "a", secrets, true),
              "true  |  | ATTR_NAME_KEK_NAME=Kx7-secret; ATTR_NAME_PASSWORD=Pw9-secret;");
    EXPECT_EQ(validate("OPERATION_WRITE_SET_ENCRYPTION_MODE", "a", secrets, true),
              "true  |  | ATTR_NAME_KEK_NAME=Kx7-secret; ATTR_NAME_PASSWORD=Pw9-secret;");
    EXPECT_EQ(logText().find("secret"), std::string::npos) << logText();
}

TEST_F(EncryptionRules, FixedActionOperationsHandOnOnlyTheirAction) {
    const struct {
        const char* operation;
        const char* argument;
    } rows[] = {
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION",
         "ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW",
         "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED=ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW",
         "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED=ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE"},
        {"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE",
         "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION=ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK"},
        {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE",
         "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION=ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_UNLOCK"},
        {"OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD",
         "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION=ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_SUSPEND"},
        {"OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD",
         "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION=ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_RESUME"},
        {"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP",
         "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD=ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_TRUE"},
        {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP",
         "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD=ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_FALSE"},
    };
    for (const auto& row : rows)
        for (bool confirmed : {false, true}) {
            SCOPED_TRACE(row.operation);
            EXPECT_EQ(validate(row.operation, "a", {{"ATTR_NAME_PASSWORD", "pw"}}, confirmed),
                      std::string("true  |  | ") + row.argument + ";");
        }
}

TEST_F(EncryptionRules, MasterKeyAndCacheQuestions) {
    const char* const manager = "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER";
    const char* const keyName = "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME";
    const char* const cache = "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE";
    set("a", "ATTR_NAME_CONTROLLER_NAME", "Vekra 8/i");
    set("a", "ATTR_NAME_SLOT", "3");
    set("a", "ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "SN-1");
    set("a", "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE");
    set("ld", "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
        "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE");
    const std::string record = "CONFIRMCRITICAL STR_NOTE_SET_ENCRYPTION_KEK_RECORD_PLUS_INFO|" + systemName() +
                               "|Vekra 8/i|3|SN-1|" + "n&#x7C;1;";
    const std::vector<NameValue> names = {{"ATTR_NAME_KEK_NAME", "n|1"}, {"ATTR_NAME_KEK_NAME", "n2"}};
    EXPECT_EQ(validate(manager, "a", names, false), asks(record));
    EXPECT_EQ(validate(keyName, "a", names, false), "true  |  | ATTR_NAME_KEK_NAME=n|1; ATTR_NAME_KEK_NAME=n2;");
    set("ld", "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP",
        "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE");
    EXPECT_EQ(validate(manager, "a", names, false),
              asks(record + "CONFIRM STR_NOTE_SET_ENCRYPTION_CHANGE_TO_LOCAL_MODE_VOLATILE_KEY;"));
    EXPECT_EQ(validate(manager, "a", names, true), "true  |  | ATTR_NAME_KEK_NAME=n|1; ATTR_NAME_KEK_NAME=n2;");
    set("a", "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE");
    EXPECT_EQ(validate(keyName, "a", names, false), asks(record));

    const NameValue off("ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE",
                        "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE");
    const NameValue on("ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE",
                       "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE");
    const NameValue none("ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "0");
    const NameValue three("ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "3");
    EXPECT_EQ(
        validate(cache, "a", {off, none}, false),
        "true  |  | ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE=ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE; "
        "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS=0;");
    set("a", "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT",
        "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE");
    expectCases({
        {cache, "a", {off, none}, false, asks("CONFIRM STR_ENCRYPTION_LOCAL_KEK_CACHE_DISABLED;")},
        {cache, "a", {on}, false, asks("CONFIRM STR_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_0;")},
        {cache,
         "a",
         {on, three},
         false,
         "true  |  | ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE=ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE; "
         "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS=3;"},
        {cache, "a", {on, three, none}, false, asks("CONFIRM STR_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_0;")},
    });
}

} // namespace
