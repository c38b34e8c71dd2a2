#include "config/settings/PortSettings.h"

#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

Core::DeviceList devicesBelow(Common::shared_ptr<Core::Device> root, const std::string& type) {
    Core::DeviceList found;
    if (!root.get())
        return found;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                       Core::AttributeValue(type)));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

Core::DeviceList controllerPortFinder(Common::shared_ptr<Core::Device> root) {
    return devicesBelow(root, Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT);
}

namespace PortSettings {

bool connectorOf(const Core::Device& port, unsigned int& connector) {
    const char name[] = "ATTR_NAME_PORT_CONNECTION_NUMBER";
    if (!port.hasAttribute(name))
        return false;
    connector = Common::toWord(port.getValueFor(name));
    return connector < kConnectors;
}

bool linkedHasTrue(const Core::Device& device, const std::string& association, const std::string& attribute) {
    Common::shared_ptr<Core::DeviceAssociation> linked = device.getAssociation(association);
    if (!linked.get())
        return false;
    for (Core::DeviceList::iterator d = linked->beginDevice(); d != linked->endDevice(); ++d)
        if ((*d)->hasAttributeAndIsTrue(attribute))
            return true;
    return false;
}

} // namespace PortSettings
} // namespace Operations
