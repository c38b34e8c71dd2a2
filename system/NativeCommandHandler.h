#ifndef VEK_SYSTEM_NATIVECOMMANDHANDLER_H
#define VEK_SYSTEM_NATIVECOMMANDHANDLER_H

// The native ESXi controller drivers ("nqrdv", "npqi") through the host's
// management interface: SCSI pass-through (callback 18) and register new
// disk (callback 19). One process-wide lock serialises every request.

#include <cstdint>
#include <string>

#include "system/InterfaceSysModCommand.h"

namespace Core {
namespace SysMod {

// The driver's pass-through record (packed; the buffer address is 64-bit).
#pragma pack(push, 1)
struct NativePassthruRequest {
    std::uint8_t lunAddress[8];
    std::uint8_t cdbLength;
    std::uint8_t type;
    std::uint16_t timeout;
    std::uint8_t cdb[16];
    std::uint8_t scsiStatus;
    std::uint8_t senseLength;
    std::uint16_t commandStatus;
    std::uint32_t residualCount;
    std::uint8_t moreErrorInfo[8];
    std::uint8_t senseData[32];
    std::uint16_t bufferSize;
    std::uint64_t bufferAddress;
};
#pragma pack(pop)
static_assert(sizeof(NativePassthruRequest) == 86, "native pass-through record");

enum : std::uint64_t {
    NATIVE_CB_PASSTHRU = 18,
    NATIVE_CB_REGNEWDISK = 19,
};

// Low-level status of a pass-through whose data does not fit the record.
const std::int32_t NATIVE_DATA_TOO_LONG = 0xBAD0006;

// Type byte of a transfer type.
std::uint8_t NativeRequestType(Interface::SysMod::Command::EnTransferType direction);

class NativeCommandHandler {
public:
    NativeCommandHandler() = default;

    bool SendPassthruCommand(unsigned char deviceIndex, unsigned char* lunAddress,
                             Interface::SysMod::Command::EnTransferType direction, std::string driverName,
                             unsigned char* cdb, unsigned int cdbLength, unsigned char* data,
                             unsigned int& dataLength, unsigned int timeout, unsigned char* sense,
                             unsigned int senseLength, unsigned char& scsiStatus, unsigned short& commandStatus);

    bool SendRegNewDisk(int deviceIndex, std::string driverName);

    std::int32_t lowLevelStatus() const { return lowLevelStatus_; }

private:
    std::int32_t lowLevelStatus_ = 0;
};

} // namespace SysMod
} // namespace Core

#endif
