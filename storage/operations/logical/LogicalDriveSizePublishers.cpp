// A logical drive's geometry, block counts and sizes, its full-stripe size
// and transformation fit, and (bottom-up) its type against its mirror peer.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/LogicalDriveProgress.h"
#include "storage/operations/logical/ReadLogicalDriveInfo.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG C;
typedef Payload::Layout::_DRIVE_PARAM_TABLE T;
using LogicalDriveInfo::decimal;
using LogicalDriveInfo::publishValue;
using LogicalDriveInfo::publishText;

std::uint64_t numberOf(const Common::shared_ptr<Core::Device>& device, const char* name) {
    return device ? Common::toQWord(device->getValueFor(name)) : 0;
}

Common::shared_ptr<Core::Device> arrayOf(Schema::LogicalDrive& logicalDrive) {
    return Schema::findUp(logicalDrive.getDevicePtr(), Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                          AR::ATTR_VALUE_TYPE_ARRAY);
}

// A multiplier the RAID rules make negative for too few drives counts as 0.
std::uint64_t unsignedMultiplier(long long m) { return m < 0 ? 0 : static_cast<std::uint64_t>(m); }

std::string peerType(Schema::LogicalDrive& logicalDrive, bool backup) {
    Common::shared_ptr<Core::Device> peer = ::mirrorPeerLogicalDriveFinder(logicalDrive.getDevicePtr());
    Schema::LogicalDrive* peerDrive = dynamic_cast<Schema::LogicalDrive*>(peer.get());
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(logicalDrive.getDevicePtr());
    const bool sibling = peerDrive != nullptr && controller && logicalDrive.isSplitMirrorSibling(controller, *peerDrive);
    if (!sibling)
        return backup ? LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN : LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    const bool hidden = peer->hasAttributeAndIs(LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE);
    const bool stamped = peer->hasAttribute(LD::ATTR_NAME_BACKUP_TIMESTAMP);
    if (backup) {
        const bool failed = peer->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED);
        return !hidden && !stamped && !failed ? LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP
                                              : LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
    }
    return hidden && stamped ? LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY : LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
}

} // namespace

void ReadLogicalDriveInfo::publishSizeInfo(Schema::LogicalDrive& logicalDrive, const Config& config) {
    Payload::Typed<C> c = Payload::typed(config);
    Payload::Typed<T> geometry = c.at(C::logicalDriveParamTable);
    publishText(logicalDrive, LD::ATTR_NAME_HEADS, decimal(geometry.value(T::bMaxHeads)));
    publishText(logicalDrive, LD::ATTR_NAME_SECTORS, decimal(geometry.value(T::bSectorsPerTrack)));
    publishText(logicalDrive, LD::ATTR_NAME_CYLINDERS, decimal(geometry.value(T::wMaxCylinders)));

    unsigned long long dataOffset = 0;
    unsigned long long blocksPerDrive = 0;
    Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(logicalDrive.getDevicePtr(), config, dataOffset, blocksPerDrive);
    publishText(logicalDrive, LD::ATTR_NAME_TOTAL_BLOCKS, decimal(blocksPerDrive * c.value(C::wAssignedDrives)));
    publishText(logicalDrive, LD::ATTR_NAME_BLOCKS_PER_DRIVE, decimal(blocksPerDrive));

    std::uint64_t usable = c.value(C::dwBlocksOnVolume);
    if (usable == 0xFFFFFFFFull)
        usable = c.value(C::qwBigBlocksInLogicalDrive);
    const std::uint64_t blockSize = c.value(C::wBlockSize);
    publishText(logicalDrive, LD::ATTR_NAME_BLOCK_SIZE, decimal(blockSize));
    publishValue(logicalDrive, LD::ATTR_NAME_USEABLE_BLOCKS, Core::AttributeValue(static_cast<unsigned long long>(usable)));
    publishValue(logicalDrive, LD::ATTR_NAME_VOLUME_SIZE_KB,
            Core::AttributeValue(static_cast<unsigned long long>((usable * blockSize) >> 10)));
    if ((c.value(C::bVEKScratchPadLogicalDriveProperty) & 0x01u) != 0)
        publishText(logicalDrive, LD::ATTR_NAME_IS_BIG_LOGICAL_DRIVE, LD::ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE);

    Common::shared_ptr<Core::Device> array = arrayOf(logicalDrive);
    const std::uint64_t alignment = numberOf(array, AR::ATTR_NAME_ALIGNMENT_SIZE);
    const std::uint64_t driveBlock = numberOf(array, AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE);
    LogicalDriveInfo::flag(logicalDrive, LD::ATTR_NAME_ALIGNED, alignment == 0 || (dataOffset * driveBlock) % alignment == 0);
}

void ReadLogicalDriveInfo::publishStripeInfo(Schema::LogicalDrive& logicalDrive, const Config& config) {
    logicalDrive.Clear(AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME);
    logicalDrive.Clear(AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME_KB);
    logicalDrive.Clear(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM);
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(logicalDrive.getDevicePtr());
    const std::uint64_t m = unsignedMultiplier(logicalDrive.GetUserFullStripeMultiplier(0, "", 0xFFFF));
    const std::uint64_t stripeKiB = Common::toQWord(logicalDrive.getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB));
    const std::uint64_t stripeBlocks = Common::toQWord(logicalDrive.getValueFor(LD::ATTR_NAME_STRIPE_SIZE));
    publishValue(logicalDrive, AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME,
            Core::AttributeValue(static_cast<unsigned long long>(stripeBlocks * m)));
    publishValue(logicalDrive, AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME_KB,
            Core::AttributeValue(static_cast<unsigned long long>(stripeKiB * m)));
    if ((Payload::typed(config).value(C::bVEKScratchPadLogicalDriveProperty) & 0x04u) != 0)
        return;
    const std::uint64_t cache = numberOf(controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB);
    if (cache == 0)
        return;
    const std::uint64_t t = logicalDrive.GetTransformationStripeMultiplier(0, "", 0xFFFF);
    LogicalDriveInfo::flag(logicalDrive, LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, cache < stripeKiB * t);
}

void ReadLogicalDriveInfo::publishLogicalDriveType(Schema::LogicalDrive& logicalDrive) {
    logicalDrive.Clear(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> read(logicalDrive.logicalDriveNumber());
    Core::OperationReturn own;
    DeviceCommandReturn::executeCommand(read, logicalDrive, own);
    const std::uint64_t property = Payload::typed(read.payload()).value(C::bVEKScratchPadLogicalDriveProperty);
    std::string type = LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    if ((property & 0x04u) != 0)
        type = LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE;
    else if (logicalDrive.hasAttribute(LD::ATTR_NAME_SIGNATURE) && logicalDrive.hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER))
        type = peerType(logicalDrive, (property & 0x02u) != 0);
    publishText(logicalDrive, LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, type);
}

} // namespace Operations
