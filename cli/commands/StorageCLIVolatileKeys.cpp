// "modify volatileencryptionkeys", "volatileencryptionkeyaction" and
// "instantsecureerase" on encrypted logical drives.

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionKeywords.h"
#include "cli/commands/StorageCLI.h"

namespace {

using EncryptionKeywords::confirmed;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

using EncryptionArguments::setArgument;

const char kLogicalDrive[] = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char kMustBeLogicalDrive[] = "The specified target must be a logicaldrive.";
const char kOptionsOperation[] = "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS";
const char kActionOperation[] = "OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION";
const char kVolatileKey[] = "ATTR_NAME_VOLATILE_KEY";
const char kKeyAction[] = "ATTR_NAME_VOLATILE_KEY_ACTION";
const char kBackup[] = "ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP";
const char kKeysStatus[] = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";

const char kVolatileQuestion[] =
    "Enabling volatile keys on a logical drive will prevent the key from being stored in the disk. Under any "
    "condition where the adapter is reset (such as from a power loss or server reboot), the key will be destroyed "
    "and the data in the logical drive will become inaccessible. Continue? (y/n)";
const char kNeedsCryptoLogin[] =
    "Turning on/off volatile encryption keys require that the crypto user be logged in. Please login and use the "
    "\"modify\" command to set the volatile encryption keys on your newly created logical drive. For example \"ld 1 "
    "modify volatileencryptionkeys=on\" or \"ld 1 modify volatileencryptionkeys=off\"";

// A check of the chain: the guard it runs under, the failing state and its
// message; login-failed marks a refusal that also stops the login checks.
struct VolatileCheck {
    bool underFlag;
    bool underLogin;
    bool (*fails)(const DevicePtr& drive, const DevicePtr& controller);
    const char* message;
    bool setsLoginFailed;
};

const VolatileCheck kVolatileChecks[] = {
    {true, false,
     [](const DevicePtr&, const DevicePtr& c) {
         return !c->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE");
     },
     "This controller does not support encryption.", true},
    {true, false, [](const DevicePtr&, const DevicePtr& c) { return EncryptionKeywords::oneButtonMode(c); },
     "This operation is not valid because the controller is in Express Local Encryption mode.", true},
    {false, true, [](const DevicePtr&, const DevicePtr& c) { return !EncryptionKeywords::loggedInAsCrypto(c); },
     "This option/operation requires the crypto user to login.", false},
    {true, false,
     [](const DevicePtr& d, const DevicePtr&) {
         return !d->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON");
     },
     "Not valid on plaintext volume.", false},
    {true, true, [](const DevicePtr&, const DevicePtr& c) { return !c->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_SUPPORTED"); },
     "Encryption not supported.", false},
    {true, true, [](const DevicePtr&, const DevicePtr& c) { return !c->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_ENABLED"); },
     "Encryption not enabled.", false},
};

// The options listing of "?", or the invalid-value error naming the keyword.
void listOrRefuse(StorageUTILS& utils, const std::string& keyword, const std::string& value, const std::string& options) {
    if (value == "?")
        utils.m_printer.print_ln(options);
    else
        CError::logError(utils.m_printer, "Invalid parameters. " + keyword + "\n" + options, "", 1);
}

} // namespace

namespace EncryptionKeywords {

void volatileKeys(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced) {
    bool loginFailed = false;
    bool stop = !cli.ExecuteLoginCommand(true, loginFailed);
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    if (!stop) {
        stop = utils.isExtraneousParams();
        if (!stop)
            utils.targetCheck(stop, kLogicalDrive, kMustBeLogicalDrive);
    }
    if (utils.m_targetList.empty())
        return;
    const DevicePtr drive = utils.m_targetList[0].first;
    const DevicePtr controller = CMFacade::controller(drive);
    for (const VolatileCheck& check : kVolatileChecks) {
        if ((check.underFlag && stop) || (check.underLogin && loginFailed) || !check.fails(drive, controller))
            continue;
        CError::logError(utils.m_printer, check.message, "", 1);
        stop = true;
        loginFailed = loginFailed || check.setsLoginFailed;
    }
    if (stop || value.empty())
        return;
    if (value != "on" && value != "off") {
        if (!drive->hasOperation(kOptionsOperation)) {
            CError::logOperationError(utils.m_printer, drive, kOptionsOperation);
            return;
        }
        const OperationPtr operation = drive->getOperation(kOptionsOperation);
        listOrRefuse(utils, keyword, value,
                     utils.m_facade.capOptions(CapabilityLookup::classNamed(operation->getCapabilityPtr(drive), kVolatileKey),
                                               kVolatileKey, drive, "", "", false));
        return;
    }
    if (value == "off" && drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                                   "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE")) {
        CError::logError(utils.m_printer, "Volatile encryption keys are already disabled.", "", 1);
        return;
    }
    if (!forced && value == "on" && !confirmed(kVolatileQuestion))
        return;
    if (!loggedInAsCrypto(controller)) {
        CError::logError(utils.m_printer,
                         oneButtonMode(controller)
                             ? "Turning on/off volatile encryption keys is not supported in express local encryption mode."
                             : kNeedsCryptoLogin,
                         "", 1);
        return;
    }
    if (!drive->hasOperation(kOptionsOperation)) {
        CError::logOperationError(utils.m_printer, drive, kOptionsOperation);
        return;
    }
    const OperationPtr operation = drive->getOperation(kOptionsOperation);
    setArgument(operation, kVolatileKey, CMFacade::toConfigMod(kVolatileKey, value));
    if (value == "on") {
        const CapabilityPtr option = utils.m_facade.hasCapOption2(
            CapabilityLookup::classNamed(operation->getCapabilityPtr(drive), kVolatileKey), kVolatileKey,
            "ATTR_VALUE_VOLATILE_KEY_TRUE");
        if (option && option->beginChild() != option->endChild() &&
            utils.m_facade.hasCapInstanceOption(*option->beginChild(), kKeyAction, kBackup))
            setArgument(operation, kKeyAction, kBackup);
    }
    utils.m_facade.opErrMsg(drive->perform(operation));
}

void volatileKeyAction(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool) {
    bool unused = false;
    cli.ExecuteLoginCommand(true, unused);
    std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool stop = utils.isExtraneousParams();
    if (!stop)
        utils.targetCheck(stop, kLogicalDrive, kMustBeLogicalDrive);
    if (value == "default")
        value = "restore";
    if (stop || utils.m_targetList.empty())
        return;
    const DevicePtr drive = utils.m_targetList[0].first;
    if (!loggedInAsCrypto(CMFacade::controller(drive))) {
        CError::logError(utils.m_printer,
                         "Performing volatile encryption keys actions require that the crypto user be logged in.", "", 1);
        return;
    }
    if (!drive->hasOperation(kActionOperation)) {
        const std::string status = drive->hasAttribute(kKeysStatus) ? drive->getValueFor(kKeysStatus) : "";
        if (!status.empty() && status != "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP")
            CError::logError(utils.m_printer, CLIStringMapper::getDisplayName(status), "", 1);
        else
            CError::logOperationError(utils.m_printer, drive, kActionOperation);
        return;
    }
    const OperationPtr operation = drive->getOperation(kActionOperation);
    if (!value.empty() && value != "backup" && value != "restore" && value != "remove") {
        listOrRefuse(utils, keyword, value,
                     utils.m_facade.capOptions(CapabilityLookup::classNamed(operation->getCapabilityPtr(drive), kKeyAction),
                                               kKeyAction, DevicePtr(), "", "", false));
        return;
    }
    setArgument(operation, kKeyAction, CMFacade::toConfigMod(kKeyAction, value));
    utils.m_facade.opErrMsg(drive->perform(operation));
}

void instantSecureErase(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced) {
    bool loginFailed = false;
    cli.ExecuteLoginCommand(true, loginFailed);
    bool stop = false;
    if (!CLI_HELPERS::popValue(utils.m_paramList, keyword, "").empty()) {
        CError::logError(utils.m_printer, "Invalid parameters. " + keyword + " does not take any values.\n", "", 1);
        stop = true;
    }
    utils.targetCheck(stop, kLogicalDrive, kMustBeLogicalDrive);
    if (!stop && utils.m_targetList.empty())
        stop = true;
    if (!stop) {
        const DevicePtr controller = CMFacade::controller(utils.m_targetList[0].first);
        if (!loginFailed && oneButtonMode(controller)) {
            CError::logError(utils.m_printer,
                             "Performing instant secure erase is not supported in express local encryption mode.", "", 1);
            stop = true;
        }
        if (!stop && !loggedIn(controller)) {
            if (!loginFailed)
                CError::logError(
                    utils.m_printer,
                    CLIStringMapper::getDisplayName("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN"), "", 1);
            stop = true;
        }
    }
    if (loginFailed || stop)
        return;
    bool extraneous = false;
    utils.extraneousCheck(extraneous);
    if (!forced && !confirmed("Instant Secure Erase will cause the logical drive to lose all its data. Continue? (y/n)"))
        return;
    if (!extraneous)
        utils.ProcessOp("OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE", CMFacade::ParameterPairs(), false);
}

} // namespace EncryptionKeywords
