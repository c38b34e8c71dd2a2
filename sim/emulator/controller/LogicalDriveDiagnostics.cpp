// What the logical drive answers add for the diagnostic read: the boot flag
// of identify (10h) and configuration (50h), the status's (12h) rebuilding
// drive in all three forms, cabling flags, remap counts, the replaced-marked-OK
// and redundant-path failure maps, the configuration's cache unit state, and
// the mirror pairs' (5Dh) extended partner array on controllers above 128
// drives.

#include <cstdint>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/controller/LogicalDriveConfiguration.h"

namespace Sim {

namespace {

typedef Payload::Layout::_IDENTIFY_LOGICAL_DRIVE Identify;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS Status;
typedef Payload::Layout::_MIRROR_DRIVE_PAIR_INFO Pairs;

// Where the extended remap counts and partner array lie.
const std::size_t kStatusRemapCountAt = 2528;
const std::size_t kPairsExtendedAt = Pairs::structureSize;

// The logical drive of a good answer whose buffer holds at least `need` bytes.
const LogicalDrive* Answered(Request& r, const Answer& a, std::size_t need) {
    const Command& c = r.command;
    if (a.error != 0 || a.scsiStatus != kStatusGood || c.data == nullptr || c.dataLength < need) return nullptr;
    return r.controller.FindLogicalDrive(static_cast<int>(r.frame.unit) + 1);
}

template <class Layout, class Field>
void SetBootBit(Request& r, const Answer& a, const Field& flag) {
    const LogicalDrive* ld = Answered(r, a, flag.offset + 1);
    if (ld == nullptr || !ld->bootDisabled) return;
    Payload::Typed<Layout> p(r.command.data, r.command.dataLength);
    p.set(flag, p.value(flag) | 0x01);
}

void Status12(Request& r, Answer& a, const Handler& previous) {
    previous(r, a);
    const LogicalDrive* ld = Answered(r, a, Status::structureSize);
    LogicalDriveView view;
    if (ld == nullptr || !ViewLogicalDrive(r.controller, r.frame.unit, view)) return;
    Payload::Typed<Status> s(r.command.data, r.command.dataLength);
    const std::uint64_t rebuilding = s.value(Status::bBigDriveRebuilding);
    if (rebuilding != 0xFF) {
        s.set(Status::bDriveRebuilding, rebuilding);
        s.set(Status::wExtendedDriveRebuilding, rebuilding);
    }
    s.set(Status::bRedundantCablingFlags, ld->cablingFlags);
    const std::uint32_t units = MaximumPhysicalUnits(r.controller);
    if (units > 128 && kStatusRemapCountAt + 2u * units <= Status::structureSize)
        s.set(Status::wOffsetToExtendedRemapCount, kStatusRemapCountAt);
    for (std::size_t i = 0; i < ld->remapCounts.size() && i < view.data.size(); ++i) {
        const std::uint16_t drive = view.data[i];
        if (drive < 128) s.setAt(Status::pwBigRemapCount, drive, ld->remapCounts[i]);
        const std::size_t at = kStatusRemapCountAt + 2u * drive;
        if (units > 128 && drive < units && kStatusRemapCountAt + 2u * units <= Status::structureSize) {
            r.command.data[at] = static_cast<std::uint8_t>(ld->remapCounts[i] & 0xFF);
            r.command.data[at + 1] = static_cast<std::uint8_t>(ld->remapCounts[i] >> 8);
        }
    }
    // The two maps' extended forms follow the extended remap counts; a
    // payload without room for them keeps the fixed forms only.
    const std::size_t replacedAt = kStatusRemapCountAt + 2u * units;
    PutDriveMap(s, Status::dwReplacedMarkedOKMap, Status::pbBigReplacedMarkedOKMap,
                Status::wOffsetToExtendedReplacedMarkedOKMap, replacedAt, units,
                DriveIndexes(r.controller, ld->replacedMarkedOK));
    PutFixedDriveMap(s, Status::pbBigRedundantPathFailureMap, Status::wOffsetToExtendedRedundantPathFailureMap,
                     replacedAt + MapBytes(units), units, DriveIndexes(r.controller, ld->redundantPathFailures));
}

// A cache unit of a caching pair counts its one primary unit; the state
// flags come from the scenario. A configuration set by 51h is answered as
// it was set.
void CacheUnit50(Request& r, const Answer& a) {
    const LogicalDrive* ld = Answered(r, a, Config::bLUCacheState.offset + 1);
    if (ld == nullptr || !ld->configuration.empty()) return;
    Payload::Typed<Config> p(r.command.data, r.command.dataLength);
    if (p.value(Config::bLUCacheBits) & 0x01) p.set(Config::bLUCacheNumberOfPrimaryUnits, 1);
    if (ld->cacheState != 0) p.set(Config::bLUCacheState, ld->cacheState);
}

// On a controller the scenario gives more than 128 drives the partners
// follow the structure, one word per drive, and the structure states its
// whole length.
void MirrorPairs5D(Request& r, Answer& a, const Handler& previous) {
    previous(r, a);
    const std::uint32_t units = r.controller.maxPhysicalUnits.value_or(0);
    if (units <= 128 || Answered(r, a, Pairs::structureSize) == nullptr) return;
    const Command& c = r.command;
    Payload::Typed<Pairs> p(c.data, c.dataLength);
    p.set(Pairs::wOffsetToExtendedPairedDrive, kPairsExtendedAt);
    p.set(Pairs::wMaximumPhysicalDrivesPerLogicalUnit, units);
    p.set(Pairs::dwTotalStructureLength, kPairsExtendedAt + 2u * units);
    for (std::uint32_t n = 0; n < units && kPairsExtendedAt + 2u * n + 2 <= c.dataLength; ++n) {
        const std::uint64_t partner = n < 256 ? p.valueAt(Pairs::pwPairedDrive, n) : 0;
        c.data[kPairsExtendedAt + 2u * n] = static_cast<std::uint8_t>(partner & 0xFF);
        c.data[kPairsExtendedAt + 2u * n + 1] = static_cast<std::uint8_t>(partner >> 8);
    }
}

} // namespace

void InstallLogicalDriveDiagnostics(Host& host) {
    Emulator& e = host.Controllers();
    const Handler identify = e.BmicHandler(false, 0x10);
    e.RegisterBmic(false, 0x10, [identify](Request& r, Answer& a) {
        identify(r, a);
        SetBootBit<Identify>(r, a, Identify::bBIOSDisableFlag);
    });
    const Handler config = e.BmicHandler(false, 0x50);
    e.RegisterBmic(false, 0x50, [config](Request& r, Answer& a) {
        config(r, a);
        SetBootBit<Config>(r, a, Config::bBIOSDisableFlag);
        CacheUnit50(r, a);
    });
    const Handler status = e.BmicHandler(false, 0x12);
    e.RegisterBmic(false, 0x12, [status](Request& r, Answer& a) { Status12(r, a, status); });
    const Handler pairs = e.BmicHandler(false, 0x5D);
    e.RegisterBmic(false, 0x5D, [pairs](Request& r, Answer& a) { MirrorPairs5D(r, a, pairs); });
}

} // namespace Sim
