#include "sim/emulator/BlockStore.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "sim/Host.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

struct Store {
    std::map<std::pair<int, std::uint16_t>, std::map<std::uint64_t, std::vector<std::uint8_t> > > blocks;
    std::map<std::pair<int, std::uint16_t>, std::vector<std::uint8_t> > configurations;
    std::map<int, std::vector<std::uint8_t> > parameters;
    std::map<int, std::vector<std::uint8_t> > cacheStatus;
    std::recursive_mutex mutex;
};

Store& store() {
    static Store s;
    return s;
}

std::vector<std::uint8_t>& sized(std::vector<std::uint8_t>& bytes, std::size_t size) {
    if (bytes.size() < size) bytes.resize(size, 0);
    return bytes;
}

// Moves count blocks of size bytes between the caller's buffer and the store.
void Transfer(Request& r, Answer& a, std::uint16_t number, std::uint64_t lba, std::uint32_t count, std::uint32_t size,
              bool write) {
    const Command& c = r.command;
    if (size == 0 || count == 0 || c.data == nullptr) {
        Good(a, 0);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(store().mutex);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (write) {
            StoreBlock(r.controllerIndex, number, lba + i, std::vector<std::uint8_t>(c.data + i * size, c.data + (i + 1) * size));
        } else {
            std::vector<std::uint8_t> block = StoredBlock(r.controllerIndex, number, lba + i, size);
            std::memcpy(c.data + i * size, block.data(), size);
        }
    }
    Good(a, size * count);
}

void Answered(Request& r, Answer& a, const std::vector<std::uint8_t>& payload) {
    const Command& c = r.command;
    const std::uint32_t n = std::min<std::uint32_t>(c.dataLength, static_cast<std::uint32_t>(payload.size()));
    if (c.data != nullptr && c.dataLength != 0) std::memset(c.data, 0, c.dataLength);
    if (c.data != nullptr && n != 0) std::memcpy(c.data, payload.data(), n);
    Good(a, c.dataLength);
}

void Kept(Request& r, Answer& a, std::vector<std::uint8_t>& target) {
    const Command& c = r.command;
    target.assign(c.data, c.data + (c.data != nullptr ? c.dataLength : 0));
    Good(a, c.dataLength);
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
    Transfer(r, a, LogicalDriveNumber(*t.logical), e.lba, static_cast<std::uint32_t>(e.count), size, write);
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
    Transfer(r, a, r.frame.unit, lba, static_cast<std::uint32_t>(count), size, write);
}

} // namespace

std::vector<std::uint8_t> StoredBlock(int controller, std::uint16_t number, std::uint64_t lba, std::uint32_t size) {
    std::lock_guard<std::recursive_mutex> lock(store().mutex);
    std::vector<std::uint8_t> block(size, 0);
    auto drive = store().blocks.find(std::make_pair(controller, number));
    if (drive == store().blocks.end()) return block;
    auto held = drive->second.find(lba);
    if (held != drive->second.end())
        std::memcpy(block.data(), held->second.data(), std::min<std::size_t>(size, held->second.size()));
    return block;
}

void StoreBlock(int controller, std::uint16_t number, std::uint64_t lba, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::recursive_mutex> lock(store().mutex);
    store().blocks[std::make_pair(controller, number)][lba] = bytes;
}

std::vector<std::uint8_t>& StoredConfiguration(int controller, std::uint16_t number) {
    std::lock_guard<std::recursive_mutex> lock(store().mutex);
    return sized(store().configurations[std::make_pair(controller, number)], 1024);
}

std::vector<std::uint8_t>& StoredControllerParameters(int controller) {
    std::lock_guard<std::recursive_mutex> lock(store().mutex);
    return sized(store().parameters[controller], 512);
}

std::vector<std::uint8_t>& StoredCacheConfigurationStatus(int controller) {
    std::lock_guard<std::recursive_mutex> lock(store().mutex);
    return sized(store().cacheStatus[controller], 512);
}

void InstallLogicalDriveStore(Host& host) {
    {
        std::lock_guard<std::recursive_mutex> lock(store().mutex);
        store().blocks.clear();
        store().configurations.clear();
        store().parameters.clear();
        store().cacheStatus.clear();
    }
    Emulator& e = host.Controllers();
    const std::pair<std::uint8_t, bool> scsi[] = {{0x28, false}, {0x2A, true}, {0x88, false}, {0x8A, true}};
    for (const auto& entry : scsi) {
        Handler previous = e.ScsiHandler(entry.first);
        const bool write = entry.second;
        e.RegisterScsi(entry.first, [previous, write](Request& r, Answer& a) { LogicalBlocks(r, a, write, previous); });
    }
    e.RegisterBmic(false, 0x20, [](Request& r, Answer& a) { ControllerTransfer(r, a, false); });
    e.RegisterBmic(true, 0x30, [](Request& r, Answer& a) { ControllerTransfer(r, a, true); });
    e.RegisterBmic(false, 0x50, [](Request& r, Answer& a) {
        Answered(r, a, StoredConfiguration(r.controllerIndex, r.frame.unit));
    });
    e.RegisterBmic(true, 0x51, [](Request& r, Answer& a) { Kept(r, a, StoredConfiguration(r.controllerIndex, r.frame.unit)); });
    e.RegisterBmic(false, 0x64, [](Request& r, Answer& a) { Answered(r, a, StoredControllerParameters(r.controllerIndex)); });
    e.RegisterBmic(true, 0x63, [](Request& r, Answer& a) { Kept(r, a, StoredControllerParameters(r.controllerIndex)); });
    e.RegisterBmic(false, 0xC1, [](Request& r, Answer& a) {
        Answered(r, a, StoredCacheConfigurationStatus(r.controllerIndex));
    });
    e.RegisterBmic(true, 0xC0, [](Request& r, Answer& a) {
        // Unit 1 carries the SSD cache requests; they change no stored status.
        if ((r.frame.unit & 0xFF) == 1) {
            Good(a, r.command.dataLength);
            return;
        }
        Kept(r, a, StoredCacheConfigurationStatus(r.controllerIndex));
    });
}

} // namespace Sim
