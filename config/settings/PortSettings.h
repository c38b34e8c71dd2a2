#ifndef VEK_CONFIG_SETTINGS_PORTSETTINGS_H
#define VEK_CONFIG_SETTINGS_PORTSETTINGS_H

// What the port settings share: the ports below a device and a port's
// connector index into the controller's 16-entry connector tables.

#include <string>

#include "core/Device.h"

namespace Operations {

// Every port in the subtree below `root`, in the finder's order.
Core::DeviceList controllerPortFinder(Common::shared_ptr<Core::Device> root);

// Every device of the type in the subtree below `root`.
Core::DeviceList devicesBelow(Common::shared_ptr<Core::Device> root, const std::string& type);

namespace PortSettings {

// Entries of every per-connector table (modes, rate limits, protocols).
const unsigned int kConnectors = 16;

// False when the port has no connection number or one past the tables.
bool connectorOf(const Core::Device& port, unsigned int& connector);

// One of the devices linked by the association has the attribute true.
bool linkedHasTrue(const Core::Device& device, const std::string& association, const std::string& attribute);

} // namespace PortSettings
} // namespace Operations

#endif
