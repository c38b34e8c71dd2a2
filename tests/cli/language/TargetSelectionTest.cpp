// The target grammar's checks, device pairs, the controller health checks,
// the syntax checker, the remembered target and the set command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/console/CError.h"
#include "cli/language/CImplicitTarget.h"
#include "cli/console/CommandLibrary.h"
#include "cli/language/CSyntaxChecker.h"
#include "cli/commands/StorageCLI.h"
#include "cli/language/TargetFilter.h"
#include "cli/language/TargetNames.h"
#include "foundation/OutputStream.h"
#include "tests/cli/language/HealthNotices.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
namespace T = TargetNames;
namespace N = FacadeNames;

std::string error(const std::string& wrapped) { return "\nError: " + wrapped + "\n\n"; }

class Selection : public ::testing::Test {
protected:
    void SetUp() override { CError::m_nErrorCode = 0; }
    void TearDown() override { CError::m_nErrorCode = 0; }

    std::vector<std::string> words(const std::string& line) {
        return CLI_HELPERS::cli_split(line, false, ' ');
    }

    Common::OutputStreamToBuffer out;
    CLIPrinter printer{&out};
};

TEST_F(Selection, WildcardsStandLastAndAlone) {
    const std::string after = error("After specifying a wildcard, you cannot specify any further devices in\n"
                                    "       the target.");
    const std::string invalid = error("Invalid command. Type \"help\" for a list of valid commands.");
    struct Row {
        const char* target;
        bool ok;
        std::string printed;
    } rows[] = {
        {"", true, ""},
        {"controller slot=1 array A", true, ""},
        {"controller all", true, ""},
        {"controller all array A", false, after},
        {"controller slot=1 array all logicaldrive all", false, after},
        {"controller slot=1 array small", false, invalid},
        {"controller serialnumber=BALL01 array all", true, ""},
    };
    for (const Row& r : rows) {
        out.Clear();
        TargetFilter filter(printer);
        const std::vector<std::string> tokens = words(r.target);
        EXPECT_EQ(filter.validateWildcards(tokens.begin(), tokens.end()), r.ok) << r.target;
        EXPECT_EQ(*out.buffer(), r.printed) << r.target;
    }
}

// The console lower-cases every value before the filter sees it, so a serial
// number holding "ALL" arrives holding "all": refusing it as a misspelled
// wildcard would leave such a controller with no serial number to be named by.
TEST_F(Selection, SerialNumberHoldingAllIsNotRefusedAsAMisspelledWildcard) {
    for (const char* target : {"controller serialnumber=ball01", "controller serialnumber=ball01 array all"}) {
        out.Clear();
        TargetFilter filter(printer);
        const std::vector<std::string> tokens = words(target);
        EXPECT_TRUE(filter.validateWildcards(tokens.begin(), tokens.end())) << target;
        EXPECT_EQ(*out.buffer(), "") << target;
    }
}

TEST_F(Selection, TargetShapes) {
    const std::string expecting = "Expecting parameters to identify ";
    struct Row {
        const char* target;
        std::string printed;  // empty: the shape passes
    } rows[] = {
        {"controller slot=1", ""},
        {"controller first physicaldrive 1I:1:1", ""},
        {"controller slot=1 array A logicaldrive 1", ""},
        {"controller iocabinet=1 iobay=2 iochassis=3", ""},
        {"controller iocabinet=1 iobay=2 iochassis=3 sep all", ""},
        {"", "Expecting \"controller\" in target. Type \"help\" for more information."},
        {"array A", "Expecting \"controller\" in target. Type \"help\" for more information."},
        {"controller", expecting + "controller"},
        {"controller slot=", "Expecting \"slot=#\""},
        {"controller serialnumber= array A", "Expecting \"serialnumber=#\""},
        {"controller index=", "Expecting \"<target> index=#\""},
        {"controller bus=3", "The controller must be identified by slot, serialnumber, index, first,\n"
                             "       or IPF information."},
        {"controller iocabinet=1 iochassis=3", "Expecting \"iobay=#\""},
        {"controller iocabinet=1 iobay=2", "Expecting \"iochassis=#\""},
        {"controller iocabinet= iobay=2 iochassis=3", "Expecting \"iocabinet=#\""},
        // The word after the three location tokens is read, nothing past the last.
        {"controller iocabinet=1 iobay=2 iochassis=3 bogus", "Invalid target syntax. \"bogus\" is not a valid target. Type \"help\" for\n"
                                                             "       more details."},
        {"controller slot=1 array", expecting + "array"},
        {"controller slot=1 array physicaldrive", expecting + "array"},
        {"controller slot=1 array A port 1I", "Invalid target syntax. \"port\" is not a valid target. Type \"help\" for\n"
                                             "       more details."},
        {"controller slot=1 sep", expecting + "sep"},
    };
    for (const Row& r : rows) {
        out.Clear();
        TargetFilter filter(printer);
        const std::vector<std::string> tokens = words(r.target);
        EXPECT_EQ(filter.validateTarget(tokens.begin(), tokens.end()), r.printed.empty()) << r.target;
        EXPECT_EQ(*out.buffer(), r.printed.empty() ? "" : error(r.printed)) << r.target;
    }
}

TEST_F(Selection, NameValueSplitsAndTokenValues) {
    EXPECT_EQ(TargetFilter::SplitIntoNameValuePair("slot=5", '='), (Common::pair<std::string, std::string>("slot", "5")));
    EXPECT_EQ(TargetFilter::SplitIntoNameValuePair("slot", '=').second, "");
    EXPECT_EQ(TargetFilter::SplitIntoNameValuePair("a=b=c", '=').second, "b");
    const std::vector<std::string> tokens = {"controller", "iobay=", "iobay=4"};
    EXPECT_EQ(TargetFilter::getTokenValue(tokens.begin(), tokens.end(), "iobay", ""), "4");
}

TEST_F(Selection, DevicePairsDropRepeatsAndKeepFlags) {
    DevicePtr a = make(Types::CONTROLLER), b = make(Types::CONTROLLER);
    TargetFilter filter(printer);
    for (const std::vector<DevicePtr>& order : {std::vector<DevicePtr>{a, a, b}, std::vector<DevicePtr>{a, b, a}}) {
        Core::DeviceList list;
        for (const DevicePtr& d : order)
            list.push_back(d);
        TargetFilter::Selection selection;
        selection.push_back(TargetFilter::Target(b, true));
        filter.DevList2DevPairVector(list, selection);
        ASSERT_EQ(selection.size(), 2u);
        EXPECT_EQ(selection[0].first, a);
        EXPECT_FALSE(selection[0].second);
        EXPECT_EQ(selection[1].first, b);
        EXPECT_TRUE(selection[1].second);  // taken over from the old selection
    }
}

TEST_F(Selection, SolidStateFilterKeepsOrder) {
    DevicePtr sas = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, T::ATTR_VALUE_INTERFACE_SAS_SSD}});
    DevicePtr disk = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA"}});
    DevicePtr sata = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, T::ATTR_VALUE_INTERFACE_SATA_SSD}});
    Core::DeviceList drives;
    for (const DevicePtr& d : {sas, disk, sata})
        drives.push_back(d);
    TargetFilter(printer).SSDPDFilter(drives);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives.front(), sas);
    EXPECT_EQ(drives.back(), sata);
}

TEST_F(Selection, RefusingChecksPrintTheirNoticeWrappedAt79) {
    // The summary line of a controller that publishes no name, in the refusal.
    const std::string kUnnamed = "Unknown Controller                      ";
    struct Row {
        const char* name;
        Attributes attributes;
        bool (TargetFilter::*check)(DevicePtr);
        bool passes;
        std::string printed;
    } rows[] = {
        {"software version", {{T::ATTR_NAME_CONTROLLER_STATE, T::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION}},
         &TargetFilter::isStorageModVersionOK, false, VEKTEST::refused(kUnnamed, VEKTEST::kNewerSoftware)},
        {"cache problem with the dirty cache disabled",
         {{T::ATTR_NAME_CONTROLLER_STATE, T::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM},
          {T::ATTR_NAME_CACHE_STATE, T::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_OSTREL_CACHE}},
         &TargetFilter::isCacheStatusOK, true, ""},
        {"incompatible cache module",
         {{T::ATTR_NAME_CONTROLLER_STATE, T::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED}},
         &TargetFilter::isCacheStatusOK, false,
         VEKTEST::refused(kUnnamed, VEKTEST::kIncompatible)},
        {"healthy firmware", {}, &TargetFilter::isFirmwareOK, true, ""},
    };
    for (const Row& r : rows) {
        out.Clear();
        TargetFilter filter(printer);
        EXPECT_EQ((filter.*r.check)(make(Types::CONTROLLER, r.attributes)), r.passes) << r.name;
        EXPECT_EQ(*out.buffer(), r.printed) << r.name;
        EXPECT_EQ(CError::errorCode(), 0) << r.name;
    }
}

TEST_F(Selection, LockedSedWarningHidesTheSedPresentOne) {
    DevicePtr controller = make(Types::CONTROLLER);
    make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_STATUS, T::ATTR_VALUE_STATUS_SED_LOCKED}}, controller);
    make(Types::PHYSICAL_DRIVE, {{T::ATTR_NAME_DRIVE_FEATURE_SED, T::ATTR_VALUE_DRIVE_FEATURE_SED_TRUE}}, controller);
    TargetFilter filter(printer);
    EXPECT_FALSE(filter.isLDVolumeSEDLockedWithDirtyCache(controller));
    EXPECT_TRUE(filter.isLDVolumeSEDLocked(controller));
    // The text's own line end starts one more (indented) line.
    EXPECT_EQ(*out.buffer(), "\nWarning: One or more locked SEDs have been detected on this controller. Volumes\n"
                             "         on an array containing those drives may become degraded or\n"
                             "         inaccessible. If this occurs, unlock the SED(s) and warm boot the\n"
                             "         server.\n         \n\n");
    out.Clear();
    EXPECT_TRUE(filter.isLDVolumeContainSED(controller));
    EXPECT_NE(out.buffer()->find("One or more SEDs have been detected"), std::string::npos);
}

TEST(SyntaxChecker, ReportsSurplusActionsAndRepeatedKeys) {
    struct Row {
        std::vector<std::string> words;
        std::vector<std::string> cleaned;
        std::string reported;
    } rows[] = {
        {{"delete", "forced", "forced"}, {"delete", "forced"}, ""},
        {{"show", "detail", "forced=1"}, {"show", "detail"}, ""},
        {{"create", "forced=1", "forced"}, {"create", "forced=1"}, ""},
        {{"create", "raid=1", "raid=5"}, {"create", "raid=1", "raid=5"}, "raid"},
        {{"create", "size=1", "raid=1", "size=2", "raid=5"}, {"create", "size=1", "raid=1", "size=2", "raid=5"}, "raid"},
        {{"show", "detail", "delete", "detail"}, {"show", "detail", "delete", "detail"}, "delete"},
        {{"show", "delete", "modify"}, {"show", "delete", "modify"}, "modify"},
        {{"help", "create"}, {"help", "create"}, ""},
        {{"create", "help"}, {"create", "help"}, "help"},
        {{"show", "delete=1"}, {"show", "delete=1"}, "delete"},
        {{"detail", "forced"}, {"detail", "forced"}, ""},
        {{"create", "Raid=1", "raid=1"}, {"create", "Raid=1", "raid=1"}, ""},
        {{}, {}, ""},
    };
    for (Row& r : rows) {
        CSyntaxChecker checker;
        checker.cleanForcedParamForESXi(r.words);
        EXPECT_EQ(r.words, r.cleaned);
        EXPECT_EQ(checker.validate(r.words), r.reported);
    }
}

TEST_F(Selection, ConsoleOnlyLinesAndTheRememberedTarget) {
    struct Row {
        const char* line;
        const char* target;
        bool view;
        bool eoe;
        std::string result;
        std::string printed;
    } rows[] = {
        {"physicaldrive all show", "controller slot=1", false, false, "controller slot=1 physicaldrive all show", ""},
        {"rescan", "controller slot=1", false, false, "controller slot=1 rescan", ""},
        {"controller slot=2 show", "controller slot=1", false, false, "controller slot=2 show", ""},
        {"show", "", false, false, " show", ""},
        {"show target", "", false, false, "", "\n   Target not set.\n\n"},
        {"show target", "controller slot=1", false, false, "", "\n   controller slot=1\n\n"},
        {"show target extra", "", false, false, " show target extra", ""},
        {"clear target now", "controller slot=1", false, false, "", "\n   Target Cleared.\n\n"},
        {"show view", "", false, false, "", "\n   view=logical\n\n"},
        {" show view", "", true, false, "  show view", ""},
        {"show eoe", "", false, true, "", "\n   exitonerror=enabled\n\n"},
        {"show exitonerror", "", false, false, "", "\n   exitonerror=disabled\n\n"},
        {"set target", "", false, false, " set target", ""},
    };
    for (const Row& r : rows) {
        out.Clear();
        CImplicitTarget implicit(printer);
        implicit.setTargetString(r.target);
        EXPECT_EQ(implicit.processCmdLn(r.line, r.view, r.eoe), r.result) << r.line;
        EXPECT_EQ(*out.buffer(), r.printed) << r.line;
    }
}

TEST_F(Selection, RejectedNewTargetKeepsTheOldOne) {
    const bool history = VEKSCL_PRIVATE::_gEnableCommandLineHistory;
    VEKSCL_PRIVATE::_gEnableCommandLineHistory = true;
    const std::string missing = error("The controller identified by \"slot=7\" was not detected.");
    CImplicitTarget implicit(printer);
    implicit.setTargetString("controller slot=1");
    // Not handled here: the line goes on behind the stored target.
    EXPECT_EQ(implicit.processCmdLn("set target controller slot=7", false, false),
              "controller slot=1 set target controller slot=7");
    EXPECT_EQ(*out.buffer(), missing + "   The target was not changed. Current target: \"controller slot=1\"\n\n");
    EXPECT_EQ(implicit.getTarget(), "controller slot=1");
    out.Clear();
    CError::m_nErrorCode = 0;
    implicit.setTargetString("");
    EXPECT_FALSE(implicit.setTarget("set target controller slot=7"));
    EXPECT_EQ(*out.buffer(), missing);
    VEKSCL_PRIVATE::_gEnableCommandLineHistory = history;
}

TEST_F(Selection, SetChangesOnlyTheFirstSetting) {
    struct Row {
        const char* line;
        bool view;
        bool eoe;
        std::string printed;
    } rows[] = {
        {"set view=p", true, false, "\n   view=physical\n\n"},
        {"set view=physical exitonerror=enable", true, false, "\n   view=physical\n\n"},
        {"set exitonerror=enable", false, true, "\n   exitonerror=enabled\n\n"},
        {"set view=Physical", false, false,
         "\n" + error("Syntax error. Use \"help set\" to see supported settings.") + "\n"},
        {"set", false, false, error("Syntax error. Use \"help set\" to see supported settings.")},
        {"set rebuildpriority=high view=physical", false, false,
         error("Syntax error. Use \"help set\" to see supported settings.")},
    };
    for (const Row& r : rows) {
        out.Clear();
        CError::m_nErrorCode = 0;
        StorageCLI engine(printer, nullptr);
        bool report = false;
        engine.ExecuteCommandLine(r.line, report);
        EXPECT_EQ(engine.GetView(), r.view) << r.line;
        EXPECT_EQ(engine.GetExitOnError(), r.eoe) << r.line;
        EXPECT_EQ(CError::m_shouldExitOnError, r.eoe) << r.line;
        EXPECT_EQ(*out.buffer(), r.printed) << r.line;
        CError::m_shouldExitOnError = false;
    }
}

} // namespace
