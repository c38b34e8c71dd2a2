#ifndef VEK_REPORTS_LIBRARY_REPORTVIEWERPAGE_H
#define VEK_REPORTS_LIBRARY_REPORTVIEWERPAGE_H

// The fixed pages of the report archive.

#include <string>

namespace VEKSDL_PRIVATE {

// The report viewer page with its insertion point "<!.DiagHtmlOutput>".
std::string ReportViewerPage();
// The SSD wear-gauge page; it reads the report data from
// WearsightWearGaugeReport.js.
const char* WearGaugePage();

} // namespace VEKSDL_PRIVATE

#endif
