/*
 * Pins the exact output of each report form for small trees built by hand. Each test starts a new
 * root with PropertyFactory::pRoot and a name, adds nodes through the fixture and lets
 * getTextContent on the root write XML, text, HTML or the wear gauge script into a string. Most
 * expectations are whole documents, so a changed space, line end or comma fails the test. Larger
 * outputs are searched for the parts that matter, and for markup that must not appear.
 */
#include <gtest/gtest.h>

#include <string>

#include "reports/generator/PropertyComposite.h"
#include "reports/generator/PropertyFactory.h"
#include "tests/reports/generator/ReportFormsFixture.h"

namespace {

using namespace ReportForms;
using VEKSDL_PRIVATE::PropertyFactory;
using VEKSDL_PRIVATE::PropertyPtr;

// Returns the whole output as one string, so line ends and trailing spaces take part in the
// comparison.
std::string format(const PropertyPtr& root, VEKSDL::EDiagOutputType type, bool ssdReport, unsigned int level = 0) {
    return written([&](Common::OutputStream& out) { root->getTextContent(out, type, ssdReport, level); });
}

TEST(XmlWriter, WritesTheExampleDocument) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    add(root, "MetaProperty", {{"id", "Time Generated"}, {"value", "1 & 2"}});
    // A section has no attribute of its own for the variation: it is put in brackets behind the
    // id, so "SSD Wear Gauge" and "2&3" become one id. Nested elements go in by three spaces, and
    // those without children close themselves.
    PropertyPtr section = add(root, "MetaStructure", {{"id", "SSD Wear Gauge"}, {"variation", "2&3"}});
    add(section, "MetaProperty", {{"id", "X"}, {"value", "Y"}});
    // The folded variation is escaped like every other attribute value.
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_XML, false),
              lines({"<KDXReport>",
                     "   <MetaProperty id=\"Time Generated\" value=\"1 &amp; 2\"/>",
                     "   <MetaStructure id=\"SSD Wear Gauge (2&amp;3)\">",
                     "      <MetaProperty id=\"X\" value=\"Y\"/>",
                     "   </MetaStructure>",
                     "</KDXReport>"}));
}

TEST(XmlWriter, SectionsFoldTheirVariationAndOtherElementsKeepIt) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    // Without an id there is nothing to fold into, so the variation is dropped.
    add(root, "MetaStructure", {{"variation", "v"}});
    // An empty variation adds no empty brackets to the id.
    add(root, "MetaStructure", {{"id", "S"}, {"variation", ""}});
    // Folding is for MetaStructure only; a Device keeps variation as an attribute.
    add(root, "Device", {{"id", "D"}, {"variation", "v"}});
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_XML, false),
              lines({"<KDXReport>", "   <MetaStructure/>", "   <MetaStructure id=\"S\"/>",
                     "   <Device id=\"D\" variation=\"v\"/>", "</KDXReport>"}));
}

TEST(XmlWriter, HostileTextsStayInsideTheirAttribute) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    // The id and the variation are joined and escaped together, and the brackets between them are
    // the writer's own.
    add(root, "MetaStructure", {{"id", "<s>\"&'"}, {"variation", "</MetaStructure>"}});
    add(root, "MetaProperty", {{"id", "Model"}, {"value", std::string("<script>\"&'../\x07")}});
    // Element and attribute names cannot be escaped in XML, so each character that is not allowed
    // becomes an underscore: x="1" turns into x__1_.
    add(root, "bad name", {{"x=\"1\"", "v"}});
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_XML, false),
              lines({"<KDXReport>",
                     "   <MetaStructure id=\"&lt;s&gt;&quot;&amp;&apos; (&lt;/MetaStructure&gt;)\"/>",
                     "   <MetaProperty id=\"Model\" value=\"&lt;script&gt;&quot;&amp;&apos;../\xEF\xBF\xBD\"/>",
                     "   <bad_name x__1_=\"v\"/>", "</KDXReport>"}));
}

TEST(OutputDispatch, FormsWithoutAnActionAreEmpty) {
    // A root without children gives no HTML and no text at all, while XML still writes the empty
    // element.
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_HTML, false), "");
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_TEXT, false), "");
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_TEXT, true), "");
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_XML, false), "<KDXReport/>\r\n");
    // With a child in the tree, the empty results below come from the pairing of form and flag and
    // not from an empty tree. JSON needs the wear flag, HTML and XML need it off, and text works
    // with both.
    add(root, "MetaProperty", {{"id", "Time Generated"}, {"value", "T"}});
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_JSON, false), "");
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_HTML, true), "");
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_XML, true), "");
}

// A root with one controller holding messages about itself and a drive.
PropertyPtr controllerWithMessages() {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    PropertyPtr controller = add(root, "Device", {{"id", "C1"}, {"marketingName", "Ctrl A"}});
    // Messages are gathered in one Errors node of the controller, and the id of each tells which
    // device it is about.
    PropertyPtr errors = add(controller, "Errors");
    add(errors, "Message", {{"id", "C1"}, {"marketingName", "Ctrl A"}, {"severity", "Warning"}, {"message", "M1"}});
    add(errors, "Message", {{"id", "D1"}, {"marketingName", "Drive 1"}, {"severity", "Critical"}, {"message", "M2"}});
    return root;
}

TEST(TextSummary, WritesTheExampleSummary) {
    PropertyPtr root = controllerWithMessages();
    // The Device line appears only for a message about another device: M1 concerns the controller
    // and has none, M2 names Drive 1. The underline is as long as the heading above it.
    const std::string summary = lines({"", "Device Summary:", "   Ctrl A", "", "Consolidated Error Report:",
                                       "   Controller: Ctrl A", "     Severity: Warning", "      Message: M1",
                                       "   Controller: Ctrl A", "       Device: Drive 1", "     Severity: Critical",
                                       "      Message: M2", "", "Report for Ctrl A", "-----------------"});
    // Each column is as wide as its longest cell, heading included. "Drive 1" has seven
    // characters, so "Device" and "Ctrl A" are padded to seven, and one space separates the
    // columns. The last cell of a data row is not padded.
    const std::string table = lines({"", "Ctrl A : Device Error Report", "", "Device  Severity Error ",
                                     "------- -------- ----- ", "Ctrl A  Warning  M1", "Drive 1 Critical M2", ""});
    // The table ends with its own blank line; the extra line end closes the controller's part.
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_TEXT, false), summary + table + "\r\n");
    // The SSD form gathers no messages and writes no error table.
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_TEXT, true),
              lines({"", "Device Summary:", "   Ctrl A", "", "Report for Ctrl A", "-----------------", ""}));
}

TEST(TextSummary, HeaderNodesWithoutControllersAndEmptyErrorsNodes) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    add(root, "MetaProperty", {{"id", "Time Generated"}, {"value", "T"}});
    // The value starts in column 41: the id has 14 characters and 26 spaces fill it up to 40.
    const std::string header = "Time Generated" + std::string(26, ' ') + "T\r\n";
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_TEXT, false),
              header + lines({"", "Device Summary:", "", "No supported controllers were detected.", ""}));

    PropertyPtr controller = add(root, "Device", {{"id", "C1"}, {"marketingName", "Ctrl"}});
    // An Errors node without messages still brings the heading of the consolidated report, but no
    // entries and no error table for the controller.
    add(controller, "Errors");
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_TEXT, false),
              header + lines({"", "Device Summary:", "   Ctrl", "", "Consolidated Error Report:", "",
                              "Report for Ctrl", "---------------", ""}));
}

TEST(HtmlSummary, HeaderRowsAndNoControllers) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    // The value holds a "<" to show that header cells are escaped too. The spacer row and the
    // controller heading are written even when no controller follows.
    add(root, "MetaProperty", {{"id", "Time Generated"}, {"value", "1 < 2"}});
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_HTML, false),
              "<table id=\"KDXReportTop\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
              "class=\"dataTable\"><caption>Diagnostic Report Information</caption>"
              "<tr><td width=\"20%\">Time Generated</td><td width=\"80%\">1 &lt; 2</td></tr>"
              "<tr><td colspan=\"2\" height=\"15px;\"></td></tr>"
              "<tr class=\"captionRow\"><th colspan=\"2\">Top-Level Controller(s)</th></tr>"
              "<tr><td colspan=\"2\">No supported controllers were detected</td></tr></table>");
}

TEST(HtmlSummary, ControllerRowsIconsAndTheConsolidatedErrorReport) {
    PropertyPtr root = controllerWithMessages();
    const std::string full = format(root, VEKSDL::DIAG_OUTPUT_HTML, false);
    // The 8 is the length of "</table>", so the cut keeps the closing tag and leaves out the
    // controller's own table.
    const std::string top = full.substr(0, full.find("</table>") + 8);
    // Shared by the links of the error rows. The link in the controller list has no title and is
    // therefore written out in full below. A message about a drive gets two links, first the
    // controller and then the drive, with " : " between them.
    const std::string link = "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" ";
    EXPECT_EQ(top,
              "<table id=\"KDXReportTop\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
              "class=\"dataTable\"><caption>Diagnostic Report Information</caption>"
              "<tr><td colspan=\"2\" height=\"15px;\"></td></tr>"
              "<tr class=\"captionRow\"><th colspan=\"2\">Top-Level Controller(s)</th></tr>"
              "<tr><td colspan=\"2\">&#160;<script language=\"javascript\">AddFilterToIcon(\"controllerIcon0\", "
              "\"images/zjmdevice20.png\", 20, 20);</script><span id=\"controllerIcon0\"></span>&#160;&#160;"
              "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToKDXReportDevice('C1');\">Ctrl A</a>"
              "</td></tr><tr><td colspan=\"2\" height=\"15px;\"></td></tr>"
              "<tr class=\"captionRow\"><th colspan=\"2\">Consolidated Error Report</th></tr>"
              "<tr><td nowrap>" + link + "onclick=\"ScrollToKDXReportDevice('C1');\">Ctrl A</a></td>"
              "<td><B>Warning: &nbsp</B>M1</td></tr>"
              "<tr><td nowrap>" + link + "onclick=\"ScrollToKDXReportDevice('C1');\">Ctrl A</a> : " + link +
              "onclick=\"ScrollToKDXReportDevice('D1');\">Drive 1</a></td>"
              "<td><B>Critical: &nbsp</B>M2</td></tr>"
              "<tr><td colspan=\"2\" height=\"15px;\"></td></tr></table>");
    // The controller's own table follows the summary.
    EXPECT_EQ(full.compare(top.size(), 14, "<table id=\"C1\""), 0);
}

TEST(HtmlSummary, IconFilesFollowTypeAndEmbeddingAndCountControllersOnly) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    // An array controller with the exact text "True" gets the embedded image.
    add(root, "Device", {{"marketingName", "A"}, {"deviceType", "ArrayController"}, {"isEmbedded", "True"}});
    // Stands between two controllers to show that other nodes use up no icon number: B still gets
    // controllerIcon1.
    add(root, "MetaProperty", {{"id", "between"}});
    // The comparison is case sensitive, so "true" counts as not embedded.
    add(root, "Device", {{"marketingName", "B"}, {"deviceType", "ArrayController"}, {"isEmbedded", "true"}});
    // Embedding matters for array controllers only; other types get the general device image
    // whatever the flag says.
    add(root, "Device", {{"marketingName", "C"}, {"deviceType", "HostBusAdapter"}, {"isEmbedded", "True"}});
    const std::string html = format(root, VEKSDL::DIAG_OUTPUT_HTML, false);
    EXPECT_NE(html.find("(\"controllerIcon0\", \"images/embedctrl20.png\""), std::string::npos);
    EXPECT_NE(html.find("(\"controllerIcon1\", \"images/ctrl20.png\""), std::string::npos);
    EXPECT_NE(html.find("(\"controllerIcon2\", \"images/zjmdevice20.png\""), std::string::npos);
    EXPECT_EQ(html.find("controllerIcon3"), std::string::npos);
}

TEST(HtmlSummary, SeverityLabelsAndEscapedMessages) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    PropertyPtr controller = add(root, "Device", {{"id", "C'1"}, {"marketingName", "<b>C</b>"}});
    PropertyPtr errors = add(controller, "Errors");
    // The severity is matched with its case, so "critical" in small letters falls through to the
    // Informational label.
    add(errors, "Message", {{"id", "x"}, {"marketingName", "<b>C</b>"}, {"severity", "critical"},
                            {"message", "<script>alert('&')</script>"}});
    const std::string html = format(root, VEKSDL::DIAG_OUTPUT_HTML, false);
    EXPECT_NE(html.find("<B>Informational: &nbsp</B>&lt;script&gt;alert(&#x27;&amp;&#x27;)&lt;&#x2F;script&gt;"),
              std::string::npos);
    // The id goes into a script call inside an attribute and needs a backslash as well as the
    // entity, while the name beside it is plain HTML text.
    EXPECT_NE(html.find("ScrollToKDXReportDevice('C\\&#x27;1');\">&lt;b&gt;C&lt;&#x2F;b&gt;</a>"), std::string::npos);
    // The writer's own script tags carry a language attribute and its bold tags are capital B, so
    // these two searches can match only text from the tree that was not escaped.
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
}

TEST(WearGaugeScript, WritesTheExampleScript) {
    PropertyPtr root = PropertyFactory::pRoot("SSDWearGaugeReport");
    add(root, "MetaProperty", {{"id", "Time Generated"}, {"value", "T"}});
    PropertyPtr controller = add(root, "Device", {{"id", "C1"}, {"marketingName", "Ctrl A"}});
    PropertyPtr drive = add(controller, "Device", {{"id", "D1"}, {"marketingName", "Drive 1"}});
    // The key of the section is its id without the spaces, "SSDWearGauge", and its properties
    // become the objects of an array.
    PropertyPtr gauge = add(drive, "MetaStructure", {{"id", "SSD Wear Gauge"}});
    add(gauge, "MetaProperty", {{"id", "Usage Remaining"}, {"value", "98%"}});
    add(gauge, "MetaProperty", {{"id", "Power On Hours"}, {"value", "100"}});
    // Devices nest through a DeviceList of their own, three spaces deeper for each bracket. The
    // gauge section is the exception: it starts on the line of the drive's last attribute. The
    // closing brace has no line end, so it is added after the lines.
    const std::string expected =
        lines({"var SSDWearGaugeReportJSON = { ", "   \"SSDWearGaugeReport\" : ", "   {",
               "      \"MetaPropertyList\" : ", "      [", "         {", "            \"id\" : \"Time Generated\",",
               "            \"value\" : \"T\"", "         }", "      ],", "      \"DeviceList\" : ", "      [",
               "         {", "            \"id\" : \"C1\",", "            \"marketingName\" : \"Ctrl A\",",
               "            \"DeviceList\" : ", "            [", "               {",
               "                  \"id\" : \"D1\",",
               "                  \"marketingName\" : \"Drive 1\",\"SSDWearGauge\" : [                     {",
               "                        \"id\" : \"Usage Remaining\",", "                        \"value\" : \"98%\"",
               "                     },                      {",
               "                        \"id\" : \"Power On Hours\",", "                        \"value\" : \"100\"",
               "                     }]", "               }", "            ]", "         }", "      ]", "   }"}) +
        "}";
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_JSON, true), expected);
}

TEST(WearGaugeScript, EmptyRootsUnknownSectionsAndLaterChildren) {
    PropertyPtr root = PropertyFactory::pRoot("SSDWearGaugeReport");
    // A root without children writes neither of its two lists.
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_JSON, true),
              lines({"var SSDWearGaugeReportJSON = { ", "   \"SSDWearGaugeReport\" : ", "   {", "   }"}) + "}");

    PropertyPtr device = add(root, "Device");
    // Section ids are compared with their case, so this one is unknown and neither it nor its
    // property is written.
    PropertyPtr other = add(device, "MetaStructure", {{"id", "ssd wear gauge"}});
    add(other, "MetaProperty", {{"id", "hidden"}});
    // Comes after a device and is left out: the property list takes only the properties that open
    // the root's children, here none, and stays empty.
    add(root, "MetaProperty", {{"id", "late"}});
    // The device list ends at the first child that is no device, so the "late" property also hides
    // this one.
    add(root, "Device", {{"id", "after"}});
    EXPECT_EQ(format(root, VEKSDL::DIAG_OUTPUT_JSON, true),
              lines({"var SSDWearGaugeReportJSON = { ", "   \"SSDWearGaugeReport\" : ", "   {",
                     "      \"MetaPropertyList\" : ", "      [", "", "      ],", "      \"DeviceList\" : ", "      [",
                     "         {", "", "         }", "      ]", "   }"}) +
                  "}");
}

// A member is joined to the attributes before it by a comma. With no attributes the comma would
// directly follow the opening brace, which is not valid JSON, so it has to be left out for
// sections and for nested device lists alike.
TEST(WearGaugeScript, MemberOfADeviceWithoutAttributesHasNoLeadingCommaThatWouldBreakTheJson) {
    PropertyPtr root = PropertyFactory::pRoot("SSDWearGaugeReport");
    PropertyPtr device = add(root, "Device");
    // The inner add returns the section, so the property lands in it and not in the device.
    add(add(device, "MetaStructure", {{"id", "Physical Drive Info"}}), "MetaProperty", {{"id", "Model"}});
    PropertyPtr second = add(root, "Device");
    add(second, "Device", {{"id", "child"}});
    const std::string script = format(root, VEKSDL::DIAG_OUTPUT_JSON, true);
    EXPECT_NE(script.find("{\r\n\"PhysicalDriveInfo\" : ["), std::string::npos);
    EXPECT_NE(script.find("{\r\n            \"DeviceList\" : "), std::string::npos);
    // Covers both devices at once, since the search runs over the whole script.
    EXPECT_EQ(script.find("{\r\n,"), std::string::npos);
}

TEST(WearGaugeScript, IndentedSectionsAndEscapedValues) {
    PropertyPtr section = make("MetaStructure", {{"id", "SSD Wear Gauge"}});
    add(section, "MetaProperty", {{"id", "a"}, {"value", "say \"x\" \\"}});
    // A child that is no property is skipped, and the comma between its neighbours is still
    // written only once.
    add(section, "Other");
    // Without a value the object ends after the id, with no comma behind it.
    add(section, "MetaProperty", {{"id", "b"}});
    // Calls the section directly, without a root. The key is the last argument and not the
    // section's id, and the output opens with a comma because a section normally follows the
    // attributes of its device.
    EXPECT_EQ(written([&](Common::OutputStream& out) { section->getMetaStructureContent(out, 6, 1, "K"); }),
              ",\r\n   \"K\" : \r\n   [\r\n"
              "      {\r\n         \"id\" : \"a\",\r\n         \"value\" : \"say \\\"x\\\" \\\\\"\r\n      }, \r\n"
              "      {\r\n         \"id\" : \"b\"\r\n      }\r\n   ]");
}

} // namespace
