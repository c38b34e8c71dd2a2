#ifndef VEK_SIM_ROADS_LEGACYFIRMWARE_H
#define VEK_SIM_ROADS_LEGACYFIRMWARE_H

// A server firmware with legacy variables (the scenario's legacyFirmware):
// the vendor's management library and its device node serve the variables,
// and the BIOS segment holds the firmware's IPL table. Without it the
// library is absent.

#include <string>

namespace Sim {

class Host;

// The library's path links to the scenario's library name.
bool LegacyLibraryLoad(Host& host, const std::string& path, std::string& linkTarget);
// The library's device node: one descriptor, -1 with errno otherwise.
int LegacyOpen(Host& host, const char* path, int mode);
int LegacyClose(Host& host, int fd);
// A request record of 520 bytes (name, 4 reserved bytes, 32-bit length,
// 256 data bytes): command 1 reads a variable (all of it, with its own
// length), 2 writes one that exists (kept in the model). 0 on success, -1
// with errno otherwise.
int LegacyIoctl(Host& host, int fd, int command, void* request);

// The IPL table ("$IPL" and its 16-byte entries, descriptions after them)
// in the BIOS segment.
void BuildLegacyFirmware(Host& host);

} // namespace Sim

#endif
