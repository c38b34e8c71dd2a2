// The last step of building an operation page, per operation name: hidden
// controls, prompts, control types, trimmed values, folded choices and
// pop-ups, on hand-built pages.

#include "browsing/operations/SALFinalCustomizations.h"
#include "browsing/operations/SALOperationHandler.h"
#include "browsing/operations/SALRaidCachePolicyMerger.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/browsing/operations/PageBuilder.h"

namespace {

using namespace PageBuilder;
using BrowsingTree::DevicePtr;

// One call of the customization step with its expected outcome. The step changes the page behind
// the pointer, so two cases must not share a page.
struct Case {
    const char* operation;
    Attributes device; // attributes of the handler's device
    VEKSAL::DetailsPtr page;
    std::string controls;    // the page's controls afterwards
    std::string displayType; // the page's display type afterwards
};

// Runs the cases one after another, each on a device of its own, so attributes from one case
// cannot leak into the next.
void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // The device starts as an array controller. The attributes of the case are received
        // afterwards, so a case may even replace the type, as the one for a physical drive does.
        DevicePtr device = TestKinds::plain("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "device");
        for (const auto& attribute : c.device)
            device->Receive(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
        VEKSAL_PRIVATE::_SALFinalCustomizations(c.operation, device, c.page);
        // In the expected text, square brackets hold a control's display type, round ones its
        // prompt, braces its attributes and angle brackets its values. Braces that open with a
        // value and a colon hold the child controls of that value. The bare word "hidden" is a
        // different mark from the display type [HIDDEN], and the two are not interchangeable.
        EXPECT_EQ(text(c.page->controls), c.controls) << c.operation;
        EXPECT_EQ(c.page->displayType, c.displayType) << c.operation;
    }
}

// Controllers that support this keep the rebuild priority control as it was built; on others it
// becomes a vertical slider.
const char* const kRapid = "ATTR_NAME_RAPID_REBUILD_SUPPORTED";

TEST(FinalCustomizations, ControllerSettings) {
    // Builds a new page on each call, because the first case alters the page it is given and the
    // second must start from an untouched one.
    auto parameters = []() {
        return page("OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS",
                    {control("ATTR_NAME_POST_PROMPT_TIMEOUT"), control("ATTR_NAME_SURFACE_ANALYSIS_DELAY"),
                     control("ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED"), control("ATTR_NAME_CACHE_RATIO_READ_PERCENT"),
                     control("ATTR_NAME_REBUILD_PRIORITY"), control("ATTR_NAME_EXPAND_PRIORITY")});
    };
    // A page without the extended delay. The plain delay is hidden just when the extended one is
    // there to take its place, so here it must stay visible.
    VEKSAL::DetailsPtr shortDelay = page("OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS",
                                         {control("ATTR_NAME_SURFACE_ANALYSIS_DELAY")});
    // The same control can be treated differently per operation: the cache ratio is a hidden
    // slider among the controller parameters but a visible cache slider for the array accelerator.
    // The prompt for the unique id is also set on child controls, as the one below array "A"
    // shows. Rapid rebuild support changes the rebuild priority alone, and the expand priority is
    // a vertical slider in both cases. The last case has a control below one of the same name, and
    // both get the prompt.
    run({
        {"OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", {}, parameters(),
         "ATTR_NAME_POST_PROMPT_TIMEOUT hidden; ATTR_NAME_SURFACE_ANALYSIS_DELAY hidden; "
         "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED {CONTROL_TYPE=CSurfaceAnalysis}; "
         "ATTR_NAME_CACHE_RATIO_READ_PERCENT hidden {CONTROL_TYPE=Slider}; "
         "ATTR_NAME_REBUILD_PRIORITY {CONTROL_TYPE=VertSlider}; ATTR_NAME_EXPAND_PRIORITY {CONTROL_TYPE=VertSlider}",
         "NORMAL"},
        {"OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", {{kRapid, "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"}}, parameters(),
         "ATTR_NAME_POST_PROMPT_TIMEOUT hidden; ATTR_NAME_SURFACE_ANALYSIS_DELAY hidden; "
         "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED {CONTROL_TYPE=CSurfaceAnalysis}; "
         "ATTR_NAME_CACHE_RATIO_READ_PERCENT hidden {CONTROL_TYPE=Slider}; "
         "ATTR_NAME_REBUILD_PRIORITY; ATTR_NAME_EXPAND_PRIORITY {CONTROL_TYPE=VertSlider}",
         "NORMAL"},
        {"OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", {}, shortDelay, "ATTR_NAME_SURFACE_ANALYSIS_DELAY", "NORMAL"},
        {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", {},
         page("", {control("ATTR_NAME_WAIT_FOR_CACHE_ROOM"),
                   control("ATTR_NAME_ARRAY", {"A"}, {}, {{"A", controls({control("ATTR_NAME_UNIQUE_ID")})}}),
                   control("ATTR_NAME_UNIQUE_ID"), control("ATTR_NAME_CACHE_RATIO_READ_PERCENT"),
                   control("ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE")}),
         "ATTR_NAME_WAIT_FOR_CACHE_ROOM hidden; ATTR_NAME_ARRAY <A> {A: ATTR_NAME_UNIQUE_ID(STR_MSG_SEL_ARRAY_ACC)}; "
         "ATTR_NAME_UNIQUE_ID(STR_MSG_SEL_ARRAY_ACC); ATTR_NAME_CACHE_RATIO_READ_PERCENT {CONTROL_TYPE=CacheSlider}; "
         "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE {CONTROL_TYPE=BypassThresholdSlider}",
         "NORMAL"},
        {"OPERATION_WRITE_ENABLE_QR_SSD_PATHORA", {},
         page("", {control("ATTR_NAME_ARRAY_ACCELERATOR"), control("ATTR_NAME_ACCELERATION_MODE")}),
         "ATTR_NAME_ARRAY_ACCELERATOR hidden; ATTR_NAME_ACCELERATION_MODE hidden", "NORMAL"},
        {"OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL", {}, page("", {control("ATTR_NAME_HBA_MODE", {"ON", "OFF"})}),
         "ATTR_NAME_HBA_MODE[HIDDEN] <ON,OFF>", "POPUP"},
        {"OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL", {},
         page("", {control("ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", {"P"}, {},
                           {{"P", controls({control("ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL")})}})}),
         "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL(STR_LABEL_DISCOVERY_PROTOCOL) <P> "
         "{P: ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL(STR_LABEL_DISCOVERY_PROTOCOL)}",
         "NORMAL"},
    });
}

// Checks the latency remap by itself on single controls, then the whole page for controllers with
// and without the attribute that keeps the repair policy visible.
TEST(FinalCustomizations, AdvancedParametersRemapLatencyAndHideRepairUnderProfiles) {
    const std::string low = "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250";
    const std::string mid = "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50";
    const std::string def = "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT";
    // The expected index is the position in the new value list, which is default, low, middle: 0,
    // 1 and 2.
    struct Remap {
        std::string current;
        std::string value, index;
    } remaps[] = {{low, low, "1"},
                  {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100", low, "1"},
                  {mid, mid, "2"},
                  {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30", mid, "2"},
                  {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10", mid, "2"},
                  {"", def, "0"},
                  {"OTHER", def, "0"}};
    // Seven starting values fold into three. 250 and 100 end at low, 50, 30 and 10 at middle, and
    // an empty or unknown value at the default.
    for (const Remap& r : remaps) {
        // Starts with four values and index 3, which would lie beyond the three new values, so an
        // index left unchanged would show.
        VEKSAL::OperationControl latency = control("L", {"A", "B", "C", "D"},
                                                   {{"CURRENT_VALUE", r.current}, {"CURRENT_VALUE_INDEX", "3"},
                                                    {"DEFAULT_VALUE", "D"}});
        VEKSAL_PRIVATE::_SALRemapLatencyControl(latency);
        EXPECT_EQ(text(latency), "L {CURRENT_VALUE=" + r.value + ",CURRENT_VALUE_INDEX=" + r.index +
                                     ",DEFAULT_VALUE=D} <" + def + "," + low + "," + mid + ">")
            << r.current;
    }
    VEKSAL::OperationControl bare = control("L", {"A"});
    VEKSAL_PRIVATE::_SALRemapLatencyControl(bare);
    // The value list is replaced in any case, but a control without a current value does not gain
    // one, nor an index.
    EXPECT_EQ(text(bare), "L <" + def + "," + low + "," + mid + ">");

    // The delay and the repair policy occur both at the top of the page and below a profile, so
    // the test can tell whether a rule applies to a nested control, to a top one or to both.
    auto advanced = []() {
        return page("", {control("ATTR_NAME_RAID1_WRITE_BUFFERING"),
                         control("ATTR_NAME_PERFORMANCE_PROFILE",
                                 {"ATTR_VALUE_PERFORMANCE_PROFILE_VOD", "ATTR_VALUE_PERFORMANCE_PROFILE_OTHER"}, {},
                                 {{"ATTR_VALUE_PERFORMANCE_PROFILE_VOD",
                                   controls({control("ATTR_NAME_MNP_DELAY"),
                                             control("ATTR_NAME_INCONSISTENCY_REPAIR_POLICY")})},
                                  {"ATTR_VALUE_PERFORMANCE_PROFILE_OTHER",
                                   controls({control("ATTR_NAME_MNP_DELAY", {}, {{"RangeLabel", "X"}})})}}),
                         control("ATTR_NAME_MNP_DELAY"), control("ATTR_NAME_INCONSISTENCY_REPAIR_POLICY")});
    };
    // Ends right after the name of the nested repair policy, so that a case can add " hidden"
    // there or leave it out before joining the rest.
    const std::string profile = "ATTR_NAME_PERFORMANCE_PROFILE <ATTR_VALUE_PERFORMANCE_PROFILE_VOD,"
                                "ATTR_VALUE_PERFORMANCE_PROFILE_OTHER> {ATTR_VALUE_PERFORMANCE_PROFILE_VOD: "
                                "ATTR_NAME_MNP_DELAY {CONTROL_TYPE=RangeInput,RangeLabel=STR_NOTE_VALID_RANGE_MINUTES}; "
                                "ATTR_NAME_INCONSISTENCY_REPAIR_POLICY";
    // The delay that already has a range label keeps it and gets no control type, while the one at
    // the top gets both. The repair policy at the end is the one outside the profiles, and it
    // stays visible in both cases.
    const std::string rest = "} {ATTR_VALUE_PERFORMANCE_PROFILE_OTHER: ATTR_NAME_MNP_DELAY {RangeLabel=X}}; "
                             "ATTR_NAME_MNP_DELAY {CONTROL_TYPE=RangeInput,RangeLabel=STR_NOTE_VALID_RANGE_MINUTES}; "
                             "ATTR_NAME_INCONSISTENCY_REPAIR_POLICY";
    // The two cases differ in one word: the repair policy below the profile is hidden, unless the
    // device reports the supported attribute as true. The write buffering control is hidden either
    // way.
    run({
        {"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", {}, advanced(),
         "ATTR_NAME_RAID1_WRITE_BUFFERING hidden; " + profile + " hidden" + rest, "NORMAL"},
        {"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS",
         {{"ATTR_NAME_IS_ZAR_SUPPORTED", "ATTR_VALUE_IS_ZAR_SUPPORTED_TRUE"}}, advanced(),
         "ATTR_NAME_RAID1_WRITE_BUFFERING hidden; " + profile + rest, "NORMAL"},
    });
}

// Many of these operations use the same control name for their selector, so the prompt has to come
// from the operation and, for moving and replacing, from the chosen type as well.
TEST(FinalCustomizations, ArraysAndLogicalDrives) {
    const char* const id = "ATTR_NAME_UNIQUE_ID";
    // Takes the limits as texts, the form in which the control stores them. The selector has six
    // values, and that count enters into the expected limits.
    auto shrink = [id](const char* low, const char* high) {
        return page("", {control("ATTR_NAME_SHRINK_TYPE", {"S"}, {},
                                 {{"S", controls({control(id, {"1", "2", "3", "4", "5", "6"},
                                                          {{"MINIMUM_SELECTION", low}, {"MAXIMUM_SELECTION", high}})})}})});
    };
    // Expected text for the shrink page. Apart from the limits it is the same in each shrink case:
    // the type is hidden, the selector gets its prompt and all six values stay.
    auto limits = [](const char* low, const char* high) {
        return std::string("ATTR_NAME_SHRINK_TYPE[HIDDEN] <S> {S: ATTR_NAME_UNIQUE_ID(STR_MSG_SEL_PDRIVE_FOR_SHRINK) "
                           "{MINIMUM_SELECTION=") +
               low + ",MAXIMUM_SELECTION=" + high + "} <1,2,3,4,5,6>}";
    };
    const char* const newArray = "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY";
    // Shrinking mirrors the limits within the six values: the new minimum is 6 minus the old
    // maximum, the new maximum 6 minus the old minimum. 2..5 becomes 1..4, while 2..4, 1..5 and
    // 3..3 map onto themselves, so the 2..5 case is the one that proves the mirroring. For 0..9
    // the minimum would be -3 and is held to 0. Moving and replacing ask for a new array or a
    // destination array by type. With two overprovisioning values the choice is set to true, and
    // with a single value it is left alone.
    run({
        {"OPERATION_WRITE_MANAGE_SPARE_DRIVE", {}, page("", {control(id)}), "ATTR_NAME_UNIQUE_ID(STR_MSG_SEL_SPARES)",
         "NORMAL"},
        {"OPERATION_WRITE_HEAL_ARRAY", {}, page("", {control(id)}), "ATTR_NAME_UNIQUE_ID(STR_PDRIVE_SELECT_FOR_HEAL_ARRAY)",
         "NORMAL"},
        {"OPERATION_WRITE_EXPAND_ARRAY", {}, page("", {control("ATTR_NAME_EXPAND_TYPE", {"E"}), control(id)}),
         "ATTR_NAME_EXPAND_TYPE[HIDDEN] <E>; ATTR_NAME_UNIQUE_ID(STR_MSG_SEL_PDRIVES_FOR_EXPAND)", "NORMAL"},
        {"OPERATION_WRITE_SHRINK_ARRAY", {}, shrink("2", "4"), limits("2", "4"), "NORMAL"},
        {"OPERATION_WRITE_SHRINK_ARRAY", {}, shrink("1", "5"), limits("1", "5"), "NORMAL"},
        {"OPERATION_WRITE_SHRINK_ARRAY", {}, shrink("3", "3"), limits("3", "3"), "NORMAL"},
        {"OPERATION_WRITE_SHRINK_ARRAY", {}, shrink("2", "5"), limits("1", "4"), "NORMAL"},
        // Limits beyond the six values are held to 0..6.
        {"OPERATION_WRITE_SHRINK_ARRAY", {}, shrink("0", "9"), limits("0", "6"), "NORMAL"},
        {"OPERATION_WRITE_MOVE_LOGICAL_DRIVE", {},
         page("", {control("ATTR_NAME_MOVE_TYPE", {"ATTR_VALUE_MOVE_TYPE_NEW_ARRAY"}), control(id)}),
         "ATTR_NAME_MOVE_TYPE[HIDDEN] <ATTR_VALUE_MOVE_TYPE_NEW_ARRAY>; ATTR_NAME_UNIQUE_ID(STR_CREATE_NEW_ARRAY)", "NORMAL"},
        {"OPERATION_WRITE_MOVE_LOGICAL_DRIVE", {}, page("", {control("ATTR_NAME_MOVE_TYPE", {"OLD"}), control(id)}),
         "ATTR_NAME_MOVE_TYPE[HIDDEN] <OLD>; ATTR_NAME_UNIQUE_ID(STR_SEL_DEST_ARRAY) {CONTROL_TYPE=SingleDeviceSelector}",
         "NORMAL"},
        {"OPERATION_WRITE_REPLACE_ARRAY", {},
         page("", {control("ATTR_NAME_REPLACE_TYPE", {newArray, "OLD"}, {},
                           {{newArray, controls({control(id)})}, {"OLD", controls({control(id), control(id)})}})}),
         std::string("ATTR_NAME_REPLACE_TYPE <") + newArray + ",OLD> {" + newArray +
             ": ATTR_NAME_UNIQUE_ID(STR_CREATE_NEW_ARRAY)} {OLD: ATTR_NAME_UNIQUE_ID(STR_SEL_DEST_ARRAY) "
             "{CONTROL_TYPE=SingleDeviceSelector}; ATTR_NAME_UNIQUE_ID(STR_SEL_DEST_ARRAY)}",
         "NORMAL"},
        {"OPERATION_WRITE_SPLIT_ARRAY", {}, page("", {control(id), control("ATTR_NAME_HIDE_BACKUP_VOLUME")}),
         "ATTR_NAME_UNIQUE_ID hidden; ATTR_NAME_HIDE_BACKUP_VOLUME hidden", "POPUP"},
        {"OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", {}, page("", {control(id), control("ATTR_NAME_HIDE_BACKUP_VOLUME")}),
         "ATTR_NAME_UNIQUE_ID hidden; ATTR_NAME_HIDE_BACKUP_VOLUME", "POPUP"},
        {"OPERATION_WRITE_JOIN_ARRAY", {},
         page("", {control(id, {"A", "B"}, {}, {{"A", controls({control("X")})}, {"B", controls({control("Y")})}}),
                   control("ATTR_NAME_EXPOSE_JOIN_VOLUME")}),
         "ATTR_NAME_UNIQUE_ID[HIDDEN] <A,B> {A: X[HIDDEN]} {B: Y}; ATTR_NAME_EXPOSE_JOIN_VOLUME[HIDDEN]", "NORMAL"},
        {"OPERATION_WRITE_SET_BOOT_VOLUME", {}, page("", {control("ATTR_NAME_BOOT_VOLUME_PRECEDENCE")}),
         "ATTR_NAME_BOOT_VOLUME_PRECEDENCE {CONTROL_TYPE=BootVolumeSelector}", "NORMAL"},
        {"OPERATION_WRITE_EXTEND_LOGICAL_DRIVE", {}, page("", {control("ATTR_NAME_USEABLE_BLOCKS")}),
         "ATTR_NAME_USEABLE_BLOCKS hidden", "NORMAL"},
        {"OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE", {},
         page("", {control("ATTR_NAME_RAID", {"R"}, {}, {{"R", controls({control("ATTR_NAME_STRIPE_SIZE")})}})}),
         "ATTR_NAME_RAID <R> {R: ATTR_NAME_STRIPE_SIZE hidden}", "NORMAL"},
        {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", {},
         page("", {control("ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED", {"F", "T"},
                           {{"CURRENT_VALUE", "F"}, {"CURRENT_VALUE_INDEX", "1"}, {"DEFAULT_VALUE", "F"},
                            {"DEFAULT_VALUE_INDEX", "1"}}),
                   control("ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME", {"V"}, {},
                           {{"ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE",
                             controls({control("ATTR_NAME_ENCRYPTION_PASSWORD"), control("ATTR_NAME_ENCRYPTION_PASSWORD")})}})}),
         "ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED {CURRENT_VALUE=ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE,"
         "CURRENT_VALUE_INDEX=0,DEFAULT_VALUE=ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE,DEFAULT_VALUE_INDEX=0} "
         "<F,T>; ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME <V> {ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE: "
         "ATTR_NAME_ENCRYPTION_PASSWORD(STR_CRYPTO_PASSWORD); ATTR_NAME_ENCRYPTION_PASSWORD}",
         "NORMAL"},
        {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", {},
         page("", {control("ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED", {"T"}, {{"CURRENT_VALUE_INDEX", "0"}})}),
         "ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED {CURRENT_VALUE_INDEX=0} <T>", "NORMAL"},
        {"OPERATION_WRITE_DELETE_ARRAY", {}, page("", {control(id, {"A"})}), "ATTR_NAME_UNIQUE_ID <A>", "POPUP"},
    });
}

// Covers pages that shrink to one remaining choice, pages that turn into pop-ups, and the
// encryption mode, whose choices are folded together with a nested control.
TEST(FinalCustomizations, Encryption) {
    const char* const enabled = "ATTR_NAME_ENCRYPTION_ENABLED";
    // For the encryption mode, a nested mixed-volumes control turns two choices into three:
    // enabled with plaintext, enabled without, and disabled. The former current value "T" becomes
    // the one without plaintext at index 1, and the nested control is hidden below the first
    // choice. Without that nested control both choices stay as they are. A setup type with a
    // single value is hidden. The recovery question becomes a hint with its angle brackets
    // escaped. A volatile key action gets its first value as the current one unless it already has
    // a default.
    run({
        {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE", {}, page("", {control("ATTR_NAME_ENCRYPTION_FWLOCK_ACTION")}),
         "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION hidden", "POPUP"},
        {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP", {},
         page("", {control("ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD")}),
         "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD hidden", "POPUP"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION", {},
         page("", {control(enabled, {"ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
                           {{"CURRENT_VALUE", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}},
                           {{"ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", controls({control("C")})}})}),
         "ATTR_NAME_ENCRYPTION_ENABLED {CURRENT_VALUE=ATTR_VALUE_ENCRYPTION_ENABLED_TRUE} "
         "<ATTR_VALUE_ENCRYPTION_ENABLED_TRUE> {ATTR_VALUE_ENCRYPTION_ENABLED_TRUE: C}",
         "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION", {}, page("", {control(enabled, {"T", "F"})}),
         "ATTR_NAME_ENCRYPTION_ENABLED hidden <T,F>", "POPUP"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE", {},
         page("", {control(enabled, {"T", "F"}, {{"CURRENT_VALUE", "T"}, {"CURRENT_VALUE_INDEX", "0"}},
                           {{"T", controls({control("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", {"Y", "N"})})}}),
                   control("ATTR_NAME_ENCRYPTION_SETUP_TYPE", {"ONLY"})}),
         "ATTR_NAME_ENCRYPTION_ENABLED {CURRENT_VALUE=STR_ENCRYPTION_ENABLED_WITHOUT_PLAINTEXT,CURRENT_VALUE_INDEX=1} "
         "<STR_ENCRYPTION_ENABLED_WITH_PLAINTEXT,STR_ENCRYPTION_ENABLED_WITHOUT_PLAINTEXT,STR_ENCRYPTION_DISABLED> "
         "{STR_ENCRYPTION_ENABLED_WITH_PLAINTEXT: ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED hidden <Y,N>} "
         "{STR_ENCRYPTION_ENABLED_WITHOUT_PLAINTEXT: ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED <Y,N>}; "
         "ATTR_NAME_ENCRYPTION_SETUP_TYPE[HIDDEN] <ONLY>",
         "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE", {},
         page("", {control(enabled, {"T", "F"}), control("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", {"A", "B"})}),
         "ATTR_NAME_ENCRYPTION_ENABLED <T,F>; ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED <A,B>", "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD", {{"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", "pet<dog>"}},
         page("", {control("ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER")}),
         "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER {Hint=pet&lt;dog&gt;,CONTROL_TYPE=TextBoxWithPrompt}", "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", {},
         page("", {control("ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE", {"Y"}, {},
                           {{"Y", controls({control("ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS"),
                                            control("OTHER")})}})}),
         "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE <Y> {Y: ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS "
         "{CONTROL_TYPE=RangeInput,RangeLabel=STR_SIDENOTE_CACHE_RETRY_ATTEMPTS}; OTHER}",
         "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER", {},
         page("", {control("ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE",
                           {"ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO", "ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER"},
                           {{"CURRENT_VALUE", "ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO"}})}),
         "ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE {CURRENT_VALUE=ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER} "
         "<ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER>",
         "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", {},
         page("", {control("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                           {"ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE",
                            "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
                           {{"CURRENT_VALUE", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}})}),
         "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED(STR_CHANGE_KEY_MANAGEMENT_MODE_TO) "
         "{CURRENT_VALUE=ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE} <ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE>",
         "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_ENCODE", {}, page("", {}), "", "POPUP"},
        {"OPERATION_WRITE_SET_ENCRYPTION_REKEY", {},
         page("", {control("ATTR_NAME_ENCRYPTION_PASSWORD"), control("ATTR_NAME_UNIQUE_ID")}),
         "ATTR_NAME_ENCRYPTION_PASSWORD(STR_CRYPTO_PASSWORD); ATTR_NAME_UNIQUE_ID(STR_MSG_SEL_LUN_ENCODE)", "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", {}, page("", {control("ATTR_NAME_VOLATILE_KEY_ACTION", {"K", "L"})}),
         "ATTR_NAME_VOLATILE_KEY_ACTION {CURRENT_VALUE=K,CURRENT_VALUE_INDEX=0} <K,L>", "NORMAL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", {},
         page("", {control("ATTR_NAME_VOLATILE_KEY_ACTION", {"K", "L"}, {{"DEFAULT_VALUE", "L"}})}),
         "ATTR_NAME_VOLATILE_KEY_ACTION {DEFAULT_VALUE=L} <K,L>", "NORMAL"},
        // The handler's device here is a controller: the targets stay.
        {"OPERATION_READ_REFRESH_SED_SECURITY_STATUS", {}, page("", {control("ATTR_NAME_SED_REFRESH_TARGETS")}),
         "ATTR_NAME_SED_REFRESH_TARGETS", "NORMAL"},
        {"OPERATION_READ_REFRESH_SED_SECURITY_STATUS", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}},
         page("", {control("ATTR_NAME_SED_REFRESH_TARGETS")}), "ATTR_NAME_SED_REFRESH_TARGETS[HIDDEN]", "POPUP"},
    });
}

// Names are compared exactly: the lower-case spelling leaves the page NORMAL, while the same name
// in capitals makes it a pop-up in an earlier test.
TEST(FinalCustomizations, UnknownNamesAndLetterCaseChangeNothing) {
    for (const char* name : {"OPERATION_WRITE_UNKNOWN", "operation_write_delete_array", ""}) {
        VEKSAL::DetailsPtr details = page(name, {control("ATTR_NAME_UNIQUE_ID", {"A"})});
        // The device pointer is empty here, so a name that matches no rule has to pass through
        // without the device being used.
        VEKSAL_PRIVATE::_SALFinalCustomizations(name, DevicePtr(), details);
        EXPECT_EQ(text(details->controls), "ATTR_NAME_UNIQUE_ID <A>");
        EXPECT_EQ(details->displayType, "NORMAL");
    }
}

// Calls the merger directly on three controls: a full one, one whose policy has no values, and one
// without any children.
TEST(RaidCachePolicyMerger, EveryPolicyAndRaidPairBecomesOneSortedValue) {
    const char* const policy = "ATTR_NAME_CACHE_WRITE_POLICY";
    // R1 offers two policies, R5 one and R0 none. The policy default of R5 is "WT", which differs
    // from its single value, so the merged default shows where its policy part comes from.
    VEKSAL::OperationControl raid =
        control("ATTR_NAME_RAID", {"R1", "R5", "R0"}, {{"DEFAULT_VALUE", "R5"}, {"CONTROL_TYPE", "X"}},
                {{"R1", controls({control("SIZE"), control(policy, {"WT", "WB"}, {{"DEFAULT_VALUE", "WB"}})})},
                 {"R5", controls({control(policy, {"WB"}, {{"DEFAULT_VALUE", "WT"}})})},
                 {"R0", controls({control("SIZE")})}});
    // Set to an unusual text to show that the merger renames the control but keeps its display
    // type.
    raid.displayType = "SPECIAL";
    VEKSAL_PRIVATE::LocalMerger().MergeRaidCachePolicyControls(raid);
    // Values are named policy_WITH_raid and sorted as text, so both WB entries precede WT. The
    // child lists keep their own order: the first policy of a raid level takes over its list, with
    // the policy control hidden, and a further one such as WB_WITH_R1 is appended at the end
    // without the policy control. R0 has no policy, so its list lands under an empty key and adds
    // no value. The default joins the policy default of R5 with the raid default R5.
    EXPECT_EQ(text(raid), "STR_RAID_AND_CACHE_WRITE_POLICY[SPECIAL] {DEFAULT_VALUE=WT_WITH_R5,CONTROL_TYPE=X} "
                          "<WB_WITH_R1,WB_WITH_R5,WT_WITH_R1> "
                          "{WT_WITH_R1: SIZE; ATTR_NAME_CACHE_WRITE_POLICY hidden {DEFAULT_VALUE=WB} <WT,WB>} "
                          "{WB_WITH_R5: ATTR_NAME_CACHE_WRITE_POLICY hidden {DEFAULT_VALUE=WT} <WB>} "
                          "{: SIZE} {WB_WITH_R1: SIZE}");
    // Without any policy child: no values, the joiner before the RAID default.
    VEKSAL::OperationControl plainRaid = control("ATTR_NAME_RAID", {"R0"}, {{"DEFAULT_VALUE", "R0"}},
                                                 {{"R0", controls({control(policy)})}});
    VEKSAL_PRIVATE::LocalMerger().MergeRaidCachePolicyControls(plainRaid);
    // The policy control stays visible here, since it had no value to take over the list.
    EXPECT_EQ(text(plainRaid), "STR_RAID_AND_CACHE_WRITE_POLICY {DEFAULT_VALUE=_WITH_R0} {: ATTR_NAME_CACHE_WRITE_POLICY}");
    VEKSAL::OperationControl empty = control("ATTR_NAME_RAID", {"R0"});
    VEKSAL_PRIVATE::LocalMerger().MergeRaidCachePolicyControls(empty);
    // With no children and no default, the control ends up with the new name alone: the old value
    // R0 is gone and no default is added.
    EXPECT_EQ(text(empty), "STR_RAID_AND_CACHE_WRITE_POLICY");
}

// Adds nothing to the tree fixture but a suite name of its own. The test needs the tree because
// the caching version is set on the manager's master device, which the hand-built pages lack.
class CachingLogicalDrive : public BrowsingTree::Tree {};

// Runs the same page through the step twice, with the version attribute as the sole difference
// between the runs.
TEST_F(CachingLogicalDrive, RaidChoicesMergeUnlessTheControllerCachesInItsFirstVersion) {
    // The raid control sits one level below the volume to cache and the policy one level below the
    // raid level, so the merge must work on a nested control. The function builds a new page per
    // call because the step changes it in place.
    auto build = []() {
        return page("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
                    {control("ATTR_NAME_PRIMARY_LUN_TO_CACHE", {"LD1"}, {},
                             {{"LD1", controls({control("ATTR_NAME_RAID", {"R1"}, {},
                                                        {{"R1", controls({control("ATTR_NAME_CACHE_WRITE_POLICY", {"WB"}),
                                                                          control("ATTR_NAME_USEABLE_BLOCKS")})}})})}})});
    };
    // Selecting the controller makes it the master, which the next statement relies on when it
    // sets the version there.
    ASSERT_TRUE(manager().SelectDevice(id(a)));
    BrowsingTree::Tree::manager().master()->Receive(
        Core::Attribute("ATTR_NAME_SSD_CACHING_VERSION", Core::AttributeValue(std::string("2"))));
    VEKSAL::DetailsPtr merged = build();
    VEKSAL_PRIVATE::_SALFinalCustomizations("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", a, merged);
    // With version "2" the raid control is replaced by the merged one. R1 and its single policy WB
    // become WB_WITH_R1, and the policy control below it is hidden because the merged value
    // already states the policy.
    EXPECT_EQ(text(merged->controls),
              "ATTR_NAME_PRIMARY_LUN_TO_CACHE {CONTROL_TYPE=SingleDeviceSelector} <LD1> {LD1: "
              "STR_RAID_AND_CACHE_WRITE_POLICY <WB_WITH_R1> {WB_WITH_R1: ATTR_NAME_CACHE_WRITE_POLICY hidden <WB>; "
              "ATTR_NAME_USEABLE_BLOCKS hidden}}");
    a->Receive(Core::Attribute("ATTR_NAME_SSD_CACHING_VERSION", Core::AttributeValue(std::string("1"))));
    VEKSAL::DetailsPtr kept = build();
    VEKSAL_PRIVATE::_SALFinalCustomizations("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", a, kept);
    // With version "1" the raid and policy controls stay separate and the policy remains visible.
    // The useable blocks are hidden and the volume selector gets its type in both runs, so those
    // two steps do not depend on the merge.
    EXPECT_EQ(text(kept->controls),
              "ATTR_NAME_PRIMARY_LUN_TO_CACHE {CONTROL_TYPE=SingleDeviceSelector} <LD1> {LD1: ATTR_NAME_RAID <R1> "
              "{R1: ATTR_NAME_CACHE_WRITE_POLICY <WB>; ATTR_NAME_USEABLE_BLOCKS hidden}}");
}

} // namespace
