// The bit tables of a drive's identify flags: the device flag words, some
// of whose bits are named set or clear or only under another bit, then the
// encryption, miscellaneous, sanitize-lock, feature and unsupported-reason
// sets, where each set bit is named on its own.

#include "diagnostics/drives/IdentifyPhysicalDriveFlags.h"

#include "command/payload/Layout.h"
#include "diagnostics/drives/DriveStatusMeanings.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DP = Interface::DiagnosticMod::PhysicalDrive;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS P;

const char* const kWarning = Tree::ATTR_VALUE_STATUS_WARNING;
const char* const kCritical = Tree::ATTR_VALUE_STATUS_CRITICAL;
const char* const kInformational = Tree::ATTR_VALUE_STATUS_INFORMATIONAL;

bool smartSupported(std::uint64_t value, const unsigned char*, unsigned int) { return (value & 0x01) != 0; }
// The connector side means something only for a disk or another device present.
bool devicePresent(std::uint64_t, const unsigned char* payload, unsigned int length) {
    return (littleEndianAt(payload, length, P::bDeviceFlags.offset, P::bDeviceFlags.size) & 0x03) != 0;
}
bool bothClockings(std::uint64_t value, const unsigned char*, unsigned int) { return (value & 0x04) != 0; }
bool singleClocking(std::uint64_t value, const unsigned char* payload, unsigned int length) {
    return !bothClockings(value, payload, length);
}

const FlagBit kDeviceFlagBits[] = {
    {0, DP::ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT, nullptr, nullptr, nullptr, nullptr},
    {1, DP::ATTR_VALUE_DEVICE_FLAG_NON_DISK_DEVICE_PRESENT, nullptr, nullptr, nullptr, nullptr},
    {2, DP::ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED, nullptr, nullptr, nullptr, nullptr},
    {3, DP::ATTR_VALUE_DEVICE_FLAG_SYNCHRONOUS_TRANSFERS_ENABLED, nullptr, nullptr, nullptr, nullptr},
    {4, DP::ATTR_VALUE_DEVICE_FLAG_NARROW_TRANSFERS_ENABLED, nullptr, nullptr, nullptr, nullptr},
    {5, DP::ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI, nullptr, kWarning, nullptr, nullptr},
    {6, DP::ATTR_VALUE_DEVICE_FLAG_ULTRA_SCSI_TRANSFERS_ENABLED, nullptr, nullptr, nullptr, nullptr},
    {7, DP::ATTR_VALUE_DEVICE_FLAG_ULTRA2_SCSI_TRANSFERS_ENABLED, nullptr, nullptr, nullptr, nullptr},
};
const FlagBit kMoreDeviceFlagBits[] = {
    {0, DP::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED,
     DP::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED, nullptr, nullptr, nullptr},
    {1, DP::ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES, nullptr, kWarning, nullptr,
     smartSupported},
    {2, DP::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED,
     DP::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED, nullptr, kInformational, smartSupported},
    {3, DP::ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES, nullptr, kWarning, nullptr,
     smartSupported},
    {4, DP::ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_EXTERNAL_CONNECTOR,
     DP::ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR, nullptr, nullptr, devicePresent},
    {5, DP::ATTR_VALUE_DEVICE_FLAG_CONFIGURED_DATA_DRIVE, nullptr, nullptr, nullptr, nullptr},
    {6, DP::ATTR_VALUE_DEVICE_FLAG_CONFIGURED_SPARE_DRIVE, nullptr, nullptr, nullptr, nullptr},
    {7, DP::ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_SAVED_MODE_PAGE, nullptr, kInformational, nullptr, nullptr},
};
const FlagBit kYetMoreDeviceFlagBits[] = {
    // Bit 0 is the clocking mode: ST when clear only for a drive that does both.
    {0, DP::ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE, DP::ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE, nullptr, nullptr,
     bothClockings},
    {0, DP::ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE, nullptr, nullptr, nullptr, singleClocking},
    {1, DP::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_ONLY_DT_CLOCKING, nullptr, nullptr, nullptr, nullptr},
    {2, DP::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING, nullptr, nullptr, nullptr, nullptr},
    {3, DP::ATTR_VALUE_DEVICE_FLAG_U320_TRANSFERS_ENABLED, nullptr, nullptr, nullptr, nullptr},
    {4, DP::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_PACKETIZED_SCSI, nullptr, nullptr, nullptr, nullptr},
    {5, DP::ATTR_VALUE_DEVICE_FLAG_DOES_NOT_SUPPORT_REDUNDANT_CONTROLLERS, nullptr, kWarning, nullptr, nullptr},
    {6, DP::ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_CURRENT_MODE_PAGE, nullptr, kWarning, nullptr, nullptr},
    {7, DP::ATTR_VALUE_DEVICE_FLAG_DRIVE_WRITE_CACHE_SETTING_IS_CHANGEABLE, nullptr, nullptr, nullptr, nullptr},
};
const FlagBit kEvenMoreDeviceFlagBits[] = {
    {0, DP::ATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED, nullptr, nullptr, nullptr, nullptr},
    {1, DP::ATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED, nullptr, nullptr, nullptr, nullptr},
    {2, DP::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS, nullptr, nullptr, nullptr, nullptr},
    {3, DP::ATTR_VALUE_DEVICE_FLAG_SMART_REPORTS_OVERHEAT, nullptr, kCritical, nullptr, nullptr},
    {4, DP::ATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED, nullptr, nullptr, nullptr, nullptr},
    {6, DP::ATTR_VALUE_DEVICE_FLAG_NCQ_CAPABLE, nullptr, nullptr, nullptr, nullptr},
    {7, DP::ATTR_VALUE_DEVICE_FLAG_NCQ_ENABLED, nullptr, nullptr, nullptr, nullptr},
};
const FlagBit kExtraDeviceFlagBits[] = {
    {0, DP::ATTR_VALUE_DEVICE_FLAG_ZONED_DEVICE, nullptr, nullptr, nullptr, nullptr},
    {1, DP::ATTR_VALUE_DEVICE_FLAG_OVERHEATED_AT_LEAST_ONCE, nullptr, nullptr, nullptr, nullptr},
    {10, DP::ATTR_VALUE_DEVICE_FLAG_WEAR_GAUGE_SUPPORTED, nullptr, nullptr, nullptr, nullptr},
    {14, DP::ATTR_VALUE_DEVICE_FLAG_RAPID_PARITY_INITIALIZATION_CAPABLE, nullptr, nullptr, nullptr, nullptr},
};

#define VEK_SET_BIT(POSITION, MEANING) {POSITION, MEANING, nullptr, nullptr, nullptr, nullptr}

const FlagBit kEncryptionBits[] = {
    VEK_SET_BIT(0, DP::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED_AND_NEEDS_QLM_TO_RETREIVE_KEY),
    VEK_SET_BIT(1, DP::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED_AND_HAS_KEY_FROM_QLM),
    VEK_SET_BIT(2, DP::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_IS_WRONG_VALUE),
    VEK_SET_BIT(3, DP::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_FOUND_IN_NVRAM),
    VEK_SET_BIT(4, DP::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_GENERATED_AND_WAITING_FOR_QLM),
    VEK_SET_BIT(5, DP::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_FROM_QLM_COULD_NOT_BE_DECRYPTED),
    VEK_SET_BIT(6, DP::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_NOT_FOUND_ON_KEY_MANAGER),
    VEK_SET_BIT(7, DP::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_NOT_RETRIEVED_FROM_KEY_MANAGER_WITH_CONNECTION_ISSUES),
};
const FlagBit kMiscBits[] = {
    VEK_SET_BIT(0, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_POWER_CYCLED_FOR_ERROR_RECOVERY),
    VEK_SET_BIT(1, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_ENCRYPTED),
    VEK_SET_BIT(2, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_SPARE_REBUILDS_DISABLED),
    VEK_SET_BIT(3, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_D),
    VEK_SET_BIT(4, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_E),
    VEK_SET_BIT(5, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_7),
    VEK_SET_BIT(6, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_5),
    VEK_SET_BIT(7, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_MASKED_FROM_HBA_HAS_RIS),
    VEK_SET_BIT(8, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_DRIVE_IN_HBA_MODE),
    VEK_SET_BIT(9, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_DRIVE_IS_PRIMARY_BOOTABLE_IN_HBA_MODE),
    VEK_SET_BIT(10, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_DRIVE_IS_SECONDARY_BOOTABLE_IN_HBA_MODE),
    VEK_SET_BIT(11, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_MASKED_SMR_HOST_AWARE),
    VEK_SET_BIT(12, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_MASKED_SMR_HOST_MANAGED),
    VEK_SET_BIT(13, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_MASKED_SMR_DEVICE_MANAGED),
    VEK_SET_BIT(14, DP::ATTR_VALUE_MISC_DRIVE_FLAGS_DRIVE_EXPOSED_TO_OS),
};
const FlagBit kSanitizeLockBits[] = {
    VEK_SET_BIT(0, DP::ATTR_VALUE_SANITIZE_LOCK_FREEZE_MODE_SUPPORTED),
    VEK_SET_BIT(1, DP::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_MODE_SUPPORTED),
    VEK_SET_BIT(2, DP::ATTR_VALUE_SANITIZE_LOCK_FREEZE_MODE_ENABLED),
    VEK_SET_BIT(3, DP::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_MODE_ENABLED),
    VEK_SET_BIT(4, DP::ATTR_VALUE_SANITIZE_LOCK_FREEZE_MODE_ATTEMPTED_BUT_ERROR_ENCOUNTERED),
    VEK_SET_BIT(5, DP::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_MODE_ATTEMPTED_BUT_ERROR_ENCOUNTERED),
    VEK_SET_BIT(6, DP::ATTR_VALUE_SANITIZE_LOCK_RESTRICTED_SANITIZE_OVERRIDE_ENABLED),
};
const FlagBit kFeatureBits[] = {
    VEK_SET_BIT(0, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_SED_DRIVE),
    VEK_SET_BIT(1, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_T10_DIF_DRIVE),
    VEK_SET_BIT(2, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_ATA_SECURITY_ENABLED),
    VEK_SET_BIT(3, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_ATA_SECURITY_LOCKED),
    VEK_SET_BIT(4, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_SED_SECURITY_ENABLED),
    VEK_SET_BIT(5, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_SED_SECURITY_LOCKED),
    VEK_SET_BIT(6, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_SED_QUAL_FAILED_LOCKING_ENABLED),
    VEK_SET_BIT(7, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_SED_QUAL_FAILED_RANGE_LENGTH_SET),
    VEK_SET_BIT(8, DP::ATTR_VALUE_DEVICE_FEATURE_FLAG_SED_QUAL_IN_PROGRESS),
};
const FlagBit kUnsupportedBits[] = {
    VEK_SET_BIT(0, DP::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNSUPPORTED_FORMAT),
    VEK_SET_BIT(1, DP::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNSUPPORTED_SECURITY_STATE),
    VEK_SET_BIT(2, DP::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNSUPPORTED_BY_BACKPLANE),
    VEK_SET_BIT(3, DP::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNSUPPORTED_BY_CONTROLLER),
    VEK_SET_BIT(4, DP::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_SWRAID_NVME),
};

#undef VEK_SET_BIT

const FlagMember kDeviceFlags[] = {
    VEK_FLAG_MEMBER(P, bDeviceFlags, DP::ATTR_NAME_DEVICE_FLAG, kDeviceFlagBits),
    VEK_FLAG_MEMBER(P, bMoreDeviceFlags, DP::ATTR_NAME_DEVICE_FLAG, kMoreDeviceFlagBits),
    VEK_FLAG_MEMBER(P, bYetMoreDeviceFlags, DP::ATTR_NAME_DEVICE_FLAG, kYetMoreDeviceFlagBits),
    VEK_FLAG_MEMBER(P, bEvenMoreDeviceFlags, DP::ATTR_NAME_DEVICE_FLAG, kEvenMoreDeviceFlagBits),
};
const FlagMember kExtraDeviceFlags[] = {
    VEK_FLAG_MEMBER(P, wExtraDeviceFlags, DP::ATTR_NAME_DEVICE_FLAG, kExtraDeviceFlagBits),
    VEK_FLAG_MEMBER(P, bEncryptionFlags, DP::ATTR_NAME_ENCRYPTION_FLAGS, kEncryptionBits),
    VEK_FLAG_MEMBER(P, dwMiscDriveFlags, DP::ATTR_NAME_MISC_DRIVE_FLAGS, kMiscBits),
};
const FlagMember kLateFlags[] = {
    VEK_FLAG_MEMBER(P, bSanitizePolicy, DP::ATTR_NAME_SANITIZE_LOCK, kSanitizeLockBits),
    VEK_FLAG_MEMBER(P, dwDriveFeatureFlags, DP::ATTR_NAME_DEVICE_FEATURE_FLAG, kFeatureBits),
    VEK_FLAG_MEMBER(P, wDriveUnsupportedReason, DP::ATTR_NAME_DRIVE_UNSUPPORTED_REASON, kUnsupportedBits),
};

template <std::size_t N>
FlagMembers rowsOf(const FlagMember (&members)[N]) {
    return FlagMembers{members, N};
}

} // namespace

FlagMembers deviceFlagMembers() { return rowsOf(kDeviceFlags); }
FlagMembers extraDeviceFlagMembers() { return rowsOf(kExtraDeviceFlags); }
FlagMembers lateFlagMembers() { return rowsOf(kLateFlags); }

} // namespace Operations
