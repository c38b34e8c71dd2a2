#ifndef VEK_CONFIG_TRANSFORMATIONNAMES_H
#define VEK_CONFIG_TRANSFORMATIONNAMES_H

// Names the availability filters of array creation and transformation read;
// their reasons are the configuration module's names. Each text is the
// constant's own name.

#include "config/encryption/EncryptionNames.h"
#include "storage/operations/physical/PhysicalReaderNames.h"
#include "storage/operations/logical/ReaderNames.h"

#define VEK_NAME(N) inline constexpr const char* N = #N;

namespace Interface {
namespace StorageMod {
namespace ArrayController {
VEK_NAME(ATTR_NAME_SPLIT_MIRROR_ENABLED)
VEK_NAME(ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED)
VEK_NAME(ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE)
VEK_NAME(ATTR_VALUE_SPLIT_MIRROR_ENABLED_TRUE)
VEK_NAME(ATTR_VALUE_ONLINE_SPLIT_MIRROR_ENABLED_TRUE)
VEK_NAME(ATTR_VALUE_ONLINE_SPLIT_MIRROR_SUPPORTED_TRUE)
VEK_NAME(ATTR_VALUE_CACHE_DISABLED_TRUE)
VEK_NAME(ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE)
VEK_NAME(ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE)
VEK_NAME(ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE)
} // namespace ArrayController

namespace LogicalDrive {
VEK_NAME(ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY)
VEK_NAME(ATTR_VALUE_STATUS_UNKNOWN)
} // namespace LogicalDrive

namespace PhysicalDrive {
VEK_NAME(ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE)
VEK_NAME(ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE)
} // namespace PhysicalDrive
} // namespace StorageMod
} // namespace Interface

#undef VEK_NAME

#endif
