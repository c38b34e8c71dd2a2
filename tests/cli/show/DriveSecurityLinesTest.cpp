// The physical drive view's PHY, erase, sanitize, carrier, boot and
// self-encrypting lines over hand-built trees, read from what they print.

#include <gtest/gtest.h>

#include <string>

#include "cli/show/CShowOp.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;

// Spells out the marketing name and slot that controller() sets, "VK Test" and "1", so it has to
// change together with those attributes.
const std::string kName = "VK Test in Slot 1";
// Nine spaces, matched literally in front of the expected detail lines; a change in nesting depth
// in the printed view breaks those matches.
const std::string kIndent = "         ";

// Fixture that builds a controller and drives under root(), shows one drive through a fresh
// CShowOp, and hands back just the text that call added. The printer is shared within a test, so
// output is split by the offset in m_taken rather than by clearing it.
class DriveSecurityLinesTest : public FacadeTest {
protected:
    CShowOp op(bool detail) {
        // The first flag picks the detailed or the short form; the remaining flags stay the same
        // for all the tests here.
        CShowOp show(detail, printer, false, false, false, true, false, false, false, false, false, false);
        // Presets the controller as already printed. The SED qualification check relies on this,
        // since it expects the drive's own text at position 0 with no heading before it.
        show.printedController = kName;
        return show;
    }
    DevicePtr controller(const Attributes& extra = {}) {
        DevicePtr device = make(Types::CONTROLLER,
                                {{"ATTR_NAME_CONTROLLER_NAME", "VKT"}, {"ATTR_NAME_MARKETING_NAME", "VK Test"},
                                 {"ATTR_NAME_SLOT", "1"}},
                                root());
        // Extras are applied after the defaults, so a test can override a default as well as add
        // an attribute.
        for (const auto& attribute : extra)
            set(device, attribute.first, attribute.second);
        return device;
    }
    // Each call adds another drive under the parent with the same port, box and bay. Tests
    // therefore tell drives apart by the returned pointer, not by location.
    DevicePtr drive(const DevicePtr& parent, const Attributes& extra = {}) {
        DevicePtr device = make(Types::PHYSICAL_DRIVE,
                                {{"ATTR_NAME_PORT", "1I"},
                                 {"ATTR_NAME_BOX", "1"},
                                 {"ATTR_NAME_BAY", "1"},
                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}},
                                parent);
        for (const auto& attribute : extra)
            set(device, attribute.first, attribute.second);
        return device;
    }
    // Shows one drive in detail and consumes its output, so consecutive calls in a test return
    // separate texts.
    std::string detailOf(const DevicePtr& device) {
        op(true).ShowPD(device, false, true);
        return take();
    }
    // Returns what was printed since the previous call. With 100 characters taken earlier and 160
    // printed now, it returns the last 60 and moves the mark to 160. The accumulated text must
    // never shrink below the mark, or substr throws.
    std::string take() {
        const std::string all = printed();
        const std::string text = all.substr(m_taken);
        m_taken = all.size();
        return text;
    }

private:
    std::size_t m_taken = 0;
};

// Plain case-sensitive substring search, so a part holding several newline-joined lines also
// checks that they are adjacent and in order.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(DriveSecurityLinesTest, SanitizeTimesAndLocks) {
    DevicePtr ctrl = controller();
    // One row gives the drive's attributes, a fragment to look for and whether it must appear. The
    // interface decides the unit of the estimate: 135 is read as minutes on SAS, giving 2 hours 15
    // minutes, while 59 is read as seconds on a SATA SSD, giving 0 minutes 59 seconds. For NVMe
    // the label is still expected, with an empty value.
    struct Case {
        const char* what;
        Attributes attributes;
        const char* line;
        bool present;
    } cases[] = {
        {"hard disk minutes",
         {{"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "135"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}},
         "Sanitize Estimated Max Erase Time: 2 hour(s), 15 minute(s) \n", true},
        {"solid-state seconds",
         {{"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "59"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}},
         "Sanitize Estimated Max Erase Time: 0 minute(s), 59 second(s) \n", true},
        {"other interface",
         {{"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "59"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_NVME"}},
         "Sanitize Estimated Max Erase Time: \n", true},
        {"sanitize pattern hides lock support",
         {{"ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"},
          {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"},
          {"ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE"},
          {"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"}},
         "Sanitize Freeze Lock Supported", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = detailOf(drive(ctrl, c.attributes));
        EXPECT_EQ(has(text, c.line), c.present) << text;
    }
    // The lock line still shows under a sanitize pattern.
    const std::string locked = detailOf(drive(ctrl, cases[3].attributes));
    // Reuses the last row by index, so inserting a row ahead of it means updating cases[3] here
    // and above.
    EXPECT_TRUE(has(locked, kIndent + "Sanitize Lock: Freeze\n")) << locked;
    EXPECT_TRUE(has(locked, kIndent + "Erase Pattern: overwrite\n")) << locked;

    // No erase pattern attribute is set here; the running sanitize alone must supply the pattern
    // line.
    const std::string running =
        detailOf(drive(ctrl, {{"ATTR_NAME_SANITIZE_ERASE_RUNNING", "ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE"}}));
    EXPECT_TRUE(has(running, kIndent + "Erase Pattern: Sanitize\n")) << running;
}

TEST_F(DriveSecurityLinesTest, PhyRates) {
    DevicePtr ctrl = controller();
    DevicePtr d = drive(ctrl);
    // The same drive is shown before and after PHYs are attached, proving that the PHY lines
    // depend on its children.
    EXPECT_FALSE(has(detailOf(d), "PHY Count"));
    make("ATTR_VALUE_TYPE_PHY", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, d);
    make("ATTR_VALUE_TYPE_PHY",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS"}},
         d);
    // A failed PHY without any rate reads "Not Attached" in all three rate lines, whereas the
    // first PHY, healthy but without rates, contributes an empty item. Both still count towards
    // the total of 3.
    make("ATTR_VALUE_TYPE_PHY", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, d);
    const std::string text = detailOf(d);
    // The first PHY adds empty items, so no separator precedes the next.
    EXPECT_TRUE(has(text, kIndent + "PHY Count: 3\n" + kIndent + "PHY Transfer Rate: 12.0Gbps, Not Attached\n" +
                              kIndent + "PHY Physical Link Rate: Not Attached\n" + kIndent +
                              "PHY Maximum Link Rate: Not Attached\n"))
        << text;
}

TEST_F(DriveSecurityLinesTest, CarrierBootAndSelfEncrypting) {
    DevicePtr plain = controller();
    const Attributes carrier = {{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK"},
                                {"ATTR_NAME_CARRIER_APPLICATION_VERSION", "3.1"}};
    // The drive carries both carrier attributes, yet nothing is expected because this controller
    // does not declare authentication support.
    EXPECT_FALSE(has(detailOf(drive(plain, carrier)), "Drive Authentication Status"));

    // Primary and secondary boot volumes share the id K1, so a single drive with that long id must
    // match both roles.
    DevicePtr ctrl = controller(
        {{"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE"},
         {"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"},
         {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "K1"},
         {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "K1"},
         {"ATTR_NAME_BOOT_CONNECTOR_SUPPORTED", "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE"}});
    const std::string ok = detailOf(drive(ctrl, carrier));
    EXPECT_TRUE(has(ok, kIndent + "Drive Authentication Status: OK\n" + kIndent + "Carrier Application Version: 3.1\n"))
        << ok;
    // With support declared on the controller, a drive lacking a carrier status gets the warning
    // text instead of no line.
    const std::string missing = detailOf(drive(ctrl));
    EXPECT_TRUE(has(missing, kIndent +
                                 "Drive Authentication Status: Not Authenticated. Dravin will not control drive LEDs.\n"))
        << missing;

    const std::string boot = detailOf(drive(ctrl, {{"ATTR_NAME_DRIVE_UNIQUE_ID_LONG", "K1"},
                                                   {"ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE"},
                                                   {"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE"},
                                                   {"ATTR_NAME_DRIVE_SED_SECURITY_STATUS",
                                                    "ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED"}}));
    // The trailing double newline pins the SED status as the last detail line, followed by a blank
    // one.
    EXPECT_TRUE(has(boot, kIndent + "Boot Volume: Primary and Secondary\n" + kIndent + "Drive on Boot Port: True\n" +
                              kIndent + "Self Encrypting Drive: True\n" + kIndent + "SED Security Status: Locked\n\n"))
        << boot;
    // Without the long id there is neither a boot volume nor a boot port line.
    const std::string noId =
        detailOf(drive(ctrl, {{"ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE"}}));
    // Searching for the bare word covers the volume and port lines at once.
    EXPECT_FALSE(has(noId, "Boot")) << noId;
}

TEST_F(DriveSecurityLinesTest, LockWarningsCloseBothForms) {
    DevicePtr ctrl = controller();
    DevicePtr d = drive(ctrl, {{"ATTR_NAME_SANITIZE_LOCK_FREEZE_ERROR", "ATTR_VALUE_SANITIZE_LOCK_FREEZE_ERROR_TRUE"},
                               {"ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_ERROR",
                                "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_ERROR_TRUE"}});
    op(false).ShowPD(d, false, true);
    const std::string text = take();
    const std::size_t freeze = text.find("Warning:  An error occurred when applying the sanitize freeze lock");
    const std::size_t anti = text.find("Warning:  An error occurred when applying the sanitize anti-freeze lock");
    // Must stop the test on failure: npos is the largest size_t, so the next comparison would pass
    // with the freeze warning absent.
    ASSERT_NE(freeze, std::string::npos) << text;
    // The first closing parenthesis at a line end marks the end of the drive's short summary,
    // which the warnings must follow.
    EXPECT_LT(text.find(")\n"), freeze);
    EXPECT_LT(freeze, anti);
    // Needed besides the order check, because a missing second warning yields npos and would still
    // compare as later.
    EXPECT_NE(anti, std::string::npos);

    const std::string qualifying =
        detailOf(drive(ctrl, {{"ATTR_NAME_DRIVE_SED_QUAL", "ATTR_VALUE_DRIVE_SED_QUAL_IN_PROGRESS"}}));
    // Position 0 means the qualification notice opens the output. This works because the earlier
    // take() already consumed the short form's text.
    EXPECT_EQ(qualifying.find("This physical drive is undergoing SED qualification to verify that the drive is"), 0u)
        << qualifying;
}

} // namespace
