// The command helpers' controller settings on hand-built trees: option
// toggles, the timed settings and the surface scan, with the arguments each
// perform receives; a query, a refusal or the stop flag performs nothing and
// leaves no argument behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/helpers/StorageUTILS.h"
#include "config/settings/ControllerParameterNames.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;

// The post prompt timeout and the surface scan are performed through this operation, the RAID 1
// toggle and the MNP delay through the advanced one. Offering just the matching one in a test also
// checks which of them the helper asks for.
const char kBasic[] = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";
const char kAdvanced[] = "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS";

// Each test offers a recorded operation on a controller, calls the helper and checks three things:
// the arguments of the run, the text printed since the mark, and that the operation holds no
// argument afterwards.
class HelperSettings : public FacadeTest {
protected:
    // Makes a new controller under root() on every call, with the given attributes placed behind
    // the name, so one test can compare a capable and a plain controller.
    DevicePtr controller(const Attributes& attributes = {}) {
        Attributes all = {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"}};
        all.insert(all.end(), attributes.begin(), attributes.end());
        return device(Types::CONTROLLER, all, root());
    }
    // The operation object is used again by later calls. An argument that is still attached would
    // travel along with the next perform, so the helpers must remove theirs on every path.
    static bool argumentsLeft(const RecordingPtr& op) { return op->beginArgument() != op->endArgument(); }
    // The single run's arguments, or a marker when the runs differ from one.
    static ArgumentTexts onlyRun(const RecordingPtr& op) {
        // With no run at all the result is {"runs", "0"}, which matches none of the expected
        // arguments and avoids indexing an empty list.
        return op->runs.size() == 1 ? op->runs[0] : ArgumentTexts{{"runs", std::to_string(op->runs.size())}};
    }

    // The output since the last mark.
    void mark() { seen = printed().size(); }
    std::string latest() { return printed().substr(seen); }
    // Replaces the list instead of extending it, so nothing from an earlier call can count as a
    // leftover parameter in the next one.
    void parameters(std::initializer_list<std::pair<std::string, std::string> > given) {
        utils.m_paramList.clear();
        for (const auto& p : given)
            utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
    }

    StorageUTILS utils{printer, false};
    std::size_t seen = 0;
};

// ---- Option toggling ----------------------------------------------------

class Toggles : public HelperSettings {
protected:
    // Both controllers offer the same capability tree, a class with one instance per value. The
    // FALSE instance is the one found as the default, which is why "default" sends FALSE in the
    // tests below. Both controllers become targets, so one toggle must act on two operations.
    Toggles() {
        CapabilityPtr tree = capRoot();
        CapabilityPtr values = add(tree, classOf(AC::ATTR_NAME_RAID1_WRITE_BUFFERING));
        add(values, instance(AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE));
        add(values, instance(AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE, true, true));
        first = controller(supported);
        second = controller(supported);
        firstOp = ops(first).offer(kAdvanced, tree);
        secondOp = ops(second).offer(kAdvanced, tree);
        utils.m_targetList.push_back(StorageUTILS::Target(first, false));
        utils.m_targetList.push_back(StorageUTILS::Target(second, false));
    }
    // The value travels through the parameter list and not as an argument: SetupAndToggle looks it
    // up under the name it is given. The list is therefore refilled before each call.
    void toggle(const std::string& value) {
        parameters({{"raid1writebuffering", value}});
        utils.SetupAndToggle("raid1writebuffering", AC::ATTR_NAME_RAID1_WRITE_BUFFERING,
                             AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE, AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE,
                             support, supportTrue, support2, support2True, operation, kUsage);
    }

    // Two attribute and value pairs gate the toggle. A controller has to satisfy both, as the test
    // that changes just the second one shows.
    const char* support = AC::ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING;
    const char* supportTrue = AC::ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_TRUE;
    const char* support2 = AC::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING;
    const char* support2True = AC::ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE;
    const char* operation = kAdvanced;
    const char* kUsage = "Expecting \"raid1writebuffering=enable|disable|?\"";
    // Reads the four pointers above while the members are initialised in declaration order, so it
    // must stay below them. The constructor body runs after that and can use it.
    Attributes supported = {{support, supportTrue}, {support2, support2True}};
    DevicePtr first, second;
    RecordingPtr firstOp, secondOp;
};

TEST_F(Toggles, SwitchWordsAndDefaultSetTheValueOnEveryController) {
    // Words are matched with their case, so "Enable" is refused like an empty value. "default" is
    // not a fixed word for off: its value comes from the default instance in the tree.
    const struct {
        const char* value;
        const char* sent;  // null: refused with the usage message
    } cases[] = {
        {"enable", AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE},  {"true", AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE},
        {"disable", AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE}, {"false", AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE},
        {"default", AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE}, {"Enable", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        firstOp->runs.clear();
        secondOp->runs.clear();
        mark();
        toggle(c.value);
        if (!c.sent) {
            // The usage message appears twice because each of the two targets refuses the value
            // for itself.
            EXPECT_EQ(errorBlock(kUsage) + errorBlock(kUsage), latest()) << c.value;
            EXPECT_TRUE(firstOp->runs.empty() && secondOp->runs.empty()) << c.value;
            continue;
        }
        const ArgumentTexts expected = {{AC::ATTR_NAME_RAID1_WRITE_BUFFERING, c.sent}};
        EXPECT_EQ(expected, onlyRun(firstOp)) << c.value;
        EXPECT_EQ(expected, onlyRun(secondOp)) << c.value;
        EXPECT_EQ("", latest()) << c.value;
        EXPECT_FALSE(argumentsLeft(firstOp)) << c.value;
    }
}

// The query is checked first, while the stop flag is still clear, so the absence of runs there is
// due to the query alone.
TEST_F(Toggles, QueryListsAndTheStopFlagHoldsBackOnlyTheSwitchWords) {
    toggle("?");
    EXPECT_TRUE(firstOp->runs.empty() && secondOp->runs.empty());
    EXPECT_NE(std::string::npos, latest().find("Available options are:"));

    utils.m_stop = true;
    for (const char* value : {"enable", "disable"}) {
        mark();
        toggle(value);
        EXPECT_EQ("", latest()) << value;
        EXPECT_TRUE(firstOp->runs.empty()) << value;
        // The argument must be gone even though the perform was held back.
        EXPECT_FALSE(argumentsLeft(firstOp)) << value;
    }
    // "default" is performed in spite of the stop flag, unlike the two switch words, and still
    // cleans up its argument.
    toggle("default");
    EXPECT_EQ(1u, firstOp->runs.size());
    EXPECT_FALSE(argumentsLeft(firstOp));
}

TEST_F(Toggles, UnsupportedControllerIsReportedAndTheOtherStillChanged) {
    set(first, support2, "ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_FALSE");
    // The first controller keeps the first support attribute and has lost the second, which is
    // enough to be reported as unsupported. The loop over the targets goes on to the second
    // controller.
    toggle("enable");
    EXPECT_TRUE(firstOp->runs.empty());
    EXPECT_EQ(1u, secondOp->runs.size());
    EXPECT_NE(std::string::npos, latest().find("This operation is not supported"));
    // The error code stays at 1 although the controller handled afterwards succeeded.
    EXPECT_EQ(1, CError::errorCode());
}

TEST_F(Toggles, LeftoverParameterChangesNothing) {
    // toggle() would reset the list to a single entry, so the helper is called directly here. The
    // valid "enable" must not be carried out while an unknown name remains in the list.
    parameters({{"raid1writebuffering", "enable"}, {"bogus", ""}});
    utils.SetupAndToggle("raid1writebuffering", AC::ATTR_NAME_RAID1_WRITE_BUFFERING,
                         AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE, AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE, support,
                         supportTrue, support2, support2True, operation, kUsage);
    EXPECT_TRUE(firstOp->runs.empty() && secondOp->runs.empty());
    EXPECT_NE(std::string::npos, latest().find("\"bogus\"  See help for usage."));
}

TEST_F(Toggles, DefaultInstanceIsFoundBelowTheAttributesClass) {
    // The search starts at the root of the operation's capability tree and has to descend to the
    // instance below the attribute's class. A name with no class in the tree yields a null
    // pointer, checked further down.
    const Common::shared_ptr<Core::Capability> found =
        utils.findDefaultInstanceFor(AC::ATTR_NAME_RAID1_WRITE_BUFFERING, firstOp->getCapabilityPtr(first));
    ASSERT_TRUE(found.get());
    EXPECT_EQ(AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE, found->getValueFor(AC::ATTR_NAME_RAID1_WRITE_BUFFERING));
    EXPECT_FALSE(utils.findDefaultInstanceFor("ATTR_NAME_OTHER", firstOp->getCapabilityPtr(first)).get());
}

// ---- Timed settings -----------------------------------------------------

TEST_F(HelperSettings, PostPromptTimeoutIsCheckedByItsNumberAndSentAsTyped) {
    DevicePtr c = controller();
    RecordingPtr op = ops(c).offer(kBasic);
    const std::string usage = errorBlock("Expecting \"postprompttimeout=0|1..255|?\"");
    // The number is read leniently: " 15", "15x" and "+7" pass as 15, 15 and 7. Zero is accepted
    // solely as the exact text "0", so "00" is refused, and so are "abc" and the empty value. 255
    // is the last value in range.
    const struct {
        const char* value;
        bool sent;
    } cases[] = {{"0", true}, {"255", true}, {" 15", true}, {"15x", true}, {"+7", true},
                 {"256", false}, {"00", false}, {"abc", false}, {"", false}, {"-1", false}};
    for (const auto& c2 : cases) {
        op->runs.clear();
        mark();
        // The helper is handed a copy, and the expectation uses the table's text: " 15" must
        // arrive with its space and "15x" with its letter, not as a normalised 15.
        std::string value = c2.value;
        utils.PostPromptTimeout(c, value);
        if (c2.sent) {
            EXPECT_EQ((ArgumentTexts{{AC::ATTR_NAME_POST_PROMPT_TIMEOUT, c2.value}}), onlyRun(op)) << c2.value;
            EXPECT_EQ("", latest()) << c2.value;
        } else {
            EXPECT_TRUE(op->runs.empty()) << c2.value;
            EXPECT_EQ(usage, latest()) << c2.value;
        }
        // Holds for accepted and refused values alike.
        EXPECT_FALSE(argumentsLeft(op)) << c2.value;
    }
}

TEST_F(HelperSettings, MnpDelayTakesTheCustomProfilesBounds) {
    DevicePtr c = controller();
    CapabilityPtr tree = capRoot();
    // The bounds sit two levels down: the profile class, its custom instance, then the delay class
    // carrying 1 to 60. The helper has to reach them through the custom profile.
    CapabilityPtr custom = add(add(tree, classOf(AC::ATTR_NAME_PERFORMANCE_PROFILE)),
                               instance(AC::ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM));
    CapabilityPtr mnp = add(custom, classOf(AC::ATTR_NAME_MNP_DELAY, true,
                                            {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "60"}}));
    RecordingPtr op = ops(c).offer(kAdvanced, tree);
    const std::string usage = errorBlock("Expecting \"mnpdelay=#\" where # is between 0 and 1440 minutes");
    // 0 and 61 lie just outside the bounds. "15x" and " 15" are refused here, though the post
    // prompt timeout takes both, so the two settings do not share one parsing rule. The usage text
    // names 0 to 1440 even while the narrower bounds apply.
    for (const char* refused : {"0", "61", "15x", " 15", ""}) {
        mark();
        std::string value = refused;
        utils.MNPDelay(c, value);
        EXPECT_EQ(usage, latest()) << refused;
    }
    EXPECT_TRUE(op->runs.empty());
    // The upper bound itself is accepted.
    std::string value = "60";
    utils.MNPDelay(c, value);
    EXPECT_EQ((ArgumentTexts{{AC::ATTR_NAME_MNP_DELAY, "60"}}), onlyRun(op));

    mark();
    value = "?";
    utils.MNPDelay(c, value);
    // The query prints the bounds from the tree, and the run count stays at the one perform made
    // before.
    EXPECT_NE(std::string::npos, latest().find("   Range: 1-60\n\n"));
    EXPECT_EQ(1u, op->runs.size());
}

TEST_F(HelperSettings, MnpDelayWithoutAProfileOffersZeroTo1440) {
    DevicePtr c = controller();
    // No tree is offered, so there is no custom profile to read and the helper falls back to 0 to
    // 1440.
    RecordingPtr op = ops(c).offer(kAdvanced);
    std::string value = "?";
    utils.MNPDelay(c, value);
    EXPECT_EQ("Available options are:\n   Range: 0-1440\n\n", latest());
    // Both ends of the fallback range are valid. With 1441 refused afterwards, exactly two runs
    // remain, and the second one carries 1440.
    for (const char* accepted : {"0", "1440"}) {
        value = accepted;
        utils.MNPDelay(c, value);
    }
    value = "1441";
    utils.MNPDelay(c, value);
    ASSERT_EQ(2u, op->runs.size());
    EXPECT_EQ("1440", op->runs[1][0].second);
}

TEST_F(HelperSettings, TimedSettingsUnderTheStopFlagLeaveNoArgument) {
    DevicePtr c = controller();
    RecordingPtr basic = ops(c).offer(kBasic);
    RecordingPtr advanced = ops(c).offer(kAdvanced);
    utils.m_stop = true;
    // 30 is valid for both settings, so the stop flag is the one thing that can hold them back.
    std::string value = "30";
    utils.PostPromptTimeout(c, value);
    utils.MNPDelay(c, value);
    EXPECT_TRUE(basic->runs.empty() && advanced->runs.empty());
    EXPECT_FALSE(argumentsLeft(basic) || argumentsLeft(advanced));
    EXPECT_EQ("", latest());
    // Without the operation, also for a query, only the not-supported report.
    DevicePtr bare = controller();
    // The stop flag is still set here, and the missing operation is reported nevertheless.
    value = "?";
    utils.PostPromptTimeout(bare, value);
    EXPECT_NE(std::string::npos, latest().find("This operation is not supported"));
}

// ---- Surface scan -------------------------------------------------------

TEST_F(HelperSettings, SurfaceScanRulesDecideWhatIsSentTogether) {
    // This controller allows up to 4 parallel scans, while plain lacks both attributes. The two
    // show that the count rules depend on the controller and the mode and delay rules do not need
    // parallel support to be set here.
    DevicePtr c = controller({{AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, AC::ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE},
                              {AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT, "4"}});
    DevicePtr plain = controller();
    RecordingPtr op = ops(c).offer(kBasic);
    RecordingPtr plainOp = ops(plain).offer(kBasic);
    const std::string aggressive = AC::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE;
    const std::string extended = AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED;
    const std::string countName = AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT;
    const std::string no = AC::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE;
    const std::string delayUsage = "Expecting \"surfacescandelay=0|1..30|?\"";
    // A delay is sent multiplied by ten, so "3" goes out as "30". Mode "high" sends 1 and
    // "disable" sends 0 in its place, and neither accepts a delay, while "idle" requires one. With
    // all three texts empty the operation still runs, without arguments. Delays are read strictly:
    // "00" and " 5" are refused, and 31 is past the limit. A count on the plain controller refuses
    // the whole request, its mode included.
    const struct {
        bool parallel;
        const char* mode;
        const char* delay;
        const char* count;
        ArgumentTexts sent;
        std::string error;  // logged instead of sending
    } cases[] = {
        {true, "high", "", "", {{aggressive, AC::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE}, {extended, "1"}}, ""},
        {true, "disable", "", "", {{aggressive, no}, {extended, "0"}}, ""},
        {true, "idle", "3", "", {{aggressive, no}, {extended, "30"}}, ""},
        {true, "", "3", "", {{extended, "30"}}, ""},
        {true, "", "0", "", {{extended, "0"}}, ""},
        {true, "", "", "4", {{countName, "4"}}, ""},
        {true, "", "", "", {}, ""},
        {true, "", "31", "", {}, delayUsage},
        {true, "", "00", "", {}, delayUsage},
        {true, "", " 5", "", {}, delayUsage},
        {true, "idle", "", "", {}, "When setting the surface scan mode to idle, a surface scan delay must also be specified."},
        {true, "high", "0", "", {}, "When setting the surface scan mode to disable or high, a surface scan delay cannot be specified."},
        {true, "Idle", "", "", {}, "Invalid parameters."},
        {true, "high", "", "0", {}, "Expecting \"parallelsurfacescancount=1..4|?\""},
        {true, "high", "", "5", {}, "Expecting \"parallelsurfacescancount=1..4|?\""},
        {false, "disable", "", "1", {}, "Parallel surface scan is not supported."},
        {false, "", "", "?", {}, "Parallel surface scan is not supported."},
    };
    for (const auto& k : cases) {
        // Cases marked as not parallel run against the plain controller, whose operation records
        // its runs separately.
        RecordingPtr target = k.parallel ? op : plainOp;
        target->runs.clear();
        mark();
        std::string mode = k.mode, delay = k.delay, count = k.count;
        utils.SetSurfaceScan(k.parallel ? c : plain, mode, delay, count);
        const std::string label = std::string(k.mode) + "/" + k.delay + "/" + k.count;
        // An empty error text marks a case that must send, so the row with no settings at all
        // expects one run with an empty argument list.
        if (k.error.empty()) {
            EXPECT_EQ(k.sent, onlyRun(target)) << label;
            EXPECT_EQ("", latest()) << label;
        } else {
            EXPECT_TRUE(target->runs.empty()) << label;
            EXPECT_EQ(errorBlock(k.error), latest()) << label;
        }
        EXPECT_FALSE(argumentsLeft(target)) << label;
        // The helper receives these strings as variables; mode and delay must come back unchanged,
        // without the tenfold value written into them.
        EXPECT_EQ(k.mode, mode);
        EXPECT_EQ(k.delay, delay);
    }
}

TEST_F(HelperSettings, SurfaceScanQueriesSendNothingButTheStopFlagHoldsNothingBack) {
    // Parallel scanning is supported but no maximum is given, so the count query offers a range of
    // one, shown as [1..1].
    DevicePtr c = controller({{AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, AC::ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE}});
    RecordingPtr op = ops(c).offer(kBasic);
    // One "?" in any of the three places turns the call into a query: the "high" beside it in the
    // last two rows must not be sent.
    const struct {
        const char* mode;
        const char* delay;
        const char* count;
        const char* shown;
    } queries[] = {
        {"?", "", "", "There are no options currently available."},
        {"high", "?", "", "There are no options currently available."},
        {"high", "", "?", "\nAvailable options are:\n   [1..1]\n\n"},
    };
    for (const auto& q : queries) {
        mark();
        std::string mode = q.mode, delay = q.delay, count = q.count;
        utils.SetSurfaceScan(c, mode, delay, count);
        EXPECT_NE(std::string::npos, latest().find(q.shown)) << latest();
        EXPECT_FALSE(argumentsLeft(op));
    }
    EXPECT_TRUE(op->runs.empty());
    // The surface scan is sent whatever the object's stop flag says.
    utils.m_stop = true;
    // All three settings are covered by one perform: "high" supplies both the mode and the delay
    // argument, and a count of 1 is within the range shown above.
    std::string mode = "high", delay, count = "1";
    utils.SetSurfaceScan(c, mode, delay, count);
    // Mode, delay and count arrive in this order within a single run, even with the stop flag set;
    // the timed settings and the switch words send nothing in that state.
    EXPECT_EQ((ArgumentTexts{{AC::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, AC::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE},
                             {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "1"},
                             {AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, "1"}}),
              onlyRun(op));
    EXPECT_FALSE(argumentsLeft(op));
}

} // namespace
