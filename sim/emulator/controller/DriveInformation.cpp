// A drive's identify fields from its options, and the drive senses that
// read them again: Sense MNP Statistics (A0h), Get Extended Drive Data
// (84h) and Sense Drive Erase Progress (E5h).

#include "sim/emulator/controller/DriveInformation.h"

#include <algorithm>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;

const std::uint8_t kHealthyFlags = 0x03;
const std::uint32_t kDiskRpm = 7200;
const std::uint32_t kSolidStateRpm = 1;

// The drive a drive-addressed sense names: the number's low byte leads the
// address, its high byte is the unit's high byte.
const PhysicalDrive* Addressed(Request& r, std::uint16_t& number) {
    number = static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00));
    const int position = r.controller.DriveAt(number);
    return position < 0 ? nullptr : &r.controller.drives[static_cast<std::size_t>(position)];
}

void SenseMNPStatistics(Request& r, Answer& a) {
    typedef Payload::Layout::_SENSE_MNP_STATISTICS M;
    std::uint16_t number = 0;
    const PhysicalDrive* d = Addressed(r, number);
    if (d == nullptr) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);
        return;
    }
    std::vector<std::uint8_t> payload(M::structureSize, 0);
    Payload::Typed<M> m(payload.data(), payload.size());
    const DriveOptions& o = d->options;
    m.set(M::dwReferenceTime, o.mnpMinutes);
    m.set(M::dwPredictiveFailureErrors, o.mnpPredictive);
    m.set(M::qwSectorsRead, o.mnpSectorsRead);
    m.set(M::qwSectorsWritten, o.mnpSectorsWritten);
    m.set(M::wSpinRetries, o.mnpSpinRetries);
    AnswerStructure(r, a, payload);
}

void GetExtendedDriveData(Request& r, Answer& a) {
    typedef Payload::Layout::_EXTENDED_DRIVE_DATA E;
    std::uint16_t number = 0;
    const PhysicalDrive* d = Addressed(r, number);
    if (d == nullptr || (r.frame.address & 0xFF) != 1 || d->options.oemId != 1) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    std::vector<std::uint8_t> payload(E::structureSize, 0);
    Payload::Typed<E> e(payload.data(), payload.size());
    e.setBytes(E::pSKU, d->options.sku.data(), std::min<std::size_t>(d->options.sku.size(), E::pSKU.size));
    e.setBytes(E::pPartNumber, d->options.partNumber.data(), std::min<std::size_t>(d->options.partNumber.size(), E::pPartNumber.size));
    AnswerStructure(r, a, payload);
}

// One erase word a drive number from the scenario's offset (32 unless set,
// past the header), then one a logical drive at the end of the answer (no
// scenario erases a logical drive: they read idle). Drive words that would
// reach the logical ones are cut off.
void SenseDriveEraseProgress(Request& r, Answer& a) {
    typedef Payload::Layout::_ERASE_STATE E;
    const std::size_t kLogicalDrives = 64;
    const std::size_t kFixedLength = 32;
    std::vector<std::uint8_t> payload(E::structureSize, 0);
    Payload::Typed<E> e(payload.data(), payload.size());
    const Controller& c = r.controller;
    const std::size_t physicalAt = c.eraseStateOffset;
    const std::size_t logicalAt = payload.size() - 2 * kLogicalDrives;
    const std::size_t words = (logicalAt - physicalAt) / 2;
    e.set(E::wOffsetToPhysicalDriveEraseState, physicalAt);
    e.set(E::wMaximumPhysicalDevicesSupported, MaximumPhysicalUnits(c));
    e.set(E::wOffsetToLogicalDriveEraseState, logicalAt);
    e.set(E::wMaximumLogicalDevicesSupported, kLogicalDrives);
    e.set(E::dwFixedStructureLength, kFixedLength);
    for (std::size_t i = 0; i < c.drives.size(); ++i) {
        const std::size_t number = c.DriveIndex(i);
        if (number >= words) continue;
        const std::uint16_t w = c.drives[i].options.eraseWord;
        payload[physicalAt + 2 * number] = static_cast<std::uint8_t>(w);
        payload[physicalAt + 2 * number + 1] = static_cast<std::uint8_t>(w >> 8);
    }
    AnswerStructure(r, a, payload);
}

} // namespace

void PutDriveOptions(const PhysicalDrive& d, Payload::Typed<L>& id) {
    const DriveOptions& o = d.options;
    id.set(L::bDeviceFlags, o.deviceFlags ? *o.deviceFlags : (d.state == "Failed" ? 0 : kHealthyFlags));
    id.set(L::bMoreDeviceFlags, o.moreFlags);
    id.set(L::bEvenMoreDeviceFlags, o.evenMoreFlags);
    id.set(L::bYetMoreDeviceFlags, o.yetMoreFlags);
    // A predictive-failure count since the last reset marks the drive, an
    // erase state the controller holds sets the erase flag (bit 4).
    id.set(L::wExtraDeviceFlags,
           o.extraFlags | (o.mnpRecentPredictive != 0 ? 0x0600 : 0) | (d.controllerErase ? 0x0010 : 0));
    id.set(L::dwMiscDriveFlags, o.miscFlags);
    id.set(L::dwDriveFeatureFlags, o.featureFlags);
    id.set(L::dwRPM, o.rpm ? *o.rpm : (d.kind == DriveKind::HDD ? kDiskRpm : kSolidStateRpm));
    const std::vector<std::uint8_t> unique = o.uniqueId ? HexToBytes(*o.uniqueId) : std::vector<std::uint8_t>();
    id.setBytes(L::bDeviceUniqueID, unique.data(), unique.size());
    id.set(L::bTemperatureThreshold, o.temperatureThreshold);
    id.set(L::bDriveStamped, o.stamped);
    id.set(L::bLastFailureReason, o.lastFailure);
    id.set(L::bLogicalBlocksPerPhysicalBlockExponent, o.blockExponent);
    id.set(L::dwReservedBlocks, o.reservedBlocks);
    id.setText(L::sMinimumGoodFirmwareRevision, o.minimumFirmware);
    id.setBytes(L::bLongProductID, o.longProductId.data(), o.longProductId.size());
    id.setBytes(L::bLongBoxConnectorName, o.longBoxName.data(), o.longBoxName.size());
    id.set(L::bConnectorMode, o.connectorMode);
    if (o.connectors) {
        const std::vector<std::uint8_t> connectors = HexToBytes(*o.connectors);
        id.setBytes(L::bConnectorInfo, connectors.data(), connectors.size());
    }
    if (o.presentMap) id.set(L::bRedundantPathPresentMap, *o.presentMap);
    if (o.failureMap) id.set(L::bRedundantPathFailureMap, *o.failureMap);
    id.set(L::bDriveAuthentication, o.driveAuthentication);
    id.set(L::bTrivexCarrierAuthentication, o.carrierAuthentication);
    id.set(L::bTrivexCarrierApplicationVersion, o.carrierApplication);
    id.set(L::bTrivexCarrierBootloaderVersion, o.carrierBootloader);
    id.set(L::bEncryptionFlags, o.encryptionFlags);
    id.setText(L::sEncryptionKeyName, o.keyName);
    id.set(L::wDriveEncryptionFlags, o.driveEncryptionFlags);
    id.set(L::bSanitizeEraseSupport, o.sanitizeSupport);
    id.set(L::bSanitizePolicy, o.sanitizePolicy);
    id.set(L::wMaxOverwriteTime, o.overwriteTime);
    id.set(L::wMaxBlockEraseTime, o.blockEraseTime);
    id.set(L::wMaxCryptoEraseTime, o.cryptoTime);
    id.set(L::wDriveUnsupportedReason, o.unsupportedReason);
    id.set(L::wPowerOnHours, o.powerOnHours);
    id.set(L::wPercentEnduranceUsed, o.enduranceUsed);
    id.set(L::bExtendedDriveDataOEMID, o.oemId);
}

void InstallDriveInformation(Host& host) {
    host.Controllers().RegisterBmic(false, 0xA0, SenseMNPStatistics);
    host.Controllers().RegisterBmic(false, 0x84, GetExtendedDriveData);
    host.Controllers().RegisterBmic(false, 0xE5, SenseDriveEraseProgress);
}

} // namespace Sim
