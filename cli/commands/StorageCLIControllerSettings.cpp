// The modify keywords of the power, survival, sanitize-lock and split read
// cache settings of a controller and of an enclosure processor's zoning and
// configuration mode. The power mode and the sanitize lock take effect at
// the next reboot and are confirmed first unless "forced" was given.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"

namespace {

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kMustBeController[] = "The specified target must be a controller.";
const char kSep[] = "ATTR_VALUE_TYPE_SEP";
const char kMustBeSep[] = "The specified target must be a SEP.";
const char kPowerOperation[] = "OPERATION_WRITE_SET_POWER_MODE";
const char kSanitizeOperation[] = "OPERATION_WRITE_SET_SANITIZE_LOCK";

const char kBalancedQuestion[] =
    "A reboot may be required after changing power modes to optimize power savings and performance. When the power "
    "mode is set to Balanced, future controller configuration changes may require a reboot for optimal performance. "
    "Continue? (y/n)";
const char kPowerQuestion[] =
    "A reboot or cold boot may be required after changing power modes to optimize power savings and performance. "
    "Continue? (y/n)";
const char kSanitizeQuestion[] =
    "Changing the Sanitize Lock requires a reboot to apply the new state to the controller, and may require physical "
    "SATA drives that support freeze/antifreeze to be power cycled or hot-plugged for the lock state to be applied to "
    "the drive. Continue? (y/n)";

// A keyword that sets one attribute of one operation on targets of one type.
struct DeviceSetting {
    const char* keyword;
    const char* attribute;
    const char* operation;
    const char* type;
    const char* typeMessage;
};

const DeviceSetting kDeviceSettings[] = {
    {"survivalmode", "ATTR_NAME_SURVIVAL_MODE_ENABLED", kPowerOperation, kController, kMustBeController},
    {"sepzoning", "ATTR_NAME_ENABLE_SEP_ZONING", "OPERATION_WRITE_SET_SEP_ZONING", kSep, kMustBeSep},
    {"configurationmode", "ATTR_NAME_CONFIGURATION_MODE", "OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE", kSep, kMustBeSep},
};

// A power-mode word and the configured mode that makes the request change nothing.
const char* const kPowerWords[][2] = {{"balanced", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED"},
                                       {"minpower", "ATTR_VALUE_POWER_MODE_LOW"},
                                       {"maxperformance", "ATTR_VALUE_POWER_MODE_PERFORMANT"}};

} // namespace

bool StorageCLI::modifyControllerSetting(const std::string& keyword, bool forced) {
    if (keyword == "powermode") {
        modifyPowerMode(forced);
        return true;
    }
    if (keyword == "sanitizelock") {
        modifySanitizeLock(forced);
        return true;
    }
    for (const DeviceSetting& s : kDeviceSettings)
        if (keyword == s.keyword) {
            m_storUtils->SetupAndProcess(s.keyword, s.attribute, s.operation, s.type, s.typeMessage, false);
            // The processor shows its new zoning only once read again, also after a refusal.
            if (keyword == "sepzoning" && !m_storUtils->m_targetList.empty())
                m_storUtils->m_targetList[0].first->Reenumerate(Core::Device::ReenumeratePredicate());
            return true;
        }
    return false;
}

void StorageCLI::modifyPowerMode(bool forced) {
    const CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string value = parameters.empty() ? std::string() : parameters.front().second;
    if (!forced && value != "?") {
        bool unchanged = false;
        if (!m_storUtils->m_targetList.empty())
            for (const auto& word : kPowerWords)
                unchanged = unchanged || (value == word[0] && m_storUtils->m_targetList[0].first->hasAttributeAndIs(
                                                                  "ATTR_NAME_POWER_MODE_CONFIGURED", word[1]));
        std::string unused = CLI_HELPERS::NULL_STR;
        if (!unchanged &&
            !CLI_HELPERS::userResponse(value == "balanced" ? kBalancedQuestion : kPowerQuestion, m_interactive, true, unused))
            return;
    }
    m_storUtils->SetupAndProcess("powermode", "ATTR_NAME_POWER_MODE", kPowerOperation, kController, kMustBeController, false);
}

void StorageCLI::modifySanitizeLock(bool forced) {
    const std::string value = CLI_HELPERS::popValue(m_storUtils->m_paramList, "sanitizelock", "current");
    bool stop = false;
    m_storUtils->extraneousCheck(stop);
    m_storUtils->targetCheck(stop, kController, kMustBeController);
    std::string unused = CLI_HELPERS::NULL_STR;
    // The question comes whatever the checks found.
    if (value != "?" && !forced && !CLI_HELPERS::userResponse(kSanitizeQuestion, m_interactive, true, unused))
        return;
    if (stop)
        return;
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Common::pair<std::string, std::string>("ATTR_NAME_SANITIZE_LOCK", value));
    m_storUtils->ProcessOp(kSanitizeOperation, arguments, false);
}
