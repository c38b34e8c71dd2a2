// Status messages placed in the report tree as "Message" nodes and gathered
// into the flat error report, on a small hand-built tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/presenter/CKDXPresenter.h"
#include "reports/library/DeviceErrorReport.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/ReportGenerator.h"
#include "reports/presenter/StatusAdvisories.h"
#include "storage/registration/KindTypes.h"
#include "tests/core/TreeFixture.h"

namespace {

namespace Kinds = Registration::Kinds;
typedef Common::shared_ptr<Core::Device> DevicePtr;
using namespace VEKSDL_PRIVATE;

const std::string Failed = "The physical drive has failed.";
const std::string PathLoss = "Redundant Path Failure: The physical drive is degraded due to the loss of a redundant path.";
const std::string ArrayFailed = "Array status: The array has failed";

DevicePtr add(const DevicePtr& parent, const char* id, const char* type,
              std::vector<std::pair<const char*, const char*> > values) {
    DevicePtr device(new TreeFixture::Node(id, type));
    for (const auto& v : values)
        device->Receive(Core::Attribute(v.first, Core::AttributeValue(std::string(v.second))));
    if (parent)
        parent->receive(device);
    return device;
}

// A controller without messages of its own; an array that failed; a drive
// that failed and lost a path; a second drive that failed.
class StatusMessages : public TreeFixture::TreeTest {
protected:
    DevicePtr root = TreeFixture::Root::make("root");
    DevicePtr controller = add(root, "C", Kinds::CTRL, {{"ATTR_NAME_CONTROLLER_NAME", "Tarn 8"}});
    DevicePtr array = add(controller, "A", Kinds::ARR, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
    DevicePtr drive = add(controller, "P1", Kinds::PD,
                          {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                           {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}});
    DevicePtr second = add(controller, "P2", Kinds::PD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
};

TEST_F(StatusMessages, MessageNodesWalkTheSubtreeInPreOrder) {
    CReportGenerator generator;
    PropertyPtr errors(new PropertyComposite("Errors"));
    generator.ProcessDeviceStatus(controller, errors);
    struct Expected {
        const char* id;
        std::string message;
        const char* severity;
    };
    const std::vector<Expected> expected = {
        {"A", ArrayFailed, "Critical"}, {"P1", PathLoss, "Warning"}, {"P1", Failed, "Critical"}, {"P2", Failed, "Critical"},
    };
    std::vector<PropertyPtr> nodes(errors->beginChild(), errors->endChild());
    ASSERT_EQ(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->name(), "Message");
        EXPECT_EQ(nodes[i]->beginChild(), nodes[i]->endChild());
        std::vector<std::string> names;
        for (AttributeMap::const_iterator a = nodes[i]->attributes().begin(); a != nodes[i]->attributes().end(); ++a)
            names.push_back(a->first);
        EXPECT_EQ(names, std::vector<std::string>({"id", "marketingName", "message", "severity"})) << i;
        EXPECT_EQ(nodes[i]->getAttribute("id"), expected[i].id) << i;
        EXPECT_EQ(nodes[i]->getAttribute("message"), expected[i].message) << i;
        EXPECT_EQ(nodes[i]->getAttribute("severity"), expected[i].severity) << i;
    }
    EXPECT_EQ(nodes[1]->getAttribute("marketingName"), CKDXPresenter::marketingName(drive));
}

TEST_F(StatusMessages, ErrorReportAppendsInPreOrderWithSeverityCodes) {
    Common::vector<VEKSDL::ErrorReportDevice> report;
    for (int i = 0; i < 3; ++i)
        report.push_back(VEKSDL::ErrorReportDevice{"OLD", 1, "kept"});
    _GetDeviceErrorReport(controller, report);
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[2].message, "kept");
    const std::vector<std::pair<std::string, int> > expected = {
        {"A", 0}, {"P1", 1}, {"P1", 0}, {"P2", 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(report[3 + i].uniqueId, expected[i].first) << i;
        EXPECT_EQ(report[3 + i].severity, expected[i].second) << i;
    }
    EXPECT_EQ(report[4].message, PathLoss);
    EXPECT_EQ(report[5].message, Failed);
    EXPECT_EQ(report[6].message, Failed);

    // A tree without messages leaves the list as it was.
    Common::vector<VEKSDL::ErrorReportDevice> quiet;
    _GetDeviceErrorReport(add(DevicePtr(), "Q", Kinds::CTRL, {}), quiet);
    EXPECT_EQ(quiet.size(), 0u);
}

// A failed controller whose status no message names still shows in the
// error report: one Critical entry with the empty text.
TEST_F(StatusMessages, ErrorReportOfAFailedControllerWithAnUnlistedStatus) {
    for (const char* status : {"ATTR_VALUE_STATUS_OK", ""}) {
        Common::vector<VEKSDL::ErrorReportDevice> report;
        _GetDeviceErrorReport(add(DevicePtr(), "F", "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER",
                                  {{"ATTR_NAME_STATUS", status}}),
                              report);
        ASSERT_EQ(report.size(), 1u) << status;
        EXPECT_EQ(report[0].severity, 0);
        EXPECT_EQ(report[0].message, "");
    }
}

TEST(StatusSeverities, CodesAndTheListWrittenLastWins) {
    EXPECT_EQ(errorSeverityCode("Critical"), 0);
    EXPECT_EQ(errorSeverityCode("Warning"), 1);
    EXPECT_EQ(errorSeverityCode("Info"), 2);
    // Any other text is shown as Informational by the report forms.
    EXPECT_EQ(errorSeverityCode("critical"), 2);
    EXPECT_EQ(errorSeverityCode(""), 2);

    Status::Lists lists;
    lists.add(Status::Severity::Info, "both");
    lists.add(Status::Severity::Critical, "both");
    lists.add(Status::Severity::Warning, "twice");
    lists.add(Status::Severity::Critical, "twice");
    lists.add(Status::Severity::Warning, "");
    Common::map<std::string, std::string> out;
    lists.writeOut(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.find("both")->second, "Info");
    EXPECT_EQ(out.find("twice")->second, "Warning");
}

} // namespace
