#ifndef VEK_SYSTEM_CSMICOMMANDHANDLER_H
#define VEK_SYSTEM_CSMICOMMANDHANDLER_H

// Transport to the controller drivers: the CSMI SAS ioctls (information
// requests, SSP and SMP pass-through, pause and resume of background
// activity) and the CISS pass-through of the array controller driver
// (sg_io_v4 on block SCSI generic nodes, else the driver's regular and big
// pass-through requests).

#include <cstddef>
#include <cstdint>

#include "foundation/SharedPtr.h"
#include "system/InterfaceSysModCommand.h"
#include "system/SysModUtils.h"

struct sg_io_v4;

namespace Core {
namespace SysMod {

// A device on a CSMI adapter: the adapter phy, then its SAS address (byte 0 first).
struct CSMIAddress {
    std::uint8_t bPhyIdentifier;
    std::uint8_t bSASAddress[8];
};
static_assert(sizeof(CSMIAddress) == 9, "CSMI address");

// Header at the start of every CSMI buffer (little-endian).
struct _CSMI_IOCTL_HEADER {
    std::uint32_t uControllerNumber;
    std::uint32_t uLength;
    std::uint32_t uReturnCode;
    std::uint32_t uTimeout;
    std::uint16_t usDirection;
    std::uint16_t usReserved;
};
static_assert(sizeof(_CSMI_IOCTL_HEADER) == 20, "CSMI header");

struct _CSMI_SAS_DRIVER_INFO {
    char szName[81];
    char szDescription[81];
    std::uint16_t usMajorRevision;
    std::uint16_t usMinorRevision;
    std::uint16_t usBuildRevision;
    std::uint16_t usReleaseRevision;
    std::uint16_t usCSMIMajorRevision;
    std::uint16_t usCSMIMinorRevision;
};
static_assert(sizeof(_CSMI_SAS_DRIVER_INFO) == 174, "CSMI driver information");

struct _CSMI_SAS_PCI_BUS_ADDRESS {
    std::uint8_t bBusNumber;
    std::uint8_t bDeviceNumber;
    std::uint8_t bFunctionNumber;
    std::uint8_t bReserved;
};

union _CSMI_SAS_IO_BUS_ADDRESS {
    _CSMI_SAS_PCI_BUS_ADDRESS PciAddress;
    std::uint8_t bReserved[32];
};

struct _CSMI_SAS_CNTLR_CONFIG {
    std::uint32_t uBaseIoAddress;
    struct {
        std::uint32_t uLowPart;
        std::uint32_t uHighPart;
    } BaseMemoryAddress;
    std::uint32_t uBoardID;
    std::uint16_t usSlotNumber;
    std::uint8_t bControllerClass;
    std::uint8_t bIoBusType;
    _CSMI_SAS_IO_BUS_ADDRESS BusAddress;
    char szSerialNumber[81];
    std::uint16_t usMajorRevision;
    std::uint16_t usMinorRevision;
    std::uint16_t usBuildRevision;
    std::uint16_t usReleaseRevision;
    std::uint16_t usBIOSMajorRevision;
    std::uint16_t usBIOSMinorRevision;
    std::uint16_t usBIOSBuildRevision;
    std::uint16_t usBIOSReleaseRevision;
    std::uint32_t uControllerFlags;
    std::uint16_t usRromMajorRevision;
    std::uint16_t usRromMinorRevision;
    std::uint16_t usRromBuildRevision;
    std::uint16_t usRromReleaseRevision;
    std::uint16_t usRromBIOSMajorRevision;
    std::uint16_t usRromBIOSMinorRevision;
    std::uint16_t usRromBIOSBuildRevision;
    std::uint16_t usRromBIOSReleaseRevision;
    std::uint8_t bReserved[7];
};
static_assert(sizeof(_CSMI_SAS_CNTLR_CONFIG) == 180, "CSMI controller configuration");
static_assert(offsetof(_CSMI_SAS_CNTLR_CONFIG, szSerialNumber) == 52, "CSMI controller configuration");

struct _CSMI_SAS_CNTLR_STATUS {
    std::uint32_t uStatus;
    std::uint32_t uOfflineReason;
    std::uint8_t bReserved[28];
};
static_assert(sizeof(_CSMI_SAS_CNTLR_STATUS) == 36, "CSMI controller status");

// CSMI control codes.
enum : unsigned int {
    CSMI_GET_DRIVER_INFO = 0xCC770001u,
    CSMI_GET_CNTLR_CONFIG = 0xCC770002u,
    CSMI_GET_CNTLR_STATUS = 0xCC770003u,
    CSMI_GET_PHY_INFO = 0xCC770014u,
    CSMI_SMP_PASSTHRU = 0xCC770017u,
    CSMI_SSP_PASSTHRU = 0xCC770018u,
    CSMI_PAUSE_BACKGROUND = 0xCC770031u,
    CSMI_RESUME_BACKGROUND = 0xCC770032u,
};

// Buffer sizes of the CSMI requests, header included.
enum : unsigned int {
    CSMI_DRIVER_INFO_SIZE = 196,
    CSMI_CNTLR_CONFIG_SIZE = 200,
    CSMI_CNTLR_STATUS_SIZE = 56,
    CSMI_SSP_HEADER_SIZE = 360,   // the data follows
    CSMI_SMP_SIZE = 2084,
    CSMI_SMP_MAX_BYTES = 1016,
    CSMI_PAUSE_SIZE = 92,
};

// Error information that the CISS driver writes back.
#pragma pack(push, 1)
struct CISSErrorInfo {
    std::uint8_t scsiStatus;
    std::uint8_t senseLength;
    std::uint16_t commandStatus;
    std::uint32_t residualCount;
    std::uint8_t moreErrorInfo[8];
    std::uint8_t senseInfo[32];
};
#pragma pack(pop)
static_assert(sizeof(CISSErrorInfo) == 48, "CISS error information");

// The driver's regular pass-through request (transfers up to 65535 bytes).
// The buffer address has the build's word size.
struct CISSPassthruRequest {
    std::uint8_t lunAddress[8];
    std::uint8_t cdbLength;
    std::uint8_t type;             // bits 0-2 type, 3-5 attribute, 6-7 direction
    std::uint16_t timeout;         // seconds
    std::uint8_t cdb[16];
    CISSErrorInfo errorInfo;
    std::uint16_t bufferSize;
    std::uint8_t* buffer;
};
static_assert(offsetof(CISSPassthruRequest, errorInfo) == 28, "CISS pass-through layout");
static_assert(offsetof(CISSPassthruRequest, bufferSize) == 76, "CISS pass-through layout");
static_assert(sizeof(void*) != 8 || sizeof(CISSPassthruRequest) == 88, "CISS pass-through layout");
static_assert(sizeof(void*) != 4 || sizeof(CISSPassthruRequest) == 84, "CISS pass-through layout");

// The driver's big pass-through request.
struct CISSBigPassthruRequest {
    std::uint8_t lunAddress[8];
    std::uint8_t cdbLength;
    std::uint8_t type;
    std::uint16_t timeout;
    std::uint8_t cdb[16];
    CISSErrorInfo errorInfo;
    std::uint32_t chunkSize;
    std::uint32_t bufferSize;
    std::uint8_t* buffer;
};
static_assert(offsetof(CISSBigPassthruRequest, chunkSize) == 76, "CISS big pass-through layout");
static_assert(sizeof(void*) != 8 || sizeof(CISSBigPassthruRequest) == 96, "CISS big pass-through layout");
static_assert(sizeof(void*) != 4 || sizeof(CISSBigPassthruRequest) == 88, "CISS big pass-through layout");

// Request codes, read-write ('B', nr, size of the record).
#define VEK_IOC_RW(type, nr, size) \
    ((3u << 30) | (static_cast<unsigned int>(size) << 16) | (static_cast<unsigned int>(type) << 8) | (nr))
const unsigned int CISS_PASSTHRU_IOCTL = VEK_IOC_RW('B', 11, sizeof(CISSPassthruRequest));
const unsigned int CISS_BIG_PASSTHRU_IOCTL = VEK_IOC_RW('B', 18, sizeof(CISSBigPassthruRequest));
const unsigned int CISS_REGNEWD_IOCTL = 0x420Eu;
const unsigned int SG_IO_IOCTL = 0x2285u;
#undef VEK_IOC_RW

// Transfers from this size on travel as the big request.
const unsigned int CISS_BIG_THRESHOLD = 128000u;

// A zeroed block SCSI generic request for one CDB: the data fields by
// direction, the sense buffer as the response. The time-out is the caller's.
void PrepareBlockSCSIGenericRequest(sg_io_v4& io, unsigned char* cdb, unsigned int cdbLength, bool dataIn,
                                    bool dataOut, unsigned char* data, unsigned int dataLength, unsigned char* sense,
                                    unsigned int senseLength);

// Controller commands whose payload carries secrets (encryption, 1Eh): their
// data never goes to the debug log.
bool IsSecretControllerCommand(const unsigned char* cdb, unsigned int cdbLength);

// The CISS request direction of a transfer type (0 with no data).
std::uint8_t CISSDirection(Interface::SysMod::Command::EnTransferType transferType, unsigned int dataLength);
// Time-out of a driver request: 30 to 600 seconds.
std::uint16_t CISSTimeout(unsigned int seconds);
// Chunk size of a big request.
std::uint32_t CISSChunkSize(unsigned int dataLength);

class CSMICommandHandler {
public:
    explicit CSMICommandHandler(bool flag = false);

    // The generic CSMI ioctl on a buffer that starts with a CSMI header.
    bool SendCSMICommand(OpenDeviceNode& node, unsigned int controlCode, void* buffer, unsigned int bufferSize,
                         unsigned int& returnCode);

    bool SendDriverInfoCommand(OpenDeviceNode& node);
    bool SendHBAControllerConfigCommand(OpenDeviceNode& node);
    bool SendControllerStatusCommand(OpenDeviceNode& node);
    bool SendDVControllerConfigCommand(OpenDeviceNode& node);

    // Copies of the last answers; use after the matching request returned true.
    Common::shared_ptr<_CSMI_SAS_DRIVER_INFO> GetDriverInfo() const;
    Common::shared_ptr<_CSMI_SAS_CNTLR_CONFIG> GetHBAControllerConfig() const;
    Common::shared_ptr<_CSMI_SAS_CNTLR_STATUS> GetControllerStatus() const;

    bool SendCSMISSPPassthruCommand(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType transferType,
                                    CSMIAddress& address, unsigned char* cdb, unsigned int cdbLength,
                                    unsigned char* data, unsigned int& dataLength, unsigned char* sense,
                                    unsigned int senseLength, unsigned char& scsiStatus);

    bool SendCSMISMPPassthruCommand(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType transferType,
                                    unsigned char phyIdentifier, unsigned char portIdentifier,
                                    unsigned char* destinationSasAddress, unsigned char& frameType,
                                    unsigned char& function, unsigned char* request, unsigned int requestLength,
                                    unsigned char& functionResult, unsigned char& responseByte3,
                                    unsigned char* response, unsigned int responseLength,
                                    unsigned char& connectionStatus);

    bool SendPauseBackgroundActivityCommand(OpenDeviceNode& node, CSMIAddress& address, bool pause);

    bool SendCISSPassthruCommand(OpenDeviceNode& node, unsigned char (*lunAddress)[8],
                                 Interface::SysMod::Command::EnTransferType transferType, unsigned char* cdb,
                                 const unsigned int& cdbLength, unsigned int timeoutSeconds, unsigned char* data,
                                 unsigned int dataLength, unsigned char* sense, unsigned int senseLength,
                                 unsigned char& scsiStatus, unsigned short& commandStatus);

    bool SendCISSPassthruMessage(OpenDeviceNode& node, unsigned char (*lunAddress)[8],
                                 Interface::SysMod::Command::EnTransferType transferType, unsigned char* cdb,
                                 unsigned int cdbLength, unsigned int timeoutSeconds, unsigned short& commandStatus);

    unsigned int lowLevelError() const { return lowLevelError_; }
    bool flag() const { return flag_; }

private:
    bool sendInformation(OpenDeviceNode& node, unsigned int controlCode, unsigned int size);

    unsigned char info_[256];
    bool flag_;
    unsigned int lowLevelError_ = 0;
};

} // namespace SysMod
} // namespace Core

#endif
