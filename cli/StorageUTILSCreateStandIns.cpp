// Stand-ins for the SSD caching volume and RAID 0 array creations, which
// land with their own routines: they refuse and create nothing.

#include "cli/StorageUTILS.h"

#include "cli/CError.h"

namespace {

bool refuse(CLIPrinter& printer) {
    CError::logError(printer, "This operation is not applicable to the selected controller.", "", 1);
    return true;
}

} // namespace

bool StorageUTILS::CreateLDCache() { return refuse(m_printer); }

bool StorageUTILS::CreateArrayZero() { return refuse(m_printer); }
