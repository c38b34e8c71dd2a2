// The event-log JSON and RIS information of a report of a controller whose
// reserved information sectors hold events, and the validation of the
// archive the library made.

#include <gtest/gtest.h>

#include <string>

#include "foundation/OutputStream.h"
#include "reports/library/LibVekSDL.h"
#include "reports/library/SavedReportRequests.h"
#include "tests/reports/library/ReportLibraryFixture.h"
#include "tests/reports/library/ArchiveMembers.h"
#include "tests/reports/FormTools.h"

namespace {

using ReportTests::MemoryStream;

class SavedReportRequests : public ReportTests::ReportLibraryFixture {
protected:
    SavedReportRequests() : ReportTests::ReportLibraryFixture("event-log.json") {}
    void SetUp() override {
        // The base fixture is set up before the library is asked for devices. A fatal failure in
        // this function keeps the test body from running.
        ReportTests::ReportLibraryFixture::SetUp();
        const Common::vector<std::string> listed = VEKSDL::SDLEnumerateDiagDevices(VEKSDL::SDLClassKDXReport);
        // The list is checked for being empty before its first entry is dereferenced, and that
        // entry is the device both tests report on.
        ASSERT_FALSE(listed.empty());
        ASSERT_TRUE(VEKSDL::SDLSelectDiagDevice(*listed.begin()));
    }
    // What the python script prints of the file, its errors included.
    std::string python(const char* script, const std::string& file) {
        // Standard error is joined to standard output, so a Python traceback ends up in the
        // compared text and explains the failure. The result of the capture can therefore be
        // ignored.
        const std::string command =
            "/usr/bin/python3 -c " + FormTools::quoted(script) + " " + FormTools::quoted(file) + " 2>&1";
        std::string out;
        FormTools::capture(command, out);
        return out;
    }
};

// Prints one line for each event, with the fields set apart by " | ". A controller without
// EventLogs is passed over, while an event lacking one of the named fields raises an error that
// shows in the output.
const char* const kEvents =
    "import sys, json\n"
    "d = json.load(open(sys.argv[1]))['RISData']\n"
    "for c in d['ControllerList']:\n"
    "    for a in c.get('EventLogs', []):\n"
    "        for e in a['Events']:\n"
    "            print(c['Name'], '|', a['Devices'], '|', e['ID'], '|', e['Timestamp'], '|', e['Class'], '|',"
    " e['Subclass'], '|', e['Summary'], '|', e['Detail'])\n";

TEST_F(SavedReportRequests, EventLogOfTheLastReport) {
    // Before a report has been made, the log request writes nothing at all, not even an empty JSON
    // document.
    MemoryStream before;
    VEKSDL::SDLGetRISLogs(before);
    EXPECT_EQ("", before.text);

    // The report has to be made before the next two requests, as both are answered from it.
    VEKSDL::SDLBeginKDXReport(false, nullptr, nullptr);
    MemoryStream json;
    VEKSDL::SDLGetRISLogs(json);
    const std::string devices = "Physical Drive (600 GB SAS HDD) 1I:1:1,Physical Drive (600 GB SAS HDD) 1I:1:2";
    // The events are expected in this order, and empty fields must still be present in the JSON.
    // Event 3 has neither timestamp nor summary, so two blanks stand between the bars where those
    // values would be.
    EXPECT_EQ("Dravin in Embedded Slot | " + devices +
                  " | Event 1 | 2026-07-04 01:02:03 | Hot Plug | Redundant Ctlr | Removed. | Controller slot: 0003. "
                  "Controller: 12.\n"
                  "Dravin in Embedded Slot | " + devices +
                  " | Event 2 | 2026-12-31 23:59:59 | Logical Drive | Status | State change. | State change, logical "
                  "drive 0x0002. Previous logical drive state (0x00): Logical drive OK. New logical drive state "
                  "(0x03): Logical drive is degraded. Spare status (0x00): No spare configured\n"
                  "Dravin in Embedded Slot | " + devices +
                  " | Event 3 |  | Serial Output | Data Available |  | Data 1: 0000BEEF.\n",
              python(kEvents, write("events.json", json.text)));

    MemoryStream info;
    VEKSDL::SDLGetRISInfo(info);
    EXPECT_NE(info.text.find("Diagnostic Module Version : "), std::string::npos);
    // The line ends around the name require it to stand on a line of its own, and the next check
    // requires the device list and the serial number on consecutive lines.
    EXPECT_NE(info.text.find("\nDravin in Embedded Slot\n"), std::string::npos);
    EXPECT_NE(info.text.find("Device(s)               : " + devices + "\nController Serial Number: VK8I00A1B2C3\n"),
              std::string::npos);
}

TEST_F(SavedReportRequests, TheLibrarysArchiveValidates) {
    VEKSDL::SDLBeginKDXReport(true, nullptr, nullptr);
    MemoryStream archive;
    VEKSDL::SDLGetCompleteReportContents(archive);
    // The validation takes a path, so the archive bytes collected in memory are first written to a
    // file.
    VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(write("report.zip", archive.text));
    EXPECT_TRUE(result.valid);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("Report File is valid.", result.message);
}

} // namespace
