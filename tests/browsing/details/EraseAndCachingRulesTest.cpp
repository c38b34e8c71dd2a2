// Parameter rules of drive erasure and of the cache operations on the
// built browsing tree.

#include "browsing/details/SALDetailPages.h"
#include "tests/browsing/ParameterRulesFixture.h"

namespace {

using namespace ParameterRulesFixture;

const char* const kErase = "OPERATION_WRITE_ERASE_DRIVE";
const char* const kEraseMany = "OPERATION_WRITE_ERASE_DRIVES";
const char* const kBlock = "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE";
const char* const kScramble = "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE";
const char* const kOverwrite = "ATTR_VALUE_ERASE_PATTERN_OVERWRITE";

// The erase tests share these two helpers. The fixture supplies the named devices, and each test
// adds just the attributes its rule depends on, so a drive left without an attribute is a case in
// itself.
class EraseRules : public Fixture {
protected:
    // The expected label comes from the same function the program uses, so these tests check which
    // drives are listed, in what order and with which pattern, but not the wording of a label. An
    // unknown key throws from at() instead of yielding an empty label.
    std::string label(const std::string& key, const char* pattern) {
        return VEKSAL_PRIVATE::_SALGetPhysicalDriveLabelWithTime(named.at(key), pattern);
    }
    // Clearing first leaves exactly one selected id, so a second call replaces the earlier
    // selection rather than adding to it. The ids live in a global, hence the explicit call before
    // the checks on another drive.
    void select(const std::string& key) {
        SALGlobals.m_selectedDeviceIds.clear();
        SALGlobals.m_selectedDeviceIds.push_back(id(named.at(key)));
    }
};

// Patterns fall into two families. Zeroing gives one critical warning chosen by the drive type,
// while block erase, scramble and overwrite give the fixed pair held in sanitize, followed by a
// message that depends on the allow list.
TEST_F(EraseRules, OneDriveAlwaysAsksWithTheWarningsOfItsPattern) {
    set("d0", "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE");
    set("d1", "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA");
    set("d2", "ATTR_NAME_SANITIZE_WHITELISTED_DRIVE", "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_TRUE");
    set("d2", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    const NameValue zeros("ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_ZERO");
    const std::string sanitize = "CONFIRMCRITICAL STR_WARNING_ERASE_UPD;CONFIRMCRITICAL STR_WARNING_ERASE_SANITIZE;";
    select("d0");
    EXPECT_EQ(validate(kErase, "d0", {zeros}, false), asks("CONFIRMCRITICAL STR_WARNING_ERASE_SPD;"));
    EXPECT_EQ(validate(kErase, "d1", {zeros}, false), asks("CONFIRMCRITICAL STR_WARNING_ERASE_APD;"));
    // This test gives d2 no drive type, so no warning text is expected, yet the operation must
    // still ask. Its exposure to the OS adds nothing here; that warning is expected with the
    // sanitize pattern further down.
    EXPECT_EQ(validate(kErase, "d2", {zeros}, false), asks(""));
    // With the last argument true the question is skipped and the parameters come back unchanged
    // and in order, including X, which the erase rule does not know.
    EXPECT_EQ(validate(kErase, "d0", {zeros, {"X", "1"}}, true),
              "true  |  | ATTR_NAME_ERASE_PATTERN=ATTR_VALUE_ERASE_PATTERN_ZERO; X=1;");
    EXPECT_EQ(validate(kErase, "d0", {{"ATTR_NAME_ERASE_PATTERN", kOverwrite}}, false),
              asks(sanitize + "CONFIRM STR_WARNING_ERASE_SANITIZE_NO_WHITELIST_OEM " + label("d0", kOverwrite) + ";"));
    // The sanitize pair follows from the value, even under a foreign parameter name. The drive
    // label needs the pattern under its proper name, so the closing CONFIRM is left without text.
    EXPECT_EQ(validate(kErase, "d0", {{"OTHER_NAME", kOverwrite}}, false), asks(sanitize + "CONFIRM;"));
    select("d2");
    // An allow-listed drive gets a NOTE in place of the CONFIRM seen for d0, and its exposure to
    // the OS appends a WARNING. The drive is selected just before, matching the drive being
    // validated.
    EXPECT_EQ(validate(kErase, "d2", {{"ATTR_NAME_ERASE_PATTERN", kBlock}}, false),
              asks(sanitize + "NOTE STR_WARNING_ERASE_SANITIZE_WHITELIST " + label("d2", kBlock) +
                   ";WARNING STR_NOTE_DRIVE_EXPOSED_TO_OS;"));
}

// Drives are sorted into two lists across all chosen groups. The value FALSE puts d1 and d3 in the
// CONFIRM list, while d0 with TRUE and d2, given no value here, are expected in the NOTE list.
TEST_F(EraseRules, SeveralDrivesListTheSanitizeGroupsByAllowList) {
    addDrive("a", "d3");
    set("d0", "ATTR_NAME_SANITIZE_WHITELISTED_DRIVE", "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_TRUE");
    set("d1", "ATTR_NAME_SANITIZE_WHITELISTED_DRIVE", "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_FALSE");
    set("d3", "ATTR_NAME_SANITIZE_WHITELISTED_DRIVE", "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_FALSE");
    // The page is built by hand because the rule has to learn from its controls which drives
    // belong to a group: a parameter carries just the group name and the pattern. The same page
    // serves all the calls below.
    DetailsPtr page(new VEKSAL::OperationDetails(kEraseMany));
    const std::vector<std::pair<const char*, const char*>> groups = {{"STR_SEL_ERASE_TYPE_GROUP_A", "{d0}|{d1}|{d2}"},
                                                                     {"STR_SEL_ERASE_TYPE_GROUP_B", "{d3}"},
                                                                     {"STR_SEL_ERASE_TYPE_GROUP_C", "{d0}"}};
    for (const auto& group : groups) {
        VEKSAL::OperationControl control;
        control.name = group.first;
        control.AddAttribute("CONTAINED_DEVICES", expand(group.second));
        page->controls.push_back(control);
    }
    const std::string multi = "CONFIRMCRITICAL STR_WARNING_ERASE_MULTI_UPD;";
    EXPECT_EQ(validate(kEraseMany, "a", {{"STR_SEL_ERASE_TYPE_GROUP_A", "ATTR_VALUE_ERASE_PATTERN_ZERO"}}, false, page),
              asks(multi));
    // Each label carries the pattern of its own group: d1 is scrambled through A, d3 overwritten
    // through B. Group Z has no control on the page and adds no drive. Group C also holds d0 but
    // is not among the parameters, so d0 is listed once.
    EXPECT_EQ(
        validate(kEraseMany, "a",
                 {{"STR_SEL_ERASE_TYPE_GROUP_A", kScramble},
                  {"STR_SEL_ERASE_TYPE_GROUP_B", kOverwrite},
                  {"STR_SEL_ERASE_TYPE_GROUP_Z", kOverwrite}},
                 false, page),
        asks(multi +
             "CONFIRMCRITICAL STR_WARNING_ERASE_MUL_SANITIZE;CONFIRM STR_WARNING_ERASE_MUL_SANITIZE_NO_WHITELIST_OEM " +
             label("d1", kScramble) + " " + label("d3", kOverwrite) +
             ";NOTE STR_WARNING_ERASE_MUL_SANITIZE_WHITELIST " + label("d0", kScramble) + " " + label("d2", kScramble) +
             ";"));
    // Group B holds just d3, which is not allow-listed, so the NOTE must be missing altogether
    // rather than appear with an empty list.
    EXPECT_EQ(
        validate(kEraseMany, "a", {{"STR_SEL_ERASE_TYPE_GROUP_B", kBlock}}, false, page),
        asks(multi +
             "CONFIRMCRITICAL STR_WARNING_ERASE_MUL_SANITIZE;CONFIRM STR_WARNING_ERASE_MUL_SANITIZE_NO_WHITELIST_OEM " +
             label("d3", kBlock) + ";"));
    // The earlier questions left their result kind on this shared page. Without clearing it, the
    // confirmed call would not show the blank kind the expected text has.
    page->resultKind.clear();
    EXPECT_EQ(validate(kEraseMany, "a", {{"STR_SEL_ERASE_TYPE_GROUP_A", kBlock}}, true, page),
              "true  |  | STR_SEL_ERASE_TYPE_GROUP_A=" + std::string(kBlock) + ";");
}

class CachingRules : public Fixture {};

TEST_F(CachingRules, AcceleratorSplitsIdsKeepsAttributesAndAsksAboutRatioAndBattery) {
    const char* const op = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";
    // One parameter holding two ids joined by a bar becomes two parameters of the same name, in
    // the same order. The cache ratio passes through, and OTHER is dropped from the result.
    EXPECT_EQ(validate(op, "a", {{"ATTR_NAME_UNIQUE_ID", "{ld}|{d0}"}, {"OTHER", "1"}, {"ATTR_NAME_CACHE_RATIO", "25"}},
                       true),
              expand("true  |  | ATTR_NAME_UNIQUE_ID={ld}; ATTR_NAME_UNIQUE_ID={d0}; ATTR_NAME_CACHE_RATIO=25;"));
    set("a", "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE");
    const NameValue disabled("ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED");
    // The critical question needs both the controller attribute set just above and the disabled
    // value. Unlike the erase questions, this one is expected together with the parameters, which
    // are already rewritten when it is asked.
    EXPECT_EQ(validate(op, "a", {disabled}, false),
              asks("CONFIRMCRITICAL STR_WARNING_DISABLE_NBWC;",
                   " ATTR_NAME_NO_BATTERY_WRITE_CACHE=ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED;"));
    EXPECT_EQ(validate(op, "a", {disabled}, true),
              "true  |  | ATTR_NAME_NO_BATTERY_WRITE_CACHE=ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED;");
}

// A handler whose page offers logical drives to the accelerator.
class AcceleratorWithDrives : public VEKSAL::SALOperationHandler {
public:
    AcceleratorWithDrives() : SALOperationHandler("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR") {}
    // The page handed to ValidateParameters in the test below has no controls, so the offered
    // drive LD:1 reaches the rule through this override. Every call builds a new page owned by the
    // returned pointer.
    DetailsPtr GetOperationDetails() override {
        DetailsPtr page(new VEKSAL::OperationDetails(m_sOperationName));
        VEKSAL::OperationControl drives;
        drives.name = "ATTR_NAME_UNIQUE_ID";
        drives.values.push_back("LD:1");
        page->controls.push_back(drives);
        return page;
    }
};

TEST_F(CachingRules, AcceleratorRatioCannotChangeWithoutCachedDrives) {
    // The handler is called directly here instead of through validate, so the test itself has to
    // name the controller as the device operated on.
    SALGlobals.m_operationDeviceIds.clear();
    SALGlobals.m_operationDeviceIds.push_back(id(a));
    set("a", "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE");
    // The ratio question needs three things at once: no cached drives yet (count 0), drives on
    // offer, and none of them chosen. Choosing LD:1 or having a count of 2 silences it. The
    // battery question can follow it, and the confirm note then closes the whole text once.
    struct {
        const char* count;
        std::vector<NameValue> params;
        std::string expected;
    } cases[] = {
        {"0",
         {{"ATTR_NAME_UNIQUE_ID", ""}},
         "CONFIRM STR_WARNING_CACHE_RATIO_CANNOT_BE_CHANGED;" + std::string(CONFIRMNOTE)},
        {"0",
         {{"ATTR_NAME_UNIQUE_ID", ""},
          {"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED"}},
         "CONFIRM STR_WARNING_CACHE_RATIO_CANNOT_BE_CHANGED;CONFIRMCRITICAL STR_WARNING_DISABLE_NBWC;" +
             std::string(CONFIRMNOTE)},
        {"0", {{"ATTR_NAME_UNIQUE_ID", "LD:1"}}, ""},
        {"2", {{"ATTR_NAME_UNIQUE_ID", ""}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        set("a", "ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", c.count);
        // A new handler and page for each case keep the messages of one case out of the next.
        AcceleratorWithDrives handler;
        DetailsPtr page(new VEKSAL::OperationDetails("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"));
        NameValueList params;
        for (const NameValue& pair : c.params)
            params.push_back(pair);
        // Validation succeeds exactly in the cases that expect no message, so the empty expected
        // text doubles as the expected result.
        EXPECT_EQ(handler.ValidateParameters(params, page), c.expected.empty());
        EXPECT_EQ(OperationText::messages(page), c.expected);
    }
}

TEST_F(CachingRules, CachingArrayWarnsOfTheFeaturesItDisables) {
    const char* const op = "OPERATION_WRITE_CREATE_CACHING_ARRAY";
    std::string features = "CONFIRM STR_WARNING_CACHORA_DISABLED_FEATURES_1 HTML_BEGIN_UL";
    // Text 1 is the heading, and texts 2 to 12 form the list between the two markers, eleven
    // entries in all.
    for (int i = 2; i <= 12; ++i)
        features += " STR_WARNING_CACHORA_DISABLED_FEATURES_" + std::to_string(i);
    features += " HTML_END_UL;";
    set("d0", "ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS");
    // The ids arrive under the name U but leave as ATTR_NAME_UNIQUE_ID, one for each drive. The
    // interface is not among the parameters: it is added from the drives, here SAS from d0. With
    // no parameters there is no drive to take it from, so nothing is added.
    expectCases({
        {op, "a", {{"U", "{d0}|{d1}"}}, false, asks(features)},
        {op,
         "a",
         {{"U", "{d0}|{d1}"}},
         true,
         "true  |  | ATTR_NAME_UNIQUE_ID={d0}; ATTR_NAME_UNIQUE_ID={d1}; "
         "ATTR_NAME_INTERFACE=ATTR_VALUE_INTERFACE_SAS;"},
        {op, "a", {}, true, "true  |  |"},
    });
}

TEST_F(CachingRules, CachingLogicalDriveSplitsItsChoicesAndRefusesWhatCannotBeSplit) {
    masterOn("d0");
    const char* const op = "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE";
    // The page offers policy and RAID level as one choice joined by _WITH_. Splitting it gives the
    // RAID level first and the policy second, the reverse of their order in the joined text.
    const NameValue writeBackRaid0("STR_RAID_AND_CACHE_WRITE_POLICY",
                                   "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK_WITH_ATTR_VALUE_RAID_0");
    const NameValue line("ATTR_NAME_CACHE_LINE_SIZE_KB", "STR_KIB|256");
    const std::string split = "true  |  | ATTR_NAME_RAID=ATTR_VALUE_RAID_0; "
                              "ATTR_NAME_CACHE_WRITE_POLICY=ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK; "
                              "ATTR_NAME_CACHE_LINE_SIZE_KB=256;";
    const std::string invalid = "false ResubmitNeeded | ERROR ATTR_VALUE_STATUS_ARGUMENT_INVALID; |";
    set("a", "ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED");
    // The cut is made at the last _WITH_: WRITETHROUGH_WITH_X_WITH_Y gives RAID Y and a policy
    // ending in WITH_X. A choice without _WITH_, or a line size without the bar of STR_KIB|256, is
    // refused with or without confirmation, and no parameters come back.
    expectCases({
        {op, "a1", {writeBackRaid0, line}, true, split},
        {op,
         "a1",
         {writeBackRaid0, line},
         false,
         asks("CONFIRMCRITICAL STR_NOTE_SSD_CACHING_WRITEBACK_WITH_NO_BATTERY;"
              "CONFIRM STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0;")},
        {op,
         "a1",
         {{"STR_RAID_AND_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH_WITH_X_WITH_Y"}},
         false,
         "true  |  | ATTR_NAME_RAID=Y; "
         "ATTR_NAME_CACHE_WRITE_POLICY=ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH_WITH_X;"},
        {op, "a1", {{"STR_RAID_AND_CACHE_WRITE_POLICY", "ATTR_VALUE_RAID_0"}}, false, invalid},
        {op, "a1", {{"STR_RAID_AND_CACHE_WRITE_POLICY", "ATTR_VALUE_RAID_0"}}, true, invalid},
        {op, "a1", {{"ATTR_NAME_CACHE_LINE_SIZE_KB", "256"}}, true, invalid},
    });
    set("a", "ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK");
    associate("a1", "ASSOCIATION_DATA_DRIVE", {"d1"});
    set("d1", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    // The battery status is now OK, so the critical battery warning from above is gone while the
    // RAID 0 question stays. The SED drive d1, now a data drive of a1, adds the second question.
    EXPECT_EQ(
        validate(op, "a1", {writeBackRaid0, line}, false),
        asks("CONFIRM STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0;CONFIRM STR_WARNING_LOGICAL_DRIVE_CONTAINS_SED;"));
    // On the controller without a caching array there is no array to examine.
    EXPECT_EQ(validate(op, "a", {line}, false), "true  |  | ATTR_NAME_CACHE_LINE_SIZE_KB=256;");
    set("a2", "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
    associate("a2", "ASSOCIATION_DATA_DRIVE", {"d2"});
    set("d2", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    // The operation is run on the controller again, but a2 now counts as its caching array. Its
    // SED drive d2 therefore triggers the question that was absent one check earlier.
    EXPECT_EQ(validate(op, "a", {line}, false), asks("CONFIRM STR_WARNING_LOGICAL_DRIVE_CONTAINS_SED;"));
    set("a", "ATTR_NAME_SSD_CACHING_VERSION", "1");
    // With this caching version on the controller nothing is split. The joined choice passes
    // whole, and the line size 256 without a bar, refused above, is accepted as it is.
    EXPECT_EQ(
        validate(op, "a1", {writeBackRaid0, {"ATTR_NAME_CACHE_LINE_SIZE_KB", "256"}}, true),
        "true  |  | STR_RAID_AND_CACHE_WRITE_POLICY=ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK_WITH_ATTR_VALUE_RAID_0; "
        "ATTR_NAME_CACHE_LINE_SIZE_KB=256;");
}

TEST_F(CachingRules, WriteBackOnARaid0CacheVolumeAndDriveWriteCachesAsk) {
    // The cache volume is found by number: a1 names LUN 7, and ld carries drive number 7 and RAID
    // 0. Those three settings together produce the write-back question.
    masterOn("d0");
    set("a1", "ATTR_NAME_CACHE_LUN", "7");
    set("ld", "ATTR_NAME_DRIVE_NUMBER", "7");
    set("ld", "ATTR_NAME_RAID", "ATTR_VALUE_RAID_0");
    const char* const modify = "OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS";
    const NameValue writeBack("ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK");
    const NameValue writeThrough("ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH");
    const NameValue enable("ATTR_NAME_ACTION", "ATTR_VALUE_ACTION_ENABLE");
    const char* const policy = "OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY";
    // With two policies given, the first one decides: write-through before write-back raises no
    // question. Three enable actions still lead to a single question about the drive write caches.
    expectCases({
        {modify, "a1", {writeBack}, false, asks("CONFIRM STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0;")},
        {modify,
         "a1",
         {writeThrough, writeBack},
         false,
         "true  |  | ATTR_NAME_CACHE_WRITE_POLICY=ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH; "
         "ATTR_NAME_CACHE_WRITE_POLICY=ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK;"},
        {modify,
         "a1",
         {writeBack},
         true,
         "true  |  | ATTR_NAME_CACHE_WRITE_POLICY=ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK;"},
        {policy, "a", {enable, enable, enable}, false, asks("CONFIRM STR_WARNING_MANAGE_DRIVE_WRITE_CACHE_POLICY;")},
        {policy, "a", {enable}, true, "true  |  | ATTR_NAME_ACTION=ATTR_VALUE_ACTION_ENABLE;"},
    });
    set("a1", "ATTR_NAME_CACHE_LUN", "8");
    // No drive is given the number 8, so the RAID level of the cache volume cannot be found and
    // write-back passes without a question.
    EXPECT_EQ(validate(modify, "a1", {writeBack}, false),
              "true  |  | ATTR_NAME_CACHE_WRITE_POLICY=ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK;");
}

} // namespace
