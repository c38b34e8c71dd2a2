// Stand-in for the SSD caching volume creation, which lands with its own
// routine: it refuses and creates nothing.

#include "cli/StorageUTILS.h"

#include "cli/CError.h"

namespace {

bool refuse(CLIPrinter& printer) {
    CError::logError(printer, "This operation is not applicable to the selected controller.", "", 1);
    return true;
}

} // namespace

bool StorageUTILS::CreateLDCache() { return refuse(m_printer); }
