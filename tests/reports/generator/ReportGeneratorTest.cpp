/*
 * Runs CReportGenerator on the device tree of a simulated host and checks the header nodes, the
 * progress calls, the choice of one controller and the written forms. GenerateReport leaves its
 * result in the tree that PropertyFactory keeps for the whole process, and the tests fetch it with
 * pRoot(""), which returns the current root instead of starting a new one. Every check of the tree
 * or its forms therefore concerns the latest report. The colour of the HTML rows is carried over
 * between reports as well, which matters where two HTML forms are compared.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "reports/generator/PropertyFactory.h"
#include "reports/generator/ReportGenerator.h"
#include "reports/presenter/CKDXPresenter.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

using VEKSDL_PRIVATE::ChildPosition;
using VEKSDL_PRIVATE::CReportGenerator;
using VEKSDL_PRIVATE::PropertyFactory;
using VEKSDL_PRIVATE::PropertyPtr;
typedef Common::shared_ptr<Core::Device> DevicePtr;
const char* const UID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

// The members stand in the order of the callback's arguments, since Recorder fills them by
// position.
struct Progress {
    int topLevel, index, count;
    std::string topLevelName;
    int done, total;
    std::string deviceName;
};

// Keeps every progress call in order and gives the same answer to each; an answer of false asks
// the generator to cancel.
class Recorder : public VEKSDL_PRIVATE::KDXStateReporter {
public:
    explicit Recorder(bool answer) : m_answer(answer) {}
    bool ProgressReportingCallback(int topLevel, int index, int count, const std::string& topLevelName, int done,
                                   int total, const std::string& deviceName) override {
        reports.push_back({topLevel, index, count, topLevelName, done, total, deviceName});
        return m_answer;
    }
    std::vector<Progress> reports;

private:
    bool m_answer;
};

// (id, value) of the header nodes that open the report root's children.
std::vector<std::pair<std::string, std::string> > headers() {
    std::vector<std::pair<std::string, std::string> > nodes;
    PropertyPtr root = PropertyFactory::pRoot("");
    // Stops at the first child of another name, so only the leading run of MetaProperty nodes
    // counts as the header.
    for (ChildPosition child = root->beginChild(); child != root->endChild() && (*child)->name() == "MetaProperty";
         ++child)
        nodes.emplace_back((*child)->getAttribute("id"), (*child)->getAttribute("value"));
    return nodes;
}

class ReportGeneratorOnHost : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    // The ids of the root's array controllers, after a scan.
    std::vector<std::string> controllerIds() {
        std::vector<std::string> ids;
        // The ids keep the order of the root's children; the selection test relies on this when it
        // takes the second one.
        for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child)
            if ((*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) ==
                Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
                ids.push_back((*child)->getValueFor(UID));
        return ids;
    }
    long time = 0;
    CReportGenerator generator;
};

TEST_F(ReportGeneratorOnHost, WithoutAReporterBuildsTheHeaderAndSucceeds) {
    EXPECT_TRUE(generator.GenerateReport(nullptr, root, "", false, false, time));
    PropertyPtr tree = PropertyFactory::pRoot("");
    EXPECT_EQ(tree->name(), "KDXReport");
    std::vector<std::pair<std::string, std::string> > nodes = headers();
    // Has to be an ASSERT: the lines below index the nodes and must not run when there are fewer.
    ASSERT_EQ(nodes.size(), 3u);
    // Never given a version: the first header is empty.
    EXPECT_EQ(nodes[0], std::make_pair(std::string(), std::string()));
    EXPECT_EQ(nodes[1].first, "Diagnostic Module Version");
    // Accepts four dotted numbers, a space and then digits and dashes, so the test does not depend
    // on the current version.
    EXPECT_TRUE(std::regex_match(nodes[1].second, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+ [0-9-]+")))
        << nodes[1].second;
    EXPECT_EQ(nodes[2].first, "Time Generated");
    EXPECT_FALSE(nodes[2].second.empty());
    // With no controller on the host, the check of the nodes after the header would have nothing
    // to look at.
    EXPECT_FALSE(controllerIds().empty());
    // The header nodes come first; the devices follow them.
    unsigned int after = 0;
    for (ChildPosition child = tree->beginChild(); child != tree->endChild(); ++child)
        if (++after > 3) {
            EXPECT_NE((*child)->name(), "MetaProperty");
        }
}

TEST_F(ReportGeneratorOnHost, OrvmgrVersionOfTheRootIsTheThirdHeader) {
    // Fills the header that stays empty when no version was set: the name becomes its id and the
    // text its value.
    generator.SetVersion("KDX Version", "9.9.9.9 2026-01-01");
    // The attribute sits on the root device. It adds a node between the module version and the
    // time, which raises the header from three nodes to four.
    root->Receive(Core::Attribute("ATTR_NAME_ORVMGR_VERSION", Core::AttributeValue(std::string("4.2"))));
    EXPECT_TRUE(generator.GenerateReport(nullptr, root, "", false, false, time));
    std::vector<std::pair<std::string, std::string> > nodes = headers();
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0], std::make_pair(std::string("KDX Version"), std::string("9.9.9.9 2026-01-01")));
    EXPECT_EQ(nodes[2], std::make_pair(std::string("ORVMGR Version"), std::string("4.2")));
    EXPECT_EQ(nodes[3].first, "Time Generated");
}

TEST_F(ReportGeneratorOnHost, CancellingReporterStillGetsEveryStepAndTheResultIsFalse) {
    // Answers false from the first call on. The generator still goes through all its steps and
    // only its result tells of the cancelling.
    Recorder reporter(false);
    EXPECT_FALSE(generator.GenerateReport(&reporter, root, "", false, false, time));
    ASSERT_GE(reporter.reports.size(), 4u);
    const Progress& first = reporter.reports.front();
    // The opening call comes before a controller is reached, so its numbers are zero and its names
    // empty.
    EXPECT_EQ(first.topLevel + first.index + first.count + first.done + first.total, 0);
    EXPECT_EQ(first.topLevelName + first.deviceName, "");

    // An empty id counts the devices of the whole tree. The progress total must agree with it, or
    // the progress would not fit the work.
    unsigned int total = generator.DeviceCount(root, "");
    EXPECT_GT(total, 0u);
    const Progress& last = reporter.reports.back();
    EXPECT_EQ(last.total, static_cast<int>(total));
    EXPECT_LE(last.done, last.total);
    // Top-level controllers are numbered from one, so the highest number equals how many there
    // are.
    EXPECT_EQ(last.topLevel, static_cast<int>(controllerIds().size()));
    // The discovery named each top-level controller as it was reached.
    std::vector<std::string> named;
    // Starting at zero passes over the opening call. A name is taken only when the number rises:
    // numbers 0, 1, 1, 2 give the names of the second and fourth call.
    int reached = 0;
    for (const Progress& p : reporter.reports)
        if (p.topLevel > reached) {
            reached = p.topLevel;
            named.push_back(p.topLevelName);
        }
    // Each is named by the presenter's report name of the controller.
    std::vector<std::string> expected;
    // Walks the root in the same order as the discovery, as the comparison below checks the order
    // of the names and not just their presence.
    for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child)
        if ((*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) ==
            Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
            expected.push_back(VEKSDL_PRIVATE::CKDXPresenter::marketingName(*child));
    EXPECT_EQ(named, expected);
    for (const std::string& name : named)
        EXPECT_FALSE(name.empty());
    // The cancelled report still has its complete header.
    EXPECT_EQ(headers().size(), 3u);
}

TEST_F(ReportGeneratorOnHost, SelectionReenumeratesOnlyTheNamedController) {
    // The ids are needed before the report is generated, so the tree has to be scanned first.
    rescan();
    std::vector<std::string> ids = controllerIds();
    // Two controllers are the least that works: the second one is selected, and the first makes
    // the full count larger than the selected one.
    ASSERT_GE(ids.size(), 2u);
    Recorder reporter(true);
    EXPECT_TRUE(generator.GenerateReport(&reporter, root, ids[1], false, false, time));
    int topLevel = 0;
    for (const Progress& p : reporter.reports)
        topLevel = std::max(topLevel, p.topLevel);
    // The number stays at 1 although the second controller was selected, because only the
    // controllers that are enumerated again are counted.
    EXPECT_EQ(topLevel, 1);
    EXPECT_EQ(reporter.reports.back().total, static_cast<int>(generator.DeviceCount(root, ids[1])));
    EXPECT_LT(generator.DeviceCount(root, ids[1]), generator.DeviceCount(root, ""));
}

TEST_F(ReportGeneratorOnHost, FormsOfAnSsdWearReportAndOutOfRangeTypes) {
    EXPECT_TRUE(generator.GenerateReport(nullptr, root, "", false, true, time));
    EXPECT_EQ(PropertyFactory::pRoot("")->name(), "SSDWearGaugeReport");
    // The declaration comes from FormatReport itself. The wear report has no XML form, so nothing
    // follows it.
    EXPECT_EQ(generator.FormatReport(VEKSDL::DIAG_OUTPUT_XML), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    EXPECT_EQ(generator.FormatReport(VEKSDL::DIAG_OUTPUT_HTML), "");
    // The type is a plain int here, and values that name no form give an empty string instead of a
    // failure.
    for (int type : {4, -1, 100})
        EXPECT_EQ(generator.FormatReport(type), "") << type;
}

// The three forms of the current report, its time text blanked.
struct Forms {
    std::string html, text, xml;
};

// Two reports are generated at different moments, so their time text has to be made equal before
// the forms can be compared. HTML is written exactly once in each call, which the spooling test
// counts on for the row colours.
Forms formsOf(CReportGenerator& generator) {
    std::string time;
    for (const std::pair<std::string, std::string>& header : headers())
        if (header.first == "Time Generated")
            time = header.second;
    auto blank = [&time](std::string text) {
        // An empty time is ruled out first: searching for an empty string succeeds at every
        // position, and the loop would insert without end.
        for (std::string::size_type at = 0; !time.empty() && (at = text.find(time, at)) != std::string::npos;)
            text.replace(at, time.size(), "T");
        return text;
    };
    return Forms{blank(generator.FormatReport(VEKSDL::DIAG_OUTPUT_HTML)),
                 blank(generator.FormatReport(VEKSDL::DIAG_OUTPUT_TEXT)),
                 blank(generator.FormatReport(VEKSDL::DIAG_OUTPUT_XML))};
}

// Counts the node itself and then everything below it, at any depth.
unsigned int nodesNamed(const PropertyPtr& node, const std::string& name) {
    unsigned int count = node->name() == name ? 1 : 0;
    for (ChildPosition child = node->beginChild(); child != node->endChild(); ++child)
        count += nodesNamed(*child, name);
    return count;
}

TEST_F(ReportGeneratorOnHost, SpooledReportWritesTheSameFormsWithoutHoldingTheSections) {
    ASSERT_TRUE(generator.GenerateReport(nullptr, root, "", false, false, time));
    // The forms are kept as strings, because the next GenerateReport replaces the tree they came
    // from.
    const Forms held = formsOf(generator);
    // Shows that the held report has sections, which gives the zero expected after spooling its
    // meaning.
    ASSERT_GT(nodesNamed(PropertyFactory::pRoot(""), "MetaStructure"), 0u);
    // The HTML rows alternate across the process: one more HTML form puts
    // the next report's rows where the first one's began.
    generator.FormatReport(VEKSDL::DIAG_OUTPUT_HTML);

    generator.SetSpooling(true);
    ASSERT_TRUE(generator.GenerateReport(nullptr, root, "", false, false, time));
    PropertyPtr tree = PropertyFactory::pRoot("");
    // The sections are gone from the tree and SpooledSections nodes stand in their place; the
    // writers have to fetch the content from the spool.
    EXPECT_EQ(nodesNamed(tree, "MetaStructure"), 0u);
    EXPECT_GT(nodesNamed(tree, "SpooledSections"), 0u);
    const Forms spooled = formsOf(generator);
    EXPECT_EQ(spooled.html, held.html);
    EXPECT_EQ(spooled.text, held.text);
    EXPECT_EQ(spooled.xml, held.xml);
    // Asked for again, the spool is read once more from its start.
    EXPECT_EQ(formsOf(generator).xml, held.xml);
    // Only XML and text are compared on the repeats. The colours of the HTML rows carry on from
    // the form before, so equal reports may differ there.
    EXPECT_EQ(formsOf(generator).text, held.text);
}

} // namespace
