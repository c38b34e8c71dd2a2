#ifndef VEK_STORAGE_OPERATIONS_COMMANDS_SANITIZEANSWERS_H
#define VEK_STORAGE_OPERATIONS_COMMANDS_SANITIZEANSWERS_H

// What drives answer about sanitize, decoded from the bytes and registers
// they return: the vendor sanitize page (VPD page D0h of SAS drives, log
// D0h of SATA drives), the lists that announce it, and the sanitize state
// of REQUEST SENSE and SANITIZE STATUS EXT.

#include <cstddef>
#include <cstdint>

namespace SanitizePage {

const unsigned char kVendorPage = 0xD0;
const unsigned char kValidLength = 0x38;
const std::size_t kPageListBytes = 96;   // the supported-pages inquiry
const std::size_t kLogPageBytes = 512;   // one ATA log page
const std::size_t kVendorPageBytes = 60;

// The supported-pages list names D0h among its first 92 entries and within
// its own page-list length.
bool listsVendorPage(const unsigned char* list, std::size_t size);
// The ATA log directory (512 bytes) gives log D0h a page count.
bool logDirectoryListsVendorPage(const unsigned char* directory);

struct Capabilities {
    bool crypto = false;
    bool overwrite = false;
    bool blockErase = false;
    bool unrestricted = false;
    bool timeGiven = false;
    std::uint16_t time = 0;          // overwrite or block erase
    std::uint16_t cryptoTime = 0;
};

// A valid vendor page (kVendorPageBytes): crypto scramble always, and the
// overwrite or the block-erase fields as the drive's interface selects; a
// time or unrestricted bit counts only with its method bit.
Capabilities decode(const unsigned char* page, bool overwriteFields, bool blockEraseFields);

} // namespace SanitizePage

namespace SanitizeStatus {

enum SenseState { SENSE_OTHER, SENSE_IN_PROGRESS, SENSE_FAILED };
// Fixed-format sense: NOT READY 04h/1Bh in progress, MEDIUM ERROR 31h/03h failed.
SenseState senseState(const unsigned char* sense, std::size_t size);
// The sense-key-specific progress indication (bytes 16-17).
std::uint16_t senseProgress(const unsigned char* sense);

struct AtaAnswer {
    bool aborted = false;
    bool fixedFormat = false;
    bool upperCount = false;
    std::uint16_t count = 0;
    std::uint16_t lba = 0;           // progress, or the reason after an abort
};
enum AtaState { ATA_NOTHING, ATA_COMPLETED, ATA_UNKNOWN, ATA_IN_PROGRESS, ATA_FAILED };
AtaState ataState(const AtaAnswer& answer);
// An aborted sanitize whose reason asks whether the drive may leave the failure.
bool probeFailure(std::uint16_t lba);

// Progress of 65536 parts to a rounded percentage.
unsigned short progressPercent(std::uint16_t progress);

} // namespace SanitizeStatus

#endif
