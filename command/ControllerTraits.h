#ifndef VEK_COMMAND_CONTROLLERTRAITS_H
#define VEK_COMMAND_CONTROLLERTRAITS_H

// The controller commands of the system: opcode, payload structure and the
// payload's byte-order hook of each. Hooks rewrite their listed fields into
// controller (little-endian) order and leave everything else alone.

#include <cstdint>

#include "command/ByteOrder.h"
#include "command/ControllerCommand.h"
#include "command/PayloadStructures.h"
#include "system/InterfaceSysModCommand.h"

namespace TraitByteOrder {
// Rewrites width bytes at offset, when inside the payload of size bytes.
void fix(unsigned char* payload, unsigned int size, unsigned int offset, unsigned int width);

template <class P, class T>
void fix(P* payload, const Payload::Field<typename P::layout, T>& field) {
    static_assert(Payload::Field<typename P::layout, T>::width == 2 || Payload::Field<typename P::layout, T>::width == 4 ||
                      Payload::Field<typename P::layout, T>::width == 8,
                  "number fields only");
    if (payload != nullptr)
        fix(payload->bytes, sizeof(P), field.offset, Payload::Field<typename P::layout, T>::width);
}
} // namespace TraitByteOrder

#define VEK_CONTROLLER_TRAIT(NAME, OPCODE, PAYLOAD)                                                              \
    struct NAME {                                                                                                \
        static constexpr unsigned char Opcode = OPCODE;                                                              \
        typedef PayloadStructure::PAYLOAD PayloadType;                                                           \
        static void ProcessBuffer(PayloadType*, Interface::SysMod::Command::EnTransferType) {}                   \
    };
#define VEK_CONTROLLER_TRAIT_HOOK(NAME, OPCODE, PAYLOAD)                                                         \
    struct NAME {                                                                                                \
        static constexpr unsigned char Opcode = OPCODE;                                                              \
        typedef PayloadStructure::PAYLOAD PayloadType;                                                           \
        static void ProcessBuffer(PayloadType* payload, Interface::SysMod::Command::EnTransferType type);        \
    };

VEK_CONTROLLER_TRAIT_HOOK(IdentifyControllerTrait, 0x11, _IDENTIFY_CONTROLLER)
VEK_CONTROLLER_TRAIT_HOOK(IdentifyPhysicalDriveTrait, 0x15, _PHYSICAL_DRIVE_STATUS)
VEK_CONTROLLER_TRAIT_HOOK(SetMaintenanceTrait, 0x16, _MAINTENANCE_OPERATION)
VEK_CONTROLLER_TRAIT_HOOK(SenseMaintenanceTrait, 0x17, _MAINTENANCE_OPERATION)
VEK_CONTROLLER_TRAIT(RefreshSEDSecurityStatusTrait, 0x1F, _REFRESH_SED_STATUS)
VEK_CONTROLLER_TRAIT(SenseDeferredUpdateStatusTrait, 0x27, _SENSE_DEFERRED_UPDATE_STATUS)
VEK_CONTROLLER_TRAIT(WriteDeferredUpdateTrait, 0x36, _TRAMON_DDFF_FIXED)
VEK_CONTROLLER_TRAIT(SetDeferredUpdateStatusTrait, 0x37, _DEFERRED_UPDATE_STATUS_VALUE)
VEK_CONTROLLER_TRAIT(SoftResetControllerTrait, 0x40, _NO_PAYLOAD)
VEK_CONTROLLER_TRAIT(GrulvenLocalNVRAMTrait, 0x43, _GRULVEN_LOCAL_NVRAM)
VEK_CONTROLLER_TRAIT(PexmorLocalNVRAMTrait, 0x43, _PEXMOR_LOCAL_NVRAM)
VEK_CONTROLLER_TRAIT(TevrinLocalNVRAMTrait, 0x43, _TEVRIN_LOCAL_NVRAM)
VEK_CONTROLLER_TRAIT(NVRAMPassThroughTrait, 0x46, _NVRAM_PASS_THROUGH_PAYLOAD)
VEK_CONTROLLER_TRAIT(ReorderLogicalDriveTrait, 0x56, _REORDER_LOGICAL_DRIVES)
VEK_CONTROLLER_TRAIT_HOOK(SenseExpansionAbilityTrait, 0x59, _SENSE_EXPANSION_ABILITY)
VEK_CONTROLLER_TRAIT(SetSurfaceAnalysisDelayTrait, 0x60, _SURFACE_DELAY)
VEK_CONTROLLER_TRAIT(SenseFeaturePagesTrait, 0x61, _SENSE_FEATURE)
VEK_CONTROLLER_TRAIT(SetMNPDelayTrait, 0x62, _MNP_DELAY)
VEK_CONTROLLER_TRAIT_HOOK(SetControllerParametersTrait, 0x63, _CONTROLLER_PARAMETERS)
VEK_CONTROLLER_TRAIT_HOOK(SenseControllerParametersTrait, 0x64, _CONTROLLER_PARAMETERS)
VEK_CONTROLLER_TRAIT(SenseBusParametersTrait, 0x65, _SENSE_BUS_PARAMETERS)
VEK_CONTROLLER_TRAIT(SenseSubsystemInformationTrait, 0x66, _SUBSYSTEM_PARAMETERS)
VEK_CONTROLLER_TRAIT(CLIPassThroughTrait, 0x6A, _READ_WRITE_BUFFER)
VEK_CONTROLLER_TRAIT(FlashDriveTrivexCarrierTrait, 0x6C, _FLASH_DRIVE_TRIVEX_CARRIER_PAYLOAD)
VEK_CONTROLLER_TRAIT(FlashFBWCTrait, 0x6C, _FLASH_FBWC_PAYLOAD)
VEK_CONTROLLER_TRAIT(FlashQuibelBackplaneTrait, 0x6C, _READ_WRITE_BUFFER)
VEK_CONTROLLER_TRAIT(ClearControllerConfigTrait, 0x6E, _CLEAR_CONTROLLER_CONFIG)
VEK_CONTROLLER_TRAIT_HOOK(SenseSurfaceStatusTrait, 0x70, _SURFACE_STATUS)
VEK_CONTROLLER_TRAIT_HOOK(SenseMNPStatusTrait, 0x72, _MNP_STATUS)
VEK_CONTROLLER_TRAIT(DebugLogParametersTrait, 0x77, _READ_WRITE_BUFFER)
VEK_CONTROLLER_TRAIT(SenseSensorInfoTrait, 0x78, _SENSOR_INFO)
VEK_CONTROLLER_TRAIT(SenseI2CInfoTrait, 0x80, _I2C_INFO)
VEK_CONTROLLER_TRAIT(SenseMCTPInfoTrait, 0x80, _MCTP_INFO)
VEK_CONTROLLER_TRAIT(SenseOOBMessageInterfaceTrait, 0x80, _OOB_MESSAGE_INTERFACE)
VEK_CONTROLLER_TRAIT(SetI2CInfoTrait, 0x80, _I2C_INFO)
VEK_CONTROLLER_TRAIT(SetMCTPInfoTrait, 0x80, _MCTP_INFO)
VEK_CONTROLLER_TRAIT(SetOOBMessageInterfaceTrait, 0x80, _OOB_MESSAGE_INTERFACE)
VEK_CONTROLLER_TRAIT(ManufacturingDataTrait, 0x82, _MANUFACTURING_DATA)
VEK_CONTROLLER_TRAIT(SenseBPDiscoveryProtocolGetCurrentTrait, 0x83, _BP_DISCOVERY_PROTOCOL_DATA)
VEK_CONTROLLER_TRAIT(SetBPDiscoveryProtocolTrait, 0x83, _BP_DISCOVERY_PROTOCOL_DATA)
VEK_CONTROLLER_TRAIT(ExtendedDriveDataTrait, 0x84, _EXTENDED_DRIVE_DATA)
VEK_CONTROLLER_TRAIT_HOOK(PassThroughSpecialInquiryTrait, 0x92, _PASS_THROUGH_SPECIAL_INQUIRY)
VEK_CONTROLLER_TRAIT(PauseBackgroundActivityTrait, 0x98, _NO_PAYLOAD)
VEK_CONTROLLER_TRAIT(ResumeBackgroundActivityTrait, 0x99, _NO_PAYLOAD)
VEK_CONTROLLER_TRAIT(PerformDeviceManagementTrait, 0x9A, _PERFORM_DEVICE_MANAGEMENT_BUFFER)
VEK_CONTROLLER_TRAIT(ResetMNPStatisticsTrait, 0xA0, _CHAR_PAYLOAD)
VEK_CONTROLLER_TRAIT_HOOK(SenseMNPStatisticsTrait, 0xA0, _SENSE_MNP_STATISTICS)
VEK_CONTROLLER_TRAIT_HOOK(GetSerialSCSIPhysicalDriveErrorLogTrait, 0xA6, _SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG)
VEK_CONTROLLER_TRAIT(StartControllerPerformanceMonitoringTrait, 0xA7, _NO_PAYLOAD)
struct SamplePMSDataTrait {
    static constexpr unsigned char Opcode = 0xA8;
    typedef PayloadStructure::_PMS_RECORD PayloadType;
    static void ProcessBuffer(PayloadType*, Interface::SysMod::Command::EnTransferType) {}
    // Where the samples of a performance-monitoring record lie, by its
    // structure version; rewrites the sample words into controller order.
    static void ProcessBuffer(PayloadType* record, bool useRecordOffsets, unsigned short volumeCount,
                              unsigned short physicalCount, unsigned int& volumeSampleStride,
                              unsigned int& physicalSampleStride, unsigned int& volumeSampleSize,
                              unsigned int& physicalSampleSize, unsigned int& volumeDataOffset,
                              unsigned int& physicalDataOffset);
};
VEK_CONTROLLER_TRAIT(StopControllerPerformanceMonitoringTrait, 0xA9, _NO_PAYLOAD)
VEK_CONTROLLER_TRAIT_HOOK(SetControllerCacheConfigStatusTrait, 0xC0, _CACHE_CONFIG_STATUS)
VEK_CONTROLLER_TRAIT(SetSSDCacheLUNTrait, 0xC0, _LU_CACHE_CREATE)
VEK_CONTROLLER_TRAIT_HOOK(SenseControllerCacheConfigStatusTrait, 0xC1, _CACHE_CONFIG_STATUS)
VEK_CONTROLLER_TRAIT(SenseSSDCacheLUNTrait, 0xC1, _LU_CACHE_SENSE)
VEK_CONTROLLER_TRAIT(FlushDisableCacheTrait, 0xC2, _FLUSH_DISABLE_CACHE)
VEK_CONTROLLER_TRAIT(RecoverCacheModuleTrait, 0xC3, _READ_WRITE_BUFFER)
VEK_CONTROLLER_TRAIT(NotifyOnEventTrait, 0xD0, _NOTIFY_ON_EVENT)
VEK_CONTROLLER_TRAIT(CancelEventNotifyTrait, 0xD1, _NO_PAYLOAD)
VEK_CONTROLLER_TRAIT(CollectBufferTrait, 0xD2, _COLLECT_BUFFER_PAYLOAD)
VEK_CONTROLLER_TRAIT(FreeCollectedBufferTrait, 0xD3, _NO_PAYLOAD)
VEK_CONTROLLER_TRAIT(SenseOFAInitiateStatusTrait, 0xD4, _OFA_INITIATE_STATUS_DATA)
VEK_CONTROLLER_TRAIT(SenseOFAValidateTrait, 0xD4, _OFA_RESPONSE_DATA)
VEK_CONTROLLER_TRAIT(SetOFAAbortTrait, 0xD4, _OFA_ABORT_DATA)
VEK_CONTROLLER_TRAIT(SetOFAInitiateTrait, 0xD4, _OFA_INITIATE_DATA)
VEK_CONTROLLER_TRAIT(SetOFASoftResetTrait, 0xD4, _OFA_RESPONSE_DATA)
VEK_CONTROLLER_TRAIT(EraseDriveTrait, 0xE4, _ERASE_STATE)
VEK_CONTROLLER_TRAIT(SenseDriveEraseProgressTrait, 0xE5, _ERASE_STATE)
VEK_CONTROLLER_TRAIT(GetTotalBoardPowerTrait, 0xED, _TOTAL_BOARD_POWER)
VEK_CONTROLLER_TRAIT(GetDefaultPowerModeTrait, 0xEE, _GET_DEFAULT_POWER_MODE)
VEK_CONTROLLER_TRAIT(GetPowerModeTrait, 0xEE, _GET_POWER_MODE)
VEK_CONTROLLER_TRAIT(SetPowerModeTrait, 0xEE, _SET_POWER_MODE)
VEK_CONTROLLER_TRAIT(SetSurvivalModeTrait, 0xEE, _SET_SURVIVAL_MODE)
VEK_CONTROLLER_TRAIT(FailPhysicalDriveTrait, 0xF1, _FAIL_PHYSICAL_DRIVE_OPERATION)
VEK_CONTROLLER_TRAIT_HOOK(SetMNPStatisticsTrait, 0xF3, _SENSE_MNP_STATISTICS)
VEK_CONTROLLER_TRAIT(FlashControllerFirmwareTrait, 0xF7, _NO_PAYLOAD)
VEK_CONTROLLER_TRAIT(InjectFaultTrait, 0xFA, _INJECT_FAULT)
VEK_CONTROLLER_TRAIT(ToggleActiveRomTrait, 0xFC, _NO_PAYLOAD)

// The senses whose payload states its own total length read self-sizing:
// the first read of a controller learns the length.
namespace ControllerCommandDetail {
#define VEK_SELF_SIZING(TRAIT) \
    template <>                \
    struct SelfSizing<TRAIT> : std::true_type {};
VEK_SELF_SIZING(IdentifyControllerTrait)
VEK_SELF_SIZING(SenseMaintenanceTrait)
VEK_SELF_SIZING(SenseExpansionAbilityTrait)
VEK_SELF_SIZING(SenseBusParametersTrait)
VEK_SELF_SIZING(SenseSurfaceStatusTrait)
VEK_SELF_SIZING(SenseDriveEraseProgressTrait)
#undef VEK_SELF_SIZING
} // namespace ControllerCommandDetail
VEK_CONTROLLER_TRAIT_HOOK(IdentifyLogicalDriveTrait, 0x10, _IDENTIFY_LOGICAL_DRIVE)
VEK_CONTROLLER_TRAIT_HOOK(SenseLogicalDriveStatusTrait, 0x12, _LOGICAL_DRIVE_STATUS)
VEK_CONTROLLER_TRAIT_HOOK(SenseLogicalDriveConfigurationTrait, 0x50, _LOGICAL_DRIVE_CONFIG)
VEK_CONTROLLER_TRAIT_HOOK(SetLogicalDriveConfigurationTrait, 0x51, _LOGICAL_DRIVE_CONFIG)
VEK_CONTROLLER_TRAIT(BypassVolumeStateTrait, 0x52, _NO_PAYLOAD)
VEK_CONTROLLER_TRAIT_HOOK(ChangeLogicalDriveConfigurationTrait, 0x54, _LOGICAL_DRIVE_CONFIG)
VEK_CONTROLLER_TRAIT_HOOK(SenseOriginalLogicalDriveConfigurationTrait, 0x55, _LOGICAL_DRIVE_CONFIG)
VEK_CONTROLLER_TRAIT(LabelLogicalDriveTrait, 0x57, _LABEL_LOGICAL_DRIVE)
VEK_CONTROLLER_TRAIT(MirrorDrivePairInfoTrait, 0x5D, _MIRROR_DRIVE_PAIR_INFO)
VEK_CONTROLLER_TRAIT_HOOK(JoinSplitLogicalDriveTrait, 0x5E, _LOGICAL_DRIVE_CONFIG)
VEK_CONTROLLER_TRAIT(AcceptMediaExchangeTrait, 0xE0, _NO_PAYLOAD)

// Encryption commands (opcode 1Eh).
VEK_CONTROLLER_TRAIT(SenseEncryptionBootPasswordStatusTrait, 0x1E, _ENCRYPTION_BOOT_PASSWORD_STATUS)
VEK_CONTROLLER_TRAIT(SenseEncryptionBootStatusTrait, 0x1E, _ENCRYPTION_BOOT_STATUS)
VEK_CONTROLLER_TRAIT(SenseEncryptionFeaturesAttributesTrait, 0x1E, _ENCRYPTION_AVAILABLE_FEATURES)
VEK_CONTROLLER_TRAIT(SenseEncryptionGetKeyTrait, 0x1E, _ENCRYPTION_GET_KEY)
VEK_CONTROLLER_TRAIT(SenseEncryptionGetServerNameTrait, 0x1E, _ENCRYPTION_GET_SERVER)
VEK_CONTROLLER_TRAIT(SenseEncryptionIKEKStatusTrait, 0x1E, _ENCRYPTION_IKEK_STATUS)
VEK_CONTROLLER_TRAIT(SenseEncryptionKeyManagerStatusTrait, 0x1E, _ENCRYPTION_KEY_MANAGER_STATUS)
VEK_CONTROLLER_TRAIT(SenseEncryptionLocalKEKCacheAttributesTrait, 0x1E, _ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES)
VEK_CONTROLLER_TRAIT(SenseEncryptionPasswordStatusTrait, 0x1E, _ENCRYPTION_PASSWORD_STATUS)
VEK_CONTROLLER_TRAIT(SenseEncryptionRoleAttributesTrait, 0x1E, _ENCRYPTION_ROLE_ATTRIBUTES)
VEK_CONTROLLER_TRAIT(SetEncryptionBootPasswordTrait, 0x1E, _ENCRYPTION_BOOT_PASSWORD)
VEK_CONTROLLER_TRAIT(SetEncryptionDriveSpecificFeaturesTrait, 0x1E, _ENCRYPTION_DRIVE_FEATURES)
VEK_CONTROLLER_TRAIT(SetEncryptionForeignLocalKeyTrait, 0x1E, _ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT)
VEK_CONTROLLER_TRAIT(SetEncryptionIKEKTrait, 0x1E, _ENCRYPTION_IKEK)
VEK_CONTROLLER_TRAIT(SetEncryptionLocalKEKCacheTrait, 0x1E, _ENCRYPTION_LOCAL_KEK_CACHE)
VEK_CONTROLLER_TRAIT(SetEncryptionLocalKEKTrait, 0x1E, _ENCRYPTION_LOCAL_KEK)
VEK_CONTROLLER_TRAIT(SetEncryptionLockFirmwareTrait, 0x1E, _ENCRYPTION_LOCK_FIRMWARE)
VEK_CONTROLLER_TRAIT(SetEncryptionModeTrait, 0x1E, _ENCRYPTION_SET_MODE)
VEK_CONTROLLER_TRAIT(SetEncryptionPasswordTrait, 0x1E, _ENCRYPTION_PASSWORD)
VEK_CONTROLLER_TRAIT(SetEncryptionRecoveryParamsTrait, 0x1E, _ENCRYPTION_PASSWORD_RECOVERY_PARAMS)
VEK_CONTROLLER_TRAIT(SetEncryptionRecoveryTrait, 0x1E, _ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK)
VEK_CONTROLLER_TRAIT(SetEncryptionRekeyTrait, 0x1E, _ENCRYPTION_REKEY)
VEK_CONTROLLER_TRAIT(SetEncryptionRescanKeysTrait, 0x1E, _ENCRYPTION_RESCAN_KEYS)
VEK_CONTROLLER_TRAIT(SetEncryptionReturnToFactoryTrait, 0x1E, _ENCRYPTION_RETURN_TO_FACTORY)
VEK_CONTROLLER_TRAIT(SetEncryptionRoleServicesResetTrait, 0x1E, _ENCRYPTION_ROLE_SERVICES_RESET)
VEK_CONTROLLER_TRAIT(SetEncryptionRoleServicesTrait, 0x1E, _ENCRYPTION_ROLE_SERVICES)
VEK_CONTROLLER_TRAIT(SetEncryptionServerNameTrait, 0x1E, _ENCRYPTION_SERVER_NAME)
VEK_CONTROLLER_TRAIT(SetEncryptionUnlockVolumesTrait, 0x1E, _ENCRYPTION_UNLOCK_VOLUMES)
VEK_CONTROLLER_TRAIT(VerifyEncryptionPasswordTrait, 0x1E, _ENCRYPTION_VERIFY_PASSWORD)

// Logical-drive block reads and writes over a buffer structure.
template <class Buffer>
struct ReadLogicalDriveTrait {
    static constexpr unsigned char Opcode = 0x20;
    typedef Buffer PayloadType;
    static void ProcessBuffer(PayloadType*, Interface::SysMod::Command::EnTransferType) {}
};
template <class Buffer>
struct WriteLogicalDriveTrait {
    static constexpr unsigned char Opcode = 0x30;
    typedef Buffer PayloadType;
    static void ProcessBuffer(PayloadType*, Interface::SysMod::Command::EnTransferType) {}
};

// Byte-order hooks that no command is built on: traits without an opcode.
#define VEK_HOOK_ONLY_TRAIT(NAME, PAYLOAD)                                                                       \
    struct NAME {                                                                                                \
        typedef PayloadStructure::PAYLOAD PayloadType;                                                           \
        static void ProcessBuffer(PayloadType* payload, Interface::SysMod::Command::EnTransferType type);        \
    };

VEK_HOOK_ONLY_TRAIT(MNPParameterControlTrait, _MNP_PARAMETER_CONTROL)
VEK_HOOK_ONLY_TRAIT(SenseMNPThresholdsTrait, _SENSE_MNP_THRESHOLDS)
VEK_HOOK_ONLY_TRAIT(SenseRedundantParameterTrait, _REDUNDANT_CONTROLLER_PARAMETERS)
VEK_HOOK_ONLY_TRAIT(SetRedundantParameterTrait, _REDUNDANT_CONTROLLER_PARAMETERS)
VEK_HOOK_ONLY_TRAIT(SenseOriginalLogicalDriveStatusTrait, _LOGICAL_DRIVE_STATUS)
VEK_HOOK_ONLY_TRAIT(SetSurfaceStatusTrait, _SURFACE_STATUS)
#undef VEK_HOOK_ONLY_TRAIT

// The logged-in devices buffer: its 32-bit field at byte 4 is rewritten.
struct GetLoggedInDvces {
    static void ProcessBuffer(unsigned char* payload, unsigned int size, Interface::SysMod::Command::EnTransferType);
};
// The server name traits rewrite nothing.
struct ReadServerNameTrait {
    static void ProcessBuffer(unsigned char*, unsigned int, Interface::SysMod::Command::EnTransferType) {}
};
struct WriteServerNameTrait {
    static void ProcessBuffer(unsigned char*, unsigned int, Interface::SysMod::Command::EnTransferType) {}
};

// Encryption sub-commands of the sensed encryption traits.
enum EnEncryptionSubCommand : unsigned int {
    ENCRYPTION_SUB_LOCAL_KEK_CACHE_ATTRIBUTES = 1,
    ENCRYPTION_SUB_ROLE_ATTRIBUTES = 2,
    ENCRYPTION_SUB_RECOVERY_PARAMS = 3,
    ENCRYPTION_SUB_GET_KEY = 4,
    ENCRYPTION_SUB_GET_SERVER_NAME = 5,
    ENCRYPTION_SUB_BOOT_PASSWORD_STATUS = 6,
    ENCRYPTION_SUB_IKEK_STATUS = 7,
    ENCRYPTION_SUB_BOOT_STATUS = 8,
    ENCRYPTION_SUB_PASSWORD_STATUS = 9,
    ENCRYPTION_SUB_KEY_MANAGER_STATUS = 10,
    ENCRYPTION_SUB_FEATURES_ATTRIBUTES = 13,
};

#undef VEK_CONTROLLER_TRAIT
#undef VEK_CONTROLLER_TRAIT_HOOK

// Original configuration on a controller of more than 32 logical or 128
// physical drives whose size cache holds nothing for the opcode: a first
// 1024-byte exchange reads the structure's total length, which is cached
// (when not 0) and sizes the real exchange.
template <>
bool LogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait>::sendCommand(BMICDevice& device);

// Mirror drive pair information: on a controller of more than 32 logical or
// 128 physical drives whose size cache holds nothing for the opcode, a first
// exchange at the cached default size learns the structure's total length
// (taken when not 0 and within a controller transfer), which sizes the real
// exchange. A failed first exchange keeps the default size.
template <>
bool LogicalDriveCommand<MirrorDrivePairInfoTrait>::sendCommand(BMICDevice& device);

#endif
