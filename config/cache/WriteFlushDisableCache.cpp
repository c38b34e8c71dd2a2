/*
 * Sends a controller one flush command whose flag also says whether the cache is to be disabled.
 * The filter holds back controllers that fail the shared status check or report no usable cache.
 * The capability tree offers the two flag values with flush as the default, but visit applies no
 * default of its own and refuses a request without the flag.
 */
#include "config/cache/WriteFlushDisableCache.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/cache/CacheOperationNames.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_FLUSH_DISABLE_CACHE FD;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

class FlushDisableCacheFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> controller) const override {
        // The shared status check goes first and its refusal is returned unchanged, so its reason
        // takes precedence over the cache reason below.
        Core::FilterReturn verdict = FilterOFAStatus(1).apply(controller);
        if (!verdict)
            return verdict;
        // Only an explicit false refuses: a controller that lacks the cache operations attribute
        // passes. A software RAID controller is also refused when its cache board is reported as
        // absent, even if cache operations are reported as supported.
        if (controller->hasAttributeAndIsFalse(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED) ||
            (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_IS_SOFTWARE_RAID) &&
             controller->hasAttributeAndIsFalse(AC::ATTR_NAME_CACHE_BOARD_PRESENT)))
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_OPERATIONS_NOT_SUPPORTED;
        return verdict;
    }
};

} // namespace

WriteFlushDisableCache::WriteFlushDisableCache() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlushDisableCache::~WriteFlushDisableCache() {}

std::string WriteFlushDisableCache::nameImpl() const { return CAC::OPERATION_WRITE_FLUSH_DISABLE_CACHE; }

unsigned int WriteFlushDisableCache::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlushDisableCache::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new FlushDisableCacheFilter());
}

Common::shared_ptr<Core::Capability> WriteFlushDisableCache::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr cls(new CapabilityClass(Core::AttributeValue(CAC::ATTR_NAME_CACHE_FLAG),
                                          Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                          Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                          Core::AttributeValue(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                          Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    cls->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(CAC::ATTR_VALUE_CACHE_FLAG_DISABLE), false, false)));
    // The second argument marks flush as the default, so the choice that leaves posted writes
    // enabled is the one suggested.
    cls->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(CAC::ATTR_VALUE_CACHE_FLAG_FLUSH), true, false)));
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn WriteFlushDisableCache::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Checked before the payload is built, because a missing flag would otherwise compare unequal
    // to disable and pass for a flush request.
    if (!hasArgument(CAC::ATTR_NAME_CACHE_FLAG)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_CACHE_FLAG, ret);
        return ret;
    }
    // Any value other than disable asks for a flush only.
    Common::copy_ptr<PayloadStructure::_FLUSH_DISABLE_CACHE> payload;
    // This is the one field set here, so a single command serves both cases: disable gives 1 and
    // flush gives 0.
    Payload::typed(payload).set(FD::wDisableFlag, getArgValue(CAC::ATTR_NAME_CACHE_FLAG) == CAC::ATTR_VALUE_CACHE_FLAG_DISABLE ? 1 : 0);
    SetControllerCommand<FlushDisableCacheTrait> flush(*payload);
    // The outcome is gathered in ret, which starts as success and is handed back as the result of
    // the whole operation.
    DeviceCommandReturn::executeCommand(flush, controller, ret);
    return ret;
}

} // namespace Operations
