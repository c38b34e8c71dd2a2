#include "storage/schema/Finders.h"

#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/StorageModNames.h"

namespace Schema {

// The walk of a finder upwards with the one criterion, without building one.
Common::shared_ptr<Core::Device> findUp(Common::shared_ptr<Core::Device> device, const std::string& name,
                                        const std::string& value) {
    while (device && device->isValid()) {
        if (device->hasAttributeAndIs(name, value))
            return device;
        if (!device->hasParent())
            break;
        device = device->pParent();
    }
    return Common::shared_ptr<Core::Device>();
}

void findDown(Common::shared_ptr<Core::Device> device, const std::string& name, const std::string& value,
              Core::DeviceList& result) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    finder.find(result, Core::DeviceFinder::DOWN);
}

void findDown(Common::shared_ptr<Core::Device> device, const std::string& name, const std::string& value,
              const std::string& name2, const std::string& value2, Core::DeviceList& result) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    finder.AddAttribute(Core::Attribute(name2, Core::AttributeValue(value2)));
    finder.find(result, Core::DeviceFinder::DOWN);
}

// The walk of findDown, stopped at its first match.
Common::shared_ptr<Core::Device> findFirstDown(Common::shared_ptr<Core::Device> device, const std::string& name,
                                               const std::string& value) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    return finder.find(Core::DeviceFinder::DOWN);
}

Common::shared_ptr<Core::Device> findFirstDown(Common::shared_ptr<Core::Device> device, const std::string& name,
                                               const std::string& value, const std::string& name2,
                                               const std::string& value2) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    finder.AddAttribute(Core::Attribute(name2, Core::AttributeValue(value2)));
    return finder.find(Core::DeviceFinder::DOWN);
}

} // namespace Schema

namespace {

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

struct LogicalDriveMatch {
    std::string typeName, type, signatureName, signature;
};

// The walk of findFirstDown with the type and signature criteria, without
// copying a device pointer per device.
const Common::shared_ptr<Core::Device>* firstDown(const Common::shared_ptr<Core::Device>& device,
                                                  const LogicalDriveMatch& match) {
    if (!device || !device->isValid())
        return nullptr;
    if (device->hasAttributeAndIs(match.signatureName, match.signature) &&
        device->hasAttributeAndIs(match.typeName, match.type))
        return &device;
    for (Core::DeviceList::iterator i = device->beginChild(); i != device->endChild(); ++i)
        if (const Common::shared_ptr<Core::Device>* found = firstDown(*i, match))
            return found;
    return nullptr;
}

} // namespace

Common::shared_ptr<Core::Device> arrayControllerFinder(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Device> found =
        Schema::findUp(device, TYPE, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    if (found.get())
        return found;
    return Schema::findUp(device, TYPE, Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
}

Common::shared_ptr<Core::Device> storageSystemFinder(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Device> found =
        Schema::findUp(device, TYPE, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    if (found.get())
        return found;
    found = Schema::findUp(device, TYPE, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
    if (found.get())
        return found;
    return Schema::findUp(device, TYPE, Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
}

Core::DeviceList arrayFinder(Common::shared_ptr<Core::Device> device) {
    Core::DeviceList found;
    Schema::findDown(device, TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, found);
    return found;
}

Common::shared_ptr<Core::Device> arrayFinderUp(Common::shared_ptr<Core::Device> device) {
    return Schema::findUp(device, TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
}

Core::DeviceList logicalDriveFinder(Common::shared_ptr<Core::Device> device) {
    Core::DeviceList found;
    Schema::findDown(device, TYPE, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, found);
    return found;
}

Core::DeviceList physicalDriveFinder(Common::shared_ptr<Core::Device> device) {
    Core::DeviceList found;
    Schema::findDown(device, TYPE, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, found);
    return found;
}

Common::shared_ptr<Core::Device> portFinder(Common::shared_ptr<Core::Device> device) {
    namespace PT = Interface::StorageMod::Port;
    if (!device.get())
        return Common::shared_ptr<Core::Device>();
    if (device->hasAssociation(PT::ASSOCIATION_PORT_DEVICE)) {
        Common::shared_ptr<Core::DeviceAssociation> ports = device->getAssociation(PT::ASSOCIATION_PORT_DEVICE);
        for (auto p = ports->beginDevice(); ports.get() && p != ports->endDevice(); ++p)
            if ((*p)->hasAttributeAndIs(TYPE, PT::ATTR_VALUE_TYPE_PORT))
                return *p;
    }
    const std::string name = device->getValueFor(Interface::StorageMod::PhysicalDrive::ATTR_NAME_PORT);
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (name.empty() || !controller.get())
        return Common::shared_ptr<Core::Device>();
    Core::DeviceList ports;
    Schema::findDown(controller, TYPE, PT::ATTR_VALUE_TYPE_PORT, PT::ATTR_NAME_PORT_NAME, name, ports);
    return ports.empty() ? Common::shared_ptr<Core::Device>() : ports.front();
}

Common::shared_ptr<Core::Device> mirrorPeerLogicalDriveFinder(Common::shared_ptr<Core::Device> logicalDrive) {
    namespace LD = Interface::StorageMod::LogicalDrive;
    if (!logicalDrive.get() || !logicalDrive->hasAttribute(LD::ATTR_NAME_SIGNATURE) ||
        !logicalDrive->hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER) || !logicalDrive->hasParent())
        return Common::shared_ptr<Core::Device>();
    Common::shared_ptr<Core::Device> system = storageSystemFinder(logicalDrive->pParent());
    if (!system.get())
        return system;
    const LogicalDriveMatch match = {TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_SIGNATURE,
                                     logicalDrive->getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER)};
    const Common::shared_ptr<Core::Device>* found = firstDown(system, match);
    return found != nullptr ? *found : Common::shared_ptr<Core::Device>();
}
