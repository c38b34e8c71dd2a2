#include "browsing/core/SALPerform.h"

#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "foundation/host/Clock.h"

namespace VEKSAL_PRIVATE {

std::time_t SALNow() { return Common::Host::clock().Now(); }

std::string SALDeviceId(const Common::shared_ptr<Core::Device>& device) {
    return device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
}

bool SALIsType(const Common::shared_ptr<Core::Device>& device, const char* type) {
    return device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) == type;
}

namespace {

Core::DeviceFinder finderOf(const Common::shared_ptr<Core::Device>& start, const char* name, const std::string& value) {
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
    return finder;
}

} // namespace

Common::shared_ptr<Core::Device> SALFindById(const Common::shared_ptr<Core::Device>& start, const std::string& id) {
    return finderOf(start, Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, id).find(Core::DeviceFinder::DOWN);
}

Core::DeviceList SALFindAllOfType(const Common::shared_ptr<Core::Device>& start, const char* type) {
    Core::DeviceList found;
    finderOf(start, Interface::ZELTMod::Device::ATTR_NAME_TYPE, type).find(found, Core::DeviceFinder::DOWN);
    return found;
}

bool SALPerformIfOffered(const Common::shared_ptr<Core::Device>& device, const std::string& operationName,
                         const PlainArguments& arguments) {
    if (!device.get() || !device->hasOperation(operationName))
        return false;
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(operationName);
    if (!operation.get())
        return false;
    for (const std::pair<std::string, std::string>& argument : arguments)
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(argument.first, Core::AttributeValue(argument.second))));
    device->perform(operation);
    return true;
}

} // namespace VEKSAL_PRIVATE
