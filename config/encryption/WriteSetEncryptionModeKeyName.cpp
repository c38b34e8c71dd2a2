#include "config/encryption/WriteSetEncryptionModeKeyName.h"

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

bool encryptedWithoutKey(const Core::Device& drive) { return isEncryptedDrive(drive) && lacksKey(drive); }

class WriteSetEncryptionModeKeyNameFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = frontLoginAndPrivilege(device, Encryption::CAN_SET_KEY_NAMES);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        if (verdict && anyLogicalDrive(device, encryptedWithoutKey))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_HAS_MISSING_KEYS;
        if (verdict && device->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS,
                                                 SAC::ATTR_VALUE_ENCRYPTION_IKEY_REKEY_IN_PROGRESS_TRUE))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_REKEY_IN_PROGRESS;
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionModeKeyName::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeKeyName::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionModeKeyNameFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionModeKeyName::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    return masterKeyNameTree(device);
}

Core::OperationReturn WriteSetEncryptionModeKeyName::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    Encryption::ModeState mode;
    // An unread mode would send the local command to a remote controller.
    if (!modeStateAndArgument(engine, mode, *this, CAC::ATTR_NAME_KEK_NAME, ret))
        return ret;
    if (!mode.localKey)
        engine.CheckQLMStatus(ret);
    if (!ret)
        return ret;
    std::string name = getArgValue(CAC::ATTR_NAME_KEK_NAME);
    engine.SetKEKName(name, mode.localKey, ret);
    Encryption::WipeText(name);
    return ret;
}

} // namespace Operations
