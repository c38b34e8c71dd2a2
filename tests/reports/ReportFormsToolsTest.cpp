/*
 * Writes one property tree, filled with markup, quotes, script text and broken bytes, in each
 * output form and lets independent programs judge the result. hostileTree() builds the tree,
 * form() renders it, save() puts it in the test's temporary directory, and a tool or checker
 * script then reads the file. XML goes to xmllint, HTML and JSON to Python checkers, and the
 * finished pages to a headless browser; the text form is checked in the test itself. A test whose
 * tool is not installed is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "reports/PropertyComposite.h"
#include "reports/PropertyFactory.h"
#include "reports/ReportViewerPage.h"
#include "common/StringListUtils.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/reports/FormTools.h"
#include "tests/reports/ReportFormsFixture.h"

// Every form of a tree full of hostile texts through the standard tools.

namespace {

using namespace ReportForms;
using namespace FormTools;
using VEKSDL_PRIVATE::PropertyFactory;
using VEKSDL_PRIVATE::PropertyPtr;

// Holds tags, an ampersand and both kinds of quote, so that each form has something of its own to
// escape.
const std::string kModel = "<script>alert(\"x\")</script> & 'quoted' \"double\"";
// The byte 0x01 is not allowed in XML 1.0, and 0xC3 opens a two-byte UTF-8 sequence that never
// gets its second byte. Copied unchanged, either would make the XML form ill-formed.
const std::string kSerial = std::string("../../etc/passwd\x01") + "\xC3";

class ReportFormsTools : public TempDirTest {
protected:
    // The path returned is what the tests pass on to the tools.
    std::string save(const std::string& name, const std::string& content) { return write(name, content); }

};

// Builds a root with one controller that holds a drive and an error list. The drive carries a wear
// gauge with a nested table, and the error message repeats the drive's id and model. The root name
// selects the report, so the same data serves both kinds.
PropertyPtr hostileTree(const std::string& rootName) {
    PropertyPtr root = PropertyFactory::pRoot(rootName);
    add(root, "MetaProperty", {{"id", "Time Generated"}, {"value", "Monday </td><b>x</b>"}});
    PropertyPtr controller = add(root, "Device", {{"id", "C'1\"><x>"}, {"marketingName", "Ctrl <i>A</i>"},
                                                  {"deviceType", "ArrayController"}, {"isEmbedded", "True"}});
    PropertyPtr drive = add(controller, "Device", {{"id", "D1 ');alert(1);//"}, {"marketingName", kModel},
                                                   {"serialNumber", kSerial}});
    PropertyPtr gauge = add(drive, "MetaStructure", {{"id", "SSD Wear Gauge"}, {"variation", "\"v\" & <w>"}});
    add(gauge, "MetaProperty", {{"id", "Serial Number"}, {"value", kSerial}, {"metaValue", "<m>"}});
    // The run of 300 letters has no space in it and is longer than the 160 characters allowed in
    // the text form, so wrapping at spaces alone would not do.
    add(gauge, "MetaProperty", {{"id", "Model"}, {"value", kModel + " " + std::string(300, 'w') + " end"}});
    PropertyPtr table = add(gauge, "MetaPropertyStructure", {{"id", "Ports <p>"}, {"value", "2 & 3"}});
    PropertyPtr row = add(table, "MetaStructure", {{"id", "row"}});
    add(row, "MetaProperty", {{"id", "<cell>"}, {"value", kModel}});
    PropertyPtr errors = add(controller, "Errors");
    add(errors, "Message", {{"id", "D1 ');alert(1);//"}, {"marketingName", kModel}, {"severity", "Critical"},
                            {"message", "Drive failed <script>alert('m')</script>"}});
    return root;
}

// The ssd flag goes with the root name: the tests pass true with SSDWearGaugeReport and false with
// KDXReport.
std::string form(const PropertyPtr& root, VEKSDL::EDiagOutputType type, bool ssd) {
    return written([&](Common::OutputStream& out) { root->getTextContent(out, type, ssd, 0); });
}

TEST_F(ReportFormsTools, XmlDocumentIsWellFormed) {
    if (!available("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    PropertyPtr root = hostileTree("KDXReport");
    // The form is only the root element, so the XML declaration is put before it here. It states
    // UTF-8, which makes stray bytes an error for xmllint.
    const std::string path = save("KDXReport.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                                                       form(root, VEKSDL::DIAG_OUTPUT_XML, false));
    EXPECT_EQ(run("xmllint --noout " + quoted(path)), 0);
}

TEST_F(ReportFormsTools, HtmlPageParsesWithOnlyTheWritersMarkup) {
    if (!pythonHas("html5lib"))
        GTEST_SKIP() << "python3-html5lib is not installed";
    PropertyPtr root = hostileTree("KDXReport");
    const std::string page = save("KDXReport.htm", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" +
                                                       form(root, VEKSDL::DIAG_OUTPUT_HTML, false) + "</body></html>");
    const std::string checker = save("check_html.py", kHtmlCheck);
    // The argument 3 is the number of tables of class dataTable. The texts after it are searched
    // for in the parsed page's text, so they are found only if their angle brackets came out as
    // characters and not as elements.
    EXPECT_EQ(run("/usr/bin/python3 " + quoted(checker) + " " + quoted(page) + " 3 " + quoted(kModel) + " " +
                  quoted("Drive failed <script>alert('m')</script>") + " " + quoted("Ctrl <i>A</i>") + " " +
                  quoted("Monday </td><b>x</b>")),
              0);
}

TEST_F(ReportFormsTools, WearGaugeScriptAssignsOneJsonObject) {
    if (!available("python3"))
        GTEST_SKIP() << "python3 is not installed";
    PropertyPtr root = hostileTree("SSDWearGaugeReport");
    const std::string script = save("WearGauge.js", form(root, VEKSDL::DIAG_OUTPUT_JSON, true));
    const std::string checker = save("check_json.py", kJsonCheck);
    // The checker compares the model with the decoded JSON string, so quotes and brackets must
    // survive the round trip exactly.
    EXPECT_EQ(run("/usr/bin/python3 " + quoted(checker) + " " + quoted(script) + " " + quoted(kModel)), 0);
}

TEST_F(ReportFormsTools, TextLinesStayWithinTheWidth) {
    for (bool ssd : {false, true}) {
        PropertyPtr root = hostileTree(ssd ? "SSDWearGaugeReport" : "KDXReport");
        const std::string text = form(root, VEKSDL::DIAG_OUTPUT_TEXT, ssd);
        // Looking for the first 20 characters alone leaves the writer free to break the line later
        // in the model.
        EXPECT_NE(text.find(kModel.substr(0, 20)), std::string::npos);
        EXPECT_EQ(text.compare(text.size() - 2, 2, "\r\n"), 0);
        // longestLine() leaves out the CR LF, so 160 counts visible characters only.
        EXPECT_LE(longestLine(text), 160u);
    }
}

// The headless browser's DOM of a page, with its console messages.
class BrowserPages : public ReportFormsTools {
protected:
    // The base class goes first. The first browser name found is kept, and an empty m_browser
    // tells the tests to skip.
    void SetUp() override {
        ReportFormsTools::SetUp();
        for (const char* name : {"chromium", "chromium-browser"})
            if (m_browser.empty() && available(name))
                m_browser = name;
    }
    // The browser prints the DOM, as it stands after scripts have run, on standard output and its
    // console messages on standard error; each goes to a file of its own. The exit status is not
    // used: a browser that fails leaves a DOM without the expected text, and the caller's checks
    // fail on that.
    std::string dump(const std::string& page, std::string& console) {
        const std::string dom = dir + "/dom.out";
        const std::string log = dir + "/console.out";
        run(m_browser + " --headless --no-sandbox --disable-gpu --enable-logging=stderr --v=0 --user-data-dir=" +
            quoted(dir + "/profile") + " --dump-dom " + quoted("file://" + page) + " >" + quoted(dom) + " 2>" +
            quoted(log));
        console = read(log);
        return read(dom);
    }
    std::string m_browser;
};

TEST_F(BrowserPages, WearGaugePageListsTheDrivesOfTheScript) {
    if (m_browser.empty())
        GTEST_SKIP() << "no headless browser (chromium) is installed";
    PropertyPtr root = hostileTree("SSDWearGaugeReport");
    // The page is made without arguments, so the drive and the "Monday" text can reach the DOM
    // only through this script file, saved beside the page.
    save("WearsightWearGaugeReport.js", form(root, VEKSDL::DIAG_OUTPUT_JSON, true));
    const std::string page = save("SSDWearGaugeReport.htm", VEKSDL_PRIVATE::WearGaugePage());
    std::string console;
    const std::string dom = dump(page, console);
    EXPECT_NE(dom.find("class=\"node drive"), std::string::npos) << dom;
    // The dumped DOM is serialised again, so text that stayed text shows its brackets as entities.
    EXPECT_NE(dom.find("Monday &lt;/td&gt;&lt;b&gt;x&lt;/b&gt;"), std::string::npos) << dom;
    // Chromium reports a script exception that nobody caught with the word "Uncaught".
    EXPECT_EQ(console.find("Uncaught"), std::string::npos) << console;
}

TEST_F(BrowserPages, ViewerPageShowsTheDeviceTables) {
    if (m_browser.empty())
        GTEST_SKIP() << "no headless browser (chromium) is installed";
    PropertyPtr root = hostileTree("KDXReport");
    std::string viewer = VEKSDL_PRIVATE::ReportViewerPage();
    // The viewer page carries a placeholder that the HTML form replaces; without this step the
    // page would have no device tables.
    VEKCOMMON::ReplaceAll(viewer, "<!.DiagHtmlOutput>", form(root, VEKSDL::DIAG_OUTPUT_HTML, false));
    const std::string page = save("KDXReport.htm", viewer);
    std::string console;
    const std::string dom = dump(page, console);
    EXPECT_NE(dom.find("id=\"KDXReportTop\""), std::string::npos) << dom;
    // The whole id, quote and brackets included, must remain one attribute value instead of ending
    // at its quote and opening an element.
    EXPECT_NE(dom.find("id=\"C'1&quot;&gt;&lt;x&gt;\""), std::string::npos) << dom;
    EXPECT_NE(dom.find("Drive failed &lt;script&gt;"), std::string::npos) << dom;
    EXPECT_EQ(console.find("Uncaught"), std::string::npos) << console;
}

} // namespace
