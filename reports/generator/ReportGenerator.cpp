/*
 * Runs one diagnostic report from start to finish: GenerateReport puts header entries into a
 * property tree, re-enumerates the devices, counts them and then converts them. During the
 * re-enumeration, static callbacks get the generator back as their context and update its count
 * and progress fields. The tree is reached through PropertyFactory::pRoot and not through a
 * member, so FormatReport renders what the last GenerateReport left there and can be called once
 * per output form.
 */
#include "reports/generator/ReportGenerator.h"

#include "common/ControllerSupport.h"
#include "core/ZELTMod.h"
#include "foundation/OutputStream.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/PropertyFactory.h"
#include "reports/generator/PropertyNames.h"
#include "reports/generator/ReportSpool.h"
#include "reports/generator/ReportTopLevelControllerPredicate.h"
#include "storage/registration/KindTypes.h"

namespace VEKSDL_PRIVATE {

namespace {

namespace Kinds = Registration::Kinds;

constexpr const char* OrvmgrVersion = "ATTR_NAME_ORVMGR_VERSION";

// Every row's type joins m_reportedTypes; the two flags add it to the SSD sets independently, so
// Kinds::ENCL is in the device set but not in the diagnostic one.
struct TypeRow {
    const char* type;
    bool ssdDiagnostic;
    bool ssdDevice;
};

// Device types a report shows and counts, and which of them an SSD wear
// report reads or shows.
const TypeRow ReportedTypes[] = {
    {Kinds::CTRL, true, true},
    {Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, true, true},
    {Kinds::HBA, true, true},
    {Kinds::ENCL, false, true},
    {Kinds::ARR, false, false},
    {Kinds::LD, false, false},
    {Kinds::PD, true, true},
    {Kinds::NDPD, true, true},
    {Kinds::TAPE, false, false},
    {Kinds::SEPK, false, false},
    {Kinds::EXP, false, false},
};

// The core module's "major.minor.build.internal date".
std::string moduleVersion() {
    std::string text;
    for (unsigned int number : {Interface::ZELTMod::VersionMajor(), Interface::ZELTMod::VersionMinor(),
                                Interface::ZELTMod::VersionBuild(), Interface::ZELTMod::VersionInternal()})
        text += (text.empty() ? "" : ".") + std::to_string(number);
    return text + " " + Interface::ZELTMod::BuildDate();
}

void addHeader(const PropertyPtr& root, const std::string& id, const std::string& value) {
    PropertyPtr header(new PropertyComposite(ReportElement::MetaProperty));
    header->AddAttribute(ReportAttribute::Id, id);
    header->AddAttribute(ReportAttribute::Value, value);
    root->AddChild(header);
}

} // namespace

KDXStateReporter::~KDXStateReporter() {}

CReportGenerator::CReportGenerator()
    : m_pStateReporter(nullptr), m_topLevelCount(0), m_deviceIndex(0), m_deviceCount(0), m_totalDevices(0),
      m_devicesDone(0), m_risReport(false), m_ssdReport(false), m_continue(true) {
    for (const TypeRow& row : ReportedTypes) {
        m_reportedTypes.insert(row.type);
        if (row.ssdDiagnostic)
            m_ssdDiagnosticTypes.insert(row.type);
        if (row.ssdDevice)
            m_ssdDeviceTypes.insert(row.type);
    }
}

CReportGenerator::~CReportGenerator() {}

// The pair is only stored here; GenerateReport copies it into the header, so a later call shows in
// the next report and not in the current one.
void CReportGenerator::SetVersion(const std::string& id, const std::string& value) {
    m_headerId = id;
    m_headerValue = value;
}

// Without a reporter the answer is true, so the report runs on. The done count is a parameter so
// that recount can report 0 and leave m_devicesDone alone.
bool CReportGenerator::reportProgress(unsigned int devicesDone) {
    if (m_pStateReporter == nullptr)
        return true;
    return m_pStateReporter->ProgressReportingCallback(
        static_cast<int>(m_topLevelCount), static_cast<int>(m_deviceIndex), static_cast<int>(m_deviceCount),
        m_topLevelName, static_cast<int>(devicesDone), static_cast<int>(m_totalDevices), m_deviceName);
}

bool CReportGenerator::GenerateReport(KDXStateReporter* reporter, Common::shared_ptr<Core::Device> root,
                                      const std::string& selectedIds, bool risReport, bool ssdReport, long&) {
    // A generator can be used again, so the counts and names of an earlier run are cleared before
    // the first progress report passes them on.
    m_topLevelCount = m_deviceIndex = m_deviceCount = m_devicesDone = m_totalDevices = 0;
    m_topLevelName.clear();
    m_deviceName.clear();
    m_pStateReporter = reporter;
    m_risReport = risReport;
    m_ssdReport = ssdReport;
    m_root = root;
    // An SSD or RIS report gets a null spool even after SetSpooling(true), and the generator lets
    // go of an earlier run's spool here.
    m_spool.reset(m_spooling && !ssdReport && !risReport ? new ReportSpool : nullptr);
    m_continue = reportProgress(m_devicesDone);

    PropertyPtr tree =
        PropertyFactory::pRoot(ssdReport ? ReportElement::SSDWearGaugeReport : ReportElement::KDXReport);
    addHeader(tree, m_headerId, m_headerValue);
    addHeader(tree, "Diagnostic Module Version", moduleVersion());
    // Taken before the re-enumeration although the entry is added after it, so the report shows
    // the time at which it began reading devices.
    std::string timeGenerated = CKDXPresenter::timeStamp();

    m_topLevelCount = 0;
    m_continue = reportProgress(m_devicesDone);
    {
        ReportTopLevelControllerPredicate predicate(DiscoverTopLevelController, ReportTopLevelController,
                                                    ReportDevice, this, selectedIds);
        if (root && selectedIds.empty()) {
            VEKCOMMON::ClearCommandCache(root);
            root->Reenumerate(predicate);
            m_continue = reportProgress(m_devicesDone);
        } else if (root) {
            // With a selection, root itself is not re-enumerated, only those direct children whose
            // id occurs in it.
            for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child) {
                if (!isSelected(*child, selectedIds))
                    continue;
                VEKCOMMON::ClearCommandCache(*child);
                (*child)->Reenumerate(predicate);
            }
        }
    }

    if (root && root->hasAttribute(OrvmgrVersion))
        addHeader(tree, "ORVMGR Version", root->getValueFor(OrvmgrVersion));
    addHeader(tree, "Time Generated", timeGenerated);

    // Counted anew because the re-enumeration can change the tree, and because recount does
    // nothing without a reporter.
    m_totalDevices = root ? DeviceCount(root, selectedIds) : 0;
    m_devicesDone = 0;
    m_continue = reportProgress(m_devicesDone);

    if (root && selectedIds.empty()) {
        ProcessDevice(root, PropertyFactory::pRoot(""), risReport, ssdReport);
    } else if (root) {
        for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child)
            if (isSelected(*child, selectedIds))
                ProcessDevice(*child, PropertyFactory::pRoot(""), risReport, ssdReport);
    }

    m_root.dispose();
    m_continue = reportProgress(m_devicesDone);
    return m_continue;
}

std::string CReportGenerator::FormatReport(int type) {
    Common::OutputStreamToBuffer out;
    FormatReport(type, out);
    return *out.buffer();
}

void CReportGenerator::FormatReport(int type, Common::OutputStream& out) {
    // Relies on HTML being the lowest and TEXT the highest enumerator, and has to come before the
    // cast to EDiagOutputType below.
    if (type < VEKSDL::DIAG_OUTPUT_HTML || type > VEKSDL::DIAG_OUTPUT_TEXT)
        return;
    if (type == VEKSDL::DIAG_OUTPUT_XML)
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    PropertyFactory::pRoot("")->getTextContent(out, static_cast<VEKSDL::EDiagOutputType>(type), m_ssdReport, 0);
}

} // namespace VEKSDL_PRIVATE
