#include "config/encryption/WriteSetEncryptionRescanKeys.h"

#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionRescanKeysFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = activationAndStatusChecks(device);
        if (verdict)
            verdict = FilterEncryptionCheckControllerOneButtonMode().apply(device);
        if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        if (verdict && !device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE;
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionRescanKeys::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionRescanKeys::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionRescanKeysFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRescanKeys::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionRescanKeys::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption(controller).RescanKeys(ret);
    return ret;
}

} // namespace Operations
