#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONVOLUMENAMES_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONVOLUMENAMES_H

// Names of the encryption volume operations: encode, plaintext, rekey,
// crypto-erase, volatile keys, drive options and the SED status refresh.
// Each text is the constant's own name.

#include "config/erase/ArrayRepairNames.h"
#include "config/cache/CacheOperationNames.h"
#include "config/create/CreateNames.h"
#include "config/encryption/EncryptionModeNames.h"
#include "config/encryption/EncryptionNames.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/TransformationNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/PublishedNames.h"

#define VEK_NAME(N) inline constexpr const char* N = #N;

namespace Interface {
namespace ConfigMod {

namespace ArrayController {
VEK_NAME(ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA)
VEK_NAME(ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE)
VEK_NAME(ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE)
VEK_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN)
} // namespace ArrayController

namespace LogicalDrive {
VEK_NAME(ATTR_NAME_VOLATILE_KEY)
VEK_NAME(ATTR_VALUE_VOLATILE_KEY_TRUE)
VEK_NAME(ATTR_VALUE_VOLATILE_KEY_FALSE)
VEK_NAME(ATTR_NAME_VOLATILE_KEY_ACTION)
VEK_NAME(ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP)
VEK_NAME(ATTR_VALUE_VOLATILE_KEY_ACTION_RESTORE)
VEK_NAME(ATTR_VALUE_VOLATILE_KEY_ACTION_REMOVE)
} // namespace LogicalDrive

namespace PhysicalDrive {
VEK_NAME(ATTR_VALUE_SED_REFRESH_TARGETS_ALL)
VEK_NAME(ATTR_VALUE_SED_REFRESH_TARGETS_LOCKED_ONLY)
} // namespace PhysicalDrive

namespace UnavailableOperationReason {
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CIPHERTEXT)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ONE_OR_MORE_VOLUMES_ARE_VOLATILE)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_VOLATILE_KEY_BACKUP_ACTIVE)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_FOR_CACHORA)
} // namespace UnavailableOperationReason

} // namespace ConfigMod
} // namespace Interface

#endif
