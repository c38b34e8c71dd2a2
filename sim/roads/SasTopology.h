#ifndef VEK_SIM_ROADS_SASTOPOLOGY_H
#define VEK_SIM_ROADS_SASTOPOLOGY_H

// The SAS topology behind a simulated CSMI host bus adapter ("mpt2sas"),
// made from the scenario: expanders hang from the adapter on wide ports of
// its first phys, or from the expander they name as parent; drives sit on
// the phys of their expander, enclosure processors on its virtual phys, and
// drives of no expander on the adapter's remaining phys, one each. A single
// expander holds every drive and enclosure. Declared SAS addresses replace
// derived ones.

#include <array>
#include <cstdint>
#include <vector>

#include "sim/scenario/Scenario.h"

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
// The SMP response frame of REPORT GENERAL (00h) or DISCOVER (10h, of the
// phy) sent to the expander at the destination, written from r on (at least
// 60 bytes, zeroed by the caller); the response's length. Any other function,
// and a destination that is no expander of the topology, is answered as an
// unknown function.
std::uint32_t AnswerSmp(const Controller& controller, const SasAddress& destination, std::uint8_t function,
                        std::uint8_t phy, std::uint8_t* r);
SasAddress DriveSasAddress(const Controller& controller, std::size_t position);
SasAddress EnclosureSasAddress(const Controller& controller, std::size_t position);

} // namespace Sim

#endif
