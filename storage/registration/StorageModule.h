#ifndef VEK_STORAGE_REGISTRATION_STORAGEMODULE_H
#define VEK_STORAGE_REGISTRATION_STORAGEMODULE_H

// Start of the storage module: files its kinds, attaches its discovery,
// read and association operations, declares the rest and adds its status
// descriptions.

#include "storage/registration/RegistrationTable.h"

namespace Interface {
namespace StorageMod {

// Once per process; later calls do nothing.
void InitializeModule();

// The module's declarations, in registration order.
Registration::RowTable registrationRows();

} // namespace StorageMod
} // namespace Interface

#endif
