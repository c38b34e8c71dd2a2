#include "system/CommandLogger.h"

#include "foundation/Conversion.h"
#include "system/SysModLog.h"
#include "system/SysModUtils.h"

namespace Core {
namespace SysMod {

namespace {

const int kBmicLog = 16;
const int kScsiLog = 32;
const int kCsmiLog = 64;

std::string hexWord(int value) { return Conversion::hexToString<unsigned int>(static_cast<unsigned int>(value)); }
std::string hexByte(unsigned char value) { return Conversion::hexToString<unsigned char>(value); }
std::string decimal(unsigned int value) { return std::to_string(value); }
const char* outcome(bool success) { return success ? "OK" : "Failed"; }

} // namespace

namespace CommandLogText {

const char* DirectionWord(int transferType) {
    switch (transferType) {
    case 0: return "In";
    case 2: return "Out";
    case 4: return "InOut";
    case 5: return "None";
    default: return "";
    }
}

std::string BeginBMIC(const Interface::SysMod::Command::BMICRequest& r) {
    std::string text = "BMIC(" + hexByte(r.command) + "," + hexWord(static_cast<int>(r.address)) + ")";
    text += std::string(" Dir:") + DirectionWord(r.transferType) + ",DBS:";
    if (r.blockCount != 0)
        text += "(Blocks)" + decimal(r.blockCount);
    else
        text += decimal(r.bufferSize);
    return text;
}

std::string EndBMIC(bool success, const Interface::SysMod::Command::BMICRequest& r) {
    return "BMIC(" + hexByte(r.command) + ")" + " Status:" + outcome(success);
}

std::string BeginSCSI(const Interface::SysMod::Command::SCSIRequest& r) {
    return "SCSI(" + BytesToHexText(r.cdb, r.cdbLength) + ")";
}

std::string EndSCSI(bool success, const Interface::SysMod::Command::SCSIRequest& r) {
    return "SCSI(" + BytesToHexText(r.cdb, r.cdbLength) + ")" + " Status:" + outcome(success) + ",bStatus:" +
           decimal(r.scsiStatus) + ",LLCode:0x" + hexWord(r.lowLevelStatus);
}

std::string BeginPTSCSI(int transferType, const unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                        unsigned int senseLength) {
    return "SCSIPT(" + BytesToHexText(cdb, cdbLength) + ")" + " Dir:" + DirectionWord(transferType) + ",DBS:" +
           decimal(dataLength) + ",SBS:" + decimal(senseLength);
}

std::string EndPTSCSI(bool success, const unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                      int lowLevelError) {
    std::string text = "SCSIPT(" + BytesToHexText(cdb, cdbLength) + ")" + " Status:" + outcome(success);
    if (!success)
        text += ",LLCode:0x" + hexWord(lowLevelError);
    return text + ",DBS:" + decimal(dataLength);
}

std::string BeginPTCSMI(unsigned char phyIdentifier, const unsigned char* sasAddress, int transferType,
                        const unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                        unsigned int senseLength) {
    return "CSMIPT(" + BytesToHexText(cdb, cdbLength) + ") Address:" + hexByte(phyIdentifier) + "," +
           BytesToHexText(sasAddress, 8) + ",Dir:" + DirectionWord(transferType) + ",DBS:" + decimal(dataLength) +
           ",SBS:" + decimal(senseLength);
}

std::string EndPTCSMI(bool success, const unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                      unsigned char scsiStatus, int lowLevelError) {
    return "CSMIPT(" + BytesToHexText(cdb, cdbLength) + ")" + ",Status:" + outcome(success) + ",DBS:" +
           decimal(dataLength) + ",bStatus:" + decimal(scsiStatus) + ",LLCode:" + hexWord(lowLevelError);
}

} // namespace CommandLogText

bool CheckCommandLogActive() { return DebugLogActive(); }

void BeginLogBMICCommand(Interface::SysMod::Command::BMICRequest* request) {
    if (request)
        DebugLogText(kBmicLog, CommandLogText::BeginBMIC(*request).c_str());
}

void EndLogBMICCommand(bool success, Interface::SysMod::Command::BMICRequest* request, int) {
    if (request)
        DebugLogText(kBmicLog, CommandLogText::EndBMIC(success, *request).c_str());
}

void BeginLogSCSICommand(Interface::SysMod::Command::SCSIRequest* request) {
    if (request)
        DebugLogText(kScsiLog, CommandLogText::BeginSCSI(*request).c_str());
}

void EndLogSCSICommand(bool success, Interface::SysMod::Command::SCSIRequest* request) {
    if (request)
        DebugLogText(kScsiLog, CommandLogText::EndSCSI(success, *request).c_str());
}

void BeginLogPTSCSICommand(Interface::SysMod::Command::EnTransferType transferType, unsigned char* cdb,
                           unsigned int cdbLength, unsigned int dataLength, unsigned int senseLength) {
    DebugLogText(kScsiLog, CommandLogText::BeginPTSCSI(transferType, cdb, cdbLength, dataLength, senseLength).c_str());
}

void EndLogPTSCSICommand(bool success, unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                         int lowLevelError) {
    DebugLogText(kScsiLog, CommandLogText::EndPTSCSI(success, cdb, cdbLength, dataLength, lowLevelError).c_str());
}

void BeginLogPTCSMICommand(unsigned char phyIdentifier, unsigned char* sasAddress,
                           Interface::SysMod::Command::EnTransferType transferType, unsigned char* cdb,
                           unsigned int cdbLength, unsigned int dataLength, unsigned int senseLength) {
    DebugLogText(kCsmiLog, CommandLogText::BeginPTCSMI(phyIdentifier, sasAddress, transferType, cdb, cdbLength,
                                                       dataLength, senseLength)
                               .c_str());
}

void EndLogPTCSMICommand(bool success, unsigned char* cdb, unsigned int cdbLength, unsigned int dataLength,
                         unsigned char scsiStatus, int lowLevelError) {
    DebugLogText(kCsmiLog,
                 CommandLogText::EndPTCSMI(success, cdb, cdbLength, dataLength, scsiStatus, lowLevelError).c_str());
}

} // namespace SysMod
} // namespace Core
