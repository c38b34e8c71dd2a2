#ifndef VEK_CLI_COMMANDS_SCSISTATUSTEXT_H
#define VEK_CLI_COMMANDS_SCSISTATUSTEXT_H

// Names of SCSI status bytes and sense keys, and the hexadecimal and
// character dump of a buffer, as the pass-through command shows them.

#include <string>

#include "cli/console/CLIPrinter.h"

std::string DecodeSCSIStatus(unsigned char status);
std::string DecodeSenseKey(unsigned char key);
// The caller guarantees size readable bytes at buffer.
void PrintBufferToScreen(unsigned int size, const unsigned char* buffer, CLIPrinter& printer);

#endif
