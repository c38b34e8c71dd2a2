/*
 * Checks the error report of the library against a fixture host loaded from a status message file,
 * first without a selection and then with one controller selected.
 */
#include <gtest/gtest.h>

#include <string>

#include "reports/library/LibVekSDL.h"
#include "reports/library/SavedReportRequests.h"
#include "tests/reports/library/ReportLibraryFixture.h"

namespace {

class ErrorReportRequest : public ReportTests::ReportLibraryFixture {
protected:
    ErrorReportRequest() : ReportTests::ReportLibraryFixture("status-messages.json") {}
};

TEST_F(ErrorReportRequest, WithoutExactlyOneSelectedDeviceTheReportIsEmpty) {
    EXPECT_TRUE(VEKSDL::SDLGetErrorReport().empty());
}

TEST_F(ErrorReportRequest, TheSelectedControllersSubtreeGivesItsMessagesWithSeverityCodes) {
    // The fixture must offer at least one device here, because the first one is dereferenced
    // below.
    const Common::vector<std::string> listed = VEKSDL::SDLEnumerateDiagDevices(VEKSDL::SDLClassKDXReport);
    ASSERT_FALSE(listed.empty());
    ASSERT_TRUE(VEKSDL::SDLSelectDiagDevice(*listed.begin()));
    const Common::vector<VEKSDL::ErrorReportDevice> report = VEKSDL::SDLGetErrorReport();
    // Records that the message was seen. Without it the loop would also pass on an empty report or
    // on one that lacks the failed drive.
    bool failedDrive = false;
    for (const VEKSDL::ErrorReportDevice& entry : report) {
        EXPECT_FALSE(entry.uniqueId.empty());
        if (entry.message == "The physical drive has failed.") {
            failedDrive = true;
            EXPECT_EQ(entry.severity, VEKSDL::ERROR_SEVERITY_CRITICAL);
        }
    }
    EXPECT_TRUE(failedDrive);
}

} // namespace
