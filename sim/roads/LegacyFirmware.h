#ifndef VEK_SIM_ROADS_LEGACYFIRMWARE_H
#define VEK_SIM_ROADS_LEGACYFIRMWARE_H

// A server firmware with legacy variables (the scenario's legacyFirmware):
// the vendor's management library is installed, and the BIOS segment holds
// the firmware's IPL table. The program only tests whether the library
// loads and reads no variable through it, so its device node is not there.
// Without it the library is absent.

#include <string>

namespace Sim {

class Host;

// The library's path links to the scenario's library name.
bool LegacyLibraryLoad(Host& host, const std::string& path, std::string& linkTarget);

// The IPL table ("$IPL" and its 16-byte entries, descriptions after them)
// in the BIOS segment.
void BuildLegacyFirmware(Host& host);

} // namespace Sim

#endif
