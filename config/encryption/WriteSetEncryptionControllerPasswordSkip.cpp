#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/LocalKEKCacheSettings.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

const std::uint32_t kSkipFlag = 0x2;

// A controller state refusing the skip: the attribute carrying the value.
struct StateRefusal {
    const char* name;
    bool refuseWhenTrue;   // else when false
    bool missingRefuses;
    const char* reason;
    const char* comment;
};
const StateRefusal kStateRefusals[] = {
    {SAC::ATTR_NAME_ENCRYPTION_ENABLED, false, false, R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED,
     "Encryption has not been enabled on this controller"},
    {SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_TIME_REMOTE_AUTH, false, false,
     R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_CONTROLLER_PASSWORD_WITH_REMOTE_KEY_MGMT is not enabled"},
    {SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, true, true,
     R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE, "This operation is only valid in remote key manager mode"},
    {SAC::ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED, false, true, R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED,
     "The boot time array controller password is not set"},
};
const StateRefusal kCacheRefusals[] = {
    {SAC::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED, false, false, R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_DISABLED,
     "The local key cache must be enabled for this operation"},
    {SAC::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED, false, false, R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED,
     "The controller reports it does not support this operation - pIDControllerBuffer->pbFeaturesSupported[8] & BIT6"},
};

template <std::size_t N>
Core::FilterReturn stateChecks(const Core::Device& device, const StateRefusal (&table)[N]) {
    for (const StateRefusal& s : table) {
        const bool refused = s.refuseWhenTrue ? device.hasAttributeAndIsTrue(s.name) : device.hasAttributeAndIsFalse(s.name);
        if (refused || (s.missingRefuses && !device.hasAttribute(s.name)))
            return refusal(s.reason, s.comment);
    }
    return Core::FilterReturn();
}

class WriteSetEncryptionControllerPasswordSkipFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = activationAndStatusChecks(device);
        if (verdict)
            verdict = FilterEncryptionCheckControllerOneButtonMode().apply(device);
        if (verdict)
            verdict = FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(device);
        if (verdict)
            verdict = stateChecks(*device, kStateRefusals);
        if (!verdict)
            return verdict;
        Encryption engine(device);
        if (!engine.hasController() || !engine.IsLocalKEKCacheSupported())
            return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED,
                           "This controller reports it does not support a local key cache - "
                           "ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES. A local key cache is required for this operation");
        verdict = stateChecks(*device, kCacheRefusals);
        if (!verdict)
            return verdict;
        LocalKEKCacheSettings cache;
        Core::OperationReturn scratch(Status::ATTR_VALUE_STATUS_SUCCESS);
        cache.sense(engine, scratch);
        if (cache.attempts == 0)
            return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_RETRIES_ZERO,
                           "The local key cache retries must be set to a value greater than 0");
        if (!cache.persistenceValid)
            return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, "The local key cache does not support persistence");
        verdict = FilterEncryptionCheckPrivilege().apply2(device, Encryption::CAN_SET_KEY_CACHE);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionControllerPasswordSkip::nameImpl() const {
    return CAC::OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionControllerPasswordSkip::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionControllerPasswordSkipFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionControllerPasswordSkip::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const bool skipping = device->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED,
                                                    SAC::ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED_TRUE);
    root->Subscribe(twoValueClass(CAC::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD,
                                  CAC::ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_TRUE, false, skipping,
                                  CAC::ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_FALSE));
    return root;
}

Core::OperationReturn WriteSetEncryptionControllerPasswordSkip::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    LocalKEKCacheSettings cache;
    if (!cache.sense(engine, ret) || !cache.persistenceValid)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    const char* const name = CAC::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD;
    std::uint32_t control = cache.flags;
    if (hasArgumentAndIs(name, CAC::ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_TRUE))
        control |= kSkipFlag;
    else if (hasArgumentAndIs(name, CAC::ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_FALSE))
        control &= ~kSkipFlag;
    else {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, ret);
        return ret;
    }
    if (freshLogin(engine, ret))
        engine.SetLocalKEKCache(control, cache.attempts, cache.interval, ret);
    return ret;
}

} // namespace Operations
