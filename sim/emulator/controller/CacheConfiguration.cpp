// The controller cache configuration as the model holds it: the cache
// status sense (C1h) completed with the scenario's unbacked memory, disable
// flag and cache map form; the set (C0h) checked against the memory it
// divides and the map it carries, with the percentages following the sizes;
// flush and disable of posted writes (C2h), the disable kept in the status
// and a flush alone enabling again what that disable stopped (a cache
// disabled for another reason keeps that reason);
// a recovered cache module reports its failure cleared until a reboot.

#include <cstring>
#include <vector>

#include "command/payload/Structures.h"
#include "sim/host/Host.h"
#include "sim/emulator/controller/BlockStore.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Payload::Layout::_FLUSH_DISABLE_CACHE FD;

// Where the extended map lies in an answer built from the scenario.
const std::uint16_t kExtendedMapOffset = CS::reserved1.offset;
const std::uint16_t kDefaultLogicalDrives = 64;
// The disable code a C2h disable leaves.
const std::uint16_t kDisabledByCommand = 2;
// The disable code once a failed backup was recovered (C3h).
const std::uint16_t kClearedRequiresReboot = 14;
const std::uint32_t kTemporarilyDisabled = 0x2;   // dwStatus
const std::uint32_t kPermanentlyDisabled = 0x4;
const std::uint32_t kDisabled = kTemporarilyDisabled | kPermanentlyDisabled;
const std::uint32_t kLegacyFixedLength = CS::wOffsetToExtendedCacheDisabledMap.offset;

bool ssdCacheUnit(const Request& r) { return (r.frame.unit & 0xFF) == 1; }

// The NVRAM load status and the disabled drives, set in the 32-bit map and
// in the extended map where it lies inside the payload.
void completeDiagnosticFields(const CacheStatusFields& f, Payload::Typed<CS>& s) {
    s.set(CS::bNVRAMLoadStatus, f.nvramLoadStatus);
    const std::uint64_t offset = s.value(CS::wOffsetToExtendedCacheDisabledMap);
    const std::uint64_t bytes = (s.value(CS::wMaximumLogicalDevicesSupported) + 7) / 8;
    std::uint64_t legacy = s.value(CS::dwCacheDisabledMap);
    for (std::uint16_t drive : f.cacheDisabledDrives) {
        if (drive < 32) legacy |= 1ull << drive;
        if (f.legacyMap || drive / 8 >= bytes || offset + drive / 8 >= s.length()) continue;
        s.data()[offset + drive / 8] = static_cast<std::uint8_t>(s.data()[offset + drive / 8] | (1u << (drive % 8)));
    }
    s.set(CS::dwCacheDisabledMap, legacy);
}

// The scenario's cache status fields that the first sense adds.
void completeFromScenario(const CacheStatusFields& f, std::uint8_t* data, std::size_t length) {
    Payload::Typed<CS> s(data, length);
    s.set(CS::wNonBatteryBackedMemorySize, f.nonBatteryMemory);
    s.set(CS::bDisableFlag, f.disableFlag ? 1 : 0);
    const std::uint16_t drives = f.maxLogicalDrives != 0 ? f.maxLogicalDrives : kDefaultLogicalDrives;
    s.set(CS::wMaximumLogicalDevicesSupported, drives);
    if (f.legacyMap) {
        s.set(CS::dwFixedStructureLength, kLegacyFixedLength);
        s.set(CS::wOffsetToExtendedCacheDisabledMap, 0);
    } else {
        s.set(CS::wOffsetToExtendedCacheDisabledMap, f.extendedMapOffset.value_or(kExtendedMapOffset));
    }
    completeDiagnosticFields(f, s);
}

// The status the controller answers now: the one kept, else the scenario's.
std::vector<std::uint8_t> currentStatus(Request& r, const Handler& sense) {
    std::vector<std::uint8_t> status(CS::structureSize, 0);
    Command c = r.command;
    c.data = status.data();
    c.dataLength = static_cast<std::uint32_t>(status.size());
    Request inner{r.host, r.controller, r.controllerIndex, c, r.frame};
    Answer ignored;
    sense(inner, ignored);
    if (r.controller.cacheStatus.empty() && r.controller.cache)
        completeFromScenario(*r.controller.cache, status.data(), status.size());
    return status;
}

// Read and write sizes within the total, and a map inside the payload.
bool acceptable(const Payload::Typed<CS>& s, std::size_t length) {
    if (s.value(CS::wReadCacheSize) + s.value(CS::wWriteCacheSize) > s.value(CS::wTotalMemorySize)) return false;
    if (s.value(CS::dwFixedStructureLength) <= kLegacyFixedLength) return true;
    const std::uint64_t bytes = (s.value(CS::wMaximumLogicalDevicesSupported) + 7) / 8;
    return bytes > 0 && s.value(CS::wOffsetToExtendedCacheDisabledMap) + bytes <= length;
}

void keepStatus(Request& r, Answer& a, std::vector<std::uint8_t> status, std::uint32_t moved) {
    std::vector<std::uint8_t> kept = KeptPayload(status.data(), status.size(), CS::structureSize);
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
        controller.cacheStatus = kept;
        return true;
    });
    if (saved) Good(a, moved);
}

} // namespace

void InstallCacheConfiguration(Host& host) {
    Emulator& e = host.Controllers();
    const Handler sense = e.BmicHandler(false, 0xC1);
    const Handler set = e.BmicHandler(true, 0xC0);
    e.RegisterBmic(false, 0xC1, [sense](Request& r, Answer& a) {
        if (ssdCacheUnit(r)) {
            sense(r, a);
            return;
        }
        std::vector<std::uint8_t> status = currentStatus(r, sense);
        if (r.controller.cacheModuleRecovered)
            Payload::Typed<CS>(status.data(), status.size()).set(CS::wCacheDisableCode, kClearedRequiresReboot);
        const Command& c = r.command;
        if (c.data != nullptr && c.dataLength != 0) {
            std::memset(c.data, 0, c.dataLength);
            std::memcpy(c.data, status.data(), std::min<std::size_t>(c.dataLength, status.size()));
        }
        Good(a, c.dataLength);
    });
    e.RegisterBmic(true, 0xC0, [set](Request& r, Answer& a) {
        const Command& c = r.command;
        if (ssdCacheUnit(r) || c.data == nullptr) {
            set(r, a);
            return;
        }
        std::vector<std::uint8_t> status = KeptPayload(c.data, c.dataLength, CS::structureSize);
        Payload::Typed<CS> s(status.data(), status.size());
        if (!acceptable(s, std::min<std::size_t>(c.dataLength, status.size()))) {
            InvalidField(a);
            return;
        }
        const std::uint64_t total = s.value(CS::wTotalMemorySize);
        if (total != 0) {
            const std::uint64_t write = s.value(CS::wWriteCacheSize) * 100 / total;
            s.set(CS::bPercentWriteCache, write);
            s.set(CS::bPercentReadCache, 100 - write);
        }
        keepStatus(r, a, status, c.dataLength);
    });
    e.RegisterBmic(true, 0xC2, [sense](Request& r, Answer& a) {
        const Command& c = r.command;
        if (c.data == nullptr || c.dataLength < FD::wDisableFlag.size) {
            InvalidField(a);
            return;
        }
        Payload::Typed<FD> request(c.data, c.dataLength);
        std::vector<std::uint8_t> status = currentStatus(r, sense);
        Payload::Typed<CS> s(status.data(), status.size());
        // A cache disabled for another reason keeps that reason whatever
        // this command asks; a flush alone enables posted writes again
        // where this command disabled them.
        const std::uint64_t state = s.value(CS::dwStatus);
        const bool byCommand =
            (state & kPermanentlyDisabled) == 0 && s.value(CS::wCacheDisableCode) == kDisabledByCommand;
        const bool otherDisable = (state & kDisabled) != 0 && !byCommand;
        if (request.value(FD::wDisableFlag) == 1) {
            if (otherDisable) {
                Good(a, c.dataLength);
                return;
            }
            s.set(CS::dwStatus, state | kTemporarilyDisabled);
            s.set(CS::wCacheDisableCode, kDisabledByCommand);
        } else {
            if ((state & kTemporarilyDisabled) == 0 || !byCommand) {
                Good(a, c.dataLength);
                return;
            }
            s.set(CS::dwStatus, state & ~std::uint64_t{kTemporarilyDisabled});
            s.set(CS::wCacheDisableCode, 0);
        }
        keepStatus(r, a, status, c.dataLength);
    });
}

} // namespace Sim
