#include "config/encryption/WriteSetEncryptionModeEnable.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/root/GlobalCapabilityMask.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionModeEnableFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = frontLoginAndPrivilege(device, Encryption::CAN_SET_MODE);
        if (!verdict)
            return verdict;
        const bool on = device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED);
        if (on && anyLogicalDrive(device, isEncryptedDrive) &&
            !Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport)
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE;
        else if (device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_BOOT_PASSWORD_SET;
        else if (anyLogicalDrive(device, isRekeyingOrEncoding))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING;
        else if (!on && device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_KEYS_NOT_READY;
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionModeEnable::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeEnable::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionModeEnableFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionModeEnable::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device.get())
        return root;
    const bool on = device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED);
    const bool remoteWithoutKey = device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) &&
                                  device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET);
    const bool localWithoutKey = device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) &&
                                 device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET);
    Common::shared_ptr<Core::Capability> enabled = stringArgumentClass(SAC::ATTR_NAME_ENCRYPTION_ENABLED);
    Common::shared_ptr<Core::Capability> switchOn = offerValue(*enabled, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE, true, on);
    if ((!on && remoteWithoutKey) || localWithoutKey)
        switchOn->Subscribe(textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 8, 64, false));
    offerValue(*enabled, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE, false, !on);
    root->Subscribe(enabled);
    return root;
}

Core::OperationReturn WriteSetEncryptionModeEnable::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    Encryption::ModeState mode;
    if (!modeStateAndArgument(engine, mode, *this, SAC::ATTR_NAME_ENCRYPTION_ENABLED, ret))
        return ret;
    const bool on = hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    if (on && !mode.localKey)
        engine.CheckQLMStatus(ret);
    if (ret && on && hasArgument(CAC::ATTR_NAME_KEK_NAME))
        engine.SetKEKName(getArgValue(CAC::ATTR_NAME_KEK_NAME), mode.localKey, ret);
    if (ret)
        engine.SetMode(false, mode.plaintext, mode.localKey, on, ret);
    return ret;
}

} // namespace Operations
