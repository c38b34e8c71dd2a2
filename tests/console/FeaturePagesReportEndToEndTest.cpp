// The controller feature pages in the text form of a vekcli-sim report: read
// only for a controller whose identify data announce them, one section per
// decoded subpage in decoding order whatever the order of the answer, page
// 8's second subpage left out without its first, and the bits of a flag
// byte with the unknown one marked.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ReportArchiveFixture.h"
#include "tests/reports/FormTools.h"

namespace {

using namespace VEKTEST;

const std::string kScenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/feature-pages-report.json";

class FeaturePagesReport : public DiagnosticReport {
protected:
    void SetUp() override {
        DiagnosticReport::SetUp();
        if (!FormTools::available("unzip"))
            GTEST_SKIP() << "unzip is needed to read the archive";
    }
    // The text form of the report of every controller of the scenario.
    std::vector<std::string> reportText() {
        const std::string archive = m_dir + "/report.zip";
        const Outcome r = runIn({"ctrl", "all", "diag", "file=" + archive}, kScenario);
        EXPECT_EQ("\n   Generating diagnostic report...done\n\n", r.out);
        EXPECT_EQ(0, r.exitCode);
        std::string out;
        EXPECT_TRUE(shell("unzip -q -d " + FormTools::quoted(m_dir + "/report") + " " + FormTools::quoted(archive), out))
            << out;
        std::ifstream in(m_dir + "/report/KDXReport.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return FormTools::textLines(text.str());
    }
};

std::string trimmed(const std::string& line) {
    const std::string::size_type first = line.find_first_not_of(' ');
    const std::string::size_type last = line.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

TEST_F(FeaturePagesReport, OnlyTheAnnouncingControllerShowsItsSubpagesInDecodingOrder) {
    const std::vector<std::string> lines = reportText();
    std::vector<std::string> sections;
    for (const std::string& line : lines)
        if (line.find(" : Sense Feature Page") != std::string::npos)
            sections.push_back(line);
    EXPECT_EQ(std::vector<std::string>({"Vekro SA-140 in Embedded Slot : Sense Feature Page 1 Cache Subpage 1",
                                        "Vekro SA-140 in Embedded Slot : Sense Feature Page 3 Backup Sub Page 1",
                                        "Vekro SA-140 in Embedded Slot : Sense Feature Page E Command Sub Page 8 "
                                        "Manufacturing Data Command"}),
              sections);

    // The backup page's flag byte 0x81: its one named bit, then bit 7.
    std::vector<std::string> backup;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.find(" : ") != std::string::npos)
            inside = line == "Vekro SA-140 in Embedded Slot : Sense Feature Page 3 Backup Sub Page 1";
        else if (inside && !trimmed(line).empty())
            backup.push_back(trimmed(line));
    }
    ASSERT_GE(backup.size(), 5u);
    EXPECT_EQ(std::vector<std::string>({"Flags                                0x81",
                                        "Position Value Flag                             Status",
                                        "-------- ----- -------------------------------- ---------------",
                                        "0        1     No Battery Write Cache Supported Informational",
                                        "7        1     Unknown                          Unknown bit set"}),
              std::vector<std::string>(backup.end() - 5, backup.end()));
}

} // namespace
