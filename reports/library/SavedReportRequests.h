#ifndef VEK_REPORTS_LIBRARY_SAVEDREPORTREQUESTS_H
#define VEK_REPORTS_LIBRARY_SAVEDREPORTREQUESTS_H

// Requests beside report production: validating a saved report archive, and
// the RIS information and event-log JSON of the last generated report.

#include <string>

#include "foundation/OutputStream.h"
#include "foundation/Vector.h"
#include "reports/library/DeviceErrorReport.h"

namespace VEKSDL {

struct SDLValidationResult {
    bool valid;
    int status;
    std::string message;
};

// Needs no SDLInitialize.
SDLValidationResult SDLValidateReport(const std::string& path);
// The status messages of the one selected device and its subtree, after a
// fresh re-enumeration of it; empty unless exactly one device is selected.
Common::vector<ErrorReportDevice> SDLGetErrorReport();
// Write nothing when no report was generated or its text cannot be parsed.
void SDLGetRISInfo(Common::OutputStream& out);
void SDLGetRISLogs(Common::OutputStream& out);

} // namespace VEKSDL

#endif
