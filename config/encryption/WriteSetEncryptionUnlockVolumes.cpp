#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionUnlockVolumeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
        if (!controller)
            return refusal(Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        Core::FilterReturn verdict = encryptionLoginBaseChecks(controller);
        if (verdict && !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            verdict = refusal(Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        if (verdict)
            verdict = FilterControllerStatusNoEncryptionLockoutCheck().apply(controller);
        if (verdict && !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED))
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUMES_NOT_LOCKED);
        if (verdict)
            verdict = featureChecked(*controller, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_PASSWORD,
                                     "FEAT_CONTROLLER_PASSWORD is not enabled");
        if (verdict && Encryption(controller).ExceededUnlockVolumeAttempts())
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUME_UNLOCK_ATTEMPTS_EXCEEDED);
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionUnlockVolumes::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionUnlockVolumes::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionUnlockVolumeFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionUnlockVolumes::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return argumentTree(textArgumentClass(CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD, 8, 32, false));
}

Core::OperationReturn WriteSetEncryptionUnlockVolumes::visit(Schema::ArrayController& controller) {
    return withRequiredSecret(*this, CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD,
                              [&](const std::string& password, Core::OperationReturn& ret) {
                                  Encryption(controller).UnlockLogicalUnits(password, ret);
                              });
}

} // namespace Operations
