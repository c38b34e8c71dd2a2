#ifndef VEK_REPORTS_GENERATOR_REPORTGENERATOR_H
#define VEK_REPORTS_GENERATOR_REPORTGENERATOR_H

// The report generator: starts a report tree with its header, re-enumerates
// the selected top-level devices, counts the devices the report covers,
// converts each selected device into the tree and reports progress through a
// state reporter; then formats the tree once per output form.

#include <memory>
#include <string>

#include "core/AttributeComposite.h"
#include "core/Device.h"
#include "foundation/Set.h"
#include "reports/generator/DiagOutputType.h"
#include "reports/generator/Property.h"

namespace VEKSDL_PRIVATE {

class ReportSpool;

class KDXStateReporter {
public:
    virtual ~KDXStateReporter();
    virtual bool ProgressReportingCallback(int controllersReported, int progressCounter1, int progressCounter2,
                                           const std::string& currentControllerName, int devicesReported,
                                           int deviceCount, const std::string& statusText) = 0;
};

// Whether a may stay in front of b: by port, then box, then bay.
bool PhysicalDriveSortPredicate(Common::shared_ptr<Core::Device> a, const Common::shared_ptr<Core::Device>& b);

class CReportGenerator {
public:
    CReportGenerator();
    virtual ~CReportGenerator();

    // The report header's version entry.
    void SetVersion(const std::string& id, const std::string& value);
    const std::string& versionId() const { return m_headerId; }
    const std::string& versionValue() const { return m_headerValue; }

    // The report of the selected top-level devices of root (their unique ids
    // joined with ",", "" for all); the answer of the last progress report
    // (true without a reporter). The report time is not used.
    virtual bool GenerateReport(KDXStateReporter* reporter, Common::shared_ptr<Core::Device> root,
                                const std::string& selectedIds, bool risReport, bool ssdReport, long& reportTime);
    // Whether the next reports write each device's sections ahead into a
    // spool of their HTML, text and XML forms as the device is converted,
    // keeping only the devices and their errors as nodes (full reports;
    // a report archive formats each of these forms once).
    void SetSpooling(bool spooling) { m_spooling = spooling; }

    // The current report in one form; "" outside 0 to 3.
    virtual std::string FormatReport(int type);
    // The same form written piece by piece to out; nothing outside 0 to 3.
    virtual void FormatReport(int type, Common::OutputStream& out);

    // Devices of the subtree that the report covers; top-level controllers
    // outside a non-empty selection count nothing, their subtree included.
    unsigned int DeviceCount(const Common::shared_ptr<Core::Device>& device, const std::string& selectedIds) const;
    // The subtree-note key of the count under a selection.
    static std::uint64_t countKey(const std::string& selectedIds);
    unsigned int countUnder(const Common::shared_ptr<Core::Device>& device, const std::string& selectedIds,
                            std::uint64_t key) const;

    // Progress callbacks of the report's re-enumeration; context is the generator.
    static void DiscoverTopLevelController(Common::shared_ptr<Core::Device> device, void* context,
                                           const std::string& selectedIds);
    static void ReportTopLevelController(Common::shared_ptr<Core::Device> device, void* context,
                                         const std::string& selectedIds);
    static void ReportDevice(Common::shared_ptr<Core::Device> device, void* context, const std::string& selectedIds);

    // Whether a device's unique id occurs anywhere in the selection text.
    static bool isSelected(const Common::shared_ptr<Core::Device>& device, const std::string& selectedIds);

    unsigned int topLevelCount() const { return m_topLevelCount; }
    unsigned int totalDevices() const { return m_totalDevices; }
    const std::string& topLevelName() const { return m_topLevelName; }

    // Conversion of diagnostic composites into report nodes.
    typedef Common::shared_ptr<Core::AttributeComposite> Composite;
    typedef Common::map<std::string, Core::AttributeValue> Descriptor;
    // The node's descriptor, read in place; an empty one when its value
    // holds none.
    static const Descriptor& descriptorOf(const Composite& node);
    // The text of one entry of the node's descriptor; "" when absent.
    static std::string descriptorText(const Composite& node, const char* key);
    static Common::pair<std::string, Core::AttributeValue> extractDescriptor(const Composite& node,
                                                                             const std::string& key);
    static bool hasMetaFlatStructure(const Composite& node);
    static bool hasMetaStructure(const Composite& node);
    static bool isEmptyStructure(const Composite& node);
    static bool isSurfaceStatusSection(const Composite& node);
    static bool isDriveErrorLog(const Composite& node);
    static bool isCollapsable(const Composite& node);
    // The node's property, unattached; isDevice names a device's own node.
    PropertyPtr createProperty(const Composite& node, bool isDevice);
    void ProcessAttribute(const Composite& node, PropertyPtr parent);
    // The same with the node's name entry already read ("" when absent).
    void ProcessAttribute(const Composite& node, const std::string& name, const PropertyPtr& parent);
    PropertyPtr AddProperties(const Composite& node, PropertyPtr parent);
    void AddCollapsedStructure(const Composite& node, PropertyPtr parent);
    void AddRISDump(const Composite& node, PropertyPtr parent);
    void AddDriveErrorLog(const Composite& node, PropertyPtr parent);
    // An "Info" message of the current device, below its errors, that the
    // section was not read, with the section's error values below it.
    void AddStructureErrorMessages(const Composite& node);
    void AddMetaStructure(const Composite& node, PropertyPtr parent);
    void AddMetaFlatStructure(const Composite& node, PropertyPtr parent);
    void AddMemberStructureArray(const Composite& node, PropertyPtr parent);
    // One row of meta properties of a decoded bit or index entry.
    void AddMetaProperties(const Common::map<std::string, Core::AttributeValue>& attributes, PropertyPtr parent);
    PropertyPtr createMetaPropertyStructure(const Composite& member);
    // The report's device an index entry's association designates.
    Common::shared_ptr<Core::Device> associatedDevice(const Composite& entry);
    // Fills errors with the status messages of the device and its subtree.
    void ProcessDeviceStatus(const Common::shared_ptr<Core::Device>& device, PropertyPtr errors);
    // One "Message" node of the device hung below node, and returned.
    PropertyPtr AddStatusMessage(const Common::shared_ptr<Core::Device>& device, PropertyPtr node,
                                 const std::string& message, const std::string& severity);
    // The workload section of a drive below node.
    void AddWorkloadInformation(const Common::shared_ptr<Core::Device>& device, PropertyPtr node);

protected:
    // Converts device and its subtree below parent.
    void ProcessDevice(const Common::shared_ptr<Core::Device>& device, PropertyPtr parent, bool risReport,
                       bool ssdReport);
    // The three node shapes of a reported device; a full node is null when
    // the device's read carries no composite.
    PropertyPtr fullNode(const Common::shared_ptr<Core::Device>& device, bool withPort);
    PropertyPtr minimalNode(const Common::shared_ptr<Core::Device>& device);
    PropertyPtr listedNode(const Common::shared_ptr<Core::Device>& device);
    void addErrors(const Common::shared_ptr<Core::Device>& device, const PropertyPtr& node);
    // Arrays first below controllers, the rest in drive-position order.
    void processChildren(const Common::shared_ptr<Core::Device>& device, const PropertyPtr& node, bool ssdReport);
    // A progress report of the seven progress fields, done count as given;
    // the answer, true without a reporter.
    bool reportProgress(unsigned int devicesDone);
    // Recounts the report's devices and reports with nothing done yet.
    void recount(const std::string& selectedIds);
    // Writes the sections of a device node just added to the tree into the
    // spool and puts one node in their place; the node's errors stay.
    void spoolSections(const PropertyPtr& node);

    Common::shared_ptr<Core::Device> m_pCurrentDevice;
    PropertyPtr m_pCurrentProperty;
    KDXStateReporter* m_pStateReporter;
    unsigned int m_topLevelCount;
    unsigned int m_deviceIndex;
    unsigned int m_deviceCount;
    unsigned int m_totalDevices;
    unsigned int m_devicesDone;
    std::string m_topLevelName;
    std::string m_deviceName;
    std::string m_headerId;
    std::string m_headerValue;
    bool m_risReport;
    bool m_ssdReport;
    Common::set<std::string> m_reportedTypes;
    Common::set<std::string> m_ssdDiagnosticTypes;
    Common::set<std::string> m_ssdDeviceTypes;
    // The tree the running report walks.
    Common::shared_ptr<Core::Device> m_root;
    bool m_continue;
    bool m_spooling = false;
    // The running report's spool; null when it does not spool.
    std::shared_ptr<ReportSpool> m_spool;

private:
    // What the device count needs of a device's type: kept as a note on
    // the device while its attributes stay as they were.
    enum CountedKind { KIND_REPORTED = 1, KIND_FAILED_CONTROLLER = 2, KIND_CONTROLLER = 4 };
    unsigned int countedKind(const Core::Device& device) const;
};

} // namespace VEKSDL_PRIVATE

#endif
