// "modify unlockvolumes", "ctrlpasswdstate", "keymanagerauthentication"
// and "fwlock": the controller password of an encrypting controller and
// the lock of its firmware.

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionKeywords.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/StorageCLI.h"

namespace {

using EncryptionKeywords::confirmed;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

using EncryptionArguments::setArgument;
using EncryptionMessages::kNotController;

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kUnlockOperation[] = "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES";
const char kBootPassword[] = "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD";
const char kSkipOperation[] = "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP";
const char kSkip[] = "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD";
const char kFwLocked[] = "ATTR_NAME_ENCRYPTION_FW_LOCKED";

DevicePtr firstTarget(const StorageUTILS& utils) {
    return utils.m_targetList.empty() ? DevicePtr() : utils.m_targetList[0].first;
}

} // namespace

namespace EncryptionKeywords {

void unlockVolumes(StorageCLI& cli, StorageUTILS& utils, const std::string&, bool) {
    bool unused = false;
    cli.ExecuteLoginCommand(true, unused);
    CLI_HELPERS::popUnsettable(utils.m_paramList, "unlockvolumes");
    std::string password = CLI_HELPERS::popValue(utils.m_paramList, "ctrlpassword", "");
    EncryptionArguments::WipeOnExit wiped{password};
    const DevicePtr target = firstTarget(utils);
    if (!target || !CMFacade::isTargetType(target, kController)) {
        CError::logError(utils.m_printer, kNotController, "", 1);
        return;
    }
    const DevicePtr controller = CMFacade::controller(target);
    if (!controller->hasOperation(kUnlockOperation)) {
        CError::logOperationError(utils.m_printer, controller, kUnlockOperation);
        return;
    }
    const OperationPtr operation = controller->getOperation(kUnlockOperation);
    // Out of bounds is reported, and the unlock is still tried.
    const bool inBounds = cli.checkTextBounds(
        CapabilityLookup::classNamed(operation->getCapabilityPtr(controller), kBootPassword), "ctrlpassword", password);
    setArgument(operation, kBootPassword, password);
    const Core::OperationReturn result = controller->perform(operation);
    if (result)
        return;
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    if (inBounds)
        CError::logError(utils.m_printer,
                         "Unlocking of the volumes failed. Please verify that the correct controller password is being "
                         "used.",
                         "", 1);
    utils.m_printer.print_ln("You have " + controller->getValueFor("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS") +
                             " unlock attempt(s) remaining");
}

void passwordState(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool) {
    bool unused = false;
    cli.ExecuteLoginCommand(true, unused);
    utils.SetupAndProcess(keyword, "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION",
                          "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE", kController, kNotController, false);
}

void keyManagerAuthentication(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool) {
    bool unused = false;
    cli.ExecuteLoginCommand(true, unused);
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool stop = utils.isExtraneousParams();
    const DevicePtr target = firstTarget(utils);
    if (stop || !target)
        return;
    const DevicePtr controller = CMFacade::controller(target);
    utils.targetCheck(stop, kController, kNotController);
    const char* refusal = nullptr;
    if (stop)
        return;
    if (!controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"))
        refusal = "This controller does not support encryption.";
    else if (!controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"))
        refusal = "Encryption must be enabled using the \"enableencryption\" command.";
    else if (!loggedInAsCrypto(controller))
        refusal = "This option/operation requires the crypto user to login.";
    if (refusal) {
        CError::logError(utils.m_printer, refusal, "", 1);
        return;
    }
    if (!target->hasOperation(kSkipOperation)) {
        CError::logOperationError(utils.m_printer, target, kSkipOperation);
        return;
    }
    const OperationPtr operation = target->getOperation(kSkipOperation);
    if (value != "on" && value != "off") {
        const std::string options = utils.m_facade.capOptions(
            CapabilityLookup::classNamed(operation->getCapabilityPtr(target),
                                         "ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED"),
            "ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED", target, "", "", false);
        if (value == "?")
            utils.m_printer.print_ln(options);
        else
            CError::logError(utils.m_printer, "Invalid parameters. keymanagerauthentication\n" + options, "", 1);
        return;
    }
    setArgument(operation, kSkip, CMFacade::toConfigMod(kSkip, value));
    utils.m_facade.opErrMsg(target->perform(operation));
}

void firmwareLock(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced) {
    bool loginFailed = false;
    bool stop = !cli.ExecuteLoginCommand(true, loginFailed);
    const DevicePtr target = firstTarget(utils);
    if (!target) {
        utils.SetupAndProcess(keyword, "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION", "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK",
                              kController, kNotController, false);
        return;
    }
    const DevicePtr controller = CMFacade::controller(target);
    const std::string value = utils.m_paramList.empty() ? std::string() : utils.m_paramList.front().second;
    if (!loggedIn(controller) && !oneButtonMode(controller)) {
        if (!loginFailed)
            CError::logError(utils.m_printer,
                             CLIStringMapper::getDisplayName("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN"), "",
                             1);
        stop = true;
    }
    if (!stop && !controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE")) {
        CError::logError(utils.m_printer, "Encryption not enabled.", "", 1);
        stop = true;
    }
    if (!stop && oneButtonMode(controller)) {
        CError::logError(utils.m_printer,
                         "This operation is not valid because the controller is in Express Local Encryption mode.", "",
                         1);
        stop = true;
    }
    const bool locked = target->hasAttributeAndIs(kFwLocked, "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE");
    const bool unlocked = target->hasAttributeAndIs(kFwLocked, "ATTR_VALUE_ENCRYPTION_FW_LOCKED_FALSE");
    if (!stop && ((value == "on" && locked) || (value == "off" && unlocked))) {
        utils.m_printer.print_ln(value == "on" ? "The firmware is already locked." : "The firmware is already unlocked.");
        stop = true;
    }
    if (!stop && !forced && value == "on")
        stop = !confirmed("This operation will prevent the controller's firmware from being updated. Continue? (y/n)");
    if (!stop && !forced && value == "off")
        stop = !confirmed("This operation will make it possible for the controller firmware to be updated. Continue? (y/n)");
    if (!stop)
        utils.SetupAndProcess(keyword, "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION", "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK",
                              kController, kNotController, false);
}

} // namespace EncryptionKeywords
