#include "storage/schema/ArrayController.h"

#include "foundation/Conversion.h"
#include "storage/schema/CodeNames.h"

namespace Schema {

namespace AC = Interface::StorageMod::ArrayController;

// 255 printable characters and the terminating zero: the whole array.
const char ArrayController::WriteSetEncryptionOneButtonSetupQuestion[256] =
    "VEKCLI ONE-STEP ENCRYPTION SETUP. This controller was set up for encryption by one command. "
    "The answer to this question was drawn at random and was never shown; it is held by the controller "
    "alone. Log in as crypto officer to change the recovery questions.";

ArrayController::ArrayController(const std::string& handle, bool, unsigned short maxLogicalUnits,
                                 unsigned short maxPhysicalUnits, const std::string& identifier)
    : ConcreteBMICDevice(handle, maxLogicalUnits, maxPhysicalUnits), ConcreteSCSIDevice(handle),
      m_identifier(identifier), m_allowRAID56(true), m_allowNWayMirror(false), m_RAID5Supported(false),
      m_extendedDrivemapSupport(false), m_over2TBSupport(false), m_splitMirrorSupport(false),
      m_transformationMemorySize(0), m_powerlessTransformSupport(false), m_dravinMode(true) {
    publishType(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

bool ArrayController::operator==(const Core::Device& other) const {
    const ArrayController* controller = sameKind(other);
    return controller != nullptr && controller->m_identifier == m_identifier;
}

void ArrayController::UpdateWith(DevicePtr fresh) {
    Clear();
    const ArrayController* other = sameKind(fresh);
    if (other == nullptr || other == this)
        return;
    m_allowRAID56 = other->m_allowRAID56;
    m_allowNWayMirror = other->m_allowNWayMirror;
    m_RAID5Supported = other->m_RAID5Supported;
    m_extendedDrivemapSupport = other->m_extendedDrivemapSupport;
    m_over2TBSupport = other->m_over2TBSupport;
    m_splitMirrorSupport = other->m_splitMirrorSupport;
    m_transformationMemorySize = other->m_transformationMemorySize;
    m_powerlessTransformSupport = other->m_powerlessTransformSupport;
    m_dravinMode = other->m_dravinMode;
}

std::string ArrayController::toStringImpl() const { return "AC:" + m_identifier; }

bool ArrayController::addChildImpl(DevicePtr child) {
    if (!child.get())
        return false;
    // Anything but an array goes in front of the first array.
    if (!isLogical(child))
        for (Core::DeviceList::iterator i = beginChild(); i != endChild(); ++i)
            if (isLogical(*i))
                return insertChildBefore(i, child);
    return DeviceComposite::addChildImpl(child);
}

bool ArrayController::supportsAllRAIDRPI() const { return hasAttributeAndIsTrue(AC::ATTR_NAME_ALL_RAID_RPI_SUPPORTED); }

bool ArrayController::isYarvelController() const {
    return hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX);
}

const unsigned char* ArrayController::getSenseFeaturePage(const Common::copy_ptr<_SENSE_FEATURE>& sense,
                                                          unsigned char page, unsigned char subpage) {
    const unsigned char* bytes = sense.bytes();
    const unsigned int length = sense.getSize();
    if (bytes == nullptr || length < 4)
        return nullptr;
    unsigned int total = static_cast<unsigned int>(bytes[2]) | (static_cast<unsigned int>(bytes[3]) << 8);
    if (total > length)
        total = length;
    if (total < 8)
        return nullptr;
    unsigned int remaining = total - 4;
    unsigned int cursor = 4;
    while (remaining >= 4) {
        if (bytes[cursor] == page && bytes[cursor + 1] == subpage)
            return bytes + cursor;
        const unsigned int step =
            (static_cast<unsigned int>(bytes[cursor + 2]) | (static_cast<unsigned int>(bytes[cursor + 3]) << 8)) + 4;
        if (step > remaining)
            return nullptr;
        remaining -= step;
        cursor += step;
    }
    return nullptr;
}

bool ArrayController::isControllerModeFieldValid(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify) {
    typedef Payload::Layout::_IDENTIFY_CONTROLLER L;
    Payload::Typed<L> id = Payload::typed(identify);
    const std::uint64_t flags = id.value(L::dwYetMoreControllerFlags);
    return (flags & 0x00100000u) != 0 && id.value(L::dwFixedStructureLength) > 292;
}

bool ArrayController::isVoskController(DevicePtr device) {
    const std::string name = device.get() ? device->getValueFor(AC::ATTR_NAME_CONTROLLER_NAME) : std::string();
    return name.find("ATTR_VALUE_CONTROLLER_NAME_VOSK_") != std::string::npos ||
           name == AC::ATTR_VALUE_CONTROLLER_NAME_MDL099 || name == AC::ATTR_VALUE_CONTROLLER_NAME_MDL110 ||
           name == AC::ATTR_VALUE_CONTROLLER_NAME_MDL111;
}

void ArrayController::InitializeSupport(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                        const Common::copy_ptr<_SENSE_FEATURE>& sense, bool pagesPresent) {
    typedef Payload::Layout::_IDENTIFY_CONTROLLER L;
    Payload::Typed<L> id = Payload::typed(identify);
    if (pagesPresent) {
        const unsigned char* page = getSenseFeaturePage(sense, 2, 1);
        // The page's flags and RAID bitmap end at its byte 12.
        if (page != nullptr && page + 12 <= sense.bytes() + sense.getSize()) {
            const unsigned char flags = page[4];
            const unsigned char flags2 = page[5];
            const unsigned int raid = static_cast<unsigned int>(page[8]) | (static_cast<unsigned int>(page[9]) << 8) |
                                      (static_cast<unsigned int>(page[10]) << 16) |
                                      (static_cast<unsigned int>(page[11]) << 24);
            m_extendedDrivemapSupport = (flags2 & 0x08) != 0;
            m_over2TBSupport = (flags & 0x20) != 0;
            m_splitMirrorSupport = (flags & 0x40) != 0;
            m_allowRAID56 = true;
            m_allowNWayMirror = (raid & (1u << 10)) != 0;
            m_RAID5Supported = (raid & (1u << 3)) != 0;
        }
    } else {
        const std::uint64_t more = id.value(L::bMoreControllerFlags);
        const std::uint64_t yetMore = id.value(L::dwYetMoreControllerFlags);
        const std::uint64_t feature = id.valueAt(L::pbFeaturesSupported, 5);
        m_extendedDrivemapSupport = (more & 0x40) != 0;
        m_over2TBSupport = (more & 0x80) != 0;
        m_splitMirrorSupport = (more & 0x10) != 0;
        m_allowRAID56 = (yetMore & 1u) == 0;
        m_allowNWayMirror = (feature & 0x02) != 0;
        m_RAID5Supported = m_allowRAID56;
    }
    m_dravinMode = true;
    if (isControllerModeFieldValid(identify)) {
        const std::uint64_t mode = id.value(L::bCurrentControllerMode);
        if (mode != 0 && mode != 2)
            m_dravinMode = false;
    }
}

void ArrayController::SetControllerStatusNotOk(const std::string& reason) {
    publish(AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_NOT_OK);
    publish(AC::ATTR_NAME_CONTROLLER_STATE, reason);
}

std::string ArrayController::redundancyFailReason(const unsigned char& code) {
    static const char* const names[] = {"",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_MODEL_MISMATCH",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_ICL_NOT_ESTABLISHED",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_FIRMWARE_MISMATCH",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_SIZE_MISMATCH",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_FAILURE",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_INVALID_DRIVE_FOR_REDUNDANCY",
                                        "ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS"};
    return CodeNames::at(names, code, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON");
}

std::string ArrayController::forcedTransferMode(const unsigned char& code) {
    static const char* const names[] = {"ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ASYNCHRONOUS",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_DISABLE",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_ENABLE",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_2_DISABLE",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_2_ENABLE",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_3_DISABLE",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_3_ENABLE",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_DISABLE",
                                        "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE"};
    return CodeNames::at(names, code, names[0]);
}

std::string ArrayController::forcedTransferWidth(const unsigned char& code) {
    return code == 1 ? "ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW" : "ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION";
}

std::string ArrayController::cacheDisableCode(const unsigned short& code) {
    static const char* const unknown = "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED";
    static const char* const names[] = {"ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BOARD",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_BATTERIES",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_BY_COMMAND_0XC2",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_RESOURCES",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_ACCEL_BOARD_NOT_ATTACHED",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXPAND_IN_PROGRESS",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_GB_FW_VERSION_MISMATCH",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NO_RESPONSE_REQUIRES_REBOOT",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CACHE_SIZE_MISMATCH_REDUNDANT_ENV",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CACHE_FAILURE_OTHER_CONTROLLER_ERROR",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_ZAR_ENABLER_MISSING",
                                        unknown,
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_CAPACITOR_CHARGE_IS_LOW",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_FLASH_MEMORY_ERASING",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT",
                                        unknown,
                                        unknown,
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNRECOVERABLE_ECC_READ_ERRORS",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_DATA_NOT_WRITTEN_TO_CACHE",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_SET_CONFIG_ISSUED",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXCESSIVE_ECC_ERRORS",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXCESSIVE_ECC_ERRORS_AT_POST",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_BATTERY_HOT_REMOVED",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOT_ENOUGH_BATTERIES",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_INCOMPATIBLE_CACHE_MODULE_FW",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BACKUP_SOURCE",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_CAPACITOR_NOT_ATTACHED",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_BACKUP_OPERATION_FAILED",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_RESTORE_OPERATION_FAILED",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_HARDWARE_FAILURE",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_CAPACITOR_CHARGE_FAILED",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_INCOMPATIBLE_CACHE_MODULE",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CHARGER_FAILED",
                                        "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CABLE_TO_BACKUP_SOURCE_ERROR"};
    return CodeNames::at(names, code, unknown);
}

namespace {

// Low for 0, medium up to 117, high above; medium while no logical drive is configured.
const char* priorityLevel(unsigned short logicalDriveCount, unsigned char priority, const char* low, const char* medium,
                          const char* high) {
    if (logicalDriveCount == 0)
        return medium;
    if (priority == 0)
        return low;
    return priority <= 117 ? medium : high;
}

} // namespace

std::string ArrayController::expandPriority(const unsigned short& logicalDriveCount, const unsigned char& priority) {
    return priorityLevel(logicalDriveCount, priority, "ATTR_VALUE_EXPAND_PRIORITY_LOW", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM",
                         "ATTR_VALUE_EXPAND_PRIORITY_HIGH");
}

std::string ArrayController::rebuildPriority(bool rapidRebuildSupported, const unsigned short& logicalDriveCount,
                                             const unsigned char& priority) {
    if (!rapidRebuildSupported)
        return priorityLevel(logicalDriveCount, priority, "ATTR_VALUE_REBUILD_PRIORITY_LOW",
                             "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", "ATTR_VALUE_REBUILD_PRIORITY_HIGH");
    if (logicalDriveCount == 0)
        return "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH";
    if (priority <= 64)
        return "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW";
    if (priority >= 118)
        return "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH";
    if (priority == 'D' || priority == 'H')
        return "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM";
    if (priority == 'L')
        return "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH";
    return "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH";
}

std::string ArrayController::devicePathSelectionMethod(const unsigned char& code) {
    static const char* const names[] = {"ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_AUTOMATIC",
                                        "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_SHORTEST_PATH",
                                        "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_LOAD_BALANCED",
                                        "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_LONGEST_PATH",
                                        "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED"};
    return CodeNames::at(names, code, "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN");
}

std::string ArrayController::zjmSupport(const unsigned char& code) {
    static const char* const names[] = {"ATTR_VALUE_ZJM_SUPPORT_DRIVE_SUPPORTED",
                                        "ATTR_VALUE_ZJM_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED",
                                        "ATTR_VALUE_ZJM_SUPPORT_SATA_DRIVE_NOT_SUPPORTED",
                                        "ATTR_VALUE_ZJM_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED",
                                        "ATTR_VALUE_ZJM_SUPPORT_UNRECOGNIZED_DRIVE",
                                        "ATTR_VALUE_ZJM_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE",
                                        "ATTR_VALUE_ZJM_SUPPORT_UNSUPPORTED_BLOCK_SIZE",
                                        "ATTR_VALUE_ZJM_SUPPORT_UNSUPPORTED_SMR_DRIVE"};
    return CodeNames::at(names, code, "ATTR_VALUE_ZJM_SUPPORT_UNKNOWN");
}

double ArrayController::calculateMaxWritePercent(DevicePtr device, NBWCAction action) {
    if (action == NBWC_ALLOWED)
        return 100.0;
    const unsigned int total =
        device.get() ? Conversion::toNumber<unsigned int>(device->getValueFor(AC::ATTR_NAME_CACHE_SIZE_TOTAL)) : 0;
    const unsigned int nonBacked =
        device.get() ? Conversion::toNumber<unsigned int>(device->getValueFor(AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC)) : 0;
    // Without a cache, or with less backed cache than nothing, no write share is safe.
    double figure = 0.0;
    if (total != 0 && nonBacked <= total) {
        const double share = static_cast<double>(total - nonBacked) / static_cast<double>(total) * 100.0;
        figure = static_cast<double>(static_cast<long long>(share / 5.0)) * 5.0;
    }
    if (action == NBWC_CHECK_CONTROLLER && device.get() &&
        device->hasAttributeAndIs(Interface::StorageMod::LogicalDrive::ATTR_NAME_NO_BATTERY_WRITE_CACHE,
                                  Interface::StorageMod::LogicalDrive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED))
        return 100.0;
    return figure;
}

bool ArrayController::IsOFARunning(DevicePtr device) {
    if (!device.get() || !device->hasAttribute(AC::ATTR_NAME_OFA_STATUS))
        return false;
    const std::string status = device->getValueFor(AC::ATTR_NAME_OFA_STATUS);
    return status != AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING &&
           status != AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED &&
           status != AC::ATTR_VALUE_OFA_STATUS_NOT_ENABLED && status != AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING &&
           status != AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED;
}

bool ArrayController::IsOFADelayedOrPending(DevicePtr device) {
    if (!device.get() || !device->hasAttribute(AC::ATTR_NAME_OFA_STATUS))
        return false;
    const std::string status = device->getValueFor(AC::ATTR_NAME_OFA_STATUS);
    return status == AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING || status == AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING;
}

} // namespace Schema

bool isLogical(const Common::shared_ptr<Core::Device>& device) {
    static const std::string type = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
    static const std::string array = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
    return device.get() && device->hasAttributeAndIs(type, array);
}
