// The action word "setmasterkeycache": the first target's controller's
// local master key cache on or off, with its number of access attempts and
// retry interval, each sent as typed (empty when not given).

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionState.h"
#include "config/ConfigModNames.h"
#include "config/encryption/EncryptionModeNames.h"

namespace N = FacadeNames;
namespace CMA = Interface::ConfigMod::ArrayController;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

using EncryptionArguments::setArgument;

const char* const kCache = CMA::OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE;
const char* const kEnable = CMA::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE;
const char* const kAttempts = CMA::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS;
const char* const kInterval = CMA::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL;
const char* const kChoices = "Available options are:\n   on\n   off";
const char* const kZeroQuestion =
    "Setting number of access attempts for local key cache to 0 will also disable Key Manager Authentication, which "
    "requires local key cache enabled and number of access attempts for local key cache larger than 0. Continue? "
    "(y/n)";

} // namespace

void StorageCLI::ExecuteSetLocalKekCacheCommand() {
    bool unused = false;
    ExecuteLoginCommand(true, unused);
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string cache = CLI_HELPERS::popValue(parameters, "masterkeycache", "");
    const std::string attempts = CLI_HELPERS::popValue(parameters, "retrycnt", "");
    const std::string interval = CLI_HELPERS::popValue(parameters, "retryinterval", "");
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    const bool extraneous = m_storUtils->isExtraneousParams();
    const auto fail = [&](const std::string& message) { CError::logError(m_printer, message, "", 1); };
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    if (!target || !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return fail(EncryptionMessages::kNotController);
    if (extraneous)
        return;
    if (const char* refusal = EncryptionState::stateRefusal(target))
        return fail(refusal);
    if (cache == "?")
        return m_printer.print_ln(kChoices);
    if (cache != "on" && cache != "off")
        return fail(std::string("Invalid parameters. masterkeycache\n") + kChoices);
    if (!target->hasOperation(kCache))
        return CError::logOperationError(m_printer, target, kCache);
    Common::shared_ptr<Core::DeviceOperation> operation = target->getOperation(kCache);
    if (cache == "off" && (!attempts.empty() || !interval.empty())) {
        const bool listing = attempts == "?" || interval == "?";
        return fail(std::string(listing ? "" : "Invalid parameters. ") + (attempts.empty() ? "" : "retrycnt ") +
                    (!attempts.empty() && !interval.empty() ? ", " : "") + (interval.empty() ? "" : "retryinterval "));
    }
    const std::string parentValue = CMA::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE;
    if (!m_facade.validateRange(target, kCache, kAttempts, attempts, "retrycnt", kEnable, parentValue))
        return;
    if (attempts == "0" && !forced) {
        std::string answer = CLI_HELPERS::NULL_STR;
        if (!CLI_HELPERS::userResponse(kZeroQuestion, m_interactive, true, answer))
            return;
    }
    if (!m_facade.validateRange(target, kCache, kInterval, interval, "retryinterval", kEnable, parentValue))
        return;
    setArgument(operation, kEnable, CMFacade::toConfigMod(kEnable, cache));
    setArgument(operation, kAttempts, attempts);
    setArgument(operation, kInterval, interval);
    m_facade.opErrMsg(target->perform(operation));
    operation->ClearArgumentList();
    target->Reenumerate(Core::Device::ReenumeratePredicate());
}
