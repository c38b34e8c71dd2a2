#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

// Shares its name with the suspend and resume filter; each is local to its operation.
class WriteSetEncryptionEnableBootPasswordFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict =
            bootPasswordSetChecks(device, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_PASSWORD, "FEAT_CONTROLLER_PASSWORD is not enabled");
        // A suspended password decides whatever came before.
        if (device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD))
            verdict = Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        if (verdict)
            verdict = FilterEncryptionCheckPrivilege().apply2(device, Encryption::CAN_REMOVE_BOOT_PASSWORD);
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionRemoveBootPassword::nameImpl() const {
    return CAC::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionRemoveBootPassword::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionEnableBootPasswordFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRemoveBootPassword::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionRemoveBootPassword::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    if (freshLogin(engine, ret))
        engine.ModifyBootPasswordState(Encryption::BOOT_PASSWORD_REMOVE, ret);
    return ret;
}

} // namespace Operations
