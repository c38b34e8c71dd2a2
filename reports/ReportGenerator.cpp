#include "reports/ReportGenerator.h"

#include "reports/ControllerList.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSDL_PRIVATE {

KDXStateReporter::~KDXStateReporter() {}

CReportGenerator::~CReportGenerator() {}

void CReportGenerator::SetVersion(const std::string& id, const std::string& value) {
    m_headerId = id;
    m_headerValue = value;
}

bool CReportGenerator::GenerateReport(KDXStateReporter* reporter, Common::shared_ptr<Core::Device> root,
                                      const std::string& selectedIds, bool, bool ssdReport, long&) {
    m_ssdReport = ssdReport;
    if (!reporter)
        return true;
    Common::vector<std::string> ids = splitControllerList(selectedIds);
    bool answer = true;
    int reported = 0;
    for (const std::string& id : ids) {
        std::string name;
        if (root)
            for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child)
                if ((*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID) == id)
                    name = (*child)->getValueFor(Interface::StorageMod::ArrayController::ATTR_NAME_MARKETING_NAME);
        answer = reporter->ProgressReportingCallback(++reported, 0, 0, name, 0, static_cast<int>(ids.size()), "");
    }
    return reporter->ProgressReportingCallback(reported, 0, 0, "", reported, reported, "") && answer;
}

std::string CReportGenerator::FormatReport(int type) {
    if (type < VEKSDL::DIAG_OUTPUT_HTML || type > VEKSDL::DIAG_OUTPUT_TEXT)
        return "";
    // The tree's text content comes with the writers.
    std::string text;
    if (type == VEKSDL::DIAG_OUTPUT_XML)
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text;
    return text;
}

} // namespace VEKSDL_PRIVATE
