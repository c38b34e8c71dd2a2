#include "storage/operations/commands/SanitizeAnswers.h"

namespace {

bool bit(unsigned int value, unsigned int n) { return ((value >> n) & 1u) != 0; }

std::uint16_t bigEndian16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }

const std::size_t kMostListEntries = 92;

} // namespace

namespace SanitizePage {

bool listsVendorPage(const unsigned char* list, std::size_t size) {
    if (size < 4)
        return false;
    std::size_t entries = bigEndian16(list + 2);
    if (entries > kMostListEntries)
        entries = kMostListEntries;
    if (entries > size - 4)
        entries = size - 4;
    for (std::size_t i = 0; i < entries; ++i)
        if (list[4 + i] == kVendorPage)
            return true;
    return false;
}

bool logDirectoryListsVendorPage(const unsigned char* directory) {
    const std::size_t at = 2u * kVendorPage;
    return (directory[at] | directory[at + 1]) != 0;
}

Capabilities decode(const unsigned char* page, bool overwriteFields, bool blockEraseFields) {
    Capabilities c;
    const unsigned int flags = page[42];
    c.crypto = bit(flags, 3);
    if (c.crypto) {
        c.cryptoTime = bigEndian16(page + 32);
        c.unrestricted = bit(page[48], 0);
    }
    if (overwriteFields && bit(flags, 1)) {
        c.overwrite = true;
        c.timeGiven = true;
        c.time = bigEndian16(page + 28);
        c.unrestricted = bit(page[46], 0);
    }
    if (blockEraseFields && bit(flags, 2)) {
        c.blockErase = true;
        c.timeGiven = true;
        c.time = bigEndian16(page + 30);
        c.unrestricted = bit(page[47], 0);
    }
    return c;
}

} // namespace SanitizePage

namespace SanitizeStatus {

SenseState senseState(const unsigned char* sense, std::size_t size) {
    if (size < 18)
        return SENSE_OTHER;
    const unsigned int key = sense[2] & 0x0F;
    if (key == 0x02 && sense[12] == 0x04 && sense[13] == 0x1B)
        return SENSE_IN_PROGRESS;
    if (key == 0x03 && sense[12] == 0x31 && sense[13] == 0x03)
        return SENSE_FAILED;
    return SENSE_OTHER;
}

std::uint16_t senseProgress(const unsigned char* sense) { return bigEndian16(sense + 16); }

AtaState ataState(const AtaAnswer& a) {
    if (a.aborted)
        return ATA_FAILED;
    if (a.fixedFormat)
        return !a.upperCount || a.lba == 0xFFFF ? ATA_NOTHING : ATA_IN_PROGRESS;
    if (bit(a.count, 15))
        return ATA_COMPLETED;
    if (!bit(a.count, 14))
        return ATA_UNKNOWN;
    return ATA_IN_PROGRESS;
}

bool probeFailure(std::uint16_t lba) { return (lba & 0x11) == 0x01; }

unsigned short progressPercent(std::uint16_t progress) {
    return static_cast<unsigned short>(static_cast<double>(progress) / 65536.0 * 100.0 + 0.5);
}

} // namespace SanitizeStatus
