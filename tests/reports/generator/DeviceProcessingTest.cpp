// Device processing on a small device tree: which devices get nodes and of
// which shape, the report order below controllers, the SSD wear flavour,
// the RIS flavour, progress and cancellation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZELTMod.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/ReportGenerator.h"
#include "storage/registration/KindTypes.h"
#include "storage/schema/PublishedNames.h"
#include "tests/core/TreeFixture.h"
#include "tests/reports/generator/ReportTreeLines.h"

namespace {

namespace Kinds = Registration::Kinds;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;
// The descriptor is the value of a composite and its sections are received as children, so one
// node type serves for the root, the sections and the error entries.
typedef Common::shared_ptr<Core::AttributeComposite> Node;
typedef Common::map<std::string, Core::AttributeValue> Descriptor;
typedef std::vector<std::string> Lines;
using VEKSDL_PRIVATE::PropertyPtr;

// The diagnostic read: a root with the device's type and one section.
class DiagnosticRead : public Core::DeviceOperation {
public:
    DiagnosticRead() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}
    Core::OperationReturn visit(Core::Device& device) override {
        Descriptor d;
        // The type is copied from the device being visited, so one operation object can serve
        // controllers, arrays and drives alike.
        d["ATTR_NAME_TYPE"] = Core::AttributeValue(device.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
        Node root(new Core::AttributeComposite("ATTR_NAME_DIAGNOSTIC_DATA", Core::AttributeValue(d)));
        Descriptor s;
        // This is the section that the expected reports show as "MetaStructure id=Identify" below
        // a device.
        s["ATTR_NAME_NAME"] = Core::AttributeValue(std::string("IDENTIFY"));
        root->Receive(Node(new Core::AttributeComposite("ATTR_NAME_STRUCTURE", Core::AttributeValue(s))));
        Core::OperationReturn result;
        // An unrelated attribute goes in ahead of the diagnostic data, so code that took the first
        // entry of the result instead of looking it up by name would get "x".
        result.Receive(Core::Attribute("ATTR_NAME_OTHER", Core::AttributeValue(std::string("x"))));
        result.Receive(Core::Attribute("ATTR_NAME_DIAGNOSTIC_DATA", Core::AttributeValue(root)));
        return result;
    }

protected:
    std::string nameImpl() const override { return "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"; }
    // Offered as soon as the device refreshes its operations.
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }
};

// The list is filled on the first call and then shared by every device built with the read. It is
// static because callers take its address, so it must outlive the call.
Core::OperationList& readable() {
    static Core::OperationList list;
    if (list.empty())
        list.push_back(Common::shared_ptr<Core::DeviceOperation>(new DiagnosticRead));
    return list;
}

// Builds a device, gives it its id, hangs it below parent and only then refreshes its operations;
// without that last call the read would not be on offer. With withRead false the device gets the
// empty operation list, which is how the tests get controllers that cannot deliver diagnostics.
DevicePtr device(const DevicePtr& parent, const std::string& id, const char* type, bool withRead = true) {
    DevicePtr d(new TreeFixture::Node(id, type, withRead ? &readable() : &TreeFixture::Node::noOperations()));
    d->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id)));
    parent->receive(d);
    d->RefreshOperations();
    return d;
}

// Adds the position and interface on top of what device() sets up. A null port, box, bay or
// interface leaves the attribute off the drive altogether, which differs from setting an empty
// text; the order cases use this for drives with an incomplete position.
DevicePtr drive(const DevicePtr& parent, const std::string& id, const char* port, const char* box, const char* bay,
                const char* interface = PD::ATTR_VALUE_INTERFACE_SAS, const char* type = Kinds::PD) {
    DevicePtr d = device(parent, id, type);
    const std::pair<const char*, const char*> values[] = {
        {PD::ATTR_NAME_PORT, port}, {PD::ATTR_NAME_BOX, box}, {PD::ATTR_NAME_BAY, bay}, {PD::ATTR_NAME_INTERFACE, interface}};
    for (const auto& v : values)
        if (v.second != nullptr)
            d->Receive(Core::Attribute(v.first, Core::AttributeValue(std::string(v.second))));
    return d;
}

// Records the text of each progress call and can refuse exactly one of them. The calls after the
// refused one are accepted again, so a test can see what processing does after a single refusal.
class Reporter : public VEKSDL_PRIVATE::KDXStateReporter {
public:
    bool ProgressReportingCallback(int, int, int, const std::string&, int, int, const std::string& text) override {
        calls.push_back(text);
        // The text is stored before the comparison, so the size is the number of the current call
        // counted from 1. With refuseAt = 7 the seventh call returns false and the eighth true.
        return calls.size() != refuseAt;
    }
    Lines calls;
    // Zero refuses nothing, because the count is at least 1 by the time it is compared.
    std::size_t refuseAt = 0;
};

// Derives from the report generator to reach its members and to start processing in the middle,
// without producing a whole report.
class Generator : public VEKSDL_PRIVATE::CReportGenerator {
public:
    // Sets by hand the state that processing relies on, then hangs the resulting nodes below a
    // bare "Top" node, which the caller gets back. Several tests call this repeatedly on one
    // generator, so the continue flag is set again for each run and an earlier run cannot end a
    // later one.
    PropertyPtr run(const DevicePtr& root, const DevicePtr& start, bool ris, bool ssd, Reporter* reporter = nullptr) {
        m_root = root;
        m_pStateReporter = reporter;
        m_continue = true;
        PropertyPtr top(new VEKSDL_PRIVATE::PropertyComposite("Top"));
        ProcessDevice(start, top, ris, ssd);
        return top;
    }
    // The message of a failed section of device, below errors.
    void sectionError(const DevicePtr& device, const PropertyPtr& errors, const Node& section) {
        // The section itself does not say which device it belongs to or where its message goes;
        // both are taken from these members, so they must be set before the call.
        m_pCurrentDevice = device;
        m_pCurrentProperty = errors;
        AddStructureErrorMessages(section);
    }
};

Node composite(const char* kind, std::initializer_list<std::pair<const char*, const char*> > entries,
               std::initializer_list<Node> children = {}) {
    return ReportTree::diagnostic(kind, entries, children);
}

class DeviceProcessing : public TreeFixture::TreeTest {
protected:
    void SetUp() override {
        root = TreeFixture::Root::make("root");
        root->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(std::string(Kinds::ROOT))));
        controller = device(root, "C", Kinds::CTRL);
        // The report shows isEmbedded=True for this controller in slot 0, while the failed
        // controller "F", which is given no slot, shows no such attribute.
        controller->Receive(Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_SLOT,
                                            Core::AttributeValue(std::string("0"))));
        // Arrays and drives are attached alternately and out of report order. A-B comes before A-A
        // on purpose for the reader: the report keeps that order, so arrays are not sorted by id.
        device(controller, "A-B", Kinds::ARR);
        drive(controller, "D-2I", "2I", "1", "1");
        device(controller, "A-A", Kinds::ARR);
        // The one SSD of the tree, and so the only drive that the wear report keeps. It is
        // attached before bay 9, so the plain report has to swap the two.
        drive(controller, "D-1I-10", "1I", "1", "10", PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K);
        drive(controller, "D-CN0", "CN0", "1", "1");
        drive(controller, "D-1E", "1E", "1", "1");
        drive(controller, "D-1I-9", "1I", "1", "9");
        // Without a drive position the port never moves.
        const DevicePtr port = device(controller, "P", Kinds::PORT);
        drive(port, "D-P", "3I", "1", "1");
    }

    // An attribute that a node lacks is left out of its line. That is why "port" can be listed
    // here for all tests although only the wear report prints it.
    Lines nodes(const PropertyPtr& top) { return ReportTree::below(top, {"id", "deviceType", "isEmbedded", "port"}); }

    DevicePtr root;
    DevicePtr controller;
};

TEST_F(DeviceProcessing, ArraysFirstThenDrivesByPosition) {
    Generator g;
    const Lines lines = nodes(g.run(root, root, false, false));
    // Arrays come first as attached, then the controller's own drives by position: 1I bay 9, 1I
    // bay 10, 2I, 1E, CN0. D-P is last in spite of its port 3I, because it is reached through the
    // port device and is not sorted among the controller's drives.
    const Lines expected = {
        "Device id=C deviceType=ArrayController isEmbedded=True",
        "  Errors",
        "  MetaStructure id=Identify",
        "  Device id=A-B deviceType=Array",
        "    Errors",
        "    MetaStructure id=Identify",
        "  Device id=A-A deviceType=Array",
        "    Errors",
        "    MetaStructure id=Identify",
        "  Device id=D-1I-9 deviceType=PhysicalDrive",
        "    Errors",
        "    MetaStructure id=Identify",
        "  Device id=D-1I-10 deviceType=PhysicalDrive",
        "    Errors",
        "    MetaStructure id=Identify",
        "  Device id=D-2I deviceType=PhysicalDrive",
        "    Errors",
        "    MetaStructure id=Identify",
        "  Device id=D-1E deviceType=PhysicalDrive",
        "    Errors",
        "    MetaStructure id=Identify",
        "  Device id=D-CN0 deviceType=PhysicalDrive",
        "    Errors",
        "    MetaStructure id=Identify",
        // The port has no node: its drive hangs below the controller.
        "  Device id=D-P deviceType=PhysicalDrive",
        "    Errors",
        "    MetaStructure id=Identify",
    };
    EXPECT_EQ(expected, lines);
}

TEST_F(DeviceProcessing, RisReportCoversTheDeviceAlone) {
    Generator g;
    // The root has no node of its own, and this flavour does not go down to the children, so
    // starting at the root gives nothing even though the controller below it could be reported.
    EXPECT_TRUE(nodes(g.run(root, root, true, false)).empty());
    const Lines lines = nodes(g.run(root, controller, true, false));
    EXPECT_EQ((Lines{"Device id=C deviceType=ArrayController isEmbedded=True", "  Errors",
                     "  MetaStructure id=Identify"}),
              lines);
}

TEST_F(DeviceProcessing, SsdWearReportKeepsControllersAndSsdsWith4KSectorsToo) {
    Generator g;
    const Lines lines = nodes(g.run(root, root, false, true));
    // The arrays and the SAS drives without an SSD interface disappear, while the controller stays
    // as the parent of the remaining drive. The drive's line also carries its port here, which the
    // plain report does not show.
    EXPECT_EQ((Lines{"Device id=C deviceType=ArrayController isEmbedded=True", "  Errors",
                     "  MetaStructure id=Identify", "  Device id=D-1I-10 deviceType=PhysicalDrive port=1I",
                     "    Errors", "    MetaStructure id=Identify"}),
              lines);
}

TEST_F(DeviceProcessing, FailedControllerWithoutReadAndKindsWithoutOne) {
    const DevicePtr failed = device(root, "F", Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, false);
    const DevicePtr silent = device(root, "S", Kinds::CTRL, false);
    device(silent, "S-A", Kinds::ARR);
    Generator g;
    // Neither new controller changes the result for the root in this flavour: the report stays
    // empty, as the children are not visited.
    const Lines lines = nodes(g.run(root, root, true, false));
    EXPECT_TRUE(lines.empty());
    // Unlike an ordinary controller without the read, a failed one still gets a node. It has an
    // error message in place of the diagnostic section.
    const Lines failedLines = nodes(g.run(root, failed, false, false));
    // Its status names no message: the one message is the empty text.
    EXPECT_EQ((Lines{"Device id=F deviceType=ArrayController", "  Errors", "    Message id=F"}), failedLines);
    // A controller without the read has no node; its array hangs above.
    EXPECT_EQ((Lines{"Device id=S-A deviceType=Array", "  Errors", "  MetaStructure id=Identify"}),
              nodes(g.run(root, silent, false, false)));
}

TEST_F(DeviceProcessing, RefusedProgressDropsTheDeviceAndItsSubtree) {
    Generator g;
    Reporter reporter;
    // Two calls for the controller and for each array before it: the
    // seventh is the first drive's first.
    reporter.refuseAt = 7;
    // Controller, A-B and A-A use calls 1 to 6, so call 7 belongs to D-1I-9, the first drive in
    // sorted order. The whole run makes 7 + 10 + 1 + 1 = 19 calls.
    const PropertyPtr top = g.run(root, root, false, false, &reporter);
    // Collects just the device ids, cutting the text between "id=" and the next blank. In "
    // Device id=A-B deviceType=Array" the "id=" is at 9 and the blank at 15, so 15 - 9 - 3 = 3
    // characters remain: "A-B". This needs another attribute to follow the id.
    Lines ids;
    for (const std::string& line : nodes(top))
        if (line.find("Device id=") != std::string::npos)
            ids.push_back(line.substr(line.find("id=") + 3, line.find(' ', line.find("id=")) - line.find("id=") - 3));
    EXPECT_EQ((Lines{"C", "A-B", "A-A", "D-1I-10", "D-2I", "D-1E", "D-CN0", "D-P"}), ids);
    // Each later drive still reports twice, the port once, and the
    // top-level device closes.
    EXPECT_EQ(7u + 2 * 5 + 1 + 1, reporter.calls.size());
}

TEST_F(DeviceProcessing, FailedSectionBecomesAnInfoMessageOfTheDeviceWithItsErrorValues) {
    Generator g;
    const PropertyPtr errors(new VEKSDL_PRIVATE::PropertyComposite("Errors"));
    const Node failedError = composite("ATTR_NAME_ERROR", {{"ATTR_NAME_NAME", "bSenseKey"}, {"ATTR_NAME_VALUE", "0x02"}});
    // The variation ends up in parentheses after the section name, and the error child becomes a
    // property below the message. The index child leaves no line, so only error entries are
    // carried over here.
    g.sectionError(controller, errors,
                   composite("ATTR_NAME_STRUCTURE",
                             {{"ATTR_NAME_NAME", "IDENTIFY"}, {"ATTR_NAME_VARIATION", "ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY"}},
                             {failedError, composite("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", "0x01"}})}));
    // Without a variation the parentheses are dropped too. The message is added to the same errors
    // node, after the first one.
    g.sectionError(controller, errors, composite("ATTR_NAME_STRUCTURE", {{"ATTR_NAME_NAME", "IDENTIFY"}}));
    EXPECT_EQ((Lines{"Message id=C severity=Info message=Did not collect diagnostics for section: Identify (Since Factory)",
                     "  MetaProperty id=Sense Key value=0x02 statusLevel=Critical",
                     "Message id=C severity=Info message=Did not collect diagnostics for section: Identify"}),
              ReportTree::below(errors, {"id", "value", "severity", "message", "statusLevel"}));
}

// Two drive positions, each as port, box and bay, with the answer expected when the predicate is
// asked whether a goes before b.
struct OrderCase {
    const char* a[3];
    const char* b[3];
    bool aFirst;
};

TEST(PhysicalDriveOrder, PortsBoxesAndBays) {
    const OrderCase cases[] = {
        {{"1I", "1", "1"}, {"2I", "1", "1"}, true},   {{"2I", "1", "1"}, {"1I", "1", "1"}, false},
        {{"1E", "1", "1"}, {"2I", "1", "1"}, false},  {{"2I", "1", "1"}, {"1E", "1", "1"}, true},
        {{"CN0", "1", "1"}, {"1E", "1", "1"}, false}, {{"1E", "1", "1"}, {"CN0", "1", "1"}, true},
        {{"12", "1", "1"}, {"1I", "1", "1"}, false},  {{nullptr, "1", "1"}, {"1I", "1", "1"}, true},
        {{"1I", "1", "1"}, {nullptr, "1", "1"}, true}, {{"1I", "1", "10"}, {"1I", "1", "9"}, false},
        {{"1I", "2", "1"}, {"1I", "10", "1"}, true},  {{"1I", "1", nullptr}, {"1I", "1", "1"}, true},
        // The same port, box and bay: the bay numbers decide, so neither may stay in front.
        {{"1I", "1", "5"}, {"1I", "1", "5"}, false},  {{"1I", "1", "5"}, {"1I", "1", "05"}, false},
        {{"1I", "3", "5"}, {"1I", "03", "5"}, false},
    };
    const DevicePtr holder = TreeFixture::Root::make("holder");
    int n = 0;
    for (const OrderCase& c : cases) {
        // All drives share one holder, so the case number is added to keep their ids distinct.
        const DevicePtr a = drive(holder, "a" + std::to_string(n), c.a[0], c.a[1], c.a[2]);
        const DevicePtr b = drive(holder, "b" + std::to_string(n), c.b[0], c.b[1], c.b[2]);
        EXPECT_EQ(c.aFirst, VEKSDL_PRIVATE::PhysicalDriveSortPredicate(a, b)) << "case " << n;
        ++n;
    }
    // This test does not use the fixture, so it releases the tree it made itself.
    TreeFixture::Root::releaseAll();
}

} // namespace

namespace {

// The extra drive-information read: publishes the given counters.
class ExtraRead : public Core::DeviceOperation {
public:
    ExtraRead(std::vector<std::pair<std::string, std::string> > values, bool succeeds)
        : Core::DeviceOperation(TYPE_MODIFIER_NONE), m_values(std::move(values)), m_succeeds(succeeds) {}
    // The counters are written to the device before the outcome is returned, so a failing read
    // leaves its values behind as well. The "failed read" case therefore shows that the status
    // decides about the section, not the presence of the hours.
    Core::OperationReturn visit(Core::Device& device) override {
        for (const auto& v : m_values)
            device.Receive(Core::Attribute(v.first, Core::AttributeValue(v.second)));
        return m_succeeds ? Core::OperationReturn() : Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    }

protected:
    std::string nameImpl() const override { return "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO"; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }

private:
    std::vector<std::pair<std::string, std::string> > m_values;
    bool m_succeeds;
};

// One drive's counters, the outcome of the read and the lines of the workload section. An empty
// expected list means that the drive must have no such section.
struct WorkloadCase {
    const char* what;
    std::vector<std::pair<std::string, std::string> > values;
    bool succeeds;
    Lines expected;
};

// The first case can be followed by hand. 8760 hours at 730 a month are 12 months; 2000000000
// blocks of 512 bytes are 1.024 TB; 1.024 / 12 = 0.085333 TB a month, and twelve times that is
// 1.024 TB a year. A utilization of 12.5 leaves 87.50 percent, and a rating of 0 reads as "None
// Available".
TEST_F(DeviceProcessing, WorkloadFigures) {
    const std::string ssd = "ATTR_VALUE_MEDIA_TYPE_SSD";
    // Hours of "0" suppress the section, but "00" gets through and counts as zero months. The
    // single block read there is 512 bytes, which prints as 0.000000 TB yet is above zero, so the
    // rates come out as inf; with nothing read or written, 0 / 0 would be nan. Counters that were
    // not published appear with an empty value, and without a utilization the remaining usage is
    // "Not Applicable".
    const WorkloadCase cases[] = {
        {"a year of reads",
         {{"ATTR_NAME_WLL_POWER_ON_HOURS", "8760"}, {"ATTR_NAME_WLL_TOTAL_LBA_READ", "2000000000"},
          {"ATTR_NAME_WLL_TOTAL_LBA_WRITTEN", "0"}, {"ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR", "0"},
          {"ATTR_NAME_WLL_SSD_UTILIZATION", "12.5"}, {"ATTR_NAME_MEDIA_TYPE", ssd}},
         true,
         {"MetaStructure id=Workload Information", "  MetaProperty id=Power-on Hours value=8760",
          "  MetaProperty id=Total LBA Read value=2000000000", "  MetaProperty id=Total LBA Written value=0",
          "  MetaProperty id=Workload Rating (TB/Yr) value=None Available",
          "  MetaProperty id=Month(s) of Operation value=12.000000",
          "  MetaProperty id=Total Bytes Read (TB) value=1.024000",
          "  MetaProperty id=Total Bytes Written (TB) value=0.000000",
          "  MetaProperty id=Total Combined Read/Write Bytes (TB) value=1.024000",
          "  MetaProperty id=Workload Rate (TB/Month) value=0.085333",
          "  MetaProperty id=Projected Rate (TB/Year) value=1.024000",
          "  MetaProperty id=SSD Usage Remaining (%) value=87.50"}},
        // Hours that read as no months: the rates are divisions by zero.
        {"no months of operation",
         {{"ATTR_NAME_WLL_POWER_ON_HOURS", "00"}, {"ATTR_NAME_INDUSTRY_STANDARD_SSD_UTILIZATION", "3"},
          {"ATTR_NAME_WLL_TOTAL_LBA_READ", "1"}},
         true,
         {"MetaStructure id=Workload Information", "  MetaProperty id=Industry Standard SSD Utilization value=3",
          "  MetaProperty id=Industry Standard Power On Hours value=", "  MetaProperty id=Power-on Hours value=00",
          "  MetaProperty id=Total LBA Read value=1", "  MetaProperty id=Total LBA Written value=",
          "  MetaProperty id=Month(s) of Operation value=0.000000",
          "  MetaProperty id=Total Bytes Read (TB) value=0.000000",
          "  MetaProperty id=Total Bytes Written (TB) value=0.000000",
          "  MetaProperty id=Total Combined Read/Write Bytes (TB) value=0.000000",
          "  MetaProperty id=Workload Rate (TB/Month) value=inf",
          "  MetaProperty id=Projected Rate (TB/Year) value=inf",
          "  MetaProperty id=SSD Usage Remaining (%) value=Not Applicable"}},
        {"power-on hours zero",
         {{"ATTR_NAME_WLL_POWER_ON_HOURS", "0"}, {"ATTR_NAME_INDUSTRY_STANDARD_SSD_UTILIZATION", "3"}}, true, {}},
        {"failed read", {{"ATTR_NAME_WLL_POWER_ON_HOURS", "10"}}, false, {}},
    };
    for (const WorkloadCase& c : cases) {
        // The shared list of readable() has no extra read, so each case builds its own with both.
        // The diagnostic read is needed as well, since the drive's node comes with it.
        Core::OperationList operations;
        operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new DiagnosticRead));
        operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new ExtraRead(c.values, c.succeeds)));
        DevicePtr d(new TreeFixture::Node("W", Kinds::PD, &operations));
        root->receive(d);
        d->RefreshOperations();
        Generator g;
        const PropertyPtr top = g.run(root, d, false, false);
        // The run starts at the drive itself, so its node is the first child of the top node.
        // Taking it without a check relies on the drive having a node in every case, including
        // those without a workload section.
        const PropertyPtr device = *top->beginChild();
        Lines workload;
        for (VEKSDL_PRIVATE::ChildPosition s = device->beginChild(); s != device->endChild(); ++s) {
            if ((*s)->getAttribute("id") != "Workload Information")
                continue;
            ReportTree::lines(*s, {"id", "value"}, workload);
            // The lines hold only id and value, so size and type are checked here. The size is the
            // length of the value as text: "8760" has size "4", and an empty value "0".
            for (VEKSDL_PRIVATE::ChildPosition m = (*s)->beginChild(); m != (*s)->endChild(); ++m) {
                EXPECT_EQ(std::to_string((*m)->getAttribute("value").size()), (*m)->getAttribute("size"));
                EXPECT_EQ("char []", (*m)->getAttribute("type"));
            }
        }
        EXPECT_EQ(c.expected, workload) << c.what;
        // Every case uses the id "W" again, so the drive is taken off the root before the next one
        // is attached.
        root->clear(d);
    }
}

} // namespace
