#ifndef VEK_FLASH_FLASHMODULE_H
#define VEK_FLASH_FLASHMODULE_H

// Start of the flash module: declares its operations on their kinds,
// attaching none, and adds the status description of a device flash error.
// The full and the reduced start share one once-only guard.

#include "storage/registration/RegistrationTable.h"

namespace Interface {
namespace FlashMod {

void InitializeModule();
// Declares only the controller firmware flash.
void InitializeModule2();

// The full start's declarations, in registration order.
Registration::RowTable registrationRows();

} // namespace FlashMod
} // namespace Interface

#endif
