#ifndef VEK_SYSTEM_SCSICOMMANDHANDLER_H
#define VEK_SYSTEM_SCSICOMMANDHANDLER_H

// Carries one SCSI command (or SMP request) to a device by the transport
// that its protocol number names: the host's SCSI generic pass-through, the
// CISS pass-through (plain, or a CSMI SSP pass-through wrapped in a
// controller command), the native drivers' management pass-through or the
// CSMI SSP and SMP pass-through.

#include <cstdint>
#include <string>

#include "system/InterfaceSysModCommand.h"
#include "system/SysModUtils.h"

namespace Core {
namespace SysMod {

// Decoded address of one command.
struct DecodedAddress {
    unsigned char lun[8] = {};
    unsigned char csmi[9] = {};    // port, then the SAS address
    unsigned char bus = 255, target = 255, lunNumber = 255;
    unsigned char parentBus = 255, parentTarget = 255, parentLun = 255;
    bool ciss = false;
    bool sasAddress = false;
    bool scsi = false;
    bool csmiAddress = false;
};

class SCSICommandHandler {
public:
    SCSICommandHandler() = default;

    // dataLength: in, the size of data; out, when the transport reports it,
    // the bytes the command moved.
    bool SendSCSICommand(OpenDeviceNode& node, unsigned short protocol, const std::string& address,
                         const std::string& parentAddress, const std::string& deviceType,
                         Interface::SysMod::Command::EnTransferType direction, unsigned char* cdb,
                         unsigned int cdbLength, unsigned char* data, unsigned int& dataLength,
                         unsigned int timeoutSeconds, unsigned char* sense, unsigned int& senseLength,
                         unsigned char& scsiStatus, unsigned short* commandStatus);

    bool SendSMPCommand(OpenDeviceNode& node, unsigned short protocol, const std::string& address,
                        const std::string& parentAddress, const std::string& deviceType,
                        unsigned char phyIdentifier, unsigned char portIdentifier,
                        unsigned char* destinationSasAddress, unsigned char& frameType, unsigned char& function,
                        unsigned char requestByte2, unsigned char requestByte3, unsigned char* request,
                        unsigned int requestLength, unsigned char& functionResult, unsigned char& responseReserved,
                        unsigned char* response, unsigned int responseLength);

    // Asks the array controller driver to register new logical disks.
    bool SendRegNewDisk(OpenDeviceNode& node, unsigned short protocol);

    static void DecodeBTLFromAddress(const std::string& address, unsigned char& bus, unsigned char& target,
                                     unsigned char& lun);

    std::int32_t lowLevelStatus() const { return lowLevelStatus_; }

private:
    bool sendLegacy(OpenDeviceNode& node, const DecodedAddress& decoded,
                    Interface::SysMod::Command::EnTransferType direction, unsigned char* cdb, unsigned int cdbLength,
                    unsigned char* data, unsigned int dataLength, unsigned char* sense, unsigned int senseLength,
                    unsigned char& scsiStatus);

    std::int32_t lowLevelStatus_ = 0;
};

void DecodeAddress(const std::string& address, const std::string& parentAddress, const std::string& deviceType,
                   DecodedAddress& out);

} // namespace SysMod
} // namespace Core

#endif
