/*
 * Refreshes the attributes of a physical drive from the status block its controller returns for
 * it. visit finds the controller, fetches the block once and hands it to a series of publishers,
 * each turning some of its fields into attributes. The drive is also the shared state between
 * them: the interface type and the serial number are stored by one step and read back by a later
 * one, so their order matters. Identity data is published only when the identify command
 * succeeded. One further command goes to the drive itself, for the serial number that is compared
 * with the controller's.
 */
#include "storage/operations/physical/ReadPhysicalDriveInfo.h"

#include <cstring>

#include "command/InquiryCommands.h"
#include "command/ScsiPages.h"
#include "storage/schema/StoragePresPhysicalDrive.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/physical/PhysicalDriveReading.h"
#include "storage/operations/commands/Sanitize.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using namespace PhysicalDriveReading;

// Attributes a visit may rightly leave out, removed before anything else.
const char* const kClearedFirst[] = {
    PD::ATTR_NAME_ERASE_STATUS,
    PD::ATTR_NAME_ERASE_PATTERN,
    PD::ATTR_NAME_ERASE_PERCENT_COMPLETE,
    PD::ATTR_NAME_SANITIZE_ESTIMATED_TIME,
    PD::ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME,
    AC::ATTR_NAME_ZJM_SUPPORT,
    PD::ATTR_NAME_CURRENT_TEMPERATURE,
    PD::ATTR_NAME_TEMPERATURE_THRESHOLD,
    PD::ATTR_NAME_MAXIMUM_TEMPERATURE,
    PD::ATTR_NAME_BOOT_TARGET,
};

// Write-buffer modes by their bit of the drive flags word.
const std::pair<const char*, unsigned int> kWriteBufferModes[] = {
    {PD::ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D, 2},
    {PD::ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_E, 3},
    {PD::ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_7, 4},
    {PD::ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_5, 5},
};

const char* const kNvmeInterfaces[] = {PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K,
                                       PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};

// The one model whose early firmware the controller does not name a
// minimum for.
const char kOldFirmwareModel[] = "ATA     KX4000TRNVP";
const char* const kOldFirmware[] = {"QRG1", "QRG2", "QRG3"};
const char kOldFirmwareMinimum[] = "QRG6";
const char kNoMaximumTemperatureVendor[] = "Quask";

// The serial number checked against the drive's unit serial number page,
// and the firmware measured against the controller's minimum.
void publishSerialAndFirmware(Schema::PhysicalDrive& drive, const Status& status) {
    // Has to run before the comparison: the page's serial number comes back only as an attribute
    // on the drive, not as a return value.
    ReadPhysicalDriveInfo::GetVPDPage80(drive.getDevicePtr());
    const bool same = drive.getValueFor(PD::ATTR_NAME_SERIAL_NUMBER) == drive.getValueFor(PD::ATTR_NAME_VPD80_SERIAL_NUMBER);
    post(drive, PD::ATTR_NAME_SERIAL_NUMBER_MISMATCH,
            same ? PD::ATTR_VALUE_SERIAL_NUMBER_MISMATCH_FALSE : PD::ATTR_VALUE_SERIAL_NUMBER_MISMATCH_TRUE);
    const Payload::Typed<L> p = typed(status);
    const std::string model = Common::Trim(p.text(L::sDriveModel));
    const std::string firmware = Common::Trim(p.text(L::sDriveFirmwareRevision));
    std::string minimum = Common::Trim(p.text(L::sMinimumGoodFirmwareRevision));
    // Applies only when the controller named no minimum. The listed model with QRG2 gets QRG6 as
    // its minimum and so requires an update; with a revision not in the list it gets no minimum at
    // all.
    if (minimum.empty() && model == kOldFirmwareModel && isOneOf(firmware, kOldFirmware))
        minimum = kOldFirmwareMinimum;
    bool update = false;
    if (!minimum.empty()) {
        post(drive, PD::ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION, minimum);
        // Plain string order on the trimmed texts. A drive already at the minimum needs no update.
        update = firmware < minimum;
    }
    // Published in every case, so a drive without a known minimum reads as not requiring an
    // update.
    post(drive, PD::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE,
            update ? PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE : PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_FALSE);
}

} // namespace

ReadPhysicalDriveInfo::ReadPhysicalDriveInfo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadPhysicalDriveInfo::~ReadPhysicalDriveInfo() {}

std::string ReadPhysicalDriveInfo::nameImpl() const { return PD::OPERATION_READ_PHYSICAL_DRIVE_INFO; }

unsigned int ReadPhysicalDriveInfo::eTypeImpl() const { return TYPE_READ; }

// The 32-bit count stands at FFFFFFFFh when a drive has more blocks than it can hold, about 2 TiB
// with 512-byte blocks. Only then, and only if the controller supports such drives, is the 64-bit
// field used; without that support FFFFFFFFh itself is returned.
unsigned long long ReadPhysicalDriveInfo::totalBlocks(const Status& status, bool bigDrives) {
    const Payload::Typed<L> p = typed(status);
    const unsigned long long blocks = p.value(L::dwTotalBlocks);
    return bigDrives && blocks == 0xFFFFFFFFull ? p.value(L::qwBIGTotalBlockCount) : blocks;
}

Core::OperationReturn ReadPhysicalDriveInfo::visit(Schema::PhysicalDrive& drive) {
    const Core::OperationReturn success(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // This comes ahead of the early return below, so a drive that has lost its controller also
    // loses its old temperatures and erase progress.
    for (const char* name : kClearedFirst)
        drive.Clear(name);

    // A drive is read through the controller above it; without one (or
    // without a controller below its storage system) there is nothing to ask.
    const DevicePtr parent = drive.hasParent() ? drive.pParent() : DevicePtr();
    const DevicePtr storageSystem = parent ? storageSystemFinder(parent) : DevicePtr();
    const DevicePtr controller = parent ? arrayControllerFinder(parent) : DevicePtr();
    // Searched downwards from the storage system, while controller is looked up from the drive's
    // parent, so the two need not be the same device. Multi-path and long product ID support are
    // asked of this one, the other capabilities of controller.
    const DevicePtr multiPath = storageSystem ? Schema::findFirstDown(storageSystem, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                      AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
                                              : DevicePtr();
    // multiPath can be set only if the storage system was found, so this test also covers the
    // later uses of storageSystem.
    if (!controller || !multiPath)
        return success;
    const bool bigDrives = is(*controller, AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                              AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);

    // A failed identify does not end the visit. The result is kept for publishStatus and for the
    // identity block further down, and success is returned either way.
    Status status;
    const bool identified = static_cast<bool>(
        Schema::PhysicalDrive::identifyPhysicalDrive(controller, drive, drive.physicalDriveNumber(), status));

    PublishExtendedDriveData(drive, status, controller);
    // Must stay ahead of publishUniqueIds, which reads the interface attribute back from the drive
    // to choose the form of the ID.
    publishClassification(drive, status);
    if (is(*controller, AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT,
           AC::ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE))
        publishAuthentication(drive, status);
    publishEndurance(drive, status, controller);
    if (is(*controller, AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        publishEncryption(drive, status);
    publishWriteBufferModes(drive, status);
    PublishDriveExposureToOS(status, controller, drive);
    publishUniqueIds(drive, status);
    publishPortMode(drive, status, controller);
    // A single object serves both the capability and the status step, so it has to outlive the two
    // calls.
    Sanitize sanitize(drive);
    publishSanitizeCapability(drive, status, controller, sanitize);
    publishLocation(drive, status, storageSystem);
    if (is(*multiPath, AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE))
        publishPaths(drive, status, storageSystem);
    publishStatus(drive, status, controller, storageSystem, sanitize, identified);
    if (identified) {
        publishReservedArea(drive, status);
        publishIdentity(drive, status, controller, storageSystem, multiPath, bigDrives);
        // A process-wide switch: with it off, the reserved record is not published for any drive.
        if (Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo)
            publishReservedRecord(drive);
        publishUnsupportedTypes(drive, status, controller);
    }
    publishBootTarget(drive, controller);
    publishSelfEncryption(drive, status, controller);
    publishUnsupportedReasons(drive, status);
    return success;
}

void ReadPhysicalDriveInfo::publishClassification(Core::Device& drive, const Status& status) {
    const std::string interface = Schema::PhysicalDrive::interfaceTypeEx(status);
    post(drive, PD::ATTR_NAME_INTERFACE, interface);
    // An interface that cannot be determined also marks the drive as unusable for RAID. For known
    // interfaces the drive type is not touched here.
    if (interface == PD::ATTR_VALUE_INTERFACE_UNKNOWN)
        post(drive, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID);
    post(drive, PD::ATTR_NAME_PROTOCOL, Schema::PhysicalDrive::protocolType(status));
    post(drive, PD::ATTR_NAME_MEDIA_TYPE, Schema::PhysicalDrive::mediaType(status));
    post(drive, PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT,
            Schema::PhysicalDrive::shingledMagneticRecordingSupport(status));
}

void ReadPhysicalDriveInfo::publishWriteBufferModes(Core::Device& drive, const Status& status) {
    const std::uint64_t flags = typed(status).value(L::dwMiscDriveFlags);
    // Modes the drive lacks are cleared rather than skipped, so none survives from an earlier
    // read. Flags of 14h have bits 2 and 4 set: modes D and 7 are stored, E and 5 cleared.
    for (const auto& mode : kWriteBufferModes) {
        if (ControllerInfo::bit(flags, mode.second))
            store(drive, mode.first, ControllerInfo::flagValue(mode.first, true));
        else
            drive.Clear(mode.first);
    }
}

void ReadPhysicalDriveInfo::publishUniqueIds(Core::Device& drive, const Status& status) {
    // The ID as text, two digits a byte, so the first 16 characters stand for 8 bytes. The
    // comparisons below start at position 16 and would throw on a shorter text, so the field must
    // be at least 8 bytes long.
    const std::string all = ControllerInfo::hexField(typed(status), L::bDeviceUniqueID);
    const std::string zeros(all.size(), '0');
    if (isOneOf(drive.getValueFor(PD::ATTR_NAME_INTERFACE), kNvmeInterfaces)) {
        if (all != zeros) {
            // An NVMe ID whose digits after the first 16 are all zero is an 8-byte one and is
            // published without the padding; otherwise the whole text is used.
            const bool shortId = all.compare(16, std::string::npos, zeros, 16, std::string::npos) == 0;
            post(drive, PD::ATTR_NAME_DRIVE_UNIQUE_ID, shortId ? all.substr(0, 16) : all);
        }
    } else if (all.compare(0, 16, zeros, 0, 16) != 0) {
        // Other interfaces get the first 8 bytes only, and nothing if those are zero. Bytes set
        // further back then appear only in the long attribute below.
        post(drive, PD::ATTR_NAME_DRIVE_UNIQUE_ID, all.substr(0, 16));
    }
    if (all != zeros)
        post(drive, PD::ATTR_NAME_DRIVE_UNIQUE_ID_LONG, all);
}

void ReadPhysicalDriveInfo::publishIdentity(Schema::PhysicalDrive& drive, const Status& status, DevicePtr controller, DevicePtr storageSystem,
                                            DevicePtr multiPath, bool bigDrives) {
    const Payload::Typed<L> p = typed(status);
    const unsigned long long blocks = totalBlocks(status, bigDrives);
    const unsigned long long blockSize = p.value(L::wLogicalBlockSize);
    store(drive, PD::ATTR_NAME_BLOCK_SIZE, Core::AttributeValue(blockSize));
    post(drive, PD::ATTR_NAME_TOTAL_BLOCKS, Conversion::toString(blocks));
    // Multiplied in 64 bits before the shift, so large drives do not overflow: 1953525168 blocks
    // of 512 bytes give 976762584 KB.
    store(drive, PD::ATTR_NAME_TOTAL_KB, Core::AttributeValue(static_cast<unsigned long long>((blocks * blockSize) >> 10)));
    post(drive, PD::ATTR_NAME_MARKETING_BLOCKS, StoragePres::PhysicalDrive::marketingBlocksFor(drive));
    post(drive, PD::ATTR_NAME_LOCATION_HINT, StoragePres::PhysicalDrive::locationHintFor(storageSystem, drive));
    // The exponent is a power of two: 512-byte blocks with exponent 3 give 512 << 3 = 4096. The
    // mask limits the shift to 31 whatever the drive reports.
    const unsigned int native = static_cast<unsigned int>(blockSize << (p.value(L::bLogicalBlocksPerPhysicalBlockExponent) & 31));
    post(drive, PD::ATTR_NAME_NATIVE_BLOCK_SIZE, Conversion::toString(native));
    // Stored before publishSerialAndFirmware runs, since that check takes this serial number from
    // the drive's attributes, not from the status block.
    post(drive, PD::ATTR_NAME_SERIAL_NUMBER, p.text(L::sDriveSerialNumber));
    const bool longProduct = multiPath->hasAttributeAndIsTrue(AC::ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT);
    post(drive, PD::ATTR_NAME_DRIVE_MODEL,
            longProduct ? ControllerInfo::bytesText(p, L::bLongProductID) : p.text(L::sDriveModel));
    // Run for every drive with a serial number: waiting for a page 80h
    // serial first would never start, since only this check reads it.
    if (drive.hasAttribute(PD::ATTR_NAME_SERIAL_NUMBER))
        publishSerialAndFirmware(drive, status);
    unsigned char wwid[8] = {};
    p.getBytes(L::bWWID, wwid, sizeof wwid);
    const std::string wwidText = ControllerInfo::hexBytes(wwid, sizeof wwid);
    // Eight zero bytes, 16 digits as text, mean that no WWID was reported; the attribute is then
    // left alone.
    if (wwidText != std::string(16, '0'))
        post(drive, PD::ATTR_NAME_WWID, wwidText);
    post(drive, PD::ATTR_NAME_FIRMWARE_REVISION, p.text(L::sDriveFirmwareRevision));
    post(drive, PD::ATTR_NAME_STAMPED, p.value(L::bDriveStamped) != 0 ? PD::ATTR_VALUE_STAMPED_YES : PD::ATTR_VALUE_STAMPED_NO);
    post(drive, PD::ATTR_NAME_LAST_FAILURE_REASON,
            Schema::PhysicalDrive::lastFailureReason(static_cast<unsigned char>(p.value(L::bLastFailureReason))));
    post(drive, PD::ATTR_NAME_PHY_COUNT, Conversion::toString(static_cast<unsigned int>(p.value(L::wPHYCount))));
    const std::uint64_t rpm = p.value(L::dwRPM);
    const std::uint64_t type = p.value(L::bDeviceType);
    // A rate of 1 is how SCSI marks a medium that does not rotate, and 0 means none was reported,
    // so both are left out. The rate is rounded to the nearest hundred: 5425 becomes 5400 and 7180
    // becomes 7200.
    if (rpm > 1 && (type == 0 || type == 1 || type == 2 || type == 10))
        post(drive, PD::ATTR_NAME_ROTATIONAL_SPEED, Conversion::toString(static_cast<unsigned long long>((rpm + 50) / 100 * 100)));
    const std::uint64_t more = p.value(L::bEvenMoreDeviceFlags);
    // Whether queuing is enabled is stored only for a drive capable of it. Flags of 40h give
    // capable but not enabled, C0h gives both.
    if (type == 1) {
        storeFlag(drive, PD::ATTR_NAME_NCQ_CAPABLE, ControllerInfo::bit(more, 6));
        if (ControllerInfo::bit(more, 6))
            storeFlag(drive, PD::ATTR_NAME_NCQ_ENABLED, ControllerInfo::bit(more, 7));
    }
    publishPathStatus(drive, status);
    const std::uint64_t extra = p.value(L::wExtraDeviceFlags);
    storeFlag(drive, PD::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, ControllerInfo::bit(extra, 6));
    const unsigned char current = static_cast<unsigned char>(p.value(L::bCurrentTemperature));
    // 0 and 255 are not treated as readings. As visit cleared the attribute at its start, it is
    // then missing instead of showing an old temperature.
    if (current != 0 && current != 255)
        store(drive, PD::ATTR_NAME_CURRENT_TEMPERATURE, Core::AttributeValue(current));
    const unsigned char threshold = static_cast<unsigned char>(p.value(L::bTemperatureThreshold));
    if (threshold != 0)
        store(drive, PD::ATTR_NAME_TEMPERATURE_THRESHOLD, Core::AttributeValue(threshold));
    const unsigned char maximum = static_cast<unsigned char>(p.value(L::bMaximumTemperature));
    // Controllers whose vendor ID equals the constant get no maximum temperature, even if the
    // status block has a value in that field.
    if (maximum != 0 && controller->getValueFor(AC::ATTR_NAME_CONTROLLER_VENDOR_ID) != kNoMaximumTemperatureVendor)
        store(drive, PD::ATTR_NAME_MAXIMUM_TEMPERATURE, Core::AttributeValue(maximum));
    if (is(*controller, AC::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED, AC::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE))
        post(drive, PD::ATTR_NAME_RPI_CAPABLE, ControllerInfo::flagValue(PD::ATTR_NAME_RPI_CAPABLE, ControllerInfo::bit(extra, 14)));
}

// Returns quietly when the pointer is empty, the device takes no SCSI commands or the read fails;
// a serial number stored by an earlier call then stays.
void ReadPhysicalDriveInfo::GetVPDPage80(DevicePtr device) {
    SCSIDevice* scsi = device ? dynamic_cast<SCSIDevice*>(device.get()) : nullptr;
    if (scsi == nullptr)
        return;
    _VPD_PAGE_80 page;
    std::memset(&page, 0, sizeof page);
    VPDPage80 read(page);
    if (!read(*scsi))
        return;
    // The length byte comes from the drive and may exceed the array, so the smaller of the two
    // bounds the copy.
    const std::size_t length = page.bPageLength < sizeof page.sSerialNumber ? page.bPageLength : sizeof page.sSerialNumber;
    std::string serial(page.sSerialNumber, length);
    // Cuts at the first NUL, so padding does not spoil the comparison with the controller's serial
    // number. Without a NUL, find returns npos and the whole text is kept.
    post(*device, PD::ATTR_NAME_VPD80_SERIAL_NUMBER, serial.substr(0, serial.find('\0')));
}

} // namespace Operations
