/*
 * Finds the first reason why no array can be created, or passes. The filter resolves the
 * controller and the storage system from the device, then goes through the controller's state, the
 * limit of logical units and the search for free drives. Each step returns at its first refusal,
 * so the order of the checks decides which reason a user sees when several apply. The limit and
 * the drives are looked up from the storage system downwards.
 */
#include "config/create/CreateArrayFilters.h"

#include "command/BMICDevice.h"
#include "config/SharedTransformationFilters.h"
#include "config/TransformationNames.h"
#include "core/DeviceFinder.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

typedef Common::shared_ptr<Core::Device> DevicePtr;

Core::Attribute criterion(const char* name, const char* value) {
    return Core::Attribute(name, Core::AttributeValue(std::string(value)));
}

// The controller's limit of logical units against its arrays, then its
// logical drives; a storage system without controller access is refused.
const char* unitLimitReason(const DevicePtr& system) {
    const BMICDevice* access = dynamic_cast<const BMICDevice*>(system.get());
    if (access == nullptr)
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
    const std::size_t limit = access->maxLogicalUnits();
    // The comparison includes equality because one more unit is about to be added. With a limit of
    // 64, 64 arrays are refused; 63 arrays with 64 logical drives are refused for the logical
    // drives.
    if (limit <= arrayFinder(system).size())
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED;
    if (limit <= logicalDriveFinder(system).size())
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED;
    return nullptr;
}

// Unassigned drives in status OK (and in predictive failure while
// predictive spare rebuild is off), on the wanted side of a boot connector.
bool hasUnassignedDrives(const DevicePtr& system, const DevicePtr& controller, bool bootConnectorArray) {
    Core::DeviceFinder finder(system);
    finder.AddAttribute(criterion(Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    finder.AddAttribute(criterion(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED));
    finder.AddAttribute(criterion(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK));
    // Without boot connector support no side is asked for and drives count wherever they are. The
    // opposite case, a boot connector array on such a controller, has been refused by applyImpl
    // before this call.
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
        finder.AddAttribute(criterion(PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR,
                                      bootConnectorArray ? PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE
                                                         : PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE));
    Core::DeviceList drives;
    finder.find(drives, Core::DeviceFinder::DOWN);
    if (!system->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED)) {
        finder.AddAttribute(criterion(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE));
        finder.find(drives, Core::DeviceFinder::DOWN);
    }
    // One drive is enough here; whether there are enough for a given RAID level is not judged.
    return !drives.empty();
}

} // namespace

FilterCreateArray::FilterCreateArray(bool bootConnectorArray) : m_bootConnectorArray(bootConnectorArray) {}

Core::FilterReturn FilterCreateArray::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    DevicePtr controller = arrayControllerFinder(device);
    DevicePtr system = storageSystemFinder(device);
    // The helpers below dereference both pointers, so this has to stay ahead of them.
    if (!controller.get() || !system.get()) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
        return verdict;
    }
    verdict = FilterAbnormalVolumeState().apply(controller);
    if (!verdict)
        return verdict;
    // A boot connector array cannot go ahead here, as hasUnassignedDrives would then search
    // without the connector criterion and accept drives from elsewhere.
    if (m_bootConnectorArray && !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
        return verdict;
    }
    verdict = FilterControllerStatusHBAMode().apply(controller);
    if (!verdict)
        return verdict;
    // Both attributes must be present with these values. A controller that does not report whether
    // volume creation is enabled is let through.
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE) &&
        controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED,
                                      AC::ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT;
        return verdict;
    }
    // The filters are named locals because chainFilters is given their addresses; they have to
    // live until the call returns.
    const FilterControllerStatus status;
    const FilterOFAStatus activation(1);
    verdict = chainFilters({&status, &activation}, controller);
    if (!verdict)
        return verdict;
    if (const char* reason = unitLimitReason(system)) {
        verdict = reason;
        return verdict;
    }
    if (!hasUnassignedDrives(system, controller, m_bootConnectorArray)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE;
        return verdict;
    }
    // This last check reads the device the filter was applied to, not the controller found above.
    // It gives the same reason as the volume creation check, though it tests another attribute.
    if (device->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, AC::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE))
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT;
    return verdict;
}
