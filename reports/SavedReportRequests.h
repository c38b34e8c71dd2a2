#ifndef VEK_REPORTS_SAVEDREPORTREQUESTS_H
#define VEK_REPORTS_SAVEDREPORTREQUESTS_H

// Requests beside report production: validating a saved report archive, and
// the RIS information and event-log JSON of the last generated report.

#include <string>

#include "foundation/OutputStream.h"

namespace VEKSDL {

struct SDLValidationResult {
    bool valid;
    int status;
    std::string message;
};

// Needs no SDLInitialize.
SDLValidationResult SDLValidateReport(const std::string& path);
// Write nothing when no report was generated or its text cannot be parsed.
void SDLGetRISInfo(Common::OutputStream& out);
void SDLGetRISLogs(Common::OutputStream& out);

} // namespace VEKSDL

#endif
