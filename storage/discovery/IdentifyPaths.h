#ifndef VEK_STORAGE_DISCOVERY_IDENTIFYPATHS_H
#define VEK_STORAGE_DISCOVERY_IDENTIFYPATHS_H

// The path fields of an identify-physical-drive answer that enclosure
// processors, expanders and external controllers share: the active path,
// its port names and the device's port text.

#include <string>

#include "command/payload/Structures.h"

namespace Discovery {

typedef Payload::Typed<Payload::Layout::_PHYSICAL_DRIVE_STATUS> IdentifyAnswer;

// The active path number when it names one of the 8 paths; a larger
// number selects no path.
bool activePath(const IdentifyAnswer& answer, unsigned int& path);
// The active path is one of the 8 and its bit in the present map is set.
bool activePathPresent(const IdentifyAnswer& answer);
// Entry `path` of the two-character port names, up to its first NUL.
std::string multiPathPort(const IdentifyAnswer& answer, unsigned int path);
// Entry `path` of the long connector names, up to its first NUL, trimmed.
std::string longConnectorName(const IdentifyAnswer& answer, unsigned int path);
// With long names the active path's long connector name, else (or when it
// is empty or no path is active) the physical port up to its first NUL.
std::string portText(const IdentifyAnswer& answer, bool longNames);
// The first 8 bytes of the world-wide id as 16 upper-case hexadecimal digits.
std::string wwidText(const IdentifyAnswer& answer);

} // namespace Discovery

#endif
