#include "command/BMICDevice.h"

#include "command/BmicCommand.h"
#include "command/DeviceProfiling.h"
#include "command/ReadCommandCache.h"
#include "foundation/DebugLogger.h"

ConcreteBMICDevice::ConcreteBMICDevice(const std::string& handle, unsigned short maxLogicalUnits,
                                       unsigned short maxPhysicalUnits)
    : m_handle(handle), m_maxLogicalUnits(maxLogicalUnits), m_maxPhysicalUnits(maxPhysicalUnits), m_readSizeCache() {}

bool ConcreteBMICDevice::sendBMICCommand(BmicCommand& command) const {
    Common::Synchronization::Timer timer;
    Interface::SysMod::Command::BMICRequest& request = *command.Request();
    bool result = ProcessBMICCommand(m_handle, request, command.PassThrough(), command.NoCache());
    if (request.scsiStatus != 0)
        result = false;
    DeviceProfiling::LogTiming(Common::DebugLogger::LevelBmic, "BMIC Opcode", request.command, timer);
    return result;
}

unsigned int ConcreteBMICDevice::readSizeFromCacheFor(const unsigned char& opcode) {
    return m_readSizeCache[opcode];
}

unsigned int ConcreteBMICDevice::WriteSizeToCacheFor(const unsigned char& opcode, const unsigned int& size) {
    m_readSizeCache[opcode] = size;
    return size;
}
