#include "config/encryption/WriteSetEncryptionModeMixedVols.h"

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

class WriteSetEncryptionModeMixedVolsFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionFrontChecks(device);
        if (verdict && device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ALLOW_PLAINTEXT_VOLUMES)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED;
            verdict.Comment("FEAT_ALLOW_PLAINTEXT_VOLUME_CREATION is not enabled");
        }
        if (verdict)
            verdict = encryptionLoginAndPrivilege(device, Encryption::CAN_SET_MODE);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionModeMixedVols::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeMixedVols::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionModeMixedVolsFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionModeMixedVols::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Encryption engine(device);
    const bool plaintext = engine.hasController() && engine.PlaintextVolumesEnabled();
    root->Subscribe(twoValueClass(SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE,
                                  false, plaintext, SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE));
    return root;
}

Core::OperationReturn WriteSetEncryptionModeMixedVols::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    Encryption::ModeState mode;
    if (!modeStateAndArgument(engine, mode, *this, SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, ret))
        return ret;
    const bool allow = hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
                                        SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE);
    engine.SetMode(false, allow, mode.localKey, mode.encryptionOn, ret);
    return ret;
}

} // namespace Operations
