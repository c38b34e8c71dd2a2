/*
 * Builds a full report and a wear report for one controller and hands each formatted output to an
 * outside checker or a text search. SetUp has the base reset and initialise the library, then
 * selects the first listed controller, so a test can begin a report at once. The begin call comes
 * before the formatting calls, which take no report and work on what the library holds. Both tests
 * run once for each scenario file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/library/LibVekSDL.h"
#include "tests/reports/library/ReportLibraryFixture.h"
#include "tests/reports/FormTools.h"

// The forms the report library formats for a controller of each scenario,
// the hostile one included, through the standard tools.

namespace {

using namespace FormTools;

class ReportLibraryForms : public ReportTests::ReportLibraryFixture,
                           public ::testing::WithParamInterface<const char*> {
protected:
    // Googletest sets the parameter before it constructs the fixture, so GetParam already works
    // here.
    ReportLibraryForms() : ReportTests::ReportLibraryFixture(GetParam()) {}
    void SetUp() override {
        ReportTests::ReportLibraryFixture::SetUp();
        const Common::vector<std::string> listed = VEKSDL::SDLEnumerateDiagDevices(VEKSDL::SDLClassKDXReport);
        ASSERT_FALSE(listed.empty());
        ASSERT_TRUE(VEKSDL::SDLSelectDiagDevice(*listed.begin()));
    }
};

TEST_P(ReportLibraryForms, FullReportFormsPassTheirTools) {
    VEKSDL::SDLBeginKDXReport(false, nullptr, nullptr);
    const std::string xml = write("KDXReport.xml", VEKSDL::SDLGetFormattedReportContents(VEKSDL::DIAG_OUTPUT_XML));
    if (available("xmllint")) {
        EXPECT_EQ(run("xmllint --noout " + quoted(xml)), 0);
    }
    const std::string html = VEKSDL::SDLGetFormattedReportContents(VEKSDL::DIAG_OUTPUT_HTML);
    EXPECT_NE(html.find("<table id=\"KDXReportTop\""), std::string::npos);
    if (pythonHas("html5lib")) {
        // The formatted HTML is a fragment, so a doctype, html and body are put around it to give
        // the checker a whole page.
        const std::string page = write("KDXReport.htm", "<!DOCTYPE html><html><body>" + html + "</body></html>");
        EXPECT_EQ(run("/usr/bin/python3 " + quoted(write("check_html.py", kHtmlCheck)) + " " + quoted(page) + " -"), 0);
    }
    const std::string text = VEKSDL::SDLGetFormattedReportContents(VEKSDL::DIAG_OUTPUT_TEXT);
    EXPECT_NE(text.find("Device Summary:\r\n"), std::string::npos);
    // Structure and error tables are never wrapped; every other line is.
    EXPECT_EQ(firstValueLineOver(text, 160), "");
}

TEST_P(ReportLibraryForms, WearReportFormsPassTheirTools) {
    VEKSDL::SDLBeginSSDReport(false, nullptr, nullptr);
    const std::string script = write("WearGauge.js", VEKSDL::SDLGetFormattedReportContents(VEKSDL::DIAG_OUTPUT_JSON));
    if (available("python3")) {
        EXPECT_EQ(run("/usr/bin/python3 " + quoted(write("check_json.py", kJsonCheck)) + " " + quoted(script)), 0);
    }
    // A line of exactly 160 characters passes, and no table lines are exempt here.
    EXPECT_LE(longestLine(VEKSDL::SDLGetFormattedReportContents(VEKSDL::DIAG_OUTPUT_TEXT)), 160u);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ReportLibraryForms,
                         ::testing::Values("controller-discovery.json", "report-forms-hostile.json"));

} // namespace
