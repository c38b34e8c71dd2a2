/*
 * Answers requests that need no new report run. Both RIS requests share one path: the generator
 * formats its last report as text, a scanner cuts it up, the parser reads it, and the chosen
 * parser method writes the result. Validation works from a path alone, while the error report
 * takes its device from the shared globals.
 */
#include "reports/library/SavedReportRequests.h"

#include <vector>

#include "reports/generator/DiagOutputType.h"
#include "reports/library/ReportOpener.h"
#include "reports/library/ReportParser.h"
#include "reports/library/SDLGlobals.h"
#include "common/ControllerSupport.h"
#include "common/ReenumeratePredicates.h"

namespace VEKSDL {

namespace {

typedef void (VEKSDL_PRIVATE::ReportParser::*Writer)(Common::OutputStream&);

// Parses the text form of the last report and hands it to the writer.
void writeParsedReport(Common::OutputStream& out, Writer writer) {
    // Formatting and parsing are redone on each call, as nothing is kept here between requests.
    const std::string text = VEKSDL_PRIVATE::SDLGlobals.reportHelper.generator().FormatReport(DIAG_OUTPUT_TEXT);
    if (text.empty())
        return;
    // The scanner shares ownership of its byte buffer, so the text is copied into one that lives
    // as long as the scanner.
    Common::shared_ptr<std::vector<unsigned char> > bytes(new std::vector<unsigned char>(text.begin(), text.end()));
    Common::shared_ptr<VEKSDL_PRIVATE::ReportScanner> scanner(
        new VEKSDL_PRIVATE::TextReportScanner(bytes, static_cast<std::uint32_t>(bytes->size())));
    VEKSDL_PRIVATE::ReportParser parser(scanner);
    if (parser.ParseReport())
        (parser.*writer)(out);
}

} // namespace

SDLValidationResult SDLValidateReport(const std::string& path) {
    SDLValidationResult result = {false, 0, std::string()};
    VEKSDL_PRIVATE::ReportOpener opener(path);
    result.valid = opener.IsValidReportZIPFile(result.status, result.message);
    return result;
}

void SDLGetRISInfo(Common::OutputStream& out) { writeParsedReport(out, &VEKSDL_PRIVATE::ReportParser::GetRISInfo); }

Common::vector<ErrorReportDevice> SDLGetErrorReport() {
    Common::vector<ErrorReportDevice> report;
    VEKSDL_PRIVATE::_SDLGlobals& globals = VEKSDL_PRIVATE::SDLGlobals;
    if (globals.selectedDeviceIds.size() != 1)
        return report;
    Common::shared_ptr<Core::Device> device = globals.device(globals.selectedDeviceIds[0]);
    if (!device)
        return report;
    // Order matters: the cache is cleared, then the device is re-enumerated, and only then are the
    // messages collected.
    VEKCOMMON::ClearCommandCache(device);
    device->Reenumerate(VEKCOMMON::ReenumeratePredicateWithCallback(VEKSDL_PRIVATE::_RegisterDiagDeviceCallback));
    VEKSDL_PRIVATE::_GetDeviceErrorReport(device, report);
    return report;
}

void SDLGetRISLogs(Common::OutputStream& out) {
    writeParsedReport(out, &VEKSDL_PRIVATE::ReportParser::GetEventLogJSON);
}

} // namespace VEKSDL
