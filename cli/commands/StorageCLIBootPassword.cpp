// The controller password asked for when the server boots: set
// ("setctrlpasswd") and removed ("removectrlpasswd") on the first target's
// controller.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/show/ControllerDetailNames.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionSetupNames.h"
#include "cli/commands/EncryptionState.h"
#include "config/ConfigModNames.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"
#include "storage/schema/PublishedNames.h"

namespace N = FacadeNames;
namespace CMA = Interface::ConfigMod::ArrayController;
namespace SMA = Interface::StorageMod::ArrayController;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

using EncryptionArguments::setArgument;
using EncryptionArguments::WipeOnExit;

const char* const kSetBoot = CMA::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD;
const char* const kRemoveBoot = CMA::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE;
const char* const kLockedQuestion =
    "Removing the controller password will disable encryption because the controller is currently locked by the "
    "password. You will have to re-enable the encryption later. Continue? (y/n)";
const char* const kRemoveQuestion =
    "Clearing the encryption controller boot time password will allow the server to boot without entering the "
    "currently set password. Continue? (y/n)";

} // namespace

// The refusal of the checks both boot password commands make first; empty
// when they pass.
std::string StorageCLI::bootPasswordRefusal(const DevicePtr& target, bool stateChecks) {
    if (!target || !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return EncryptionMessages::kNotController;
    const char* refusal = stateChecks ? EncryptionState::stateRefusal(target) : nullptr;
    return refusal ? refusal : "";
}

bool StorageCLI::ExecuteSetBootPasswordCommand() {
    bool stop = false;
    ExecuteLoginCommand(true, stop);
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    std::string password = CLI_HELPERS::popValue(parameters, "spassword", "");
    const WipeOnExit wipe{password};
    CLI_HELPERS::popUnsettable(parameters, "forced");
    const auto fail = [&](const std::string& message) { return EncryptionState::refuse(m_printer, message); };
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    // A failed login or check still lets the suspended password be reported.
    bool failed = stop;
    const std::string refusal = bootPasswordRefusal(target, !stop);
    if (!refusal.empty())
        failed = !fail(refusal);
    if (target && target->hasAttributeAndIs(SMA::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
                                            SMA::ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE))
        failed = !fail(CLIStringMapper::getDisplayName(SMA::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD));
    if (failed)
        return false;
    if (!target->hasOperation(kSetBoot)) {
        CError::logOperationError(m_printer, target, kSetBoot);
        return false;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = target->getOperation(kSetBoot);
    const Common::shared_ptr<Core::Capability> bounds =
        EncryptionState::argumentNode(operation->getCapabilityPtr(target), N::ATTR_NAME_NEW_PASSWORD);
    if (bounds && password.empty())
        return fail(std::string("Invalid parameters. \"spassword\" ") + " is required.");
    if (!checkTextBounds(bounds, "spassword", password))
        return false;
    if (m_facade.hasNonAsciiChars(password))
        return fail(std::string("Invalid parameters. spassword ") + " must only contain ASCII characters.");
    setArgument(operation, N::ATTR_NAME_NEW_PASSWORD, password);
    m_facade.opErrMsg(target->perform(operation));
    operation->ClearArgumentList();
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    return true;
}

bool StorageCLI::ExecuteRemoveBootPasswordCommand() {
    bool unused = false;
    ExecuteLoginCommand(true, unused);
    const bool forced = CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "forced");
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    const std::string refusal = bootPasswordRefusal(target, true);
    if (!refusal.empty()) {
        CError::logError(m_printer, refusal, "", 1);
        return false;
    }
    std::string answer = CLI_HELPERS::NULL_STR;
    if (!forced && target->hasAttributeAndIs(SMA::ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD,
                                             SMA::ATTR_VALUE_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD_TRUE) &&
        !CLI_HELPERS::userResponse(kLockedQuestion, m_interactive, true, answer))
        return false;
    if (!forced && !CLI_HELPERS::userResponse(kRemoveQuestion, m_interactive, true, answer))
        return false;
    if (!target->hasOperation(kRemoveBoot)) {
        CError::logOperationError(m_printer, target, kRemoveBoot);
        return false;
    }
    m_facade.opErrMsg(target->perform(target->getOperation(kRemoveBoot)));
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    return true;
}

void StorageCLI::ExecuteSetBootPasswordAction() { ExecuteSetBootPasswordCommand(); }

void StorageCLI::ExecuteRemoveBootPasswordAction() { ExecuteRemoveBootPasswordCommand(); }
