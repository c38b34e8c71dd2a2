#include "system/InterfaceSysModCommand.h"

#include <algorithm>
#include <cstring>

#include "foundation/Conversion.h"
#include "system/ATACommandHandler.h"
#include "system/CommandLogger.h"
#include "system/CSMICommandHandler.h"
#include "system/IoctlHandler.h"
#include "system/LogicalIOCommandHandler.h"
#include "system/NativeCommandHandler.h"
#include "system/NVMECommandHandler.h"
#include "system/SCSICommandHandler.h"
#include "system/SysModLog.h"

using namespace Interface::SysMod::Command;

namespace Core {
namespace SysMod {

namespace {

const int kScsiLog = 0x20;
const int kNvmeLog = 0x100;

unsigned short protocolOf(const PropertyTable& table) {
    return Conversion::toNumber<unsigned short>(table[PROP_PROTOCOL_TYPE]);
}

} // namespace

void BuildBMICFrame(const BMICRequest& request, std::uint8_t (&frame)[10]) {
    std::uint32_t length = request.blockCount != 0 ? request.blockCount : request.bufferSize;
    frame[0] = request.transferType == TRANSFER_IN ? 0x26 : 0x27;
    frame[1] = static_cast<std::uint8_t>(request.deviceIndex & 0xFF);
    frame[2] = static_cast<std::uint8_t>(request.address >> 24);
    frame[3] = static_cast<std::uint8_t>(request.address >> 16);
    frame[4] = static_cast<std::uint8_t>(request.address >> 8);
    frame[5] = static_cast<std::uint8_t>(request.address);
    frame[6] = request.command;
    frame[7] = static_cast<std::uint8_t>(length >> 8);
    frame[8] = static_cast<std::uint8_t>(length);
    frame[9] = static_cast<std::uint8_t>(request.deviceIndex >> 8);
}

bool SendBMICCommandEx(OpenDeviceNode& node, const PropertyTable& table, BMICRequest& request) {
    if (CheckCommandLogActive())
        BeginLogBMICCommand(&request);
    std::uint8_t frame[10];
    BuildBMICFrame(request, frame);
    unsigned short protocol = protocolOf(table);
    SCSICommandHandler handler;
    unsigned int bufferSize = request.bufferSize;
    unsigned int senseSize = request.senseSize;
    bool result = handler.SendSCSICommand(node, protocol, table[PROP_PROTOCOL_ADDRESS], table[PROP_PROTOCOL_ADDRESS],
                                          "ARRAY_CONTROLLER", request.transferType, frame, sizeof frame,
                                          request.buffer, bufferSize, request.timeout, request.senseBuffer, senseSize,
                                          request.scsiStatus, &request.commandStatus);
    request.bufferSize = bufferSize;
    request.senseSize = senseSize;
    if (protocol != SPT_CISS)
        request.commandStatus = 0;
    request.lowLevelStatus = handler.lowLevelStatus();
    if (CheckCommandLogActive())
        EndLogBMICCommand(result, &request, request.lowLevelStatus);
    return result;
}

bool SendSCSICommandEx(OpenDeviceNode& node, const PropertyTable& table, SCSIRequest& request) {
    if (CheckCommandLogActive())
        BeginLogSCSICommand(&request);
    unsigned short protocol = protocolOf(table);
    const std::string& address = table[PROP_PROTOCOL_ADDRESS];
    const std::string& parent = table[PROP_PARENT_PROTOCOL_ADDRESS];
    const std::string& deviceType = table[PROP_DEVICE_TYPE];
    DebugLog(kScsiLog, "Protocol (%s) Address: %s", ProtocolName(protocol), address.c_str());
    if (parent != address)
        DebugLog(kScsiLog, "Parent Protocol Address: %s", parent.c_str());
    if (node.deviceIndex() < 0 || node.deviceIndex() > 9)
        DebugLog(kScsiLog, "Warning!!! odn.deviceIndex() is outside the valid range for native devices. Command "
                           "errors may be encountered.");
    SCSICommandHandler handler;
    request.commandStatus = 0;
    unsigned int bufferSize = request.bufferSize;
    unsigned int senseSize = request.senseSize;
    bool result = handler.SendSCSICommand(node, protocol, address, parent, deviceType, request.transferType,
                                          request.cdb, request.cdbLength, request.buffer, bufferSize, request.timeout,
                                          request.senseBuffer, senseSize, request.scsiStatus, nullptr);
    request.bufferSize = bufferSize;
    request.senseSize = senseSize;
    request.lowLevelStatus = handler.lowLevelStatus();
    if (CheckCommandLogActive())
        EndLogSCSICommand(result, &request);
    return result;
}

bool SendSMPCommandEx(OpenDeviceNode& node, const PropertyTable& table, SMPRequest& request) {
    SCSICommandHandler handler;
    bool result = handler.SendSMPCommand(
        node, protocolOf(table), table[PROP_PROTOCOL_ADDRESS], table[PROP_PARENT_PROTOCOL_ADDRESS],
        table[PROP_DEVICE_TYPE], request.phyIdentifier, request.portIdentifier, request.sasAddress, request.frameType,
        request.function, request.requestByte2, request.requestByte3, request.requestBuffer, request.requestSize,
        request.functionResult, request.responseByte3, request.responseBuffer, request.responseSize);
    request.nodeError = node.errorCode();
    return result;
}

bool SendLogicalIOCommandEx(OpenDeviceNode& node, const PropertyTable& table, LogicalIORequest& request) {
    LogicalIOCommandHandler handler;
    unsigned int size = request.bufferSize;
    bool result = handler.SendLogicalIOCommand(node, protocolOf(table), table[PROP_PROTOCOL_ADDRESS],
                                               table[PROP_PARENT_PROTOCOL_ADDRESS], request.transferType, request.lba,
                                               request.buffer, size, request.blockSize);
    request.bufferSize = size;
    request.lowLevelStatus = handler.lowLevelStatus();
    return result;
}

bool SendNVMECommandEx(OpenDeviceNode& node, const PropertyTable& table, NVMERequest& request) {
    NVMECommandHandler handler;
    bool result = handler.SendNVMECommand(node, request.transferType, request.command, request.reserved,
                                          request.buffer, request.bufferSize, request.timeout, request.status);
    request.lowLevelStatus = handler.lowLevelStatus();
    if (!result)
        DebugLog(kNvmeLog, "SendNVMECommandEx failed for SPID_Driver_ID \"%s\" version \"%s\", device file \"%s\", "
                           "slot \"%s\"",
                 table[PROP_DRIVER_ID].c_str(), table[PROP_DRIVER_VERSION].c_str(), table[PROP_DEVICE_NODE].c_str(),
                 table[PROP_SLOT_INFO].c_str());
    return result;
}

bool SendATACommandEx(OpenDeviceNode& node, const PropertyTable& table, ATARequest& request) {
    const std::string& address = table[PROP_PROTOCOL_ADDRESS];
    const std::string& busType = table[PROP_BUS_TYPE];
    ATACommandHandler ata;

    if (!address.empty()) {
        std::string prefix = address.substr(0, 4);
        if (prefix != "CISS" && prefix != "CSMI")
            return false;
        unsigned char cdb[16];
        if (!ata.ConvertToSCSIRequest(request, cdb, sizeof cdb))
            return false;
        unsigned char sense[64] = {};
        SCSIRequest inner;
        std::memset(&inner, 0, sizeof inner);
        inner.transferType = request.transferType;
        inner.timeout = request.timeout;
        inner.cdb = cdb;
        inner.cdbLength = 16;
        inner.buffer = request.buffer;
        inner.bufferSize = request.bufferSize;
        inner.senseBuffer = sense;
        inner.senseSize = sizeof sense;
        bool sent = SendSCSICommandEx(node, table, inner);
        request.scsiStatus = inner.scsiStatus;
        request.lowLevelStatus = inner.lowLevelStatus;
        // The transport may report a sense length; never read beyond the buffer.
        unsigned int senseLength = std::min<unsigned int>(inner.senseSize, sizeof sense);
        bool result = sent && inner.scsiStatus != 0 && ata.CheckSenseData(sense, senseLength);
        if (request.senseBuffer != nullptr)
            std::memcpy(request.senseBuffer, sense, std::min(senseLength, request.senseSize));

        std::memset(request.returnedRegisters, 0, sizeof request.returnedRegisters);
        request.senseResponseCode = sense[0];
        if (sense[0] == 0x72 || sense[0] == 0x73) {
            if (sense[7] != 0 && sense[8] == 0x09 && sense[9] == 0x0C)
                std::memcpy(request.returnedRegisters, sense + 11, 11);
        } else if (sense[0] == 0x70 || sense[0] == 0x71) {
            request.returnedRegisters[0] = sense[3];    // error
            request.returnedRegisters[10] = sense[4];   // status
            request.returnedRegisters[9] = sense[5];    // device
            request.returnedRegisters[2] = sense[6];    // count (7:0)
            if (sense[7] > 3) {
                request.returnedRegisters[4] = sense[9];    // LBA (7:0)
                request.returnedRegisters[6] = sense[10];   // LBA (15:8)
                request.returnedRegisters[8] = sense[11];   // LBA (23:16)
            }
        }
        return result;
    }

    if (busType == "SCSI" || busType == "SCSIPT") {
        unsigned char cdb[16];
        bool result = false;
        SCSICommandHandler handler;
        if (ata.ConvertToSCSIRequest(request, cdb, sizeof cdb)) {
            unsigned int size = request.bufferSize;
            unsigned int senseSize = request.senseSize;
            result = handler.SendSCSICommand(node, SPT_SCSI, address, table[PROP_PARENT_PROTOCOL_ADDRESS],
                                             table[PROP_DEVICE_TYPE], request.transferType, cdb, 16, request.buffer,
                                             size, request.timeout, request.senseBuffer, senseSize, request.scsiStatus,
                                             nullptr);
            request.bufferSize = size;
            request.senseSize = senseSize;
        }
        request.lowLevelStatus = handler.lowLevelStatus();
        return result;
    }

    bool result = ata.SendATACommand(node, request.transferType, request.previousRegisters, request.currentRegisters,
                                     request.buffer, request.bufferSize, request.timeout, request.senseBuffer,
                                     request.senseSize);
    request.scsiStatus = 0;
    request.lowLevelStatus = static_cast<std::int32_t>(ata.lowLevelError());
    return result;
}

bool SendCSMICommandEx(OpenDeviceNode& node, const PropertyTable& table, CSMIRequest& request) {
    const std::string& address = table[PROP_PROTOCOL_ADDRESS];
    if (address.size() < 5 || address.compare(0, 4, "CSMI") != 0)
        return false;
    std::string rest = address.substr(5);
    std::string::size_type colon = rest.find(':');
    if (colon == std::string::npos)
        return false;
    CSMIAddress csmi;
    std::memset(&csmi, 0, sizeof csmi);
    csmi.bPhyIdentifier = Conversion::toNumber<unsigned char>(rest.substr(0, colon));
    HexPairsToBytes(rest.substr(colon + 1), csmi.bSASAddress);
    CSMICommandHandler handler(false);
    return handler.SendPauseBackgroundActivityCommand(node, csmi, request.pause);
}

} // namespace SysMod
} // namespace Core

namespace Interface {
namespace SysMod {
namespace Command {

using Core::SysMod::OpenDeviceNode;
using Core::SysMod::PropertyTable;

namespace {

template <class R, bool (*Framing)(OpenDeviceNode&, const PropertyTable&, R&)>
bool Dispatch(const std::string& handle, R& request) {
    PropertyTable table;
    Core::SysMod::toPropertyTable(handle, table);
    OpenDeviceNode node(table, false);
    return Framing(node, table, request);
}

} // namespace

bool SendBMICCommand(const std::string& handle, BMICRequest& request) {
    return Dispatch<BMICRequest, Core::SysMod::SendBMICCommandEx>(handle, request);
}

bool SendSCSICommand(const std::string& handle, SCSIRequest& request) {
    return Dispatch<SCSIRequest, Core::SysMod::SendSCSICommandEx>(handle, request);
}

bool SendSMPCommand(const std::string& handle, SMPRequest& request) {
    return Dispatch<SMPRequest, Core::SysMod::SendSMPCommandEx>(handle, request);
}

bool SendLogicalIOCommand(const std::string& handle, LogicalIORequest& request) {
    return Dispatch<LogicalIORequest, Core::SysMod::SendLogicalIOCommandEx>(handle, request);
}

bool SendNVMECommand(const std::string& handle, NVMERequest& request) {
    return Dispatch<NVMERequest, Core::SysMod::SendNVMECommandEx>(handle, request);
}

bool SendATACommand(const std::string& handle, ATARequest& request) {
    return Dispatch<ATARequest, Core::SysMod::SendATACommandEx>(handle, request);
}

bool SendCSMICommand(const std::string& handle, CSMIRequest& request) {
    return Dispatch<CSMIRequest, Core::SysMod::SendCSMICommandEx>(handle, request);
}

bool SendRegNewDiskMessage(const std::string& handle) {
    PropertyTable table;
    Core::SysMod::toPropertyTable(handle, table);
    OpenDeviceNode node(table, false);
    unsigned short protocol = Conversion::toNumber<unsigned short>(table[Core::SysMod::PROP_PROTOCOL_TYPE]);
    if (protocol != Core::SysMod::SPT_ESX_NQRDV && protocol != Core::SysMod::SPT_ESX_NPQI)
        return false;
    Core::SysMod::NativeCommandHandler handler;
    return handler.SendRegNewDisk(node.deviceIndex(), protocol == Core::SysMod::SPT_ESX_NQRDV ? "nqrdv" : "npqi");
}

bool SendControllerResetCommand(const std::string& handle, ControllerResetRequest& request) {
    PropertyTable table;
    Core::SysMod::toPropertyTable(handle, table);
    OpenDeviceNode node(table, false);
    unsigned int error = 0;
    return Core::SysMod::SendIOCTL(node.descriptor(), static_cast<int>(Core::SysMod::CONTROLLER_RESET_IOCTL),
                                   &request, error, 10);
}

bool CanSendSMPCommand(const std::string& handle) {
    PropertyTable table;
    Core::SysMod::toPropertyTable(handle, table);
    unsigned short protocol = Conversion::toNumber<unsigned short>(table[Core::SysMod::PROP_PROTOCOL_TYPE]);
    if (table[Core::SysMod::PROP_DEVICE_TYPE] != "EXPANDER")
        return false;
    return protocol == Core::SysMod::SPT_CISS_PQI || protocol == Core::SysMod::SPT_SIS ||
           protocol == Core::SysMod::SPT_CSMI_PQI || protocol == Core::SysMod::SPT_ESX_NPQI;
}

} // namespace Command
} // namespace SysMod
} // namespace Interface
