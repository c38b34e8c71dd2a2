#ifndef VEK_REPORTS_GENERATOR_DIAGOUTPUTTYPE_H
#define VEK_REPORTS_GENERATOR_DIAGOUTPUTTYPE_H

namespace VEKSDL {

// The form a report is written in.
enum EDiagOutputType { DIAG_OUTPUT_HTML = 0, DIAG_OUTPUT_JSON = 1, DIAG_OUTPUT_XML = 2, DIAG_OUTPUT_TEXT = 3 };

} // namespace VEKSDL

#endif
