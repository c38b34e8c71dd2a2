#include <ctime>

#include "foundation/host/Clock.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Schema {

namespace AC = Interface::StorageMod::ArrayController;

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Payload::Layout::_DRIVE_PARAM_TABLE T;

bool localNow(std::tm& out) {
    Common::Host::Clock& clock = Common::Host::clock();
    return clock.LocalTime(clock.Now(), out);
}

// The controller of the device's tree and whether it keeps data offsets
// beyond 32 bits.
bool extendedOffsets(DevicePtr device) {
    DevicePtr system = storageSystemFinder(device);
    if (!system.get())
        return false;
    DevicePtr controller = findFirstDown(system, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                         AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    return controller.get() &&
           controller->hasAttributeAndIs(AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                         AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
}

} // namespace

// The product fits 32 bits: at most 255 x 255 x 65534.
unsigned long long configuredBlocks(const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config) {
    Payload::Typed<L> fields = Payload::typed(config);
    Payload::Typed<T> table = fields.at(L::logicalDriveParamTable);
    const unsigned long long cylinders = table.value(T::wMaxCylinders);
    if (cylinders != 65535)
        return table.value(T::bSectorsPerTrack) * table.value(T::bMaxHeads) * cylinders;
    return fields.value(L::qwBigBlocksInLogicalDrive);
}

void LogicalDrive::Stamp(DevicePtr controller, const BMICDevice& bmicDevice, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config) {
    Payload::Typed<L> fields = Payload::typed(config);
    fields.set(L::bVEKScratchPadGUIMajorVer, 0);
    fields.set(L::bVEKScratchPadGUIMinorVer, 0);
    fields.set(L::bVEKScratchPadGUIOptions, 8);
    fields.set(L::bVEKScratchPadConfigModMajorVer, 4);

    LogicalDriveConfigSpareDriveMap spares(bmicDevice, config);

    const bool hasController = controller.get() != nullptr;
    const std::uint64_t moreUnitFlags = fields.value(L::bMoreUnitFlags);
    const std::uint64_t property = fields.value(L::bVEKScratchPadLogicalDriveProperty);
    const std::uint64_t bigBlocks = fields.value(L::qwBigBlocksInLogicalDrive);
    Payload::Typed<T> table = fields.at(L::logicalDriveParamTable);

    unsigned int version = 4;
    if (hasController && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT))
        version = 20;
    else if (hasController && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED))
        version = 19;
    else if (hasController && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION))
        version = 18;
    else if (hasController && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_4K_RAID_SUPPORTED))
        version = 17;
    else if (fields.value(L::bLUCacheWritePolicy) == 3)
        version = 16;
    else if (fields.value(L::bVEKScratchPadVolumeAlignExponent) != 0)
        version = 15;
    else if (hasController && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_SUPPORTED))
        version = 15;
    else if (moreUnitFlags & 0x08)
        version = 14;
    else if ((property & 0x04) || (moreUnitFlags & 0x01))
        version = 13;
    else if ((property & 0x02) || (fields.value(L::bFastParityInitialization) & 0x01))
        version = 11;
    else if (isGreaterThan2TiBPDDriveRequired(bmicDevice, config))
        version = 10;
    else if (bigBlocks > 4294967295ull)
        version = 9;
    else if (table.value(T::bSectorsPerTrack) == 32 && table.value(T::wMaxCylinders) == 65535 && bigBlocks != 0)
        version = 8;
    else if (spares.count() >= 2)
        version = 7;
    else if (bigBlocks != 0)
        version = 5;
    fields.set(L::bVEKScratchPadConfigModMajorVer, version);
}

unsigned int LogicalDrive::GenerateSignature(const unsigned short& v) {
    std::tm t;
    if (!localNow(t))
        return 0;
    return (static_cast<unsigned int>(t.tm_sec) & 0x3Fu) | ((static_cast<unsigned int>(t.tm_min) & 0x3Fu) << 6) |
           ((static_cast<unsigned int>(t.tm_hour) & 0x1Fu) << 12) | ((static_cast<unsigned int>(t.tm_mday) & 0x1Fu) << 17) |
           ((static_cast<unsigned int>(t.tm_mon) & 0x0Fu) << 22) | ((static_cast<unsigned int>(v) & 0x3Fu) << 26);
}

void LogicalDrive::GenerateBackupTimestamp(unsigned int& stamp) {
    stamp = 0;
    std::tm t;
    if (!localNow(t))
        return;
    stamp = (static_cast<unsigned int>(t.tm_min) & 0x3Fu) | ((static_cast<unsigned int>(t.tm_hour) & 0x1Fu) << 6) |
            ((static_cast<unsigned int>(t.tm_mday) & 0x1Fu) << 11) | ((static_cast<unsigned int>(t.tm_mon + 1) & 0x0Fu) << 16) |
            ((static_cast<unsigned int>(t.tm_year + 1900) & 0xFFFu) << 20);
}

void LogicalDrive::ReadDataOffsetAndBlocksPerDrive(DevicePtr device, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                                   unsigned long long& dataOffset, unsigned long long& blocksPerDrive) {
    Payload::Typed<L> fields = Payload::typed(config);
    dataOffset = fields.value(L::dwDataOffset);
    blocksPerDrive = fields.value(L::dwBlocksPerDrive);
    if (!extendedOffsets(device))
        return;
    if (dataOffset == 0xFFFFFFFFull)
        dataOffset = fields.value(L::qwExtendedOffsetToData);
    if (blocksPerDrive == 0xFFFFFFFFull)
        blocksPerDrive = fields.value(L::qwExtendedBlocksPerDrive);
}

void LogicalDrive::SetDataOffset(DevicePtr device, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                 const unsigned long long& dataOffset) {
    Payload::Typed<L> fields = Payload::typed(config);
    const bool extended = extendedOffsets(device);
    if (dataOffset < 0xFFFFFFFFull) {
        fields.set(L::dwDataOffset, dataOffset);
    } else if (extended) {
        fields.set(L::dwDataOffset, 0xFFFFFFFFull);
        fields.set(L::qwExtendedOffsetToData, dataOffset);
    } else if (dataOffset == 0xFFFFFFFFull) {
        fields.set(L::dwDataOffset, 0xFFFFFFFFull);
    }
}

bool LogicalDrive::isGreaterThan2TiBPDDriveRequired(const BMICDevice& bmicDevice,
                                                    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config) {
    Payload::Typed<L> fields = Payload::typed(config);
    LogicalDriveConfigDataDriveMap data(bmicDevice, config);
    const unsigned short n = static_cast<unsigned short>(data.count());
    const std::string level = faultTolerance(static_cast<unsigned char>(fields.value(L::wFaultToleranceMode) & 0xFF),
                                             static_cast<unsigned char>(fields.value(L::bDataDistributionMode)),
                                             static_cast<unsigned short>(fields.value(L::wDrivesConsumedForFaultTolerance)));
    unsigned short d = 0;
    isDriveCountValidFor(level, n, static_cast<unsigned short>(fields.value(L::bNumberOfParityGroups)), d);
    if (d == 0)
        return false;
    const unsigned long long blocks = configuredBlocks(config);
    const unsigned long long s = fields.value(L::wDistributionBlocks);
    if (s == 0)
        return false;
    const unsigned long long strips = blocks / s;
    unsigned long long perDrive = 0;
    if (strips % d == 0)
        perDrive = (blocks / (d * s)) * s + (blocks % s);
    else
        perDrive = (blocks / (d * s) + 1) * s;
    return (fields.value(L::qwExtendedOffsetToData) >> 32) != 0 || perDrive >= 4294967296ull;
}

} // namespace Schema
