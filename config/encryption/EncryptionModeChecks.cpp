#include "config/encryption/EncryptionModeChecks.h"

#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeNames.h"
#include "config/encryption/EncryptionOperation.h"
#include "config/TransformationNames.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
} // namespace

Core::FilterReturn encryptionFrontChecks(Common::shared_ptr<Core::Device> device) {
    Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
    if (verdict)
        verdict = FilterEncryptionCheckControllerOneButtonMode().apply(device);
    return verdict;
}

Core::FilterReturn encryptionLoginAndPrivilege(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability) {
    Core::FilterReturn verdict = FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(device);
    if (verdict)
        verdict = FilterEncryptionCheckPrivilege().apply2(device, capability);
    return verdict;
}

Core::FilterReturn frontLoginAndPrivilege(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability) {
    Core::FilterReturn verdict = encryptionFrontChecks(device);
    if (verdict)
        verdict = encryptionLoginAndPrivilege(device, capability);
    return verdict;
}

Core::FilterReturn activationAndStatusChecks(Common::shared_ptr<Core::Device> device) {
    Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
    if (verdict)
        verdict = FilterEncryptionStatus().apply(device);
    return verdict;
}

bool isEncryptedDrive(const Core::Device& drive) {
    return drive.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON);
}

bool lacksKey(const Core::Device& drive) {
    return drive.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY);
}

bool isRekeyingOrEncoding(const Core::Device& drive) {
    static const char* const kBusy[][2] = {
        {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE},
        {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT_TRUE},
        {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING_TRUE},
        {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING_TRUE},
    };
    for (const auto& busy : kBusy)
        if (drive.hasAttributeAndIs(busy[0], busy[1]))
            return true;
    return false;
}

bool anyLogicalDrive(Common::shared_ptr<Core::Device> device, bool (*test)(const Core::Device&)) {
    const Core::DeviceList drives = logicalDriveFinder(device);
    for (const Common::shared_ptr<Core::Device>& drive : drives)
        if (test(*drive))
            return true;
    return false;
}

bool modeStateAndArgument(Encryption& engine, Encryption::ModeState& mode, const Core::DeviceOperation& operation,
                          const char* name, Core::OperationReturn& ret) {
    return engine.ReadModeState(mode, ret) && requiredArgument(operation, name, ret);
}

Core::DeviceList controllersBelow(Common::shared_ptr<Core::Device> device) {
    Core::DeviceList controllers;
    Schema::findDown(device, Interface::ZELTMod::Device::ATTR_NAME_TYPE, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, controllers);
    return controllers;
}

Common::shared_ptr<Core::Capability> twoValueClass(const char* name, const char* first, bool firstDefault,
                                                   bool firstCurrent, const char* second) {
    Common::shared_ptr<Core::Capability> argument = stringArgumentClass(name);
    offerValue(*argument, first, firstDefault, firstCurrent);
    offerValue(*argument, second, !firstDefault, !firstCurrent);
    return argument;
}

Common::shared_ptr<Core::Capability> keyManagerClass(const Core::Device& controller, bool local, bool nameIsDefault,
                                                     bool keepEmpty) {
    const bool localOffered = !controller.hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE);
    const bool remoteOffered = !controller.hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE);
    Common::shared_ptr<Core::Capability> standalone;
    if (!localOffered && !remoteOffered && !keepEmpty)
        return standalone;
    standalone = stringArgumentClass(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED);
    if (localOffered)
        offerValue(*standalone, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE, true, local)
            ->Subscribe(textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 10, 32, nameIsDefault));
    if (remoteOffered)
        offerValue(*standalone, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE, false, !local)
            ->Subscribe(textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 1, 64, nameIsDefault));
    return standalone;
}

Common::shared_ptr<Core::Capability> masterKeyNameTree(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Encryption engine(device);
    const bool local = !engine.hasController() || engine.IsKeyModeLocal();
    root->Subscribe(local ? textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 10, 32, false)
                          : textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 1, 64, false));
    return root;
}

} // namespace Operations
