#ifndef VEK_STORAGE_SCHEMA_PHYSICALDRIVESTATUS_H
#define VEK_STORAGE_SCHEMA_PHYSICALDRIVESTATUS_H

// Names for the codes of an identify-physical-drive answer: interface,
// media, protocol, shingled recording, last failure reason and the link
// rates of the phys. Each returns the name of a value constant; codes
// outside a table get the table's UNKNOWN, OTHER or NONE value.

#include <string>

#include "command/payload/Structures.h"
#include "foundation/CopyPtr.h"

namespace Schema {
namespace PhysicalDriveStatus {

typedef Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> StatusBuffer;

std::string interfaceType(unsigned char code);
// The interface with the media kind and a "_4K" tail for 4096-byte blocks.
std::string interfaceTypeEx(StatusBuffer status);
std::string mediaType(StatusBuffer status);
std::string protocolType(StatusBuffer status);
std::string shingledMagneticRecordingSupport(StatusBuffer status);
std::string lastFailureReason(unsigned char code);
// The PCIe flag names the rates of an NVMe device's phys.
std::string maximumLinkRate(unsigned char code, bool pcie);
std::string negotiatedPhysicalLinkRate(unsigned char code, bool pcie);
std::string negotiatedLinkRate(unsigned char code, bool pcie);

} // namespace PhysicalDriveStatus
} // namespace Schema

#endif
