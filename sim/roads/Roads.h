#ifndef VEK_SIM_ROADS_ROADS_H
#define VEK_SIM_ROADS_ROADS_H

// The builders that give a simulated host its transports and host files.
// Each transport or discovery road adds its builder to the lists in
// sim/roads/Roads.cpp.

#include <vector>

namespace Sim {

class Host;

typedef void (*Builder)(Host&);

// Ioctl decoders, simulated native drivers and controller handlers; run once
// when a host is made, before the first road.
const std::vector<Builder>& Transports();

// Host files (/proc, /sys, /dev entries) of the discovery roads, made from
// the host's scenario; run whenever the file tree is rebuilt.
const std::vector<Builder>& Roads();

} // namespace Sim

#endif
