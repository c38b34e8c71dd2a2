#include "browsing/status/SALEncryptionManager.h"

#include "browsing/lists/SALCacheManager.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;

const char* const ATTR_NAME_CONTROLLER_MODE = "ATTR_NAME_CONTROLLER_MODE";
const char* const ATTR_NAME_HBA_MODE_ENABLED = "ATTR_NAME_HBA_MODE_ENABLED";
const char* const ATTR_NAME_ADAPTER_TYPE = "ATTR_NAME_ADAPTER_TYPE";
const char* const ATTR_NAME_PORT_MODE = "ATTR_NAME_PORT_MODE";
const char* const ATTR_NAME_PENDING_PORT_MODE = "ATTR_NAME_PENDING_PORT_MODE";
const char* const ATTR_NAME_ENCRYPTION_LOGIN_STATUS = "ATTR_NAME_ENCRYPTION_LOGIN_STATUS";

// The facts of the show decision.
struct ManagerFacts {
    bool hbaMode;
    bool hbaModeEnabled;
    bool hbaFamily;
    bool encryption;
    bool hbaEncryption;
};

ManagerFacts factsOf(const Common::shared_ptr<Core::Device>& controller) {
    ManagerFacts facts;
    facts.hbaMode = controller->hasAttributeAndIs(ATTR_NAME_CONTROLLER_MODE, "ATTR_VALUE_CONTROLLER_MODE_HBA");
    facts.hbaModeEnabled = controller->hasAttributeAndIs(ATTR_NAME_HBA_MODE_ENABLED, "ATTR_VALUE_HBA_MODE_ENABLED_TRUE");
    facts.hbaFamily = controller->hasAttributeAndIs(ATTR_NAME_ADAPTER_TYPE,
                                                    Interface::StorageMod::ArrayController::ATTR_VALUE_ADAPTER_TYPE_KORHBA);
    facts.encryption = controller->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_SUPPORTED");
    facts.hbaEncryption = controller->hasAttributeAndIsTrue("ATTR_NAME_HBA_ENCRYPTION_SUPPORTED");
    if (!controller->hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
        return facts;
    // With mixed mode the ports decide; a controller without ports counts
    // as in HBA mode with HBA mode enabled.
    facts.hbaMode = true;
    facts.hbaModeEnabled = true;
    Core::DeviceList ports = SALFindAllOfType(controller, SM::Port::ATTR_VALUE_TYPE_PORT);
    for (Core::DeviceList::iterator port = ports.begin(); port != ports.end(); ++port) {
        if ((*port)->hasAttribute(ATTR_NAME_PORT_MODE) &&
            !(*port)->hasAttributeAndIs(ATTR_NAME_PORT_MODE, "ATTR_VALUE_PORT_MODE_HBA"))
            facts.hbaMode = false;
        if (!(*port)->hasAttributeAndIs(ATTR_NAME_PENDING_PORT_MODE, "ATTR_VALUE_PENDING_PORT_MODE_HBA"))
            facts.hbaModeEnabled = false;
    }
    return facts;
}

// The login state of the page, the first that applies.
struct LoginState {
    const char* attribute;
    const char* value;
    const char* state;
};

const LoginState kLoginStates[] = {
    {ATTR_NAME_ENCRYPTION_LOGIN_STATUS, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", "STR_ENCRYPTION_LOGGED_IN_AS_CRYPTO"},
    {ATTR_NAME_ENCRYPTION_LOGIN_STATUS, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER", "STR_ENCRYPTION_LOGGED_IN_AS_USER"},
    {"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE",
     "STR_ENCRYPTION_NOT_SET"},
    {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", "STR_ENCRYPTION_ONE_BUTTON_MODE"},
};
const char* const kNotLoggedIn = "STR_ENCRYPTION_NOT_LOGGED_IN";

std::string loginStateOf(const Common::shared_ptr<Core::Device>& controller) {
    for (const LoginState& login : kLoginStates)
        if (controller->hasAttributeAndIs(login.attribute, login.value))
            return login.state;
    return kNotLoggedIn;
}

std::string loginOperationOf(const std::string& state) {
    if (state == "STR_ENCRYPTION_NOT_SET")
        return "OPERATION_WRITE_SET_ENCRYPTION_MODE";
    if (state == kNotLoggedIn)
        return "OPERATION_WRITE_SET_ENCRYPTION_LOGIN";
    return "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT";
}

} // namespace

bool _SALShowManager(Common::shared_ptr<Core::Device> controller, std::string manager) {
    const ManagerFacts facts = factsOf(controller);
    if (manager == "encryption") {
        if (!facts.encryption)
            return false;
        if (facts.hbaMode || facts.hbaModeEnabled)
            return facts.hbaEncryption;
        return true;
    }
    if (manager == "cache")
        return !facts.hbaMode && !facts.hbaModeEnabled && !facts.hbaFamily &&
               !controller->hasAttributeAndIsFalse("ATTR_NAME_CACHE_OPERATIONS_SUPPORTED");
    return true;
}

void _SALEnumerateEncryptionManagers(SALDeviceIds& ids) {
    SALDevicePtr controller = _SALOnlySelectedDevice();
    if (!_SALIsOfType(controller, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
        !_SALShowManager(controller, "encryption"))
        return;
    const std::string& selected = SALGlobals.m_selectedDeviceIds[0];
    const std::string pseudo = _SALHasPseudoSuffix(selected, ":EM") ? selected : selected + ":EM";
    ids.push_back(pseudo);
    SALGlobals.m_deviceManager.RegisterPseudoDevice(pseudo, selected);
}

DetailPage _SALGetEncryptionDetails(Common::shared_ptr<Core::Device> controller, int level) {
    DetailPage page;
    if (!_HeaderWanted(level))
        return page;
    const std::string state = loginStateOf(controller);
    DetailSection section(L0, DetailRows());
    _AppendRow(section, LABEL, "STR_ENCRYPTION_MANAGER");
    _AppendRow(section, LOGGED_IN, state);
    _AppendRow(section, ENCRYPTION_STATUS, controller->getValueFor("ATTR_NAME_ENCRYPTION_ENABLED"));
    _AppendRow(section, ICON, ICON_ENCRYPTION_MANAGER);
    _AppendRow(section, DEVICE_TYPE, "TypeEncryptionManager");
    const std::string operation = loginOperationOf(state);
    const char* const ofaActive = "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE";
    if (controller->hasOperation(operation)) {
        _AppendRow(section, LOGIN_OPERATION, operation);
    } else if (controller->hasUnavailableOperationReason(operation)) {
        Common::shared_ptr<Core::AttributeSource> reason = controller->getUnavailableOperationReason(operation);
        if (reason && reason->hasAttributeAndIs("ATTR_NAME_UNAVAILABLE_REASON", ofaActive)) {
            _AppendRow(section, LOGIN_OPERATION, operation);
            _AppendRow(section, UNAVAILABLE_REASON, ofaActive);
        }
    }
    page.push_back(section);
    return page;
}

} // namespace VEKSAL_PRIVATE
