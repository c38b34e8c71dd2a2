/*
 * Checks the library's calls on one simulated host: initialising, listing controllers, selecting
 * them and building reports. The calls share one process-wide state, SDLGlobals, which some tests
 * read directly to see what a call left behind. The report test lists the ids, selects one, begins
 * a report and then fetches its contents, in that order. Archives are written to a memory stream
 * and unpacked to compare their member names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OutputStream.h"
#include "foundation/Zip.h"
#include "reports/library/LibVekSDL.h"
#include "reports/library/SDLGlobals.h"
#include "tests/reports/library/ReportLibraryFixture.h"
#include "tests/reports/library/ArchiveMembers.h"

namespace {

using ReportTests::MemoryStream;

// The library on the controller-discovery host.
class ReportLibrary : public ReportTests::ReportLibraryFixture {
protected:
    static std::vector<std::string> ids(const Common::vector<std::string>& list) {
        return std::vector<std::string>(list.begin(), list.end());
    }
    static std::vector<std::string> members(const std::string& bytes) { return ReportTests::unpack(bytes).names; }
};

TEST_F(ReportLibrary, InitialisesOnceWithTheDefaultVersion) {
    EXPECT_EQ(VEKSDL_PRIVATE::SDLGlobals.reportHelper.generator().versionId(), "KDX Version");
    EXPECT_EQ(VEKSDL_PRIVATE::SDLGlobals.reportHelper.generator().versionValue(), "5.30.6.0 2022-01-05");
    // The fixture has initialised already, so this second call returns true but its arguments are
    // not taken up: the version stays the default.
    EXPECT_TRUE(VEKSDL::SDLInitialize(true, true, true, "other"));
    EXPECT_EQ(VEKSDL_PRIVATE::SDLGlobals.reportHelper.generator().versionValue(), "5.30.6.0 2022-01-05");
    // The library works on a clone of the device tree, not on the factory's own root.
    EXPECT_NE(VEKSDL_PRIVATE::SDLGlobals.rootClone.get(), Core::DeviceFactory().pRoot().get());
}

TEST_F(ReportLibrary, EnumeratesTheSameControllersForEveryClass) {
    // A class name the library does not know, here one all in lower case, gives an empty list.
    EXPECT_TRUE(VEKSDL::SDLEnumerateDiagDevices("sdlclasskdxreport").empty());
    std::vector<std::string> listed = ids(VEKSDL::SDLEnumerateDiagDevices(VEKSDL::SDLClassKDXReport));
    ASSERT_FALSE(listed.empty());
    for (const std::string* reportClass : {&VEKSDL::SDLClassAllDevices, &VEKSDL::SDLClassSSDReport,
                                           &VEKSDL::SDLClassHasConsole})
        EXPECT_EQ(ids(VEKSDL::SDLEnumerateDiagDevices(*reportClass)), listed) << *reportClass;
}

TEST_F(ReportLibrary, SelectsAndDescribesControllers) {
    std::vector<std::string> listed = ids(VEKSDL::SDLEnumerateDiagDevices(VEKSDL::SDLClassKDXReport));
    ASSERT_FALSE(listed.empty());
    EXPECT_FALSE(VEKSDL::SDLSelectDiagDevice("no such id"));
    ASSERT_TRUE(VEKSDL::SDLSelectDiagDevice(listed[0]));
    EXPECT_EQ(ids(VEKSDL_PRIVATE::SDLGlobals.selectedDeviceIds), std::vector<std::string>{listed[0]});
    std::map<std::string, std::string> details = VEKSDL::SDLGetDeviceDetails();
    EXPECT_EQ(details.size(), 2u);
    EXPECT_FALSE(details["LABEL"].empty());

    // A class that is refused still clears the selection made above, so the old controller is not
    // left selected.
    EXPECT_FALSE(VEKSDL::SDLSelectAllDevices("other"));
    EXPECT_TRUE(VEKSDL_PRIVATE::SDLGlobals.selectedDeviceIds.empty());
    // Failed controllers are selected too; enumeration lists none of them.
    ASSERT_TRUE(VEKSDL::SDLSelectAllDevices(VEKSDL::SDLClassHasConsole));
    // The selected ids are turned back into devices to read their types. Their order is checked
    // too, with the failed controller between the two working ones.
    std::vector<std::string> types;
    for (const std::string& id : VEKSDL_PRIVATE::SDLGlobals.selectedDeviceIds)
        types.push_back(VEKSDL_PRIVATE::SDLGlobals.device(id)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
    EXPECT_EQ(types, (std::vector<std::string>{DiscoveryTree::AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                               "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER",
                                               DiscoveryTree::AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}));
    // With more than one device selected there are no details to give, and the map is empty.
    if (listed.size() > 1) {
        EXPECT_TRUE(VEKSDL::SDLGetDeviceDetails().empty());
    }
    VEKSDL::SDLUnselectAllDevices();
    EXPECT_TRUE(VEKSDL::SDLGetDeviceDetails().empty());
}

TEST_F(ReportLibrary, FullReportOfOneControllerGivesItsArchive) {
    std::vector<std::string> listed = ids(VEKSDL::SDLEnumerateDiagDevices(VEKSDL::SDLClassKDXReport));
    ASSERT_TRUE(VEKSDL::SDLSelectDiagDevice(listed.at(0)));
    VEKSDL::SDLBeginKDXReport(true, nullptr, nullptr);
    EXPECT_FALSE(VEKSDL::isSSDReport());
    // State 2 is already reached when the begin call returns, so the contents can be fetched
    // without waiting.
    EXPECT_EQ(VEKSDL::SDLGetReportProgress().state, 2);
    MemoryStream out;
    VEKSDL::SDLGetCompleteReportContents(out);
    EXPECT_EQ(members(out.text), (std::vector<std::string>{"KDXReport.htm", "KDXReport.txt", "KDXReport.xml",
                                                          "zeltapiDump.txt", "report.checksum"}));
    const std::string xml = VEKSDL::SDLGetFormattedReportContents(VEKSDL::DIAG_OUTPUT_XML);
    // A backward search from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KDXReport>\r\n", 0), 0u) << xml;
    const std::string end = "</KDXReport>\r\n";
    EXPECT_EQ(xml.compare(xml.size() - end.size(), end.size(), end), 0) << xml;
    EXPECT_EQ(VEKSDL::SDLGetFormattedReportContents(static_cast<VEKSDL::EDiagOutputType>(4)), "");

    VEKSDL::SDLBeginSSDReport(true, nullptr, nullptr);
    EXPECT_TRUE(VEKSDL::isSSDReport());
    // The RIS report leaves the kind of report as it was, so isSSDReport stays true.
    VEKSDL::SDLBeginRISReport(nullptr, nullptr);
    EXPECT_TRUE(VEKSDL::isSSDReport());
    MemoryStream ssd;
    VEKSDL::SDLGetCompleteReportContents(ssd);
    EXPECT_EQ(members(ssd.text).at(3), "zeltapiDump.txt");
}

} // namespace
