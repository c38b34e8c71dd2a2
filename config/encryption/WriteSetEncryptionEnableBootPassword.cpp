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
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

// Shares its name with the removal's filter; each is local to its operation.
class WriteSetEncryptionEnableBootPasswordFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = bootPasswordSetChecks(device, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PAUSE_RESUME_BOOT_PASSWORD,
                                                           "FEAT_PAUSE_RESUME_CONTROLLER_PASSWORD is not enabled");
        if (verdict)
            verdict = FilterEncryptionCheckPrivilege().apply2(device, Encryption::CAN_SUSPEND_BOOT_PASSWORD);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        return verdict;
    }
};

// The two actions and the state change each asks for.
const struct {
    const char* action;
    Encryption::eBootPwd state;
} kActions[] = {
    {CAC::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_SUSPEND, Encryption::BOOT_PASSWORD_SUSPEND},
    {CAC::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_RESUME, Encryption::BOOT_PASSWORD_RESUME},
};

} // namespace

std::string WriteSetEncryptionEnableBootPassword::nameImpl() const {
    return CAC::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionEnableBootPassword::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionEnableBootPasswordFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionEnableBootPassword::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> action = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION);
    const bool suspended = device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD);
    offerValue(*action, suspended ? CAC::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_RESUME
                                  : CAC::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_SUSPEND,
               true, false);
    root->Subscribe(action);
    return root;
}

Core::OperationReturn WriteSetEncryptionEnableBootPassword::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Only the two offered values act: any other text is refused, not taken as resume.
    const auto* action = requiredActionRow(*this, CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION, kActions, ret);
    if (action == nullptr)
        return ret;
    Encryption engine(controller);
    if (freshLogin(engine, ret))
        engine.ModifyBootPasswordState(action->state, ret);
    return ret;
}

} // namespace Operations
