// A physical drive's SSD endurance, sanitize capabilities and lock, the
// size of its reserved area and the record the creating controller left in
// its reserved information sector.

#include <cstdio>
#include <cstring>

#include "command/ModeLogCommands.h"
#include "command/ScsiPages.h"
#include "storage/operations/physical/PhysicalDriveReading.h"
#include "storage/operations/physical/RIS.h"
#include "storage/operations/physical/ReadExtendedInfo.h"
#include "storage/operations/physical/ReadPhysicalDriveInfo.h"
#include "storage/operations/commands/Sanitize.h"

namespace Operations {

using namespace PhysicalDriveReading;

namespace {

const char* const kGasGaugeInterfaces[] = {PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_INTERFACE_SAS_SSD,
                                           PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};
// Drivers under which the sanitize attributes are not offered.
const char* const kNoSanitizeDrivers[] = {"vexhba.sys", "qkvraid"};
const char* const kSanitizeLocks[] = {PD::ATTR_VALUE_SANITIZE_LOCK_NONE, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE,
                                      PD::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE};
const unsigned short kNoCryptoTime = 0xFFFF;

std::string percentText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// From the controller's identify data.
void publishGasGauge(Core::Device& drive, const Status& status) {
    const Payload::Typed<L> p = typed(status);
    const std::uint64_t extra = p.value(L::wExtraDeviceFlags);
    const bool supported = ControllerInfo::bit(extra, 10);
    postFlag(drive, PD::ATTR_NAME_EXINFO_SUPPORTED, supported);
    if (!supported)
        return;
    const std::uint64_t used = p.value(L::wPercentEnduranceUsed);
    const bool full = ControllerInfo::bit(used, 15);
    postFlag(drive, PD::ATTR_NAME_EXINFO_LOG_FULL, full);
    const std::uint64_t hours = p.value(L::wPowerOnHours);
    post(drive, PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, Conversion::toString(static_cast<unsigned int>(hours)));
    const bool trip = ControllerInfo::bit(extra, 9);
    postFlag(drive, PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, trip);
    double utilization = 0.0;
    if (!full) {
        utilization = static_cast<double>(used) / 100.0;
        post(drive, PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, percentText(utilization));
    }
    if (!trip)
        ReadExtendedInfo::PublishWearoutValues(utilization, hours, drive);
}

// From the drive's own log pages.
void publishDriveLogs(Schema::PhysicalDrive& drive, const std::string& interface) {
    double utilization = 0.0;
    unsigned short hours = 0;
    if (interface == PD::ATTR_VALUE_INTERFACE_SAS_SSD) {
        _SSMLOG_PAGE_11 media;
        std::memset(&media, 0, sizeof media);
        ReadSSMLogPage readMedia(media);
        if (readMedia(drive)) {
            utilization = media.bPercentageUsedEndurance;
            post(drive, PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, percentText(utilization));
        }
        _PDLOG_PAGE_15 scan;
        std::memset(&scan, 0, sizeof scan);
        ReadPDLogPage readScan(scan);
        if (readScan(drive)) {
            hours = static_cast<unsigned short>(static_cast<unsigned long long>(scan.dwValue8 / 60.0));
            post(drive, PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, Conversion::toString(static_cast<unsigned int>(hours)));
        }
    } else if (interface == PD::ATTR_VALUE_INTERFACE_SATA_SSD) {
        hours = static_cast<unsigned short>(ReadExtendedInfo::ReadStandardPagePowerOnHours(drive));
        utilization = ReadExtendedInfo::ReadStandardPageUsage(drive);
    } else {
        return;
    }
    if (utilization != 0.0 || hours != 0)
        ReadExtendedInfo::PublishWearoutValues(utilization, hours, drive);
}

} // namespace

void ReadPhysicalDriveInfo::publishEndurance(Schema::PhysicalDrive& drive, const Status& status, DevicePtr controller) {
    const std::string interface = drive.getValueFor(PD::ATTR_NAME_INTERFACE);
    if (!controller->hasAttributeAndIsTrue(AC::ATTR_NAME_GASGAUGE_SUPPORTED))
        publishDriveLogs(drive, interface);
    else if (isOneOf(interface, kGasGaugeInterfaces))
        publishGasGauge(drive, status);
}

void ReadPhysicalDriveInfo::publishSanitizeCapability(Core::Device& drive, const Status& status, DevicePtr controller,
                                                     Sanitize& sanitize) {
    if (isOneOf(controller->getValueFor(AC::ATTR_NAME_DRIVER_NAME), kNoSanitizeDrivers))
        return;
    if (!sanitize.mCanSanitize) {
        postFlag(drive, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, false);
        return;
    }
    const Payload::Typed<L> p = typed(status);
    std::string model(L::sDriveModel.size, '\0');
    p.getBytes(L::sDriveModel, &model[0], model.size());
    postFlag(drive, PD::ATTR_NAME_SANITIZE_WHITELISTED_DRIVE, sanitize.DriveIsInWhitelist(model));
    postFlag(drive, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, true);
    postFlag(drive, PD::ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED, sanitize.mCryptoScrambleSupported);
    postFlag(drive, PD::ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED, sanitize.mBlockEraseSupported);
    postFlag(drive, PD::ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED, sanitize.mOverwriteSupported);
    postFlag(drive, PD::ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED, sanitize.mUnrestrictedSupported);
    if (drive.getValueFor(PD::ATTR_NAME_PROTOCOL) == PD::ATTR_VALUE_PROTOCOL_SATA &&
        (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED) ||
         controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED))) {
        postFlag(drive, PD::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, sanitize.mFreezeLockSupported);
        postFlag(drive, PD::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED, sanitize.mAntiFreezeLockSupported);
        postFlag(drive, PD::ATTR_NAME_SANITIZE_LOCK_FREEZE_ERROR, sanitize.mFreezeLockError);
        postFlag(drive, PD::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_ERROR, sanitize.mAntiFreezeLockError);
        post(drive, PD::ATTR_NAME_SANITIZE_LOCK,
                sanitize.mLockState < 3 ? kSanitizeLocks[sanitize.mLockState] : PD::ATTR_VALUE_SANITIZE_LOCK_UNKNOWN);
    }
    if (sanitize.mEstimatedTime != 0)
        post(drive, PD::ATTR_NAME_SANITIZE_ESTIMATED_TIME, Core::AttributeValue(sanitize.mEstimatedTime));
    if (sanitize.mCryptoScrambleEstimatedTime != 0 && sanitize.mCryptoScrambleEstimatedTime != kNoCryptoTime)
        post(drive, PD::ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME,
                Core::AttributeValue(sanitize.mCryptoScrambleEstimatedTime));
}

void ReadPhysicalDriveInfo::publishReservedArea(Core::Device& drive, const Status& status) {
    const Payload::Typed<L> p = typed(status);
    const unsigned long long blocks = p.value(L::dwReservedBlocks);
    post(drive, PD::ATTR_NAME_RIS_BLOCKS, Conversion::toString(static_cast<unsigned int>(blocks)));
    post(drive, PD::ATTR_NAME_RIS_KB, Core::AttributeValue((p.value(L::wLogicalBlockSize) * blocks) >> 10));
}

void ReadPhysicalDriveInfo::publishReservedRecord(Schema::PhysicalDrive& drive) {
    RIS ris(&drive);
    if (!ris.IsValidRIS()) {
        store(drive, PD::ATTR_NAME_RIS_VALID, PD::ATTR_VALUE_RIS_VALID_FALSE);
        return;
    }
    store(drive, PD::ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER, ris.GetCtrlSerialNumber());
    store(drive, PD::ATTR_NAME_CREATING_CONTROLLER_DRIVE_BOX, Core::AttributeValue(ris.GetBoxIndex()));
    store(drive, PD::ATTR_NAME_CREATING_CONTROLLER_DRIVE_BAY, Core::AttributeValue(ris.GetBayInBox()));
    store(drive, PD::ATTR_NAME_CREATING_CONTROLLER_DRIVE_INDEX, Core::AttributeValue(ris.GetDriveIndex()));
    store(drive, PD::ATTR_NAME_RIS_VALID, PD::ATTR_VALUE_RIS_VALID_TRUE);
}

} // namespace Operations
