#include "system/CSMICommandHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/bsg.h>
#include <new>
#include <vector>

#include "foundation/Conversion.h"
#include "system/CommandLogger.h"
#include "system/IoctlHandler.h"
#include "system/SysModLog.h"
#include "system/LittleEndian.h"

using namespace Interface::SysMod::Command;

namespace Core {
namespace SysMod {

static_assert(sizeof(sg_io_v4) == 160, "sg_io_v4 header");

namespace {

const int kCsmiLog = 64;
const unsigned int kTries = 10;

// SSP pass-through buffer offsets.
enum : unsigned int {
    SSP_PHY = 20,
    SSP_PORT = 21,
    SSP_RATE = 22,
    SSP_SAS = 24,
    SSP_LUN = 32,
    SSP_CDB_LENGTH = 40,
    SSP_CDB = 44,
    SSP_FLAGS = 60,
    SSP_DATA_LENGTH = 88,
    SSP_SSP_STATUS = 93,
    SSP_DATA_PRESENT = 96,
    SSP_STATUS = 97,
    SSP_RESPONSE_LENGTH = 98,
    SSP_RESPONSE = 100,
    SSP_RESPONSE_SIZE = 256,
    SSP_DATA_BYTES = 356,
};

// SMP pass-through buffer offsets.
enum : unsigned int {
    SMP_PHY = 20,
    SMP_PORT = 21,
    SMP_RATE = 22,
    SMP_SAS = 24,
    SMP_REQUEST_LENGTH = 32,
    SMP_FRAME_TYPE = 36,
    SMP_FUNCTION = 37,
    SMP_REQUEST = 40,
    SMP_CONNECTION_STATUS = 1056,
    SMP_RESPONSE_BYTES = 1060,
    SMP_RESPONSE_FRAME_TYPE = 1064,
    SMP_RESPONSE_FUNCTION = 1065,
    SMP_FUNCTION_RESULT = 1066,
    SMP_RESPONSE_BYTE3 = 1067,
    SMP_RESPONSE = 1068,
};



_CSMI_IOCTL_HEADER* header(void* buffer) { return static_cast<_CSMI_IOCTL_HEADER*>(buffer); }

void fillHeader(void* buffer, const OpenDeviceNode& node, unsigned int length) {
    _CSMI_IOCTL_HEADER h;
    std::memcpy(&h, buffer, sizeof h);
    h.uControllerNumber = static_cast<std::uint32_t>(node.deviceIndex());
    h.uLength = length;
    h.uTimeout = 60;
    std::memcpy(buffer, &h, sizeof h);
}

template <class T>
Common::shared_ptr<T> payloadCopy(const unsigned char* info) {
    T* copy = new T;
    std::memcpy(copy, info + sizeof(_CSMI_IOCTL_HEADER), sizeof(T));
    return Common::shared_ptr<T>(copy);
}

// A buffer of size zero bytes; false when the host cannot hold it.
bool zeroed(std::vector<unsigned char>& buffer, std::size_t size) {
    try {
        buffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

void PrepareBlockSCSIGenericRequest(sg_io_v4& io, unsigned char* cdb, unsigned int cdbLength, bool dataIn,
                                    bool dataOut, unsigned char* data, unsigned int dataLength, unsigned char* sense,
                                    unsigned int senseLength) {
    std::memset(&io, 0, sizeof io);
    io.guard = 'Q';
    io.protocol = BSG_PROTOCOL_SCSI;
    io.subprotocol = BSG_SUB_PROTOCOL_SCSI_CMD;
    io.request_len = cdbLength;
    io.request = reinterpret_cast<std::uintptr_t>(cdb);
    io.max_response_len = sense != nullptr ? senseLength : 0;
    io.response = reinterpret_cast<std::uintptr_t>(sense);
    if (dataIn) {
        io.din_xfer_len = dataLength;
        io.din_xferp = reinterpret_cast<std::uintptr_t>(data);
    }
    if (dataOut) {
        io.dout_xfer_len = dataLength;
        io.dout_xferp = reinterpret_cast<std::uintptr_t>(data);
    }
}

bool IsSecretControllerCommand(const unsigned char* cdb, unsigned int cdbLength) {
    return cdb != nullptr && cdbLength >= 7 && (cdb[0] == 0x26 || cdb[0] == 0x27) && cdb[6] == 0x1E;
}

std::uint8_t CISSDirection(EnTransferType transferType, unsigned int dataLength) {
    if (dataLength == 0)
        return 0;
    switch (static_cast<int>(transferType)) {
    case 0: return 2;
    case 2: return 1;
    case 4: return 3;
    default: return 0;
    }
}

std::uint16_t CISSTimeout(unsigned int seconds) {
    if (seconds < 30)
        return 30;
    if (seconds > 600)
        return 600;
    return static_cast<std::uint16_t>(seconds);
}

std::uint32_t CISSChunkSize(unsigned int dataLength) {
    std::uint32_t chunk = dataLength / 31;
    if (chunk % 1024 != 0)
        chunk = (chunk / 1024 + 1) * 1024;
    return chunk;
}

CSMICommandHandler::CSMICommandHandler(bool flag) : flag_(flag) { std::memset(info_, 0, sizeof info_); }

bool CSMICommandHandler::SendCSMICommand(OpenDeviceNode& node, unsigned int controlCode, void* buffer,
                                         unsigned int bufferSize, unsigned int& returnCode) {
    DebugLog(kCsmiLog, "CSMI(Opcode: 0x%08X) BS:%d", controlCode, static_cast<int>(bufferSize));
    if (!node.isOpen()) {
        lowLevelError_ = static_cast<unsigned int>(node.errorCode());
        DebugLog(kCsmiLog, "CSMI(Opcode: 0x%08X) Failed. LLError: 0x%08X", controlCode, lowLevelError_);
        return false;
    }
    lowLevelError_ = 0;
    if (buffer == nullptr || bufferSize < sizeof(_CSMI_IOCTL_HEADER)) {
        lowLevelError_ = EINVAL;
        return false;
    }
    fillHeader(buffer, node, bufferSize);
    bool ok = SendIOCTL(node.descriptor(), static_cast<int>(controlCode), buffer, lowLevelError_, kTries);
    returnCode = header(buffer)->uReturnCode;
    DebugLog(kCsmiLog, "CSMI(Opcode: 0x%08X) Status: %s, ReturnCode: 0x%08X, LLError: 0x%08X", controlCode,
             ok ? "OK" : "Failed", returnCode, lowLevelError_);
    return ok;
}

bool CSMICommandHandler::sendInformation(OpenDeviceNode& node, unsigned int controlCode, unsigned int size) {
    std::memset(info_, 0, size);
    if (!node.isOpen())
        return false;
    lowLevelError_ = 0;
    _CSMI_IOCTL_HEADER h;
    std::memset(&h, 0, sizeof h);
    h.uControllerNumber = static_cast<std::uint32_t>(node.deviceIndex());
    h.uLength = size;
    h.uTimeout = 60;
    std::memcpy(info_, &h, sizeof h);
    return SendIOCTL(node.descriptor(), static_cast<int>(controlCode), info_, lowLevelError_, kTries);
}

bool CSMICommandHandler::SendDriverInfoCommand(OpenDeviceNode& node) {
    return sendInformation(node, CSMI_GET_DRIVER_INFO, CSMI_DRIVER_INFO_SIZE);
}

bool CSMICommandHandler::SendHBAControllerConfigCommand(OpenDeviceNode& node) {
    return sendInformation(node, CSMI_GET_CNTLR_CONFIG, CSMI_CNTLR_CONFIG_SIZE);
}

bool CSMICommandHandler::SendControllerStatusCommand(OpenDeviceNode& node) {
    return sendInformation(node, CSMI_GET_CNTLR_STATUS, CSMI_CNTLR_STATUS_SIZE);
}

bool CSMICommandHandler::SendDVControllerConfigCommand(OpenDeviceNode& node) {
    std::memset(info_, 0, 188);
    if (node.isOpen()) {
        lowLevelError_ = 0;
        _CSMI_IOCTL_HEADER* h = header(info_);
        h->uLength = 168;
        h->uReturnCode = 0;
        h->uTimeout = 60;
    }
    return false;
}

Common::shared_ptr<_CSMI_SAS_DRIVER_INFO> CSMICommandHandler::GetDriverInfo() const {
    return payloadCopy<_CSMI_SAS_DRIVER_INFO>(info_);
}

Common::shared_ptr<_CSMI_SAS_CNTLR_CONFIG> CSMICommandHandler::GetHBAControllerConfig() const {
    return payloadCopy<_CSMI_SAS_CNTLR_CONFIG>(info_);
}

Common::shared_ptr<_CSMI_SAS_CNTLR_STATUS> CSMICommandHandler::GetControllerStatus() const {
    return payloadCopy<_CSMI_SAS_CNTLR_STATUS>(info_);
}

bool CSMICommandHandler::SendCSMISSPPassthruCommand(OpenDeviceNode& node, EnTransferType transferType,
                                                    CSMIAddress& address, unsigned char* cdb, unsigned int cdbLength,
                                                    unsigned char* data, unsigned int& dataLength,
                                                    unsigned char* sense, unsigned int senseLength,
                                                    unsigned char& scsiStatus) {
    bool logging = CheckCommandLogActive();
    if (logging)
        BeginLogPTCSMICommand(address.bPhyIdentifier, address.bSASAddress, transferType, cdb, cdbLength, dataLength,
                              senseLength);
    bool result = false;
    std::vector<unsigned char> buffer;
    if (!node.isOpen()) {
        lowLevelError_ = static_cast<unsigned int>(node.errorCode());
    } else if (dataLength > 0xFFFFFFFFu - CSMI_SSP_HEADER_SIZE) {
        lowLevelError_ = EINVAL;   // the header's length could not hold the buffer size
    } else if (!zeroed(buffer, static_cast<std::size_t>(CSMI_SSP_HEADER_SIZE) + dataLength)) {
        lowLevelError_ = ENOMEM;   // a data area the host cannot hold a second time
    } else {
        lowLevelError_ = 0;
        const unsigned int length = dataLength;
        unsigned char* b = buffer.data();
        std::uint32_t flags = 0;
        switch (static_cast<int>(transferType)) {
        case TRANSFER_IN: flags = 1; break;
        case TRANSFER_OUT:
        case TRANSFER_INOUT:
            flags = 2;
            header(b)->usDirection = 1;
            if (data != nullptr && length != 0)
                std::memcpy(b + CSMI_SSP_HEADER_SIZE, data, length);
            break;
        case TRANSFER_NONE: flags = 4; break;
        default: break;
        }
        b[SSP_PHY] = address.bPhyIdentifier;
        b[SSP_PORT] = 0xFF;
        b[SSP_RATE] = 0;
        std::memcpy(b + SSP_SAS, address.bSASAddress, 8);
        if (!node.protocolText().empty()) {
            unsigned short protocol = Conversion::toNumber<unsigned short>(node.protocolText());
            if (protocol == SPT_CSMI_PQI || protocol == SPT_CISS_PQI || protocol == SPT_ESX_NPQI)
                std::memcpy(b + SSP_LUN, address.bSASAddress, 8);
        }
        unsigned int cdbCopy = std::min(cdbLength, 16u);
        if (cdb != nullptr)
            std::memcpy(b + SSP_CDB, cdb, cdbCopy);
        b[SSP_CDB_LENGTH] = static_cast<unsigned char>(cdbLength);
        PutLE32(b + SSP_FLAGS, flags);
        PutLE32(b + SSP_DATA_LENGTH, length);

        unsigned int returnCode = 0;
        if (SendCSMICommand(node, CSMI_SSP_PASSTHRU, b, static_cast<unsigned int>(buffer.size()), returnCode)) {
            if (returnCode != 0) {
                scsiStatus = b[SSP_STATUS];
                DebugLog(kCsmiLog, "CSMIPT Failed. Code 0x%08X", returnCode);
            } else {
                // The driver's count never reaches past the data area.
                std::uint32_t moved = std::min(GetLE32(b + SSP_DATA_BYTES), length);
                if ((transferType == TRANSFER_IN || transferType == TRANSFER_INOUT) && data != nullptr)
                    std::memcpy(data, b + CSMI_SSP_HEADER_SIZE, moved);
                scsiStatus = b[SSP_STATUS];
                dataLength = moved;
                DebugLog(kCsmiLog, "BSSPStatus = 0x%02X", b[SSP_SSP_STATUS]);
                if (b[SSP_DATA_PRESENT] == 2 && sense != nullptr && senseLength != 0) {
                    unsigned int responseLength = (static_cast<unsigned int>(b[SSP_RESPONSE_LENGTH]) << 8) |
                                                  b[SSP_RESPONSE_LENGTH + 1];
                    unsigned int n = std::min({senseLength, responseLength, static_cast<unsigned int>(SSP_RESPONSE_SIZE)});
                    std::memcpy(sense, b + SSP_RESPONSE, n);
                }
                result = true;
            }
        }
    }
    if (CheckCommandLogActive())
        EndLogPTCSMICommand(result, cdb, cdbLength, dataLength, scsiStatus, static_cast<int>(lowLevelError_));
    return result;
}

bool CSMICommandHandler::SendCSMISMPPassthruCommand(OpenDeviceNode& node, EnTransferType, unsigned char phyIdentifier,
                                                    unsigned char portIdentifier,
                                                    unsigned char* destinationSasAddress, unsigned char& frameType,
                                                    unsigned char& function, unsigned char* request,
                                                    unsigned int requestLength, unsigned char& functionResult,
                                                    unsigned char& responseByte3, unsigned char* response,
                                                    unsigned int responseLength, unsigned char& connectionStatus) {
    if (!node.isOpen()) {
        lowLevelError_ = static_cast<unsigned int>(node.errorCode());
        return false;
    }
    lowLevelError_ = 0;
    std::vector<unsigned char> buffer(CSMI_SMP_SIZE, 0);
    unsigned char* b = buffer.data();
    b[SMP_PHY] = phyIdentifier;
    b[SMP_PORT] = portIdentifier;
    b[SMP_RATE] = 0;
    if (destinationSasAddress != nullptr)
        std::memcpy(b + SMP_SAS, destinationSasAddress, 8);
    PutLE32(b + SMP_REQUEST_LENGTH, requestLength);
    b[SMP_FRAME_TYPE] = frameType;
    b[SMP_FUNCTION] = function;
    if (request != nullptr)
        std::memcpy(b + SMP_REQUEST, request, std::min(requestLength, static_cast<unsigned int>(CSMI_SMP_MAX_BYTES)));
    unsigned int returnCode = 0;
    if (!SendCSMICommand(node, CSMI_SMP_PASSTHRU, b, CSMI_SMP_SIZE, returnCode))
        return false;
    if (returnCode != 0) {
        connectionStatus = b[SMP_CONNECTION_STATUS];
        DebugLog(kCsmiLog, "CSMIPT Failed. Code 0x%08X", returnCode);
        return false;
    }
    frameType = b[SMP_RESPONSE_FRAME_TYPE];
    function = b[SMP_RESPONSE_FUNCTION];
    functionResult = b[SMP_FUNCTION_RESULT];
    responseByte3 = b[SMP_RESPONSE_BYTE3];
    if (response != nullptr) {
        unsigned int n = std::min({responseLength, GetLE32(b + SMP_RESPONSE_BYTES),
                                   static_cast<unsigned int>(CSMI_SMP_MAX_BYTES)});
        std::memcpy(response, b + SMP_RESPONSE, n);
    }
    connectionStatus = b[SMP_CONNECTION_STATUS];
    return true;
}

bool CSMICommandHandler::SendPauseBackgroundActivityCommand(OpenDeviceNode& node, CSMIAddress& address, bool pause) {
    unsigned char buffer[CSMI_PAUSE_SIZE];
    std::memset(buffer, 0, sizeof buffer);
    if (!node.isOpen()) {
        lowLevelError_ = static_cast<unsigned int>(node.errorCode());
        return false;
    }
    std::memcpy(buffer + 20, address.bSASAddress, 8);
    unsigned int returnCode = 0;
    return SendCSMICommand(node, pause ? CSMI_PAUSE_BACKGROUND : CSMI_RESUME_BACKGROUND, buffer, sizeof buffer,
                           returnCode);
}

// ---------------------------------------------------------------- CISS pass-through

namespace {

template <class R>
void fillCissRequest(R& request, unsigned char (*lunAddress)[8], std::uint8_t type, const unsigned char* cdb,
                     unsigned int cdbLength, unsigned int timeoutSeconds) {
    std::memset(&request, 0, sizeof request);
    if (lunAddress != nullptr)
        std::memcpy(request.lunAddress, *lunAddress, 8);
    request.cdbLength = static_cast<std::uint8_t>(cdbLength);
    request.type = type;
    request.timeout = CISSTimeout(timeoutSeconds);
    if (cdb != nullptr)
        std::memcpy(request.cdb, cdb, std::min(cdbLength, 16u));
}

} // namespace

bool CSMICommandHandler::SendCISSPassthruCommand(OpenDeviceNode& node, unsigned char (*lunAddress)[8],
                                                 EnTransferType transferType, unsigned char* cdb,
                                                 const unsigned int& cdbLength, unsigned int timeoutSeconds,
                                                 unsigned char* data, unsigned int dataLength, unsigned char* sense,
                                                 unsigned int senseLength, unsigned char& scsiStatus,
                                                 unsigned short& commandStatus) {
    if (!node.isOpen()) {
        lowLevelError_ = static_cast<unsigned int>(node.errorCode());
        return false;
    }
    lowLevelError_ = 0;
    bool logging = CheckCommandLogActive();
    if (logging)
        BeginLogPTSCSICommand(transferType, cdb, cdbLength, dataLength, senseLength);
    std::uint8_t direction = CISSDirection(transferType, dataLength);
    bool result = false;

    if (node.isBlockSCSIGenericNode()) {
        sg_io_v4 io;
        PrepareBlockSCSIGenericRequest(io, cdb, cdbLength, direction == 2 || direction == 3,
                                       direction == 1 || direction == 3, data, dataLength, sense, senseLength);
        unsigned long long ms = static_cast<unsigned long long>(timeoutSeconds) * 1000ull + 1ull;
        if (ms < 30000ull)
            ms = 30000ull;
        io.timeout = ms > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms);
        if (SendIOCTL(node.descriptor(), static_cast<int>(SG_IO_IOCTL), &io, lowLevelError_, kTries)) {
            scsiStatus = static_cast<unsigned char>(io.device_status & 0xFF);
            commandStatus = static_cast<unsigned short>(io.transport_status & 0xFFFF);
            result = true;
        }
    } else {
        std::uint8_t type = static_cast<std::uint8_t>((direction << 6) | 0x20);
        CISSErrorInfo error;
        bool sent = false;
        if (dataLength >= 65536u) {
            // Above the regular request's 16-bit size the big request carries it.
            CISSBigPassthruRequest request;
            fillCissRequest(request, lunAddress, type, cdb, cdbLength, timeoutSeconds);
            request.chunkSize = CISSChunkSize(dataLength);
            request.bufferSize = dataLength;
            request.buffer = data;
            sent = SendIOCTL(node.descriptor(), static_cast<int>(CISS_BIG_PASSTHRU_IOCTL), &request, lowLevelError_,
                             kTries);
            error = request.errorInfo;
        } else {
            CISSPassthruRequest request;
            fillCissRequest(request, lunAddress, type, cdb, cdbLength, timeoutSeconds);
            request.bufferSize = static_cast<std::uint16_t>(dataLength);
            request.buffer = data;
            sent = SendIOCTL(node.descriptor(), static_cast<int>(CISS_PASSTHRU_IOCTL), &request, lowLevelError_,
                             kTries);
            error = request.errorInfo;
        }
        if (sent) {
            bool secret = IsSecretControllerCommand(cdb, cdbLength);
            if ((transferType == TRANSFER_IN || transferType == TRANSFER_INOUT) && data != nullptr && !secret)
                DebugLogData(kCsmiLog, data, dataLength);
            scsiStatus = error.scsiStatus;
            commandStatus = error.commandStatus;
            if (sense != nullptr)
                std::memcpy(sense, error.senseInfo, std::min(senseLength, static_cast<unsigned int>(sizeof error.senseInfo)));
            result = true;
        }
    }
    if (CheckCommandLogActive())
        EndLogPTSCSICommand(result, cdb, cdbLength, dataLength, static_cast<int>(lowLevelError_));
    return result;
}

bool CSMICommandHandler::SendCISSPassthruMessage(OpenDeviceNode& node, unsigned char (*lunAddress)[8],
                                                 EnTransferType transferType, unsigned char* cdb,
                                                 unsigned int cdbLength, unsigned int timeoutSeconds,
                                                 unsigned short& commandStatus) {
    if (!node.isOpen()) {
        lowLevelError_ = static_cast<unsigned int>(node.errorCode());
        return false;
    }
    lowLevelError_ = 0;
    std::uint8_t direction = 0;
    if (static_cast<int>(transferType) == 1)
        direction = 2;
    else if (static_cast<int>(transferType) == 3)
        direction = 1;
    unsigned char scratch = 0;
    CISSPassthruRequest request;
    fillCissRequest(request, lunAddress, static_cast<std::uint8_t>((direction << 6) | 0x21), cdb, cdbLength,
                    timeoutSeconds);
    request.bufferSize = 1;
    request.buffer = &scratch;
    if (!SendIOCTL(node.descriptor(), static_cast<int>(CISS_PASSTHRU_IOCTL), &request, lowLevelError_, kTries))
        return false;
    commandStatus = request.errorInfo.commandStatus;
    return true;
}

} // namespace SysMod
} // namespace Core
