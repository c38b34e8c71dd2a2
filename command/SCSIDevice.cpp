#include "command/SCSIDevice.h"

#include "command/DeviceProfiling.h"
#include "command/ReadCommandCache.h"
#include "command/SMPCommand.h"
#include "command/ScsiCommand.h"
#include "foundation/DebugLogger.h"

using namespace Interface::SysMod::Command;

ConcreteSCSIDevice::ConcreteSCSIDevice(const std::string& handle) : m_handle(handle) {}

bool ConcreteSCSIDevice::sendSCSICommand(ScsiCommand& command) const {
    Common::Synchronization::Timer timer;
    SCSIRequest& request = command.Request();
    bool result = ProcessSCSICommand(m_handle, request, command.PassThrough(), command.NoCache());
    if (request.scsiStatus != 0)
        result = false;
    unsigned int opcode = request.cdb != nullptr && request.cdbLength != 0 ? request.cdb[0] : 0;
    DeviceProfiling::LogTiming(Common::DebugLogger::LevelCommand, "SCSI Command", opcode, timer);
    return result;
}

bool ConcreteSCSIDevice::rescanScsiBus() const {
    return ProcessRegNewDisk(m_handle);
}

bool ConcreteSCSIDevice::CanSendSMPCommand() const {
    return Interface::SysMod::Command::CanSendSMPCommand(m_handle);
}

bool ConcreteSCSIDevice::sendSMPCommand(SMPCommand& command) const {
    Common::Synchronization::Timer timer;
    SMPRequest& request = command.Request();
    bool result = ProcessSMPCommand(m_handle, request);
    DeviceProfiling::LogTiming(Common::DebugLogger::LevelCommand, "SMP Command", request.function, timer);
    return result;
}

bool ConcreteSCSIDevice::sendControllerResetCommand(unsigned char resetType) const {
    ControllerResetRequest request;
    request.argument = resetType;
    return SendControllerResetCommand(m_handle, request);
}
