// The reserved information sector a controller writes on the drives it
// configures: a drive whose scenario names the creating controller answers
// READ(10) and READ(16) inside its sector with a valid record (signature,
// length, checksum, the creating controller's serial and the drive's box
// and bay); every other READ goes on to the block store.

#include <cstring>
#include <zlib.h>

#include "sim/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const char kSignature[] = "QRDV_RIS";
const std::size_t kHeaderBytes = 28;
const std::size_t kSerialAt = 4192;
const std::size_t kSerialBytes = 16;
const std::size_t kRecordsAt = 16416;
const std::size_t kRecordBytes = 28;
const std::uint16_t kLayoutWord = 9;

// The sector's bytes; empty when the sector cannot hold the drive's record.
std::vector<std::uint8_t> Sector(const PhysicalDrive& drive, std::size_t index) {
    const std::uint64_t bytes = static_cast<std::uint64_t>(drive.risBlocks) * BlockBytes(drive);
    if (index >= 255 || bytes < kRecordsAt + kRecordBytes * (index + 1) || bytes > (16u << 20))
        return {};
    std::vector<std::uint8_t> sector(static_cast<std::size_t>(bytes), 0);
    sector[0] = static_cast<std::uint8_t>(index);
    std::memcpy(sector.data() + 8, kSignature, 8);
    PutField(sector, 16, kLayoutWord, 2);
    PutField(sector, 24, kHeaderBytes, 4);
    std::memcpy(sector.data() + kSerialAt, drive.creatingController.data(),
                std::min(drive.creatingController.size(), kSerialBytes - 1));
    std::uint8_t* record = sector.data() + kRecordsAt + kRecordBytes * index;
    std::memcpy(record, drive.serial.data(), std::min<std::size_t>(drive.serial.size(), 20));
    record[21] = static_cast<std::uint8_t>(drive.box);
    record[22] = static_cast<std::uint8_t>(drive.bay);
    const uLong crc = crc32(0L, sector.data() + 8, static_cast<uInt>(kHeaderBytes - 8));
    PutField(sector, 4, crc, 4);
    return sector;
}

void Read(Request& r, Answer& a, const Handler& previous) {
    Target t = FindTarget(r);
    const BlockExtent e = ReadWriteExtent(r.command);
    const bool inSector = t.kind == Target::Drive && !t.drive->creatingController.empty() && e.count != 0 &&
                          e.lba >= t.drive->risStart && e.lba + e.count <= t.drive->risStart + t.drive->risBlocks;
    const std::vector<std::uint8_t> sector = inSector ? Sector(*t.drive, t.position) : std::vector<std::uint8_t>();
    if (sector.empty()) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const std::uint32_t size = BlockBytes(*t.drive);
    const std::size_t from = static_cast<std::size_t>((e.lba - t.drive->risStart) * size);
    const std::size_t length = static_cast<std::size_t>(e.count * size);
    const std::vector<std::uint8_t> part(sector.begin() + static_cast<long>(from),
                                         sector.begin() + static_cast<long>(from + length));
    Reply(r, a, part, static_cast<std::uint32_t>(length));
}

} // namespace

void InstallReservedInformation(Host& host) {
    Emulator& e = host.Controllers();
    for (std::uint8_t opcode : {std::uint8_t(0x28), std::uint8_t(0x88)}) {
        Handler previous = e.ScsiHandler(opcode);
        e.RegisterScsi(opcode, [previous](Request& r, Answer& a) { Read(r, a, previous); });
    }
}

} // namespace Sim
