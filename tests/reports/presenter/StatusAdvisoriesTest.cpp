// The presenter's status messages: hand-built devices against the map of
// message to severity they yield, in the map's text order. Long messages are
// matched by their opening words; short ones and composed ones in full.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/List.h"
#include "reports/presenter/CKDXPresenter.h"
#include "storage/registration/KindTypes.h"
#include "tests/core/TreeFixture.h"

namespace {

namespace Kinds = Registration::Kinds;
// Shared ownership lets a test keep its handle on a device after a parent has received it.
typedef Common::shared_ptr<Core::Device> DevicePtr;
// Pairs of attribute name and value text, applied in the order written. They hold bare pointers,
// so the texts must outlive the list; string literals do.
typedef std::vector<std::pair<const char*, const char*> > Attributes;
// A vector in place of the map, so that messages can be compared by position and a whole result
// with one EXPECT_EQ. The strings are owned copies, which remain after the map is gone.
typedef std::vector<std::pair<std::string, std::string> > Messages;
using VEKSDL_PRIVATE::CKDXPresenter;

// The severities are plain texts in the presenter's map, so these three must match them letter for
// letter.
constexpr const char* C = "Critical";
constexpr const char* W = "Warning";
constexpr const char* I = "Info";
// Passed to make as a device type, as the Kinds constants are in the other cases.
constexpr const char* FailedKind = "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER";

// Builds a device from its id, type and attributes. Receive with a capital R gives a device an
// attribute, while receive in small letters, used further down, gives it a child. Values are
// turned into std::string first, so each is stored as a text; a list value has to be added by the
// caller, as rebooting does.
DevicePtr make(const std::string& id, const char* type, const Attributes& attributes) {
    DevicePtr device(new TreeFixture::Node(id, type));
    for (const auto& a : attributes)
        device->Receive(Core::Attribute(a.first, Core::AttributeValue(std::string(a.second))));
    return device;
}

// Starts from an empty map, so the result holds just what this one device adds. Walking the map
// yields the texts in byte order, capitals before small letters, which is the order every expected
// list has to follow.
Messages messagesOf(const DevicePtr& device) {
    Common::map<std::string, std::string> out;
    CKDXPresenter::displayStatus(device, out);
    Messages messages;
    for (Common::map<std::string, std::string>::const_iterator m = out.begin(); m != out.end(); ++m)
        messages.emplace_back(m->first, m->second);
    return messages;
}

// The name serves only the failure output. Severities are compared in full even where just the
// opening words of a message are given.
struct Case {
    const char* name;
    const char* type;
    Attributes attributes;
    // Opening words of each message (or the whole), with its severity, in map order.
    Messages expected;
};

// Runs each case on a device of its own: build it, hang it below the parent if there is one,
// collect the messages, then compare count, texts and severities in that order. Without a parent
// the device stands alone, which suits the rules that look at nothing but its own attributes.
void expectCases(const std::vector<Case>& cases, const DevicePtr& parent = DevicePtr()) {
    int n = 0;
    for (const Case& c : cases) {
        // Numbered ids, D1, D2 and so on, keep the devices apart when several cases share one
        // parent.
        const DevicePtr device = make("D" + std::to_string(++n), c.type, c.attributes);
        // Must come before the messages are asked for, because some rules read the controller
        // above a drive.
        if (parent)
            parent->receive(device);
        const Messages got = messagesOf(device);
        // The loop below indexes both lists with i, so the sizes have to agree first. ASSERT_EQ
        // returns from this helper only: the remaining cases of the call are skipped, while the
        // test that called it carries on.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Looks at no more characters than the expected text has, so "One or more redundant
            // power supplies" accepts the longer message that starts with it. A message shorter
            // than the expected words fails.
            EXPECT_EQ(got[i].first.compare(0, c.expected[i].first.size(), c.expected[i].first), 0)
                << c.name << ": " << got[i].first;
            EXPECT_EQ(got[i].second, c.expected[i].second) << c.name << ": " << got[i].first;
        }
    }
}

// TEST_F needs a fixture class under the suite's name; this one adds nothing to the set-up it
// inherits from the tree tests.
class StatusAdvisories : public TreeFixture::TreeTest {};

// The attributes are ones that do raise messages elsewhere, a failed status on drives and failed
// fans on enclosures, so the empty results come from the kind of device and not from the values.
TEST_F(StatusAdvisories, KindsWithoutRulesAndDevicesWithoutTypeAddNothing) {
    expectCases({
        {"port", Kinds::PORT, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {}},
        {"cage", Kinds::CAGE, {{"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"}}, {}},
    });
    DevicePtr untyped(new TreeFixture::Node("U", ""));
    // Removes the type attribute altogether, so the device has none instead of an empty one. The
    // failed status added next would give a message on a physical drive, but without a type no
    // rules can be chosen.
    untyped->Clear("ATTR_NAME_TYPE");
    untyped->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue(std::string("ATTR_VALUE_STATUS_FAILED"))));
    EXPECT_TRUE(messagesOf(untyped).empty());
}

// Each enclosure attribute is judged apart from the others, so one device can yield a message for
// every one of them.
TEST_F(StatusAdvisories, Enclosures) {
    const char* MD = "ATTR_NAME_MULTI_DOMAIN_STATUS";
    // The cabling and path failure texts share the opening "Redundant Path Failure: ", so the
    // cabling row spells its message out to tell them apart. In the third row four attributes give
    // four warnings, sorted by text and not by the order they were set. The last row holds a known
    // value in small letters and expects nothing, as values are matched by exact case.
    expectCases({
        {"critical temperature and failed fans", Kinds::ENCL,
         {{"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION"},
          {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"}},
         {{"One or more fans have failed.", C}, {"The enclosure is reporting a critical temperature", C}}},
        {"cabling, not also path failure", Kinds::ENCL,
         {{MD, "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED"}},
         {{"Redundant Path Failure: Warning: Redundant I/0 modules of this storage box are not cabled in a "
           "recommened configuration.",
           W}}},
        {"path failure, power, warm and degraded fans", Kinds::ENCL,
         {{MD, "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"},
          {"ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED"},
          {"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION"},
          {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_DEGRADED"}},
         {{"One or more fans are in a degraded state.", W},
          {"One or more redundant power supplies", W},
          {"Redundant Path Failure: Multi-domain path failure", W},
          {"The enclosure is reporting a high temperature status.", W}}},
        {"values differing in case", Kinds::ENCL, {{"ATTR_NAME_FAN_STATUS", "attr_value_fan_status_failure"}}, {}},
    });
}

// Covers an array's own status, its gaps, its split mirror type, its alignment and its path state,
// alone and together.
TEST_F(StatusAdvisories, Arrays) {
    const char* S = "ATTR_NAME_STATUS";
    const char* T = "ATTR_NAME_ARRAY_TYPE";
    const char* U = "ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES";
    const char* UT = "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE";
    // In the first row the warning precedes the critical message because "contains" sorts before
    // "has". A split mirror primary reports its role and drops the alignment warning, while an
    // array of type DATA with the same flag keeps it. In the last row three independent sources
    // report together, and the erase message sorts last because it lacks the "Array status: "
    // lead.
    expectCases({
        {"failed with gaps: text order, not severity", Kinds::ARR,
         {{S, "ATTR_VALUE_STATUS_FAILED"}, {"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}},
         {{"Array status: The array contains at least one free space fragment", W},
          {"Array status: The array has failed", C}}},
        {"primary hides unaligned", Kinds::ARR, {{T, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"}, {U, UT}},
         {{"Array status: This is the primary array in a split mirror backup set.", I}}},
        {"orphan backup", Kinds::ARR, {{T, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}},
         {{"Array status: This is a split mirror backup array with a missing primary array.", W}}},
        {"ordinary unaligned with erasing drive and path failure", Kinds::ARR,
         {{T, "ATTR_VALUE_ARRAY_TYPE_DATA"}, {U, UT}, {S, "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"},
          {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
         {{"Array status: This array contains at least one logical drive which is not aligned", W},
          {"Redundant Path Failure: Multi-domain path failure", W},
          {"The array currently has a drive erase operation queued", W}}},
    });
}

// The code arrives as decimal text and is shown as four hex digits. The messages are composed, so
// they are compared whole, including the double blanks between sentences.
TEST_F(StatusAdvisories, FailedControllerLockupCodes) {
    const std::string lead = "Controller lockup error";
    const std::string advice = ": Restart the server and run a diagnostic report.  Install the latest version of "
                               "controller firmware.  If the condition persists, the controller may need to be "
                               "replaced or require service.";
    // Only the low 16 bits count. 4660 is 1234h; 70000 less 65536 is 4464, or 1170h; -1 becomes
    // FFFFh. A result of zero leaves the code out but keeps the advice, which covers "0", 65536
    // and the unreadable "abc". Reading skips leading blanks, accepts a sign and stops at the
    // first character that is no digit, so " \t+4660x" is 4660 again.
    const std::vector<std::pair<const char*, std::string> > codes = {
        {"4660", lead + " (code: 1234h)" + advice}, {"0", lead + advice},       {"abc", lead + advice},
        {"65536", lead + advice},                   {"70000", lead + " (code: 1170h)" + advice},
        {"-1", lead + " (code: FFFFh)" + advice},   {" \t+4660x", lead + " (code: 1234h)" + advice},
    };
    for (const auto& code : codes) {
        const Messages got = messagesOf(make("F", FailedKind, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"},
                                                               {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", code.first}}));
        // Comparing the whole list also proves that the device adds no second message.
        EXPECT_EQ(got, Messages({{code.second, C}})) << code.first;
    }
    // With no code attribute at all the message is the bare lead, without the advice. That sets a
    // missing code apart from a code of zero.
    EXPECT_EQ(messagesOf(make("F", FailedKind, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"}})),
              Messages({{lead, C}}));
}

TEST_F(StatusAdvisories, FailedControllerStatusesAndTheEmptyMessage) {
    // A failed controller gives one Critical entry in each of these rows, even with
    // ATTR_VALUE_STATUS_OK. This is unlike a physical or logical drive, where a status outside the
    // tables adds nothing.
    expectCases({
        {"offline", FailedKind, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OFFLINE"}},
         {{"Controller offline error.  The controller is currently offline. Please restart the system.", C}}},
        {"driver conflict", FailedKind, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT"}},
         {{"This controller has an incompatible driver. Please resolve the conflict between the qkvraid and korpqi "
           "drivers. Refer to controller documentation for more information..",
           C}}},
        // Unlisted or absent: one Critical entry keyed by the empty text.
        {"unlisted status", FailedKind, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {{"", C}}},
        {"empty status", FailedKind, {{"ATTR_NAME_STATUS", ""}}, {{"", C}}},
        {"no status", FailedKind, {}, {{"", C}}},
    });
}

// A drive passes through several groups of rules, status, path, encryption, wear, health, firmware
// and locks, and an outcome in one does not end the others. The wear attributes are the exception,
// as they are merged into a single message.
TEST_F(StatusAdvisories, PhysicalDrives) {
    const char* S = "ATTR_NAME_STATUS";
    const char* E = "ATTR_NAME_ERASE_STATUS";
    const char* Erasing = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
    // Expected both when the erase status is absent and when its value is unlisted, so an erasing
    // drive is reported in either case.
    const char* InProgress =
        "Drive Offline due to Erase Operation: The physical drive is offline from having an erase in progress.";
    // These three attributes are judged together. A worn-out drive gives the wearout warning and
    // silences the other two; otherwise the days and the percentage combine into one Info text, or
    // appear alone if just one of them is set.
    const char* Wear = "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT";
    const char* Days = "ATTR_NAME_EXINFO_HAS_56DAY_WARNING";
    const char* Util = "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING";
    const char* DaysTrue = "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE";
    // The first row shows that a good status does not stop the later groups. In the failed drive
    // row "The Drive Key" sorts before "The physical drive", since capitals come before small
    // letters. The 2% row gives both wear limits in one message, and a utilisation value of NONE
    // gives none. The five health flags are set in one order and expected in another, by text. In
    // the last row the freeze flag is FALSE, so of the two lock attributes just the anti-freeze
    // one reports.
    expectCases({
        {"ok drive still runs later groups", Kinds::PD,
         {{S, "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"}},
         {{"The SSD Wear Gauge log is full. Wear Gauge parameters are not available.", W}}},
        {"erase without erase status", Kinds::PD, {{S, Erasing}}, {{InProgress, W}}},
        {"erase with unlisted erase status", Kinds::PD, {{S, Erasing}, {E, "ATTR_VALUE_ERASE_STATUS_OTHER"}},
         {{InProgress, W}}},
        {"erase aborted", Kinds::NDPD, {{S, Erasing}, {E, "ATTR_VALUE_ERASE_STATUS_ABORTED"}},
         {{"Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been "
           "aborted. The drive may now be brought online through the re-enable erased drive command in Vektrix.",
           W}}},
        {"unlisted status", Kinds::PD, {{S, "ATTR_VALUE_STATUS_UNKNOWN"}}, {}},
        {"failed, path failure and missing drive key", Kinds::PD,
         {{S, "ATTR_VALUE_STATUS_FAILED"},
          {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"},
          {"ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE"}},
         {{"Redundant Path Failure: The physical drive is degraded due to the loss of a redundant path.", W},
          {"The Drive Key was not found on the remote key manager for this drive.", C},
          {"The physical drive has failed.", C}}},
        {"wearout wins over 56 days and 5%", Kinds::PD,
         {{Wear, "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"}, {Days, DaysTrue},
          {Util, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}},
         {{"SSD has reached the maximum rated usage limit for writes (wearout)", W}}},
        {"56 days and 2%", Kinds::PD,
         {{Wear, "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"}, {Days, DaysTrue},
          {Util, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}},
         {{"SSD has less than 2% of usage remaining before wearout. It has less than an estimated 56 days before it "
           "reaches the maximum usage limit and should be replaced as soon as possible.",
           I}}},
        {"56 days alone", Kinds::PD, {{Days, DaysTrue}},
         {{"SSD has less than an estimated 56 days before it reaches the maximum usage limit for writes", I}}},
        {"5% alone", Kinds::PD, {{Util, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}},
         {{"SSD has less than 5% usage remaining before wearout.", I}}},
        {"other utilisation", Kinds::PD, {{Util, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}}, {}},
        {"sed qualification failed", Kinds::PD,
         {{"ATTR_NAME_DRIVE_SED_QUAL", "ATTR_VALUE_DRIVE_SED_QUAL_FAILED_LOCKING_ENABLED"}},
         {{"Physical drive has failed SED qualification due to LockingEnabled set.", I}}},
        {"five health warnings", Kinds::PD,
         {{"ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD",
           "ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE"},
          {"ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD",
           "ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE"},
          {"ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED", "ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE"},
          {"ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE", "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE"},
          {"ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED",
           "ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE"}},
         {{"Available spare space below threshold.", W},
          {"Device reliability has been degraded due to significant media related errors or any internal error that "
           "degrades the device's reliabiity.",
           W},
          {"Media in read only mode.", W},
          {"Temperature exceeded critical threshold.", W},
          {"Volatile memory backup device failed.", W}}},
        {"firmware update, model and revision", Kinds::PD,
         {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"},
          {"ATTR_NAME_DRIVE_MODEL", "VK600SAS"},
          {"ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", "HPD4"}},
         {{"Firmware update recommended. Drive model: VK600SAS. Minimum required firmware version: HPD4", W}}},
        {"configuration data and both sanitize lock errors, false ignored", Kinds::PD,
         {{"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE"},
          {"ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_ERROR", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_ERROR_TRUE"},
          {"ATTR_NAME_SANITIZE_LOCK_FREEZE_ERROR", "ATTR_VALUE_SANITIZE_LOCK_FREEZE_ERROR_FALSE"}},
         {{"An error occurred when applying the sanitize anti-freeze lock policy", W},
          {"The drive contains controller configuration data and has been disabled", W}}},
    });
    // Without a model or a revision the message ends in the literal's blank.
    EXPECT_EQ(messagesOf(make("M", Kinds::PD, {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"}})),
              Messages({{"Firmware update recommended. Drive model: ", W}}));
}

// The drive carries the same two failures in both rounds; just the vendor id of the controller
// above it differs. The rule therefore can't be tested on a drive standing alone.
TEST_F(StatusAdvisories, DriveAuthenticationNeedsTheOwnBrand) {
    const Attributes failed = {{"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL"},
                               {"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL"}};
    // Round 0 uses the vendor KORRID and expects silence, round 1 uses QRX and expects both
    // messages.
    for (int personality = 0; personality <= 1; ++personality) {
        // A new tree for each round keeps the drive of the first round away from the second
        // controller.
        const DevicePtr root = TreeFixture::Root::make("root");
        const DevicePtr controller =
            make("C", Kinds::CTRL, {{"ATTR_NAME_CONTROLLER_NAME", "Tarn 8"},
                                    {"ATTR_NAME_CONTROLLER_VENDOR_ID", personality ? "QRX" : "KORRID"}});
        root->receive(controller);
        // Stays empty in round 0, which makes expectCases demand that no message appears at all.
        Messages expected;
        if (personality)
            expected = {{"Device carrier authentication failed. This is not an authentic QRX carrier.", W},
                        {"Drive authentication failed. The device failed at least one test", W}};
        // Handing over the controller makes expectCases attach the drive before asking, so the
        // presenter can find the vendor from the drive.
        expectCases({{"authentication", Kinds::PD, failed, expected}}, controller);
    }
}

// Status, parity, state, path, visibility and surface analysis each add their own message. The
// rows concentrate on where two attributes interact, or where an absent value differs from an
// empty one.
TEST_F(StatusAdvisories, LogicalDrives) {
    const char* S = "ATTR_NAME_STATUS";
    const char* P = "ATTR_NAME_PARITY_INITIALIZATION_STATUS";
    const char* St = "ATTR_NAME_STATE";
    // This state is expected to give two entries, the same advice with and without the "Logical
    // drive status: " lead. The texts differ, so the map keeps both.
    const char* Stripe = "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP";
    const char* Erasing = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
    const char* LT = "ATTR_NAME_LOGICAL_DRIVE_TYPE";
    // Rapid parity needs the parity attribute beside the status, and then replaces the ordinary
    // parity message. Parity not started and a failed status report side by side. An erase status
    // that is absent gives the text with the status lead, while an empty one gives the "Drive
    // Offline" text, so the two must stay distinct. A leading blank in a status is not trimmed, so
    // nothing matches. Hidden drives are reported unless their type is cache. The surface analysis
    // message keeps its line breaks inside a single map key.
    expectCases({
        {"rapid parity first", Kinds::LD,
         {{S, "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}, {P, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"}},
         {{"Logical drive status: Offline rapid parity initialization is currently in progress", W}}},
        {"rapid parity without parity attribute", Kinds::LD, {{S, "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}}, {}},
        {"parity not started and failed", Kinds::LD,
         {{S, "ATTR_VALUE_STATUS_FAILED"}, {P, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED"}},
         {{"Logical drive status: Background parity initialization is currently queued", I},
          {"Logical drive status: This logical drive has failed and cannot be used.", C}}},
        {"interim recovery", Kinds::LD, {{S, "ATTR_VALUE_STATUS_INTERIM_RECOVERY"}},
         {{"Logical drive status: The current array controller has a bad or missing drive.", W}}},
        {"recovering", Kinds::LD, {{S, "ATTR_VALUE_STATUS_RECOVERING"}},
         {{"Logical drive status: The array controller is rebuilding this logical drive", W}}},
        {"erase without erase status", Kinds::LD, {{S, Erasing}},
         {{"Logical drive status: The logical drive is offline from having an erase in progress.", W}}},
        {"erase queued", Kinds::LD, {{S, Erasing}, {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"}},
         {{"Logical drive status: The logical drive is queued for erase.", W}}},
        {"erase empty", Kinds::LD, {{S, Erasing}, {"ATTR_NAME_ERASE_STATUS", ""}},
         {{"Drive Offline due to Erase Operation: The logical drive is offline from having an erase in progress.",
           W}}},
        {"locked SEDs", Kinds::LD, {{S, "ATTR_VALUE_STATUS_SED_LOCKED"}},
         {{"This logical drive has been configured with one or more SEDs that are in a locked state.", W}}},
        {"status with blanks", Kinds::LD, {{S, " ATTR_VALUE_STATUS_FAILED"}}, {}},
        {"stripe size twice and path failure", Kinds::LD,
         {{St, Stripe}, {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
         {{"Logical drive status: This logical drive has a high physical drive count", W},
          {"Redundant Path Failure: The logical drive is degraded due to the loss of a redundant path.", W},
          {"This logical drive has a high physical drive count", W}}},
        {"hidden cache drive", Kinds::LD,
         {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"}, {LT, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
         {}},
        {"hidden drive without type", Kinds::LD, {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"}},
         {{"This logical drive is hidden and not accessible from the operating system.", I}}},
        {"surface analysis, three lines", Kinds::LD,
         {{"ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS"}},
         {{"This logical drive has Unrecoverable Media Errors Detected on Drives during previous Rebuild or "
           "Background Surface Analysis (ARM) scan.\nErrors will be fixed automatically when the sector(s) are "
           "overwritten.\nBackup and Restore are recommended.",
           W}}},
    });
}

// A controller with the given attributes and, below it, logical drives.
DevicePtr controllerWith(const Attributes& attributes, const std::vector<Attributes>& drives = {}) {
    // The children are attached after the controller has its attributes but before it is returned,
    // so a caller can ask for messages at once. The ids L1, L2 keep them apart.
    DevicePtr controller = make("C", Kinds::CTRL, attributes);
    int n = 0;
    for (const Attributes& drive : drives)
        controller->receive(make("L" + std::to_string(++n), Kinds::LD, drive));
    return controller;
}

// A cache that isn't configured is worth a warning only if some drive could use it. The rows vary
// what rules that out: no physical drives, HBA mode, no data drives, or every data drive bypassing
// the cache.
TEST_F(StatusAdvisories, CacheNotConfigured) {
    const char* Message = "The cache for this controller is not enabled for any eligible logical drive.";
    const Attributes NotConfigured = {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}};
    // A data drive that bypasses the cache. Cached below has the same type but no accelerator
    // attribute, so it does not count as bypassing.
    const Attributes Bypass = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                               {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"}};
    const Attributes Cached = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}};
    const Attributes Primary = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY"}};
    // Appends to a copy, so NotConfigured stays unchanged for the next row. Each row built with it
    // differs from the first by just the attributes it names.
    auto plus = [&](Attributes more) {
        Attributes all = NotConfigured;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Row {
        const char* name;
        Attributes controller;
        std::vector<Attributes> drives;
        bool reports;
    };
    // An absent count does not silence the warning, while a count of "0" does. The mode attribute
    // decides about HBA, and the flag is consulted where no mode is given, so MIXED with the flag
    // set still reports. With two data drives, both bypassing means silence and one bypassing
    // means a report. The text " +3x" is read as 3, more than the two bypassing drives below, so
    // the warning stays.
    const std::vector<Row> rows = {
        {"no counts", NotConfigured, {}, true},
        {"no physical drives", plus({{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}}), {}, false},
        {"HBA mode", plus({{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}), {}, false},
        {"HBA flag without mode", plus({{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}), {}, false},
        {"other mode beats the flag",
         plus({{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
               {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}),
         {}, true},
        {"data count zero", plus({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "0"}}), {}, false},
        {"two, both bypassing", plus({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "2"}}), {Bypass, Bypass}, false},
        {"two, one bypassing", plus({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "2"}}), {Bypass, Cached}, true},
        {"count read as 3", plus({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", " +3x"}}), {Bypass, Bypass}, true},
        {"minus one with one primary", plus({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "-1"}}), {Primary}, false},
        {"cache OK", {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}}, {}, false},
    };
    for (const Row& row : rows) {
        const Messages got = messagesOf(controllerWith(row.controller, row.drives));
        // Rows that don't report must give an empty list, so an unrelated message would fail them
        // too.
        EXPECT_EQ(got, row.reports ? Messages({{Message, W}}) : Messages()) << row.name;
    }
}

// Three attributes form a chain. The controller state is looked at when the status is not OK, and
// the cache state when the controller state names a cache problem.
TEST_F(StatusAdvisories, ControllerStateAndCacheState) {
    const char* S = "ATTR_NAME_STATUS";
    const char* NotOk = "ATTR_VALUE_STATUS_NOT_OK";
    const char* CS = "ATTR_NAME_CONTROLLER_STATE";
    const char* Problem = "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM";
    const char* K = "ATTR_NAME_CACHE_STATE";
    // Severity follows the cache state: a disabled dirty cache is critical, a cable error or valid
    // data found is a warning. A cache problem whose cache state is unlisted adds nothing, with no
    // general message in its place. Other controller states have their own text, as in the
    // unsupported mode row, and the last row repeats that state under an OK status, where the
    // chain stops at its first link.
    expectCases({
        {"dirty cache is critical", Kinds::CTRL, {{S, NotOk}, {CS, Problem}, {K, "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_OSTREL_CACHE"}},
         {{"The write cache is currently disabled. Please restart the system", C}}},
        {"cable error", Kinds::CTRL, {{S, NotOk}, {CS, Problem}, {K, "ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR"}},
         {{"The cache module is disabled due to a cable error from the Enerva backup power source.", W}}},
        {"valid data keeps its double blanks", Kinds::CTRL,
         {{S, NotOk}, {CS, Problem}, {K, "ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE"}},
         {{"This controller had valid data stored in its power-backed write cache the last time it was reset or was "
           "powered up.  This indicates",
           W}}},
        {"cache problem with unlisted cache state", Kinds::CTRL, {{S, NotOk}, {CS, Problem}, {K, "ATTR_VALUE_CACHE_STATE_OK"}}, {}},
        {"controller state", Kinds::CTRL, {{S, NotOk}, {CS, "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE"}},
         {{"The controller cannot be configured. The controller is operating in an unsupported mode.", C}}},
        {"status OK ignores the tables", Kinds::CTRL,
         {{S, "ATTR_VALUE_STATUS_OK"}, {CS, "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE"}}, {}},
    });
}

// These rules need no controller status: none of the rows sets one, and the messages still come.
TEST_F(StatusAdvisories, CacheStatusPowerAndModes) {
    const char* CS = "ATTR_NAME_CACHE_STATUS";
    const char* Temporary = "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED";
    // The cleared failure lengthens the temporary message instead of adding a second one. Of the
    // four power warnings just the temperature is a Warning; the others are Info, and an empty
    // reboot value adds nothing. For the modes, a message appears when the current mode and the
    // HBA flag disagree, as that is what a restart will change: HBA with FALSE is going to RAID,
    // DRAVIN with TRUE is going to HBA, and HBA with TRUE is settled.
    expectCases({
        {"permanently disabled", Kinds::CTRL, {{CS, "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"}},
         {{"The cache is permanently disabled.", C}}},
        {"temporarily disabled", Kinds::CTRL, {{CS, Temporary}}, {{"The cache is temporarily disabled.", W}}},
        {"temporarily disabled, failure cleared", Kinds::CTRL,
         {{CS, Temporary},
          {"ATTR_NAME_CACHE_STATE_DISABLE_CODE", "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT"}},
         {{"The cache is temporarily disabled. The cache backup failure has been cleared, but the controller "
           "requires a reboot to complete the recovery process.",
           W}}},
        {"power warnings and reboot advice", Kinds::CTRL,
         {{"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE"},
          {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"},
          {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE"},
          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE"}},
         {{"A cold boot will enhance the controller's performance.", I},
          {"A new power mode was configured.", I},
          {"Drive configuration has changed while using configuration based power settings.", I},
          {"The controller has crossed a critical temperature threshold", W}}},
        {"unlisted reboot advice", Kinds::CTRL, {{"ATTR_NAME_POWER_MODE_WARNING_REBOOT", ""}}, {}},
        {"HBA mode pending RAID", Kinds::CTRL,
         {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"}},
         {{"The controller is in HBA Mode. Rebooting will enable RAID Mode.", W}}},
        {"HBA mode steady", Kinds::CTRL,
         {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
         {}},
        {"RAID mode pending HBA", Kinds::CTRL,
         {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
         {{"The controller is in RAID Mode. Rebooting will enable HBA Mode.", W}}},
    });
}

// The changed flag sits on the ports, but the message belongs to the controller, so it has to look
// at its children.
TEST_F(StatusAdvisories, PortsGiveOneMessage) {
    const DevicePtr controller = make("C", Kinds::CTRL, {});
    // Three ports raise the same flag. Their message is one text and so one map key, which is why
    // the count of ports can't show in the result.
    for (const char* id : {"P1", "P2", "P3"})
        controller->receive(make(id, Kinds::PORT, {{"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"}}));
    EXPECT_EQ(messagesOf(controller),
              Messages({{"There are pending changes to the controller mode or port mode. A reboot is required for the "
                         "changes to take effect.",
                         W}}));
}

// Four unrelated groups of controller rules share this test. Each row sets the attributes of one
// group, so it also shows that the others are silent when theirs are absent.
TEST_F(StatusAdvisories, NvramDisabledConfigurationAndEncryption) {
    const char* NV = "ATTR_NAME_NVRAM_CHECKSUM_STATUS";
    const char* DC = "ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS";
    // Used for an empty status as well as for an unlisted one, and spelled out in full. A
    // controller without the attribute, as in the NVRAM rows, gets no such message.
    const std::string Unknown = "The array controller has an unknown disabled configuration status message. Any "
                                "configuration command (e.g. logical drive creation, array expansion, etc.) or "
                                "modification to the controller will result in the loss of all existing data on the "
                                "disabled volume(s).";
    // An unreadable board id is a warning, a failed NVRAM image is critical. The optional cache
    // message needs the installed attribute to say FALSE; when it is absent nothing is claimed.
    // Encryption being off is reported if the officer password has been set, and is left out
    // otherwise. In the last row four encryption rules fire together: the failed self test and the
    // connection error are critical, the other two are warnings, and the order is again that of
    // the texts.
    expectCases({
        {"board id is a warning", Kinds::CTRL, {{NV, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID"}},
         {{"NVRAM Error: Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error.", W}}},
        {"failed image is critical", Kinds::CTRL, {{NV, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"}},
         {{"NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored.", C}}},
        {"NVRAM OK", Kinds::CTRL, {{NV, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK"}}, {}},
        {"max drives", Kinds::CTRL, {{DC, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED"}},
         {{"The array controller has a configuration that requires more physical drives than are currently "
           "supported. You may reconfigure the controller, but the existing configuration and data will be "
           "overwritten and potentially lost.",
           W}}},
        {"empty disabled status", Kinds::CTRL, {{DC, ""}}, {{Unknown, W}}},
        {"unlisted disabled status", Kinds::CTRL, {{DC, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NEW"}}, {{Unknown, W}}},
        {"disabled OK", Kinds::CTRL, {{DC, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK"}}, {}},
        {"optional cache not installed", Kinds::CTRL,
         {{"ATTR_NAME_OSTREL_CACHE_SUPPORTED", "ATTR_VALUE_OSTREL_CACHE_SUPPORTED_TRUE"},
          {"ATTR_NAME_OSTREL_CACHE_INSTALLED", "ATTR_VALUE_OSTREL_CACHE_INSTALLED_FALSE"}},
         {{"This controller supports optional write cache but none was detected.", W}}},
        {"optional cache, installed absent", Kinds::CTRL,
         {{"ATTR_NAME_OSTREL_CACHE_SUPPORTED", "ATTR_VALUE_OSTREL_CACHE_SUPPORTED_TRUE"}}, {}},
        {"encryption off needs the officer password", Kinds::CTRL,
         {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}, {}},
        {"encryption off, faults and suspended password", Kinds::CTRL,
         {{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"},
          {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"},
          {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR"},
          {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"}},
         {{"Encryption is disabled for the array controller.", W},
          {"The array controller failed ASIC encryption self tests.", C},
          {"The controller password is suspended.", W},
          {"The key was not obtained from the remotes key manager because of a connection error.", C}}},
    });
}

// A list-valued reboot status.
DevicePtr rebooting(std::initializer_list<const char*> reasons, bool cold) {
    // Each reason becomes its own element, repeats and order included. With no reasons the list is
    // empty, yet the attribute is still set, which is a different input from leaving it out.
    Common::list<Core::AttributeValue> list;
    for (const char* reason : reasons)
        list.push_back(Core::AttributeValue(std::string(reason)));
    DevicePtr controller = make("C", Kinds::CTRL, {});
    // Added by hand because make turns every value into a text, and the rule for this attribute
    // works on a list.
    controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_REBOOT_STATUS", Core::AttributeValue(list)));
    // Set only when true, so the plain cases run without the attribute instead of with a FALSE
    // value.
    if (cold)
        controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED",
                                            Core::AttributeValue(std::string("ATTR_VALUE_CONTROLLER_COLD_REBOOT_REQUIRED_TRUE"))));
    return controller;
}

// Each listed reason yields a message of its own, made of a lead for the kind of restart and a
// text for the reason.
TEST_F(StatusAdvisories, RebootReasons) {
    const char* Port = "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_PORT_MODE_CHANGE";
    const char* Power = "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE";
    const char* NotRequired = "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED";
    EXPECT_EQ(messagesOf(rebooting({Port, Power}, false)),
              Messages({{"Reboot Required for Port mode change", W}, {"Reboot Required for Power mode", W}}));
    // The cold flag changes the lead of every message and leaves the number of them and the
    // reasons as they were.
    EXPECT_EQ(messagesOf(rebooting({Port, Power}, true)),
              Messages({{"Cold Boot Required for Port mode change", W}, {"Cold Boot Required for Power mode", W}}));
    EXPECT_EQ(messagesOf(rebooting({"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_FW_UPDATE"}, false)),
              Messages({{"Reboot Required for for FW Update", W}}));
    // A "not required" entry is passed over and does not cancel the reason that follows it.
    EXPECT_EQ(messagesOf(rebooting({NotRequired, "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_CPLD_UPDATE"}, false)),
              Messages({{"Reboot Required for CPLD Update", W}}));
    // The repeated port reason collapses into one entry, and the unknown reason, though listed
    // first, sorts after it. REQUIRED_UNKNOWN has a text of its own, so it is a known value and
    // not a fallback.
    EXPECT_EQ(messagesOf(rebooting({"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_UNKNOWN", Port, Port}, false)),
              Messages({{"Reboot Required for Port mode change", W}, {"Reboot Required for Unknown reason", W}}));
    // An empty list, a list with nothing but "not required", and a reason that has no text all
    // leave the map empty.
    EXPECT_TRUE(messagesOf(rebooting({}, false)).empty());
    EXPECT_TRUE(messagesOf(rebooting({NotRequired}, false)).empty());
    EXPECT_TRUE(messagesOf(rebooting({"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_SANITIZE_LOCK_CHANGED"}, false)).empty());
    // A single text instead of a list, and cold boot alone, add nothing.
    expectCases({
        {"single text", Kinds::CTRL, {{"ATTR_NAME_CONTROLLER_REBOOT_STATUS", Power}}, {}},
        {"cold boot without status", Kinds::CTRL,
         {{"ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED", "ATTR_VALUE_CONTROLLER_COLD_REBOOT_REQUIRED_TRUE"}}, {}},
    });
}

// Activation messages need both the support flag and a status saying that it runs. Percentage and
// delay are extras which add their own entries beside the one for progress.
TEST_F(StatusAdvisories, LockPortModesAndFirmwareActivation) {
    const char* Supported = "ATTR_NAME_CONTROLLER_OFA_SUPPORTED";
    const char* SupportedTrue = "ATTR_VALUE_CONTROLLER_OFA_SUPPORTED_TRUE";
    const char* Status = "ATTR_NAME_OFA_STATUS";
    const char* Running = "ATTR_VALUE_OFA_STATUS_ACTIVATION_IN_PROGRESS";
    // Expected in every row where activation is supported and in progress, whatever else is set.
    const char* InProgress =
        "Online Firmware Activation is in progress. Most of the operations are not available during this time.";
    // Capitals sort first, so "Progress" comes before "is in progress" and "pending". Percentage
    // and minutes are pasted in as texts: 45 gives "45%", an empty value leaves the bare "%", and
    // absent minutes leave a blank before "minute(s)". The delay value "x" suffices, as it need
    // not be a number. Without that attribute the remaining 7 minutes are ignored, and without a
    // percentage there is no percentage entry. A delaying status or missing support gives nothing.
    expectCases({
        {"locked, key not requested and both port modes", Kinds::CTRL,
         {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY",
           "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED"},
          {"ATTR_NAME_PORT_MODE_CHANGED_WITHOUT_USER_INPUT", "ATTR_VALUE_PORT_MODE_CHANGED_WITHOUT_USER_INPUT_TRUE"},
          {"ATTR_NAME_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED", "ATTR_VALUE_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED_TRUE"}},
         {{"The controller is locked because a valid password has not been entered.", W},
          {"The key is needed but has not been requested from the remote key manager.", W},
          {"The port modes on this controller are in a conflicted state.", C},
          {"The port modes on this controller were automatically modified", I}}},
        {"delaying is not running", Kinds::CTRL,
         {{Supported, SupportedTrue}, {Status, "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING"},
          {"ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE", "45"}, {"ATTR_NAME_OFA_DELAY_TIME_SET", "x"}},
         {}},
        {"running at 45 with delay", Kinds::CTRL,
         {{Supported, SupportedTrue}, {Status, Running}, {"ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE", "45"},
          {"ATTR_NAME_OFA_DELAY_TIME_SET", "x"}, {"ATTR_NAME_OFA_DELAY_TIME_REMAINING", "7"}},
         {{"Online Firmware Activation Progress: 45%", I}, {InProgress, I},
          {"Online Firmware Activation pending (7 minute(s) remaining)", I}}},
        {"empty percent, remaining absent", Kinds::CTRL,
         {{Supported, SupportedTrue}, {Status, Running}, {"ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE", ""},
          {"ATTR_NAME_OFA_DELAY_TIME_SET", "x"}},
         {{"Online Firmware Activation Progress: %", I}, {InProgress, I},
          {"Online Firmware Activation pending ( minute(s) remaining)", I}}},
        {"remaining without delay set", Kinds::CTRL,
         {{Supported, SupportedTrue}, {Status, Running}, {"ATTR_NAME_OFA_DELAY_TIME_REMAINING", "7"}},
         {{InProgress, I}}},
        {"not supported", Kinds::CTRL, {{Status, Running}}, {}},
    });
}

// The caller's map is added to, not replaced, so a caller can gather the messages of several
// devices in one map.
TEST_F(StatusAdvisories, ExistingEntriesTakeTheNewSeverity) {
    Common::map<std::string, std::string> out;
    // The same text that the failed drive will produce, entered with a lower severity. A plain map
    // insert would leave Info in place, so this catches an update done that way.
    out.insert(Common::map<std::string, std::string>::value_type("The physical drive has failed.", "Info"));
    // A text no rule produces; it must come through with its severity unchanged.
    out.insert(Common::map<std::string, std::string>::value_type("A", "Info"));
    // Called directly because messagesOf starts from a map of its own and could not show what
    // happens to earlier entries.
    CKDXPresenter::displayStatus(make("D", Kinds::PD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}), out);
    // Two entries mean that the shared text was updated in place and the other one kept. Checking
    // this first stops the test before the look-ups below use the result of find without comparing
    // it to end.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.find("The physical drive has failed.")->second, "Critical");
    EXPECT_EQ(out.find("A")->second, "Info");
}

} // namespace
