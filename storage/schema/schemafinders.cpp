#include "storage/schema/schemafinders.h"

#include "storage/schema/StorageModNames.h"

namespace Schema {

namespace {

bool matches(const Core::Device& device, const std::string& name, const std::string& value) {
    return device.hasAttribute(name) && device.getValueFor(name) == value;
}

void walkDown(Common::shared_ptr<Core::Device> device, const std::string& name, const std::string& value,
              const std::string* name2, const std::string* value2, Core::DeviceList& result) {
    if (!device.get() || !device->isValid())
        return;
    if (matches(*device, name, value) && (name2 == nullptr || matches(*device, *name2, *value2)))
        result.push_back(device);
    for (Core::DeviceList::iterator i = device->beginChild(); i != device->endChild(); ++i)
        walkDown(*i, name, value, name2, value2, result);
}

} // namespace

Common::shared_ptr<Core::Device> findUp(Common::shared_ptr<Core::Device> device, const std::string& name,
                                        const std::string& value) {
    while (device.get() && device->isValid()) {
        if (matches(*device, name, value))
            return device;
        if (!device->hasParent())
            break;
        device = device->pParent();
    }
    return Common::shared_ptr<Core::Device>();
}

void findDown(Common::shared_ptr<Core::Device> device, const std::string& name, const std::string& value,
              Core::DeviceList& result) {
    walkDown(device, name, value, nullptr, nullptr, result);
}

void findDown(Common::shared_ptr<Core::Device> device, const std::string& name, const std::string& value,
              const std::string& name2, const std::string& value2, Core::DeviceList& result) {
    walkDown(device, name, value, &name2, &value2, result);
}

Common::shared_ptr<Core::Device> findFirstDown(Common::shared_ptr<Core::Device> device, const std::string& name,
                                               const std::string& value) {
    Core::DeviceList found;
    findDown(device, name, value, found);
    return found.empty() ? Common::shared_ptr<Core::Device>() : found.front();
}

Common::shared_ptr<Core::Device> pointerTo(const Core::Device& device) { return device.getDevicePtr(); }

} // namespace Schema

namespace {

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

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
