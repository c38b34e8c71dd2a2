#ifndef VEK_SIM_ROADS_DISCOVERY_H
#define VEK_SIM_ROADS_DISCOVERY_H

// The discovery roads of the simulated host (see Discovery.cpp).

#include <string>
#include <vector>

#include "sim/scenario/Scenario.h"

namespace Sim {

class Host;

struct PciAddress {
    unsigned domain = 0, bus = 0, device = 0, function = 0;
};

// "0000:03:00.0"; all zero when it does not parse.
PciAddress ParsePciAddress(const std::string& text);

// The driver whose road publishes the controller ("qrdv", "qkvraid",
// "nqrdv", "korpqi", "mpt2sas", "nvme" ...); empty for none.
std::string DiscoveryRoad(const Controller& controller);

// Names of the NVMe adapters, in scenario order (their scenario's "adapterName").
std::vector<std::string> NvmeAdapterNames(const Scenario& scenario);

void InstallDiscoveryTransports(Host& host);
void BuildDiscoveryRoads(Host& host);

} // namespace Sim

#endif
