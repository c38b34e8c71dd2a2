#ifndef VEK_REPORTS_REPORTGENERATOR_H
#define VEK_REPORTS_REPORTGENERATOR_H

// The report generator frame: progress through a state reporter, the report
// header's version entry and the formatted forms of the report. The device
// conversion and the writers come later; until then the forms hold nothing
// but the XML declaration.

#include <string>

#include "core/Device.h"
#include "reports/DiagOutputType.h"

namespace VEKSDL_PRIVATE {

class KDXStateReporter {
public:
    virtual ~KDXStateReporter();
    virtual bool ProgressReportingCallback(int controllersReported, int progressCounter1, int progressCounter2,
                                           const std::string& currentControllerName, int devicesReported,
                                           int deviceCount, const std::string& statusText) = 0;
};

class CReportGenerator {
public:
    virtual ~CReportGenerator();

    // The report header's version entry.
    void SetVersion(const std::string& id, const std::string& value);
    const std::string& versionId() const { return m_headerId; }
    const std::string& versionValue() const { return m_headerValue; }

    // The report of the listed top-level devices of root; the answer of the
    // last progress report (true without a reporter).
    virtual bool GenerateReport(KDXStateReporter* reporter, Common::shared_ptr<Core::Device> root,
                                const std::string& selectedIds, bool risReport, bool ssdReport, long& reportTime);
    // The current report in one form; "" outside 0 to 3.
    virtual std::string FormatReport(int type);

private:
    std::string m_headerId;
    std::string m_headerValue;
    bool m_ssdReport = false;
};

} // namespace VEKSDL_PRIVATE

#endif
