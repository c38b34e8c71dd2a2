// The action word "setpasswd": a new password for the crypto officer or
// the user of the first target's controller, under the password rules.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionSetupNames.h"
#include "cli/commands/EncryptionState.h"
#include "config/ConfigModNames.h"
#include "config/encryption/EncryptionNames.h"

namespace N = FacadeNames;
namespace CMA = Interface::ConfigMod::ArrayController;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

using EncryptionArguments::setArgument;
using EncryptionArguments::WipeOnExit;
using EncryptionMessages::kNotController;

const char* const kPasswords = CMA::OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS;
const char* const kRoleWords[] = {"crypto", "user", "?"};
const char* const kPasswordRules =
    "Passwords for all roles are 8 to 16 character fields and must contain a combination of alphanumeric "
    "characters including at least:\n\tone upper-case  character,\n\tone lower-case character,\n\tone numeric "
    "character,\n\tand one non-alphanumeric character (such as \"#\" or \"$\").\n";

} // namespace

bool StorageCLI::ExecuteSetPasswordCommand(bool skipExtraneousCheck) {
    bool loginStop = false;
    ExecuteLoginCommand(true, loginStop);
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string role = CLI_HELPERS::popValue(parameters, "suser", "");
    std::string password = CLI_HELPERS::popValue(parameters, "spassword", "");
    const WipeOnExit wipe{password};
    CLI_HELPERS::popUnsettable(parameters, "forced");
    const auto fail = [&](const std::string& message) { return EncryptionState::refuse(m_printer, message); };
    bool failed = !skipExtraneousCheck && m_storUtils->isExtraneousParams();
    if (!failed) {
        failed = loginStop;
        bool known = false;
        for (const char* word : kRoleWords)
            known = known || role == word;
        if (!failed && !known)
            failed = !fail("Invalid parameters. user - " + CError::typed(role));
    }
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    if (!target)
        return false;
    if (!failed && !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        failed = !fail(kNotController);
    if (!failed && EncryptionState::stateRefusal(target))
        failed = !fail(EncryptionState::stateRefusal(target));
    if (EncryptionState::oneButtonMode(target))
        failed = !fail("This operation is not valid because the controller is in Express Local Encryption mode.");
    if (failed)
        return false;
    if (!EncryptionState::loggedIn(target))
        return fail(CLIStringMapper::getDisplayName(
            Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN));
    const bool userLoggedIn =
        target->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER);
    if (role == "?") {
        m_printer.print_ln(std::string("Available options are:\n") + (userLoggedIn ? "" : "   crypto\n") + "   user");
        return false;
    }
    if (userLoggedIn && role != "user")
        return fail("The user account cannot set the crypto password.");
    if (!target->hasOperation(kPasswords)) {
        CError::logOperationError(m_printer, target, kPasswords);
        return false;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = target->getOperation(kPasswords);
    if (!isValidPassword(password, true, true))
        return false;
    const char* const roleValue =
        role == "user" ? CMA::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER : CMA::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO;
    setArgument(operation, CMA::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE,
                CMFacade::toConfigMod(CMA::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE, roleValue));
    setArgument(operation, N::ATTR_NAME_NEW_PASSWORD, password);
    const bool success = static_cast<bool>(target->perform(operation));
    operation->ClearArgumentList();
    if (!success)
        fail(kPasswordRules);
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    return success;
}

void StorageCLI::ExecuteSetPasswordAction() { ExecuteSetPasswordCommand(false); }
