#ifndef VEK_REPORTS_LIBRARY_DEVICEERRORREPORT_H
#define VEK_REPORTS_LIBRARY_DEVICEERRORREPORT_H

// The flat error report: the status messages of a device and of every
// device below it, each with its device's unique id and a severity code.

#include <string>

#include "core/Device.h"
#include "foundation/Vector.h"

namespace VEKSDL {

struct ErrorReportDevice {
    std::string uniqueId;
    int severity;
    std::string message;
};

// Severity codes of the error report.
enum ErrorSeverity { ERROR_SEVERITY_CRITICAL = 0, ERROR_SEVERITY_WARNING = 1, ERROR_SEVERITY_INFO = 2 };

} // namespace VEKSDL

namespace VEKSDL_PRIVATE {

// The code of a severity text; a text other than the three reads as Info,
// the way the report forms show it.
int errorSeverityCode(const std::string& severity);

// Appends the entries of device and its subtree, in pre-order and each
// device's messages in text order, after those already in report.
void _GetDeviceErrorReport(Common::shared_ptr<Core::Device> device, Common::vector<VEKSDL::ErrorReportDevice>& report);

} // namespace VEKSDL_PRIVATE

#endif
