/*
 * Writes one tree full of markup, quotes, control bytes and broken UTF-8 in each output form and
 * hands the files to outside programs: xmllint, Python checkers and a browser script. The text
 * form is measured in the process instead. A test builds a tree, turns it into a string with form,
 * saves it in the test's folder and expects the program to exit with zero. Three of the tests skip
 * themselves when their tool is not installed.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "reports/generator/PropertyComposite.h"
#include "reports/generator/PropertyFactory.h"
#include "reports/library/ReportViewerPage.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/reports/FormTools.h"
#include "tests/reports/generator/ReportFormsFixture.h"

// Every form of a tree full of hostile texts through the standard tools.

namespace {

using namespace ReportForms;
using namespace FormTools;
using VEKSDL_PRIVATE::PropertyFactory;
using VEKSDL_PRIVATE::PropertyPtr;

// Holds both kinds of quote, an ampersand and a closing tag, so a writer that misses one of these
// escapes breaks its own form.
const std::string kModel = "<script>alert(\"x\")</script> & 'quoted' \"double\"";
// Ends in a control byte and a UTF-8 lead byte without its continuation; XML 1.0 allows neither,
// so the writer has to replace them.
const std::string kSerial = std::string("../../etc/passwd\x01") + "\xC3";

class ReportFormsTools : public TempDirTest {
protected:
    // The result is used as the path on the tools' command lines.
    std::string save(const std::string& name, const std::string& content) { return write(name, content); }

};

// Puts hostile text in ids, names, values, variations and messages, since the writers place these
// in different contexts: attributes, table cells, script arguments and JSON strings. The device
// ids try to close a script call, the names try to open tags.
PropertyPtr hostileTree(const std::string& rootName) {
    PropertyPtr root = PropertyFactory::pRoot(rootName);
    add(root, "MetaProperty", {{"id", "Time Generated"}, {"value", "Monday </td><b>x</b>"}});
    PropertyPtr controller = add(root, "Device", {{"id", "C'1\"><x>"}, {"marketingName", "Ctrl <i>A</i>"},
                                                  {"deviceType", "ArrayController"}, {"isEmbedded", "True"}});
    PropertyPtr drive = add(controller, "Device", {{"id", "D1 ');alert(1);//"}, {"marketingName", kModel},
                                                   {"serialNumber", kSerial}});
    PropertyPtr gauge = add(drive, "MetaStructure", {{"id", "SSD Wear Gauge"}, {"variation", "\"v\" & <w>"}});
    add(gauge, "MetaProperty", {{"id", "Serial Number"}, {"value", kSerial}, {"metaValue", "<m>"}});
    // The unbroken run of 300 letters is wider than the 160 columns that the text form may use, so
    // it cannot stand whole on one line.
    add(gauge, "MetaProperty", {{"id", "Model"}, {"value", kModel + " " + std::string(300, 'w') + " end"}});
    // A table inside a section, with its cells one level further down, takes the writers through
    // their nested path as well.
    PropertyPtr table = add(gauge, "MetaPropertyStructure", {{"id", "Ports <p>"}, {"value", "2 & 3"}});
    PropertyPtr row = add(table, "MetaStructure", {{"id", "row"}});
    add(row, "MetaProperty", {{"id", "<cell>"}, {"value", kModel}});
    PropertyPtr errors = add(controller, "Errors");
    // Carries the id of the drive above, so the message belongs to a device below the controller
    // and not to the controller itself.
    add(errors, "Message", {{"id", "D1 ');alert(1);//"}, {"marketingName", kModel}, {"severity", "Critical"},
                            {"message", "Drive failed <script>alert('m')</script>"}});
    return root;
}

// The ssd flag chooses between the full report and the wear report; not every type writes
// something for both.
std::string form(const PropertyPtr& root, VEKSDL::EDiagOutputType type, bool ssd) {
    return written([&](Common::OutputStream& out) { root->getTextContent(out, type, ssd, 0); });
}

TEST_F(ReportFormsTools, XmlDocumentIsWellFormed) {
    if (!available("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    PropertyPtr root = hostileTree("KDXReport");
    // The tree writes its elements only, so the XML declaration is put in front here.
    const std::string path = save("KDXReport.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                                                       form(root, VEKSDL::DIAG_OUTPUT_XML, false));
    EXPECT_EQ(run("xmllint --noout " + quoted(path)), 0);
}

TEST_F(ReportFormsTools, HtmlPageParsesWithOnlyTheWritersMarkup) {
    if (!pythonHas("html5lib"))
        GTEST_SKIP() << "python3-html5lib is not installed";
    PropertyPtr root = hostileTree("KDXReport");
    // The HTML form is a fragment that starts with a table. The page around it supplies the
    // doctype and the character set, without which the bytes could be read in another encoding.
    const std::string page = save("KDXReport.htm", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" +
                                                       form(root, VEKSDL::DIAG_OUTPUT_HTML, false) + "</body></html>");
    const std::string checker = save("check_html.py", kHtmlCheck);
    // The expected texts are passed raw, not escaped, and quoted for the shell because they
    // contain quotes, brackets and ampersands.
    EXPECT_EQ(run("/usr/bin/python3 " + quoted(checker) + " " + quoted(page) + " 3 " + quoted(kModel) + " " +
                  quoted("Drive failed <script>alert('m')</script>") + " " + quoted("Ctrl <i>A</i>") + " " +
                  quoted("Monday </td><b>x</b>")),
              0);
}

TEST_F(ReportFormsTools, WearGaugeScriptAssignsOneJsonObject) {
    if (!available("python3"))
        GTEST_SKIP() << "python3 is not installed";
    PropertyPtr root = hostileTree("SSDWearGaugeReport");
    // The JSON form needs the ssd flag; without it the output is empty and there would be no
    // script to check.
    const std::string script = save("WearGauge.js", form(root, VEKSDL::DIAG_OUTPUT_JSON, true));
    const std::string checker = save("check_json.py", kJsonCheck);
    EXPECT_EQ(run("/usr/bin/python3 " + quoted(checker) + " " + quoted(script) + " " + quoted(kModel)), 0);
}

TEST_F(ReportFormsTools, TextLinesStayWithinTheWidth) {
    for (bool ssd : {false, true}) {
        PropertyPtr root = hostileTree(ssd ? "SSDWearGaugeReport" : "KDXReport");
        const std::string text = form(root, VEKSDL::DIAG_OUTPUT_TEXT, ssd);
        // Only the first 20 characters are looked for, because the full text may be broken over
        // several lines. They end before the first space of kModel.
        EXPECT_NE(text.find(kModel.substr(0, 20)), std::string::npos);
        EXPECT_EQ(text.compare(text.size() - 2, 2, "\r\n"), 0);
        EXPECT_LE(longestLine(text), 160u);
    }
}

// A wear report with wear figures, which the simulated host's archives lack:
// the wear page in headless Chromium shows each drive's used endurance and
// rates the overall status by the worst drive.
PropertyPtr wornTree() {
    PropertyPtr root = PropertyFactory::pRoot("SSDWearGaugeReport");
    // The names and the time hold markup characters too, so the page has to show them as text
    // while it works out the figures.
    add(root, "MetaProperty", {{"id", "Time Generated"}, {"value", "Monday <b>&\"'"}});
    PropertyPtr controller = add(root, "Device", {{"id", "C1"}, {"marketingName", "Ctrl <b>&\"'"}});
    // The drives differ in name, serial number, used endurance and warning. The other gauge
    // members are the same for both, so a different rating can only come from these.
    const struct {
        const char* name;
        const char* serial;
        const char* used;
        const char* warning;
    } drives[] = {
        {"Drive <b>&\"' 1", "S1<b>&\"'", "42.500000", "NONE"},
        {"Drive <i>2</i>", "S2')", "97.250000", "2PERCENT"},
    };
    for (const auto& d : drives) {
        // The id is built from the name, which keeps the two drives apart.
        PropertyPtr drive = add(controller, "Device", {{"id", std::string("D ") + d.name}, {"marketingName", d.name}});
        PropertyPtr status = add(drive, "MetaStructure", {{"id", "Physical Drive Status"}});
        add(status, "MetaProperty", {{"id", "Drive Serial Number"}, {"value", d.serial}});
        PropertyPtr gauge = add(drive, "MetaStructure", {{"id", "SSD Wear Gauge"}});
        const std::pair<const char*, const char*> members[] = {
            {"Status", "OK"}, {"Supported", "TRUE"}, {"Utilization", d.used}, {"HasSmartTripSSDWearout", "FALSE"},
            {"RemainingDaysUntilWearout", "800"}, {"HasUtilizationWarning", d.warning}};
        for (const auto& m : members)
            add(gauge, "MetaProperty", {{"id", m.first}, {"value", m.second}});
    }
    return root;
}

TEST_F(ReportFormsTools, WearPageShowsTheWearFiguresInTheBrowser) {
    PropertyPtr root = wornTree();
    // All forms and the page itself must be on disk before the browser script starts, as the
    // script is given the folder and not the contents.
    save("WearsightWearGaugeReport.js", form(root, VEKSDL::DIAG_OUTPUT_JSON, true));
    save("WearsightWearGaugeReport.txt", form(root, VEKSDL::DIAG_OUTPUT_TEXT, true));
    save("WearsightWearGaugeReport.htm", VEKSDL_PRIVATE::WearGaugePage());
    std::string out;
    // Standard error is merged into the captured output, so a failed run shows its reason in the
    // message.
    EXPECT_TRUE(capture("/usr/bin/python3 " + FormTools::quoted(std::string(VEK_SOURCE_DIR) +
                                                   "/tests/reports/BrowserReportPages.py") +
                            " --wear-folder " + FormTools::quoted(dir) + " 2>&1",
                        out))
        << out;
    // Two rows match the two drives of wornTree. Without this check, a run that found no rows and
    // still exited with zero would pass.
    EXPECT_NE(out.find("2 SSD rows checked"), std::string::npos) << out;
}

} // namespace
