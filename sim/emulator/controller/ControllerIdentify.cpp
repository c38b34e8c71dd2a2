// Identify controller (BMIC 11h) and identify physical drive (BMIC 15h),
// answered from the scenario in the payload registry's layouts.

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/controller/ControllerPorts.h"
#include "sim/emulator/controller/DevicePaths.h"
#include "sim/emulator/controller/DriveInformation.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/controller/PeripheryIdentify.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

// Cuts from the end and never pads; callers that want a blank-filled field pass ' ' to setText
// themselves. A text of exactly size characters is returned whole.
std::string Fit(const std::string& text, std::size_t size) {
    return text.size() > size ? text.substr(0, size) : text;
}

// Copies what fits of the structure into the caller's buffer.
void Reply(Request& request, Answer& answer, const std::vector<std::uint8_t>& payload) {
    const Command& c = request.command;
    // The count answered is what fits, not what the structure holds: a caller with a 100-byte
    // buffer gets the first 100 bytes and a count of 100. Bytes of a larger buffer past the
    // structure are left as they were, and a null buffer is skipped while the answer stays good.
    std::uint32_t n = std::min<std::uint32_t>(c.dataLength, static_cast<std::uint32_t>(payload.size()));
    if (c.data != nullptr && n != 0) std::memcpy(c.data, payload.data(), n);
    Good(answer, n);
}

// Limits the emulated controller reports.
const std::size_t kMaximumLogicalDrives = kMaximumLogicalUnits;
const std::size_t kMaximumDrivesPerLogicalDrive = 128;

// bMoreControllerFlags: the controller reads and writes extended drive maps.
const std::uint8_t kExtendedDriveMapsFlag = 0x40;
// bMoreControllerFlags: the controller supports SAS.
const std::uint8_t kSasFlag = 0x20;

// Where the extended maps lie in the structure's reserved space.
const std::size_t kPresentMapAt = 544;
// The four maps start 128 bytes apart (544, 672, 800, 928), so each has room for 1024 device
// indexes before it would run into the next. Raising the number of drives beyond that means moving
// these offsets.
const std::size_t kExternalMapAt = 672;
const std::size_t kNonDiskMapAt = 800;

// Where the zoned-in map lies in the structure's reserved space.
const std::size_t kZonedMapAt = 928;

// The members only the diagnostic read decodes; the claimed map offsets
// replace those the maps were placed at.
void IdentifyDiagnosticFields(const IdentifyFields& f, Payload::Typed<Payload::Layout::_IDENTIFY_CONTROLLER>& id) {
    typedef Payload::Layout::_IDENTIFY_CONTROLLER L;
    id.set(L::bExpandDisableCode, f.expandDisableCode);
    // Adds to the flags IdentifyController has already put there instead of replacing them: with
    // extended maps and SAS set (0x60), a scenario value of 0x01 gives 0x61. A plain set would
    // lose those two bits.
    id.set(L::bMoreControllerFlags, id.value(L::bMoreControllerFlags) | f.moreControllerFlags);
    id.set(L::bSupportedRedundantControllerModes, f.supportedRedundantModes);
    id.set(L::bCurrentRedundantControllerMode, f.currentRedundantMode);
    id.set(L::bRedundantControllerStatus, f.redundantStatus);
    id.set(L::bRedundantFailureReason, f.redundantFailureReason);
    id.set(L::dwRebootReasons, f.rebootReasons);
    // Read back from the payload, so IdentifyController has to set this member before it calls
    // IdentifyDetails; otherwise the zoned map would be built for zero units.
    const std::uint32_t units = static_cast<std::uint32_t>(id.value(L::wMaximumPhysicalDevicesSupported));
    const std::vector<std::uint8_t> zoned = BitMap(f.zonedDrives, MapBytes(units));
    // The zoned map is written only above 128 units, with at least one zoned drive and with the
    // whole map inside the structure. In the other cases neither the bytes nor the offset are
    // touched here.
    if (units > 128 && !f.zonedDrives.empty() && kZonedMapAt + zoned.size() <= id.length()) {
        std::memcpy(id.data() + kZonedMapAt, zoned.data(), zoned.size());
        id.set(L::wOffsetToZonedInDriveMap, kZonedMapAt);
    }
    // Pairs each optional offset with its field. The struct holds references into the scenario's
    // fields, so it must not outlive this call. An offset given as 0 still counts as claimed,
    // because the test is for presence and not for value. Only the offset member changes; the
    // map's bytes stay where they were placed.
    const struct {
        const std::optional<std::uint16_t>& claimed;
        Payload::Field<L, Payload::Kind::WORD> field;
    } offsets[] = {{f.presentMapOffset, L::wOffsetToExtendedDrivePresentMap},
                   {f.externalMapOffset, L::wOffsetToExtendedExternalDriveMap},
                   {f.nonDiskMapOffset, L::wOffsetToExtendedNonDiskMap},
                   {f.zonedMapOffset, L::wOffsetToZonedInDriveMap}};
    for (const auto& o : offsets)
        if (o.claimed) id.set(o.field, *o.claimed);
}

// Flag words, structure lengths, texts and limits the scenario gives.
void IdentifyDetails(const IdentifyFields& f, Payload::Typed<Payload::Layout::_IDENTIFY_CONTROLLER>& id) {
    typedef Payload::Layout::_IDENTIFY_CONTROLLER L;
    id.set(L::dwYetMoreControllerFlags, f.yetMoreFlags);
    id.set(L::dwEvenMoreControllerFlags, f.evenMoreFlags);
    id.set(L::dwExtraControllerFlags, f.extraFlags);
    id.set(L::dwFixedStructureLength, f.fixedLength);
    id.set(L::dwTotalStructureLength, f.totalLength);
    id.set(L::bControllerFlags, f.controllerFlags);
    id.set(L::wTaskFlags, f.taskFlags);
    id.set(L::bRAID6Support, f.raid6Support);
    const std::vector<std::uint8_t> features = HexToBytes(f.features);
    id.setBytes(L::pbFeaturesSupported, features.data(), features.size());
    id.set(L::bCurrentControllerMode, f.currentMode);
    id.set(L::bPowerUpNVRAMFlags, f.powerUpNvramFlags);
    id.set(L::wFirmwareBuildNumber, f.buildNumber);
    id.setText(L::sFWTag, f.tag);
    id.setText(L::sPendingFirmwareVersion, f.pendingFirmware);
    id.setText(L::sFamilyID, f.familyId);
    id.setText(L::sPartNumber, f.partNumber);
    id.setText(L::sFirmwareCompileTimeStamp, f.compileStamp);
    id.setText(L::sDDFFVersion, f.ddffVersion);
    // The count taken from the arrays stands unless the scenario gives one, which lets a scenario
    // report a number that differs from its own logical drives. The extended count below follows
    // the same rule on its own, so the two can disagree.
    if (f.configuredLogicalDrives) id.set(L::bConfiguredLogicalDrives, *f.configuredLogicalDrives);
    id.set(L::wMinRAID01StripSize, f.minStrip01);
    id.set(L::wMinParityStripSize, f.minStripParity);
    id.set(L::wMaximumRAID01StripeSize, f.maxStripe01);
    id.set(L::wMaximumRAID45StripeSize, f.maxStripe45);
    id.set(L::wMaximumRAID6StripeSize, f.maxStripe6);
    id.set(L::bPCIEGeneration, f.pcieGeneration);
    id.set(L::bPCIEWidth, f.pcieWidth);
    id.set(L::bSwappedCableFlags, f.swappedCableFlags);
    id.set(L::bMoreSwappedCableFlags, f.moreSwappedCableFlags);
    id.set(L::wYetMoreSwappedCableFlags, f.yetMoreSwappedCableFlags);
    id.set(L::dwMaximumSafeFullStripeSizeMB, f.maxSafeFullStripeMB);
    if (f.extendedLogicalUnitCount) id.set(L::wExtendedLogicalUnitCount, *f.extendedLogicalUnitCount);
    // Runs after the maps have been placed, so that a claimed offset has the last word.
    IdentifyDiagnosticFields(f, id);
}

// Builds the answer in three layers: a zeroed structure, then values derived from the model, then
// the scenario's identify fields through IdentifyDetails. The order matters, since later layers
// override or add to earlier ones.
void IdentifyController(Request& r, Answer& a) {
    typedef Payload::Layout::_IDENTIFY_CONTROLLER L;
    const Controller& c = r.controller;
    // Checked before anything is built, so a failing identify leaves the caller's buffer
    // untouched.
    if (c.identifyFails) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);   // internal target failure
        return;
    }
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    Payload::Typed<L> id(payload.data(), payload.size());
    std::size_t logical = 0;
    for (const Array& array : c.arrays) logical += array.logicalDrives.size();
    // Clamped to what one byte holds, as a wrapped count would look like a small one: 300 logical
    // drives read as 255 here and as 300 in the word below, which has its own limit of 65535.
    id.set(L::bConfiguredLogicalDrives, std::min<std::size_t>(logical, 255));
    id.set(L::wExtendedLogicalUnitCount, std::min<std::size_t>(logical, 0xFFFF));
    std::string firmware = Fit(c.firmware, L::sRAMFirmwareRev.size);
    id.setText(L::sRAMFirmwareRev, firmware, ' ');
    id.setText(L::sROMFirmwareRev, firmware, ' ');
    // Drive maps: one bit per device index, external drives in their own
    // map, the devices of the tape category in the non-disk map.
    std::unordered_set<std::string> externalBoxes;
    // A box number alone is not unique, since two ports can each have a box 1, so the key joins
    // both. The colon keeps port "1" box 12 ("1:12") apart from port "11" box 2 ("11:2").
    for (const Enclosure& e : c.enclosures)
        if (e.External()) externalBoxes.insert(e.port + ":" + std::to_string(e.box));
    std::vector<std::uint16_t> present, external, nonDisk;
    for (std::size_t i = 0; i < c.drives.size(); ++i) {
        const PhysicalDrive& d = c.drives[i];
        // A removed drive is left out of the maps but keeps its place in the list. DriveIndex is
        // asked with the position in the full list, so the bits of the drives after it do not
        // shift.
        if (d.Removed()) continue;
        // The present map takes in every drive not removed; an external drive or a tape device is
        // listed here and in its own map as well.
        present.push_back(c.DriveIndex(i));
        if (externalBoxes.count(d.port + ":" + std::to_string(d.box))) external.push_back(c.DriveIndex(i));
        if (d.tape) nonDisk.push_back(c.DriveIndex(i));
    }
    // One number sizes the three maps and is also reported as the physical device limit, so a host
    // reading the maps by that limit sees the size they were built for.
    const std::uint32_t units = MaximumPhysicalUnits(c);
    PutDriveMap(id, L::dwDrivePresentMap, L::pbBigDrivePresentMap, L::wOffsetToExtendedDrivePresentMap, kPresentMapAt,
                units, present);
    PutDriveMap(id, L::dwExternalDriveMap, L::pbBigExternalDriveMap, L::wOffsetToExtendedExternalDriveMap,
                kExternalMapAt, units, external);
    PutDriveMap(id, L::dwNonDiskMap, L::pbBigNonDiskMap, L::wOffsetToExtendedNonDiskMap, kNonDiskMapAt, units, nonDisk);
    id.set(L::dwBoardID, c.BoardId());
    id.set(L::wDaughterboardSizeInMB, c.cacheSizeMiB);
    id.set(L::bCacheBatteryCount, c.battery.present ? 1 : 0);
    id.set(L::wMaximumLogicalDevicesSupported, kMaximumLogicalDrives);
    id.set(L::wMaximumPhysicalDevicesSupported, units);
    id.set(L::bMoreControllerFlags, (c.extendedDriveMaps ? kExtendedDriveMapsFlag : 0) | (c.sas ? kSasFlag : 0));
    id.set(L::wMaximumPhysicalDrivesPerLogicalUnit, kMaximumDrivesPerLogicalDrive);
    id.set(L::bEnclosureCount, std::min<std::size_t>(c.enclosures.size(), 255));
    id.set(L::bExpanderCount, c.expander ? 1 : 0);
    id.set(L::bPCISlot, static_cast<std::uint64_t>(c.slot));
    id.set(L::wExtendedPCISlot, static_cast<std::uint64_t>(c.slot));
    id.set(L::bDrivesPerBus, c.drivesPerBus);
    id.setText(L::sVendorID, Fit(c.identify.vendorId, L::sVendorID.size), ' ');
    id.setText(L::sProductID, Fit(c.productId, L::sProductID.size), ' ');
    id.set(L::wPCIVendorID, c.pci.vendor);
    id.set(L::wPCIDeviceID, c.pci.device);
    id.set(L::wPCISSVendorID, c.pci.subvendor);
    id.set(L::wPCISSDeviceID, c.pci.subdevice);
    // Encryption: bit 0 enabled, the state in the next byte, unless the
    // scenario gives the whole word.
    id.set(L::dwEncryptionStatus, c.encryption.statusWord.value_or((c.encryption.enabled ? 1u : 0u) |
                                                                   (static_cast<std::uint32_t>(c.encryption.state) << 8)));
    // Comes after the derived values so that the scenario's own logical drive counts, flags and
    // map offsets win over them.
    IdentifyDetails(c.identify, id);
    Reply(r, a, payload);
}

// The identify answer's device type of a drive: 1 SATA, 2 SAS, 9 NVMe.
std::uint8_t DeviceType(const PhysicalDrive& d) {
    // The interface text must match exactly, case included. Any other text falls back on the
    // drive's kind, which can only give 9 or 2, so a drive is reported as SATA solely through its
    // interface text.
    static const std::pair<const char*, std::uint8_t> types[] = {{"SATA", 1}, {"SAS", 2}, {"NVMe", 9}};
    for (const auto& t : types)
        if (d.interface == t.first) return t.second;
    return d.kind == DriveKind::NVMe ? 9 : 2;
}

void IdentifyPhysicalDrive(Request& r, Answer& a) {
    typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;
    // Drive number: low byte in the address's top byte, high byte in the unit's high byte.
    std::uint16_t number = static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00));
    const Controller& c = r.controller;
    int position = c.DriveAt(number);
    // Drives are looked up first, so a number that belongs to a drive never reaches the periphery.
    // When IdentifyPeriphery returns true it has dealt with the request and nothing more may be
    // written to the answer.
    if (position < 0 && IdentifyPeriphery(r, a, number)) return;
    if (position < 0) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
        return;
    }
    const PhysicalDrive& d = c.drives[static_cast<std::size_t>(position)];
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    Payload::Typed<L> id(payload.data(), payload.size());
    id.set(L::wLogicalBlockSize, d.blockSize);
    // The 32-bit count sticks at its maximum instead of wrapping: a drive of 0x100000001 blocks
    // would otherwise show as one block. The 64-bit member below carries the true count.
    id.set(L::dwTotalBlocks, d.blocks > 0xFFFFFFFFull ? 0xFFFFFFFFull : d.blocks);
    id.set(L::qwBIGTotalBlockCount, d.blocks);
    id.setText(L::sDriveModel, Fit(d.model, L::sDriveModel.size), ' ');
    id.setText(L::sDriveSerialNumber, Fit(d.serial, L::sDriveSerialNumber.size), ' ');
    id.setText(L::sDriveFirmwareRevision, Fit(d.firmware, L::sDriveFirmwareRevision.size));
    id.setText(L::sPhysicalPort, Fit(d.port, L::sPhysicalPort.size));
    PutPaths(id, d.paths, d.activePath, d.port);
    // Box numbers are reported for the first eight paths; further paths are ignored here.
    for (std::size_t i = 0; i < d.paths.size() && i < 8; ++i)
        id.setAt(L::bMultiPathBox, static_cast<unsigned int>(i), static_cast<std::uint64_t>(d.paths[i].box));
    id.set(L::bPhysicalBox, static_cast<std::uint64_t>(d.box));
    id.set(L::bPhysicalBay, static_cast<std::uint64_t>(d.bay));
    id.set(L::bDeviceType, DeviceType(d));
    std::vector<std::uint8_t> wwid = d.wwid ? HexToBytes(*d.wwid) : std::vector<std::uint8_t>();
    // Covers both a drive without a WWID in the scenario and one whose text decodes to no bytes;
    // either way the drive reports the one DriveWwid gives.
    if (wwid.empty()) {
        std::array<std::uint8_t, 8> reported = DriveWwid(d);
        wwid.assign(reported.begin(), reported.end());
    }
    // A WWID longer than the member is cut to its first bytes, so it cannot spill into the next
    // member.
    id.setBytes(L::bWWID, wwid.data(), std::min<std::size_t>(wwid.size(), L::bWWID.size));
    id.set(L::bCurrentTemperature, d.temperature);
    id.set(L::bMaximumTemperature, d.maximumTemperature);
    id.set(L::qwRISStartingLBA, d.risStart);
    id.set(L::dwRISSize, d.risBlocks);
    id.set(L::bZJMSupport, d.zjm);
    const std::vector<std::uint8_t> connectors = ConnectorInfo(c, d);
    id.setBytes(L::bConnectorInfo, connectors.data(), connectors.size());
    PutPhys(d.phys, d.phyCount, id);
    PutDriveOptions(d, id);
    Reply(r, a, payload);
}

} // namespace

// Both are registered with false, as the sense commands are, where set commands use true. Neither
// keeps an earlier handler for its opcode, so every request is answered here or by
// IdentifyPeriphery.
void InstallControllerIdentify(Host& host) {
    host.Controllers().RegisterBmic(false, 0x11, IdentifyController);
    host.Controllers().RegisterBmic(false, 0x15, IdentifyPhysicalDrive);
}

} // namespace Sim
