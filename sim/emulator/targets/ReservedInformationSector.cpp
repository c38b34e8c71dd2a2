// READ(10) and READ(16) of a drive's reserved information sector, the run
// of blocks where the controller keeps its configuration: the drive's
// scenario image ("risImage", hex) when it has one; for a drive whose
// scenario names the controller that configured it ("creatingController")
// a valid record (signature, layout word, header length and checksum, that
// serial, and the drive's record with its serial, box and bay at 16416 +
// 28 x index); else a generated one. Reads elsewhere on the drive, and
// reads of a sector that was written on the medium, go on to the block I/O
// handler.
//
// The generated image: the drive's index at byte 0, "QRDV_RIS" at 8, the
// controller's serial at 4192 (16 characters, zero-padded), the drive's
// index again in the last two bytes, and every other byte the first
// character of the drive's array id (0 outside an array), so drives of one
// array differ only in byte 0 and the last two bytes. Both kinds of image
// carry the controller's scenario event log when it has one.

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

#include "sim/host/Host.h"
#include "sim/emulator/targets/ControllerEventLog.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const char kSignature[] = "QRDV_RIS";
const std::size_t kSerialAt = 4192;
const std::size_t kSerialLength = 16;
const std::size_t kHeaderBytes = 28;
const std::size_t kRecordsAt = 16416;
const std::size_t kRecordBytes = 28;
const std::uint16_t kLayoutWord = 9;
// A larger sector is left to the block I/O handler (no image is built).
const std::uint64_t kLargestImage = 64ull << 20;

char ArrayMark(const Controller& controller, const PhysicalDrive& drive) {
    const std::string location = drive.Location();
    for (const Array& array : controller.arrays)
        if (std::find(array.drives.begin(), array.drives.end(), location) != array.drives.end())
            return array.id.empty() ? '\0' : array.id[0];
    return '\0';
}

// The valid record of a configured drive; empty when the sector cannot
// hold the drive's record.
std::vector<std::uint8_t> Record(const PhysicalDrive& drive, std::size_t index, std::size_t size) {
    if (index >= 255 || size < kRecordsAt + kRecordBytes * (index + 1))
        return {};
    std::vector<std::uint8_t> sector(size, 0);
    sector[0] = static_cast<std::uint8_t>(index);
    std::memcpy(sector.data() + 8, kSignature, 8);
    PutField(sector, 16, kLayoutWord, 2);
    PutField(sector, 24, kHeaderBytes, 4);
    std::memcpy(sector.data() + kSerialAt, drive.creatingController.data(),
                std::min(drive.creatingController.size(), kSerialLength - 1));
    std::uint8_t* record = sector.data() + kRecordsAt + kRecordBytes * index;
    std::memcpy(record, drive.serial.data(), std::min<std::size_t>(drive.serial.size(), 20));
    record[21] = static_cast<std::uint8_t>(drive.box);
    record[22] = static_cast<std::uint8_t>(drive.bay);
    const uLong crc = crc32(0L, sector.data() + 8, static_cast<uInt>(kHeaderBytes - 8));
    PutField(sector, 4, crc, 4);
    return sector;
}

// The sector's bytes; empty when the drive's record does not fit.
std::vector<std::uint8_t> Image(const Controller& controller, const PhysicalDrive& drive, std::size_t position) {
    const std::size_t size = static_cast<std::size_t>(drive.risBlocks) * BlockBytes(drive);
    if (drive.risImage) {
        std::vector<std::uint8_t> image = HexToBytes(*drive.risImage);
        image.resize(size);
        return image;
    }
    if (!drive.creatingController.empty()) {
        std::vector<std::uint8_t> record = Record(drive, position, size);
        PutEventLog(controller, record);
        return record;
    }
    std::vector<std::uint8_t> image(size, static_cast<std::uint8_t>(ArrayMark(controller, drive)));
    const std::uint16_t index = drive.index ? *drive.index : static_cast<std::uint16_t>(position);
    auto put = [&image](std::size_t at, const void* bytes, std::size_t count) {
        if (at + count <= image.size()) std::memcpy(&image[at], bytes, count);
    };
    const std::uint8_t low = static_cast<std::uint8_t>(index & 0xFF);
    const std::uint8_t pair[] = {low, static_cast<std::uint8_t>(index >> 8)};
    put(0, &low, 1);
    put(8, "QRDV_RIS", 8);
    std::string serial = controller.serial.substr(0, kSerialLength);
    serial.resize(kSerialLength, '\0');
    put(kSerialAt, serial.data(), kSerialLength);
    if (image.size() >= 2) put(image.size() - 2, pair, 2);
    PutEventLog(controller, image);
    return image;
}

// Some block of the sector was written: the medium holds it.
bool Written(const PhysicalDrive& drive) {
    std::map<std::uint64_t, std::vector<std::uint8_t>>::const_iterator first = drive.media.lower_bound(drive.risStart);
    return first != drive.media.end() && first->first - drive.risStart < drive.risBlocks;
}

void ReadSector(Request& r, Answer& a, const Handler& previous) {
    Target t = FindTarget(r);
    const BlockExtent e = ReadWriteExtent(r.command);
    const bool inside = t.kind == Target::Drive && t.drive->risBlocks != 0 && e.count != 0 &&
                        e.lba >= t.drive->risStart && e.lba - t.drive->risStart + e.count <= t.drive->risBlocks &&
                        static_cast<std::uint64_t>(t.drive->risBlocks) * BlockBytes(*t.drive) <= kLargestImage &&
                        !Written(*t.drive);
    if (!inside) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const PhysicalDrive& drive = *t.drive;
    if (!CheckExtent(r.command, a, e.lba - drive.risStart, e.count, drive.risBlocks, BlockBytes(drive))) return;
    if (!CheckReadable(a, drive.failReadAt, e)) return;
    const std::vector<std::uint8_t> image = Image(r.controller, drive, t.position);
    if (image.empty()) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const std::size_t from = static_cast<std::size_t>(e.lba - drive.risStart) * BlockBytes(drive);
    const std::size_t bytes = static_cast<std::size_t>(e.count) * BlockBytes(drive);
    const std::vector<std::uint8_t> slice(image.begin() + from, image.begin() + from + bytes);
    Reply(r, a, slice, static_cast<std::uint32_t>(bytes));
}

} // namespace

void InstallReservedInformationSector(Host& host) {
    Emulator& e = host.Controllers();
    for (const std::uint8_t opcode : {std::uint8_t(0x28), std::uint8_t(0x88)}) {
        Handler previous = e.ScsiHandler(opcode);
        e.RegisterScsi(opcode, [previous](Request& r, Answer& a) { ReadSector(r, a, previous); });
    }
}

} // namespace Sim
