#include "sim/emulator/ScsiTarget.h"

#include <algorithm>
#include <cstring>

#include "sim/host/Host.h"
#include "sim/state/RunTimeState.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/roads/SasTopology.h"

namespace Sim {

namespace {

void DriveTarget(Controller& c, std::size_t position, Target& t) {
    PhysicalDrive& d = c.drives[position];
    t.kind = Target::Drive;
    t.drive = &d;
    t.position = position;
    t.raw = &d.raw;
    t.notReady = &d.notReady;
    t.writeBufferBusy = &d.writeBufferBusy;
    t.download = &d.firmwareDownload;
}

void EnclosureTarget(Controller& c, std::size_t position, Target& t) {
    Enclosure& e = c.enclosures[position];
    t.kind = Target::EnclosureProcessor;
    t.enclosure = &e;
    t.position = position;
    t.notReady = &e.notReady;
    t.writeBufferBusy = &e.writeBufferBusy;
    t.download = &e.firmwareDownload;
}

// The drive or enclosure processor of a CSMI adapter at a SAS address.
Target CsmiTarget(Controller& c, const Lun& address) {
    Target t;
    for (std::size_t i = 0; i < c.drives.size(); ++i)
        if (address == DriveSasAddress(c, i)) {
            DriveTarget(c, i, t);
            return t;
        }
    for (std::size_t i = 0; i < c.enclosures.size(); ++i)
        if (c.enclosures[i].processor && address == EnclosureSasAddress(c, i)) {
            EnclosureTarget(c, i, t);
            return t;
        }
    return t;
}

} // namespace

Target FindTarget(Request& request) {
    Target t;
    Controller& c = request.controller;
    const Lun& lun = request.command.lun;
    if (IsControllerLun(lun)) {
        t.kind = Target::ControllerItself;
        return t;
    }
    // Behind a CSMI adapter a target is a SAS address, whatever its bytes.
    if (c.transport == "csmi") return CsmiTarget(c, lun);
    std::uint16_t index = 0;
    if (LogicalDriveIndex(lun, index)) {
        LogicalDrive* ld = FindLogicalDrive(c, index);
        if (!ld) return t;
        t.kind = Target::Logical;
        t.logical = ld;
        t.raw = &ld->raw;
        t.notReady = &ld->notReady;
        return t;
    }
    if (!LunIndex(lun, index)) return t;
    int i = c.DriveAt(index);
    if (i >= 0) {
        DriveTarget(c, static_cast<std::size_t>(i), t);
        return t;
    }
    i = c.EnclosureAt(index);
    if (i >= 0) EnclosureTarget(c, static_cast<std::size_t>(i), t);
    return t;
}

std::vector<std::uint8_t> HexToBytes(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        out.push_back(static_cast<std::uint8_t>((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low)));
    }
    return out;
}

void PutField(std::vector<std::uint8_t>& v, std::size_t at, std::uint64_t x, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) v[at + i] = static_cast<std::uint8_t>(x >> (8 * (bytes - 1 - i)));
}

std::uint64_t CdbField(const std::vector<std::uint8_t>& cdb, std::size_t at, std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v = (v << 8) | (at + i < cdb.size() ? cdb[at + i] : 0);
    return v;
}

std::uint64_t CdbField(const Command& command, std::size_t at, std::size_t bytes) {
    return CdbField(command.cdb, at, bytes);
}

LogicalDrive* FindLogicalDrive(Controller& controller, std::uint16_t number) {
    for (Array& a : controller.arrays)
        for (LogicalDrive& ld : a.logicalDrives)
            if (LogicalDriveNumber(ld) == number) return &ld;
    return nullptr;
}

BlockExtent ReadWriteExtent(const Command& command) {
    const bool sixteen = CdbField(command, 0, 1) >> 5 == 4;
    BlockExtent e;
    e.lba = sixteen ? CdbField(command, 2, 8) : CdbField(command, 2, 4);
    e.count = sixteen ? CdbField(command, 10, 4) : CdbField(command, 7, 2);
    return e;
}

bool CheckExtent(const Command& command, Answer& answer, std::uint64_t lba, std::uint64_t count, std::uint64_t blocks,
                 std::uint32_t blockSize) {
    if (count > blocks || lba > blocks - count) {
        OutOfRange(answer);
        return false;
    }
    if (count != 0 && (blockSize == 0 || count > command.dataLength / blockSize)) {
        InvalidField(answer);
        return false;
    }
    return true;
}

bool CheckReadable(Answer& answer, const std::optional<std::uint64_t>& failReadAt, const BlockExtent& extent) {
    if (!failReadAt || *failReadAt < extent.lba || *failReadAt >= extent.lba + extent.count) return true;
    CheckCondition(answer, kSenseMediumError, 0x11, 0x00);   // unrecovered read error
    return false;
}

void AddDescriptor(std::vector<std::uint8_t>& page, std::uint8_t codeSet, std::uint8_t type,
                   const std::vector<std::uint8_t>& designator) {
    page.push_back(codeSet);
    page.push_back(type);
    page.push_back(0);
    page.push_back(static_cast<std::uint8_t>(designator.size()));
    page.insert(page.end(), designator.begin(), designator.end());
}

void Reply(Request& request, Answer& answer, const std::vector<std::uint8_t>& reply, std::uint32_t allocation) {
    const Command& c = request.command;
    std::uint32_t n = std::min<std::uint32_t>({allocation, c.dataLength, static_cast<std::uint32_t>(reply.size())});
    if (c.data != nullptr && n != 0) std::memcpy(c.data, reply.data(), n);
    Good(answer, n);
}

std::vector<std::uint8_t> Sent(const Request& request) {
    const Command& c = request.command;
    if (c.data == nullptr || (c.direction != Direction::Out && c.direction != Direction::InOut)) return {};
    return std::vector<std::uint8_t>(c.data, c.data + c.dataLength);
}

std::uint32_t BlockBytes(const PhysicalDrive& drive) { return drive.MediaBlockBytes(); }

std::vector<std::uint8_t> ReadBlocks(const PhysicalDrive& drive, std::uint64_t lba, std::uint32_t count) {
    std::size_t size = BlockBytes(drive);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count) * size, 0);
    for (auto it = drive.media.lower_bound(lba); it != drive.media.end() && it->first < lba + count; ++it)
        std::copy_n(it->second.begin(), std::min(size, it->second.size()), out.begin() + (it->first - lba) * size);
    return out;
}

void WriteBlocks(PhysicalDrive& drive, std::uint64_t lba, const std::vector<std::uint8_t>& bytes) {
    std::size_t size = BlockBytes(drive);
    for (std::size_t b = 0; b * size < bytes.size(); ++b) {
        std::size_t n = std::min(size, bytes.size() - b * size);
        std::vector<std::uint8_t> block(size, 0);
        std::memcpy(block.data(), bytes.data() + b * size, n);
        KeepBlock(drive.media, lba + b, std::move(block));
    }
}

bool ChangeController(Request& request, Answer& answer, Touched touched,
                      const std::function<bool(Controller&)>& edit) {
    bool found = false;
    std::string error;
    const bool kept = request.host.ChangeController(
        static_cast<std::size_t>(request.controllerIndex),
        [&](Controller& c) { return (found = edit(c)) ? touched : Touched::Nothing; }, error);
    if (!found) {
        CheckCondition(answer, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
        return false;
    }
    if (!kept) {
        CheckCondition(answer, kSenseHardwareError, 0x44, 0x00);    // internal target failure
        return false;
    }
    return true;
}

bool TakeCountdown(std::uint32_t* countdown) {
    if (countdown == nullptr || *countdown == 0) return false;
    --*countdown;
    return true;
}

} // namespace Sim
