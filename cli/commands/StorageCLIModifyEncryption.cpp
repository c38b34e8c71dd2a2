// "modify encryption": encryption on or off, the key manager, the master
// key name and mixed volumes of a controller already set up, after the
// checks in their fixed order; then the key name or key manager step, the
// enable step and the mixed-volume step, in that order.

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionKeywords.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/ModifyKeywordHandler.h"
#include "common/Personality.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace {

using EncryptionKeywords::confirmed;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

using EncryptionArguments::setArgument;

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kSupported[] = "ATTR_NAME_ENCRYPTION_SUPPORTED";
const char kEnabled[] = "ATTR_NAME_ENCRYPTION_ENABLED";
const char kMixed[] = "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED";
const char kStandalone[] = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
const char kKekName[] = "ATTR_NAME_KEK_NAME";
const char kKeyNameOperation[] = "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME";
const char kKeyManagerOperation[] = "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER";
const char kEnableOperation[] = "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE";
const char kMixedOperation[] = "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS";
const char kOptions[] = "\nAvailable options are:\n";

const char kOneButton[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.\nReason: ";
const char kVolatileQuestion[] =
    "At least one of your logical drives are using volatile data keys and the keys are backed up to the remote key "
    "manager currently. After you switch to the local key management mode, those data keys will no longer be backed "
    "up. When losing the power, the keys will be destroyed and the data in the logical drive will become "
    "inaccessible. Continue? (y/n)";

// The consent text of a refusal: what follows its option listing.
std::string consentOf(const char* refusal) {
    const std::string text = refusal;
    return text.substr(text.find("\n\n") + 2);
}

// The key management modes the controller offers, one line each.
std::string keyManagerModes(const DevicePtr& controller) {
    const bool local = controller->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE");
    const bool remote = controller->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE");
    if (local && remote)
        return "   on\n   off";
    if (local || remote)
        return local ? "   on" : "   off";
    return "   none";
}

// Logical drives below the controller whose volatile keys are backed up to
// the remote key manager.
bool remotelyBackedVolatileKeys(const DevicePtr& controller) {
    Core::DeviceFinder finder(controller);
    const Common::pair<std::string, Core::AttributeValue> criteria[] = {
        {"ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_LOGICAL_DRIVE"))},
        {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
         Core::AttributeValue(std::string("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"))},
        {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP",
         Core::AttributeValue(std::string("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE"))},
    };
    for (const auto& criterion : criteria)
        finder.AddAttribute(criterion);
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return !found.empty();
}

// One "modify encryption" command: its parameters and its failure flag.
struct EncryptionChange {
    StorageCLI& cli;
    StorageUTILS& utils;
    bool forced;
    DevicePtr controller;
    std::string value, mixed, keyManager, consent, masterKey;
    bool stop = false;

    EncryptionChange(StorageCLI& c, StorageUTILS& u, bool f) : cli(c), utils(u), forced(f) {}

    void fail(const std::string& message) {
        CError::logError(utils.m_printer, message, "", 1);
        stop = true;
    }
    bool on() const { return value == "on"; }
    bool off() const { return value == "off"; }
    bool has(const char* name, const char* wanted) const { return controller->hasAttributeAndIs(name, wanted); }

    // The checks in their order; true when the command goes on to the steps.
    bool checked() {
        const bool eulaWording = VEKPERSONALITY::GetPersonality(controller) == 1;
        if (!has(kSupported, "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"))
            fail(EncryptionMessages::kNotSupported);
        if (!stop && EncryptionKeywords::oneButtonMode(controller)) {
            stop = true;
            if (!masterKey.empty() || !mixed.empty() || !value.empty() || !keyManager.empty())
                fail(kOneButton + CLIStringMapper::getDisplayName(
                                      "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE"));
        }
        if (stop)
            return false;
        if (value == "?") {
            // A query lists and goes on: the key manager and mixed-volume
            // settings of the same command still apply.
            utils.m_printer.print_ln(std::string(kOptions) + "   off", 0);
        } else if (!on() && !off()) {
            fail(std::string("Invalid parameters. encryption") + kOptions + "   on\n   off");
        }
        if (!stop && on() && consent != "yes")
            fail(std::string("Invalid parameters. eula") + kOptions + "   yes\n\n" +
                 consentOf(eulaWording ? EncryptionMessages::kEulaRefusal : EncryptionMessages::kCertificateRefusal));
        if (!stop && has("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                         "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"))
            fail("Encryption must be enabled using the \"enableencryption\" command.");
        if (!stop && off() && !consent.empty())
            fail(eulaWording ? "Invalid parameters. eula\n" : "Invalid parameters. certificate\n");
        if (!stop && !mixed.empty() && mixed != "on" && mixed != "off") {
            const std::string listing = std::string(kOptions) + "   on\n   off";
            if (mixed == "?") {
                utils.m_printer.print_ln(listing, 0);
                stop = true;
            } else {
                fail("Invalid parameters. mixedvolumes" + listing);
            }
        }
        if (!stop && !keyManager.empty() && keyManager != "on" && keyManager != "off")
            fail("Invalid parameters. localkeymanagermode" + std::string(kOptions) + keyManagerModes(controller));
        if (!stop && on() && !keyManager.empty() && masterKey.empty())
            fail("Invalid parameters. masterkey");
        if (!stop && utils.m_facade.hasNonAsciiChars(masterKey))
            fail(EncryptionMessages::kMasterKeyNotAscii);
        if (!stop && !forced && off() && controller->hasAttribute("ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT") &&
            Common::toQWord(controller->getValueFor("ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT")) != 0 &&
            !confirmed(EncryptionMessages::kTurnOffQuestion))
            stop = true;
        return !stop;
    }

    OperationPtr offered(const char* name) {
        if (controller->hasOperation(name))
            return controller->getOperation(name);
        CError::logOperationError(utils.m_printer, controller, name);
        stop = true;
        return OperationPtr();
    }

    // After a new master key: the reminder, the key's block and a fresh
    // reading of the controller.
    void remind() {
        utils.m_printer.print(CFormatter().format(EncryptionMessages::kMasterKeyReminder, "", 79));
        cli.ShowMasterKeyInfo(controller, masterKey);
    }

    void keyNameStep() {
        const OperationPtr operation = offered(kKeyNameOperation);
        if (!operation)
            return;
        const CapabilityPtr node = CapabilityLookup::classNamed(operation->getCapabilityPtr(controller), kKekName);
        if (!node)
            return;
        if (!cli.checkTextBounds(node, "masterkey", masterKey)) {
            stop = true;
            return;
        }
        setArgument(operation, kKekName, masterKey);
        const Core::OperationReturn result = controller->perform(operation);
        if (!result) {
            utils.m_facade.opErrMsg(result);
            stop = true;
            return;
        }
        if (has(kStandalone, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"))
            remind();
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
    }

    void keyManagerStep() {
        const OperationPtr operation = offered(kKeyManagerOperation);
        if (!operation)
            return;
        const std::string mode = CMFacade::toConfigMod(kStandalone, keyManager);
        if (!cli.checkModeKeyBounds(CapabilityLookup::classNamed(operation->getCapabilityPtr(controller), kStandalone),
                                    mode, masterKey)) {
            stop = true;
            return;
        }
        if (remotelyBackedVolatileKeys(controller) && !confirmed(kVolatileQuestion)) {
            stop = true;
            return;
        }
        setArgument(operation, kStandalone, mode);
        setArgument(operation, kKekName, masterKey);
        const Core::OperationReturn result = controller->perform(operation);
        if (!result) {
            if (keyManager == "off")
                CError::logError(utils.m_printer, EncryptionMessages::kRemoteKeyFailed, "", 1);
            else
                utils.m_facade.opErrMsg(result);
            stop = true;
            return;
        }
        if (keyManager == "on")
            remind();
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
    }

    // One on/off setting performed when the controller's state differs.
    void settingStep(const char* operationName, const char* attribute, const std::string& wanted) {
        const std::string translated = CMFacade::toConfigMod(attribute, wanted);
        const std::string current = controller->hasAttribute(attribute) ? controller->getValueFor(attribute) : "";
        const bool differs = (wanted == "on" || wanted == "off") && !current.empty() && current != translated &&
                             (current == CMFacade::toConfigMod(attribute, "on") ||
                              current == CMFacade::toConfigMod(attribute, "off"));
        if (stop || !differs)
            return;
        const OperationPtr operation = offered(operationName);
        if (!operation)
            return;
        setArgument(operation, attribute, translated);
        const Core::OperationReturn result = controller->perform(operation);
        if (!result) {
            utils.m_facade.opErrMsg(result);
            stop = true;
        }
    }

    void steps() {
        if (on() && !masterKey.empty() && keyManager.empty())
            keyNameStep();
        if (!stop && !keyManager.empty())
            keyManagerStep();
        settingStep(kEnableOperation, kEnabled, value);
        if (!mixed.empty())
            settingStep(kMixedOperation, kMixed, mixed);
    }
};

const ModifyKeywordRow kEncryptionKeywords[] = {
    {"encryption", EncryptionKeywords::encryption},
    {"unlockvolumes", EncryptionKeywords::unlockVolumes},
    {"ctrlpasswdstate", EncryptionKeywords::passwordState},
    {"keymanagerauthentication", EncryptionKeywords::keyManagerAuthentication},
    {"fwlock", EncryptionKeywords::firmwareLock},
    {"volatileencryptionkeys", EncryptionKeywords::volatileKeys},
    {"volatileencryptionkeyaction", EncryptionKeywords::volatileKeyAction},
    {"instantsecureerase", EncryptionKeywords::instantSecureErase},
};

} // namespace

namespace EncryptionKeywords {

bool loggedInAsCrypto(const DevicePtr& controller) {
    return controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO");
}

void encryption(StorageCLI& cli, StorageUTILS& utils, const std::string&, bool forced) {
    bool loginFailed = false;
    cli.ExecuteLoginCommand(true, loginFailed);
    CLI_HELPERS::ParameterList& parameters = utils.m_paramList;
    EncryptionChange change(cli, utils, forced);
    change.value = CLI_HELPERS::popValue(parameters, "encryption", "");
    change.mixed = CLI_HELPERS::popValue(parameters, "mixedvolumes", "");
    change.keyManager = CLI_HELPERS::popValue(parameters, "localkeymanagermode", "");
    change.consent = CLI_HELPERS::popValue(parameters, "eula", "");
    if (change.consent.empty())
        change.consent = CLI_HELPERS::popValue(parameters, "accept", "");
    change.masterKey = CLI_HELPERS::popValue(parameters, "masterkey", "");
    EncryptionArguments::WipeOnExit wiped{change.masterKey};
    utils.extraneousCheck(change.stop);
    if (!change.stop)
        utils.targetCheck(change.stop, kController, EncryptionMessages::kNotController);
    if (change.stop || loginFailed || utils.m_targetList.empty())
        return;
    change.controller = CMFacade::controller(utils.m_targetList[0].first);
    if (change.checked())
        change.steps();
}

} // namespace EncryptionKeywords

void StorageCLI::ModifyEncryption(bool forced) {
    const std::string keyword = m_storUtils->m_paramList.front().first;   // popped by the handler
    runModifyKeyword(kEncryptionKeywords, *this, *m_storUtils, keyword, forced);
}
