#ifndef VEK_CONFIG_CACHE_SSDCACHINGNAMES_H
#define VEK_CONFIG_CACHE_SSDCACHINGNAMES_H

// Names of the SSD caching operations: the caching volume's arguments.
// Their unavailable and failure reasons are in config/ConfigModNames.h.
// Each text is the constant's own name.

#include "config/ConfigModNames.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/logical/ReaderNames.h"

#define VEK_NAME(N) inline constexpr const char* N = #N;

namespace Interface {
namespace StorageMod {
namespace ArrayController {
VEK_NAME(ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE)
VEK_NAME(ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE)
VEK_NAME(ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_FALSE)
} // namespace ArrayController

namespace LogicalDrive {
VEK_NAME(ATTR_NAME_PRIMARY_LUN_TO_CACHE)
VEK_NAME(ATTR_NAME_CACHE_LINE_SIZE_KB)
VEK_NAME(ATTR_NAME_MAX_LU_WRITE_COMMANDS)
VEK_NAME(ATTR_NAME_MAX_LU_READ_COMMANDS)
} // namespace LogicalDrive
} // namespace StorageMod
} // namespace Interface

#undef VEK_NAME

#endif
