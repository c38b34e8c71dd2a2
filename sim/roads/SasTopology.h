#ifndef VEK_SIM_ROADS_SASTOPOLOGY_H
#define VEK_SIM_ROADS_SASTOPOLOGY_H

// The SAS topology behind a simulated CSMI host bus adapter ("mpt2sas"),
// made from the scenario: its drives attach to the adapter's phys one each,
// or, when the controller has an expander, all behind it on a wide port of
// the adapter's first phys, with the enclosure's processor on the
// expander's virtual phy. Declared SAS addresses replace derived ones.

#include <array>
#include <cstdint>
#include <vector>

#include "sim/Scenario.h"

namespace Sim {

typedef std::array<std::uint8_t, 8> SasAddress;

struct SasPhy {
    std::uint8_t attachedType = 0;      // 0 none, 1 end device, 2 edge, 3 fanout expander
    std::uint8_t targetProtocol = 0;    // 01h SATA, 02h SMP, 04h STP, 08h SSP
    SasAddress attached{};
    bool virtualPhy = false;
};

struct SasExpander {
    SasAddress address{};
    bool fanout = false;
    std::vector<SasPhy> phys;
};

struct SasTopology {
    SasAddress adapter{};
    std::vector<SasPhy> adapterPhys;    // 8 phys
    std::vector<SasExpander> expanders;
};

SasTopology TopologyOf(const Controller& controller);
SasAddress DriveSasAddress(const Controller& controller, std::size_t position);
SasAddress EnclosureSasAddress(const Controller& controller, std::size_t position);

} // namespace Sim

#endif
