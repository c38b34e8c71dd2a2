#include "config/transform/ArrayTransformationFilters.h"

#include <map>

#include "config/TransformationNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

typedef Common::shared_ptr<Core::Device> DevicePtr;

// The number of data drives of the array; 0 for a device that is not one.
unsigned short dataDriveCount(const DevicePtr& array) {
    const Schema::Array* schema = dynamic_cast<const Schema::Array*>(array.get());
    return schema == nullptr ? 0 : static_cast<unsigned short>(schema->dataDriveList().count());
}

bool onBootConnector(const DevicePtr& array) { return array->hasAttributeAndIsTrue(AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR); }

Core::FilterReturn refused(const char* reason, const char* comment = nullptr) {
    Core::FilterReturn verdict;
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    return verdict;
}

// Across the boot connector the controller must have one.
bool refusedForBootConnector(const DevicePtr& array, bool across, const char* comment, Core::FilterReturn& verdict) {
    if (!across)
        return false;
    DevicePtr controller = arrayControllerFinder(array);
    if (controller.get() && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
        return false;
    verdict = refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, comment);
    return true;
}

BootConnectorSide sideFor(bool across) { return across ? BOOT_CONNECTOR_OTHER_SIDE : BOOT_CONNECTOR_SAME_SIDE; }

DataDriveComputations& installed() {
    static DataDriveComputations computations = DataDriveComputations::standIns();
    return computations;
}

} // namespace

Core::DeviceList deviceListFinder2(DevicePtr root, const Core::Attribute& first, const Core::Attribute& second) {
    Core::DeviceFinder finder(root);
    finder.AddAttribute(first);
    finder.AddAttribute(second);
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

DataDriveComputations DataDriveComputations::standIns() {
    DataDriveComputations c;
    c.unassignedDrives = [](DevicePtr, Core::DeviceList& drives, bool, bool, BootConnectorSide) {
        drives.clear();
        return 0u;
    };
    c.minDrivesForExpansion = [](DevicePtr, DevicePtr, unsigned short, std::string& reason) {
        reason = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN;
        return static_cast<unsigned short>(0);
    };
    c.canShrink = [](DevicePtr) { return false; };
    return c;
}

const DataDriveComputations& installedDataDriveComputations() { return installed(); }

void installDataDriveComputations(const DataDriveComputations& computations) { installed() = computations; }

DataDriveFilter::DataDriveFilter(const DataDriveComputations& computations) : m_computations(computations) {}

Core::FilterReturn AllowExpandArrayFilter::applyImpl(DevicePtr array) const {
    if (onBootConnector(array))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    if (array->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
    DevicePtr controller = arrayControllerFinder(array);
    const unsigned short most =
        controller.get() ? Common::toWord(controller->getValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY)) : 0;
    const unsigned int drives = dataDriveCount(array);
    if (drives == most)
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES);
    std::string reason;
    const unsigned short least = m_computations.minDrivesForExpansion(array, controller, most, reason);
    if (least == 0)
        return refused(reason.c_str());
    if (drives + least > most)
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES);
    return Core::FilterReturn();
}

Core::FilterReturn AllowShrinkArrayFilter::applyImpl(DevicePtr array) const {
    if (onBootConnector(array))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, "Shrink not supported on Boot Connector ports");
    if (array->hasAttributeAndIsTrue(AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES);
    if (!m_computations.canShrink(array))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED);
    return Core::FilterReturn();
}

Core::FilterReturn AllowMirrorArrayFilter::applyImpl(DevicePtr array) const {
    if (onBootConnector(array))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    Core::DeviceList logicalDrives = logicalDriveFinder(array);
    for (const DevicePtr& drive : logicalDrives) {
        if (!drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK);
        if (!drive->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0);
    }
    Core::DeviceList candidates;
    if (m_computations.unassignedDrives(array, candidates, false, true, BOOT_CONNECTOR_SAME_SIDE) < dataDriveCount(array))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
    return Core::FilterReturn();
}

AllowMoveArrayFilter::AllowMoveArrayFilter(const DataDriveComputations& computations)
    : AllowMoveArrayFilter(false, computations) {}

AllowMoveArrayFilter::AllowMoveArrayFilter(bool acrossBootConnector, const DataDriveComputations& computations)
    : DataDriveFilter(computations), m_acrossBootConnector(acrossBootConnector) {}

Core::FilterReturn AllowMoveArrayFilter::applyImpl(DevicePtr array) const {
    Core::FilterReturn verdict;
    if (refusedForBootConnector(array, m_acrossBootConnector, "Boot Connector is not supported on this controller", verdict))
        return verdict;
    Core::DeviceList candidates;
    m_computations.unassignedDrives(array, candidates, true, true, sideFor(m_acrossBootConnector));
    if (candidates.empty())
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
    return verdict;
}

AllowMoveArrayAcrossBootConnectorFilter::AllowMoveArrayAcrossBootConnectorFilter(const DataDriveComputations& computations)
    : AllowMoveArrayFilter(true, computations) {}

AllowReplaceArrayFilter::AllowReplaceArrayFilter(const DataDriveComputations& computations)
    : AllowReplaceArrayFilter(false, computations) {}

AllowReplaceArrayFilter::AllowReplaceArrayFilter(bool acrossBootConnector, const DataDriveComputations& computations)
    : DataDriveFilter(computations), m_acrossBootConnector(acrossBootConnector) {}

Core::FilterReturn AllowReplaceArrayFilter::applyImpl(DevicePtr array) const {
    Core::FilterReturn verdict;
    if (refusedForBootConnector(array, m_acrossBootConnector, "Boot Connector not supported on this controller", verdict))
        return verdict;
    const unsigned short drives = dataDriveCount(array);
    Core::DeviceList candidates;
    m_computations.unassignedDrives(array, candidates, true, false, sideFor(m_acrossBootConnector));
    // The replacement needs as many drives of one interface as the array has.
    std::map<std::string, unsigned int> byInterface;
    unsigned int largest = 0;
    for (const DevicePtr& candidate : candidates) {
        if (largest >= drives)
            break;
        const unsigned int size = ++byInterface[candidate->getValueFor(PD::ATTR_NAME_INTERFACE)];
        if (size > largest)
            largest = size;
    }
    if (largest < drives)
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
    return verdict;
}

AllowReplaceArrayAcrossBootConnectorFilter::AllowReplaceArrayAcrossBootConnectorFilter(
    const DataDriveComputations& computations)
    : AllowReplaceArrayFilter(true, computations) {}
