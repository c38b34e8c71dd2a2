// Logical drive answers built from the scenario: sense configuration (50h)
// and original configuration (55h), logical drive status (12h) and mirror
// drive pair information (5Dh).

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/controller/LogicalDriveConfiguration.h"
#include "sim/emulator/controller/LogicalDriveExtent.h"
#include "sim/emulator/ScsiTarget.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/controller/SsdCaching.h"
#include "sim/scenario/ArrayHealth.h"

namespace Sim {

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS Status;
typedef Payload::Layout::_MIRROR_DRIVE_PAIR_INFO Pairs;

// Where the extended maps lie in the reserved space of each structure.
const std::size_t kConfigDataMapAt = 300;
const std::size_t kConfigSpareMapAt = 428;
const std::size_t kStatusActiveSpareMapAt = 1056;
const std::size_t kStatusFailureMapAt = 1184;
const std::size_t kStatusReplacedListAt = 1312;
const std::size_t kStatusReplacementMapAt = 2400;

// The status codes of the scenario's logical drive status texts.
const std::pair<const char*, std::uint8_t> kUnitStatus[] = {
    {"OK", 0},         {"Failed", 1},      {"Interim Recovery", 3}, {"Ready for Recovery", 4},
    {"Recovering", 5}, {"Expanding", 10}, {"Queued for Expansion", 12}, {"RPI In Progress", 18}, {"RPI Queued", 19},
};

// How each RAID level of the scenario is coded in the configuration: the
// fault tolerance code, the data distribution mode and the drives consumed
// for fault tolerance (per group for 50 and 60, per set for the mirrors).
struct RaidCoding {
    const char* raid;
    std::uint8_t mode;
    std::uint8_t distribution;
    int consumed;   // -1: half the drives, -2: two thirds of them
};
const RaidCoding kRaidCodings[] = {
    {"0", 0, 0, 0},  {"1", 2, 0, 1},  {"10", 2, 0, -1}, {"1+0", 2, 0, -1}, {"5", 3, 2, 1},   {"50", 3, 7, 1},
    {"6", 5, 2, 2},  {"60", 5, 7, 2}, {"1ADM", 6, 2, 2}, {"10ADM", 6, 2, -2},
    {"1TRIPLE", 6, 2, 2}, {"10TRIPLE", 6, 2, -2}, {"4", 1, 0, 1}, {"51", 4, 0, 1},
};

// Signatures the simulated controller stamps on its logical drives.
std::uint32_t Signature(int number) { return 0x5EC00000u + static_cast<std::uint32_t>(number); }

// Backup time stamp of a split-mirror backup: 2024-05-06 07:08.
const std::uint32_t kBackupStamp = (2024u << 20) | (5u << 16) | (6u << 11) | (7u << 6) | 8u;

void PutRaid(Payload::Typed<Config>& c, const LogicalDrive& drive, std::size_t drives) {
    for (const RaidCoding& row : kRaidCodings) {
        if (drive.raid != row.raid) continue;
        std::size_t consumed = row.consumed == -1 ? drives / 2 : row.consumed == -2 ? drives * 2 / 3 : row.consumed;
        if (row.distribution == 7) consumed *= drive.parityGroups;
        c.set(Config::wFaultToleranceMode, row.mode);
        c.set(Config::bDataDistributionMode, row.distribution);
        c.set(Config::wDrivesConsumedForFaultTolerance, consumed);
        const std::size_t dataDrives = drives > consumed ? drives - consumed : 1;
        c.set(Config::dwBlocksPerDrive, std::min<std::uint64_t>(drive.blocks / dataDrives, 0xFFFFFFFFu));
        return;
    }
}

std::uint8_t UnitStatus(const std::string& text) {
    for (const auto& row : kUnitStatus)
        if (text == row.first) return row.second;
    return 0;
}

// A number the controller has no logical drive for reads as an unconfigured
// slot: all zeros.
bool Known(Request& r, Answer& a, LogicalDriveView& view) {
    if (ViewLogicalDrive(r.controller, r.frame.unit, view)) return true;
    AnswerStructure(r, a, std::vector<std::uint8_t>());
    return false;
}

// An unconfigured slot reads as zeros, but a controller of more than 128
// units still places its extended drive maps, so that a block written back
// into the slot has somewhere to carry its drives.
std::vector<std::uint8_t> UnconfiguredConfiguration(const Controller& controller) {
    std::vector<std::uint8_t> payload(Config::structureSize, 0);
    const std::uint32_t units = MaximumPhysicalUnits(controller);
    if (units <= 128) return payload;
    Payload::Typed<Config> c(payload.data(), payload.size());
    const std::vector<std::uint16_t> none;
    PutFixedDriveMap(c, Config::pbBigDriveAssignmentMap, Config::wOffsetToExtendedDriveAssignmentMap, kConfigDataMapAt,
                     units, none);
    PutFixedDriveMap(c, Config::pbBigSpareAssignmentMap, Config::wOffsetToExtendedSpareAssignmentMap, kConfigSpareMapAt,
                     units, none);
    return payload;
}

// The configuration last set (51h) when there is one, else the one the model
// describes.
void SenseConfiguration(Request& r, Answer& a, bool original) {
    LogicalDriveView view;
    if (!ViewLogicalDrive(r.controller, r.frame.unit, view)) {
        AnswerStructure(r, a, UnconfiguredConfiguration(r.controller));
        return;
    }
    const LogicalDrive* set = original ? nullptr : FindLogicalDrive(r.controller, r.frame.unit);
    if (set != nullptr && !set->configuration.empty()) {
        AnswerStructure(r, a, set->configuration);
        return;
    }
    AnswerStructure(r, a, ModelConfiguration(r.controller, r.frame.unit, original));
}

// The blocks per drive of the configuration the controller answers (50h),
// from its extended count when the fixed one is full.
std::uint64_t AnsweredBlocksPerDrive(const Controller& controller, std::uint16_t unit) {
    const LogicalDrive* set = controller.FindLogicalDrive(static_cast<int>(unit) + 1);
    const std::vector<std::uint8_t> configuration = set != nullptr && !set->configuration.empty()
                                                         ? set->configuration
                                                         : ModelConfiguration(controller, unit, false);
    const Payload::Typed<Config> c(configuration.data(), configuration.size());
    const std::uint64_t perDrive = c.value(Config::dwBlocksPerDrive);
    const std::uint64_t extended = c.value(Config::qwExtendedBlocksPerDrive);
    return perDrive == 0xFFFFFFFFu && extended != 0 ? extended : perDrive;
}

// The blocks left of a recovery: those the scenario states, else all the
// blocks per drive (it has just begun).
std::uint64_t RecoveryBlocksLeft(const Controller& controller, std::uint16_t unit, const LogicalDrive& drive) {
    return drive.blocksLeft != 0 ? drive.blocksLeft : AnsweredBlocksPerDrive(controller, unit);
}

// The drives a recovery rebuilds: the one the scenario names, else those a
// heal put in that are still rebuilding, else the spares rebuilding, else
// the last data drive that has not failed (none when all have).
std::vector<std::uint16_t> RebuildingDrives(const Controller& controller, const LogicalDriveView& view) {
    std::vector<std::uint16_t> drives = DriveIndexes(controller, {view.drive->rebuildingDrive});
    if (!view.drive->rebuildingDrive.empty() && !drives.empty()) return drives;
    drives = DriveIndexes(controller, RebuildingHealedDrives(controller, *view.array, *view.drive));
    if (!drives.empty()) return drives;
    if (!view.rebuildingSpares.empty()) return view.rebuildingSpares;
    return DriveIndexes(controller, {RecoveryTarget(controller, *view.array)});
}

void SenseStatus(Request& r, Answer& a) {
    LogicalDriveView view;
    if (!Known(r, a, view)) return;
    const std::uint32_t units = MaximumPhysicalUnits(r.controller);
    std::vector<std::uint8_t> payload(Status::structureSize, 0);
    Payload::Typed<Status> s(payload.data(), payload.size());
    const std::uint8_t unitStatus = AnsweredUnitStatus(r.controller, view);
    s.set(Status::bUnitStatus, unitStatus);
    std::vector<std::uint16_t> active;
    for (const auto& spare : view.activeSpares) active.push_back(spare.first);
    PutDriveMap(s, Status::dwActiveSpareMap, Status::pbBigActiveSpareMap, Status::wOffsetToExtendedActiveSpareMap,
                kStatusActiveSpareMapAt, units, active);
    PutDriveMap(s, Status::dwDriveFailureMap, Status::pbBigDriveFailureMap, Status::wOffsetToExtendedDriveFailureMap,
                kStatusFailureMapAt, units, view.failed);
    // What each active spare replaces: a byte per drive up to 128 drives, a
    // word per drive beyond.
    for (const auto& spare : view.activeSpares) {
        if (spare.first < 32) s.setAt(Status::bSpareToReplaceMap, spare.first, spare.second & 0xFF);
        if (spare.first < 128) s.setAt(Status::pbBigSpareToReplaceMap, spare.first, spare.second & 0xFF);
        const std::size_t at = kStatusReplacedListAt + 2u * spare.first;
        if (units > 128 && at + 2 <= payload.size()) {
            payload[at] = static_cast<std::uint8_t>(spare.second & 0xFF);
            payload[at + 1] = static_cast<std::uint8_t>(spare.second >> 8);
        }
    }
    if (units > 128) s.set(Status::wOffsetToExtendedSpareToReplaceMap, kStatusReplacedListAt);
    // Progress: the blocks left, the drives being rebuilt and what replaces.
    const bool recovering = unitStatus == kUnitRecovering;
    const std::uint64_t left =
        recovering ? RecoveryBlocksLeft(r.controller, r.frame.unit, *view.drive) : view.drive->blocksLeft;
    s.set(Status::dwBlocksLeftToRecover, std::min<std::uint64_t>(left, 0xFFFFFFFFu));
    s.set(Status::qwBigBlocksLeftToRecover, left);
    s.set(Status::bSpareStatus, view.drive->spareStatus);
    s.set(Status::bMediaExchanged, view.drive->mediaExchanged ? 1 : 0);
    s.set(Status::bExpandFailure, view.drive->expandFailure ? 1 : 0);
    s.set(Status::bBigDriveRebuilding, 0xFF);
    s.set(Status::wExtendedDriveRebuilding, 0xFFFF);
    const std::vector<std::uint16_t> rebuilding = recovering ? RebuildingDrives(r.controller, view)
                                                             : DriveIndexes(r.controller, {view.drive->rebuildingDrive});
    if ((recovering || !view.drive->rebuildingDrive.empty()) && !rebuilding.empty()) {
        if (rebuilding.front() < 0xFF) s.set(Status::bBigDriveRebuilding, rebuilding.front());
        else s.set(Status::wExtendedDriveRebuilding, rebuilding.front());
        PutDriveMap(s, Status::dwReplacementDriveMap, Status::pbBigReplacementDriveMap,
                    Status::wOffsetToExtendedReplacementDriveMap, kStatusReplacementMapAt, units, rebuilding);
    }
    s.set(Status::dwTotalStructureLength, Status::structureSize);
    s.set(Status::dwFixedStructureLength, Status::structureSize);
    AnswerStructure(r, a, payload);
}

// Mirror levels pair the first half of the data drives with the second;
// triple mirrors put three drives in each set; RAID 50 and 60 spread them
// over their parity groups; entry i is the answer for drive index i.
std::uint16_t PairEntry(const LogicalDriveView& view, std::size_t position) {
    const std::string& raid = view.drive->raid;
    const std::size_t n = view.data.size();
    if (raid == "1" || raid == "10" || raid == "1+0") return view.data[(position + n / 2) % n];
    if (raid == "1ADM" || raid == "10ADM" || raid == "1TRIPLE" || raid == "10TRIPLE") return static_cast<std::uint16_t>(position / 3);
    const std::size_t groups = std::max<std::size_t>(view.drive->parityGroups, 1);
    const std::size_t perGroup = std::max<std::size_t>(n / groups, 1);
    return static_cast<std::uint16_t>(position / perGroup);
}

void SenseMirrorPairs(Request& r, Answer& a) {
    LogicalDriveView view;
    if (!Known(r, a, view)) return;
    std::vector<std::uint8_t> payload(Pairs::structureSize, 0);
    Payload::Typed<Pairs> p(payload.data(), payload.size());
    for (std::size_t i = 0; i < view.data.size(); ++i)
        p.setAt(Pairs::pwPairedDrive, view.data[i], PairEntry(view, i));
    p.set(Pairs::dwTotalStructureLength, Pairs::structureSize);
    p.set(Pairs::dwFixedStructureLength, Pairs::structureSize);
    AnswerStructure(r, a, payload);
}

} // namespace

std::uint8_t LogicalDriveUnitStatus(const LogicalDrive& drive) {
    if (drive.unitStatus) return drive.unitStatus;
    return drive.status ? UnitStatus(*drive.status) : 0;
}

std::uint8_t AnsweredUnitStatus(const Controller& controller, const LogicalDriveView& view) {
    const LogicalDrive& drive = *view.drive;
    // A recovery under way follows the drives it rebuilds from and onto.
    if (drive.healing && drive.unitStatus == 0) {
        const std::uint8_t fromDrives = UnitStatusFromDrives(controller, *view.array, drive);
        if (fromDrives == kUnitFailed || !drive.healedDrives.empty()) return fromDrives;
    }
    if (drive.unitStatus || drive.status) return LogicalDriveUnitStatus(drive);
    return view.failed.empty() ? kUnitOk : UnitStatusFromDrives(controller, *view.array, drive);
}

void StartRecovery(LogicalDrive& drive, const std::vector<std::string>& rebuilding) {
    drive.status = "Recovering";
    drive.unitStatus = 0;
    drive.healing = true;
    drive.healedDrives = rebuilding;
}

bool ViewLogicalDrive(const Controller& controller, std::uint16_t number, LogicalDriveView& view) {
    const LogicalDrive* drive = controller.FindLogicalDrive(static_cast<int>(number) + 1);
    if (drive == nullptr) return false;
    view = LogicalDriveView();
    view.drive = drive;
    for (const Array& array : controller.arrays)
        for (const LogicalDrive& ld : array.logicalDrives)
            if (&ld == drive) view.array = &array;
    if (view.array == nullptr) return false;
    view.data = DriveIndexes(controller, view.array->drives);
    view.spares = DriveIndexes(controller, view.array->spares);
    view.original = DriveIndexes(controller, drive->originalDrives);
    for (const std::string& location : view.array->drives) {
        const PhysicalDrive* d = controller.FindDrive(location);
        if (d == nullptr || d->state != "Failed") continue;
        view.failed.push_back(controller.DriveIndex(static_cast<std::size_t>(d - controller.drives.data())));
    }
    // The spares standing in for failed data drives.
    if (view.failed.empty()) return true;
    for (const SpareTakeover& t : ActiveSpares(controller, *view.array)) {
        const std::vector<std::uint16_t> pair = DriveIndexes(controller, {t.spare, t.failed});
        if (pair.size() != 2) continue;
        view.activeSpares[pair[0]] = pair[1];
        if (!t.rebuilt) view.rebuildingSpares.push_back(pair[0]);
    }
    return true;
}

std::vector<std::uint8_t> ModelConfiguration(const Controller& controller, std::uint16_t number, bool original) {
    std::vector<std::uint8_t> payload(Config::structureSize, 0);
    LogicalDriveView view;
    if (!ViewLogicalDrive(controller, number, view)) return payload;
    if (original && view.original.empty()) return payload;
    const std::uint32_t units = MaximumPhysicalUnits(controller);
    const std::vector<std::uint16_t>& data = original ? view.original : view.data;
    Payload::Typed<Config> c(payload.data(), payload.size());
    c.set(Config::wPhysicalDrives, data.size());
    c.set(Config::wAssignedDrives, data.size());
    c.set(Config::qwBigBlocksInLogicalDrive, view.drive->blocks);
    // The heads and sectors per track last set, the cylinders when they hold
    // the blocks exactly, else the most cylinders and the blocks in the big
    // count alone.
    typedef Payload::Layout::_DRIVE_PARAM_TABLE Table;
    Payload::Typed<Table> geometry = c.at(Config::logicalDriveParamTable);
    const std::uint64_t cylinder = std::uint64_t{view.drive->heads} * view.drive->sectorsPerTrack;
    const bool exact = cylinder != 0 && view.drive->blocks % cylinder == 0 && view.drive->blocks / cylinder < 0xFFFF;
    geometry.set(Table::bMaxHeads, view.drive->heads);
    geometry.set(Table::bSectorsPerTrack, view.drive->sectorsPerTrack);
    geometry.set(Table::wMaxCylinders, exact ? view.drive->blocks / cylinder : 0xFFFF);
    c.set(Config::wBlockSize, 512);
    c.set(Config::wOS, view.drive->os);
    c.set(Config::bNumberOfParityGroups, view.drive->parityGroups);
    PutRaid(c, *view.drive, data.size());
    c.set(Config::dwBlocksOnVolume, std::min<std::uint64_t>(view.drive->blocks, 0xFFFFFFFFu));
    c.set(Config::wDistributionBlocks, view.drive->stripSizeKiB * 2u);
    c.set(Config::dwSignature, Signature(view.drive->number));
    if (view.drive->mirrorPeer != 0) c.set(Config::dwOtherVolumeSignature, Signature(view.drive->mirrorPeer));
    if (view.drive->splitMirrorBackup) {
        c.set(Config::bVEKScratchPadLogicalDriveProperty, 0x02);
        c.set(Config::bBIOSDisableFlag, 0x02);
        c.set(Config::dwVEKScratchPadBackupTimestamp, view.drive->backupTimestamp.value_or(kBackupStamp));
    }
    if (view.drive->bigLogicalDrive)
        c.set(Config::bVEKScratchPadLogicalDriveProperty, c.value(Config::bVEKScratchPadLogicalDriveProperty) | 0x01);
    if (view.drive->hiddenFromBoot) c.set(Config::bBIOSDisableFlag, *view.drive->hiddenFromBoot ? 0x02 : 0);
    PutCachingPair(c, controller, *view.array, *view.drive);
    c.set(Config::bVEKScratchPadConfigModMajorVer, view.drive->configModVersion);
    PutDriveMap(c, Config::dwDriveAssignmentMap, Config::pbBigDriveAssignmentMap,
                Config::wOffsetToExtendedDriveAssignmentMap, kConfigDataMapAt, units, data);
    PutDriveMap(c, Config::dwSpareAssignmentMap, Config::pbBigSpareAssignmentMap,
                Config::wOffsetToExtendedSpareAssignmentMap, kConfigSpareMapAt, units, view.spares);
    if (!original && !view.original.empty()) c.set(Config::bConfigurationFlags, 0x02);
    const Extent extent = LogicalDriveExtent(*view.array, *view.drive);
    c.set(Config::dwDataOffset, extent.offset < 0xFFFFFFFFull ? extent.offset : 0xFFFFFFFFull);
    c.set(Config::qwExtendedOffsetToData, extent.offset);
    c.set(Config::dwBlocksPerDrive, extent.blocksPerDrive < 0xFFFFFFFFull ? extent.blocksPerDrive : 0xFFFFFFFFull);
    c.set(Config::qwExtendedBlocksPerDrive, extent.blocksPerDrive);
    c.set(Config::bVEKScratchPadVolumeAlignExponent, view.drive->alignExponent);
    if (view.array->roaming) c.set(Config::bMoreUnitFlags, 0x01);
    c.set(Config::dwTotalStructureLength, Config::structureSize);
    c.set(Config::dwFixedStructureLength, Config::structureSize);
    return payload;
}

void InstallLogicalDriveStatus(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(false, 0x50, [](Request& r, Answer& a) { SenseConfiguration(r, a, false); });
    e.RegisterBmic(false, 0x55, [](Request& r, Answer& a) { SenseConfiguration(r, a, true); });
    e.RegisterBmic(false, 0x12, SenseStatus);
    e.RegisterBmic(false, 0x5D, SenseMirrorPairs);
}

} // namespace Sim
