// Overview pages: the row builders and their cell-index rule, and the
// encryption overview of the master controller for its set-ups.

#include <gtest/gtest.h>

#include "browsing/status/SALDashboard.h"
#include "tests/browsing/DetailPageFixture.h"

namespace {

using namespace BrowsingTree;
using DeviceFixtures::Attributes;

// "type[element attr=value,...]" per cell, " " between cells.
std::string rowText(const VEKSAL::DashboardRow& row) {
    // A separator goes in only when text is already non-empty. Each cell adds at least its
    // brackets, so text is empty just before the first cell, and even a first cell without a type,
    // which prints as "[...]", is followed by a space before the next one.
    std::string text;
    for (const VEKSAL::DashboardCell& cell : row) {
        text += (text.empty() ? "" : " ") + cell.type + "[";
        // The flag restarts for each cell, so "; " separates elements inside one pair of brackets.
        // Attributes are printed in stored order, which makes the expected strings below pin the
        // order of cells, elements and attributes as well as their values.
        bool first = true;
        for (const VEKSAL::DashboardElement& element : cell.elements) {
            text += (first ? "" : "; ") + element.type;
            first = false;
            for (const auto& attribute : element.attributes)
                text += " " + attribute.first + "=" + attribute.second;
        }
        text += "]";
    }
    return text;
}

TEST(DashboardModel, ElementsAndTheirAttributes) {
    // The display type depends on the constructor: it is empty for a default element and NORMAL
    // for one built with a type.
    VEKSAL::DashboardElement plain;
    EXPECT_EQ("", plain.displayType);
    VEKSAL::DashboardElement status("STATUS");
    EXPECT_EQ("NORMAL", status.displayType);
    // Adding does not replace: the name A is held twice, as 1 and then 2. Changing A touches the
    // first match only, giving 3 and 2, and changing the absent B adds nothing, so the size stays
    // 2.
    status.AddAttribute("A", "1");
    status.AddAttribute("A", "2");
    status.ChangeAtrributeValue("A", "3");
    status.ChangeAtrributeValue("B", "4");
    ASSERT_EQ(2u, status.attributes.size());
    EXPECT_EQ("3", status.attributes[0].second);
    EXPECT_EQ("2", status.attributes[1].second);
    status.name = "named";
    // Clear empties the name, the type and the attributes, yet displayType still reads NORMAL
    // afterwards, unlike that of a default-built element.
    status.Clear();
    EXPECT_EQ("", status.name);
    EXPECT_EQ("", status.type);
    EXPECT_EQ("NORMAL", status.displayType);
    EXPECT_TRUE(status.attributes.empty());
}

TEST(DashboardModel, CellBuildersWriteTheirVocabulary) {
    VEKSAL::DashboardRow row;
    // The last two arguments are the action and its parameter. Left empty, they are omitted from
    // the control, while the second toggle shows both. The action link added at the end behaves
    // differently and keeps its attributes even when they are empty. The flag is written as the
    // words True and False.
    row.AddToggleCell("L", "R", "L", true, "", "");
    row.AddToggleCell("L", "R", "R", false, "Act", "Param");
    row.AddLabelCell("STR_X");
    row.AddDeviceLabelCell("AC:1");
    row.AddDescriptionCell("STR_D");
    row.AddEmptyCell("ACTION");
    row.AddActionLinkCell("", "", "");
    EXPECT_EQ("STATUS[CONTROL CONTROL_TYPE=Toggle TOGGLE_LEFT_VALUE=L TOGGLE_RIGHT_VALUE=R TOGGLE_CURRENT_VALUE=L "
              "CONTROL_ENABLED=True] "
              "STATUS[CONTROL CONTROL_TYPE=Toggle TOGGLE_LEFT_VALUE=L TOGGLE_RIGHT_VALUE=R TOGGLE_CURRENT_VALUE=R "
              "CONTROL_ENABLED=False ACTION=Act ACTION_PARAM=Param] "
              "LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=STR_X] LABEL[LABEL LABEL_TYPE=DeviceID DISPLAY_LABEL=AC:1] "
              "DESCRIPTION[DESCRIPTION DESCRIPTION_CONTENT=STR_D] ACTION[EMPTY] "
              "ACTION[ACTION_LINK DISPLAY_LABEL= LINK_TYPE=Action ACTION= ACTION_PARAM=]",
              rowText(row));
}

TEST(DashboardModel, LinksJoinAnExistingCellOrAppendOne) {
    // The index picks a cell to join. With two cells present, index 2 is past the end, so "one"
    // opens an ACTION cell there, and "two" and "three" then join it as cell 2. Index 5 and index
    // -1 name no cell, so each appends a new one at the end instead of padding the row. Index 1
    // exists, so "six" lands behind the status in the STATUS cell, although it was added last. The
    // row ends with five cells.
    VEKSAL::DashboardRow row;
    row.AddLabelCell("L");
    row.AddStatusCell("S", "OK");
    for (const char* label : {"one", "two", "three"})
        row.AddUnavailableLinkCell(2, label, "R");
    row.AddUnavailableLinkCell(5, "four", "R");
    row.AddUnavailableLinkCell(-1, "five", "R");
    row.AddUnavailableLinkCell(1, "six", "R");
    EXPECT_EQ("LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=L] "
              "STATUS[STATUS DISPLAY_LABEL=S STATUS_LEVEL=OK; UNAVAILABLE_LINK DISPLAY_LABEL=six LINK_TYPE=Unavailable REASON=R] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=one LINK_TYPE=Unavailable REASON=R; "
              "UNAVAILABLE_LINK DISPLAY_LABEL=two LINK_TYPE=Unavailable REASON=R; "
              "UNAVAILABLE_LINK DISPLAY_LABEL=three LINK_TYPE=Unavailable REASON=R] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=four LINK_TYPE=Unavailable REASON=R] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=five LINK_TYPE=Unavailable REASON=R]",
              rowText(row));
    // Index 0 of an empty row makes a cell without type.
    VEKSAL::DashboardRow empty;
    // The new cell gets its type from its position: the link added at index 2 above opened an
    // ACTION cell, whereas here nothing stands before the bracket.
    empty.AddActionLinkCell(0, "x", "A", "P");
    EXPECT_EQ("[ACTION_LINK DISPLAY_LABEL=x LINK_TYPE=Action ACTION=A ACTION_PARAM=P]", rowText(empty));
}

TEST(DashboardModel, OperationLinksOfferedExplainedOrUnexplained) {
    // The stand decides how the device answers for an operation: offered, refused with a reason,
    // or not mentioned at all. The row builder turns these into an action link, an unavailable
    // link with that reason, and an unavailable link with a general reason.
    const DevicePtr device = DeviceFixtures::make(DeviceFixtures::Types::CONTROLLER);
    DeviceFixtures::stand(device).offer("OP_ON");
    DeviceFixtures::stand(device).refuse("OP_OFF", "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS");
    VEKSAL::DashboardRow row;
    row.AddOperationLinkCell(device, "OP_ON", "label");
    // With four arguments the third is the action parameter and the last the label. The shorter
    // form passes the operation name itself as the parameter, as the first link in the expected
    // text shows.
    row.AddOperationLinkCell(device, "OP_ON", "param", "label");
    row.AddOperationLinkCell(device, "OP_OFF", "label");
    row.AddOperationLinkCell(device, "OP_UNKNOWN", "label");
    EXPECT_EQ("ACTION[ACTION_LINK DISPLAY_LABEL=label LINK_TYPE=Action ACTION=GetOperationDetails ACTION_PARAM=OP_ON] "
              "ACTION[ACTION_LINK DISPLAY_LABEL=label LINK_TYPE=Action ACTION=GetOperationDetails ACTION_PARAM=param] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=label LINK_TYPE=Unavailable "
              "REASON=ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=label LINK_TYPE=Unavailable REASON=STR_NO_UNAVAILABLE_REASON_AVAILABLE]",
              rowText(row));
}

// These attribute names are used by several set-ups below. STANDALONE also serves as the label of
// its own settings row, so it turns up in the expected outlines too.
const char* const STANDALONE = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
const char* const ONE_BUTTON = "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE";
const char* const ENABLED = "ATTR_NAME_ENCRYPTION_ENABLED";

// A controller of the test's own kind selected as the master device.
class EncryptionDashboard : public Tree {
protected:
    // The master selection is dropped first, while the controller is still in the tree, and the
    // base teardown comes last because root is still needed for the removal. The controller is
    // null in a test that never called dashboardOf.
    void TearDown() override {
        manager().ClearMasterDevice();
        if (controller)
            root->clear(controller);
        Tree::TearDown();
    }
    // Each call replaces the controller of the previous call, so a test can compare several
    // set-ups. The attributes are in place before the device is registered and selected, and the
    // dashboard is built last. The selection is checked with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    VEKSAL::Dashboard dashboardOf(const Attributes& attributes) {
        if (controller)
            root->clear(controller);
        // The serial gives each controller its own id, AC-DASH-1 and then AC-DASH-2, so a later
        // set-up in the same test does not reuse the id of the one just removed.
        controller = add<DeviceFixtures::Device>(root, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                                 "AC-DASH-" + std::to_string(++serial), {});
        for (const auto& attribute : attributes)
            DeviceFixtures::set(controller, attribute.first, attribute.second);
        manager().RegisterDevice(id(controller), controller);
        EXPECT_TRUE(manager().SelectDevice(id(controller)));
        return VEKSAL::SALGetEncryptionDashboard();
    }
    // Reads the first element only, so the cell must hold at least one. An element without a
    // DISPLAY_LABEL gives an empty string.
    static std::string displayLabel(const VEKSAL::DashboardCell& cell) {
        for (const auto& attribute : cell.elements[0].attributes)
            if (attribute.first == "DISPLAY_LABEL")
                return attribute.second;
        return std::string();
    }
    // Gives one line per section and one indented line per row, named by its first cell, which may
    // be a label or a link. The description is printed even when empty, hence the blank before the
    // line break in expectations such as "TABLE \n". Rows must not be empty, since row[0] is read
    // unchecked.
    static std::string outline(const VEKSAL::Dashboard& dashboard) {
        std::string text;
        for (const VEKSAL::DashboardSection& section : dashboard.sections) {
            text += section.title + " " + section.type + " " + section.description + "\n";
            for (const VEKSAL::DashboardRow& row : section.rows)
                text += "  " + displayLabel(row[0]) + "\n";
        }
        return text;
    }
    // The row of the section whose label cell holds the label.
    static std::string row(const VEKSAL::Dashboard& dashboard, const std::string& label) {
        // The closing bracket in the search text makes the label match whole and at the end of a
        // cell. STR_ENCRYPTION therefore does not find the STR_ENCRYPTION_BOOT_PASSWORD row, and
        // links or statuses with the same label do not match because further attributes follow
        // theirs. The first matching row wins.
        for (const VEKSAL::DashboardSection& section : dashboard.sections)
            for (const VEKSAL::DashboardRow& r : section.rows)
                if (rowText(r).find("DISPLAY_LABEL=" + label + "]") != std::string::npos)
                    return rowText(r);
        return "<none>";
    }
    // Null until dashboardOf is called. Tests use it afterwards to change what the selected
    // controller offers or refuses.
    DevicePtr controller;
    unsigned int serial = 0;
};

TEST_F(EncryptionDashboard, NoMasterGetsNoneAnyMasterGetsOne) {
    // With no master selected the result is a dashboard without sections, not a failure.
    manager().ClearMasterDevice();
    EXPECT_TRUE(VEKSAL::SALGetEncryptionDashboard().sections.empty());
    // A master of another kind is built for all the same, from what it holds.
    ASSERT_TRUE(manager().SelectDevice(id(hba)));
    const VEKSAL::Dashboard dashboard = VEKSAL::SALGetEncryptionDashboard();
    // ASSERT stops the test here on a wrong count, since the lines below index the three sections
    // directly.
    ASSERT_EQ(3u, dashboard.sections.size());
    EXPECT_EQ("STR_SETTINGS", dashboard.sections[0].title);
    EXPECT_EQ("STR_ENCRYPTION_LOGIN", dashboard.sections[1].title);
    EXPECT_EQ("STR_ENCRYPTION_UTILITIES", dashboard.sections[2].title);
    EXPECT_EQ("LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=STR_ENCRYPTION] "
              "STATUS[STATUS DISPLAY_LABEL=STR_DISABLED STATUS_LEVEL=WARNING] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION "
              "LINK_TYPE=Unavailable REASON=STR_NO_UNAVAILABLE_REASON_AVAILABLE]",
              row(dashboard, "STR_ENCRYPTION"));
}

TEST_F(EncryptionDashboard, SetUpMessageWhileNoCryptoOfficerPassword) {
    // The missing password outweighs the enabled attribute: one message section without rows takes
    // the place of the settings, login and utilities tables.
    const Attributes unset = {{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                               "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"},
                              {ENABLED, "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}};
    // The description follows the state of the mode operation: empty while the stand says nothing
    // about it, the reason once it is refused, and the general description once it is offered.
    EXPECT_EQ("STR_ENCRYPTION_OVERVIEW MESSAGE \n", outline(dashboardOf(unset)));
    // Called for its effect alone: it puts a fresh controller in place. After that the dashboard
    // is fetched directly, because another dashboardOf call would replace the controller that was
    // given the refusal.
    dashboardOf(unset);
    DeviceFixtures::stand(controller).refuse("OPERATION_WRITE_SET_ENCRYPTION_MODE", "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
    EXPECT_EQ("STR_ENCRYPTION_OVERVIEW MESSAGE ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE\n",
              outline(VEKSAL::SALGetEncryptionDashboard()));
    // The same controller now offers what it refused before, and the next dashboard follows the
    // change, so the earlier refusal does not stick.
    DeviceFixtures::stand(controller).offer("OPERATION_WRITE_SET_ENCRYPTION_MODE");
    EXPECT_EQ("STR_ENCRYPTION_OVERVIEW MESSAGE STR_ENCRYPTION_OVERVIEW_DESCRIPTION\n",
              outline(VEKSAL::SALGetEncryptionDashboard()));
}

TEST_F(EncryptionDashboard, OneButtonModeHasNoLoginSectionNorKeyRows) {
    const VEKSAL::Dashboard dashboard = dashboardOf({{ONE_BUTTON, "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"},
                                                     {ENABLED, "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                                                     {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "3"}});
    // Compared with the standalone outline further down, the key name, boot password and firmware
    // lock rows are gone along with the login section. The standalone row is listed although its
    // attribute was not set. The std::string around STANDALONE is needed because two character
    // pointers cannot be joined with +.
    EXPECT_EQ("STR_SETTINGS TABLE \n  STR_ENCRYPTION\n  " + std::string(STANDALONE) +
                  "\n  ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED\n  ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED\n"
                  "  ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT\n"
                  "STR_ENCRYPTION_UTILITIES TABLE \n  OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE\n",
              outline(dashboard));
    // The third cell is a DESCRIPTION here, where the set-up that is not enabled gets an ACTION
    // cell with the enable link.
    EXPECT_EQ("LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=STR_ENCRYPTION] STATUS[STATUS DISPLAY_LABEL=STR_ENABLED STATUS_LEVEL=OK] "
              "DESCRIPTION[DESCRIPTION DESCRIPTION_CONTENT=STR_ENCRYPTION_ONE_BUTTON_MODE_DESCRIPTION]",
              row(dashboard, "STR_ENCRYPTION"));
    // No rekey link in one-button mode, only the agreement of the personality.
    EXPECT_EQ("LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT] "
              "STATUS[STATUS DISPLAY_LABEL=3 STATUS_LEVEL=OK] "
              "ACTION[ACTION_LINK DISPLAY_LABEL=OPERATION_READ_SHOW_COU LINK_TYPE=Action ACTION=GetOperationDetails "
              "ACTION_PARAM=OPERATION_READ_SHOW_COU]",
              row(dashboard, "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT"));
    // Not enabled: the enable link instead of the description.
    const VEKSAL::Dashboard off = dashboardOf({{ONE_BUTTON, "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
    // Only the presence of the link is checked, not whether it is available or for what reason.
    EXPECT_NE(std::string::npos, row(off, "STR_ENCRYPTION").find("DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION"));
}

TEST_F(EncryptionDashboard, StandaloneSettingsLoginAndUtilities) {
    // The drive count is given as "  +12" on purpose: the row checked below shows 12, so the value
    // is read as a number and not copied as text. The controller name and vendor id are set here
    // but not in the one-button test, and the agreement link differs between the two.
    const VEKSAL::Dashboard dashboard =
        dashboardOf({{STANDALONE, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
                     {ENABLED, "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                     {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE"},
                     {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
                     {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "  +12"},
                     {"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
                     {"ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET", "ATTR_VALUE_ENCRYPTION_RECOVERY_PARAMS_SET_TRUE"},
                     {"ATTR_NAME_CONTROLLER_NAME", "Zephyr X1"},
                     {"ATTR_NAME_CONTROLLER_VENDOR_ID", "QR"}});
    EXPECT_EQ("STR_SETTINGS TABLE \n  STR_ENCRYPTION\n  " + std::string(STANDALONE) +
                  "\n  ATTR_NAME_KEK_NAME\n  ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED\n  STR_ENCRYPTION_BOOT_PASSWORD\n"
                  "  ATTR_NAME_ENCRYPTION_FW_LOCKED\n  ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED\n"
                  "  ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT\n"
                  "STR_ENCRYPTION_LOGIN TABLE \n  STR_CRYPTO_PASSWORD\n  ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET\n"
                  "  STR_USER_PASSWORD\n"
                  "STR_ENCRYPTION_UTILITIES TABLE \n  OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE\n",
              outline(dashboard));
    // The stand of this controller offers and refuses nothing, so the operation links share this
    // ending with the general reason. Keeping it in one place leaves the expectations to say which
    // links appear and in what order.
    const std::string none = " LINK_TYPE=Unavailable REASON=STR_NO_UNAVAILABLE_REASON_AVAILABLE";
    // A password that is set and not suspended gets three links in one cell: change, suspend and
    // remove, in that order.
    EXPECT_EQ("LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=STR_ENCRYPTION_BOOT_PASSWORD] "
              "STATUS[STATUS DISPLAY_LABEL=STR_SET STATUS_LEVEL=OK] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD" + none +
                  "; UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD" + none +
                  "; UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE" + none + "]",
              row(dashboard, "STR_ENCRYPTION_BOOT_PASSWORD"));
    // Outside one-button mode the rekey link follows the agreement link in the same cell. The
    // agreement link is an action although the stand offered nothing, while the rekey link depends
    // on the stand and is unavailable.
    EXPECT_EQ("LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT] "
              "STATUS[STATUS DISPLAY_LABEL=12 STATUS_LEVEL=OK] "
              "ACTION[ACTION_LINK DISPLAY_LABEL=OPERATION_READ_SHOW_EULA LINK_TYPE=Action ACTION=GetOperationDetails "
              "ACTION_PARAM=OPERATION_READ_SHOW_EULA; "
              "UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER" + none + "]",
              row(dashboard, "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT"));
    // A crypto officer with recovery parameters set: the password link alone.
    EXPECT_EQ("LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=STR_CRYPTO_PASSWORD] STATUS[STATUS DISPLAY_LABEL=STR_SET STATUS_LEVEL=OK] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO" + none + "]",
              row(dashboard, "STR_CRYPTO_PASSWORD"));
    // The status text of a standalone controller is the raw value of the local key attribute, not
    // a separate word such as STR_SET.
    EXPECT_EQ("LABEL[LABEL LABEL_TYPE=String DISPLAY_LABEL=ATTR_NAME_KEK_NAME] "
              "STATUS[STATUS DISPLAY_LABEL=ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE STATUS_LEVEL=OK] "
              "ACTION[UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME" + none + "]",
              row(dashboard, "ATTR_NAME_KEK_NAME"));
}

TEST_F(EncryptionDashboard, ManagedWithPersistentKeyCacheAndPasswordSkip) {
    const VEKSAL::Dashboard dashboard =
        dashboardOf({{STANDALONE, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
                     {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE"},
                     {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
                     {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED",
                      "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_TRUE"},
                     {"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"}});
    // The row is fetched once and searched for parts, since only the status and the end of its
    // link list differ in a way this test cares about.
    const std::string boot = row(dashboard, "STR_ENCRYPTION_BOOT_PASSWORD");
    EXPECT_NE(std::string::npos, boot.find("DISPLAY_LABEL=STR_SET_WITH_KEY_MANAGER_AUTHENTICATION STATUS_LEVEL=OK"));
    // The searched text starts inside the remove link and runs across the "; ", which proves that
    // the link for disabling the password skip comes directly after it in the same cell.
    EXPECT_NE(std::string::npos, boot.find("_BOOT_PASSWORD_REMOVE LINK_TYPE=Unavailable REASON=STR_NO_UNAVAILABLE_REASON_AVAILABLE; "
                                           "UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP"));
    EXPECT_NE("<none>", row(dashboard, "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED"));
    // The key name of a managed controller reads the remote key.
    EXPECT_NE(std::string::npos, row(dashboard, "ATTR_NAME_KEK_NAME").find("DISPLAY_LABEL= STATUS_LEVEL=INFORMATION"));
    // A user sees no crypto officer links.
    EXPECT_NE(std::string::npos, row(dashboard, "STR_CRYPTO_PASSWORD").find("ACTION[EMPTY]"));
    // The utilities section is taken as the last one, so the check does not depend on how many
    // sections precede it. The second row is the key rescan, which the standalone outline above
    // does not have.
    const VEKSAL::DashboardSection& utilities = dashboard.sections[dashboard.sections.size() - 1];
    ASSERT_EQ(2u, utilities.rows.size());
    EXPECT_NE(std::string::npos, rowText(utilities.rows[1]).find("OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS"));
}

TEST_F(EncryptionDashboard, SuspendedBootPasswordAndForeignKeyImportOnlyWhenOffered) {
    // Not const, because the dashboard is fetched again below after the controller starts to offer
    // the key import.
    VEKSAL::Dashboard dashboard =
        dashboardOf({{STANDALONE, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
                     {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
                     {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"}});
    const std::string boot = row(dashboard, "STR_ENCRYPTION_BOOT_PASSWORD");
    EXPECT_NE(std::string::npos, boot.find("DISPLAY_LABEL=STR_SUSPENDED STATUS_LEVEL=WARNING"));
    // The leading "; " shows that the resume link is not the first in its cell but follows another
    // link.
    EXPECT_NE(std::string::npos, boot.find("; UNAVAILABLE_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD"));
    // Section 2 is the utilities table, after settings and login. Without an offer the import row
    // is left out entirely, where other operations would show an unavailable link.
    EXPECT_EQ(1u, dashboard.sections[2].rows.size());
    DeviceFixtures::stand(controller).offer("OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT");
    dashboard = VEKSAL::SALGetEncryptionDashboard();
    ASSERT_EQ(2u, dashboard.sections[2].rows.size());
    // This row has no label cell and starts with the link, which is why it is read by index: the
    // row helper would not match a link label, since other attributes follow it.
    EXPECT_EQ("ACTION[ACTION_LINK DISPLAY_LABEL=OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT LINK_TYPE=Action "
              "ACTION=GetOperationDetails ACTION_PARAM=OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT] "
              "DESCRIPTION[DESCRIPTION DESCRIPTION_CONTENT=STR_OP_HINT_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT]",
              rowText(dashboard.sections[2].rows[1]));
}

} // namespace
