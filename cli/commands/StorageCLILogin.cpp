// The encryption login and logout of the first target's controller, and
// the lockout notice. The console keeps no login of its own: it reads the
// controller's attributes, refreshed after every attempt.

#include "cli/commands/StorageCLI.h"

#include <cstdint>
#include <limits>

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionKeywords.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionState.h"
#include "cli/commands/LoginNames.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"

namespace N = FacadeNames;

namespace {

using EncryptionArguments::setArgument;
using EncryptionMessages::kHbaPending;
using EncryptionMessages::kNotController;
using EncryptionMessages::kNotSupported;
const char* const kUserPasswordNotSet =
    "The \"user\" account password has not been set. Login to the crypto account to initially set the \"user\" "
    "account password using the \"setpasswd\" command.";

typedef Common::shared_ptr<Core::Device> DevicePtr;

// The counters of one role word: attempts left and lockout seconds.
struct RoleCounters {
    const char* role;
    const char* attempts;
    const char* seconds;
};
const RoleCounters kCrypto = {"crypto", N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO,
                              N::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO};
const RoleCounters kUser = {"user", N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER,
                            N::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER};

bool hasValue(const DevicePtr& device, const char* name, const char* value) {
    return device->hasAttributeAndIs(name, value);
}

using EncryptionState::loggedIn;
using EncryptionState::oneButtonMode;



} // namespace

std::string StorageCLI::lockoutMinutes(const std::string& seconds) {
    // Leading digits only, held at the largest 64-bit value.
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (char c : seconds) {
        if (c < '0' || c > '9')
            break;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        value = value > (top - digit) / 10 ? top : value * 10 + digit;
    }
    return std::to_string(value / 60 + (value % 60 != 0 ? 1 : 0));
}

bool StorageCLI::CheckForEncryptionLockout(std::string& role, DevicePtr controller, bool showRemaining) {
    const RoleCounters* locked = nullptr;
    for (const RoleCounters* counters : {&kCrypto, &kUser})
        if (role == counters->role && controller->getValueFor(counters->attempts) == "0")
            locked = counters;
    std::string notice;
    if (locked) {
        notice = "\nYour account has been locked out due to too many failed login attempts. ";
        const char* secondsName = role == "user" ? kUser.seconds : kCrypto.seconds;
        const std::string seconds =
            controller->hasAttribute(secondsName) ? controller->getValueFor(secondsName) : std::string();
        if (!seconds.empty())
            notice += "Please wait " + lockoutMinutes(seconds) + " minute(s) to try again.\n";
    } else if (showRemaining) {
        notice = "You have " + controller->getValueFor(role == "crypto" ? kCrypto.attempts : kUser.attempts) +
                 " login attempt(s) remaining";
    }
    if (!notice.empty())
        m_printer.print_ln(notice);
    return locked == nullptr;
}

bool StorageCLI::ExecuteLoginCommand(bool implicit, bool& out) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const DevicePtr controller =
        m_storUtils->m_targetList.empty() ? DevicePtr() : CMFacade::controller(m_storUtils->m_targetList[0].first);
    const bool supported =
        !controller || hasValue(controller, N::ATTR_NAME_ENCRYPTION_SUPPORTED, N::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE);
    if (!supported) {
        CError::logError(m_printer, kNotSupported, "", 1);
        out = true;
    }
    std::string user = CLI_HELPERS::popValue(parameters, "user", "");
    std::string password = CLI_HELPERS::popValue(parameters, "password", "");
    EncryptionArguments::WipeOnExit wiped{password};
    if (!supported)
        return false;
    // Without a controller nothing can be logged in.
    if (!controller) {
        CError::logError(m_printer, kNotController, "", 1);
        out = true;
        return false;
    }
    if (!implicit && m_storUtils->isExtraneousParams())
        return false;
    const bool oneButton = oneButtonMode(controller);
    if (implicit && (loggedIn(controller) || oneButton)) {
        if (user.empty() && password.empty())
            return true;
        if (!oneButton)
            ExecuteLogoutCommand();
    } else if (implicit && (user.empty() || password.empty())) {
        return false;
    }
    if (user != "crypto" && user != "user" && user != "?") {
        CError::logError(m_printer, "Invalid parameters. user - " + CError::typed(user) + " Encryption has been logged out.", "", 1);
        out = true;
        ExecuteLogoutCommand();
        return false;
    }
    if (user == "user" && !oneButton &&
        hasValue(controller, N::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET, N::ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_FALSE)) {
        out = true;
        CError::logError(m_printer, kUserPasswordNotSet, "", 1);
        return false;
    }
    isValidPassword(password, false, false);
    if (!CMFacade::isTargetType(controller, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, kNotController, "", 1);
        out = true;
        return false;
    }
    if (!implicit && CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller)) {
        CError::logError(m_printer, kHbaPending, "", 1);
        out = true;
        return false;
    }
    if (!controller->hasOperation(N::OPERATION_WRITE_SET_ENCRYPTION_LOGIN)) {
        out = true;
        CError::logOperationError(m_printer, controller, N::OPERATION_WRITE_SET_ENCRYPTION_LOGIN);
        return false;
    }
    Common::shared_ptr<Core::DeviceOperation> login = controller->getOperation(N::OPERATION_WRITE_SET_ENCRYPTION_LOGIN);
    if (user == "?") {
        Common::shared_ptr<Core::Capability> roles;
        if (Common::shared_ptr<Core::Capability> tree = login->getCapabilityPtr(controller)) {
            Core::CapabilityFinder finder(tree);
            finder.Add(Common::pair<std::string, Core::AttributeValue>(
                Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME,
                Core::AttributeValue(std::string(N::ATTR_NAME_ENCRYPTION_MYROLE))));
            roles = finder.find();
        }
        m_printer.print_ln(m_facade.capOptions(roles, N::ATTR_NAME_ENCRYPTION_MYROLE, DevicePtr(), "", "", false));
        out = true;
        return true;
    }
    if (!CheckForEncryptionLockout(user, controller, false)) {
        m_loginLockedOut = !implicit;
        return true;
    }
    setArgument(login, N::ATTR_NAME_ENCRYPTION_MYROLE, CMFacade::toConfigMod(N::ATTR_NAME_ENCRYPTION_MYROLE, user));
    setArgument(login, N::ATTR_NAME_CURRENT_PASSWORD, password);
    const bool success = controller->perform(login);
    if (!success) {
        CError::logError(
            m_printer, CLIStringMapper::getDisplayName(N::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD, ""),
            "", 1);
        out = true;
    }
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    if (!success)
        CheckForEncryptionLockout(user, controller, true);
    return success;
}

bool StorageCLI::ExecuteLogoutCommand() {
    const DevicePtr controller =
        m_storUtils->m_targetList.empty() ? DevicePtr() : CMFacade::controller(m_storUtils->m_targetList[0].first);
    if (!controller || !CMFacade::isTargetType(controller, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, kNotController, "", 1);
        return false;
    }
    if (!hasValue(controller, N::ATTR_NAME_ENCRYPTION_SUPPORTED, N::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE)) {
        CError::logError(m_printer, kNotSupported, "", 1);
        return false;
    }
    if (CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller)) {
        CError::logError(m_printer, kHbaPending, "", 1);
        return false;
    }
    if (!controller->hasOperation(TargetNames::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT)) {
        CError::logOperationError(m_printer, controller, TargetNames::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT);
        return false;
    }
    m_facade.opErrMsg(controller->perform(controller->getOperation(TargetNames::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT)));
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    return true;
}

void StorageCLI::ExecuteLoginAction() {
    bool out = false;
    m_loginLockedOut = false;
    ExecuteLoginCommand(false, out);
    // The login command made no login: a script must not read it as done.
    if (m_loginLockedOut) {
        CError::setErrorCode(1);
        if (CError::m_shouldExitOnError)
            CError::m_errorEncountered = true;
    }
}

void StorageCLI::ExecuteLogoutAction() { ExecuteLogoutCommand(); }
