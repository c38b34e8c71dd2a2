// The report actions "diag", "genkdxrep" and "genssdrep": parameter checks,
// the file request to the console and the report archive written into the
// stream the console opened.

#include "cli/commands/StorageCLI.h"

#include <cstdint>

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/console/CommandLibrary.h"
#include "cli/helpers/StorageUTILS.h"
#include "common/Version.h"
#include "reports/library/LibVekSDL.h"

namespace {

const char* const kOptionsLine = "Available options are:\n   off\n   on";
const char* const kReportFailed = "The diagnostic report could not be generated.";

// The on/off report keywords in the order their values are checked.
enum ReportKeyword { kSsdReport, kRis, kXml, kZip, kLogs, kKeywordCount };
const char* const kKeywordNames[kKeywordCount] = {"ssdrpt", "ris", "xml", "zip", "logs"};

// The report classes by kind: full, SSD wear, controller logs.
enum ReportKind { kFullReport, kSsdWearReport, kLogsReport };
const std::string* const kReportClasses[] = {&VEKSDL::SDLClassKDXReport, &VEKSDL::SDLClassSSDReport,
                                             &VEKSDL::SDLClassHasConsole};

// Passes a report on to the stream the console gave, counting its bytes.
class CountingStream : public Common::OutputStream {
public:
    explicit CountingStream(Common::OutputStream& target) : m_target(target) {}
    void Accept(const char* data, const unsigned int& length) override {
        m_count += length;
        m_target.Accept(data, length);
    }
    std::uint64_t count() const { return m_count; }

private:
    Common::OutputStream& m_target;
    std::uint64_t m_count = 0;
};

bool isOnOff(const std::string& value) { return value == "on" || value == "off"; }

// The first keyword given with another value than on or off; kKeywordCount when none.
int firstBadValue(const std::string (&values)[kKeywordCount]) {
    for (int k = 0; k < kKeywordCount; ++k)
        if (!values[k].empty() && !isOnOff(values[k]))
            return k;
    return kKeywordCount;
}

bool anyReportKeywordBesideLogs(const std::string (&values)[kKeywordCount]) {
    for (int k = 0; k < kKeywordCount; ++k)
        if (k != kLogs && !values[k].empty())
            return true;
    return false;
}

ReportKind reportKind(const std::string (&values)[kKeywordCount], bool kdx, bool ssd) {
    if (values[kLogs] == "on")
        return kLogsReport;
    if (values[kSsdReport] == "on" || (kdx && ssd))
        return kSsdWearReport;
    return kFullReport;
}

// Each selected target among the devices the library can report; all of
// them when nothing was named.
void selectReportDevices(const std::string& reportClass, const std::vector<std::string>& targetIds) {
    VEKSDL::SDLUnselectAllDevices();
    if (targetIds.empty()) {
        VEKSDL::SDLSelectAllDevices(reportClass);
        return;
    }
    const Common::vector<std::string> reportable = VEKSDL::SDLEnumerateDiagDevices(reportClass);
    for (const std::string& id : reportable)
        for (const std::string& target : targetIds)
            if (!id.empty() && id == target)
                VEKSDL::SDLAddDiagDevice(id);
}

} // namespace

std::string StorageCLI::ReportFileName(const std::string& name) {
    const std::string ending = ".zip";
    if (name.empty())
        return name;
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
        return name;
    return name + ending;
}

void StorageCLI::ExecuteDiagCommand() { ExecuteDiagsCommand(false, false); }
void StorageCLI::ExecuteKDXReportCommand() { ExecuteDiagsCommand(true, false); }
void StorageCLI::ExecuteSSDReportCommand() { ExecuteDiagsCommand(true, true); }

void StorageCLI::ExecuteDiagsCommand(bool kdx, bool ssd) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    std::string fileName = CLI_HELPERS::popValue(parameters, "file", "");
    std::string values[kKeywordCount];
    for (int k = 0; k < kKeywordCount; ++k)
        values[k] = CLI_HELPERS::popValue(parameters, kKeywordNames[k], "");
    if (!parameters.empty()) {
        CError::logError(m_printer, "Invalid parameters.", "", 1);
        return;
    }
    if (values[kLogs] == "on" && anyReportKeywordBesideLogs(values)) {
        CError::logError(m_printer,
                         "Only one report type can be generated at a time. Please select only one report type "
                         "to generate.",
                         "", 1);
        return;
    }
    const int bad = firstBadValue(values);
    if (bad != kKeywordCount) {
        CError::logError(m_printer, std::string("Invalid parameters. ") + kKeywordNames[bad] + " ", "", 1);
        m_printer.print_ln(kOptionsLine);
        return;
    }
    fileName = ReportFileName(fileName);

    Common::OutputStream* out = nullptr;
    VEKSCL::SCLCommandAbortReason reason = VEKSCL::AROther;
    if (!VEKSCL_PRIVATE::gCommandExecutor.Interrupt(VEKSCL::CRFileRequest, fileName, out, reason) || !out) {
        if (reason == VEKSCL::ARFileOpenFailed) {
            CError::logError(m_printer, "Could not open file ", "", 1);
            m_printer.print_ln("");
        } else if (reason == VEKSCL::ARFileNameNeeded)
            CError::logError(m_printer, "\nYou must provide a filename to obtain diagnostic information.\n\n", "",
                             1);
        return;
    }

    const ReportKind kind = reportKind(values, kdx, ssd);
    std::vector<std::string> targetIds;
    if (m_targetFilter.ctrlToken() != "all")
        for (const StorageUTILS::Target& target : m_storUtils->m_targetList)
            targetIds.push_back(target.first->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));

    VEKSDL::SDLInitialize(false, false, false, VEKCOMMON::VersionText().c_str());
    selectReportDevices(*kReportClasses[kind], targetIds);
    // The archive goes straight to the file; a report that produced nothing
    // is a failure, and the console removes the file it opened for it.
    CountingStream report(*out);
    if (kind == kLogsReport)
        VEKSDL::SDLGetLogsReport(report);
    else {
        if (kind == kSsdWearReport)
            VEKSDL::SDLBeginSSDReport(true, nullptr, nullptr);
        else
            VEKSDL::SDLBeginKDXReport(true, nullptr, nullptr);
        VEKSDL::SDLGetCompleteReportContents(report);
    }
    if (report.count() == 0)
        CError::logError(m_printer, kReportFailed, "", 1);
}
