// The recovery question of the first target's controller
// ("setrecoveryparams") and the crypto-officer password set anew from its
// answer ("recoverpassword"), with the controller's attempt count and
// lockout.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionSetupNames.h"
#include "cli/commands/EncryptionState.h"
#include "config/ConfigModNames.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionNames.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"

namespace N = FacadeNames;
namespace CMA = Interface::ConfigMod::ArrayController;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

using EncryptionArguments::setArgument;
using EncryptionArguments::WipeOnExit;
using EncryptionMessages::kNotController;

const char* const kSetParams = CMA::OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS;
const char* const kRecover = CMA::OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD;

// One parameter check of the recovery texts: the text it looks at and the
// end of its message.
struct TextCheck {
    bool (*fails)(CMFacade&, const std::string&);
    const char* suffix;
};
const TextCheck kTextChecks[] = {
    {[](CMFacade&, const std::string& text) { return text.empty(); }, " is required."},
    {[](CMFacade& facade, const std::string& text) { return facade.hasOnlySpaces(text); }, " has only spaces."},
    {[](CMFacade& facade, const std::string& text) { return facade.hasNonAsciiChars(text); },
     " must only contain ASCII characters."},
};

} // namespace

bool StorageCLI::ExecuteSetRecoveryParamsCommand() {
    bool unused = false;
    ExecuteLoginCommand(true, unused);
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    std::string question = CLI_HELPERS::popValue(parameters, "question", "");
    std::string answer = CLI_HELPERS::popValue(parameters, "answer", "");
    const WipeOnExit wipeQuestion{question};
    const WipeOnExit wipeAnswer{answer};
    CLI_HELPERS::popUnsettable(parameters, "forced");
    bool error = m_storUtils->isExtraneousParams();
    const auto fail = [&](const std::string& message) { return EncryptionState::refuse(m_printer, message); };
    // Each check on the question, then on the answer; the first failure is reported.
    for (const TextCheck& check : kTextChecks) {
        for (const std::pair<const char*, std::string*>& text : {std::make_pair("question", &question),
                                                                std::make_pair("answer", &answer)}) {
            if (!error && check.fails(m_facade, *text.second)) {
                fail(std::string("Invalid parameters. ") + text.first + " " + check.suffix);
                error = true;
            }
        }
    }
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    if (!target || !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return fail(kNotController);
    if (error)
        return false;
    if (const char* refusal = EncryptionState::stateRefusal(target))
        return fail(refusal);
    if (!target->hasOperation(kSetParams)) {
        CError::logOperationError(m_printer, target, kSetParams);
        return false;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = target->getOperation(kSetParams);
    const CapabilityPtr tree = operation->getCapabilityPtr(target);
    if (!checkTextBounds(EncryptionState::argumentNode(tree, CMA::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER), "answer", answer) ||
        !checkTextBounds(EncryptionState::argumentNode(tree, CMA::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION), "question", question))
        return false;
    setArgument(operation, CMA::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION, question);
    setArgument(operation, CMA::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, answer);
    m_facade.opErrMsg(target->perform(operation));
    operation->ClearArgumentList();
    return true;
}

bool StorageCLI::ExecuteRecoverPasswordCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    std::string answer = CLI_HELPERS::popValue(parameters, "answer", "");
    std::string password = CLI_HELPERS::popValue(parameters, "password", "");
    const WipeOnExit wipeAnswer{answer};
    const WipeOnExit wipePassword{password};
    CLI_HELPERS::popUnsettable(parameters, "forced");
    bool error = m_storUtils->isExtraneousParams();
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    if (!target)
        return false;
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    const auto fail = [&](const std::string& message) {
        error = true;
        return EncryptionState::refuse(m_printer, message);
    };
    if (error) {
        // Left-over parameters: only the target check follows.
    } else if (const char* refusal = EncryptionState::stateRefusal(target)) {
        fail(refusal);
    } else if (EncryptionState::oneButtonMode(target)) {
        fail("The recoverpassword command is not supported in express local encryption mode.");
    } else if (EncryptionState::loggedIn(target)) {
        fail("The recover password feature is not available if logged into the system. Please logout and try again.");
    } else if (!target->hasAttribute(CMA::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION)) {
        fail(CLIStringMapper::getDisplayName(
            Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_RECOVERY_QUESTION_SET));
    } else {
        if (answer.empty())
            CLI_HELPERS::userResponse("question: " + target->getValueFor(CMA::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION),
                                      false, false, answer);
        if (answer.empty())
            fail("Invalid parameters. answer");
        else if (!isValidPassword(password, true, true))
            error = true;
    }
    if (!CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return fail(kNotController);
    if (error)
        return false;
    const char* const attempts = N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO;
    const char* const seconds = N::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO;
    if (!target->hasOperation(kRecover)) {
        if (target->getValueFor(attempts) == "0" && target->hasAttribute(seconds))
            return fail("Your account has been locked out due to too many failed password recovery attempts. "
                        "Please wait " + lockoutMinutes(target->getValueFor(seconds)) + " minute(s) to try again.");
        CError::logOperationError(m_printer, target, kRecover);
        return false;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = target->getOperation(kRecover);
    const CapabilityPtr tree = operation->getCapabilityPtr(target);
    if (tree && Core::CapabilityFinder(tree).find()) {
        setArgument(operation, CMA::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION,
                    target->getValueFor(CMA::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION));
        setArgument(operation, CMA::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, answer);
        setArgument(operation, N::ATTR_NAME_NEW_PASSWORD, password);
        const Core::OperationReturn result = target->perform(operation);
        operation->ClearArgumentList();
        target->Reenumerate(Core::Device::ReenumeratePredicate());
        if (!result) {
            if (target->hasAttribute(attempts))
                fail("Invalid crypto recovery answer.\nYou have " + target->getValueFor(attempts) +
                     " recovery attempt(s) remaining");
            else
                fail("Please make sure you enter the correct password recovery answer (case sensitive) and the new "
                     "password meets the requirements of complexity.");
        }
    }
    return true;
}

void StorageCLI::ExecuteSetRecoveryParamsAction() { ExecuteSetRecoveryParamsCommand(); }

void StorageCLI::ExecuteRecoverPasswordAction() { ExecuteRecoverPasswordCommand(); }
