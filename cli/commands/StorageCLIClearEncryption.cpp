// The action word "clearencryptionconfig": the first target's controller's
// encryption returned to its factory state, refused while encrypted logical
// drives exist outside offline mode.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/console/CommandLibrary.h"
#include "cli/show/ControllerDetailNames.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionSetupNames.h"
#include "cli/commands/EncryptionState.h"
#include "config/ConfigModNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace N = FacadeNames;
namespace D = DetailNames;
namespace CMA = Interface::ConfigMod::ArrayController;
namespace SMA = Interface::StorageMod::ArrayController;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

using EncryptionArguments::setArgument;
using EncryptionArguments::WipeOnExit;

const char* const kFactory = CMA::OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE;
const char* const kNotRequired =
    "The \"masterkey=\" parameter is not required in order to clear the encryption configuration.";
const char* const kClearQuestion =
    "Clearing the encryption configuration will clear all secrets, keys and passwords from the controller, "
    "including the crypto user password, and places it in a factory-new state. All data on any attached encrypted "
    "logical drives will be inaccessible until a crypto officer turns on the encryption again. Continue? (y/n)";
const char* const kRemoteKeyQuestion =
    "The remote master key in the key manager is different from the one currently being used by the controller or "
    "is missing from the key manager. Data loss could happen should the current keys being wrapped by the master "
    "keys are moved to another controller or performing a clear encryption configuration. Continue? (y/n)";

// The master key in force: local with a local key set, or a remote key
// manager with a remote key set.
bool masterKeyNeeded(const DevicePtr& controller) {
    return (controller->hasAttributeAndIsTrue(D::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) &&
            controller->hasAttributeAndIsTrue(D::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET)) ||
           EncryptionState::remoteMasterKey(controller);
}

} // namespace

bool StorageCLI::ExecuteSetFactoryModeCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    std::string masterKey = CLI_HELPERS::popValue(parameters, "masterkey", "");
    const WipeOnExit wipe{masterKey};
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    bool failed = m_storUtils->isExtraneousParams();
    const auto fail = [&](const std::string& message) { return EncryptionState::refuse(m_printer, message); };
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    if (!target || !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return fail(EncryptionMessages::kNotController);
    if (failed)
        return false;
    if (!EncryptionState::supported(target))
        return fail(EncryptionMessages::kNotSupported);
    if (CMFacade::IsHBAModeNotCurrentAndHBAModePending(target))
        return fail(EncryptionMessages::kHbaPending);
    const bool encryptedDrives = target->hasAttribute(SMA::ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT) &&
                                 Common::toQWord(target->getValueFor(SMA::ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT)) != 0;
    if (encryptedDrives && !VEKSCL_PRIVATE::_gIsOfflineCLI)
        return fail("All encrypted logical drives must be deleted from this controller before attempting to clear "
                    "the encryption configuration.");
    const bool needed = encryptedDrives && masterKeyNeeded(target);
    if (needed && masterKey.empty())
        return fail("The masterkey must be provided using the \"masterkey=\" parameter.");
    if (!needed && !masterKey.empty())
        return fail(kNotRequired);
    std::string answer = CLI_HELPERS::NULL_STR;
    if (!forced && !CLI_HELPERS::userResponse(kClearQuestion, m_interactive, true, answer))
        return false;
    // A master key held by a remote key manager may be lost with the configuration.
    if (!forced && EncryptionState::remoteMasterKey(target) &&
        !CLI_HELPERS::userResponse(kRemoteKeyQuestion, m_interactive, true, answer))
        return false;
    if (!target->hasOperation(kFactory)) {
        if (target->hasAttributeAndIs(SMA::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                      SMA::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE)) {
            CError::logOperationError(m_printer, target, kFactory);
            return false;
        }
        return fail("Encryption must be enabled using the \"enableencryption\" command.");
    }
    Common::shared_ptr<Core::DeviceOperation> operation = target->getOperation(kFactory);
    if (VEKSCL_PRIVATE::_gIsOfflineCLI && !masterKey.empty())
        setArgument(operation, N::ATTR_NAME_KEK_NAME, masterKey);
    m_facade.opErrMsg(target->perform(operation));
    operation->ClearArgumentList();
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    return true;
}

void StorageCLI::ExecuteSetFactoryModeAction() { ExecuteSetFactoryModeCommand(); }
