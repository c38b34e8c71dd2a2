#ifndef VEK_CLI_COMMANDS_LOGINNAMES_H
#define VEK_CLI_COMMANDS_LOGINNAMES_H

// The further names that the encryption login and logout read, beside the
// operation names. Each text is the constant's own name.

#include "cli/operations/OperationNames.h"
#include "cli/language/TargetNames.h"

namespace FacadeNames {

VEK_NAME(ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER)
VEK_NAME(ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET)
VEK_NAME(ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_FALSE)
VEK_NAME(ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO)
VEK_NAME(ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER)

} // namespace FacadeNames

#endif
