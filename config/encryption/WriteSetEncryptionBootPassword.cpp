#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionBootPasswordFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionFrontChecks(device);
        if (verdict)
            verdict = featureChecked(*device, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_PASSWORD,
                                     "FEAT_CONTROLLER_PASSWORD is not enabled");
        if (verdict)
            verdict = FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(device);
        if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            verdict = refusal(Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        if (verdict)
            verdict = FilterEncryptionCheckPrivilege().apply2(device, Encryption::CAN_SET_BOOT_PASSWORD);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        // A suspended password decides whatever came before; earlier texts stay.
        if (device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_HAS_SUSPENDED_BOOT_PASSWORD;
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionBootPassword::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionBootPassword::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionBootPasswordFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionBootPassword::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return argumentTree(textArgumentClass(CAC::ATTR_NAME_NEW_PASSWORD, 8, 32, false));
}

Core::OperationReturn WriteSetEncryptionBootPassword::visit(Schema::ArrayController& controller) {
    return withRequiredSecret(*this, CAC::ATTR_NAME_NEW_PASSWORD, [&](const std::string& password, Core::OperationReturn& ret) {
        Encryption engine(controller);
        if (freshLogin(engine, ret))
            engine.SetBootPassword(password, ret);
    });
}

} // namespace Operations
