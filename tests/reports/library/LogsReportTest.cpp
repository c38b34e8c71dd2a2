/*
 * Checks the serial console logs of controllers along three paths: the logs report archive, the
 * call that returns log files, and the complete report. The tests select controllers on a fixture
 * host, let the library write into a memory stream, then unpack the archive and compare member
 * names and contents. A selection has to come first, since without one the logs report fails and
 * writes nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/OutputStream.h"
#include "foundation/Zip.h"
#include "reports/library/LibVekSDL.h"
#include "reports/library/SDLGlobals.h"
#include "tests/reports/library/ReportLibraryFixture.h"
#include "tests/reports/library/ArchiveMembers.h"

namespace {

using ReportTests::MemoryStream;

typedef std::vector<std::pair<std::string, std::string> > Members;

// Pairs each member name with its contents and keeps the archive order, which the tests compare. A
// map would lose that order.
Members unpack(const std::string& bytes) {
    ReportTests::Unpacked archive = ReportTests::unpack(bytes);
    Members out;
    for (std::size_t i = 0; i < archive.names.size(); ++i)
        out.push_back(std::make_pair(archive.names[i], archive.contents[i]));
    return out;
}

// The library on the serial-console host, every controller selected.
class LogsReport : public ReportTests::ReportLibraryFixture {
protected:
    LogsReport() : ReportTests::ReportLibraryFixture("serial-console.json") {}
    // Selects the controller in that slot alone.
    void selectSlot(const std::string& slot) {
        // Each candidate has to be selected before its details can be read, so the loop selects
        // them in turn and stops at the match, which then stays selected. A failed assertion in
        // here ends this helper but not the test that called it.
        for (const std::string& id : VEKSDL::SDLEnumerateDiagDevices(VEKSDL::SDLClassHasConsole)) {
            ASSERT_TRUE(VEKSDL::SDLSelectDiagDevice(id));
            if (VEKSDL::SDLGetDeviceDetails()["SLOT"] == slot)
                return;
        }
        FAIL() << "no controller in slot " << slot;
    }
};

TEST_F(LogsReport, HoldsTheCapturedConsoleOfEachControllerInSelectionOrder) {
    MemoryStream none;
    // With nothing selected the call must fail and leave the stream untouched, without even an
    // empty archive.
    EXPECT_FALSE(VEKSDL::SDLGetLogsReport(none));
    EXPECT_TRUE(none.text.empty());
    ASSERT_TRUE(VEKSDL::SDLSelectAllDevices(VEKSDL::SDLClassHasConsole));
    MemoryStream out;
    ASSERT_TRUE(VEKSDL::SDLGetLogsReport(out));
    Members members = unpack(out.text);
    std::vector<std::string> names;
    for (const auto& m : members)
        names.push_back(m.first);
    std::vector<std::string> expected;
    // The expected names follow the library's own selection list, so the comparison covers the
    // order of the members as well as their slots.
    for (const std::string& id : VEKSDL_PRIVATE::SDLGlobals.selectedDeviceIds)
        expected.push_back("serial_log_slot_" +
                           VEKSDL_PRIVATE::SDLGlobals.device(id)->getValueFor(DiscoveryTree::AC::ATTR_NAME_SLOT) + ".txt");
    ASSERT_EQ(names, expected);
    const std::map<std::string, std::string> kExpected = {
        {"serial_log_slot_3.txt", "boot: cache module readyboot: 8 drives foundready"},
        {"serial_log_slot_5.txt", ""},
    };
    // The order is settled above, so contents are looked up by name. For a console that never
    // stops, the size is rounded past the cap by integer division: a cap of 20 would give (20 / 7
    // + 1) * 7 = 21, and a cap of 21 would give 28, as reaching the cap exactly does not yet stop
    // the capture.
    for (const auto& m : members) {
        if (kExpected.count(m.first)) {
            EXPECT_EQ(m.second, kExpected.at(m.first)) << m.first;
        } else {
            // The never-idle console ends with the first 7-byte text past the byte cap.
            EXPECT_EQ(m.second.size(), (VEKSDL_PRIVATE::ConsoleMonitor::CAPTURE_BYTES / 7 + 1) * 7) << m.first;
        }
    }
}

TEST_F(LogsReport, SerialLogsComeFromTheHostFilesOrLive) {
    selectSlot("3");
    // Passing false returns the files stored on the host, the current one before the old one, with
    // a time stamp of 0. Passing true captures the console now, giving a single file with a real
    // time stamp and the name the logs report uses.
    Common::vector<VEKSDL::LogFile> stored = VEKSDL::SDLGetControllerSerialLogs(false);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].fileName, "slot.3");
    EXPECT_EQ(stored[0].contents, "serial output of slot 3\n");
    EXPECT_EQ(stored[0].timeStamp, 0);
    EXPECT_EQ(stored[1].fileName, "slot.3.old");
    Common::vector<VEKSDL::LogFile> live = VEKSDL::SDLGetControllerSerialLogs(true);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].fileName, "serial_log_slot_3.txt");
    EXPECT_NE(live[0].timeStamp, 0);
    EXPECT_EQ(live[0].contents, "boot: cache module readyboot: 8 drives foundready");
}

TEST_F(LogsReport, FullReportCarriesTheSerialOutputFiles) {
    selectSlot("3");
    VEKSDL::SDLBeginKDXReport(true, nullptr, nullptr);
    MemoryStream out;
    VEKSDL::SDLGetCompleteReportContents(out);
    Members members = unpack(out.text);
    std::vector<std::string> names;
    for (const auto& m : members)
        names.push_back(m.first);
    // Must stop the test on a short archive, because the range below reaches five names past the
    // beginning.
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"KDXReport.htm", "KDXReport.txt", "KDXReport.xml", "slot.3", "slot.3.old"}));
    EXPECT_EQ(names.back(), "report.checksum");
    // The checksum line holds the size in hex: "serial output of slot 3" with its newline is 24
    // bytes, so 00000018. The Adler value after it is not compared.
    EXPECT_NE(members.back().second.find("slot.3:00000018:"), std::string::npos);
}

} // namespace
