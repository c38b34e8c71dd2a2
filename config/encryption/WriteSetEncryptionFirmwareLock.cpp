#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionFirmwareLockFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionLoginBaseChecks(device);
        if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            verdict = refusal(Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "Encryption is not enabled");
        if (verdict && !anyEncryptionPasswordSet(*device))
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET);
        if (verdict)
            verdict = featureChecked(*device, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_FIRMWARE_LOCK,
                                     "FEAT_FIRMWARE_LOCK is not enabled");
        if (verdict)
            verdict = loginAndPrivilegeChecks(device, Encryption::CAN_LOCK_FIRMWARE);
        return verdict;
    }
};

// The two actions and whether each locks.
const struct {
    const char* action;
    bool lock;
} kActions[] = {
    {CAC::ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK, true},
    {CAC::ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_UNLOCK, false},
};

} // namespace

std::string WriteSetEncryptionFirmwareLock::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionFirmwareLock::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionFirmwareLockFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionFirmwareLock::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const bool locked = device->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_FW_LOCKED, SAC::ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE);
    Common::shared_ptr<Core::Capability> action = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION);
    for (const auto& a : kActions)
        offerValue(*action, a.action, false, a.lock == locked);
    root->Subscribe(action);
    return root;
}

Core::OperationReturn WriteSetEncryptionFirmwareLock::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Only the exact lock value locks; every other action unlocks.
    if (requiredArgument(*this, CAC::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION, ret))
        Encryption(controller).LockFirmware(
            getArgValue(CAC::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION) == CAC::ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK, ret);
    return ret;
}

} // namespace Operations
