#include "system/SCSICommandHandler.h"

#include <algorithm>
#include <cstring>
#include <linux/bsg.h>
#include <scsi/sg.h>
#include <vector>

#include "foundation/Conversion.h"
#include "system/CSMICommandHandler.h"
#include "system/IoctlHandler.h"
#include "system/LegacyRaid.h"
#include "system/NativeCommandHandler.h"
#include "system/SysModLog.h"
#include "system/LittleEndian.h"

using namespace Interface::SysMod::Command;

namespace Core {
namespace SysMod {

// The host's own headers; both carry addresses, so their sizes follow the word size.
static_assert(sizeof(sg_io_v4) == 160, "sg_io_v4 header");
static_assert(sizeof(void*) != 8 || sizeof(sg_io_hdr_t) == 88, "sg_io_hdr header");
static_assert(sizeof(void*) != 4 || sizeof(sg_io_hdr_t) == 64, "sg_io_hdr header");

namespace {

const int kScsiLog = 32;
const int kCsmiLog = 64;
const int kSystemLog = 8192;
const unsigned int kTries = 10;

// Wrapped CSMI buffers carried in controller command 68h.
const unsigned int kWrapHeader = 28;
const unsigned int kWrapSspSize = 372;   // plus the data
const unsigned int kWrapSspData = 368;
const unsigned int kWrapSmpSize = 2092;
const unsigned int kSmpMaxBytes = 1016;


std::string valueOf(const std::string& address) { return address.size() > 5 ? address.substr(5) : std::string(); }

void wrapHeader(unsigned char* b, unsigned int controlCode, unsigned int total) {
    PutLE32(b + 0, kWrapHeader);
    PutLE32(b + 12, 60);
    PutLE32(b + 16, controlCode);
    PutLE32(b + 20, 0);
    PutLE32(b + 24, total - kWrapHeader);
}

void wrapBlock(unsigned char (&block)[16], unsigned int controlCode, unsigned int total) {
    std::memset(block, 0, sizeof block);
    block[0] = 0x27;
    block[5] = static_cast<unsigned char>(controlCode);
    block[6] = 0x68;
    block[7] = static_cast<unsigned char>(total >> 8);
    block[8] = static_cast<unsigned char>(total);
}

std::vector<unsigned char> wrapSsp(const DecodedAddress& decoded, EnTransferType direction, const unsigned char* cdb,
                                   unsigned int cdbLength, const unsigned char* data, unsigned int dataLength) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(kWrapSspSize) + dataLength, 0);
    unsigned char* b = buffer.data();
    wrapHeader(b, 24, static_cast<unsigned int>(buffer.size()));
    std::memcpy(b + 40, decoded.lun, 8);
    b[48] = static_cast<unsigned char>(cdbLength);
    if (cdb != nullptr)
        std::memcpy(b + 52, cdb, std::min(cdbLength, 16u));
    std::uint32_t flags = 0;
    switch (static_cast<int>(direction)) {
    case 0: flags = 1; break;
    case 2: flags = 2; break;
    case 4: flags = 3; break;
    case 5: flags = 4; break;
    default: break;
    }
    PutLE32(b + 68, flags);
    PutLE32(b + 96, dataLength);
    if ((direction == TRANSFER_OUT || direction == TRANSFER_INOUT) && data != nullptr && dataLength != 0)
        std::memcpy(b + kWrapSspData, data, dataLength);
    return buffer;
}

// Data and sense of a wrapped SSP answer, after the transport succeeded.
void unwrapSsp(const std::vector<unsigned char>& buffer, EnTransferType direction, unsigned char* data,
               unsigned int dataLength, unsigned char* sense, unsigned int senseLength) {
    const unsigned char* b = buffer.data();
    if ((direction == TRANSFER_IN || direction == TRANSFER_INOUT) && data != nullptr)
        std::memcpy(data, b + kWrapSspData, dataLength);
    if (b[104] == 2 && sense != nullptr && senseLength != 0) {
        unsigned int responseLength = (static_cast<unsigned int>(b[106]) << 8) | b[107];
        // The response field holds 256 bytes.
        std::memcpy(sense, b + 108, std::min({senseLength, responseLength, 256u}));
    }
}

bool sgIo(OpenDeviceNode& node, EnTransferType direction, unsigned char* cdb, unsigned int cdbLength,
          unsigned char* data, unsigned int dataLength, unsigned int timeoutSeconds, unsigned char* sense,
          unsigned int senseLength, unsigned char& scsiStatus, std::int32_t& lowLevelStatus) {
    unsigned int error = 0;
    unsigned long long ms = static_cast<unsigned long long>(timeoutSeconds) * 1000ull + 1ull;
    unsigned int timeout = ms > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(ms);
    if (node.isBlockSCSIGenericNode()) {
        sg_io_v4 io;
        PrepareBlockSCSIGenericRequest(io, cdb, cdbLength, direction == TRANSFER_IN || direction == TRANSFER_INOUT,
                                       direction == TRANSFER_OUT || direction == TRANSFER_INOUT, data, dataLength,
                                       sense, senseLength);
        io.timeout = timeout;
        bool ok = SendIOCTL(node.descriptor(), static_cast<int>(SG_IO_IOCTL), &io, error, kTries);
        scsiStatus = static_cast<unsigned char>(io.device_status & 0xFF);
        if (!ok) {
            lowLevelStatus = static_cast<std::int32_t>(error);
            DebugLog(kScsiLog, "SGIO transport_status: 0x%s", Conversion::hexToString<unsigned int>(io.transport_status).c_str());
            DebugLog(kScsiLog, "SGIO driver_status: 0x%s", Conversion::hexToString<unsigned int>(io.driver_status).c_str());
        }
        return ok;
    }
    sg_io_hdr_t io;
    std::memset(&io, 0, sizeof io);
    io.interface_id = 'S';
    switch (static_cast<int>(direction)) {
    case 0: io.dxfer_direction = SG_DXFER_FROM_DEV; break;
    case 2: io.dxfer_direction = SG_DXFER_TO_DEV; break;
    case 4: io.dxfer_direction = SG_DXFER_TO_FROM_DEV; break;
    default: io.dxfer_direction = SG_DXFER_NONE; break;
    }
    io.cmd_len = static_cast<unsigned char>(cdbLength);
    // The header's sense size is 8 bits: a larger buffer takes 255 bytes.
    io.mx_sb_len = sense != nullptr ? static_cast<unsigned char>(std::min(senseLength, 255u)) : 0;
    io.dxfer_len = io.dxfer_direction == SG_DXFER_NONE ? 0 : dataLength;
    io.dxferp = io.dxfer_direction == SG_DXFER_NONE ? nullptr : data;
    io.cmdp = cdb;
    io.sbp = sense;
    io.timeout = timeout;
    bool ok = SendIOCTL(node.descriptor(), static_cast<int>(SG_IO_IOCTL), &io, error, kTries);
    scsiStatus = io.status;
    if (!ok) {
        lowLevelStatus = static_cast<std::int32_t>(error);
        DebugLog(kScsiLog, "IOCTL error: %u", error);
        DebugLog(kScsiLog, "SGIO host_status: 0x%s", Conversion::hexToString<unsigned short>(io.host_status).c_str());
        DebugLog(kScsiLog, "SGIO driver_status: 0x%s", Conversion::hexToString<unsigned short>(io.driver_status).c_str());
    }
    return ok;
}




// The wrapped SSP buffer field by field, before or after the legacy driver's request.
void dumpWrapped(const std::vector<unsigned char>& buffer, bool before, bool secret) {
    if (!DebugLogActive())
        return;
    const unsigned char* b = buffer.data();
    unsigned int total = static_cast<unsigned int>(buffer.size());
    DebugLog(kSystemLog, before ? "BMIC 0x68 Payload (before ioctl). Total Length: %d"
                                : "BMIC 0x68 Payload (after ioctl). Total Length: %d",
             static_cast<int>(total));
    DebugLog(kSystemLog, "CSMI Header. Length: %d", 28);
    unsigned int v = GetLE32(b + 0);
    DebugLog(kSystemLog, "   HeaderLength: 0x%08X (%d)", v, static_cast<int>(v));
    DebugLog(kSystemLog, "   Signature   : %s", BytesToHexText(b + 4, 8, " ").c_str());
    v = GetLE32(b + 12);
    DebugLog(kSystemLog, "   Timeout     : 0x%08X (%d)", v, static_cast<int>(v));
    v = GetLE32(b + 20);
    DebugLog(kSystemLog, "   ReturnCode  : 0x%08X (%d)", v, static_cast<int>(v));
    v = GetLE32(b + 24);
    DebugLog(kSystemLog, "   Length      : 0x%08X (%d)", v, static_cast<int>(v));
    DebugLog(kSystemLog, "CSMI SSP Passthrough Parameters. Length: %d", 72);
    DebugLog(kSystemLog, "   LUN Address : %s", BytesToHexText(b + 40, 8, " ").c_str());
    DebugLog(kSystemLog, "   CDB Length  : 0x%02X (%d)", b[48], b[48]);
    DebugLog(kSystemLog, "   CDB         : %s", BytesToHexText(b + 52, std::min<unsigned int>(b[48], 16), " ").c_str());
    unsigned int length = GetLE32(b + 96);
    DebugLog(kSystemLog, "   Data Length : 0x%08X (%d)", length, static_cast<int>(length));
    if (length != 0 && !secret) {
        DebugLogText(kSystemLog, "   Data Buffer:");
        DebugLogData(kSystemLog, b + kWrapSspData, std::min(length, total - kWrapSspData));
    }
    DebugLog(kSystemLog, "CSMI SSP Passthrough Status. Length: %d", 268);
    DebugLog(kSystemLog, "   ConnectionStatus: 0x%02X (%d)", b[100], b[100]);
    DebugLog(kSystemLog, "   SSP Status  : 0x%02X (%d)", b[101], b[101]);
    DebugLog(kSystemLog, "   Data Present: 0x%02X (%d)", b[104], b[104]);
    unsigned int sense = (static_cast<unsigned int>(b[106]) << 8) | b[107];
    DebugLog(kSystemLog, "   Sense Length: 0x%02X 0x%02X (%d)", b[106], b[107], static_cast<int>(sense));
    if (sense != 0)
        DebugLog(kSystemLog, "   Sense Data  : %s", BytesToHexText(b + 108, std::min(sense, 256u), " ").c_str());
}

} // namespace

void SCSICommandHandler::DecodeBTLFromAddress(const std::string& address, unsigned char& bus, unsigned char& target,
                                              unsigned char& lun) {
    std::string value = valueOf(address);
    std::string::size_type colon = value.find(':');
    if (colon == std::string::npos)
        return;
    bus = Conversion::toNumber<unsigned char>(value.substr(0, colon));
    std::string rest = value.substr(colon + 1);
    std::string::size_type next = rest.find(':');
    if (next == std::string::npos)
        return;
    target = Conversion::toNumber<unsigned char>(rest.substr(0, next));
    lun = Conversion::toNumber<unsigned char>(rest.substr(next + 1));
}

void DecodeAddress(const std::string& address, const std::string& parentAddress, const std::string& deviceType,
                   DecodedAddress& out) {
    out = DecodedAddress();
    std::string form = address.substr(0, 4);
    if (form == "CISS") {
        HexPairsToBytes(valueOf(deviceType == "EXPANDER" ? parentAddress : address), out.lun);
        out.ciss = true;
        for (unsigned char b : out.lun)
            if (b != 0)
                out.sasAddress = true;
    } else if (form == "BMIC") {
        unsigned short index = Conversion::toNumber<unsigned short>(valueOf(address));
        out.lun[0] = static_cast<unsigned char>(index & 0xFF);
        out.lun[1] = static_cast<unsigned char>(index >> 8);
        out.lun[3] = 0x40;
        out.ciss = true;
    } else if (form == "SCSI") {
        SCSICommandHandler::DecodeBTLFromAddress(address, out.bus, out.target, out.lunNumber);
        out.scsi = true;
    } else if (form == "CSMI") {
        std::string value = valueOf(address);
        std::string::size_type colon = value.find(':');
        if (colon != std::string::npos && colon != 0) {
            out.csmi[0] = Conversion::toNumber<unsigned char>(value.substr(0, colon));
            HexPairsToBytes(value.substr(colon + 1), out.csmi + 1);
            out.csmiAddress = true;
        }
    }
    if (parentAddress.compare(0, 4, "SCSI") == 0)
        SCSICommandHandler::DecodeBTLFromAddress(parentAddress, out.parentBus, out.parentTarget, out.parentLun);
}

bool SCSICommandHandler::SendSCSICommand(OpenDeviceNode& node, unsigned short protocol, const std::string& address,
                                         const std::string& parentAddress, const std::string& deviceType,
                                         EnTransferType direction, unsigned char* cdb, unsigned int cdbLength,
                                         unsigned char* data, unsigned int& dataLength, unsigned int timeoutSeconds,
                                         unsigned char* sense, unsigned int& senseLength, unsigned char& scsiStatus,
                                         unsigned short* commandStatus) {
    if (!node.isOpen()) {
        lowLevelStatus_ = node.errorCode();
        return false;
    }
    DecodedAddress decoded;
    DecodeAddress(address, parentAddress, deviceType, decoded);

    switch (protocol) {
    case SPT_CISS:
    case SPT_CISS_PQI: {
        if (!decoded.ciss)
            return false;
        CSMICommandHandler ciss(false);
        if (node.isBlockSCSIGenericNode() && decoded.sasAddress) {
            if (dataLength > 0xFFFFu - kWrapSspSize)
                return false;   // the wrapping block carries the size in 16 bits
            std::vector<unsigned char> buffer = wrapSsp(decoded, direction, cdb, cdbLength, data, dataLength);
            unsigned int total = static_cast<unsigned int>(buffer.size());
            DebugLog(kCsmiLog, "CSMI Payload. Total Length: %d, Data Offset: 0x%02X, length: %d",
                     static_cast<int>(total), kWrapSspSize, static_cast<int>(dataLength));
            DebugLogData(kCsmiLog, buffer.data(), IsSecretControllerCommand(cdb, cdbLength) ? kWrapSspData : total);
            unsigned char block[16];
            wrapBlock(block, 0x18, total);
            unsigned char scratch[32] = {};
            unsigned short status = 0;
            const unsigned int blockLength = 16;
            bool ok = ciss.SendCISSPassthruCommand(node, &decoded.lun, TRANSFER_INOUT, block, blockLength,
                                                   timeoutSeconds, buffer.data(), total, scratch, sizeof scratch,
                                                   scsiStatus, status);
            if (ok)
                unwrapSsp(buffer, direction, data, dataLength, sense, senseLength);
            return ok;
        }
        unsigned short status = 0;
        bool ok = ciss.SendCISSPassthruCommand(node, &decoded.lun, direction, cdb, cdbLength, timeoutSeconds, data,
                                               dataLength, sense, senseLength, scsiStatus, status);
        lowLevelStatus_ = static_cast<std::int32_t>(ciss.lowLevelError());
        if (commandStatus != nullptr)
            *commandStatus = status;
        return ok;
    }
    case SPT_ESX_NQRDV:
    case SPT_ESX_NPQI: {
        NativeCommandHandler native;
        unsigned short status = 0;
        bool ok = native.SendPassthruCommand(static_cast<unsigned char>(node.deviceIndex()), decoded.lun, direction,
                                             protocol == SPT_ESX_NQRDV ? "nqrdv" : "npqi", cdb, cdbLength, data,
                                             dataLength, timeoutSeconds, sense, senseLength, scsiStatus, status);
        lowLevelStatus_ = native.lowLevelStatus();
        if (status != 0 && commandStatus != nullptr)
            *commandStatus = status;
        return ok;
    }
    case SPT_CSMI_PQI:
    case SPT_CSMI: {
        CSMIAddress csmi;
        std::memset(&csmi, 0, sizeof csmi);
        if (protocol == SPT_CSMI_PQI) {
            std::memcpy(csmi.bSASAddress, decoded.lun, 8);
        } else {
            if (!decoded.csmiAddress) {
                DebugLog(kScsiLog, "Invalid or empty CSMI address.");
                return false;
            }
            std::memcpy(&csmi, decoded.csmi, sizeof decoded.csmi);
        }
        CSMICommandHandler handler(false);
        bool ok = handler.SendCSMISSPPassthruCommand(node, direction, csmi, cdb, cdbLength, data, dataLength, sense,
                                                     senseLength, scsiStatus);
        lowLevelStatus_ = static_cast<std::int32_t>(handler.lowLevelError());
        return ok;
    }
    case SPT_SCSI:
        return sgIo(node, direction, cdb, cdbLength, data, dataLength, timeoutSeconds, sense, senseLength,
                    scsiStatus, lowLevelStatus_);
    case SPT_NONE:
        DebugLog(kScsiLog, "Invalid device protocol (SPT_NONE) found. Possibly a failed drive.");
        return false;
    case SPT_SIS:
        return sendLegacy(node, decoded, direction, cdb, cdbLength, data, dataLength, sense, senseLength, scsiStatus);
    default:
        return false;
    }
}

bool SCSICommandHandler::sendLegacy(OpenDeviceNode& node, const DecodedAddress& decoded, EnTransferType direction,
                                    unsigned char* cdb, unsigned int cdbLength, unsigned char* data,
                                    unsigned int dataLength, unsigned char* sense, unsigned int senseLength,
                                    unsigned char& scsiStatus) {
    unsigned int transferred = 0;
    unsigned int senseReturned = 0;
    unsigned char srbStatus = 0;
    if (!decoded.scsi && !decoded.ciss)
        return false;
    bool direct = decoded.scsi || ((decoded.lun[3] & 0x3F) == 0 && (decoded.lun[7] & 0x3F) == decoded.parentBus &&
                                   decoded.lun[6] == decoded.parentTarget);
    if (direct)
        return decoded.scsi
                      ? SendVEXSCSIPassthrough(node, decoded.bus, decoded.target, decoded.lunNumber, cdbLength, cdb,
                                               transferred, data, dataLength, direction, senseReturned, sense,
                                               senseLength, scsiStatus, srbStatus)
                      : SendVEXSCSIPassthrough(node, decoded.parentBus, decoded.parentTarget, decoded.parentLun,
                                               cdbLength, cdb, transferred, data, dataLength, direction, senseReturned,
                                               sense, senseLength, scsiStatus, srbStatus);
    if (dataLength > 0xFFFFu - kWrapSspSize)
        return false;   // the wrapping block carries the size in 16 bits
    std::vector<unsigned char> buffer = wrapSsp(decoded, direction, cdb, cdbLength, data, dataLength);
    unsigned int total = static_cast<unsigned int>(buffer.size());
    bool secret = IsSecretControllerCommand(cdb, cdbLength);
    dumpWrapped(buffer, true, secret);
    unsigned char block[16];
    wrapBlock(block, 0x18, total);
    unsigned char scratch[32] = {};
    bool ok = SendVEXSCSIPassthrough(node, decoded.parentBus, decoded.parentTarget, decoded.parentLun, 16, block,
                                     transferred, buffer.data(), total, TRANSFER_INOUT, senseReturned, scratch,
                                     sizeof scratch, scsiStatus, srbStatus);
    dumpWrapped(buffer, false, secret);
    DebugLog(kSystemLog, "SrbStatus: 0x%02X", srbStatus);
    if (ok)
        unwrapSsp(buffer, direction, data, dataLength, sense, senseLength);
    return ok;
}

bool SCSICommandHandler::SendSMPCommand(OpenDeviceNode& node, unsigned short protocol, const std::string& address,
                                        const std::string& parentAddress, const std::string& deviceType,
                                        unsigned char phyIdentifier, unsigned char portIdentifier,
                                        unsigned char* destinationSasAddress, unsigned char& frameType,
                                        unsigned char& function, unsigned char requestByte2,
                                        unsigned char requestByte3, unsigned char* request,
                                        unsigned int requestLength, unsigned char& functionResult,
                                        unsigned char& responseReserved, unsigned char* response,
                                        unsigned int responseLength) {
    if (!node.isOpen()) {
        lowLevelStatus_ = node.errorCode();
        return false;
    }
    if (protocol == SPT_CSMI_PQI) {
        CSMICommandHandler handler(false);
        unsigned char connection = 0;
        bool ok = handler.SendCSMISMPPassthruCommand(node, TRANSFER_INOUT, phyIdentifier, portIdentifier,
                                                     destinationSasAddress, frameType, function, request,
                                                     requestLength, functionResult, responseReserved, response,
                                                     responseLength, connection);
        lowLevelStatus_ = static_cast<std::int32_t>(handler.lowLevelError());
        return ok;
    }
    if (protocol != SPT_CISS_PQI && protocol != SPT_ESX_NPQI && protocol != SPT_SIS)
        return false;

    std::vector<unsigned char> buffer(kWrapSmpSize, 0);
    unsigned char* b = buffer.data();
    wrapHeader(b, 23, kWrapSmpSize);
    b[28] = phyIdentifier;
    b[29] = portIdentifier;
    b[30] = 0;
    if (destinationSasAddress != nullptr)
        std::memcpy(b + 32, destinationSasAddress, 8);
    PutLE32(b + 40, requestLength);
    b[44] = frameType;
    b[45] = function;
    b[46] = requestByte2;
    b[47] = requestByte3;
    if (request != nullptr)
        std::memcpy(b + 48, request, std::min(requestLength, kSmpMaxBytes));
    DebugLog(kSystemLog, "CSMI Payload. Total Length: %d", static_cast<int>(kWrapSmpSize));
    DebugLogData(kSystemLog, b, kWrapSmpSize);
    // The controller's drivers take the wrapped request on a CISS address only.
    if (protocol != SPT_SIS && address.compare(0, 4, "CISS") != 0)
        return false;
    unsigned char block[16];
    wrapBlock(block, 0x17, kWrapSmpSize);
    unsigned char sense[32] = {};
    unsigned int senseLength = sizeof sense;
    unsigned char status = 0;
    bool ok = false;
    if (protocol == SPT_SIS) {
        unsigned char bus = 255, target = 255, lun = 255;
        DecodeBTLFromAddress(deviceType == "ARRAY_CONTROLLER" ? address : parentAddress, bus, target, lun);
        unsigned int transferred = 0, senseReturned = 0;
        unsigned char srbStatus = 0;
        ok = SendVEXSCSIPassthrough(node, bus, target, lun, 16, block, transferred, b, kWrapSmpSize, TRANSFER_INOUT,
                                    senseReturned, sense, senseLength, status, srbStatus);
    } else {
        unsigned int size = kWrapSmpSize;
        unsigned short commandStatus = 0;
        SCSICommandHandler inner;
        ok = inner.SendSCSICommand(node, protocol, address, parentAddress, deviceType, TRANSFER_INOUT, block, 16, b,
                                   size, 30, sense, senseLength, status, &commandStatus);
        lowLevelStatus_ = inner.lowLevelStatus();
    }
    if (!ok)
        return false;
    frameType = b[1072];
    function = b[1073];
    functionResult = b[1074];
    responseReserved = b[1075];
    if (response != nullptr)
        std::memcpy(response, b + 1076, std::min(responseLength, kSmpMaxBytes));
    return true;
}

bool SCSICommandHandler::SendRegNewDisk(OpenDeviceNode& node, unsigned short protocol) {
    if (!node.isOpen() || node.isBlockSCSIGenericNode() || (protocol != SPT_CISS && protocol != SPT_CISS_PQI))
        return false;
    unsigned int error = 0;
    return SendIOCTL(node.descriptor(), static_cast<int>(CISS_REGNEWD_IOCTL), nullptr, error, kTries);
}

} // namespace SysMod
} // namespace Core
