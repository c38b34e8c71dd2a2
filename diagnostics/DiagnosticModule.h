#ifndef VEK_DIAGNOSTICS_DIAGNOSTICMODULE_H
#define VEK_DIAGNOSTICS_DIAGNOSTICMODULE_H

// Start of the diagnostics module: declares its operations on their kinds,
// attaching none.

#include "storage/registration/RegistrationTable.h"

namespace Interface {
namespace DiagnosticMod {

// Once per process; later calls do nothing.
void InitializeModule();

// The module's declarations, in registration order.
Registration::RowTable registrationRows();

} // namespace DiagnosticMod
} // namespace Interface

#endif
