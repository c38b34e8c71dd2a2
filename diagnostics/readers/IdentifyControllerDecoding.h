#ifndef VEK_DIAGNOSTICS_READERS_IDENTIFYCONTROLLERDECODING_H
#define VEK_DIAGNOSTICS_READERS_IDENTIFYCONTROLLERDECODING_H

// The identify-controller members the controller's diagnostic read decodes
// after the generic dump: flag bytes and words bit by bit, the redundancy
// fields, the drive maps as links to physical drives and, on a controller
// of more than 128 physical units, the extended maps, the encryption
// status and the reboot reasons.

#include "command/payload/Layout.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/CopyPtr.h"

namespace Operations {

// One bit record under a member: the bit number across the whole field,
// the meaning pair and, unless status is nullptr, the severity.
void appendBitRecord(DiagnosticNode member, unsigned char bit, const char* attribute, const char* meaning,
                     const char* status);
// One drive record under a member: the drive number and its device-number association.
void appendDriveRecord(DiagnosticNode member, unsigned short number);

// Every member step of the identify structure, in the visit's order.
// `identify` is the received payload; `units` the controller's maximum
// physical units.
void decodeIdentifyMembers(DiagnosticNode structure, const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                           unsigned int units);

} // namespace Operations

#endif
