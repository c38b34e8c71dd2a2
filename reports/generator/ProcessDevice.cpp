#include <utility>
#include <vector>

#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "core/ZELTMod.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/presenter/DeviceDisplayNames.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/HtmlWriter.h"
#include "reports/generator/PropertyNames.h"
#include "reports/generator/ReportEscaping.h"
#include "reports/generator/ReportGenerator.h"
#include "reports/generator/SpooledSections.h"
#include "reports/generator/TextReport.h"
#include "storage/registration/KindTypes.h"
#include "storage/schema/PublishedNames.h"

// Device processing: one report node per reported device, below its
// parent in report order, with progress and cancellation.

namespace VEKSDL_PRIVATE {

namespace {

namespace Kinds = Registration::Kinds;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;

constexpr const char* DiagnosticRead = Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO;
constexpr const char* ConfigurationRead = Interface::DiagnosticMod::ArrayController::OPERATION_READ_CONFIGURATION_DATA;
constexpr const char* DiagnosticData = "ATTR_NAME_DIAGNOSTIC_DATA";
const char* const FailedController = Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER;

std::string kindOf(const DevicePtr& device) {
    return device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
}

// The first composite an operation return carries under any name.
CReportGenerator::Composite firstComposite(const Core::OperationReturn& result) {
    for (Core::AttributeSource::const_iterator a = result.beginAttribute(); a != result.endAttribute(); ++a)
        if (a->second.any().is<CReportGenerator::Composite>())
            return static_cast<CReportGenerator::Composite>(a->second);
    return CReportGenerator::Composite();
}

// Whether any OS-visible drive at or below the adapter is an SSD.
bool hasDirectSSD(const DevicePtr& adapter) {
    Core::DeviceFinder finder(adapter);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                        Core::AttributeValue(std::string(Kinds::NDPD))));
    Core::DeviceList drives;
    finder.find(drives, Core::DeviceFinder::DOWN);
    for (Core::DeviceList::iterator drive = drives.begin(); drive != drives.end(); ++drive)
        if (isSolidStateInterface((*drive)->getValueFor(PD::ATTR_NAME_INTERFACE)))
            return true;
    return false;
}

void addIdentity(const PropertyPtr& node, const DevicePtr& device) {
    if (device->hasAttribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID))
        node->AddAttribute("id", CKDXPresenter::displayValue(
                                     "", device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID), ""));
}

bool isControllerKind(const std::string& kind) { return kind == Kinds::CTRL || kind == Kinds::HBA; }

} // namespace

namespace {

// The attributes the drive order reads, taken once per device.
struct DrivePosition {
    explicit DrivePosition(const DevicePtr& device) {
        hasPort = device->hasAttribute(PD::ATTR_NAME_PORT);
        if (hasPort)
            port = device->getValueFor(PD::ATTR_NAME_PORT);
        const char* const names[] = {PD::ATTR_NAME_BOX, PD::ATTR_NAME_BAY};
        for (int i = 0; i < 2; ++i) {
            has[i] = device->hasAttribute(names[i]);
            if (has[i]) {
                text[i] = device->getValueFor(names[i]);
                number[i] = Conversion::toNumber<int>(text[i]);
            }
        }
    }
    bool hasPort;
    std::string port;
    bool has[2] = {false, false};
    std::string text[2];
    int number[2] = {0, 0};
};

bool mayStayInFront(const DrivePosition& a, const DrivePosition& b) {
    if (!a.hasPort || !b.hasPort)
        return true;
    const std::string& pa = a.port;
    const std::string& pb = b.port;
    if (pa != pb) {
        if (pa.size() == 2 && pb.size() == 2) {
            const bool digitA = pa[1] >= '0' && pa[1] <= '9';
            const bool digitB = pb[1] >= '0' && pb[1] <= '9';
            if (digitA && digitB)
                return pa < pb;
            if (digitA != digitB)
                return digitB;
            if (pa[1] == pb[1])
                return static_cast<signed char>(pa[0]) < static_cast<signed char>(pb[0]);
            return pa[1] != 'E';
        }
        if (pa.size() == pb.size())
            return pa < pb;
        return pa.size() < pb.size();
    }
    // Box, then bay; the bays decide by number even when their texts match.
    if (!a.has[0] || !b.has[0])
        return true;
    if (a.text[0] != b.text[0])
        return a.number[0] < b.number[0];
    if (!a.has[1] || !b.has[1])
        return true;
    return a.number[1] < b.number[1];
}

} // namespace

bool PhysicalDriveSortPredicate(Common::shared_ptr<Core::Device> a, const Common::shared_ptr<Core::Device>& b) {
    return mayStayInFront(DrivePosition(a), DrivePosition(b));
}

void CReportGenerator::ProcessDevice(const Common::shared_ptr<Core::Device>& device, PropertyPtr parent,
                                     bool risReport, bool ssdReport) {
    if (!device)
        return;
    PropertyPtr current = parent;
    DevicePtr parentDevice;
    bool topLevel = false;

    if (device.get() != m_root.get()) {
        const std::string kind = kindOf(device);
        const bool reported = m_reportedTypes.find(kind) != m_reportedTypes.end();
        bool ssdFull = m_ssdDiagnosticTypes.find(kind) != m_ssdDiagnosticTypes.end();
        bool ssdListed = m_ssdDeviceTypes.find(kind) != m_ssdDeviceTypes.end();
        bool withPort = false;
        if (ssdReport && ssdFull) {
            if (kind == Kinds::PD || kind == Kinds::NDPD) {
                ssdFull = withPort = isSolidStateInterface(device->getValueFor(PD::ATTR_NAME_INTERFACE));
                ssdListed = false;
            } else if (kind == Kinds::HBA && !hasDirectSSD(device)) {
                ssdFull = ssdListed = false;
            }
        }

        if (m_pStateReporter != nullptr) {
            parentDevice = device->pParent();
            topLevel = parentDevice && parentDevice.get() == m_root.get();
            if (topLevel) {
                m_topLevelName = CKDXPresenter::marketingName(device);
                m_deviceIndex = 0;
                m_deviceCount = DeviceCount(device, "");
            }
            m_continue = reportProgress(m_devicesDone);
            if (reported)
                ++m_devicesDone;
        }
        if (!m_continue) {
            if (topLevel)
                reportProgress(m_devicesDone);
            return;
        }

        const bool hasRead = device->hasOperation(DiagnosticRead);
        if (reported && (kind == FailedController || hasRead)) {
            m_pCurrentDevice = device;
            m_deviceName = CKDXPresenter::marketingName(device);
            if (m_pStateReporter != nullptr)
                m_continue = reportProgress(m_devicesDone);
            ++m_deviceIndex;

            PropertyPtr node;
            if (!hasRead)
                node = minimalNode(device);
            else if (!ssdReport || ssdFull)
                node = fullNode(device, withPort);
            else if (ssdListed)
                node = listedNode(device);
            if (m_continue && node) {
                parent->AddChild(node);
                current = node;
                spoolSections(node);
            }
            if (!m_continue) {
                if (topLevel)
                    reportProgress(m_devicesDone);
                return;
            }
        }
    }

    if (!risReport)
        processChildren(device, current, ssdReport);
    if (topLevel)
        reportProgress(m_devicesDone);
}

PropertyPtr CReportGenerator::fullNode(const Common::shared_ptr<Core::Device>& device, bool withPort) {
    const Core::OperationReturn read = device->perform(device->getOperation(DiagnosticRead));
    const Composite diagnostic = m_continue ? firstComposite(read) : Composite();
    // No node for a read without a composite, and no workload section either.
    if (!diagnostic)
        return PropertyPtr();
    PropertyPtr node = createProperty(diagnostic, true);
    addIdentity(node, device);
    const std::string slot = device->getValueFor(Interface::StorageMod::ArrayController::ATTR_NAME_SLOT);
    if (device->hasAttribute(Interface::StorageMod::ArrayController::ATTR_NAME_SLOT) && (slot == "0" || slot == "0b"))
        node->AddAttribute("isEmbedded", "True");
    node->AddAttribute("marketingName", CKDXPresenter::marketingName(device));
    if (withPort && device->hasAttribute(PD::ATTR_NAME_PORT))
        node->AddAttribute("port", CKDXPresenter::displayValue("ATTR_NAME_PORT", device->getValueFor(PD::ATTR_NAME_PORT), ""));
    addErrors(device, node);

    for (Core::AttributeComposite::ChildList::const_iterator c = diagnostic->beginChild(); c != diagnostic->endChild();
         ++c)
        ProcessAttribute(*c, node);

    if (device->hasOperation(ConfigurationRead)) {
        m_deviceName = CKDXPresenter::marketingName(device) + " (Getting Configuration Metadata)";
        if (m_pStateReporter != nullptr)
            m_continue = reportProgress(m_devicesDone);
        const Core::OperationReturn configuration = device->perform(device->getOperation(ConfigurationRead));
        for (Core::AttributeSource::const_iterator a = configuration.beginAttribute();
             a != configuration.endAttribute(); ++a) {
            if (a->first != DiagnosticData || !a->second.any().is<Composite>())
                continue;
            const Composite data = static_cast<Composite>(a->second);
            for (Core::AttributeComposite::ChildList::const_iterator c = data->beginChild(); c != data->endChild();
                 ++c)
                ProcessAttribute(*c, node);
        }
        if (!m_continue)
            return node;
    }
    AddWorkloadInformation(device, node);
    return node;
}

PropertyPtr CReportGenerator::minimalNode(const Common::shared_ptr<Core::Device>& device) {
    PropertyPtr node(new PropertyComposite(CKDXPresenter::displayName(DiagnosticData)));
    node->AddAttribute("deviceType", CKDXPresenter::displayValue("ATTR_NAME_TYPE", Kinds::CTRL, ""));
    addIdentity(node, device);
    node->AddAttribute("marketingName", CKDXPresenter::marketingName(device));
    addErrors(device, node);
    return node;
}

PropertyPtr CReportGenerator::listedNode(const Common::shared_ptr<Core::Device>& device) {
    PropertyPtr node(new PropertyComposite(CKDXPresenter::displayName(DiagnosticData)));
    if (device->hasAttribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE))
        node->AddAttribute("deviceType", CKDXPresenter::displayValue("ATTR_NAME_TYPE", kindOf(device), ""));
    addIdentity(node, device);
    node->AddAttribute("marketingName", CKDXPresenter::marketingName(device));
    return node;
}

void CReportGenerator::addErrors(const Common::shared_ptr<Core::Device>& device, const PropertyPtr& node) {
    PropertyPtr errors(new PropertyComposite("Errors"));
    ProcessDeviceStatus(device, errors);
    node->AddChild(errors);
    m_pCurrentProperty = errors;
}

void CReportGenerator::processChildren(const Common::shared_ptr<Core::Device>& device, const PropertyPtr& node,
                                       bool ssdReport) {
    std::vector<DevicePtr> arrays;
    std::vector<DevicePtr> others;
    const bool split = isControllerKind(kindOf(device));
    for (Core::DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child)
        (split && kindOf(*child) == Kinds::ARR ? arrays : others).push_back(*child);
    if (split) {
        // An exchange sort: pairs the predicate accepts both ways never move.
        // Each device's position is read once, not once per comparison.
        std::vector<std::pair<DrivePosition, DevicePtr> > placed;
        placed.reserve(others.size());
        for (const DevicePtr& child : others)
            placed.emplace_back(DrivePosition(child), child);
        for (std::size_t n = placed.size(); n > 1; --n)
            for (std::size_t i = 0; i + 1 < n; ++i)
                if (!mayStayInFront(placed[i].first, placed[i + 1].first))
                    std::swap(placed[i], placed[i + 1]);
        for (std::size_t i = 0; i < placed.size(); ++i)
            others[i] = placed[i].second;
    }
    for (const DevicePtr& child : arrays)
        ProcessDevice(child, node, false, ssdReport);
    for (const DevicePtr& child : others)
        ProcessDevice(child, node, false, ssdReport);
}

void CReportGenerator::ProcessDeviceStatus(const Common::shared_ptr<Core::Device>& device, PropertyPtr errors) {
    Common::map<std::string, std::string> messages;
    CKDXPresenter::displayStatus(device, messages);
    for (Common::map<std::string, std::string>::const_iterator m = messages.begin(); m != messages.end(); ++m)
        AddStatusMessage(device, errors, m->first, m->second);
    for (Core::DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child)
        ProcessDeviceStatus(*child, errors);
}

PropertyPtr CReportGenerator::AddStatusMessage(const Common::shared_ptr<Core::Device>& device, PropertyPtr node,
                                               const std::string& message, const std::string& severity) {
    PropertyPtr entry(new PropertyComposite("Message"));
    if (device->hasAttribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID))
        entry->AddAttribute("id", device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    entry->AddAttribute("marketingName", CKDXPresenter::marketingName(device));
    entry->AddAttribute("severity", severity);
    entry->AddAttribute("message", message);
    node->AddChild(entry);
    return entry;
}

void CReportGenerator::spoolSections(const PropertyPtr& node) {
    PropertyComposite* device = dynamic_cast<PropertyComposite*>(node.get());
    if (!m_spool || !device)
        return;
    // The device's own children so far: its errors, then its sections.
    std::size_t kept = 0;
    std::vector<PropertyPtr> sections;
    for (ChildPosition at = node->beginChild(); at != node->endChild(); ++at) {
        const std::string& name = (*at)->name();
        if (name == ReportElement::Device || (name == ReportElement::Errors && !sections.empty()))
            return;
        if (name == ReportElement::Errors)
            ++kept;
        else
            sections.push_back(*at);
    }
    if (sections.empty())
        return;
    unsigned int depth = 0;
    for (const Property* at = node.get(); at->parent() != nullptr; at = at->parent())
        ++depth;
    unsigned int linked = 0;
    for (const PropertyPtr& section : sections)
        if (section->name() == ReportElement::MetaStructure)
            ++linked;
    Common::shared_ptr<SpooledSections> spooled(new SpooledSections(m_spool, linked));

    // In the order the writers meet them: the links at the head of the
    // device's table, then the sections in each form.
    ReportSpool::Piece& links = spooled->piece(SPOOLED_LINKS);
    Common::OutputStream& html = m_spool->begin(SPOOL_HTML, links);
    const std::string scriptId = htmlScriptArgument(node->getAttribute(ReportAttribute::Id));
    unsigned int written = 0;
    for (const PropertyPtr& section : sections) {
        if (section->name() != ReportElement::MetaStructure)
            continue;
        if (written++ != 0)
            html << "<br/>";
        htmlSectionLink(html, scriptId, section);
    }
    m_spool->end(SPOOL_HTML, links);
    ReportSpool::Piece& htmlPiece = spooled->piece(SPOOLED_HTML);
    m_spool->begin(SPOOL_HTML, htmlPiece);
    getSectionsHTML(html, sections, 0);
    m_spool->end(SPOOL_HTML, htmlPiece);
    ReportSpool::Piece& textPiece = spooled->piece(SPOOLED_TEXT);
    Common::OutputStream& text = m_spool->begin(SPOOL_TEXT, textPiece);
    getSectionsTextReport(text, sections, 0);
    m_spool->end(SPOOL_TEXT, textPiece);
    ReportSpool::Piece& xmlPiece = spooled->piece(SPOOLED_XML);
    Common::OutputStream& xml = m_spool->begin(SPOOL_XML, xmlPiece);
    for (const PropertyPtr& section : sections)
        section->getTextContent(xml, VEKSDL::DIAG_OUTPUT_XML, false, depth + 1);
    m_spool->end(SPOOL_XML, xmlPiece);
    sections.clear();
    device->ReplaceChildrenAfter(kept, PropertyPtr(spooled));
}

} // namespace VEKSDL_PRIVATE
