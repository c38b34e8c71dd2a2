#include "sim/emulator/targets/AtaStatusReturn.h"

namespace Sim {

std::vector<std::uint8_t> AtaStatusReturn(std::uint8_t error, std::uint16_t count, std::uint64_t lba, std::uint8_t device,
                                          std::uint8_t status) {
    std::vector<std::uint8_t> s(22, 0);
    s[0] = 0x72;
    s[1] = 0x01;        // recovered error
    s[3] = 0x1D;        // ATA pass through information available
    s[7] = 14;
    s[8] = 0x09;
    s[9] = 0x0C;
    s[10] = 0x01;       // extend
    s[11] = error;
    s[12] = static_cast<std::uint8_t>(count >> 8);
    s[13] = static_cast<std::uint8_t>(count);
    s[14] = static_cast<std::uint8_t>(lba >> 24);
    s[15] = static_cast<std::uint8_t>(lba);
    s[16] = static_cast<std::uint8_t>(lba >> 32);
    s[17] = static_cast<std::uint8_t>(lba >> 8);
    s[18] = static_cast<std::uint8_t>(lba >> 40);
    s[19] = static_cast<std::uint8_t>(lba >> 16);
    s[20] = device;
    s[21] = status;
    return s;
}

} // namespace Sim
