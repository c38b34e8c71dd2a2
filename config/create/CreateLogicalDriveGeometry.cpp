// The geometry of a new logical drive: RAID members, parity layout and
// initialisation, size and legacy geometry, and the questions the create
// path asks about spares, rapid parity initialisation, over-provisioning
// optimisation and boot records.

#include "config/create/WriteCreateLogicalDrive.h"

#include "config/create/CreateHelpers.h"
#include "config/create/CreateNames.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

using CreateHelpers::among;

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Mask = Interface::StorageMod;

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Payload::Layout::_DRIVE_PARAM_TABLE T;

const unsigned int kHeads = 255;
const unsigned char kDefaultSectors = 32;
const unsigned short kMaxLogicalVolumes = 32;

// What a RAID level writes: its fault tolerance code, and for grouped or
// ZUR levels the distribution mode and whether the parity groups and the
// consumed drives are written.
struct RaidMembers {
    const char* raid;
    unsigned short code;
    unsigned char distribution;   // 0: left as preset
    bool groups;
    int consumed;                 // -1: left; -2: n - d; otherwise the count
};
const RaidMembers kRaidMembers[] = {
    {LD::ATTR_VALUE_RAID_0, 0, 0, false, -1},     {LD::ATTR_VALUE_RAID_4, 1, 0, false, -1},
    {LD::ATTR_VALUE_RAID_1, 2, 0, false, -1},     {LD::ATTR_VALUE_RAID_10, 2, 0, false, -1},
    {LD::ATTR_VALUE_RAID_5, 3, 0, false, -1},     {LD::ATTR_VALUE_RAID_50, 3, 7, true, -2},
    {LD::ATTR_VALUE_RAID_51, 4, 0, false, -1},    {LD::ATTR_VALUE_RAID_61, 4, 0, false, -1},
    {LD::ATTR_VALUE_RAID_6, 5, 0, false, 2},      {LD::ATTR_VALUE_RAID_60, 5, 7, true, -2},
    {LD::ATTR_VALUE_RAID_1ZUR, 6, 2, false, -2},  {LD::ATTR_VALUE_RAID_10ZUR, 6, 2, false, -2},
};

struct TextCode {
    const char* text;
    unsigned char code;
};
const TextCode kDistributions[] = {
    {LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC, 0},
    {LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC, 1},
    {LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC, 2},
    {LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC, 3},
};
const TextCode kShifts[] = {
    {LD::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE, 0},
    {LD::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES, 4},
    {LD::ATTR_VALUE_PARITY_SHIFT_NEVER, 0x40},
};
const char* const kMirrorLevels[] = {LD::ATTR_VALUE_RAID_0,  LD::ATTR_VALUE_RAID_1,    LD::ATTR_VALUE_RAID_10,
                                     LD::ATTR_VALUE_RAID_1E, LD::ATTR_VALUE_RAID_1ZUR, LD::ATTR_VALUE_RAID_10ZUR};
const char* const kOptimisedInterfaces[] = {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD,
                                            PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};


template <std::size_t N>
unsigned char codeOf(const std::string& value, const TextCode (&table)[N], unsigned char otherwise) {
    for (const TextCode& row : table)
        if (value == row.text)
            return row.code;
    return otherwise;
}

bool allRPICapable(Schema::Array& array, const char* association) {
    Common::shared_ptr<Core::DeviceAssociation> drives = array.getAssociation(association);
    if (drives.get() == nullptr)
        return false;
    for (Core::DeviceList::iterator d = drives->beginDevice(); d != drives->endDevice(); ++d)
        if (!(*d)->hasAttributeAndIs(PD::ATTR_NAME_RPI_CAPABLE, PD::ATTR_VALUE_RPI_CAPABLE_TRUE))
            return false;
    return true;
}

} // namespace

void WriteCreateLogicalDrive::SetupRaidLevel(Schema::Array& array, ConfigPtr& block, std::string& raid) {
    raid = argument(LD::ATTR_NAME_RAID);
    const unsigned char groups = hasArgument(LD::ATTR_NAME_PARITY_GROUP_COUNT) ? Common::toByte(argument(LD::ATTR_NAME_PARITY_GROUP_COUNT)) : 1;
    const unsigned short n = static_cast<unsigned short>(array.dataDriveList().count());
    unsigned short d = 0;
    Schema::LogicalDrive::isDriveCountValidFor(raid, n, groups, d);
    Payload::Typed<L> f = Payload::typed(block);
    for (const RaidMembers& row : kRaidMembers) {
        if (raid != row.raid)
            continue;
        f.set(L::wFaultToleranceMode, row.code);
        if (row.distribution != 0)
            f.set(L::bDataDistributionMode, row.distribution);
        if (row.groups)
            f.set(L::bNumberOfParityGroups, groups);
        if (row.consumed == -2)
            f.set(L::wDrivesConsumedForFaultTolerance, n >= d ? n - d : 0);
        else if (row.consumed >= 0)
            f.set(L::wDrivesConsumedForFaultTolerance, static_cast<unsigned int>(row.consumed));
    }
}

void WriteCreateLogicalDrive::SetupAdvancedParity(ConfigPtr& block, const std::string& raid) {
    if (!Mask::GlobalCapabilityMaskClass::m_EnableExperimental || among(raid, kMirrorLevels))
        return;
    Payload::Typed<L> f = Payload::typed(block);
    if (hasArgument(LD::ATTR_NAME_PARITY_DISTRIBUTION))
        f.set(L::bParityDistributionMode, codeOf(argument(LD::ATTR_NAME_PARITY_DISTRIBUTION), kDistributions, 0));
    if (hasArgument(LD::ATTR_NAME_PARITY_SHIFT))
        f.set(L::bParityShiftFactor, codeOf(argument(LD::ATTR_NAME_PARITY_SHIFT), kShifts, 4));
}

void WriteCreateLogicalDrive::SetupParityInitializationMethod(Schema::Array&, ConfigPtr& block, const std::string&) {
    if (!hasArgumentAndIs(LD::ATTR_NAME_PARITY_INITIALIZATION_METHOD, LD::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID))
        return;
    Payload::Typed<L> f = Payload::typed(block);
    f.set(L::bFastParityInitialization, f.value(L::bFastParityInitialization) | 0x01);
}

unsigned long long WriteCreateLogicalDrive::GetMaxSize(Schema::Array& array, DevicePtr& controller, const std::string& raid) {
    const unsigned short n = static_cast<unsigned short>(array.dataDriveList().count());
    if (n == 0)
        return 0;
    const unsigned char groups = hasArgument(LD::ATTR_NAME_PARITY_GROUP_COUNT) ? Common::toByte(argument(LD::ATTR_NAME_PARITY_GROUP_COUNT)) : 1;
    unsigned short d = 0;
    // A level the drives cannot carry has no size.
    if (!Schema::LogicalDrive::isDriveCountValidFor(raid, n, groups, d))
        return 0;
    const unsigned long long free = Common::toQWord(array.getValueFor(SA::ATTR_NAME_FREE_BLOCKS));
    unsigned short blockSize = Common::toWord(array.getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    if (blockSize == 0)
        blockSize = 512;
    unsigned char sectors = kDefaultSectors;
    unsigned short stripe = 128;
    if (!m_isCachingVolume) {
        sectors = Common::toByte(argument(LD::ATTR_NAME_SECTORS));
        stripe = hasArgument(LD::ATTR_NAME_STRIPE_SIZE_KB)
                     ? static_cast<unsigned short>(Common::toQWord(argument(LD::ATTR_NAME_STRIPE_SIZE_KB)) * 1024 / blockSize)
                     : Common::toWord(argument(LD::ATTR_NAME_STRIPE_SIZE));
    }
    const Schema::ArrayController* access = dynamic_cast<const Schema::ArrayController*>(controller.get());
    if (access == nullptr)
        return 0;
    unsigned long long size = 0;
    Schema::LogicalDrive::MaxUserSize(access->over2TBSupport(), true, m_isCachingVolume, free, sectors, stripe, n, d, size,
                                      blockSize, false);
    return size;
}

bool WriteCreateLogicalDrive::SetupVolumeSize(ConfigPtr& block, DevicePtr controller, unsigned short& volumeCount,
                                              unsigned short configuredCount, unsigned long long largestSize,
                                              unsigned short blockSize, std::string& reason) {
    const unsigned char sectors = hasArgument(LD::ATTR_NAME_SECTORS) ? Common::toByte(argument(LD::ATTR_NAME_SECTORS)) : kDefaultSectors;
    const unsigned long long minimum = sectors == 63 ? 32130 : 32640;
    unsigned long long size = hasArgument(LD::ATTR_NAME_USEABLE_BLOCKS) ? Common::toQWord(argument(LD::ATTR_NAME_USEABLE_BLOCKS)) : 0;
    if (hasArgument(LD::ATTR_NAME_VOLUME_SIZE_KB))
        size = Common::toQWord(argument(LD::ATTR_NAME_VOLUME_SIZE_KB)) * 1024 / (blockSize != 0 ? blockSize : 512);
    const bool perVolume = hasArgumentAndIs(CLD::ATTR_NAME_USEABLE_BLOCKS_MODIFIER, CLD::ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME);
    if (hasArgument(CLD::ATTR_NAME_VOLUMES_TO_CREATE))
        volumeCount = Common::toWord(argument(CLD::ATTR_NAME_VOLUMES_TO_CREATE));
    const unsigned short maximum = controller.get() != nullptr && controller->hasAttribute(AC::ATTR_NAME_MAX_LOGICAL_VOLUMES)
                                       ? Common::toWord(controller->getValueFor(AC::ATTR_NAME_MAX_LOGICAL_VOLUMES))
                                       : kMaxLogicalVolumes;
    if (volumeCount == 0) {
        reason = CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_SMALL;
        return false;
    }
    if (!perVolume)
        size /= volumeCount;
    if (static_cast<int>(volumeCount) > static_cast<int>(maximum) - static_cast<int>(configuredCount)) {
        reason = CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_BIG;
        return false;
    }
    if (volumeCount * size > largestSize) {
        reason = CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG;
        return false;
    }
    if (size < minimum) {
        reason = CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL;
        return false;
    }
    // Sectors of 0 would divide by zero: no geometry for them.
    if (sectors == 0) {
        reason = CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL;
        return false;
    }
    Payload::Typed<L> f = Payload::typed(block);
    f.set(L::wOS, sectors == 32 ? 0xFD00 : 0xFE00);
    const unsigned long long cylinders = size / (static_cast<unsigned long long>(sectors) * kHeads);
    _DRIVE_PARAM_TABLE table;
    f.getBytes(L::logicalDriveParamTable, table.bytes, sizeof(table.bytes));
    if (cylinders <= Schema::LogicalDrive::MAX_CYLINDERS) {
        Schema::LogicalDrive::SetDriveParameterTable(table, kHeads, sectors, static_cast<unsigned short>(cylinders));
    } else {
        f.set(L::bVEKScratchPadLogicalDriveProperty, f.value(L::bVEKScratchPadLogicalDriveProperty) | 0x01);
        f.set(L::qwBigBlocksInLogicalDrive, size);
        Schema::LogicalDrive::SetDriveParameterTable(table, kHeads, sectors, Schema::LogicalDrive::MAX_CYLINDERS);
    }
    f.setBytes(L::logicalDriveParamTable, table.bytes, sizeof(table.bytes));
    return true;
}

bool WriteCreateLogicalDrive::AlignLogicalDriveOffset(Schema::Array& array, unsigned long long offset,
                                                      unsigned long long blocksPerDrive, unsigned int alignment,
                                                      unsigned short blockSize) {
    const unsigned long long free = Common::toQWord(array.getValueFor(SA::ATTR_NAME_FREE_BLOCKS));
    const unsigned long long next = Common::toQWord(array.getValueFor(SA::ATTR_NAME_NEXT_DATA_OFFSET));
    const unsigned long long units = blockSize != 0 ? alignment / blockSize : 0;
    // An alignment below one block rounds nothing.
    const unsigned long long rounded = units != 0 ? (offset + units - 1) / units * units : offset;
    const unsigned long long n = array.dataDriveList().count();
    if (rounded < next)
        return false;
    return n * (rounded - next) + n * blocksPerDrive <= free;
}

bool WriteCreateLogicalDrive::IsOPOSupported(Schema::Array& array, DevicePtr controller, bool&) {
    if (array.logicalDriveMap().count() != 0)
        return false;
    if (!among(array.getValueFor(SA::ATTR_NAME_INTERFACE), kOptimisedInterfaces))
        return false;
    return controller.get() != nullptr &&
           controller->hasAttributeAndIs(AC::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED,
                                         AC::ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_SUPPORTED_TRUE);
}

bool WriteCreateLogicalDrive::IsSpareSupportedForRAIDLevel(DevicePtr& controller, const ConfigPtr& block) {
    if (Payload::typed(block).value(L::wFaultToleranceMode) != 0)
        return true;
    return controller.get() != nullptr &&
           controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool WriteCreateLogicalDrive::IsRPIEnabled(const ConfigPtr& block) {
    return Payload::typed(block).value(L::bFastParityInitialization) != 0;
}

bool WriteCreateLogicalDrive::DoClearMBR(DevicePtr controller) {
    return controller.get() != nullptr && (controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL110) ||
                                           controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL111));
}

bool WriteCreateLogicalDrive::IsRPISupportedForCurrentConfig(Schema::Array& array, DevicePtr controller) {
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_ENHANCED_RPI_SUPPORTED, AC::ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE))
        return true;
    if (!controller->hasAttributeAndIs(AC::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
                                       AC::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE))
        return false;
    if (array.logicalDriveMap().count() != 0 || !array.hasAssociation(SA::ASSOCIATION_DATA_DRIVE) ||
        !allRPICapable(array, SA::ASSOCIATION_DATA_DRIVE))
        return false;
    return !array.hasAssociation(SA::ASSOCIATION_SPARE_DRIVE) || allRPICapable(array, SA::ASSOCIATION_SPARE_DRIVE);
}

} // namespace Operations
