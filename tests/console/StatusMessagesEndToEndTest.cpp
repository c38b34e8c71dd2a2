// The status messages of a diagnostic report on vekcli-sim: a failed drive,
// a logical drive in interim recovery and a cache backup failure, in the
// text report's consolidated error report, as the XML's "Message" nodes and
// escaped in the HTML error rows; an NVRAM fault, reboot reasons and a
// rebuild in a second scenario.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/console/ConsoleFixture.h"
#include "tests/reports/FormTools.h"

namespace {

using namespace VEKTEST;

const std::string kScenarioFile = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/status-messages.json";
const std::string kFailed = "The physical drive has failed.";
const std::string kInterim =
    "Logical drive status: The current array controller has a bad or missing drive. This logical drive is "
    "operating in interim recovery mode with reduced performance and a further physical drive failure may result "
    "in data loss depending on the fault tolerance.";
const std::string kBackupFailure = "A cache backup failure has occurred. Please run the 'Re-enable Cache Module' "
                                   "operation to enable the cache.";

class StatusMessagesReport : public Console {
protected:
    virtual std::string scenario() const { return kScenarioFile; }
    virtual std::string slot() const { return "slot=0"; }
    bool shell(const std::string& command, std::string& out) { return FormTools::capture(command, out); }
    std::string member(const std::string& name) {
        std::string text;
        EXPECT_TRUE(shell("unzip -p '" + m_dir + "/r.zip' " + name, text)) << name;
        return text;
    }
    void SetUp() override {
        Console::SetUp();
        Options options;
        options.scenario = scenario();
        const Outcome r = run({"ctrl", slot(), "diag", "file=" + m_dir + "/r"}, options);
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
};

TEST_F(StatusMessagesReport, TextReportConsolidatesTheMessagesWithTheirSeverities) {
    const std::string text = member("KDXReport.txt");
    const std::string consolidated = text.substr(0, text.find("Report for "));
    EXPECT_NE(consolidated.find("Consolidated Error Report:"), std::string::npos);
    EXPECT_NE(consolidated.find("     Severity: Critical\r\n      Message: " + kFailed + "\r\n"), std::string::npos)
        << consolidated;
    EXPECT_NE(consolidated.find("     Severity: Warning\r\n      Message: " + kInterim + "\r\n"), std::string::npos);
    EXPECT_NE(consolidated.find("     Severity: Warning\r\n      Message: " + kBackupFailure + "\r\n"),
              std::string::npos);
}

TEST_F(StatusMessagesReport, XmlCarriesMessageNodesAndPassesTheChecker) {
    const std::string xml = member("KDXReport.xml");
    EXPECT_NE(xml.find("marketingName=\"Physical Drive (1 GB SAS HDD) 1I:1:2\" message=\"" + kFailed +
                       "\" severity=\"Critical\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("message=\"" + kInterim + "\" severity=\"Warning\"/>"), std::string::npos);
    EXPECT_NE(xml.find("message=\"A cache backup failure has occurred. Please run the &apos;Re-enable Cache "
                       "Module&apos; operation to enable the cache.\" severity=\"Warning\"/>"),
              std::string::npos);
    std::string unused;
    if (shell("command -v xmllint >/dev/null", unused)) {
        std::string verdict;
        EXPECT_TRUE(shell("unzip -p '" + m_dir + "/r.zip' KDXReport.xml | xmllint --noout - 2>&1", verdict)) << verdict;
    }
}

TEST_F(StatusMessagesReport, HtmlErrorRowsAreEscaped) {
    const std::string html = member("KDXReport.htm");
    EXPECT_NE(html.find("<B>Critical: &nbsp</B>" + kFailed), std::string::npos);
    EXPECT_NE(html.find("Please run the &#x27;Re-enable Cache Module&#x27; operation"), std::string::npos);
    EXPECT_EQ(html.find("'Re-enable Cache Module'"), std::string::npos);
}

// A controller whose board id cannot be read and that waits for a reboot for
// two reasons, and a logical drive being rebuilt.
class StatusStatesReport : public StatusMessagesReport {
protected:
    std::string scenario() const override { return std::string(VEK_SOURCE_DIR) + "/tests/data/sim/status-states.json"; }
    std::string slot() const override { return "slot=1"; }
};

TEST_F(StatusStatesReport, NvramRebootAndRebuildMessagesReachTheReport) {
    const std::string xml = member("KDXReport.xml");
    EXPECT_NE(xml.find("message=\"NVRAM Error: Board ID could not be read (Read-Only Table failed checksum test). "
                       "Unrecoverable error.\" severity=\"Warning\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("marketingName=\"Logical Drive 1\" message=\"Logical drive status: The array controller is "
                       "rebuilding this logical drive\" severity=\"Warning\"/>"),
              std::string::npos);
    for (const char* reason : {"CPLD Update", "for FW Update"})
        EXPECT_NE(xml.find(std::string("message=\"Reboot Required for ") + reason + "\" severity=\"Warning\"/>"),
                  std::string::npos)
            << reason;
    EXPECT_EQ(xml.find("severity=\"Critical\""), std::string::npos);
}

} // namespace
