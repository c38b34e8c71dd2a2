/*
 * Pins the HTML report writer's output character for character. Each test builds a small property
 * tree in memory, writes a node through the local html helper, and compares the text either whole
 * or from its first cell onward. Rows alternate their colour through state that outlives a single
 * write, so tests that look at rows cut off the opening tag or compare rows with one another. The
 * expected strings are put together from a few shared pieces (top link, separator, device link),
 * so a change to the writer's markup usually has to be made in those pieces first.
 */
#include <gtest/gtest.h>

#include <string>

#include "reports/generator/HtmlWriter.h"
#include "reports/generator/ReportEscaping.h"
#include "tests/reports/generator/ReportFormsFixture.h"

namespace {

using namespace ReportForms;
using VEKSDL_PRIVATE::PropertyFactory;
using VEKSDL_PRIVATE::PropertyPtr;

// The expected device paths and section headings start with this link, so attribute order and
// spacing must match the writer exactly.
const std::string kTop = "<a style=\"cursor:hand;cursor:pointer;\" title=\"Scroll to the top of the report\" "
                         "onclick=\"ScrollToKDXReportTop();\">[ Top ]</a>";
// A no-break space, a right arrow and another no-break space as character references. It is passed
// to htmlDevicePath as the separator, yet is also expected in what getHTML writes by itself, so
// both must use the same text.
const std::string kSep = "&#160;&#8594;&#160;";

// Returns an empty string when the writer has nothing to write for the node, which the last test
// relies on.
std::string html(const PropertyPtr& node) {
    return written([&](Common::OutputStream& out) { VEKSDL_PRIVATE::getHTML(out, node, 0); });
}


// A path names the ancestors of a node, not the node itself: the root gives the top link alone, a
// controller adds just a separator, and a drive below it adds a link to the controller. The quote
// in D'1 and the angle brackets in the drive's name show that ids and names are escaped in the
// table.
TEST(HtmlDevicePath, CaptionsLeadBackToTheTop) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    PropertyPtr controller = add(root, "Device", {{"id", "C1"}, {"marketingName", "Ctrl A"}});
    PropertyPtr drive = add(controller, "Device", {{"id", "D'1"}, {"marketingName", "Drive <1>"}});
    const struct {
        PropertyPtr node;
        std::string path;
    } cases[] = {
        {root, kTop},
        {controller, kTop + kSep},
        {drive, kTop + kSep +
                    "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" "
                    "onclick=\"ScrollToKDXReportDevice('C1');\">[ Ctrl A ]</a>" + kSep},
    };
    for (const auto& c : cases) {
        std::string path;
        VEKSDL_PRIVATE::htmlDevicePath(c.node, path, kSep.c_str());
        EXPECT_EQ(path, c.path);
    }
    const std::string table = html(drive);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(table.rfind("<table id=\"D&#x27;1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
                          "class=\"dataTable\">\n<caption>", 0),
              0u);
    EXPECT_NE(table.find(kSep + "Drive &lt;1&gt;</caption>"), std::string::npos);
}

// An empty value prints "empty" even when a metaValue is present; with both set, the cell reads
// "Three (3)". The id "RIS Hex Dump" replaces its value by a fixed note, so "00 11" never reaches
// the page.
TEST(HtmlWriter, PropertyValuesAndTheRisDumpRow) {
    struct Case {
        Attributes attributes;
        std::string cell;
    } cases[] = {
        {{{"id", "A"}, {"value", ""}, {"metaValue", "m"}}, "empty"},
        {{{"id", "A"}, {"value", "3"}, {"metaValue", "Three"}}, "Three (3)"},
        {{{"id", "A"}, {"value", "50% & <b>"}}, "50&#x25; &amp; &lt;b&gt;"},
        {{{"id", "RIS Hex Dump"}, {"value", "00 11"}},
         "Not displayed.  Note: The configuration metadata has been captured but it is too large to display in this "
         "application. A complete report, including the metadata, is available by clicking on the \"Save Report\" "
         "button below."},
    };
    for (const Case& c : cases) {
        const std::string row = html(make("MetaProperty", c.attributes));
        // Drops the row's opening tag, whose class depends on how many rows were written before.
        const std::string cells = row.substr(row.find("<td"));
        // The id is read by position, so it has to stay the first attribute in each case.
        EXPECT_EQ(cells, "<td width=\"20%\">" + VEKSDL_PRIVATE::htmlText(c.attributes[0].second) +
                             "</td><td width=\"80%\" colspan=\"2\">" + c.cell + "</td></tr>");
    }
}

// Property and structure rows share one toggle. Rows written earlier in the process may have left
// it in either state, so the first row sets the expectation: if it is plain, the second must be
// alternate and the third plain again.
TEST(HtmlWriter, PropertyRowsAlternateAcrossPropertiesAndStructures) {
    const std::string first = html(make("MetaProperty"));
    const std::string second = html(make("MetaPropertyStructure"));
    const std::string third = html(make("MetaProperty"));
    const bool firstAlternate = first.rfind("<tr class=\"altRowColor\">", 0) == 0;
    EXPECT_EQ(second.rfind("<tr class=\"altRowColor\">", 0) == 0, !firstAlternate);
    EXPECT_EQ(third.rfind("<tr class=\"altRowColor\">", 0) == 0, firstAlternate);
}

// One controller table in full, in the order the writer keeps: section links, attached devices,
// section headings, the tables of child devices, then the error report. The rowspan counts direct
// children, so C1 has 2 although E1 is listed as well, nested beneath D1.
TEST(HtmlWriter, DeviceTablesWithSectionsAttachedDevicesAndErrors) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    PropertyPtr controller = add(root, "Device", {{"id", "C1"}, {"marketingName", "Ctrl"}});
    PropertyPtr section = add(controller, "MetaStructure", {{"id", "Info"}, {"variation", "v/2"}});
    // Its id is missing from the expected text: a section skips child kinds it does not know. The
    // "Other" entry under Errors tests the same for the error report.
    add(section, "Unknown", {{"id", "never written"}});
    PropertyPtr drive = add(controller, "Device", {{"id", "D1"}, {"marketingName", "Drive"}});
    add(drive, "Device", {{"id", "E1"}, {"marketingName", "Extent"}});
    add(controller, "Device", {{"id", "D2"}, {"marketingName", "Drive 2"}});
    PropertyPtr errors = add(controller, "Errors");
    add(errors, "Other");
    add(errors, "Message", {{"id", "D1"}, {"marketingName", "Drive"}, {"severity", "Warning"}, {"message", "m"}});
    const std::string link = "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToKDXReportDevice('";
    const std::string ctrlPath = kTop + kSep;
    // The path for whatever sits directly below C1: its child devices and also its own section and
    // error headings.
    const std::string inner = kTop + kSep +
                              "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" "
                              "onclick=\"ScrollToKDXReportDevice('C1');\">[ Ctrl ]</a>" + kSep;
    // A device without sections still gets this row, with "None" in place of links.
    const std::string noSections = "<tr><td nowrap=\"1\" width=\"20%\" align=\"right\">Report Section(s):</td>"
                                   "<td colspan=\"2\"><a style=\"cursor:hand;cursor:pointer;\">None<br/></a></td></tr>";
    // Starts with the quote that closes the id attribute, so it must follow the id directly.
    const std::string tableOpen = "\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" class=\"dataTable\">\n";
    // The extent's path gains a link to D1, and its table is written inside D1's table, before
    // that one closes.
    const std::string extentTable = "<table id=\"E1" + tableOpen + "<caption>" + inner + "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" "
                                    "onclick=\"ScrollToKDXReportDevice('D1');\">[ Drive ]</a>" + kSep + "Extent</caption>" +
                                    noSections + "</table>";
    const std::string expected =
        "<table id=\"C1" + tableOpen + "<caption>" + ctrlPath + "Ctrl</caption>" +
        "<tr><td nowrap=\"1\" width=\"20%\" align=\"right\">Report Section(s):</td><td colspan=\"2\">"
        "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToKDXReportDeviceSection('C1','Info');\">"
        "Info (v&#x2F;2)</a></td></tr>"
        "<tr><td nowrap=\"1\" align=\"right\" valign=\"top\" rowspan=\"2\">Attached Device(s):</td><td colspan=\"2\">" +
        link + "D1');\">Drive</a><table style=\"margin-left:60px;border-collapse:collapse;\"><tr>"
               "<td style=\"border:none;padding:0px;\">" + link + "E1');\">Extent</a></td></tr></table></td></tr>"
        "<tr><td colspan=\"2\">" + link + "D2');\">Drive 2</a></td></tr>"
        "<tr class=\"captionRow\" id=\"Info\"><th colspan=\"3\">" + inner + "Info (v&#x2F;2)</th></tr>\r\n" +
        "<table id=\"D1" + tableOpen + "<caption>" + inner + "Drive</caption>" + noSections +
        "<tr><td nowrap=\"1\" align=\"right\" valign=\"top\" rowspan=\"1\">Attached Device(s):</td><td colspan=\"2\">" +
        link + "E1');\">Extent</a></td></tr>" + extentTable + "</table>" +
        "<table id=\"D2" + tableOpen + "<caption>" + inner + "Drive 2</caption>" + noSections + "</table>" +
        "<tr class=\"captionRow\"><th colspan=\"3\">" + inner + "Device Error Report</th></tr>"
        "<tr><th>Device</th><th align=\"left\">Status</th></tr>"
        "<tr><td nowrap><a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" "
        "onclick=\"ScrollToKDXReportDevice('D1');\">Drive</a></td><td><B>Warning: &nbsp</B>m</td></tr>"
        "</table>";
    EXPECT_EQ(html(controller), expected);
}

// Only the first row supplies headings: Port and Rate, though the second row has just a Port. That
// shorter row is not padded, while a cell that exists without a value prints "empty".
TEST(HtmlWriter, StructuredPropertiesTakeHeadingsFromTheFirstRow) {
    PropertyPtr structure = make("MetaPropertyStructure", {{"id", "Ports"}, {"value", "2"}});
    PropertyPtr row = add(structure, "Row");
    add(row, "Cell", {{"id", "Port"}, {"value", "1I"}});
    add(row, "Cell", {{"id", "Rate"}});
    add(add(structure, "Row"), "Cell", {{"id", "Port"}, {"value", "<2I>"}});
    const std::string text = html(structure);
    EXPECT_EQ(text.substr(text.find("<td>")),
              "<td>Ports</td><td colspan=\"2\">2<table cellspacing=\"0\" cellpadding=\"3\" class=\"nestedTable\">"
              "<tr class=\"captionRow\"><th>Port</th><th>Rate</th></tr><tr><td>1I</td><td>empty</td></tr>"
              "<tr><td>&lt;2I&gt;</td></tr></table></td></tr>");
    // Without a value or rows, the nested table is still written, with an empty heading row.
    const std::string bare = html(make("MetaPropertyStructure", {{"id", "S"}}));
    EXPECT_EQ(bare.substr(bare.find("<td>")),
              "<td>S</td><td colspan=\"2\"><table cellspacing=\"0\" cellpadding=\"3\" class=\"nestedTable\">"
              "<tr class=\"captionRow\"></tr></table></td></tr>");
}

// Writing sections of two devices in one call must not let the path of one device carry over to
// the sections of the other. The last two checks make sure that headings still name their own
// drive.
TEST(HtmlWriter, SectionsOfSeveralParentsWriteAsOneByOne) {
    const std::vector<PropertyPtr> sections = sectionsOfTwoDevices();
    std::string oneByOne;
    for (const PropertyPtr& section : sections)
        oneByOne += html(section);
    const std::string together =
        written([&](Common::OutputStream& out) { VEKSDL_PRIVATE::getSectionsHTML(out, sections, 0); });
    EXPECT_EQ(together, oneByOne);
    EXPECT_NE(together.find("[ Drive 2 ]</a>" + kSep + "Stats</th>"), std::string::npos);
    EXPECT_NE(together.find("[ Drive 1 ]</a>" + kSep + "Info (v&#x2F;2)</th>"), std::string::npos);
}

// Labels match by exact case, so "warning" falls back to Informational just as an empty severity
// does. A Message or a childless Errors node handed straight to the writer gives no text.
TEST(HtmlWriter, SeverityLabelsAndUnknownNodes) {
    EXPECT_STREQ(VEKSDL_PRIVATE::htmlSeverityLabel("Critical"), "<B>Critical: &nbsp</B>");
    EXPECT_STREQ(VEKSDL_PRIVATE::htmlSeverityLabel("Warning"), "<B>Warning: &nbsp</B>");
    EXPECT_STREQ(VEKSDL_PRIVATE::htmlSeverityLabel("warning"), "<B>Informational: &nbsp</B>");
    EXPECT_STREQ(VEKSDL_PRIVATE::htmlSeverityLabel(""), "<B>Informational: &nbsp</B>");
    PropertyPtr other = make("Message", {{"message", "m"}});
    EXPECT_EQ(html(other), "");
    EXPECT_EQ(html(make("Errors")), "");
}

} // namespace
