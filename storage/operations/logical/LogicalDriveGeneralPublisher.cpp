// The general attributes of a logical drive from its configuration block:
// signatures, RAID level and parity layout, stripe, data offset, boot
// support, name and identifier, backup time stamp, spare rebuild mode and
// the encryption-mixing warning.

#include <cstdio>
#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/InquiryCommands.h"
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
typedef Payload::Layout::_IDENTIFY_LOGICAL_DRIVE I;
using LogicalDriveInfo::decimal;
using LogicalDriveInfo::publishValue;
using LogicalDriveInfo::publishText;

struct Coded {
    unsigned int code;
    const char* value;
};
const Coded kParityShift[] = {
    {0, LD::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE},
    {4, LD::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES},
    {64, LD::ATTR_VALUE_PARITY_SHIFT_NEVER},
};
const char* const kParityDistribution[4] = {
    LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC, LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC,
    LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC, LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC,
};
// Levels without parity.
const char* const kNoParity[] = {LD::ATTR_VALUE_RAID_0, LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_10,
                                 LD::ATTR_VALUE_RAID_1E};

std::string parityShift(std::uint64_t factor) {
    for (const Coded& row : kParityShift)
        if (row.code == factor)
            return row.value;
    return LD::ATTR_VALUE_PARITY_SHIFT_UNKNOWN;
}

bool hasParity(const std::string& raid) {
    for (const char* level : kNoParity)
        if (raid == level)
            return false;
    return true;
}

bool allZero(const unsigned char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

std::string hexText(const unsigned char* bytes, std::size_t n) {
    std::string text;
    char digits[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

std::string twoDigits(unsigned int v) {
    return (v <= 9 ? "0" : "") + decimal(v);
}

// year-month-day hour:minute of a packed time stamp.
std::string backupTimestamp(std::uint32_t stamp) {
    return decimal(stamp >> 20) + "-" + twoDigits((stamp >> 16) & 0xFu) + "-" + twoDigits((stamp >> 11) & 0x1Fu) +
           " " + twoDigits((stamp >> 6) & 0x1Fu) + ":" + twoDigits(stamp & 0x3Fu);
}

void publishIdentifier(Schema::LogicalDrive& logicalDrive) {
    const unsigned short n = logicalDrive.logicalDriveNumber();
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(n);
    if (identify(logicalDrive)) {
        Payload::Typed<I> id = Payload::typed(identify.payload());
        unsigned char label[64] = {0};
        id.getBytes(I::sVolumeLabel, label, sizeof label);
        publishText(logicalDrive, LD::ATTR_NAME_LOGICAL_DRIVE_NAME, ReadLogicalDriveInfo::cleanLabel(label));
        unsigned char page83[16] = {0};
        id.getBytes(I::bPage83Identifier, page83, sizeof page83);
        if (!allZero(page83, sizeof page83))
            publishText(logicalDrive, LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, hexText(page83, sizeof page83));
    }
    if (logicalDrive.hasAttribute(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        return;
    _VolumeIdentifier identifier;
    std::memset(&identifier, 0, sizeof identifier);
    VolumeIdentification inquiry(identifier);
    if (inquiry(logicalDrive) && !allZero(identifier.bNAAIdentifier, sizeof identifier.bNAAIdentifier))
        publishText(logicalDrive, LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER,
                    hexText(identifier.bNAAIdentifier, sizeof identifier.bNAAIdentifier));
}

void publishMixingWarning(Schema::LogicalDrive& logicalDrive) {
    logicalDrive.Clear(AC::ATTR_NAME_ENCRYPTION_DORVEX_MIXING_WARNING);
    Common::shared_ptr<Core::Device> self = logicalDrive.getDevicePtr();
    Common::shared_ptr<Core::Device> array = Schema::findUp(self, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                            AR::ATTR_VALUE_TYPE_ARRAY);
    if (!array || !array->hasAttributeAndIs(AR::ATTR_NAME_ACCELERATION_MODE, AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH))
        return;
    if (!logicalDrive.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON))
        return;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(self);
    if (!controller || !controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_DORVEX_MIXING_SUPPORTED,
                                                      AC::ATTR_VALUE_ENCRYPTION_DORVEX_MIXING_SUPPORTED_FALSE))
        return;
    publishText(logicalDrive, AC::ATTR_NAME_ENCRYPTION_DORVEX_MIXING_WARNING,
                AC::ATTR_VALUE_ENCRYPTION_DORVEX_MIXING_WARNING_TRUE);
}

} // namespace

std::string ReadLogicalDriveInfo::cleanLabel(const unsigned char* label) {
    char buffer[65] = {0};
    bool trailing = label[63] == 0;
    for (int i = 63; i >= 0; --i) {
        const unsigned char b = label[i];
        if (b >= 32 && b <= 126) {
            buffer[i] = static_cast<char>(b);
            trailing = false;
        } else {
            buffer[i] = trailing ? '\0' : ' ';
        }
    }
    return std::string(buffer);
}

void ReadLogicalDriveInfo::publishGeneralInfo(Schema::LogicalDrive& logicalDrive, const Config& config) {
    Payload::Typed<C> c = Payload::typed(config);
    publishText(logicalDrive, LD::ATTR_NAME_SIGNATURE, decimal(c.value(C::dwSignature)));
    publishText(logicalDrive, LD::ATTR_NAME_SIGNATURE_OTHER, decimal(c.value(C::dwOtherVolumeSignature)));
    const std::uint64_t bios = c.value(C::bBIOSDisableFlag);
    LogicalDriveInfo::flag(logicalDrive, LD::ATTR_NAME_IS_VOLUME_HIDDEN, (bios & 0x02u) != 0);
    const unsigned char mix = static_cast<unsigned char>(c.value(C::bDriveTypeMixFlag));
    LogicalDriveInfo::flag(logicalDrive, LD::ATTR_NAME_DRIVE_MIX, mix == 1);
    publishValue(logicalDrive, LD::ATTR_NAME_DRIVE_MIX_FLAG, Core::AttributeValue(mix));

    const unsigned char distribution = static_cast<unsigned char>(c.value(C::bDataDistributionMode));
    const unsigned short consumed = static_cast<unsigned short>(c.value(C::wDrivesConsumedForFaultTolerance));
    const std::string raid = Schema::LogicalDrive::faultTolerance(
        static_cast<unsigned char>(c.value(C::wFaultToleranceMode) & 0xFFu), distribution, consumed);
    publishText(logicalDrive, LD::ATTR_NAME_RAID, raid);

    logicalDrive.Clear(LD::ATTR_NAME_PARITY_GROUP_COUNT);
    if (distribution == 7)
        publishValue(logicalDrive, LD::ATTR_NAME_PARITY_GROUP_COUNT,
                Core::AttributeValue(static_cast<unsigned char>(c.value(C::bNumberOfParityGroups))));

    const std::uint32_t stripeBlocks = static_cast<std::uint32_t>(c.value(C::wDistributionBlocks));
    publishValue(logicalDrive, LD::ATTR_NAME_STRIPE_SIZE, Core::AttributeValue(stripeBlocks));
    const std::uint32_t product = static_cast<std::uint32_t>(c.value(C::wBlockSize) * stripeBlocks);
    publishValue(logicalDrive, LD::ATTR_NAME_STRIPE_SIZE_KB, Core::AttributeValue(static_cast<std::uint32_t>(product >> 10)));

    unsigned long long dataOffset = 0;
    unsigned long long blocksPerDrive = 0;
    Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(logicalDrive.getDevicePtr(), config, dataOffset, blocksPerDrive);
    publishText(logicalDrive, LD::ATTR_NAME_DATA_OFFSET, decimal(dataOffset));
    publishText(logicalDrive, LD::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE, decimal(consumed));

    logicalDrive.Clear(LD::ATTR_NAME_PARITY_SHIFT);
    logicalDrive.Clear(LD::ATTR_NAME_PARITY_DISTRIBUTION);
    if (hasParity(raid)) {
        publishText(logicalDrive, LD::ATTR_NAME_PARITY_SHIFT, parityShift(c.value(C::bParityShiftFactor)));
        publishText(logicalDrive, LD::ATTR_NAME_PARITY_DISTRIBUTION,
                    kParityDistribution[c.value(C::bParityDistributionMode) & 0x3u]);
    }
    publishText(logicalDrive, LD::ATTR_NAME_BOOT_SUPPORT,
                (bios & 0x01u) != 0 ? LD::ATTR_VALUE_BOOT_SUPPORT_DISABLED : LD::ATTR_VALUE_BOOT_SUPPORT_ENABLED);
    if ((c.value(C::bConfigurationFlags) & 0x01u) != 0)
        logicalDrive.AddState(LD::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP);

    logicalDrive.Clear(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    publishIdentifier(logicalDrive);

    const std::uint32_t stamp = static_cast<std::uint32_t>(c.value(C::dwVEKScratchPadBackupTimestamp));
    if (stamp != 0)
        publishText(logicalDrive, LD::ATTR_NAME_BACKUP_TIMESTAMP, backupTimestamp(stamp));
    publishText(logicalDrive, "ATTR_NAME_SPARE_REBUILD_MODE",
                (c.value(C::bMoreUnitFlags) & 0x01u) != 0 ? "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"
                                                          : "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED");
    publishMixingWarning(logicalDrive);
}

} // namespace Operations
