#include "config/erase/ShrinkRules.h"

#include "config/TransformationNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;

typedef Common::shared_ptr<Core::Device> DevicePtr;

const unsigned long long ALL_ONES = ~0ull;
const unsigned short NO_COUNT = 0xFFFF;

// What one RAID level asks of the drive count. Parity levels give up
// parityPerGroup drives in each of their groups (one group unless grouped);
// mirror levels and RAID 0 store copies times the usable blocks.
struct LevelRule {
    const char* raid;
    unsigned short step;
    unsigned short minimum;
    unsigned int copies;
    unsigned int parityPerGroup;
    bool grouped;
    unsigned int groupMinimum; // drives each group keeps at the least
};

const LevelRule LEVELS[] = {
    {LD::ATTR_VALUE_RAID_0, 1, 1, 1, 0, false, 0},     {LD::ATTR_VALUE_RAID_1, 2, 2, 2, 0, false, 0},
    {LD::ATTR_VALUE_RAID_10, 2, 2, 2, 0, false, 0},    {LD::ATTR_VALUE_RAID_1ZUR, 3, 3, 3, 0, false, 0},
    {LD::ATTR_VALUE_RAID_10ZUR, 3, 3, 3, 0, false, 0}, {LD::ATTR_VALUE_RAID_5, 1, 3, 0, 1, false, 0},
    {LD::ATTR_VALUE_RAID_6, 1, 4, 0, 2, false, 0},     {LD::ATTR_VALUE_RAID_50, 0, 0, 0, 1, true, 3},
    {LD::ATTR_VALUE_RAID_60, 0, 0, 0, 2, true, 4},
};
// A level outside the rules: no blocks, step 1, a minimum no array reaches.
const LevelRule OTHER = {"", 1, NO_COUNT, 0, 0, false, 0};

const LevelRule& ruleOf(const DevicePtr& drive) {
    for (const LevelRule& rule : LEVELS)
        if (drive->hasAttributeAndIs(LD::ATTR_NAME_RAID, rule.raid))
            return rule;
    return OTHER;
}

unsigned short parityGroups(const DevicePtr& drive) {
    return Conversion::toNumber<unsigned short>(drive->getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT));
}

// Drives per parity group at the present count; 0 when there is no group
// or fewer drives than groups, a layout no shrink may start from.
unsigned short groupWidth(unsigned short groups, unsigned short driveCount) {
    return groups == 0 ? 0 : static_cast<unsigned short>(driveCount / groups);
}

unsigned short capCount(unsigned long long wide) { return wide > NO_COUNT ? NO_COUNT : static_cast<unsigned short>(wide); }

unsigned long long saturatingAdd(unsigned long long a, unsigned long long b) { return a > ALL_ONES - b ? ALL_ONES : a + b; }

unsigned long long saturatingMultiply(unsigned long long a, unsigned long long b) {
    return b != 0 && a > ALL_ONES / b ? ALL_ONES : a * b;
}

// The raw blocks one logical drive occupies on newCount drives; all ones
// when no data drive would remain, so no capacity test passes.
unsigned long long blocksFor(const DevicePtr& drive, unsigned short currentCount, unsigned short newCount,
                             bool removeParityGroups) {
    const LevelRule& rule = ruleOf(drive);
    const unsigned long long usable = Conversion::toNumber<unsigned long long>(drive->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    if (rule.copies != 0)
        return saturatingMultiply(usable, rule.copies);
    if (rule.parityPerGroup == 0)
        return 0;
    long long groups = 1;
    if (rule.grouped) {
        groups = parityGroups(drive);
        if (removeParityGroups) {
            const unsigned short width = groupWidth(static_cast<unsigned short>(groups), currentCount);
            if (width == 0)
                return ALL_ONES;
            groups = newCount / width;
        }
    }
    const long long dataDrives = static_cast<long long>(newCount) - static_cast<long long>(rule.parityPerGroup) * groups;
    if (dataDrives <= 0)
        return ALL_ONES;
    const unsigned long long d = static_cast<unsigned long long>(dataDrives);
    const unsigned long long perDrive = usable / d + (usable % d != 0 ? 1 : 0);
    return saturatingMultiply(perDrive, newCount);
}

// The smallest size of the devices below root of the drive type whose
// numbers are in the map and not in the exclusion; all ones without one.
unsigned long long smallest(const DevicePtr& root, const char* driveType, const PhysicalDriveMap& in,
                            const PhysicalDriveMap* excluded) {
    unsigned long long size = ALL_ONES;
    Core::DeviceList found;
    Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                     PD::ATTR_NAME_DRIVE_TYPE, driveType, found);
    for (const DevicePtr& device : found) {
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(device.get());
        if (drive == nullptr || (excluded != nullptr && excluded->isSet(drive->physicalDriveNumber())))
            continue;
        if (!in.isSet(drive->physicalDriveNumber()) || !device->hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS))
            continue;
        const unsigned long long blocks = Conversion::toNumber<unsigned long long>(device->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS));
        if (blocks < size)
            size = blocks;
    }
    return size;
}

} // namespace

namespace {

// The parity group count and the drives per group of a RAID 50 or 60
// logical drive at driveCount drives; width 0 admits no shrink.
struct GroupLayout {
    unsigned short groups;
    unsigned short width;
};

GroupLayout layoutOf(const DevicePtr& drive, unsigned short driveCount) {
    const unsigned short groups = parityGroups(drive);
    return {groups, groupWidth(groups, driveCount)};
}

} // namespace

unsigned short moduloDriveCount(DevicePtr logicalDrive, const unsigned short& driveCount, const bool& removeParityGroups) {
    const LevelRule& rule = ruleOf(logicalDrive);
    if (!rule.grouped)
        return rule.step;
    const GroupLayout layout = layoutOf(logicalDrive, driveCount);
    if (layout.width == 0)
        return 1;
    return removeParityGroups ? layout.width : layout.groups;
}

unsigned short minimumDriveCount(DevicePtr logicalDrive, const unsigned short& driveCount, const bool& removeParityGroups) {
    const LevelRule& rule = ruleOf(logicalDrive);
    if (!rule.grouped)
        return rule.minimum;
    const GroupLayout layout = layoutOf(logicalDrive, driveCount);
    if (layout.width == 0)
        return NO_COUNT;
    // Two groups of their present size, else every group at its level's least.
    return capCount(removeParityGroups ? 2ull * layout.width : 1ull * rule.groupMinimum * layout.groups);
}

unsigned long long totalBlocksForDriveCount(DevicePtr array, unsigned short currentDriveCount, unsigned short newDriveCount,
                                            const bool& removeParityGroups) {
    unsigned long long total = 0;
    Core::DeviceList drives = logicalDriveFinder(array);
    for (const DevicePtr& drive : drives)
        total = saturatingAdd(total, blocksFor(drive, currentDriveCount, newDriveCount, removeParityGroups));
    return total;
}

bool isSpareDriveSizeOK(const Schema::Array& array, DevicePtr searchRoot, const PhysicalDriveMap& removedDrives) {
    const unsigned long long data =
        smallest(searchRoot, PD::ATTR_VALUE_DRIVE_TYPE_DATA, array.dataDriveList(), &removedDrives);
    const unsigned long long spare = smallest(searchRoot, PD::ATTR_VALUE_DRIVE_TYPE_SPARE, array.spareDriveList(), nullptr);
    // No spare with a size leaves all ones, as large as anything.
    return spare >= data;
}
