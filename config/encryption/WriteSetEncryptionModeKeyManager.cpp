#include "config/encryption/WriteSetEncryptionModeKeyManager.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionModeKeyManagerFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = frontLoginAndPrivilege(device, Encryption::CAN_SET_MODE);
        if (!verdict)
            return verdict;
        if (device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_KEY_MANAGER_CONVERSION) ||
            device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE) ||
            device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED;
            verdict.Comment("FEAT_KEY_MGR_MODE_CONVERSION or FEAT_LOCAL_KEY_MANAGER/FEAT_REMOTE_KEY_MANAGER is not enabled");
            return verdict;
        }
        if (anyLogicalDrive(device, isRekeyingOrEncoding))
            return verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING;
        if (anyLogicalDrive(device, lacksKey))
            return verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_KEYS_MISSING;
        return FilterEncryptionCheckControllerLockout().apply(device);
    }
};

} // namespace

std::string WriteSetEncryptionModeKeyManager::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeKeyManager::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionModeKeyManagerFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionModeKeyManager::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device.get())
        return root;
    Encryption engine(device);
    Common::shared_ptr<Core::Capability> keyManager =
        keyManagerClass(*device, !engine.hasController() || engine.IsKeyModeLocal(), false, false);
    if (keyManager.get())
        root->Subscribe(keyManager);
    return root;
}

Core::OperationReturn WriteSetEncryptionModeKeyManager::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    Encryption::ModeState mode;
    if (!modeStateAndArgument(engine, mode, *this, SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, ret))
        return ret;
    const bool local = hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                        SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE);
    const bool keySet = controller.hasAttributeAndIsTrue(local ? SAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET
                                                               : SAC::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET);
    if (!keySet && !hasArgument(CAC::ATTR_NAME_KEK_NAME))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_KEK_NAME, ret);
    if (!ret)
        return ret;
    if (hasArgument(CAC::ATTR_NAME_KEK_NAME))
        engine.SetKEKName(getArgValue(CAC::ATTR_NAME_KEK_NAME), local, ret);
    // The mode is read again: naming a key may have moved the controller.
    Encryption::ModeState now = mode;
    Core::OperationReturn read(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (ret && !engine.ReadModeState(now, read))
        return read;
    if (now.localKey != local)
        engine.SetMode(false, mode.plaintext, local, mode.encryptionOn, ret);
    return ret;
}

} // namespace Operations
