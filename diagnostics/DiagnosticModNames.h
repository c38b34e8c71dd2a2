#ifndef VEK_DIAGNOSTICS_DIAGNOSTICMODNAMES_H
#define VEK_DIAGNOSTICS_DIAGNOSTICMODNAMES_H

// Operation names of the diagnostics module. Each text is the constant's own
// name; the same text under several kinds names one operation.

#define VEK_NAME(N) inline constexpr const char* N = #N;

namespace Interface {
namespace DiagnosticMod {

namespace ArrayController {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
VEK_NAME(OPERATION_READ_CONFIGURATION_DATA)
VEK_NAME(OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA)
VEK_NAME(OPERATION_READ_PMS_DATA)
VEK_NAME(OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES)
VEK_NAME(OPERATION_READ_DEBUG_LOG)
VEK_NAME(OPERATION_READ_LINK_ERRORS)
VEK_NAME(OPERATION_WRITE_RECOVER_CACHE_MODULE)
VEK_NAME(OPERATION_WRITE_SET_PMS_STATE)
// The debug log read: its arguments and what it returns.
VEK_NAME(ATTR_NAME_LOG_TYPE)
VEK_NAME(ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP)
VEK_NAME(ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG)
VEK_NAME(ATTR_VALUE_LOG_TYPE_VIRTUALIZATION_STATS)
VEK_NAME(ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN)
VEK_NAME(ATTR_VALUE_LOG_TYPE_PERSISTENT_EVENT_LOG)
VEK_NAME(ATTR_NAME_CLEAR_LOG)
VEK_NAME(ATTR_VALUE_CLEAR_LOG_TRUE)
VEK_NAME(ATTR_VALUE_CLEAR_LOG_FALSE)
VEK_NAME(ATTR_NAME_DEBUG_LOG_SIZE)
VEK_NAME(ATTR_NAME_DEBUG_LOG_TEXT)
VEK_NAME(ATTR_NAME_DEBUG_TOKEN)
VEK_NAME(ATTR_NAME_PERSISTENT_EVENT_LOG)
// The performance monitoring switch.
VEK_NAME(ATTR_NAME_PMS_STATE)
VEK_NAME(ATTR_VALUE_PMS_STATE_ENABLED)
VEK_NAME(ATTR_VALUE_PMS_STATE_DISABLED)
VEK_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED)
} // namespace ArrayController

namespace Array {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
VEK_NAME(OPERATION_WRITE_REFRESH_LOGICAL_DRIVES)
} // namespace Array

namespace LogicalDrive {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
VEK_NAME(OPERATION_READ_SSD_CACHE_STATS)
// The SSD caching statistics read returns these.
VEK_NAME(ATTR_NAME_READ_CACHE_HITS)
VEK_NAME(ATTR_NAME_READ_CACHE_MISSES_DO_LOAD)
VEK_NAME(ATTR_NAME_READ_CACHE_MISSES_LOADING)
VEK_NAME(ATTR_NAME_READ_CACHE_MISSES_SKIP)
VEK_NAME(ATTR_NAME_READ_CACHE_MISSES_LOCKED)
VEK_NAME(ATTR_NAME_READ_CACHE_MISSES_TOTAL)
VEK_NAME(ATTR_NAME_READ_CACHE_HIT_RATE)
VEK_NAME(ATTR_NAME_WRITE_CACHE_HITS)
VEK_NAME(ATTR_NAME_WRITE_CACHE_MISSES_DO_LOAD)
VEK_NAME(ATTR_NAME_WRITE_CACHE_MISSES_LOADING)
VEK_NAME(ATTR_NAME_WRITE_CACHE_MISSES_SKIP)
VEK_NAME(ATTR_NAME_WRITE_CACHE_MISSES_LOCKED)
VEK_NAME(ATTR_NAME_WRITE_CACHE_MISSES_TOTAL)
VEK_NAME(ATTR_NAME_WRITE_CACHE_HIT_RATE)
} // namespace LogicalDrive

namespace PhysicalDrive {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
VEK_NAME(OPERATION_WRITE_FAIL_PHYSICAL_DRIVE)
VEK_NAME(OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO)
// The extended information read publishes these on the drive.
VEK_NAME(ATTR_NAME_WLL_POWER_ON_HOURS)
VEK_NAME(ATTR_NAME_WLL_SSD_UTILIZATION)
VEK_NAME(ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR)
VEK_NAME(ATTR_NAME_WLL_TOTAL_LBA_READ)
VEK_NAME(ATTR_NAME_WLL_TOTAL_LBA_WRITTEN)
VEK_NAME(ATTR_NAME_INDUSTRY_STANDARD_POWER_ON_HOURS)
VEK_NAME(ATTR_NAME_INDUSTRY_STANDARD_SSD_UTILIZATION)
} // namespace PhysicalDrive

namespace SEP {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
VEK_NAME(OPERATION_READ_SEP_INFO)
} // namespace SEP

namespace HostBusAdapter {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
} // namespace HostBusAdapter

namespace StorageEnclosure {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
} // namespace StorageEnclosure

namespace DriveCage {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
} // namespace DriveCage

namespace NonDravinPhysicalDrive {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
} // namespace NonDravinPhysicalDrive

namespace TapeDrive {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
} // namespace TapeDrive

namespace Expander {
VEK_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
} // namespace Expander

// The fields of a controller's manufacturing record, default and OEM1 layouts.
namespace ArrayController {
VEK_NAME(ATTR_NAME_MANUFACTURING_WWID)
VEK_NAME(ATTR_NAME_MANUFACTURING_SERIAL_NUMBER)
VEK_NAME(ATTR_NAME_MANUFACTURING_SPARE_PART_NUMBER)
VEK_NAME(ATTR_NAME_MANUFACTURING_WELLNESS_LOG)
VEK_NAME(ATTR_NAME_MANUFACTURING_BOARD_REVISION)
VEK_NAME(ATTR_NAME_MANUFACTURING_PART_NUMBER)
VEK_NAME(ATTR_NAME_MANUFACTURING_1_WWID)
VEK_NAME(ATTR_NAME_MANUFACTURING_1_CARD_NAME)
VEK_NAME(ATTR_NAME_MANUFACTURING_1_MANUFACTURER)
VEK_NAME(ATTR_NAME_MANUFACTURING_1_SERIAL_NUMBER)
VEK_NAME(ATTR_NAME_MANUFACTURING_1_PART_NUMBER)
VEK_NAME(ATTR_NAME_MANUFACTURING_1_MODEL)
VEK_NAME(ATTR_NAME_MANUFACTURING_1_CARD_SKU)
VEK_NAME(ATTR_NAME_MANUFACTURING_1_DATA_WIDTH)
} // namespace ArrayController

namespace UnavailableOperationReason {
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED)
} // namespace UnavailableOperationReason

// Node names and map keys of the diagnostic attribute tree.
#define VEK_DIAGNOSTIC_TREE_NAMES(X)                                                                    \
    X(ATTR_NAME_DIAGNOSTIC_DATA)                                                                        \
    X(ATTR_NAME_STRUCTURE)                                                                              \
    X(ATTR_NAME_MEMBER)                                                                                 \
    X(ATTR_NAME_MEMBER_STRUCTURE)                                                                       \
    X(ATTR_NAME_MEMBER_STRUCTURE_INSTANCE)                                                              \
    X(ATTR_NAME_ERROR)                                                                                  \
    X(ATTR_NAME_INDEX)                                                                                  \
    X(ATTR_NAME_NAME)                                                                                   \
    X(ATTR_NAME_TYPE)                                                                                   \
    X(ATTR_NAME_OFFSET)                                                                                 \
    X(ATTR_NAME_SIZE)                                                                                   \
    X(ATTR_NAME_VALUE)                                                                                  \
    X(ATTR_NAME_ASSOCIATION)                                                                            \
    X(ATTR_NAME_BIT_POSITION)                                                                           \
    X(ATTR_NAME_BIT_VALUE)                                                                              \
    X(ATTR_NAME_META_VALUE)                                                                             \
    X(ATTR_NAME_STATUS)

namespace AttributeComposite {
VEK_DIAGNOSTIC_TREE_NAMES(VEK_NAME)
} // namespace AttributeComposite

namespace UnavailableOperationReason {
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO)
} // namespace UnavailableOperationReason

} // namespace DiagnosticMod

namespace StorageMod {
namespace UnavailableOperationReason {
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED)
} // namespace UnavailableOperationReason
} // namespace StorageMod
} // namespace Interface

#undef VEK_NAME

#endif
