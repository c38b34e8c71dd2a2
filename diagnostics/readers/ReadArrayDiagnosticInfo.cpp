// The diagnostic read of an array: its root alone, by type and unique id;
// its controller, logical drives and drives have reads of their own.

#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Array& array) { return rootOnly(array); }

} // namespace Operations
