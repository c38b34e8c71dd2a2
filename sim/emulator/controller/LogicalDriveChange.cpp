// Change logical drive configuration (54h): the block sent for a logical
// drive becomes its array and its place in the model. A block assigning no
// drive deletes the logical drive, and its array when that is left empty. A
// block that changes the drives moves or shrinks the whole array. A block
// naming a drive the controller lacks, sharing only some drives of another
// array, or placing a logical drive of the array past a drive's end or the
// logical drive over another is refused with ILLEGAL REQUEST and changes
// nothing.

#include <algorithm>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/controller/LogicalDriveChange.h"
#include "sim/emulator/controller/LogicalDriveExtent.h"
#include "sim/emulator/controller/LogicalDriveRemoval.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_DRIVE_PARAM_TABLE Table;

// The RAID level of a fault tolerance code: the level of the smallest drive
// count where the code names two, and whether the drives are in parity groups.
struct RaidName {
    std::uint16_t code;
    bool grouped;
    std::size_t smallest;
    const char* smallestName;
    const char* name;
};
const RaidName kRaidNames[] = {
    {0, false, 0, "", "0"},  {1, false, 0, "", "4"},  {2, false, 2, "1", "10"},       {3, false, 0, "", "5"},
    {3, true, 0, "", "50"},  {4, false, 0, "", "51"}, {5, false, 0, "", "6"},         {5, true, 0, "", "60"},
    {6, false, 3, "1ADM", "10ADM"},
};

// The logical drive status (12h) of an expansion in progress.
constexpr std::uint8_t kExpandingUnitStatus = 10;

// Locations of the drives at the indexes; false when one names no drive.
bool Locations(const Controller& c, const std::vector<std::uint16_t>& indexes, std::vector<std::string>& out) {
    for (std::uint16_t index : indexes) {
        const int position = c.DriveAt(index);
        if (position < 0) return false;
        out.push_back(c.drives[static_cast<std::size_t>(position)].Location());
    }
    return true;
}

bool SameDrives(std::vector<std::string> a, std::vector<std::string> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool SharesDrives(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (const std::string& location : a)
        if (std::find(b.begin(), b.end(), location) != b.end()) return true;
    return false;
}

// What the block asks of the logical drive.
struct Layout {
    std::vector<std::string> drives;
    std::vector<std::string> spares;
    std::string raid;
    std::uint8_t parityGroups = 0;
    std::uint32_t stripSizeKiB = 0;
    std::uint64_t blocks = 0;
    std::uint64_t offset = 0;
    std::uint8_t alignExponent = 0;
    std::uint8_t heads = 0;
    std::uint8_t sectorsPerTrack = 0;
    std::uint16_t os = 0;
    bool bigLogicalDrive = false;
};

bool Decode(const Controller& c, const std::vector<std::uint8_t>& block, const LogicalDrive& current, Layout& out) {
    Payload::Typed<Config> f(block.data(), block.size());
    const std::uint32_t units = MaximumPhysicalUnits(c);
    if (!Locations(c, MapIndexes(block, Config::pbBigDriveAssignmentMap.offset, Config::wOffsetToExtendedDriveAssignmentMap.offset, units), out.drives) ||
        !Locations(c, MapIndexes(block, Config::pbBigSpareAssignmentMap.offset, Config::wOffsetToExtendedSpareAssignmentMap.offset, units), out.spares))
        return false;
    out.raid = current.raid;
    const bool grouped = f.value(Config::bDataDistributionMode) == 7;
    for (const RaidName& row : kRaidNames)
        if (row.code == f.value(Config::wFaultToleranceMode) && row.grouped == grouped)
            out.raid = out.drives.size() == row.smallest ? row.smallestName : row.name;
    out.parityGroups = grouped ? static_cast<std::uint8_t>(f.value(Config::bNumberOfParityGroups)) : current.parityGroups;
    out.stripSizeKiB = static_cast<std::uint32_t>(f.value(Config::wDistributionBlocks) / 2);
    const Payload::Typed<Table> geometry = f.at(Config::logicalDriveParamTable);
    const std::uint64_t cylinders = geometry.value(Table::wMaxCylinders);
    out.heads = static_cast<std::uint8_t>(geometry.value(Table::bMaxHeads));
    out.sectorsPerTrack = static_cast<std::uint8_t>(geometry.value(Table::bSectorsPerTrack));
    // The big count carries the size when it is written; 65535 cylinders with
    // none is a table that holds the size itself.
    out.blocks = f.value(Config::qwBigBlocksInLogicalDrive) != 0
                     ? f.value(Config::qwBigBlocksInLogicalDrive)
                     : cylinders * out.heads * out.sectorsPerTrack;
    const std::uint64_t offset = f.value(Config::dwDataOffset);
    out.offset = offset == 0xFFFFFFFFull ? f.value(Config::qwExtendedOffsetToData) : offset;
    out.alignExponent = static_cast<std::uint8_t>(f.value(Config::bVEKScratchPadVolumeAlignExponent));
    out.os = static_cast<std::uint16_t>(f.value(Config::wOS));
    out.bigLogicalDrive = (f.value(Config::bVEKScratchPadLogicalDriveProperty) & 0x01) != 0;
    return out.stripSizeKiB != 0 && out.blocks != 0;
}

void Remove(Controller& c, int number) { RemoveLogicalDrive(c, number); }

bool Overlaps(const Array& array, const LogicalDrive& drive, const Extent& extent) {
    for (const LogicalDrive& other : array.logicalDrives) {
        if (other.number == drive.number) continue;
        const Extent e = LogicalDriveExtent(array, other);
        if (extent.offset < e.offset + e.blocksPerDrive && e.offset < extent.offset + extent.blocksPerDrive) return true;
    }
    return false;
}

// The model with the block applied; false when the controller refuses it.
bool Apply(Controller& c, int number, const std::vector<std::uint8_t>& block) {
    LogicalDrive* drive = c.FindLogicalDrive(number);
    if (drive == nullptr) return false;
    Layout layout;
    if (!Decode(c, block, *drive, layout)) return false;
    if (layout.drives.empty()) {
        Remove(c, number);
        c.Reindex();
        return true;
    }
    Array* home = nullptr;
    for (Array& array : c.arrays)
        for (const LogicalDrive& ld : array.logicalDrives)
            if (ld.number == number) home = &array;
    // A block that changes the drives of one logical drive moves or shrinks
    // its whole array: the other logical drives come along when they fit.
    Array* target = home;
    for (Array& array : c.arrays) {
        if (&array == home || !SharesDrives(layout.drives, array.drives)) continue;
        if (!SameDrives(layout.drives, array.drives)) return false;
        target = &array;
    }
    LogicalDrive changed = *drive;
    changed.raid = layout.raid;
    changed.parityGroups = layout.parityGroups;
    changed.stripSizeKiB = layout.stripSizeKiB;
    changed.blocks = layout.blocks;
    changed.alignExponent = layout.alignExponent;
    changed.heads = layout.heads;
    changed.sectorsPerTrack = layout.sectorsPerTrack;
    changed.os = layout.os;
    changed.bigLogicalDrive = layout.bigLogicalDrive;
    changed.configuration.clear();
    changed.dataOffset = layout.offset;
    changed.blocksPerDrive.reset();
    Array placed = *target;
    placed.drives = layout.drives;
    placed.spares = layout.spares;
    placed.logicalDrives.erase(std::remove_if(placed.logicalDrives.begin(), placed.logicalDrives.end(),
                                              [number](const LogicalDrive& ld) { return ld.number == number; }),
                               placed.logicalDrives.end());
    placed.logicalDrives.push_back(changed);
    // A change of the array's drives runs as an expansion on each logical
    // drive the scenario gives blocks to go, and finishes at once otherwise.
    if (!SameDrives(layout.drives, target->drives))
        for (LogicalDrive& ld : placed.logicalDrives)
            if (ld.transformationBlocksLeft != 0) {
                ld.unitStatus = kExpandingUnitStatus;
                ld.blocksLeft = ld.transformationBlocksLeft;
                ld.transformationBlocksLeft = 0;
            }
    const Extent extent = LogicalDriveExtent(placed, placed.logicalDrives.back());
    placed.logicalDrives.back().blocksPerDrive = extent.blocksPerDrive;
    for (const std::string& location : placed.drives) {
        const PhysicalDrive* d = c.FindDrive(location);
        if (d == nullptr) return false;
        for (const LogicalDrive& ld : placed.logicalDrives) {
            const Extent e = LogicalDriveExtent(placed, ld);
            if (e.offset + e.blocksPerDrive > d->blocks) return false;
        }
    }
    if (Overlaps(placed, changed, extent)) return false;
    if (target != home) Remove(c, number);
    // Found again: removing the logical drive may have removed its array.
    for (Array& array : c.arrays)
        if (array.id == placed.id) array = placed;
    c.Reindex();
    return true;
}

void ChangeConfiguration(Request& r, Answer& a) {
    const Command& cmd = r.command;
    if (cmd.data == nullptr || cmd.dataLength < kLogicalDriveConfigurationBytes) {
        InvalidField(a);
        return;
    }
    const int number = static_cast<int>(r.frame.unit) + 1;
    if (r.controller.FindLogicalDrive(number) == nullptr) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
        return;
    }
    const std::vector<std::uint8_t> block(cmd.data, cmd.data + kLogicalDriveConfigurationBytes);
    Controller trial = r.controller;
    if (!Apply(trial, number, block)) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    const bool saved = ChangeController(r, a, Touched::Model, [&](Controller& c) { return Apply(c, number, block); });
    if (saved) Good(a, cmd.dataLength);
}

} // namespace

void RemoveLogicalDrive(Controller& c, int number) {
    for (auto a = c.arrays.begin(); a != c.arrays.end(); ++a) {
        auto& lds = a->logicalDrives;
        lds.erase(std::remove_if(lds.begin(), lds.end(), [number](const LogicalDrive& ld) { return ld.number == number; }),
                  lds.end());
        if (lds.empty()) {
            c.arrays.erase(a);
            return;
        }
    }
}

bool ApplyLogicalDriveBlock(Controller& c, int number, const std::vector<std::uint8_t>& block) {
    return Apply(c, number, block);
}

void InstallLogicalDriveChange(Host& host) { host.Controllers().RegisterBmic(true, 0x54, ChangeConfiguration); }

bool BlockDataDrives(const Controller& c, const std::vector<std::uint8_t>& block, std::vector<std::string>& locations) {
    locations.clear();
    return Locations(c, MapIndexes(block, Config::pbBigDriveAssignmentMap.offset, Config::wOffsetToExtendedDriveAssignmentMap.offset,
                                   MaximumPhysicalUnits(c)),
                     locations);
}

} // namespace Sim
