#include "system/LogicalIOCommandHandler.h"

#include <cstring>

#include "foundation/Conversion.h"
#include "system/SCSICommandHandler.h"

using namespace Interface::SysMod::Command;

namespace Core {
namespace SysMod {

bool LogicalIOCommandHandler::SendLogicalIOCommand(OpenDeviceNode& node, unsigned short protocol,
                                                   const std::string& address, const std::string& parentAddress,
                                                   EnTransferType direction, unsigned long long lba,
                                                   unsigned char* data, unsigned int& dataLength,
                                                   unsigned short blockSize) {
    if (!node.isOpen()) {
        lowLevelStatus_ = node.errorCode();
        return false;
    }
    unsigned int size = blockSize == 0 ? 512u : blockSize;
    std::uint32_t blocks = dataLength / size;
    unsigned char cdb[16];
    std::memset(cdb, 0, sizeof cdb);
    unsigned int senseLength = 0;
    unsigned char scsiStatus = 0;
    SCSICommandHandler handler;
    bool ok = false;

    if (protocol == SPT_CISS || protocol == SPT_ESX_NQRDV || protocol == SPT_ESX_NPQI) {
        cdb[0] = direction == TRANSFER_IN ? 0x88 : 0x8A;
        for (int i = 0; i < 8; ++i)
            cdb[2 + i] = static_cast<unsigned char>(lba >> (56 - 8 * i));
        for (int i = 0; i < 4; ++i)
            cdb[10 + i] = static_cast<unsigned char>(blocks >> (24 - 8 * i));
        ok = handler.SendSCSICommand(node, protocol, address, parentAddress, "LOGICAL_DRIVE", direction, cdb, 16,
                                     data, dataLength, 60, nullptr, senseLength, scsiStatus, nullptr);
    } else if (protocol == SPT_SIS || protocol == SPT_CSMI_PQI) {
        unsigned short index = 0;
        if (address.compare(0, 4, "CISS") == 0) {
            unsigned char lun[8] = {};
            HexPairsToBytes(address.size() > 5 ? address.substr(5) : std::string(), lun);
            index = static_cast<unsigned short>(lun[0] | (lun[1] << 8));
        } else if (address.compare(0, 4, "BMIC") == 0) {
            index = Conversion::toNumber<unsigned short>(address.size() > 5 ? address.substr(5) : std::string());
        }
        bool read = direction == TRANSFER_IN;
        std::uint32_t low = static_cast<std::uint32_t>(lba);
        std::uint32_t high = static_cast<std::uint32_t>(lba >> 32);
        cdb[0] = read ? 0x26 : 0x27;
        cdb[1] = static_cast<unsigned char>(index & 0xFF);
        for (int i = 0; i < 4; ++i)
            cdb[2 + i] = static_cast<unsigned char>(low >> (24 - 8 * i));
        cdb[6] = read ? 0x20 : 0x30;
        cdb[7] = static_cast<unsigned char>(blocks >> 8);
        cdb[8] = static_cast<unsigned char>(blocks);
        cdb[9] = static_cast<unsigned char>(index >> 8);
        for (int i = 0; i < 4; ++i)
            cdb[10 + i] = static_cast<unsigned char>(high >> (24 - 8 * i));
        cdb[14] = static_cast<unsigned char>(blocks >> 24);
        cdb[15] = static_cast<unsigned char>(blocks >> 16);
        ok = handler.SendSCSICommand(node, protocol, parentAddress, parentAddress, "ARRAY_CONTROLLER", direction, cdb,
                                     16, data, dataLength, 60, nullptr, senseLength, scsiStatus, nullptr) &&
             scsiStatus == 0;
    } else {
        return false;
    }
    lowLevelStatus_ = handler.lowLevelStatus();
    return ok;
}

} // namespace SysMod
} // namespace Core
