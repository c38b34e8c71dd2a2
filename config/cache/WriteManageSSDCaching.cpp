#include "config/cache/WriteManageSSDCaching.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/SSDCacheCommands.h"
#include "config/cache/SsdCachingArguments.h"
#include "config/cache/SsdCachingNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Dev = Interface::ZELTMod::Device;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Payload::Layout::_LU_CACHE_CREATE LC;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

bool versionOne(const DevicePtr& controller) {
    return controller.get() != nullptr && controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) == "1";
}

class WriteManageSSDCachingFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const Core::Device& d = *device;
        struct Check {
            bool refused;
            const char* reason;
            const char* comment;
        };
        const Check checks[] = {
            {versionOne(storageSystemFinder(device)), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED,
             "The SSD Caching version is 1 - cannot change the write policy"},
            {!d.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) &&
                 !d.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN),
             CLD::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME, "The volume is not a primary or cache LUN"},
            {!d.hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_GOOD) &&
                 !d.hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING),
             Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "The cache state is not good and is not flushing"},
        };
        for (const Check& check : checks)
            if (check.refused) {
                verdict = check.reason;
                verdict.Comment(check.comment);
                break;
            }
        return verdict;
    }
};

} // namespace

WriteManageSSDCaching::WriteManageSSDCaching() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

std::string WriteManageSSDCaching::nameImpl() const {
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS;
}

unsigned int WriteManageSSDCaching::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageSSDCaching::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageSSDCachingFilter());
}

Common::shared_ptr<Core::Capability> WriteManageSSDCaching::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    const std::string current = device->getValueFor(LD::ATTR_NAME_CACHE_WRITE_POLICY);
    CapabilityPtr policies(new CapabilityClass(text(LD::ATTR_NAME_CACHE_WRITE_POLICY), text(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                               text(CAP::ATTR_VALUE_CARDINALITY_SINGLE), text(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                               text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    if (!versionOne(arrayControllerFinder(device)))
        policies->Subscribe(CapabilityPtr(new CapabilityInstance(text(LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK), false,
                                                                 current == LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK)));
    policies->Subscribe(CapabilityPtr(new CapabilityInstance(text(LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH), true,
                                                             current == LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH)));
    root->Subscribe(policies);
    return root;
}

Core::OperationReturn WriteManageSSDCaching::visit(Schema::LogicalDrive& logicalDrive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(logicalDrive.logicalDriveNumber());
    DeviceCommandReturn::executeCommand(sense, logicalDrive, result);
    const unsigned short own = logicalDrive.logicalDriveNumber();
    const bool primary = logicalDrive.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) &&
                         logicalDrive.hasAttribute(LD::ATTR_NAME_CACHE_LUN);
    const bool cache = logicalDrive.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) &&
                       logicalDrive.hasAttribute(LD::ATTR_NAME_PRIMARY_LUN);
    if (!result || (!primary && !cache))
        return Core::OperationReturn(LD::ATTR_VALUE_STATUS_FAILED);
    const unsigned short cacheNumber = primary ? Common::toWord(logicalDrive.getValueFor(LD::ATTR_NAME_CACHE_LUN)) : own;
    const unsigned short primaryNumber = primary ? own : Common::toWord(logicalDrive.getValueFor(LD::ATTR_NAME_PRIMARY_LUN));

    const Payload::Typed<L> config = Payload::typed(sense.payload());
    SetSSDCacheConfigBase::Payload payload = SsdCachingArguments::zeroedPayload();
    Payload::Typed<LC> p(static_cast<void*>(&payload), sizeof payload);
    p.set(LC::bCachingAlgorithm, config.value(L::bLUCacheCachingAlgorithm));
    p.set(LC::bWritePolicy, config.value(L::bLUCacheWritePolicy));
    p.set(LC::wPrimaryLUN, primaryNumber);
    p.set(LC::dwCacheLineSizeBlocks, config.value(L::dwCacheLineSizeBlocks));
    p.setAt(LC::bWarmDepth, 0, config.valueAt(L::bLUCacheAlgorithmDetails, 11));

    SsdCachingArguments::readPolicyAndLimits(*this, p, result);
    SetSSDCacheChangeParameters change(payload, cacheNumber);
    if (primary) {
        DeviceCommandReturn::executeCommand(change, logicalDrive, result);
        return result;
    }
    Core::DeviceList found;
    const DevicePtr controller = arrayControllerFinder(logicalDrive.getDevicePtr());
    if (controller.get() != nullptr)
        Schema::findDown(controller, Dev::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER,
                         Conversion::toString(static_cast<unsigned int>(primaryNumber)), found);
    Schema::LogicalDrive* target = found.empty() ? nullptr : dynamic_cast<Schema::LogicalDrive*>(found.front().get());
    // A cache whose primary is not in the tree has no one to send through.
    if (target == nullptr) {
        Core::OperationReturn failure(Status::ATTR_VALUE_STATUS_FAILURE);
        failure.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                        text(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR)));
        return failure;
    }
    DeviceCommandReturn::executeCommand(change, *target, result);
    return result;
}

} // namespace Operations
