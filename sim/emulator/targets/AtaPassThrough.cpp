// ATA PASS-THROUGH(16) (85h) to the SATA drives behind a controller or an
// adapter: IDENTIFY DEVICE and READ LOG EXT, with the registers returned in
// descriptor-format sense.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/targets/AtaStatusReturn.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kAtaIdentifyDevice = 0xEC;
const std::uint8_t kAtaReadLogExt = 0x2F;
const std::uint8_t kAtaStatusReady = 0x50;
const std::uint8_t kAtaStatusError = 0x51;
const std::uint8_t kAtaErrorAbort = 0x04;

// An ATA text field: two characters a word, the first in the high byte.
void PutAtaText(std::uint8_t* data, std::size_t firstWord, std::size_t words, const std::string& text) {
    for (std::size_t i = 0; i < words * 2; ++i) {
        std::uint8_t c = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
        std::size_t at = firstWord * 2 + (i ^ 1);
        data[at] = c;
    }
}

// Descriptor sense carrying the ATA status return descriptor.
std::vector<std::uint8_t> AtaReturn(std::uint8_t error, std::uint8_t status, std::uint8_t device) {
    return AtaStatusReturn(error, 0, 0, device, status);
}

const std::uint8_t kLogDirectory = 0x00;
const std::uint8_t kDeviceStatistics = 0x04;
const std::uint8_t kVendorWearLog = 0xB6;

void PutWord(std::uint8_t* data, std::size_t at, unsigned value) {
    data[at] = static_cast<std::uint8_t>(value);
    data[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutBigEndianWord(std::uint8_t* data, std::size_t at, unsigned value) {
    data[at] = static_cast<std::uint8_t>(value >> 8);
    data[at + 1] = static_cast<std::uint8_t>(value);
}

// The logs READ LOG EXT reads, from the drive's options: the directory
// (version 1, then the page count of each log kept), the device
// statistics' general page (power-on hours, lifetime blocks) and solid-state page
// (percentage of endurance used), and the vendor wear log (hours,
// hundredths of a percent used, the full marker, the rated workload and the
// lifetime blocks, big-endian). False
// for a log or page the drive does not keep.
bool PutLog(const PhysicalDrive& d, std::uint8_t log, std::uint8_t page, std::uint8_t* data) {
    const DriveOptions& o = d.options;
    const bool kept = (log == kLogDirectory && page == 0) ||
                      (log == kDeviceStatistics && !o.withoutStatistics && (page == 0x01 || page == 0x07)) ||
                      (log == kVendorWearLog && o.vendorWearLog && page == 0);
    if (!kept) return false;
    std::memset(data, 0, 512);
    if (log == kLogDirectory) {
        PutWord(data, 0, 1);
        if (!o.withoutStatistics) PutWord(data, 2 * kDeviceStatistics, 8);
        if (o.vendorWearLog) PutWord(data, 2 * kVendorWearLog, 1);
        return true;
    }
    if (log == kDeviceStatistics) {
        data[2] = page;
        if (page == 0x01) {
            PutWord(data, 16, o.powerOnHours);
            for (unsigned i = 0; i < 6; ++i) {
                data[24 + i] = static_cast<std::uint8_t>(o.lifetimeWrites >> (8 * i));
                data[40 + i] = static_cast<std::uint8_t>(o.lifetimeReads >> (8 * i));
            }
        } else data[8] = static_cast<std::uint8_t>(std::min<unsigned>(o.enduranceUsed / 100u, 255u));
        return true;
    }
    PutBigEndianWord(data, 18, o.powerOnHours);
    PutBigEndianWord(data, 26, o.enduranceUsed);
    PutBigEndianWord(data, 28, o.wearLogFull ? 0xFFFF : 0);
    PutBigEndianWord(data, 21, o.ratedTerabytesPerYear);
    for (unsigned i = 0; i < 8; ++i) {
        data[36 + i] = static_cast<std::uint8_t>(o.lifetimeReads >> (56 - 8 * i));
        data[44 + i] = static_cast<std::uint8_t>(o.lifetimeWrites >> (56 - 8 * i));
    }
    return true;
}

void PassThrough(Request& r, Answer& a) {
    const Command& c = r.command;
    const Target t = c.cdb.size() == 16 ? FindTarget(r) : Target();
    const PhysicalDrive* d = t.kind == Target::Drive ? t.drive : nullptr;
    if (d == nullptr || d->interface != "SATA") {
        InvalidCommand(a);
        return;
    }
    std::uint64_t command = CdbField(c, 14, 1);
    a.scsiStatus = kStatusCheckCondition;
    a.commandStatus = kCommandTargetStatus;
    if (command == kAtaReadLogExt && c.data != nullptr && c.dataLength >= 512 &&
        PutLog(*d, static_cast<std::uint8_t>(CdbField(c, 8, 1)), static_cast<std::uint8_t>(CdbField(c, 10, 1)), c.data)) {
        a.transferred = 512;
        a.sense = AtaReturn(0, kAtaStatusReady, 0);
        return;
    }
    if (command != kAtaIdentifyDevice || c.data == nullptr || c.dataLength < 512) {
        a.sense = AtaReturn(kAtaErrorAbort, kAtaStatusError, 0);
        return;
    }
    std::uint8_t* data = c.data;
    std::memset(data, 0, 512);
    PutAtaText(data, 10, 10, d->serial);
    PutAtaText(data, 23, 4, d->firmware);
    PutAtaText(data, 27, 20, d->model);
    std::uint64_t blocks = d->blocks;
    for (int w = 0; w < 4; ++w) {          // words 100-103: 48-bit sector count
        data[200 + w * 2] = static_cast<std::uint8_t>(blocks >> (16 * w));
        data[201 + w * 2] = static_cast<std::uint8_t>(blocks >> (16 * w + 8));
    }
    if (d->MediaBlockBytes() == 4096) data[213] = 0x50;   // word 106: valid, logical sector longer than 256 words
    // Words 108-111, the world wide name, in word order.
    std::vector<std::uint8_t> wwn = d->wwid ? HexToBytes(*d->wwid) : std::vector<std::uint8_t>();
    wwn.resize(8, 0);
    for (std::size_t i = 0; i < 8; ++i) data[216 + (i ^ 1)] = wwn[i];
    const std::uint16_t rotation = d->MediumRotationRate();
    data[434] = static_cast<std::uint8_t>(rotation);   // word 217
    data[435] = static_cast<std::uint8_t>(rotation >> 8);
    a.transferred = 512;
    a.sense = AtaReturn(0, kAtaStatusReady, 0);
}

} // namespace

void InstallAtaPassThrough(Host& host) { host.Controllers().RegisterScsi(0x85, PassThrough); }

} // namespace Sim
