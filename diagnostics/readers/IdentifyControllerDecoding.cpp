// The identify-controller member decoding of the controller's diagnostic
// read: table-driven flag members, the redundancy fields and the drive maps.

#include "diagnostics/readers/IdentifyControllerDecoding.h"

#include <cstdint>

#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "diagnostics/readers/IdentifyControllerNames.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace SA = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_IDENTIFY_CONTROLLER ID;

const char* const INFO = Tree::ATTR_VALUE_STATUS_INFORMATIONAL;
const char* const WARN = Tree::ATTR_VALUE_STATUS_WARNING;
const char* const CRIT = Tree::ATTR_VALUE_STATUS_CRITICAL;

const unsigned int kPlainPhysicalUnits = 128;

struct FlagBit {
    unsigned char bit;
    const char* meaning;
    const char* status;
};

const FlagBit kSwappedCableFlags[] = {
    {0, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED, INFO},
    {1, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_DETECTED, INFO},
    {2, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT, CRIT},
    {3, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING, CRIT},
    {4, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_LOGICAL_DRIVE_ADDED_FROM_DRIVE_MOVEMENT, INFO},
    {5, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT, CRIT},
    {6, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_TO_CONTROLLER_WITH_FEWER_DRIVES_SUPPORTED, WARN},
    {7, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_OF_DRIVE_WITH_UNSUPPORTED_CONFIGURATION_INFORMATION_FORMAT, WARN},
};
const FlagBit kControllerFlags[] = {
    {0, DA::ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED, WARN},
    {1, DA::ATTR_VALUE_CONTROLLER_FLAG_DIAGNOSTIC_MODE, WARN},
    {2, DA::ATTR_VALUE_CONTROLLER_FLAG_EXPAND_32MB_FIX, nullptr},
    {3, DA::ATTR_VALUE_CONTROLLER_FLAG_MORE_THAN_7_SUPPORTED, nullptr},
    {4, DA::ATTR_VALUE_CONTROLLER_FLAG_DAISY_CHAIN_SUPPORTED, nullptr},
    {5, DA::ATTR_VALUE_CONTROLLER_FLAG_SNAPSHOTS_SUPPORTED, nullptr},
    {6, DA::ATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED, nullptr},
    {7, DA::ATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED, nullptr},
};
const FlagBit kExpandDisableCode[] = {
    {0, DA::ATTR_VALUE_EXPAND_DISABLE_CODE_EXPAND_NOT_NEEDED, nullptr},
    {1, DA::ATTR_VALUE_EXPAND_DISABLE_CODE_MISSING_CACHE_BOARD, nullptr},
    {2, DA::ATTR_VALUE_EXPAND_DISABLE_CODE_WCXC_FATAL_CACHE_BITS, nullptr},
    {3, DA::ATTR_VALUE_EXPAND_DISABLE_CODE_CACHE_PERMANENTLY_DISABLED, nullptr},
    {4, DA::ATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED, nullptr},
    {5, DA::ATTR_VALUE_EXPAND_DISABLE_CODE_BATTERIES_DISCHARGED, nullptr},
    {6, DA::ATTR_VALUE_EXPAND_DISABLE_CODE_BATTERIES_REMOVED, nullptr},
    {7, DA::ATTR_VALUE_EXPAND_DISABLE_CODE_REBUILD_RUNNING, nullptr},
};
const FlagBit kMoreSwappedCableFlags[] = {
    {0, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED, WARN},
    {1, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT, WARN},
    {2, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_INSUFFICIENT_ACL_RESOURCES, WARN},
    {3, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_RAID6_DRIVE_DETECTED, WARN},
    {4, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_PHYSICAL_DRIVE_WITH_UNSUPPORTED_RAID6_DRIVE_DETECTED, WARN},
    {5, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_DEVICE_TABLE_OVERFLOWED, CRIT},
    {6, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_REDUNDANT_CABLING_ON_AN_UNSUPPORTED_CONTROLLER, CRIT},
    {7, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_REDUNDANT_PATH_OVERFLOW_FROM_EXCESS_CABLING, CRIT},
};
const FlagBit kMoreControllerFlags[] = {
    {0, DA::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_ATTACHED, nullptr},
    {1, DA::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH, WARN},
    {2, DA::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2, WARN},
    {3, DA::ATTR_VALUE_CONTROLLER_FLAG_DEFERRED_DRIVE_FW_UPDATES_SUPPORTED, nullptr},
    {4, DA::ATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED, nullptr},
    {5, DA::ATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED, nullptr},
    {6, DA::ATTR_VALUE_CONTROLLER_FLAG_EXTENDED_PHYSICAL_DRIVE_MAPS_SUPPORTED, nullptr},
    {7, DA::ATTR_VALUE_CONTROLLER_FLAG_GREATER_THAN_2TB_VOLUMES_SUPPORTED, nullptr},
};
const FlagBit kYetMoreSwappedCableFlags[] = {
    {0, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_MIXED_IO_MODULES_CABLED, INFO},
    {1, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_DIRECT_LOOPBACK, INFO},
    {12, DA::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNFLUSHABLE_DIRTY_CACHE_FROM_LOCKED_SED, INFO},
};
const FlagBit kYetMoreControllerFlags[] = {
    {0, DA::ATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED, INFO},
    {1, DA::ATTR_VALUE_CONTROLLER_FLAG_SAS_QBR_SUPPORTED, nullptr},
    {2, DA::ATTR_VALUE_CONTROLLER_FLAG_SAS_REORDER_LUNS_SUPPORTED, nullptr},
    {3, DA::ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED, WARN},
    {4, DA::ATTR_VALUE_CONTROLLER_FLAG_MULTIPLE_PARITY_GROUPS_SUPPORTED, nullptr},
    {5, DA::ATTR_VALUE_CONTROLLER_FLAG_MMR_CONTROLLER, nullptr},
    {6, DA::ATTR_VALUE_CONTROLLER_FLAG_ONE_OR_MORE_DEVICES_ATTACHED_HAVE_REDUNDANT_CABLING, nullptr},
    {7, DA::ATTR_VALUE_CONTROLLER_FLAG_ALL_DEVICES_ATTACHED_HAVE_REDUNDANT_CABLING, nullptr},
    {8, DA::ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_PORT_CABLING_IS_FULLY_REDUNDANT, nullptr},
    {9, DA::ATTR_VALUE_CONTROLLER_FLAG_NCQ_SUPPORTED, nullptr},
    {10, DA::ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_ZJM_CACHE_ALGORITHM_SUPPORTED, nullptr},
    {11, DA::ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_ZJM_SURFACE_DELAY_ALGORITHM_SUPPORTED, nullptr},
    {12, DA::ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_ZJM_PREFERRED_PATH_ALGORITHM_SUPPORTED, nullptr},
    {13, DA::ATTR_VALUE_CONTROLLER_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED, nullptr},
    {14, DA::ATTR_VALUE_CONTROLLER_FLAG_DRIVE_WRITE_CACHE_ENABLE_SUPPORTED, nullptr},
    {15, DA::ATTR_VALUE_CONTROLLER_FLAG_SAT_PASS_THROUGH_READ_SUPPORTED, nullptr},
    {16, DA::ATTR_VALUE_CONTROLLER_FLAG_SAT_PASS_THROUGH_WRITE_SUPPORTED, nullptr},
    {17, DA::ATTR_VALUE_CONTROLLER_FLAG_MULTI_DOMAIN_SUPPORTED, nullptr},
    {18, DA::ATTR_VALUE_CONTROLLER_FLAG_SAS_ZONING_SUPPORTED, nullptr},
    {19, DA::ATTR_VALUE_CONTROLLER_FLAG_USING_DYNAMIC_DEVICE_NUMBERING_SCHEME, nullptr},
    {20, DA::ATTR_VALUE_CONTROLLER_FLAG_FIXED_FIELDS_LENGTH_SUPPORTED, nullptr},
    {21, DA::ATTR_VALUE_CONTROLLER_FLAG_SET_PHY_LOSS_INFORMATION_SUPPORTED, nullptr},
    {22, DA::ATTR_VALUE_CONTROLLER_FLAG_SENSE_EXPANSION_ABILITY_SUPPORTED, nullptr},
    {23, DA::ATTR_VALUE_CONTROLLER_FLAG_EJECT_ACCEPT_SUPPORTED, nullptr},
    {25, DA::ATTR_VALUE_CONTROLLER_FLAG_HBA_MODE_SUPPORTED, nullptr},
    {26, DA::ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_IS_SOFTWARE_RAID, nullptr},
    {27, DA::ATTR_VALUE_CONTROLLER_FLAG_CACHE_CONFIG_FLAGS_SUPPORTED, nullptr},
    {28, DA::ATTR_VALUE_CONTROLLER_FLAG_BOOT_VOLUME_SUPPORTED, nullptr},
    {29, DA::ATTR_VALUE_CONTROLLER_FLAG_PERIODIC_SAMPLING_SUPPORTED, nullptr},
    {30, DA::ATTR_VALUE_CONTROLLER_FLAG_STEP_INTERNAL_OPTION_ROM_SUPPORTED, nullptr},
    {31, DA::ATTR_VALUE_CONTROLLER_FLAG_FLASH_BACKED_WRITE_CACHE_SUPPORTED, nullptr},
};
const FlagBit kEvenMoreControllerFlags[] = {
    {31, DA::ATTR_VALUE_CONTROLLER_FLAG_SENSE_FEATURES_COMMAND_SUPPORTED, nullptr},
    {16, DA::ATTR_VALUE_CONTROLLER_FLAG_RAPID_PARITY_INITIALIZATION_SUPPORTED, nullptr},
    {17, DA::ATTR_VALUE_CONTROLLER_FLAG_IO_BYPASS_FUNCTION_SUPPORTED, nullptr},
    {18, DA::ATTR_VALUE_CONTROLLER_FLAG_ROAMING_SPARES_SUPPORTED, nullptr},
    {22, DA::ATTR_VALUE_CONTROLLER_FLAG_RSYNC_ROLLBACK_SUPPORTED, nullptr},
    {23, DA::ATTR_VALUE_CONTROLLER_FLAG_ENHANCED_RAPID_PARITY_INITIALIZATION_SUPPORTED, nullptr},
    {26, DA::ATTR_VALUE_CONTROLLER_FLAG_READ_CACHE_ALLOCATED_BUT_NOT_MAPPED, nullptr},
    {27, DA::ATTR_VALUE_CONTROLLER_FLAG_HAS_DEGRADED_CACHE_AT_FAILSAFE_SPEED, nullptr},
    {28, DA::ATTR_VALUE_CONTROLLER_FLAG_IN_ZMR_DUE_TO_BAD_CACHE, nullptr},
    {29, DA::ATTR_VALUE_CONTROLLER_FLAG_RAPID_REBUILD_SUPPORTED, nullptr},
    {30, DA::ATTR_VALUE_CONTROLLER_FLAG_FLS_ELEVATOR_SUPPORTED, nullptr},
};
const FlagBit kExtraControllerFlags[] = {
    {0, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SOME_LDRIVES_PLAINTEXT_SOME_ENCRYPTED, nullptr},
    {1, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_ALL_LDRIVES_ENCRYPTED, nullptr},
    {2, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_OPO_SUPPORTED, nullptr},
    {3, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_CLEAR_CONFIG_SUPPORTED, nullptr},
    {4, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_DISABLE_RIGHT_PHYS_SUPPORTED, nullptr},
    {11, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SANITIZE_SUPPORTED, nullptr},
    {12, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_MIXED_MODE_SUPPORTED, nullptr},
    {15, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_LONG_CONNECTOR_NAMES_SUPPORTED, nullptr},
    {24, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_MIN_STRIP_SIZE_SUPPORTED, nullptr},
    {25, DA::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_LONG_BOX_CONNECTOR_NAME_SUPPORTED, nullptr},
};
const FlagBit kSupportedRedundantModes[] = {
    {0, SA::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY, nullptr},
    {1, SA::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_PRIMARY_SECONDARY, nullptr},
    {2, SA::ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE, nullptr},
    {3, SA::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE, nullptr},
    {4, SA::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_SYMMETRICAL_ACTIVE_ACTIVE, nullptr},
};
const FlagBit kEncryptionStatus[] = {
    {0, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_ENCRYPTION_ENABLED, nullptr},
    {2, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_MODE, nullptr},
    {3, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_HAS_FAILED_ASIC, nullptr},
    {4, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FAILED_CSP_NVRAM, nullptr},
    {5, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FAILED_RTC_SRAM, nullptr},
    {8, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_MASTER_KEY_RESET_IN_PROGRESS, nullptr},
    {10, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_CACHE_ENABLED, nullptr},
    {11, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CRYPTO_PASSWORD_SET, nullptr},
    {12, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_USER_PASSWORD_SET, nullptr},
    {14, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FW_LOCKED, nullptr},
    {16, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_RECOVERY_PARAMS_SET, nullptr},
    {17, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_NAME_SET, nullptr},
    {18, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_HAS_DRIVES_LOCKED, nullptr},
    {19, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CAN_CREATE_PLAINTEXT, nullptr},
    {24, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CREATION_NOT_ALLOWED, nullptr},
    {25, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CONTROLLER_PASSWORD_ENABLED, nullptr},
    {26, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_MASTER_KEY_MISMATCH, nullptr},
    {27, DA::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_REMOTE_KEY_NAME_SET, nullptr},
};
const FlagBit kRebootReasons[] = {
    {0, DA::ATTR_VALUE_CONTROLLER_REBOOT_REASON_FIRMWARE_UPDATE, nullptr},
    {1, DA::ATTR_VALUE_CONTROLLER_REBOOT_REASON_CPLD_UPDATE, nullptr},
    {2, DA::ATTR_VALUE_CONTROLLER_REBOOT_REASON_POWER_MODE_CHANGED, nullptr},
    {3, DA::ATTR_VALUE_CONTROLLER_REBOOT_REASON_BACKPLANE_DISCOVERY_PROTOCOL_CHANGED, nullptr},
    {4, DA::ATTR_VALUE_CONTROLLER_REBOOT_REASON_OUT_OF_BAND_MESSAGING_PROTOCOL_CHANGED, nullptr},
    {5, DA::ATTR_VALUE_CONTROLLER_REBOOT_REASON_UNLOCKED_SED_WITH_RIS_DISCOVERED, nullptr},
    {6, DA::ATTR_VALUE_CONTROLLER_REBOOT_REASON_PCIE_RELAXED_ORDERING_CHANGED, nullptr},
    {31, DA::ATTR_VALUE_CONTROLLER_REBOOT_REASON_COLD_REBOOT_REQUIRED, nullptr},
};

// A flag member: where it lies, the name of its records and its bits in
// test order. When the first bit excludes the others, a set first bit is
// the member's only record.
struct FlagMember {
    const char* member;
    unsigned int offset;
    const char* attribute;
    const FlagBit* bits;
    std::size_t count;
    bool firstExcludes;
};
#define VEK_FLAG_MEMBER(FIELD, ATTRIBUTE, BITS, EXCLUDES) \
    {#FIELD, ID::FIELD.offset, ATTRIBUTE, BITS, sizeof BITS / sizeof BITS[0], EXCLUDES}
const FlagMember kSwappedCable = VEK_FLAG_MEMBER(bSwappedCableFlags, DA::ATTR_NAME_SWAPPED_CABLE_FLAG, kSwappedCableFlags, false);
const FlagMember kController = VEK_FLAG_MEMBER(bControllerFlags, DA::ATTR_NAME_CONTROLLER_FLAG, kControllerFlags, false);
const FlagMember kExpandDisable = VEK_FLAG_MEMBER(bExpandDisableCode, DA::ATTR_NAME_EXPAND_DISABLE_CODE, kExpandDisableCode, false);
const FlagMember kMoreSwappedCable =
    VEK_FLAG_MEMBER(bMoreSwappedCableFlags, DA::ATTR_NAME_SWAPPED_CABLE_FLAG, kMoreSwappedCableFlags, false);
const FlagMember kMoreController = VEK_FLAG_MEMBER(bMoreControllerFlags, DA::ATTR_NAME_CONTROLLER_FLAG, kMoreControllerFlags, false);
const FlagMember kYetMoreSwappedCable =
    VEK_FLAG_MEMBER(wYetMoreSwappedCableFlags, DA::ATTR_NAME_SWAPPED_CABLE_FLAG, kYetMoreSwappedCableFlags, false);
const FlagMember kYetMoreController =
    VEK_FLAG_MEMBER(dwYetMoreControllerFlags, DA::ATTR_NAME_CONTROLLER_FLAG, kYetMoreControllerFlags, false);
const FlagMember kEvenMoreController =
    VEK_FLAG_MEMBER(dwEvenMoreControllerFlags, DA::ATTR_NAME_CONTROLLER_FLAG, kEvenMoreControllerFlags, true);
const FlagMember kExtraController =
    VEK_FLAG_MEMBER(dwExtraControllerFlags, DA::ATTR_NAME_EXTRA_CONTROLLER_FLAGS, kExtraControllerFlags, false);
const FlagMember kSupportedRedundancy = VEK_FLAG_MEMBER(bSupportedRedundantControllerModes,
                                                        SA::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED, kSupportedRedundantModes, false);
const FlagMember kEncryption =
    VEK_FLAG_MEMBER(dwEncryptionStatus, DA::ATTR_NAME_CONTROLLER_ENCRYPTION_STATUS, kEncryptionStatus, false);
const FlagMember kReboot = VEK_FLAG_MEMBER(dwRebootReasons, DA::ATTR_NAME_CONTROLLER_REBOOT_REASON, kRebootReasons, false);
#undef VEK_FLAG_MEMBER

// The current redundancy mode's bits, read from bCurrentControllerMode.
const FlagBit kCurrentRedundancyBits[] = {
    {0, SA::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY, nullptr},
    {1, SA::ATTR_VALUE_REDUNDANCY_MODE_PRIMARY_SECONDARY, nullptr},
    {3, SA::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE, nullptr},
};
const FlagBit kRedundantStatusBits[] = {
    {1, DA::ATTR_VALUE_CONTROLLER_STATUS_REDUNDANT_CONTROLLER_DETECTED, nullptr},
    {2, DA::ATTR_VALUE_CONTROLLER_STATUS_PREFERRED, nullptr},
    {3, DA::ATTR_VALUE_CONTROLLER_STATUS_REALLY_ASYMMETRICAL_ACTIVE_ACTIVE, nullptr},
};

// The payload as received: every read is bounded by it.
struct Received {
    const unsigned char* bytes;
    unsigned int length;

    bool bit(unsigned int offset, unsigned int n) const {
        const std::uint64_t at = static_cast<std::uint64_t>(offset) + n / 8;
        return at < length && (bytes[at] >> (n % 8) & 1u) != 0;
    }
    unsigned int byte(unsigned int offset) const { return offset < length ? bytes[offset] : 0; }
    unsigned int word(unsigned int offset) const { return byte(offset) | byte(offset + 1) << 8; }
};

void flagBits(DiagnosticNode member, const Received& p, unsigned int offset, const char* attribute,
              const FlagBit* bits, std::size_t count, bool firstExcludes) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!p.bit(offset, bits[i].bit))
            continue;
        appendBitRecord(member, bits[i].bit, attribute, bits[i].meaning, bits[i].status);
        if (i == 0 && firstExcludes)
            return;
    }
}

void flagMember(DiagnosticNode structure, const Received& p, const FlagMember& m) {
    flagBits(ReadDeviceDiagnosticInfo::findComposite(structure, m.member), p, m.offset, m.attribute, m.bits, m.count,
             m.firstExcludes);
}

void setMeaning(DiagnosticNode structure, const char* member, const char* attribute, const std::string& meaning,
                const char* status) {
    enrichMember(structure, member, meaningKeys(attribute, meaning, status));
}

void redundancy(DiagnosticNode structure, const Received& p) {
    flagMember(structure, p, kSupportedRedundancy);
    if (p.byte(ID::bCurrentRedundantControllerMode.offset) == 0)
        setMeaning(structure, "bCurrentControllerMode", SA::ATTR_NAME_REDUNDANCY_MODE,
                   SA::ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT, nullptr);
    else
        flagBits(ReadDeviceDiagnosticInfo::findComposite(structure, "bCurrentControllerMode"), p,
                 ID::bCurrentControllerMode.offset, SA::ATTR_NAME_REDUNDANCY_MODE, kCurrentRedundancyBits,
                 sizeof kCurrentRedundancyBits / sizeof kCurrentRedundancyBits[0], false);

    DiagnosticNode status = ReadDeviceDiagnosticInfo::findComposite(structure, "bRedundantControllerStatus");
    const unsigned int at = ID::bRedundantControllerStatus.offset;
    appendBitRecord(status, 0, DA::ATTR_NAME_CONTROLLER_STATUS,
                    p.bit(at, 0) ? DA::ATTR_VALUE_CONTROLLER_STATUS_LOCATION_INTERNAL
                                 : DA::ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL,
                    nullptr);
    flagBits(status, p, at, DA::ATTR_NAME_CONTROLLER_STATUS, kRedundantStatusBits,
             sizeof kRedundantStatusBits / sizeof kRedundantStatusBits[0], false);

    const unsigned char reason = static_cast<unsigned char>(p.byte(ID::bRedundantFailureReason.offset));
    if (reason != 0)
        setMeaning(structure, "bRedundantFailureReason", SA::ATTR_NAME_REDUNDANCY_STATE,
                   Schema::ArrayController::redundancyFailReason(reason), CRIT);
}

// Drive records for the set bits of a map of `bytes` bytes; numbers are
// counted in 32 bits so a map of 65536 positions ends.
void driveRecords(DiagnosticNode member, const unsigned char* map, std::uint32_t bytes) {
    for (std::uint32_t n = 0; n < bytes * 8u; ++n)
        if ((map[n / 8] >> (n % 8) & 1u) != 0)
            appendDriveRecord(member, static_cast<unsigned short>(n));
}

struct FixedMap {
    const char* member;
    unsigned int offset;
    unsigned int bytes;
};
const FixedMap kFixedMaps[] = {
    {"pbBigDrivePresentMap", ID::pbBigDrivePresentMap.offset, ID::pbBigDrivePresentMap.size},
    {"pbBigExternalDriveMap", ID::pbBigExternalDriveMap.offset, ID::pbBigExternalDriveMap.size},
    {"pbBigNonDiskMap", ID::pbBigNonDiskMap.offset, ID::pbBigNonDiskMap.size},
};

struct ExtendedMap {
    const char* member;
    unsigned int offsetField;
    bool zeroMeansNone;
};
const ExtendedMap kExtendedMaps[] = {
    {"bExtendedDrivePresentMap", ID::wOffsetToExtendedDrivePresentMap.offset, false},
    {"bExtendedExternalDriveMap", ID::wOffsetToExtendedExternalDriveMap.offset, false},
    {"bExtendedNonDiskMap", ID::wOffsetToExtendedNonDiskMap.offset, false},
    {"bExtendedZonedInDriveMap", ID::wOffsetToZonedInDriveMap.offset, true},
};

void fixedMaps(DiagnosticNode structure, const Received& p) {
    for (const FixedMap& m : kFixedMaps)
        if (insideReceived(m.offset, m.bytes, 1, p.length))
            driveRecords(ReadDeviceDiagnosticInfo::findComposite(structure, m.member), p.bytes + m.offset, m.bytes);
}

// A map whose offset and length reach past the payload is left out whole.
void extendedMaps(DiagnosticNode structure, const Received& p, unsigned int units) {
    const std::uint32_t bytes = (units + 7) / 8;
    for (const ExtendedMap& m : kExtendedMaps) {
        const unsigned int offset = p.word(m.offsetField);
        if ((m.zeroMeansNone && offset == 0) || !insideReceived(offset, bytes, 1, p.length))
            continue;
        DiagnosticNode member = extendedMember(structure, m.member, bytes * 8u, static_cast<unsigned short>(offset),
                                               p.bytes + offset, bytes);
        driveRecords(member, p.bytes + offset, bytes);
    }
}

} // namespace

void appendBitRecord(DiagnosticNode member, unsigned char bit, const char* attribute, const char* meaning,
                     const char* status) {
    member->Receive(bitNode(bit, meaningKeys(attribute, std::string(meaning), status)));
}

void appendDriveRecord(DiagnosticNode member, unsigned short number) {
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationBig(number);
    member->Receive(bitNode(number, keys));
}

void decodeIdentifyMembers(DiagnosticNode structure, const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                           unsigned int units) {
    const Received p = {identify.bytes(), identify.getSize()};
    flagMember(structure, p, kSwappedCable);
    flagMember(structure, p, kController);
    flagMember(structure, p, kExpandDisable);
    fixedMaps(structure, p);
    redundancy(structure, p);
    flagMember(structure, p, kMoreSwappedCable);
    flagMember(structure, p, kMoreController);
    flagMember(structure, p, kYetMoreController);
    flagMember(structure, p, kYetMoreSwappedCable);
    if (ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(identify))
        flagMember(structure, p, kEvenMoreController);
    if (ReadArrayControllerInfo::isExtraControllerFlagsValid(identify))
        flagMember(structure, p, kExtraController);
    if (units <= kPlainPhysicalUnits)
        return;
    extendedMaps(structure, p, units);
    flagMember(structure, p, kEncryption);
    flagMember(structure, p, kReboot);
}

} // namespace Operations
