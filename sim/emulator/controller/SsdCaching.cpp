// SSD caching pairs in the model: the cache requests of unit 1 (C0h) bind
// a caching logical drive to the data logical drive it caches (1), change
// the pair's write policy and command limits (5) or dissolve it (2, or 3,
// which flushes the cached writes first); the
// cache senses of unit 1 (C1h) answer a pair's settings (0) and state (1)
// (the scenario's statistics block when given) and complete the cache RAM
// information (3) with the scenario's caching
// algorithms. A request the pair does not allow is refused and changes
// nothing.

#include "sim/emulator/controller/SsdCaching.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

// Serves the pair commands by wrapping whatever handlers were registered before for C0h and C1h: a
// request it does not serve goes on to the earlier handler, or is refused as an invalid command
// when there is none. A pair is stored as one link, the data drive's cachedBy holding the caching
// drive's number (0 for none), while the pair's settings live on the caching drive. Requests are
// checked by Allowed and written by Apply; senses and PutCachingPair read the same fields back.
// Drive numbers count from 1 in the model and from 0 in commands and replies, so each crossing
// adds or subtracts 1.
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_LU_CACHE_CREATE Create;
typedef Payload::Layout::_LU_CACHE_SENSE Settings;
typedef Payload::Layout::_LU_CACHE_STATS Stats;
typedef Payload::Layout::_LU_CACHE_RAM_INFO Ram;

const std::uint32_t kCreate = 1;
const std::uint32_t kDestroy = 2;
const std::uint32_t kSafeDestroy = 3;
const std::uint32_t kChange = 5;
const std::uint8_t kStateGood = 1;
// Must equal the number of bytes CacheSense builds for one algorithm entry.
const std::size_t kAlgorithmEntryBytes = 7;

// Compares the low byte alone, so higher bits of the unit field do not matter.
bool CacheUnit(const Request& r) { return (r.frame.unit & 0xFF) == 1; }

// Both destroy forms dissolve the pair; the safe one flushes first.
bool Destroys(std::uint32_t sub) { return sub == kDestroy || sub == kSafeDestroy; }

// The logical drive `number` and whether a caching array holds it.
const LogicalDrive* Find(const Controller& c, int number, bool& caching) {
    for (const Array& array : c.arrays)
        for (const LogicalDrive& drive : array.logicalDrives)
            if (drive.number == number) {
                // Written on a hit only; after a miss the caller's value stands, so callers set it
                // to false first.
                caching = array.caching;
                return &drive;
            }
    return nullptr;
}

// The data logical drive the caching logical drive caches, or nullptr.
const LogicalDrive* PrimaryOf(const Controller& c, int cacheNumber) {
    // Expects a number of 1 or more: 0 would match the first drive that is not cached at all.
    for (const Array& array : c.arrays)
        for (const LogicalDrive& drive : array.logicalDrives)
            if (drive.cachedBy == cacheNumber) return &drive;
    return nullptr;
}

// The caching logical drive of a pair that `number` belongs to, or nullptr.
const LogicalDrive* CacheOfPair(const Controller& c, int number) {
    bool caching = false;
    const LogicalDrive* drive = Find(c, number, caching);
    if (drive == nullptr) return nullptr;
    // A caching drive that caches nothing is in no pair. A data drive leads to its caching drive,
    // so asking for either member gives the same result.
    if (caching) return PrimaryOf(c, number) != nullptr ? drive : nullptr;
    return drive->cachedBy != 0 ? Find(c, drive->cachedBy, caching) : nullptr;
}

bool PolicyAndLimitsValid(const Payload::Typed<Create>& p) {
    const std::uint64_t policy = p.value(Create::bWritePolicy);
    // Both command limits may be 0 to 64 inclusive; policy 0, which a missing payload reads as, is
    // refused.
    return policy >= 1 && policy <= 3 && p.value(Create::bMaxWriteCommands) <= 64 && p.value(Create::bMaxReadCommands) <= 64;
}

// Whether the request may change the pair of caching logical drive
// `cacheNumber`; `edit` then changes the controller.
bool Allowed(const Controller& c, std::uint32_t sub, int cacheNumber, const Payload::Typed<Create>& p) {
    bool caching = false;
    const LogicalDrive* cache = Find(c, cacheNumber, caching);
    if (cache == nullptr || !caching) return false;
    const LogicalDrive* paired = PrimaryOf(c, cacheNumber);
    // The payload counts from 0: a wPrimaryLUN of 2 names logical drive 3.
    const int primary = static_cast<int>(p.value(Create::wPrimaryLUN)) + 1;
    // Decided before any payload field is checked, so dissolving a pair works without data.
    if (Destroys(sub)) return paired != nullptr;
    if (!PolicyAndLimitsValid(p)) return false;
    // A change must name the data drive already in the pair; it cannot move the cache to another
    // one.
    if (sub == kChange) return paired != nullptr && paired->number == primary;
    bool primaryCaching = false;
    const LogicalDrive* data = Find(c, primary, primaryCaching);
    const std::uint64_t algorithm = p.value(Create::bCachingAlgorithm);
    // Creating needs both sides free: the caching drive has no data drive yet, and the data drive
    // is outside caching arrays and not cached. This keeps pairs one to one.
    return paired == nullptr && data != nullptr && !primaryCaching && data->cachedBy == 0 && algorithm >= 1 && algorithm <= 4 &&
           p.value(Create::dwCacheLineSizeBlocks) != 0;
}

// Relies on Allowed having accepted the same request on this same controller, since the pointers
// are used unchecked. When dissolving, the payload's data drive was never checked, so primary must
// not be used on that path.
void Apply(Controller& c, std::uint32_t sub, int cacheNumber, const Payload::Typed<Create>& p) {
    LogicalDrive* cache = c.FindLogicalDrive(cacheNumber);
    LogicalDrive* primary = c.FindLogicalDrive(static_cast<int>(p.value(Create::wPrimaryLUN)) + 1);
    if (Destroys(sub)) {
        for (Array& array : c.arrays)
            for (LogicalDrive& drive : array.logicalDrives)
                if (drive.cachedBy == cacheNumber) drive.cachedBy = 0;
        *cache = [&] {
            // Works on a copy of the drive so that only the listed cache settings return to their
            // defaults and the rest of the drive is kept.
            LogicalDrive reset = *cache;
            const LogicalDrive defaults;
            reset.cacheAlgorithm = defaults.cacheAlgorithm;
            reset.cacheWritePolicy = defaults.cacheWritePolicy;
            reset.cacheLineBlocks = defaults.cacheLineBlocks;
            reset.cacheMaxWriteCommands = defaults.cacheMaxWriteCommands;
            reset.cacheMaxReadCommands = defaults.cacheMaxReadCommands;
            reset.cacheWarmDepth = defaults.cacheWarmDepth;
            return reset;
        }();
        return;
    }
    // The narrowing casts lose nothing, as the policy is at most 3 and the limits at most 64 by
    // now.
    cache->cacheWritePolicy = static_cast<std::uint8_t>(p.value(Create::bWritePolicy));
    cache->cacheMaxWriteCommands = static_cast<std::uint8_t>(p.value(Create::bMaxWriteCommands));
    cache->cacheMaxReadCommands = static_cast<std::uint8_t>(p.value(Create::bMaxReadCommands));
    // A change ends here: algorithm, line size and warm depth are set only when the pair is
    // created.
    if (sub != kCreate) return;
    primary->cachedBy = cacheNumber;
    cache->cacheAlgorithm = static_cast<std::uint8_t>(p.value(Create::bCachingAlgorithm));
    cache->cacheLineBlocks = static_cast<std::uint32_t>(p.value(Create::dwCacheLineSizeBlocks));
    cache->cacheWarmDepth = static_cast<std::uint8_t>(p.value(Create::bWarmDepth));
}

void CacheRequest(const Handler& previous, Request& r, Answer& a) {
    // The address holds the subcommand in its upper 16 bits and the caching drive, counted from 0,
    // in its lower 16: 00010002h creates a pair with caching drive 3.
    const std::uint32_t sub = r.frame.address >> 16;
    if (!CacheUnit(r) || (sub != kCreate && sub != kChange && !Destroys(sub))) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const Command& cmd = r.command;
    // A zeroed buffer of full size lets short or absent data be read as zeros, and data beyond the
    // structure is ignored.
    std::vector<std::uint8_t> payload(Create::structureSize, 0);
    if (cmd.data != nullptr) std::memcpy(payload.data(), cmd.data, std::min<std::size_t>(cmd.dataLength, payload.size()));
    const Payload::Typed<Create> p(static_cast<const void*>(payload.data()), payload.size());
    const int cacheNumber = static_cast<int>(r.frame.address & 0xFFFF) + 1;
    if (!Allowed(r.controller, sub, cacheNumber, p)) {
        InvalidField(a);
        return;
    }
    // The edit gets its own controller reference, so the rules are checked again on the one about
    // to change. Good is answered only if the change succeeded.
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) {
            if (!Allowed(c, sub, cacheNumber, p)) return false;
            Apply(c, sub, cacheNumber, p);
            return true;
        }))
        Good(a, cmd.dataLength);
}

void Reply(Request& r, Answer& a, const std::vector<std::uint8_t>& payload) { AnswerStructure(r, a, payload); }

void CacheSense(const Handler& previous, Request& r, Answer& a) {
    const std::uint32_t type = r.frame.address >> 16;
    const int number = static_cast<int>(r.frame.address & 0xFFFF) + 1;
    // Stays null for another unit or an unpaired drive; types 0 and 1 then fall through to the
    // earlier handler.
    const LogicalDrive* cache = CacheUnit(r) ? CacheOfPair(r.controller, number) : nullptr;
    if (CacheUnit(r) && cache != nullptr && type == 0) {
        // Cannot be null here: CacheOfPair returns a caching drive only when some data drive links
        // to it.
        const LogicalDrive* primary = PrimaryOf(r.controller, cache->number);
        std::vector<std::uint8_t> payload(Settings::structureSize, 0);
        Payload::Typed<Settings> s(payload.data(), payload.size());
        s.set(Settings::bCachingAlgorithm, cache->cacheAlgorithm);
        s.set(Settings::bWritePolicy, cache->cacheWritePolicy);
        s.set(Settings::wPrimaryLUN, primary->number - 1);
        s.set(Settings::dwCacheLineSizeBlocks, cache->cacheLineBlocks);
        s.set(Settings::bMaxWriteCommands, cache->cacheMaxWriteCommands);
        s.set(Settings::bMaxReadCommands, cache->cacheMaxReadCommands);
        // The model keeps a single policy, so the requested and the current one are reported
        // alike.
        s.set(Settings::bRequestedWritePolicy, cache->cacheWritePolicy);
        s.set(Settings::bWarmDepth, cache->cacheWarmDepth);
        Reply(r, a, payload);
        return;
    }
    if (CacheUnit(r) && cache != nullptr && type == 1) {
        std::vector<std::uint8_t> payload(Stats::structureSize, 0);
        // Set before the scenario's statistics are copied over the reply from its start, so those
        // can replace it.
        Payload::Typed<Stats>(payload.data(), payload.size()).set(Stats::bCacheState, kStateGood);
        if (cache->cacheStatistics) {
            const std::vector<std::uint8_t> given = HexToBytes(*cache->cacheStatistics);
            std::copy(given.begin(), given.end(), payload.begin());
        }
        Reply(r, a, payload);
        return;
    }
    // For type 3 the earlier handler fills the caller's buffer first, and the code below then adds
    // to that answer in place.
    if (previous) previous(r, a);
    else InvalidCommand(a);
    // The conditional yields a temporary list, which this reference keeps alive to the end of the
    // function.
    const std::vector<SsdCachingAlgorithm>& algorithms =
        r.controller.cache ? r.controller.cache->ssdCachingAlgorithms : std::vector<SsdCachingAlgorithm>();
    const Command& cmd = r.command;
    if (!CacheUnit(r) || type != 3 || algorithms.empty() || cmd.data == nullptr || cmd.dataLength < Ram::structureSize) return;
    Payload::Typed<Ram> ram(cmd.data, cmd.dataLength);
    // A length the earlier handler gave is kept. Otherwise it is the end of the last entry less 2:
    // two algorithms give the offset of bAlgo0Type plus 12.
    if (ram.value(Ram::wValidDataLength) == 0)
        ram.set(Ram::wValidDataLength, Ram::bAlgo0Type.offset + kAlgorithmEntryBytes * algorithms.size() - 2);
    for (std::size_t n = 0; n < algorithms.size(); ++n) {
        const SsdCachingAlgorithm& e = algorithms[n];
        std::uint8_t* at = cmd.data + Ram::bAlgo0Type.offset + kAlgorithmEntryBytes * n;
        // Entries lie back to back, 7 bytes each, with the header size low byte first: 0120h is
        // stored as 20h, 01h.
        const std::uint8_t entry[kAlgorithmEntryBytes] = {e.type, e.bytesPerCacheLine, static_cast<std::uint8_t>(e.fixedHeaderSize & 0xFF),
                                                          static_cast<std::uint8_t>(e.fixedHeaderSize >> 8), e.dataVolumesPerCacheVolume,
                                                          e.cacheVolumeBits, e.dataVolumeBits};
        std::memcpy(at, entry, sizeof entry);
    }
}

} // namespace

// Both members report the caching drive's settings; they differ in role (1 for the caching drive,
// 2 for the data drive) and in naming each other.
void PutCachingPair(Payload::Typed<Config>& c, const Controller& controller, const Array& array, const LogicalDrive& drive) {
    const LogicalDrive* cache = nullptr;
    int other = 0;
    std::uint8_t role = 0;
    if (array.caching) {
        // Set before the pair is looked up, so an unpaired caching drive is marked too.
        c.set(Config::bVEKScratchPadLogicalDriveProperty, 0x04);
        const LogicalDrive* primary = PrimaryOf(controller, drive.number);
        if (primary != nullptr) {
            cache = &drive;
            other = primary->number;
            role = 0x01;
        }
    } else if (drive.cachedBy != 0) {
        bool caching = false;
        cache = Find(controller, drive.cachedBy, caching);
        other = drive.cachedBy;
        role = 0x02;
    }
    // Without a pair, or when cachedBy names no existing drive, the pair fields stay as the caller
    // left them.
    if (cache == nullptr) return;
    c.set(Config::bLUCacheBits, role);
    c.set(Config::wLUCacheOtherUnitNumber, other - 1);
    c.set(Config::bLUCacheCachingAlgorithm, cache->cacheAlgorithm);
    c.set(Config::bLUCacheWritePolicy, cache->cacheWritePolicy);
    c.set(Config::dwCacheLineSizeBlocks, cache->cacheLineBlocks);
    c.set(Config::bLUMaxWriteCmds, cache->cacheMaxWriteCommands);
    c.set(Config::bLUMaxReadCmds, cache->cacheMaxReadCommands);
    c.setAt(Config::bLUCacheAlgorithmDetails, 11, cache->cacheWarmDepth);
}

void InstallSsdCaching(Host& host) {
    Emulator& e = host.Controllers();
    // The earlier handlers must be fetched before the new ones are registered, and whatever should
    // answer the passed-on requests must be registered before this runs.
    const Handler request = e.BmicHandler(true, 0xC0);
    const Handler sense = e.BmicHandler(false, 0xC1);
    e.RegisterBmic(true, 0xC0, [request](Request& r, Answer& a) { CacheRequest(request, r, a); });
    e.RegisterBmic(false, 0xC1, [sense](Request& r, Answer& a) { CacheSense(sense, r, a); });
}

} // namespace Sim
