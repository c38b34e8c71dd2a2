/*
 * Collects matching devices by a downward search; a null starting device gives an empty list.
 */
#include "config/settings/DeviceListFinder.h"

#include "storage/schema/Finders.h"

Core::DeviceList deviceListFinder1(Common::shared_ptr<Core::Device> device, const std::pair<std::string, std::string>& attribute) {
    Core::DeviceList found;
    if (device.get())
        Schema::findDown(device, attribute.first, attribute.second, found);
    return found;
}
