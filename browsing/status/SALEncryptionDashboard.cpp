// The encryption overview of the master controller: its settings with one
// link per change, the login passwords and the encryption utilities, or the
// set-up message while no crypto officer password is set.

#include "browsing/status/SALDashboard.h"

#include "browsing/core/SALGlobals.h"
#include "common/Personality.h"
#include "foundation/Conversion.h"

namespace VEKSAL {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const OK = "OK";
const char* const INFORMATION = "INFORMATION";
const char* const WARNING = "WARNING";
const char* const ACTION = "ACTION";
const int ACTIONS = 2;

const char* const ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
const char* const ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED = "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED";
const char* const ATTR_NAME_ENCRYPTION_FW_LOCKED = "ATTR_NAME_ENCRYPTION_FW_LOCKED";
const char* const ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED = "ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED";
const char* const ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED = "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED";
const char* const ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT = "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT";
const char* const ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET = "ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET";
const char* const SET_MODE_ENABLE = "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE";
const char* const BOOT_PASSWORD = "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD";
const char* const BOOT_PASSWORD_STATE = "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE";
const char* const PASSWORDS = "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS";

// What the rows test of the controller.
struct Facts {
    DevicePtr controller;
    bool oneButton;
    bool standalone;
    bool managed;
    bool persistentKeyCache;

    bool is(const char* name, const char* value) const { return controller->hasAttributeAndIs(name, value); }
    std::string value(const char* name) const { return controller->getValueFor(name); }
    // The attribute's value as the status label, OK or the other level.
    void status(DashboardRow& row, const char* name, const char* okValue, const char* otherLevel) const {
        row.AddStatusCell(value(name), is(name, okValue) ? OK : otherLevel);
    }
};

DashboardRow labelled(const char* label) {
    DashboardRow row;
    row.AddLabelCell(label);
    return row;
}

void bootPasswordRow(const Facts& facts, DashboardSection& settings) {
    DashboardRow row = labelled("STR_ENCRYPTION_BOOT_PASSWORD");
    const DevicePtr& c = facts.controller;
    if (!facts.is("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE")) {
        row.AddStatusCell("STR_NOT_SET", INFORMATION);
        row.AddOperationLinkCell(c, BOOT_PASSWORD, BOOT_PASSWORD);
    } else if (facts.is("ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD",
                        "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE")) {
        row.AddStatusCell("STR_SUSPENDED", WARNING);
        row.AddOperationLinkCell(c, ACTIONS, BOOT_PASSWORD, BOOT_PASSWORD);
        row.AddOperationLinkCell(c, ACTIONS, BOOT_PASSWORD_STATE, "OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD",
                                 "OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD");
    } else {
        const bool keyManager = facts.managed && facts.persistentKeyCache;
        row.AddStatusCell(keyManager ? "STR_SET_WITH_KEY_MANAGER_AUTHENTICATION" : "STR_SET", OK);
        row.AddOperationLinkCell(c, ACTIONS, BOOT_PASSWORD, BOOT_PASSWORD);
        row.AddOperationLinkCell(c, ACTIONS, BOOT_PASSWORD_STATE, "OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD",
                                 "OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD");
        row.AddOperationLinkCell(c, ACTIONS, "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE",
                                 "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE");
        if (facts.managed && facts.is("ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED",
                                      "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_TRUE")) {
            const char* skip = facts.persistentKeyCache ? "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP"
                                                        : "OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP";
            row.AddOperationLinkCell(c, ACTIONS, "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP", skip, skip);
        }
    }
    settings.AddRow(row);
}

void driveCountRow(const Facts& facts, DashboardSection& settings) {
    const int count = Conversion::toNumber<int>(facts.value(ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT));
    DashboardRow row = labelled(ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT);
    row.AddStatusCell(std::to_string(count), OK);
    const char* agreement = VEKPERSONALITY::GetPersonality(facts.controller) == 1 ? "OPERATION_READ_SHOW_EULA"
                                                                                  : "OPERATION_READ_SHOW_COU";
    row.AddActionLinkCell(ACTIONS, agreement, "GetOperationDetails", agreement);
    if (count > 0 && !facts.oneButton)
        row.AddOperationLinkCell(facts.controller, ACTIONS, "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
                                 "OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER",
                                 "OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER");
    settings.AddRow(row);
}

DashboardSection settingsSection(const Facts& facts) {
    DashboardSection settings;
    settings.title = "STR_SETTINGS";
    settings.type = "TABLE";
    const DevicePtr& c = facts.controller;

    DashboardRow encryption = labelled("STR_ENCRYPTION");
    const bool enabled = facts.is("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    encryption.AddStatusCell(enabled ? "STR_ENABLED" : "STR_DISABLED", enabled ? OK : WARNING);
    if (enabled && facts.oneButton) {
        encryption.AddDescriptionCell("STR_ENCRYPTION_ONE_BUTTON_MODE_DESCRIPTION");
    } else {
        const char* change = enabled ? "OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION"
                                     : "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION";
        encryption.AddOperationLinkCell(c, SET_MODE_ENABLE, change, change);
    }
    settings.AddRow(encryption);

    DashboardRow standalone = labelled(ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED);
    standalone.AddStatusCell(facts.value(ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED), OK);
    if (facts.oneButton)
        standalone.AddEmptyCell(ACTION);
    else
        standalone.AddOperationLinkCell(c, "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER",
                                        "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", "STR_CHANGE");
    settings.AddRow(standalone);

    if (!facts.oneButton) {
        DashboardRow key = labelled("ATTR_NAME_KEK_NAME");
        if (facts.standalone)
            facts.status(key, "ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE", INFORMATION);
        else
            facts.status(key, "ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET", "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_TRUE", INFORMATION);
        key.AddOperationLinkCell(c, "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME");
        settings.AddRow(key);
    }

    DashboardRow mixed = labelled(ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED);
    const bool mixedOn = facts.is(ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE");
    mixed.AddStatusCell(facts.value(ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED), mixedOn ? INFORMATION : OK);
    if (facts.oneButton) {
        mixed.AddEmptyCell(ACTION);
    } else {
        const char* change = mixedOn ? "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW"
                                     : "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW";
        mixed.AddOperationLinkCell(c, "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS", change, change);
    }
    settings.AddRow(mixed);

    if (!facts.oneButton) {
        bootPasswordRow(facts, settings);
        DashboardRow firmware = labelled(ATTR_NAME_ENCRYPTION_FW_LOCKED);
        const bool locked = facts.is(ATTR_NAME_ENCRYPTION_FW_LOCKED, "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE");
        firmware.AddStatusCell(locked ? "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE" : "ATTR_VALUE_ENCRYPTION_FW_LOCKED_FALSE",
                               locked ? INFORMATION : OK);
        const char* change = locked ? "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE" : "OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE";
        firmware.AddOperationLinkCell(c, "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK", change, change);
        settings.AddRow(firmware);
    }

    DashboardRow controllerLock = labelled(ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED);
    facts.status(controllerLock, ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED, "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE", WARNING);
    if (facts.is("ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD",
                 "ATTR_VALUE_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD_TRUE"))
        controllerLock.AddOperationLinkCell(c, "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES",
                                            "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES");
    else
        controllerLock.AddEmptyCell(ACTION);
    settings.AddRow(controllerLock);

    if (facts.managed) {
        DashboardRow keyCache = labelled(ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED);
        keyCache.AddStatusCell(facts.value(ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED), OK);
        keyCache.AddOperationLinkCell(c, "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE",
                                      "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE");
        settings.AddRow(keyCache);
    }
    driveCountRow(facts, settings);
    return settings;
}

DashboardSection loginSection(const Facts& facts) {
    DashboardSection login;
    login.title = "STR_ENCRYPTION_LOGIN";
    login.type = "TABLE";
    const DevicePtr& c = facts.controller;
    const char* const status = "ATTR_NAME_ENCRYPTION_LOGIN_STATUS";
    const bool crypto = facts.is(status, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO");
    const bool user = !crypto && facts.is(status, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER");

    DashboardRow officer = labelled("STR_CRYPTO_PASSWORD");
    officer.AddStatusCell("STR_SET", OK);
    if (user) {
        officer.AddEmptyCell(ACTION);
    } else {
        officer.AddOperationLinkCell(c, ACTIONS, PASSWORDS, "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO",
                                     "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO");
        if (!crypto || facts.is(ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET, "ATTR_VALUE_ENCRYPTION_RECOVERY_PARAMS_SET_FALSE"))
            officer.AddOperationLinkCell(c, ACTIONS, "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD",
                                         "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD");
    }
    login.AddRow(officer);

    DashboardRow recovery = labelled(ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET);
    facts.status(recovery, ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET, "ATTR_VALUE_ENCRYPTION_RECOVERY_PARAMS_SET_TRUE", INFORMATION);
    recovery.AddOperationLinkCell(c, "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS",
                                  "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS");
    login.AddRow(recovery);

    DashboardRow userPassword = labelled("STR_USER_PASSWORD");
    facts.status(userPassword, "ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE", INFORMATION);
    userPassword.AddOperationLinkCell(c, PASSWORDS, "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER",
                                      "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER");
    login.AddRow(userPassword);
    return login;
}

// A utility: when it is shown, and its link and description.
struct Utility {
    const char* operation;
    const char* hint;
};

void addUtility(DashboardSection& utilities, const DevicePtr& controller, const Utility& utility) {
    DashboardRow row;
    row.AddOperationLinkCell(controller, utility.operation, utility.operation);
    row.AddDescriptionCell(utility.hint);
    utilities.AddRow(row);
}

DashboardSection utilitiesSection(const Facts& facts) {
    DashboardSection utilities;
    utilities.title = "STR_ENCRYPTION_UTILITIES";
    utilities.type = "TABLE";
    addUtility(utilities, facts.controller,
               {"OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", "STR_OP_HINT_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE"});
    const char* const foreignImport = "OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT";
    if (facts.standalone && facts.controller->hasOperation(foreignImport))
        addUtility(utilities, facts.controller, {foreignImport, "STR_OP_HINT_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT"});
    if (facts.managed)
        addUtility(utilities, facts.controller,
                   {"OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS", "STR_OP_HINT_SET_ENCRYPTION_RESCAN_KEYS"});
    return utilities;
}

DashboardSection setUpMessage(const DevicePtr& controller) {
    DashboardSection message;
    message.title = "STR_ENCRYPTION_OVERVIEW";
    message.type = "MESSAGE";
    const char* const mode = "OPERATION_WRITE_SET_ENCRYPTION_MODE";
    if (controller->hasOperation(mode)) {
        message.description = "STR_ENCRYPTION_OVERVIEW_DESCRIPTION";
    } else if (controller->hasUnavailableOperationReason(mode)) {
        // A controller that holds no reason leaves the description empty.
        Common::shared_ptr<Core::AttributeSource> reason = controller->getUnavailableOperationReason(mode);
        if (reason)
            message.description = reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    }
    return message;
}

} // namespace

Dashboard SALGetEncryptionDashboard() {
    Dashboard dashboard;
    DevicePtr master = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.master();
    // A cleared master is the root: no master device, no dashboard.
    if (!master || master.get() == VEKSAL_PRIVATE::SALGlobals.m_deviceManager.root().get())
        return dashboard;
    if (master->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                                  "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE")) {
        dashboard.AddSection(setUpMessage(master));
        return dashboard;
    }
    Facts facts;
    facts.controller = master;
    facts.oneButton = facts.is("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE");
    facts.standalone = facts.is(ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE");
    facts.managed = facts.is(ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE");
    facts.persistentKeyCache = facts.is("ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT",
                                        "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE");
    dashboard.AddSection(settingsSection(facts));
    if (!facts.oneButton)
        dashboard.AddSection(loginSection(facts));
    dashboard.AddSection(utilitiesSection(facts));
    return dashboard;
}

} // namespace VEKSAL
