#ifndef VEK_SYSTEM_COMMANDLOGGER_H
#define VEK_SYSTEM_COMMANDLOGGER_H

// Begin and end records of controller, SCSI and pass-through commands,
// written to the debug log (16 controller, 32 SCSI and CISS pass-through,
// 64 CSMI pass-through). Records carry no buffer contents.

#include <string>

#include "system/InterfaceSysModCommand.h"

namespace Core {
namespace SysMod {

bool CheckCommandLogActive();

void BeginLogBMICCommand(Interface::SysMod::Command::BMICRequest* request);
void EndLogBMICCommand(bool success, Interface::SysMod::Command::BMICRequest* request, int lowLevelStatus);
void BeginLogSCSICommand(Interface::SysMod::Command::SCSIRequest* request);
void EndLogSCSICommand(bool success, Interface::SysMod::Command::SCSIRequest* request);
void BeginLogPTSCSICommand(Interface::SysMod::Command::EnTransferType transferType, unsigned char* cdb,
                           unsigned int cdbLength, unsigned int dataLength, unsigned int senseLength);
void EndLogPTSCSICommand(bool success, unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                         int lowLevelError);
void BeginLogPTCSMICommand(unsigned char phyIdentifier, unsigned char* sasAddress,
                           Interface::SysMod::Command::EnTransferType transferType, unsigned char* cdb,
                           unsigned int cdbLength, unsigned int dataLength, unsigned int senseLength);
void EndLogPTCSMICommand(bool success, unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                         unsigned char scsiStatus, int lowLevelError);

// The record texts, as the functions above hand them to the logger.
namespace CommandLogText {
std::string BeginBMIC(const Interface::SysMod::Command::BMICRequest& request);
std::string EndBMIC(bool success, const Interface::SysMod::Command::BMICRequest& request);
std::string BeginSCSI(const Interface::SysMod::Command::SCSIRequest& request);
std::string EndSCSI(bool success, const Interface::SysMod::Command::SCSIRequest& request);
std::string BeginPTSCSI(int transferType, const unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                        unsigned int senseLength);
std::string EndPTSCSI(bool success, const unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                      int lowLevelError);
std::string BeginPTCSMI(unsigned char phyIdentifier, const unsigned char* sasAddress, int transferType,
                        const unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                        unsigned int senseLength);
std::string EndPTCSMI(bool success, const unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                      unsigned char scsiStatus, int lowLevelError);
// "In", "Out", "InOut", "None", or empty for any other value.
const char* DirectionWord(int transferType);
} // namespace CommandLogText

} // namespace SysMod
} // namespace Core

#endif
