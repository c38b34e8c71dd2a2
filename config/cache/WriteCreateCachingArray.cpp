// The caching array creation: offered on a controller with SSD caching,
// no caching array yet, a data volume to cache and an unassigned SSD; its
// tree groups the eligible SSDs by interface, and the creation takes the
// free drives of a caching interface.

#include "config/cache/WriteCreateCachingArray.h"

#include "config/create/CreateArrayFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/cache/SsdCachingArguments.h"
#include "config/cache/SsdCachingNames.h"
#include "config/TransformationNames.h"
#include "config/cache/WriteCreateCachingLogicalDrive.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Dev = Interface::ZELTMod::Device;
namespace CAP = Interface::ZELTMod::Capability;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

// The interface groups in the order the tree offers them; the 4K SATA and
// SAS groups only with 4K caching volumes.
struct Group {
    const char* interface;
    bool needsFourK;
};
const Group kGroups[] = {
    {PD::ATTR_VALUE_INTERFACE_SAS_SSD, false},    {PD::ATTR_VALUE_INTERFACE_SATA_SSD, false},
    {PD::ATTR_VALUE_INTERFACE_NVME_SSD, false},   {PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K, false},
    {PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, true},  {PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, true},
};

// Statuses of drives the tree passes over.
const char* const kSkippedStatuses[] = {
    PD::ATTR_VALUE_STATUS_NOT_SUPPORTED,  PD::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
    PD::ATTR_VALUE_STATUS_ERASE_COMPLETED, PD::ATTR_VALUE_STATUS_ERASE_FAILED,    PD::ATTR_VALUE_STATUS_ERASE_ABORTED,
    PD::ATTR_VALUE_STATUS_SIZE_NOT_VALID,
};

bool predictiveRebuild(const DevicePtr& controller) {
    return controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool bootConnectorSupported(const DevicePtr& controller) { return controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED); }

void addCriterion(Core::DeviceFinder& finder, const char* name, const char* value) {
    finder.AddAttribute(Core::Attribute(name, text(value)));
}

// The unassigned physical drives below the controller, off the boot
// connector where it has one, and with the status given when not null.
Core::DeviceList unassignedDrives(const DevicePtr& controller, const char* status, bool only512) {
    Core::DeviceFinder finder(controller);
    addCriterion(finder, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    addCriterion(finder, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    if (status != nullptr)
        addCriterion(finder, PD::ATTR_NAME_STATUS, status);
    if (only512)
        addCriterion(finder, PD::ATTR_NAME_BLOCK_SIZE, "512");
    if (status == nullptr && bootConnectorSupported(controller))
        addCriterion(finder, PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE);
    Core::DeviceList drives;
    finder.find(drives, Core::DeviceFinder::DOWN);
    return drives;
}

class WriteCreateCachingArrayFilter : public FilterCreateArray {
public:
    WriteCreateCachingArrayFilter() : FilterCreateArray(false) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override;
};

// The scan of the controller's arrays: a reason, or nullptr when a data
// volume can be cached.
const char* scanArrays(const DevicePtr& controller) {
    const unsigned long long largest = WriteCreateCachingLogicalDrive::RuzEvavidDataVolumePossibleBlocks(controller);
    bool cacheable = false;
    const Core::DeviceList arrays = arrayFinder(controller);
    for (Core::DeviceList::const_iterator a = arrays.begin(); a != arrays.end(); ++a) {
        if ((*a)->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE))
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_ARRAY_EXISTS;
        if (cacheable || !(*a)->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_DATA))
            continue;
        if (((*a)->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE) == "4096" &&
             !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED)) ||
            (*a)->hasAttributeAndIsTrue(SA::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR))
            continue;
        const Core::DeviceList drives = logicalDriveFinder(*a);
        for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end() && !cacheable; ++d)
            cacheable = SsdCachingArguments::isCacheableVolume(*d, controller, largest, false, false);
    }
    return cacheable ? nullptr : CLD::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES;
}

Core::FilterReturn WriteCreateCachingArrayFilter::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    const DevicePtr controller = arrayControllerFinder(device);
    if (controller.get() == nullptr ||
        controller->hasAttributeAndIs(AC::ATTR_NAME_SSD_CACHING_SUPPORTED, AC::ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
        return verdict;
    }
    verdict = FilterCreateArray::applyImpl(device);
    if (!verdict)
        return verdict;
    verdict = FilterCacheStatus(true).apply(device);
    if (!verdict)
        return verdict;
    WriteCreateCachingLogicalDrive::UpdateAlgorithmList(controller);
    WriteCreateLogicalDrive::UpdateCachingInfo(controller);
    if (const char* reason = scanArrays(controller)) {
        verdict = reason;
        return verdict;
    }
    const bool fourK = WriteCreateCachingArray::supports4KCachingVolumes(controller);
    Core::DeviceList drives = unassignedDrives(controller, PD::ATTR_VALUE_STATUS_OK, !fourK);
    if (!predictiveRebuild(controller)) {
        const Core::DeviceList failing = unassignedDrives(controller, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, !fourK);
        for (Core::DeviceList::const_iterator d = failing.begin(); d != failing.end(); ++d)
            drives.push_back(*d);
    }
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d) {
        const char* group = WriteCreateCachingArray::cachingInterface((*d)->getValueFor(PD::ATTR_NAME_INTERFACE), fourK);
        // The filter counts 4K NVMe SSDs only with 4K caching volumes.
        if (group != nullptr && (fourK || std::string(group) != PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K))
            return verdict;
    }
    verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_SSD_DRIVES_FOR_CREATION_NOT_AVAILABLE;
    return verdict;
}

} // namespace

WriteCreateCachingArray::WriteCreateCachingArray() { m_isCachingArray = true; }

std::string WriteCreateCachingArray::nameImpl() const { return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY; }

Common::shared_ptr<Core::Filter> WriteCreateCachingArray::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteCreateCachingArrayFilter());
}

bool WriteCreateCachingArray::supports4KCachingVolumes(const DevicePtr& controller) {
    return controller.get() != nullptr && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_4K_CACHE_VOLS_SUPPORTED);
}

const char* WriteCreateCachingArray::cachingInterface(const std::string& driveInterface, bool fourK) {
    for (const Group& group : kGroups)
        if (driveInterface == group.interface && (fourK || !group.needsFourK))
            return group.interface;
    return nullptr;
}

bool WriteCreateCachingArray::isOfferedForCachingArray(const DevicePtr& drive, const DevicePtr& controller) {
    return isFreeForCachingArray(drive, controller) &&
           cachingInterface(drive->getValueFor(PD::ATTR_NAME_INTERFACE), supports4KCachingVolumes(controller)) != nullptr;
}

bool WriteCreateCachingArray::isFreeForCachingArray(const DevicePtr& drive, const DevicePtr& controller) {
    if (controller.get() == nullptr || !drive->hasAttributeAndIs(Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) ||
        !drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED))
        return false;
    if (bootConnectorSupported(controller) &&
        !drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE))
        return false;
    const std::string status = drive->getValueFor(PD::ATTR_NAME_STATUS);
    for (const char* skipped : kSkippedStatuses)
        if (status == skipped)
            return false;
    if ((status == PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE && predictiveRebuild(controller)) ||
        drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED))
        return false;
    return true;
}

// The SSD interfaces the tree offers, and NVMe hard drives.
bool WriteCreateCachingArray::takesInterface(DevicePtr drive) const {
    const std::string interface = drive->getValueFor(PD::ATTR_NAME_INTERFACE);
    return interface == PD::ATTR_VALUE_INTERFACE_NVME_HDD ||
           cachingInterface(interface, supports4KCachingVolumes(arrayControllerFinder(drive))) != nullptr;
}

Common::shared_ptr<Core::Capability> WriteCreateCachingArray::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    const DevicePtr controller = storageSystemFinder(device);
    if (controller.get() == nullptr)
        return root;
    const std::string maximum =
        Conversion::toString(static_cast<unsigned int>(Common::toWord(controller->getValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY))));
    CapabilityPtr interfaces(new CapabilityClass(text(SA::ATTR_NAME_INTERFACE), text(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                                 text(CAP::ATTR_VALUE_CARDINALITY_SINGLE), text(CAP::ATTR_VALUE_ACTION_NONE),
                                                 text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    const Core::DeviceList drives = unassignedDrives(controller, nullptr, false);
    for (const Group& group : kGroups) {
        CapabilityPtr ids(new CapabilityClass(text(Dev::ATTR_NAME_UNIQUE_ID), text(CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
                                              text(CAP::ATTR_VALUE_CARDINALITY_MULTIPLE), text(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                              text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
        for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d)
            if ((*d)->getValueFor(PD::ATTR_NAME_INTERFACE) == group.interface && isOfferedForCachingArray(*d, controller))
                ids->Subscribe(CapabilityPtr(new CapabilityInstance(text((*d)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)), false, false)));
        if (ids->beginChild() == ids->endChild())
            continue;
        if (!maximum.empty())
            ids->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, text(maximum)));
        ids->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, text("1")));
        CapabilityPtr choice(new CapabilityInstance(text(group.interface), interfaces->beginChild() == interfaces->endChild(), false));
        choice->Subscribe(ids);
        interfaces->Subscribe(choice);
    }
    if (interfaces->beginChild() != interfaces->endChild())
        root->Subscribe(interfaces);
    return root;
}

} // namespace Operations
