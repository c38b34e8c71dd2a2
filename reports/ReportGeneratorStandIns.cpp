#include "reports/ReportGenerator.h"

// Stands in for the device processing until it lands: no device is
// converted.

namespace VEKSDL_PRIVATE {

void CReportGenerator::ProcessDevice(const Common::shared_ptr<Core::Device>&, PropertyPtr, bool, bool) {}

} // namespace VEKSDL_PRIVATE
