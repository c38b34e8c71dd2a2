#include <cmath>
#include <cstdlib>

#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationHandler.h"
#include "foundation/Conversion.h"

namespace VEKSAL {

namespace {

typedef void (*MessageRule)(SALOperationHandler& handler, const Core::OperationReturn& ret,
                            Common::vector<OperationMessage>& messages);

void note(Common::vector<OperationMessage>& messages, const std::string& text) {
    messages.push_back(OperationMessage("NOTE", text));
}

void powerModeMessage(SALOperationHandler& handler, const Core::OperationReturn&, Common::vector<OperationMessage>& m) {
    const Common::shared_ptr<Core::Device>& c = handler.device();
    std::string text = "STR_SET_POWER_MODE_SUCCESS";
    const char* const kReboot = "ATTR_NAME_CONTROLLER_REBOOT_STATUS";
    const char* const kSavings = "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_SAVINGS";
    const char* const kPerformance = "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_PERFORMANCE";
    const bool pending = c.get() && c->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS") &&
                         (c->hasAttributeAndHasValue(kReboot, "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE") ||
                          c->hasAttributeAndHasValue(kReboot, kSavings) || c->hasAttributeAndHasValue(kReboot, kPerformance));
    if (pending) {
        const std::string reason = c->hasAttributeAndHasValue(kReboot, kSavings) ? std::string(kSavings) + "2"
                                   : c->hasAttributeAndHasValue(kReboot, kPerformance)
                                       ? std::string(kPerformance) + "2"
                                       : std::string("ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE2");
        text = std::string("STR_BOOT_POWER_MODE_SUCCESS_TEMPLATE|") +
               (c->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED") ? "STR_BOOT_TYPE_COLD|"
                                                                                       : "STR_BOOT_TYPE_WARM|") +
               reason;
    } else if (c.get() && c->hasAttribute("ATTR_NAME_POWER_MODE_WARNING_REBOOT")) {
        static const char* const kWarnings[][2] = {
            {"REQUIRED_NO_REASON", "REBOOT_NO_REASON"},
            {"REQUIRED_POWER_SAVINGS", "REBOOT_POWER_SAVINGS"},
            {"REQUIRED_PERFORMANCE", "REBOOT_REQUIRED_PERFORMANCE"},
            {"COLD_REQUIRED_NO_REASON", "REBOOT_COLD_NO_REASON"},
            {"COLD_REQUIRED_POWER_SAVINGS", "REBOOT_COLD_POWER_SAVINGS"},
            {"COLD_REQUIRED_PERFORMANCE", "REBOOT_COLD_REQUIRED_PERFORMANCE"}};
        const std::string value = c->getValueFor("ATTR_NAME_POWER_MODE_WARNING_REBOOT");
        for (const auto& row : kWarnings)
            if (value == std::string("ATTR_VALUE_POWER_MODE_WARNING_REBOOT_") + row[0])
                text = std::string("STR_SET_POWER_MODE_SUCCESS_") + row[1];
    }
    note(m, text);
}

void arrayCountMessage(SALOperationHandler&, const Core::OperationReturn& ret, Common::vector<OperationMessage>& m) {
    if (!ret.hasAttribute("ATTR_NAME_ARRAYS_CREATED_COUNT"))
        return;
    const unsigned int n = Conversion::toNumber<unsigned int>(ret.getValueFor("ATTR_NAME_ARRAYS_CREATED_COUNT"));
    note(m, n == 1 ? std::string("STR_CREATE_SINGLE_ARRAY_AND_RAID0_SUCCESS")
                   : "STR_CREATE_MULTIPLE_ARRAYS_AND_RAID0_SUCCESS|" + std::to_string(n));
}

void volatileKeysMessage(SALOperationHandler& handler, const Core::OperationReturn&, Common::vector<OperationMessage>& m) {
    const Common::shared_ptr<Core::Device>& d = handler.device();
    const bool isVolatile = d.get() && d->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                                            "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE");
    m.push_back(OperationMessage("NOTE", Common::vector<std::string>(
                                             1, isVolatile ? "STR_MSG_VOLATILE_ENABLED_SUCCESS" : "STR_EXECUTE_SUCCESS")));
}

void cacheRecoveryMessage(SALOperationHandler& handler, const Core::OperationReturn&, Common::vector<OperationMessage>& m) {
    const Common::shared_ptr<Core::Device>& c = handler.device();
    if (c.get())
        c->Refresh();
    if (c.get() && c->hasAttributeAndIs("ATTR_NAME_CACHE_STATE_DISABLE_CODE",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT"))
        m.push_back(OperationMessage("WARNING", "STR_SET_RECOVER_CACHE_MODULE_SUCCESS_WITH_REBOOT"));
    else
        note(m, "STR_SET_RECOVER_CACHE_MODULE_SUCCESS");
}

struct MessageRow {
    const char* operation;
    const char* message; // empty: the rule decides
    MessageRule rule;
};

const MessageRow kMessages[] = {
    {"OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", "STR_CONTROLLER_SETTING_SUCCESS", nullptr},
    {"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", "STR_ADVANCED_CONTROLLER_SETTING_SUCCESS", nullptr},
    {"OPERATION_WRITE_CLEAR_CONFIGURATION", "STR_CLEAR_CONTROLLER_SETTING_SUCCESS", nullptr},
    {"OPERATION_WRITE_SET_BOOT_VOLUME", "STR_SET_BOOT_VOLUME_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_DRAVIN", "STR_ENABLE_DRAVIN_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_DRAVIN_CANCEL", "STR_ENABLE_DRAVIN_CANCEL_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_RAID", "STR_ENABLE_RAID_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_RAID_CANCEL", "STR_ENABLE_RAID_CANCEL_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_HBA", "STR_ENABLE_HBA_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_HBA_CANCEL", "STR_ENABLE_HBA_CANCEL_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_HBA_RAID", "STR_ENABLE_HBA_RAID_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL", "STR_ENABLE_HBA_RAID_CANCEL_SUCCESS", nullptr},
    {"OPERATION_WRITE_CLEAR_RIS", "STR_CLEAR_RIS_SUCCESS", nullptr},
    {"OPERATION_WRITE_DELETE_ARRAY", "STR_DELETE_ARRAY_SUCCESS", nullptr},
    {"OPERATION_WRITE_DELETE_LOGICAL_DRIVE", "STR_DELETE_LOGICAL_DRIVE_SUCCESS", nullptr},
    {"OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE", "STR_MIGRATE_LOGICAL_DRIVE_SUCCESS", nullptr},
    {"OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME", "STR_SET_LOGICAL_DRIVE_NAME_SUCCESS", nullptr},
    {"OPERATION_WRITE_SET_SPARE_MODE", "STR_SET_SPARE_MODE_SUCCESS", nullptr},
    {"OPERATION_WRITE_ERASE_DRIVE", "STR_MSG_ERASE_STARTED", nullptr},
    {"OPERATION_WRITE_STOP_DRIVE_ERASE", "STR_MSG_STOP_DRIVE_ERASE_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_ERASED_DRIVE", "STR_MSG_ENABLE_ERASED_DRIVE_SUCCESS", nullptr},
    {"OPERATION_WRITE_EXPAND_ARRAY", "STR_EXPAND_ARRAY_SUCCESS", nullptr},
    {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "STR_MANAGE_ARRAY_ACCELERATOR_SUCCESS", nullptr},
    {"OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE", "STR_DELETE_CACHING_LOGICAL_DRIVE_SUCCESS", nullptr},
    {"OPERATION_WRITE_DELETE_CACHING_ARRAY", "STR_DELETE_CACHING_ARRAY_SUCCESS", nullptr},
    {"OPERATION_WRITE_DISABLE_QR_SSD_PATHORA", "STR_DISABLE_QR_SSD_PATHORA_SUCCESS", nullptr},
    {"OPERATION_WRITE_ENABLE_QR_SSD_PATHORA", "STR_ENABLE_QR_SSD_PATHORA_SUCCESS", nullptr},
    {"OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", "STR_MODIFY_SSD_CACHING_PARAMETERS_SUCCESS", nullptr},
    {"OPERATION_WRITE_SET_PORT_PHY_LIMIT", "STR_SET_PORT_PHY_LIMIT_SUCCESS", nullptr},
    {"OPERATION_WRITE_SET_POWER_MODE", "", &powerModeMessage},
    {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "", &arrayCountMessage},
    {"OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", "", &volatileKeysMessage},
    {"OPERATION_WRITE_RECOVER_CACHE_MODULE", "", &cacheRecoveryMessage},
    {"OPERATION_READ_REFRESH_SED_SECURITY_STATUS", "STR_REFRESH_SED_SECURITY_STATUS_SUCCESS", nullptr},
};

const char* const kSilent[] = {
    "OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION", "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW", "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW",
    "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE",
    "OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD",
    "OPERATION_WRITE_SET_ENCRYPTION_LOGIN", "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE",
    "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES", "OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT",
    "OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS",
    "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS",
    "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER",
    "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS",
    "OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP",
    "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP",
    "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE", "OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE",
    "OPERATION_WRITE_APPLICATION_SETTINGS"};

const char* const kDeleteKind[] = {"OPERATION_WRITE_DELETE_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE",
                                   "OPERATION_WRITE_DELETE_ARRAY",         "OPERATION_WRITE_DELETE_CACHING_ARRAY",
                                   "OPERATION_WRITE_ERASE_DRIVE",          "OPERATION_WRITE_EXPAND_ARRAY"};

const char* const kEncryptionManager[] = {
    "OPERATION_WRITE_SET_ENCRYPTION_LOGIN", "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE", "OPERATION_WRITE_SET_ENCRYPTION_KEK",
    "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK", "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE",
    "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE",
    "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE"};

std::string hitRate(const Core::OperationReturn& ret, const char* name) {
    if (!ret.hasAttribute(name))
        return "0";
    const double rate = std::atof(ret.getValueFor(name).c_str());
    return std::to_string(static_cast<long long>(std::floor(rate + 0.5))) + "%";
}

NameValueList cacheStatistics(const Core::OperationReturn& ret) {
    NameValueList pairs;
    const char* const kStatistics[][3] = {
        {"ATTR_NAME_READ_CACHE_HITS", "ATTR_NAME_READ_CACHE_MISSES_TOTAL", "ATTR_NAME_READ_CACHE_HIT_RATE"},
        {"ATTR_NAME_WRITE_CACHE_HITS", "ATTR_NAME_WRITE_CACHE_MISSES_TOTAL", "ATTR_NAME_WRITE_CACHE_HIT_RATE"}};
    for (const auto& row : kStatistics) {
        for (int i = 0; i < 2; ++i)
            if (ret.hasAttribute(row[i]))
                pairs.push_back(NameValue(row[i], ret.getValueFor(row[i])));
        pairs.push_back(NameValue(row[2], hitRate(ret, row[2])));
    }
    return pairs;
}

} // namespace

void SALOperationHandler::FormatOutput(Core::OperationReturn ret, DetailsPtr details) {
    const Common::vector<std::string>& ids = VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds;
    const std::string first = ids.empty() ? std::string() : ids[0];
    const Operation next = GetNextOperation();
    if (!next.name.empty()) {
        HandlerPtr handler = VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler(next.name);
        details->Copy(handler->GetOperationDetails());
        details->deviceId = first;
        details->resultKind = "ExecutedWithNewPage";
        details->SetAllTypesInvalid();
        return;
    }
    Common::vector<OperationMessage> messages;
    bool matched = false;
    for (const MessageRow& row : kMessages)
        if (!matched && m_sOperationName == row.operation) {
            matched = true;
            if (row.rule)
                row.rule(*this, ret, messages);
            else
                note(messages, row.message);
        }
    if (!matched && !VEKSAL_PRIVATE::_SALNamed(kSilent, m_sOperationName))
        messages.push_back(OperationMessage("NOTE", Common::vector<std::string>(1, "STR_EXECUTE_SUCCESS")));
    details->messages = messages;
    if (!messages.empty())
        details->resultKind = "ExecutedWithMessage";
    if (VEKSAL_PRIVATE::_SALNamed(kDeleteKind, m_sOperationName)) {
        details->resultKind = "ExecutedDelete";
        details->deviceId.clear();
    } else if (m_sOperationName == "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR") {
        std::string id = first;
        if (id.size() >= 3 && id.compare(id.size() - 3, 3, ":CM") == 0)
            id.replace(id.size() - 3, 3, ":CC");
        details->deviceId = id;
    } else if (VEKSAL_PRIVATE::_SALNamed(kEncryptionManager, m_sOperationName)) {
        details->deviceId = first + ":EM";
    } else {
        details->deviceId = first;
    }
    const bool statistics = m_sOperationName == "OPERATION_READ_SSD_CACHE_STATS";
    details->validateDetails = statistics ? cacheStatistics(ret) : NameValueList();
    details->buttons.clear();
    details->buttons.push_back(OperationButton("STR_DISMISS", true, ButtonActionDismiss));
    if (!statistics)
        details->SetAllTypesInvalid();
}

} // namespace VEKSAL
