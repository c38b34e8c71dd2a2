#ifndef VEK_COMMON_OPERATIONREGISTRATION_H
#define VEK_COMMON_OPERATIONREGISTRATION_H

// Start of the modules and the lists that enable their declared operations
// by name. The order of the calls fixes each kind's operation list, and so
// the order in which discovery and reads run.

#include <string>

#include "storage/registration/RegistrationTable.h"

namespace VEKCOMMON {

// Once per process: the storage modules, then the storage list.
void RegisterStorageOperations();
// Every call: the storage modules, then the offline list.
void RegisterOfflineStorageOperations();
// Every call: the base modules, then the flash list.
void RegisterFlashOperations();
// Once per process: the diagnostics modules, then the diagnostics list.
void RegisterDiagnosticsOperations();
// Once per process: the configuration modules, then the configuration list.
void RegisterConfigOperations();

// The start-up sequence of a front end named `application`: the
// configuration list for "vek" and "vekcli", the flash list for "vek", the
// diagnostics list for "vekcli", the storage list always, and the offline
// list in offline mode.
void RegisterOperationsFor(const std::string& application, bool offline);
// The report library's sequence: the storage list, then the diagnostics list.
void RegisterReportOperations();

// The enabling lists, in call order.
Registration::PairTable storagePairs();
Registration::PairTable offlinePairs();
Registration::PairTable flashPairs();
Registration::PairTable diagnosticsPairs();
Registration::PairTable configPairs();

} // namespace VEKCOMMON

#endif
