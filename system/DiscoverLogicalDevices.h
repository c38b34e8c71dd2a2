#ifndef VEK_SYSTEM_DISCOVERLOGICALDEVICES_H
#define VEK_SYSTEM_DISCOVERLOGICALDEVICES_H

// Logical drives of a controller, named by device handles: masked ones that
// only controller commands address by number, and the logical units that
// the controller reports.

#include <cstdint>
#include <string>

#include "foundation/List.h"
#include "foundation/Map.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

// Drive number to the handle of a local logical device.
typedef Common::map<std::uint16_t, std::string> LogicalDeviceMap;

// 1 when a handle was added under the drive number, 0 when the map held it.
int DiscoverMaskedLogicalDevice(const std::string& controller, std::uint16_t driveNumber, LogicalDeviceMap& local);

// Empties both outputs, then files every reported unit: external ones in
// report order, local ones by drive number. Returns the entries processed.
int DiscoverUnmaskedLogicalDevices(const std::string& controller, Common::list<std::string>& external,
                                   LogicalDeviceMap& local);

// PCI SS Vendor/Device ID of the controller model whose external units
// report their unique id in reversed groups of four bytes.
extern const char* const ReversedUniqueIdControllerModel;

} // namespace Discovery
} // namespace SysMod
} // namespace Interface

#endif
