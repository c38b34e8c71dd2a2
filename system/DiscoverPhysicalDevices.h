#ifndef VEK_SYSTEM_DISCOVERPHYSICALDEVICES_H
#define VEK_SYSTEM_DISCOVERPHYSICALDEVICES_H

// Physical devices behind a controller or a CSMI host bus adapter, named by
// device handles and grouped by device category.

#include <cstdint>
#include <string>

#include "foundation/List.h"
#include "foundation/Map.h"
#include "system/CSMICommandHandler.h"

namespace Core {
namespace SysMod {

// One device found behind a CSMI adapter.
struct CSMIPhysicalDeviceInfo {
    std::uint8_t bDeviceType;      // 10h disk, 1Dh enclosure processor, 20h/30h expander
    CSMIAddress Address;           // route phy and the device's SAS address
    CSMIAddress ParentAddress;     // the expander it was found behind; zero when attached directly
    std::uint8_t bParentPhyIndex;  // adapter or expander phy at which it was found
};

} // namespace SysMod
} // namespace Core

namespace Interface {
namespace SysMod {
namespace Discovery {

enum EnPhysicalDeviceType : std::uint16_t {
    PHYSICAL_DEVICE_DRIVE = 0,
    PHYSICAL_DEVICE_TAPE = 1,
    PHYSICAL_DEVICE_EXPANDER = 5,
    PHYSICAL_DEVICE_SEP = 6,
    PHYSICAL_DEVICE_EXTERNAL_CONTROLLER = 7,
    PHYSICAL_DEVICE_OTHER = 8,
};

// Device category to the handles of that category, in the order found.
typedef Common::map<std::uint16_t, Common::list<std::string> > PhysicalDeviceMap;

// The handle of a device that the controller keeps from the host, known
// only by its index. False (nothing appended) unless the handle is that of
// an array controller.
bool DiscoverMaskedPhysicalDevice(const std::string& controller, std::uint16_t deviceIndex,
                                  EnPhysicalDeviceType category, Common::list<std::string>& devices);

// Record key: the SAS address read as a little-endian 64-bit number.
std::uint64_t AddressUniqueID(const Core::SysMod::CSMIPhysicalDeviceInfo& record);

// Every device that the adapter reports: REPORT PHYSICAL LUNS for an array
// controller, the CSMI walk for anything else. The map is emptied first;
// returns the number of handles in it.
std::int32_t DiscoverUnmaskedPhysicalDevices(const std::string& adapter, PhysicalDeviceMap& devices);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface

#endif
