#include "system/ATACommandHandler.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace Core {
namespace SysMod {

bool ATACommandHandler::ConvertToSCSIRequest(ATARequest& request, unsigned char* cdb, unsigned int cdbLength) {
    if (cdb == nullptr || cdbLength != 16)
        return false;
    const std::uint8_t* previous = request.previousRegisters;
    const std::uint8_t* current = request.currentRegisters;
    std::memset(cdb, 0, 16);
    cdb[0] = 0x85;
    switch (request.transferType) {
    case TRANSFER_IN:
        cdb[1] = 0x09;
        cdb[2] = 0x2E;
        break;
    case TRANSFER_OUT:
    case TRANSFER_INOUT:
        cdb[1] = 0x0B;
        cdb[2] = 0x26;
        break;
    default:
        cdb[1] = 0x07;
        cdb[2] = 0x26;
        break;
    }
    cdb[3] = previous[0];
    cdb[4] = current[0];
    cdb[5] = previous[1] != 0 ? previous[1] : static_cast<unsigned char>((request.bufferSize >> 17) & 0xFF);
    cdb[6] = current[1] != 0 ? current[1] : static_cast<unsigned char>((request.bufferSize >> 9) & 0xFF);
    cdb[7] = previous[2];
    cdb[8] = current[2];
    cdb[9] = previous[3];
    cdb[10] = current[3];
    cdb[11] = previous[4];
    cdb[12] = current[4];
    cdb[13] = current[5];
    cdb[14] = current[6];
    cdb[15] = 0;
    return true;
}

bool ATACommandHandler::CheckSenseData(unsigned char* sense, unsigned int senseLength) {
    if (sense == nullptr || senseLength == 0)
        return false;
    // Only bytes that the sense data holds are judged.
    if ((sense[0] == 0x72 || sense[0] == 0x73) && senseLength > 21 && sense[7] != 0 && sense[8] == 0x09 &&
        sense[9] == 0x0C)
        return (sense[21] & 0x01) == 0;
    // A drive that refused the pass-through itself (ILLEGAL REQUEST) carries
    // no ATA status in the information field.
    if (sense[0] == 0x70 || sense[0] == 0x71)
        return senseLength > 4 && (sense[2] & 0x0F) != 0x05 && (sense[4] & 0x01) == 0;
    return sense[0] == 0;
}

bool ATACommandHandler::SendATACommand(OpenDeviceNode& node, EnTransferType, unsigned char*, unsigned char*,
                                       unsigned char*, unsigned int, unsigned int, unsigned char*, unsigned int) {
    if (!node.isOpen())
        lowLevelError_ = static_cast<unsigned int>(node.errorCode());
    return false;
}

} // namespace SysMod
} // namespace Core
