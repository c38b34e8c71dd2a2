#include "sim/emulator/BlockStore.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "sim/Host.h"
#include "sim/emulator/ControllerPorts.h"
#include "sim/RunTimeState.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

// Moves count blocks of size bytes between the caller's buffer and logical drive `number`.
void Transfer(Request& r, Answer& a, int number, std::uint64_t lba, std::uint32_t count, std::uint32_t size,
              bool write) {
    const Command& c = r.command;
    if (size == 0 || count == 0 || c.data == nullptr) {
        Good(a, 0);
        return;
    }
    if (!write) {
        const LogicalDrive& drive = *r.controller.FindLogicalDrive(number);
        for (std::uint32_t i = 0; i < count; ++i)
            std::memcpy(c.data + std::size_t{i} * size, StoredBlock(drive, lba + i, size).data(), size);
        Good(a, size * count);
        return;
    }
    if (size < kMinLogicalBlockBytes || size > kMaxLogicalBlockBytes) {
        InvalidField(a);
        return;
    }
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
        LogicalDrive* drive = controller.FindLogicalDrive(number);
        if (drive == nullptr) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* block = c.data + std::size_t{i} * size;
            StoreBlock(*drive, lba + i, std::vector<std::uint8_t>(block, block + size));
        }
        return true;
    });
    if (saved) Good(a, size * count);
}

void Answered(Request& r, Answer& a, const std::vector<std::uint8_t>& payload) {
    const Command& c = r.command;
    const std::uint32_t n = std::min<std::uint32_t>(c.dataLength, static_cast<std::uint32_t>(payload.size()));
    if (c.data != nullptr && c.dataLength != 0) std::memset(c.data, 0, c.dataLength);
    if (c.data != nullptr && n != 0) std::memcpy(c.data, payload.data(), n);
    Good(a, c.dataLength);
}

// Keeps what a set command sent as the payload `member` picks on the controller.
void Kept(Request& r, Answer& a, std::size_t size,
          const std::function<std::vector<std::uint8_t>*(Controller&)>& member) {
    const Command& c = r.command;
    const std::vector<std::uint8_t> payload = KeptPayload(c.data, c.data != nullptr ? c.dataLength : 0, size);
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
        std::vector<std::uint8_t>* target = member(controller);
        if (target == nullptr) return false;
        *target = payload;
        return true;
    });
    if (saved) Good(a, c.dataLength);
}

void LogicalBlocks(Request& r, Answer& a, bool write, const Handler& previous) {
    Target t = FindTarget(r);
    if (t.kind != Target::Logical || t.logical == nullptr) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const BlockExtent e = ReadWriteExtent(r.command);
    if (!CheckExtent(r.command, a, e.lba, e.count, t.logical->blocks, 512)) return;
    // The buffer holds the blocks at 512 bytes or more each: the store keeps
    // them at the size the buffer gives them.
    const std::uint32_t size = e.count != 0 ? static_cast<std::uint32_t>(r.command.dataLength / e.count) : 0;
    Transfer(r, a, t.logical->number, e.lba, static_cast<std::uint32_t>(e.count), size, write);
}

// Read or write logical drive (20h, 30h): the frame's address is the LBA's
// low half, CDB bytes 10-13 of a 16-byte frame its high half and bytes 14-15
// the count's high bytes.
void ControllerTransfer(Request& r, Answer& a, bool write) {
    const Command& c = r.command;
    LogicalDrive* drive = FindLogicalDrive(r.controller, r.frame.unit);
    if (drive == nullptr) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
        return;
    }
    const std::uint64_t lba = (CdbField(c, 10, 4) << 32) | r.frame.address;
    std::uint64_t count = (CdbField(c, 14, 2) << 16) | r.frame.length;
    if (count == 0 || c.dataLength / count < 512) {
        // A count that cannot be blocks of at least 512 bytes is the byte
        // length of one block, which the buffer must hold.
        if (count > c.dataLength) {
            InvalidField(a);
            return;
        }
        count = 1;
    }
    const std::uint32_t size = static_cast<std::uint32_t>(c.dataLength / count);
    if (!CheckExtent(c, a, lba, count, drive->blocks, size)) return;
    Transfer(r, a, drive->number, lba, static_cast<std::uint32_t>(count), size, write);
}

} // namespace

std::vector<std::uint8_t> StoredBlock(const LogicalDrive& drive, std::uint64_t lba, std::uint32_t size) {
    std::vector<std::uint8_t> block(size, 0);
    auto held = drive.written.find(lba);
    if (held != drive.written.end())
        std::memcpy(block.data(), held->second.data(), std::min<std::size_t>(size, held->second.size()));
    return block;
}

void StoreBlock(LogicalDrive& drive, std::uint64_t lba, std::vector<std::uint8_t> bytes) {
    KeepBlock(drive.written, lba, std::move(bytes));
}

std::vector<std::uint8_t> KeptPayload(const std::uint8_t* data, std::size_t length, std::size_t size) {
    std::vector<std::uint8_t> payload(size, 0);
    if (data != nullptr) std::memcpy(payload.data(), data, std::min(length, size));
    DropIfZero(payload);
    return payload;
}

void InstallLogicalDriveStore(Host& host) {
    Emulator& e = host.Controllers();
    const std::pair<std::uint8_t, bool> scsi[] = {{0x28, false}, {0x2A, true}, {0x88, false}, {0x8A, true}};
    for (const auto& entry : scsi) {
        Handler previous = e.ScsiHandler(entry.first);
        const bool write = entry.second;
        e.RegisterScsi(entry.first, [previous, write](Request& r, Answer& a) { LogicalBlocks(r, a, write, previous); });
    }
    e.RegisterBmic(false, 0x20, [](Request& r, Answer& a) { ControllerTransfer(r, a, false); });
    e.RegisterBmic(true, 0x30, [](Request& r, Answer& a) { ControllerTransfer(r, a, true); });
    // 50h is answered with the model's configuration where none was set
    // (sim/emulator/LogicalDriveStatus.cpp).
    e.RegisterBmic(true, 0x51, [](Request& r, Answer& a) {
        const std::uint16_t unit = r.frame.unit;
        Kept(r, a, kLogicalDriveConfigurationBytes, [unit](Controller& c) {
            LogicalDrive* drive = FindLogicalDrive(c, unit);
            return drive != nullptr ? &drive->configuration : nullptr;
        });
    });
    e.RegisterBmic(false, 0x64, [](Request& r, Answer& a) {
        Answered(r, a, r.controller.parameters.empty() ? DefaultControllerParameters(r.controller) : r.controller.parameters);
    });
    e.RegisterBmic(true, 0x63, [](Request& r, Answer& a) {
        Kept(r, a, kControllerParameterBytes, [](Controller& c) { return &c.parameters; });
    });
    e.RegisterBmic(false, 0xC1, [](Request& r, Answer& a) { Answered(r, a, r.controller.cacheStatus); });
    e.RegisterBmic(true, 0xC0, [](Request& r, Answer& a) {
        // Unit 1 carries the SSD cache requests; they change no stored status.
        if ((r.frame.unit & 0xFF) == 1) {
            Good(a, r.command.dataLength);
            return;
        }
        Kept(r, a, kCacheStatusBytes, [](Controller& c) { return &c.cacheStatus; });
    });
}

} // namespace Sim
