// The per-command object's checks: parameter and target checks against the
// system's messages, the named-operation path with queries, and the checks
// of the drives a command names, on hand-built trees.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cli/operations/OperationNames.h"
#include "cli/helpers/StorageUTILS.h"
#include "config/ConfigModNames.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;

CMFacade::ParameterPairs pairs(std::initializer_list<std::pair<const char*, const char*> > given) {
    CMFacade::ParameterPairs result;
    for (const auto& p : given)
        result.push_back(Common::pair<std::string, std::string>(p.first, p.second));
    return result;
}

// A controller and a per-command object printing into a buffer.
struct Bench {
    Bench() : printer(&out), utils(printer, false) { CError::m_nErrorCode = 0; }
    ~Bench() { CError::m_nErrorCode = 0; }

    DevicePtr drive(const std::string& bay, const Attributes& more = {}) {
        return unassignedDrive(controller, bay, more);
    }
    void target(const DevicePtr& device) { utils.m_targetList.push_back(StorageUTILS::Target(device, false)); }
    void parameters(std::initializer_list<std::pair<const char*, const char*> > pairs) {
        for (const auto& p : pairs)
            utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
    }

    std::string printed() { return *out.buffer(); }

    Common::OutputStreamToBuffer out;
    CLIPrinter printer;
    StorageUTILS utils;
    DevicePtr controller = device(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"}}, root());
};

class HelperChecks : public ::testing::Test, public Bench {};

// Each check on one command line: what it prints and whether it stops.
TEST_F(HelperChecks, ParameterAndTargetChecksReportTheSystemsMessages) {
    const std::string echo = "\nCommand Line Entered: \n   ctrl slot=1 create password=******** raid=5\n";
    struct Case {
        const char* name;
        std::function<void(Bench&, bool&)> check;
        std::string output;
        bool stops;
    } cases[] = {
        {"forced skips the question",
         [](Bench& t, bool& stop) { t.utils.forcedCheck(stop, true, "Continue? (y/n)"); }, "", false},
        {"a set flag asks nothing",
         [](Bench& t, bool& stop) {
             stop = true;
             t.utils.forcedCheck(stop, false, "Continue? (y/n)");
         },
         "", true},
        {"values are case-sensitive",
         [](Bench& t, bool& stop) { t.utils.valueCheck(stop, "On", "on", "off", "", ""); },
         errorBlock("On"), true},
        {"an empty value matches no empty slot",
         [](Bench& t, bool& stop) { t.utils.valueCheck(stop, "", "on", "", "", ""); }, "\nError: \n\n",
         true},
        {"an allowed value passes",
         [](Bench& t, bool& stop) { t.utils.valueCheck(stop, "off", "on", "off", "", ""); }, "", false},
        {"only the first target's type counts",
         [](Bench& t, bool& stop) {
             t.target(t.controller);
             t.target(t.drive("1"));
             t.utils.targetCheck(stop, Types::CONTROLLER, "The specified target must be a controller.");
         },
         "", false},
        {"a wrong first target",
         [](Bench& t, bool& stop) {
             t.target(t.drive("1"));
             t.utils.targetCheck(stop, Types::CONTROLLER, "The specified target must be a controller.");
         },
         errorBlock("The specified target must be a controller."), true},
        {"leftovers name the first keyword and mask secrets",
         [](Bench& t, bool& stop) {
             t.utils.m_commandLine = "ctrl slot=1 create password=Hidden#1 raid=5";
             t.parameters({{"password", "Hidden#1"}, {"raid", "5"}});
             t.utils.extraneousCheck(stop);
         },
         echo + errorBlock("\"password\"  See help for usage."), true},
        {"forced=yes is no forced word and stays behind",
         [](Bench& t, bool& stop) {
             t.utils.m_commandLine = "ctrl slot=1 create forced=yes";
             t.parameters({{"forced", "yes"}});
             EXPECT_FALSE(CLI_HELPERS::popUnsettable(t.utils.m_paramList, "forced"));
             t.utils.extraneousCheck(stop);
         },
         "\nCommand Line Entered: \n   ctrl slot=1 create forced=yes\n" + errorBlock("\"forced\"  See help for usage."),
         true},
        {"leftovers after a stop print nothing",
         [](Bench& t, bool& stop) {
             t.parameters({{"raid", "5"}});
             stop = true;
             t.utils.extraneousCheck(stop);
         },
         "", true},
        {"nothing left over",
         [](Bench& t, bool& stop) { t.utils.extraneousCheck(stop); }, "", false},
    };
    for (const Case& c : cases) {
        Bench t;
        bool stop = false;
        c.check(t, stop);
        EXPECT_EQ(t.printed(), c.output) << c.name;
        EXPECT_EQ(stop, c.stops) << c.name;
    }
}

// "?" in the first or a later parameter lists the choices and performs
// nothing, on no target; a plain value performs once per target.
TEST_F(HelperChecks, AQueryNeverPerforms) {
    const char* const op = Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
    const char* const rebuildPriority = "ATTR_NAME_REBUILD_PRIORITY";
    const char* const expandPriority = "ATTR_NAME_EXPAND_PRIORITY";
    CapabilityPtr tree = capRoot();
    CapabilityPtr rebuild = add(tree, classOf(rebuildPriority));
    for (const char* level : {"ATTR_VALUE_REBUILD_PRIORITY_LOW", "ATTR_VALUE_REBUILD_PRIORITY_HIGH"})
        add(rebuild, instance(level));
    CapabilityPtr expand = add(tree, classOf(expandPriority));
    add(expand, instance("ATTR_VALUE_EXPAND_PRIORITY_LOW"));
    const std::vector<CMFacade::ParameterPairs> queries = {
        pairs({{rebuildPriority, "?"}}),
        pairs({{rebuildPriority, "high"}, {expandPriority, "?"}}),
    };
    for (const CMFacade::ParameterPairs& query : queries) {
        Bench t;
        RecordingPtr first = ops(t.controller).offer(op, tree);
        DevicePtr other = device(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 8"}}, root());
        RecordingPtr second = ops(other).offer(op, tree);
        t.target(t.controller);
        t.target(other);
        t.utils.ProcessOp(op, query, false);
        EXPECT_TRUE(first->runs.empty());
        EXPECT_TRUE(second->runs.empty());
        EXPECT_NE(t.printed().find("Available options are:"), std::string::npos) << t.printed();
        EXPECT_EQ(CError::m_nErrorCode, 0);
    }
    Bench t;
    RecordingPtr first = ops(t.controller).offer(op, tree);
    t.target(t.controller);
    t.utils.ProcessOp(op, pairs({{rebuildPriority, "high"}}), false);
    ASSERT_EQ(first->runs.size(), 1u);
    EXPECT_EQ(first->runs[0], (ArgumentTexts{{rebuildPriority, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"}}));
}

// The drives a create names, as the console refuses or accepts them.
TEST_F(HelperChecks, DriveSpecificationsRefuseWhatCannotFormOneArray) {
    const std::string differing = errorBlock(
        "The array could not be created because drives of differing types were specified (e.g. you can't mix sas, "
        "sata, solid state sas (ss_sas), solid state sata (ss_sata), sata 4k (sata4k), sas 4k (sas4k), solid state "
        "sata 4k (ss_sata4k), solid state sas 4k (ss_sas4k), etc). Use the \"drivetype\" parameter to specify drive "
        "type.");
    const std::string state = errorBlock(
        "One or more drives specified are currently in a state that is preventing the operation from completing. Use "
        "the \"show\" command to check the status of the drives you are attempting to use.");
    const Attributes sata = {{N::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA}};
    struct Case {
        const char* name;
        std::vector<Attributes> drives;
        std::string driveType;
        bool refused;
        std::string output;
    } cases[] = {
        {"one interface", {{}, {}}, "", false, ""},
        {"mixed interfaces", {{}, sata}, "", true, differing},
        // The drive type narrows the list the drives text stands for.
        {"drives of an unrequested type are left out", {sata, sata}, "sas", false, ""},
        {"the requested type", {sata, sata}, "sata", false, ""},
        {"mixed interfaces, one requested", {{}, sata, {}}, "sata", false, ""},
        {"a failed drive of an unrequested type is left out", {sata, {{N::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}}},
         "sata", false, ""},
        {"a failed drive", {{}, {{N::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}}}, "", true, state},
        {"predictive failure is usable", {{}, {{N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}}}, "",
         false, ""},
        {"a drive without interface keeps the reference", {{}, {{N::ATTR_NAME_INTERFACE, ""}}, {}}, "", false, ""},
        {"unsupported for RAID",
         {{}, {{N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID}}}, "", true,
         errorBlock("One or more of the drives specified is not supported for RAID configuration. Invalid drive: "
                    "physicaldrive 1I:1:2")},
    };
    for (const Case& c : cases) {
        Bench t;
        std::string names;
        for (unsigned int i = 0; i < c.drives.size(); ++i) {
            const std::string bay = std::to_string(i + 1);
            t.drive(bay, c.drives[i]);
            names += (i ? "," : "") + std::string("1I:1:") + bay;
        }
        std::string type = c.driveType;
        EXPECT_EQ(t.utils.isInvalidDriveSpecified(t.controller, names, type), c.refused) << c.name;
        EXPECT_EQ(t.printed(), c.output) << c.name;
        EXPECT_EQ(CError::m_nErrorCode, c.refused ? 1 : 0) << c.name;
        CError::m_nErrorCode = 0;
    }
    std::string none;
    std::string type;
    EXPECT_FALSE(utils.isInvalidDriveSpecified(controller, none, type));
    EXPECT_FALSE(utils.isSizeMismatch(controller, none, type));
    EXPECT_EQ(printed(), "");
}

TEST_F(HelperChecks, SizesDifferOnlyByTheMarketingBlocksOfLaterDrives) {
    struct Case {
        const char* name;
        std::vector<std::string> blocks;  // "-": the drive carries none
        bool mismatch;
    } cases[] = {
        {"one drive", {"100"}, false},
        {"equal sizes", {"100", "100", "100"}, false},
        {"a later size differs", {"100", "100", "200"}, true},
        {"the first drive has none", {"-", "100", "200"}, false},
        {"a later drive without one is ignored", {"100", "-", "100"}, false},
        {"text, not numbers", {"100", "0100"}, true},
    };
    for (const Case& c : cases) {
        Bench t;
        std::string names;
        for (unsigned int i = 0; i < c.blocks.size(); ++i) {
            const std::string bay = std::to_string(i + 1);
            DevicePtr d = t.drive(bay);
            if (c.blocks[i] != "-")
                set(d, N::ATTR_NAME_MARKETING_BLOCKS, c.blocks[i]);
            names += (i ? "," : "") + std::string("1I:1:") + bay;
        }
        std::string type;
        EXPECT_EQ(t.utils.isSizeMismatch(t.controller, names, type), c.mismatch) << c.name;
        EXPECT_EQ(t.printed(), "") << c.name;
    }
    // Only the drives of the requested type are compared.
    Bench t;
    set(t.drive("1"), N::ATTR_NAME_MARKETING_BLOCKS, "100");
    DevicePtr other = t.drive("2", {{N::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA}});
    set(other, N::ATTR_NAME_MARKETING_BLOCKS, "200");
    std::string names = "1I:1:1,1I:1:2";
    std::string any;
    std::string sas = "sas";
    EXPECT_TRUE(t.utils.isSizeMismatch(t.controller, names, any));
    EXPECT_FALSE(t.utils.isSizeMismatch(t.controller, names, sas));
}

TEST(DriveNames, PartsJoinWithoutTrailingWildcards) {
    struct Case {
        std::vector<std::string> parts;
        std::string name;
    } cases[] = {
        {{}, ""}, {{"1I", "1", "2"}, "1I:1:2"}, {{"", "1"}, "1"}, {{"*"}, "*"}, {{"1I", "1", "*"}, "1I:1:"},
        {{"**"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorageUTILS::driveName(c.parts), c.name);
}

} // namespace
