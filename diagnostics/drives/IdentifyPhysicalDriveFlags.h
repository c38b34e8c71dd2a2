#ifndef VEK_DIAGNOSTICS_DRIVES_IDENTIFYPHYSICALDRIVEFLAGS_H
#define VEK_DIAGNOSTICS_DRIVES_IDENTIFYPHYSICALDRIVEFLAGS_H

// The flag members of a drive's identify data, grouped by where the
// identify decoder names them.

#include <cstddef>

#include "diagnostics/core/FlagEntries.h"

namespace Operations {

struct FlagMembers {
    const FlagMember* members;
    std::size_t count;
};

// bDeviceFlags, bMoreDeviceFlags, bYetMoreDeviceFlags, bEvenMoreDeviceFlags.
FlagMembers deviceFlagMembers();
// wExtraDeviceFlags, bEncryptionFlags, dwMiscDriveFlags.
FlagMembers extraDeviceFlagMembers();
// bSanitizePolicy, dwDriveFeatureFlags, wDriveUnsupportedReason.
FlagMembers lateFlagMembers();

} // namespace Operations

#endif
