// A report file the console writes validates, an empty member included;
// changed, it does not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "reports/library/SavedReportRequests.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/reports/FormTools.h"
#include "tests/TestData.h"

namespace {

class SavedConsoleReport : public TempDirTest {
protected:
    // The report file the console writes for the controllers on a scenario.
    std::string consoleReport(const std::string& scenarioFile, const std::string& controllers) {
        const std::string scenario = TestDataPath("sim/" + scenarioFile);
        // The shell changes into the temporary directory first, so the relative state.json and the
        // report land there, and file=r comes back as r.zip. Each path is quoted because it passes
        // through a shell.
        const std::string command = "cd " + FormTools::quoted(dir) + " && VEKCLI_SIM_SCENARIO=" +
                                    FormTools::quoted(scenario) + " VEKCLI_SIM_LOCKS=" + FormTools::quoted(dir) +
                                    " VEKCLI_SIM_STATE=state.json " + FormTools::quoted(VEKCLI_SIM_PATH) + " ctrl " +
                                    controllers + " diag file=r >/dev/null";
        // This has to be an EXPECT, since a fatal assertion cannot be used in a function that
        // returns a value. After a failed run the path is still returned, and the caller's own
        // checks then fail as well.
        EXPECT_EQ(0, FormTools::run(command));
        return dir + "/r.zip";
    }
};

TEST_F(SavedConsoleReport, ValidatesUntilOneMemberByteChanges) {
    const std::string report = consoleReport("event-log.json", "slot=0");
    VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(report);
    EXPECT_TRUE(result.valid);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("Report File is valid.", result.message);

    // The same members with one byte of the text report changed.
    const char* const change =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1]) as z, zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:\n"
        "    for n in z.namelist():\n"
        "        d = bytearray(z.read(n))\n"
        "        if n == 'KDXReport.txt': d[100] ^= 1\n"
        "        out.writestr(n, bytes(d))\n";
    const std::string changed = dir + "/changed.zip";
    // The script copies each member into a new archive and flips the lowest bit of byte 100 of
    // KDXReport.txt. The zip layer computes fresh checksums while writing, so the archive itself
    // stays readable and only the content differs. A text report of 100 bytes or fewer would raise
    // an error in Python, and the assertion would stop the test.
    ASSERT_EQ(0, FormTools::run("/usr/bin/python3 -c " + FormTools::quoted(change) + " " + FormTools::quoted(report) +
                                " " + FormTools::quoted(changed)));
    result = VEKSDL::SDLValidateReport(changed);
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(3, result.status);
}

TEST_F(SavedConsoleReport, OwnArchiveWithAnEmptySerialLogIsNotReportedInvalid) {
    const std::string report = consoleReport("report-pages-hostile.json", "all");
    std::string checksum;
    ASSERT_TRUE(FormTools::capture("unzip -p " + FormTools::quoted(report) + " report.checksum", checksum));
    // The line ends on both sides make this match a whole line of the member, which shows that the
    // empty log is listed before the archive is validated.
    EXPECT_NE(checksum.find("\r\nslot.3:00000000:00000001;\r\n"), std::string::npos) << checksum;
    const VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(report);
    EXPECT_TRUE(result.valid);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("Report File is valid.", result.message);
}

} // namespace
