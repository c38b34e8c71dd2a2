#ifndef VEK_SIM_EMULATOR_CONTROLLER_DEVICEPATHS_H
#define VEK_SIM_EMULATOR_CONTROLLER_DEVICEPATHS_H

// The path fields a device's answer shares between identify physical drive
// and sense bus parameters: the present and failure bit maps, the active
// path, two-character port names and eight-character connector names. A
// device without declared paths reports its one port as the connector name
// of path 0 and no redundant path.

#include <algorithm>
#include <string>
#include <vector>

#include "command/payload/Typed.h"
#include "sim/scenario/Scenario.h"

namespace Sim {

template <class L>
void PutPaths(Payload::Typed<L>& payload, const std::vector<DevicePath>& paths, std::uint8_t active,
              const std::string& port) {
    std::vector<std::uint8_t> ports(L::bMultiPathPort.size, 0), names(L::bLongConnectorName.size, 0);
    if (paths.empty()) std::copy_n(port.begin(), std::min<std::size_t>(port.size(), 8), names.begin());
    std::uint8_t present = 0, failed = 0;
    for (std::size_t i = 0; i < paths.size() && i < 8; ++i) {
        const DevicePath& p = paths[i];
        present = static_cast<std::uint8_t>(present | (1u << i));
        if (p.failed) failed = static_cast<std::uint8_t>(failed | (1u << i));
        std::copy_n(p.port.begin(), std::min<std::size_t>(p.port.size(), 2), ports.begin() + 2 * i);
        const std::string& name = p.connector.empty() ? p.port : p.connector;
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 8), names.begin() + 8 * i);
    }
    payload.set(L::bRedundantPathPresentMap, present);
    payload.set(L::bRedundantPathFailureMap, failed);
    payload.set(L::bActivePathNumber, active);
    payload.setBytes(L::bMultiPathPort, ports.data(), ports.size());
    payload.setBytes(L::bLongConnectorName, names.data(), names.size());
}

} // namespace Sim

#endif
