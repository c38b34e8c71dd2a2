#include "config/encryption/WriteSetEncryptionLocalKEKCache.h"

#include <string>

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"
#include "config/encryption/LocalKEKCacheSettings.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef LocalKEKCacheSettings CacheSettings;

Common::shared_ptr<Core::Capability> retryClass(const char* name, std::uint16_t minimum, std::uint16_t maximum,
                                                std::uint16_t current) {
    Common::shared_ptr<Core::Capability> argument(new CapabilityClass(
        Core::AttributeValue(std::string(name)), Core::AttributeValue(std::string(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING)),
        Core::AttributeValue(std::string(CAP::ATTR_VALUE_CARDINALITY_SINGLE)),
        Core::AttributeValue(std::string(CAP::ATTR_VALUE_ACTION_ABSOLUTE)),
        Core::AttributeValue(std::string(CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN))));
    argument->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(std::to_string(maximum))));
    argument->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(std::to_string(minimum))));
    std::uint16_t value = current > maximum ? maximum : current;
    if (minimum > value)
        value = minimum;
    Common::shared_ptr<Core::Capability> instance(
        new CapabilityInstance(Core::AttributeValue(std::to_string(value)), false, true));
    instance->Receive(Core::Attribute(CAP::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(value)));
    argument->Subscribe(instance);
    return argument;
}

class WriteSetEncryptionLocalKEKCacheFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionFrontChecks(device);
        if (verdict && device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_KEY_CACHE)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED;
            verdict.Comment("FEAT_DRIVE_KEY_CACHE is not enabled");
        }
        if (verdict)
            verdict = FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(device);
        if (verdict && !Encryption(device).IsLocalKEKCacheSupported()) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("Controller reports no support");
        }
        if (verdict && !device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED)) {
            verdict = Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("Encryption not in remote mode");
        }
        if (verdict && device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_ENABLED)) {
            verdict = Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("Encryption not enabled");
        }
        if (verdict)
            verdict = FilterEncryptionCheckPrivilege().apply2(device, Encryption::CAN_SET_KEY_CACHE);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionLocalKEKCache::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionLocalKEKCache::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionLocalKEKCacheFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionLocalKEKCache::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Encryption engine(device);
    CacheSettings cache;
    Core::OperationReturn read(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!engine.hasController() || !cache.sense(engine, read))
        return root;
    const bool enabled = device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED);
    Common::shared_ptr<Core::Capability> enable = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE);
    Common::shared_ptr<Core::Capability> on = offerValue(*enable, CAC::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE, true, enabled);
    offerValue(*enable, CAC::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE, false, !enabled);
    root->Subscribe(enable);
    if (cache.attemptsValid)
        on->Subscribe(retryClass(CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, cache.minAttempts,
                                 cache.maxAttempts, cache.attempts));
    if (cache.intervalValid)
        on->Subscribe(retryClass(CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL, cache.minInterval,
                                 cache.maxInterval, cache.interval));
    return root;
}

Core::OperationReturn WriteSetEncryptionLocalKEKCache::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    CacheSettings cache;
    if (!cache.sense(engine, ret))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    std::uint32_t flags = cache.flags;
    if (hasArgumentAndIs(CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, CAC::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE))
        flags |= 1u;
    else if (hasArgumentAndIs(CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, CAC::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE))
        flags = 0;
    else if (hasArgument(CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE, ret);
    const struct {
        const char* name;
        std::uint16_t* value;
    } retries[] = {{CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, &cache.attempts},
                   {CAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL, &cache.interval}};
    // Read as the controller's 16-bit field takes it: no digits reads 0, a
    // larger number wraps; the offered limits are the caller's to apply.
    for (const auto& retry : retries)
        if (hasArgument(retry.name))
            Conversion::toNumber<std::uint16_t>(*retry.value, getArgValue(retry.name));
    if (!ret)
        return ret;
    if (!engine.CheckTimeoutNotExpired())
        return failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT);
    engine.SetLocalKEKCache(flags, cache.attempts, cache.interval, ret);
    return ret;
}

} // namespace Operations
