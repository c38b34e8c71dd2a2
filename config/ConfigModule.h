#ifndef VEK_CONFIG_CONFIGMODULE_H
#define VEK_CONFIG_CONFIGMODULE_H

// Start of the configuration module: declares its operations on their
// kinds, attaching none.

#include "storage/registration/RegistrationTable.h"

namespace Interface {
namespace ConfigMod {

// Once per process; later calls do nothing.
void InitializeModule();

// The module's declarations, in registration order.
Registration::RowTable registrationRows();

} // namespace ConfigMod
} // namespace Interface

#endif
