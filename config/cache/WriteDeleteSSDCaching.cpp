/*
 * Breaks up an SSD caching pair with one destroy command sent to the logical drive the operation
 * is applied to. The filter lets a drive through only when it carries the cache LUN attribute, and
 * visit takes the number of the caching drive from that same attribute. The offered choices and
 * the argument check draw on one table of destroy types, so a caller who picks from the capability
 * tree is not refused for the type.
 */
#include "config/cache/WriteDeleteSSDCaching.h"

#include "command/DeviceCommandReturn.h"
#include "command/SSDCacheCommands.h"
#include "config/cache/SsdCachingNames.h"
#include "foundation/Conversion.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const unsigned int kDestroy = 2;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

// Each entry is offered by getCapabilityPtr, while visit compares with the first two by index. A
// third entry would be offered and then refused until visit tests it too.
const char* const kDestroyTypes[] = {LD::ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED, LD::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE};

class WriteDeleteSSDCachingFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        // Tested first because visit needs this attribute's value for the command; a drive without
        // it belongs to no pair that could be named.
        if (!device->hasAttribute(LD::ATTR_NAME_CACHE_LUN)) {
            verdict = CLD::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHED_PRIMARY_VOLUME;
            return verdict;
        }
        // A write-back cache is dissolved only once its pair has failed.
        if (device->hasAttributeAndIs(LD::ATTR_NAME_CACHE_WRITE_POLICY, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK) &&
            !device->hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP) &&
            !device->hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK;
        // A write-back drive with no cache state attribute at all matches neither failed state and
        // so stays refused. Drives with another write policy, or with none, arrive here still
        // available.
        return verdict;
    }
};

} // namespace

WriteDeleteSSDCaching::WriteDeleteSSDCaching() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

std::string WriteDeleteSSDCaching::nameImpl() const { return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_SSD_CACHING; }

unsigned int WriteDeleteSSDCaching::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteDeleteSSDCaching::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteDeleteSSDCachingFilter());
}

// The tree is the same for every device: one single-choice string class, with neither type marked
// as default or current.
Common::shared_ptr<Core::Capability> WriteDeleteSSDCaching::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr types(new CapabilityClass(text(LD::ATTR_NAME_CACHE_DESTROY_TYPE), text(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                            text(CAP::ATTR_VALUE_CARDINALITY_SINGLE), text(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                            text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    for (const char* type : kDestroyTypes)
        types->Subscribe(CapabilityPtr(new CapabilityInstance(text(type), false, false)));
    root->Subscribe(types);
    return root;
}

// The destroy type is optional. Without one the loop finds nothing to refuse and the command goes
// out all the same.
Core::OperationReturn WriteDeleteSSDCaching::visit(Schema::LogicalDrive& logicalDrive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Both destroy types send the same command; any other is refused.
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a) {
        if (a->second.first != LD::ATTR_NAME_CACHE_DESTROY_TYPE)
            continue;
        const std::string type = a->second.second.text();
        if (type != kDestroyTypes[0] && type != kDestroyTypes[1]) {
            // Returning here keeps the command from being sent, even when an earlier destroy type
            // in the list was valid.
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_CACHE_DESTROY_TYPE, result);
            return result;
        }
    }
    SetSSDCacheDestroy destroy(kDestroy, Common::toWord(logicalDrive.getValueFor(LD::ATTR_NAME_CACHE_LUN)));
    DeviceCommandReturn::executeCommand(destroy, logicalDrive, result);
    return result;
}

} // namespace Operations
