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

// Moves count blocks between the caller's buffer and the store.
void Transfer(Request& r, Answer& a, std::uint16_t number, std::uint64_t lba, std::uint32_t count, bool write) {
    const Command& c = r.command;
    // A count that cannot be blocks of at least 512 bytes is the byte length of one block.
    if (count == 0 || c.dataLength / count < 512) count = 1;
    const std::uint32_t size = c.dataLength / count;
    if (size == 0 || c.data == nullptr) {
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

void LogicalBlocks(Request& r, Answer& a, bool write, bool sixteen, const Handler& previous) {
    Target t = FindTarget(r);
    if (t.kind != Target::Logical || t.logical == nullptr) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const std::uint64_t lba = sixteen ? CdbField(r.command, 2, 8) : CdbField(r.command, 2, 4);
    const std::uint64_t count = sixteen ? CdbField(r.command, 10, 4) : CdbField(r.command, 7, 2);
    if (t.logical->blocks != 0 && lba + count > t.logical->blocks) {
        CheckCondition(a, kSenseIllegalRequest, 0x21, 0x00);
        return;
    }
    Transfer(r, a, LogicalDriveNumber(*t.logical), lba, static_cast<std::uint32_t>(count), write);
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
    const std::pair<std::uint8_t, std::pair<bool, bool> > scsi[] = {
        {0x28, {false, false}}, {0x2A, {true, false}}, {0x88, {false, true}}, {0x8A, {true, true}}};
    for (const auto& entry : scsi) {
        Handler previous = e.ScsiHandler(entry.first);
        const bool write = entry.second.first;
        const bool sixteen = entry.second.second;
        e.RegisterScsi(entry.first, [previous, write, sixteen](Request& r, Answer& a) {
            LogicalBlocks(r, a, write, sixteen, previous);
        });
    }
    e.RegisterBmic(false, 0x20, [](Request& r, Answer& a) {
        Transfer(r, a, r.frame.unit, r.frame.address, r.frame.length, false);
    });
    e.RegisterBmic(true, 0x30, [](Request& r, Answer& a) {
        Transfer(r, a, r.frame.unit, r.frame.address, r.frame.length, true);
    });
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
