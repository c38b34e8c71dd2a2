#include "diagnostics/core/DiagnosticAssociations.h"

#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Device = Interface::ZELTMod::Device;

AssociationMap one(const char* name, const Core::AttributeValue& value) {
    AssociationMap map;
    map[name] = value;
    return map;
}

} // namespace

AssociationMap logicalDriveAssociation(const unsigned short& number) {
    AssociationMap map = one(Device::ATTR_NAME_TYPE, std::string(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    map[Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER] = number;
    return map;
}

AssociationMap deviceNumberAssociationBig(const unsigned short& number) {
    return one(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, number);
}

AssociationMap deviceNumberAssociationSmall(const unsigned short& number, Common::shared_ptr<Core::Device> device) {
    return one(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, shiftedDeviceNumber(number, device));
}

AssociationMap uniqueIDAssociation(const Core::Device& device) {
    return one(Device::ATTR_NAME_UNIQUE_ID, device.getValueFor(Device::ATTR_NAME_UNIQUE_ID));
}

unsigned short shiftedDeviceNumber(const unsigned short& number, Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Device> system = device.get() ? storageSystemFinder(device) : device;
    if (!system.get())
        return number;
    Core::DeviceFinder finder(system);
    finder.AddAttribute(Core::Attribute(Device::ATTR_NAME_TYPE, std::string(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
    Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DOWN);
    if (!controller.get() || !controller->hasAttribute(AC::ATTR_NAME_DRIVES_PER_PORT))
        return number;
    const unsigned short perPort = Conversion::toNumber<unsigned short>(controller->getValueFor(AC::ATTR_NAME_DRIVES_PER_PORT));
    return static_cast<unsigned short>((number / 7) * perPort + number % 7);
}

} // namespace Operations
