#include "config/ShrinkRules.h"

#include "config/TransformationNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;

typedef Common::shared_ptr<Core::Device> DevicePtr;

enum Level { OTHER, RAID0, MIRROR, TRIPLE, RAID5, RAID6, RAID50, RAID60 };

Level levelOf(const DevicePtr& drive) {
    static const struct {
        const char* value;
        Level level;
    } levels[] = {{LD::ATTR_VALUE_RAID_0, RAID0},       {LD::ATTR_VALUE_RAID_1, MIRROR},       {LD::ATTR_VALUE_RAID_10, MIRROR},
                  {LD::ATTR_VALUE_RAID_1ZUR, TRIPLE},   {LD::ATTR_VALUE_RAID_10ZUR, TRIPLE},   {LD::ATTR_VALUE_RAID_5, RAID5},
                  {LD::ATTR_VALUE_RAID_6, RAID6},       {LD::ATTR_VALUE_RAID_50, RAID50},      {LD::ATTR_VALUE_RAID_60, RAID60}};
    for (const auto& row : levels)
        if (drive->hasAttributeAndIs(LD::ATTR_NAME_RAID, row.value))
            return row.level;
    return OTHER;
}

unsigned short parityGroups(const DevicePtr& drive) {
    return Conversion::toNumber<unsigned short>(drive->getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT));
}

// Truncating 16-bit division; a zero divisor gives 0 instead of stopping.
unsigned short divide(unsigned short a, unsigned short b) { return b == 0 ? 0 : static_cast<unsigned short>(a / b); }

unsigned long long ceilDivide(unsigned long long a, unsigned long long b) {
    if (b == 0)
        return 0;
    return a / b + (a % b != 0 ? 1 : 0);
}

// The smallest size of the devices below root of the drive type whose
// numbers are in the map and not in the exclusion; all ones without one.
unsigned long long smallest(const DevicePtr& root, const char* driveType, const PhysicalDriveMap& in,
                            const PhysicalDriveMap* excluded) {
    unsigned long long size = ~0ull;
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

unsigned short moduloDriveCount(DevicePtr logicalDrive, const unsigned short& driveCount, const bool& removeParityGroups) {
    switch (levelOf(logicalDrive)) {
    case MIRROR:
        return 2;
    case TRIPLE:
        return 3;
    case RAID50:
    case RAID60:
        return removeParityGroups ? divide(driveCount, parityGroups(logicalDrive)) : parityGroups(logicalDrive);
    default:
        return 1;
    }
}

unsigned short minimumDriveCount(DevicePtr logicalDrive, const unsigned short& driveCount, const bool& removeParityGroups) {
    const unsigned short groups = parityGroups(logicalDrive);
    const unsigned short twoGroups = static_cast<unsigned short>(2 * divide(driveCount, groups));
    switch (levelOf(logicalDrive)) {
    case RAID0:
        return 1;
    case MIRROR:
        return 2;
    case RAID5:
    case TRIPLE:
        return 3;
    case RAID6:
        return 4;
    case RAID50:
        return removeParityGroups ? twoGroups : static_cast<unsigned short>(3 * groups);
    case RAID60:
        return removeParityGroups ? twoGroups : static_cast<unsigned short>(4 * groups);
    default:
        return 0xFFFF;
    }
}

unsigned long long totalBlocksForDriveCount(DevicePtr array, unsigned short currentDriveCount, unsigned short newDriveCount,
                                            const bool& removeParityGroups) {
    unsigned long long total = 0;
    Core::DeviceList drives = logicalDriveFinder(array);
    for (const DevicePtr& drive : drives) {
        const unsigned long long usable = Conversion::toNumber<unsigned long long>(drive->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
        const unsigned short groups = removeParityGroups
                                          ? divide(newDriveCount, divide(currentDriveCount, parityGroups(drive)))
                                          : parityGroups(drive);
        int dataDrives = 0;
        switch (levelOf(drive)) {
        case RAID0:
            total += usable;
            continue;
        case MIRROR:
            total += 2 * usable;
            continue;
        case TRIPLE:
            total += 3 * usable;
            continue;
        case RAID5:
            dataDrives = newDriveCount - 1;
            break;
        case RAID6:
            dataDrives = newDriveCount - 2;
            break;
        case RAID50:
            dataDrives = newDriveCount - groups;
            break;
        case RAID60:
            dataDrives = newDriveCount - 2 * groups;
            break;
        default:
            continue;
        }
        total += ceilDivide(usable, static_cast<unsigned long long>(static_cast<long long>(dataDrives))) * newDriveCount;
    }
    return total;
}

bool isSpareDriveSizeOK(const Schema::Array& array, DevicePtr searchRoot, const PhysicalDriveMap& removedDrives) {
    const unsigned long long data =
        smallest(searchRoot, PD::ATTR_VALUE_DRIVE_TYPE_DATA, array.dataDriveList(), &removedDrives);
    const unsigned long long spare = smallest(searchRoot, PD::ATTR_VALUE_DRIVE_TYPE_SPARE, array.spareDriveList(), nullptr);
    // No spare with a size leaves all ones, as large as anything.
    return spare >= data;
}
