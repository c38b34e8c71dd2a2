// The show operation over hand-built trees: its line printer and headings,
// its construction, the dispatch by device kind, and the controller, port,
// failed-controller and unmanaged-adapter views, read from what it prints.

#include <gtest/gtest.h>

#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/CShowOp.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;

// The title the stock controller yields: marketing name, " in Slot " and the slot number. It is 17
// characters long, so the one-line form pads it with 23 blanks to a 40-character column; changing
// the name means changing the counts of blanks in the expected texts.
const std::string kName = "VK Test in Slot 1";

// Output piles up in the printer shared by the whole test, so the tests compare what take()
// returns after each step and not the full text. Taking once after several calls checks them
// together.
class ShowOpTest : public FacadeTest {
protected:
    // Detail as given; the separator mark set as every caller sets it.
    CShowOp op(bool detail = true, bool listingLayout = false) {
        // The switches are positional. The sixth, given as true here, is the one
        // CopiesCarrySwitchesAndTexts reads back as arraySeparated; the last but one is the
        // listing layout.
        return CShowOp(detail, printer, false, false, false, true, false, false, false, false, listingLayout, false);
    }
    // Each call builds a new controller under root() with the same title, so two calls give two
    // devices that a heading cannot tell apart. Extras are set after the stock attributes and win
    // over them, as when SummaryLine replaces the marketing name.
    DevicePtr controller(const Attributes& extra = {}) {
        DevicePtr device = make(Types::CONTROLLER,
                                {{"ATTR_NAME_CONTROLLER_NAME", "VKT"}, {"ATTR_NAME_MARKETING_NAME", "VK Test"},
                                 {"ATTR_NAME_SLOT", "1"}},
                                root());
        for (const auto& attribute : extra)
            set(device, attribute.first, attribute.second);
        return device;
    }
    // What was printed since the last call.
    std::string take() {
        // Takes the whole text so far, cuts it at the length already handed out and moves that
        // mark to the end. After "ab" was taken and "c" printed, the next call returns "c". The
        // text must only grow: substr throws if the mark lies past its end.
        const std::string all = printed();
        const std::string text = all.substr(m_taken);
        m_taken = all.size();
        return text;
    }

private:
    // Length of the text already returned. The test framework builds a new fixture for each test,
    // so it starts at 0 every time.
    std::size_t m_taken = 0;
};

// A value holding the delimiter *-* is split, and each part gets its own label and suffix: "a*-*b"
// gives two lines. Equal parts are not merged, and a trailing delimiter leaves an empty last part
// that still prints its label. An absent or blank value prints nothing, not even the label.
TEST_F(ShowOpTest, LinePrinterPrintsEachPartOrNothing) {
    struct Case {
        const char* what;
        const char* value;  // nullptr: the attribute is absent
        const char* label;
        const char* suffix;
        // Each level indents by three blanks, so level 3 puts nine before the label.
        unsigned int level;
        // Minimum length of label and value together, filled with blanks on the right: "abc" and
        // "x" make 4 characters, so width 18 adds 14. Longer text is not cut, and 0 adds nothing.
        unsigned int width;
        std::string expected;
    } cases[] = {
        {"absent", nullptr, "L: ", "\n", 1, 0, ""},
        {"blanks only", "   ", "L: ", "\n", 1, 0, ""},
        {"compound", "a*-*b", "L: ", "\n", 0, 0, "L: a\nL: b\n"},
        {"equal parts", "a*-*a", "L: ", "\n", 0, 0, "L: a\nL: a\n"},
        {"trailing delimiter", "a*-*", "L: ", "\n", 0, 0, "L: a\nL: \n"},
        {"indent 1", "v", "L: ", "\n", 1, 0, "   L: v\n"},
        {"indent 3", "v", "L: ", "\n", 3, 0, "         L: v\n"},
        {"width 18", "x", "abc", "", 0, 18, "abcx" + std::string(14, ' ')},
        {"longer than the width", "value", "a long label: ", "", 0, 5, "a long label: value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DevicePtr device = make(Types::CONTROLLER);
        // Setting an empty text would be another case than leaving the attribute off, so a null
        // value skips the call.
        if (c.value)
            set(device, "ATTR_NAME_SHOWN", c.value);
        CShowOp show = op();
        show.Show(device, "ATTR_NAME_SHOWN", c.label, c.suffix, c.level, c.width);
        EXPECT_EQ(take(), c.expected);
    }
    // The same line printer also reads from the result of an operation. Its overload must indent
    // and label exactly as the one for devices does.
    Core::OperationReturn result;
    result.Receive(Core::Attribute("ATTR_NAME_SHOWN", Core::AttributeValue("r")));
    op().Show(result, "ATTR_NAME_SHOWN", "R: ", "\n", 1, 0);
    EXPECT_EQ(take(), "   R: r\n");
}

// Skipping the heading whenever the last one merely begins with the name
// would list the drives of "X in Slot 1" under the heading of "X in Slot 10".
TEST_F(ShowOpTest, ControllerHeadingOncePerNameAndNotLostWhenTheNameBeginsTheLastHeading) {
    DevicePtr none;
    // One operation object serves all the calls below because the last heading is remembered in
    // the object. An empty name yields no heading, a repeated name yields none either, and a
    // changed name is returned with its line end.
    CShowOp show = op();
    EXPECT_EQ(show.controllerTitle("", none), "");
    EXPECT_EQ(show.controllerTitle("X in Slot 10", none), "X in Slot 10\n");
    EXPECT_EQ(show.controllerTitle("X in Slot 10", none), "");
    // A name that only begins the last heading is another controller.
    EXPECT_EQ(show.controllerTitle("X in Slot 1", none), "X in Slot 1\n");
    // Only the last heading is remembered, not all earlier ones, so going back to slot 10 prints
    // its heading a second time.
    EXPECT_EQ(show.controllerTitle("X in Slot 10", none), "X in Slot 10\n");

    // With the third switch and the listing layout both on, no heading is returned and the
    // remembered one stays as it was. Overwriting it here would change which headings are skipped
    // later.
    CShowOp listing(false, printer, true, false, false, true, false, false, false, false, true, false);
    listing.setPrintedController("before");
    EXPECT_EQ(listing.controllerTitle("X in Slot 1", none), "");
    EXPECT_EQ(listing.printedController, "before");
}

TEST_F(ShowOpTest, EnclosureHeadingOncePerRun) {
    DevicePtr drive = make(Types::PHYSICAL_DRIVE);
    CShowOp show = op();
    // Starting from some other heading shows that the first call replaces the remembered text and
    // does not just fill an empty one.
    show.printedEnclosure = "   another enclosure";
    // The returned heading has an empty line before and after it, while the remembered text is the
    // bare name. The comparison on the next call therefore has to use the bare name too.
    EXPECT_EQ(show.enclosureTitle(drive), "\n" + CMFacade::enclosureName(drive, true) + "\n\n");
    EXPECT_EQ(show.enclosureTitle(drive), "");
    EXPECT_EQ(show.printedEnclosure, CMFacade::enclosureName(drive, true));
}

TEST_F(ShowOpTest, CopiesCarrySwitchesAndTexts) {
    // Every switch here is the opposite of what op(false) sets, arraySeparated included, which is
    // false here and true there. A switch forgotten in the assignment would keep its old value and
    // fail below.
    CShowOp show(true, printer, true, true, true, false, true, true, true, true, true, true);
    show.pdTargetText = "t";
    show.printedController = "c";
    show.printedGroup = "g";
    show.printedEnclosure = "e";
    CShowOp copy(show);
    CShowOp assigned = op(false);
    assigned = show;
    // The copy constructor and the assignment are separate paths, so the same checks run on the
    // result of each. A member added to the class needs a line here as well.
    for (const CShowOp* c : {&copy, &assigned}) {
        EXPECT_TRUE(c->detail && c->configListing && c->ldGroupStarted && c->pdGroupStarted);
        EXPECT_FALSE(c->arraySeparated);
        EXPECT_TRUE(c->extraGroupStarted && c->physicalView && c->ssdInfoView && c->ssdSummary);
        EXPECT_TRUE(c->listingLayout && c->backplaneView);
        // Joining the four one-letter texts checks them in one go, and in order: two swapped
        // members would give something other than "tcge".
        EXPECT_EQ(c->pdTargetText + c->printedController + c->printedGroup + c->printedEnclosure, "tcge");
    }
    // Assigning an object to itself must leave it whole. An assignment that cleared its texts
    // before copying would lose "c" here.
    CShowOp& self = show;
    show = self;
    EXPECT_EQ(show.printedController, "c");
    EXPECT_TRUE(show.backplaneView);
}

// Showing is done inside getDeviceOp itself: it prints the view, returns false and leaves the
// operation pointer empty, so the caller has nothing left to perform.
TEST_F(ShowOpTest, DispatchPrintsTheViewOfTheKindAndPerformsNothing) {
    // The devices below hang under this controller, which is where the title at the head of the
    // drive, port, array and enclosure views comes from. The controller, failed-controller and
    // host bus adapter views do not print it.
    DevicePtr parent = controller();
    struct Case {
        const char* type;
        Attributes attributes;
        // Most kinds are made without attributes, so their expected texts show just the fixed
        // punctuation around missing values. A physical drive, for example, leaves ", 0 GB)" after
        // its heading.
        std::string expected;
    } cases[] = {
        {Types::CONTROLLER,
         {{"ATTR_NAME_CONTROLLER_NAME", "VKT"}, {"ATTR_NAME_MARKETING_NAME", "VK Test"}, {"ATTR_NAME_SLOT", "2"}},
         "VK Test in Slot 2" + std::string(23, ' ') + "\n"},
        {Types::PORT, {{"ATTR_NAME_PORT_NAME", "1I"}}, kName + "\n   Port Name: 1I\n"},
        {Types::FAILED_CONTROLLER,
         {{"ATTR_NAME_MARKETING_NAME", "F"}, {"ATTR_NAME_SLOT", "2"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OFFLINE"}},
         "F in Slot 2 (Error: Offline)\n"},
        {Types::HBA, {{"ATTR_NAME_MARKETING_NAME", "H"}}, "Unmanaged Host Bus Adapter: H\n"},
        {Types::PHYSICAL_DRIVE, {}, kName + "\n, 0 GB)\n"},
        {Types::ADAPTER_DRIVE, {}, kName + "\n, 0 GB\n"},
        {Types::TAPE, {}, kName + "\n)\n"},
        {Types::LOGICAL_DRIVE, {}, kName + "\n, )\n"},
        {Types::ARRAY, {}, "\n" + kName + "\n"},
        {Types::ENCLOSURE, {}, "\n" + kName + "\n\n   Storage Enclosure, Not OK: Check device status detail\n\n"},
        {Types::SEP, {}, "VK Test in Slot 1\n\n   SEP ()   (WWID: )\n"},
        {Types::VOLUME, {}, "\nError: Cannot show this device. Not supported by show command.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The error code is static and outlives the operation, so it is cleared before each case;
        // otherwise a code left by one kind would be read as the result of the next.
        CError::m_nErrorCode = 0;
        DevicePtr device = make(c.type, c.attributes, parent);
        // A new object per case starts with no remembered heading. With a shared one, the title
        // would be missing from the second drive or port view on, as the controller is the same.
        CShowOp show = op(false);
        CPerformOp::OperationPtr operation;
        EXPECT_FALSE(show.getDeviceOp(device, operation));
        EXPECT_FALSE(operation);
        EXPECT_EQ(take(), c.expected);
        // The kind without a view is recognised by its expected text: "Cannot show" goes with
        // error code 1, all the others with 0.
        EXPECT_EQ(CError::m_nErrorCode, c.expected.find("Cannot show") == std::string::npos ? 0 : 1);
    }
}

TEST_F(ShowOpTest, RemovedDeviceIsNotShown) {
    DevicePtr parent = controller();
    DevicePtr port = make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "1I"}}, parent);
    // Clearing the children invalidates the port while the test still holds a pointer to it, so
    // the object can be used but no longer counts as a device of the tree. The assertion below
    // stops the test if that did not happen.
    Core::Device::ClearChildrenFor(parent);
    ASSERT_FALSE(port->isValid());
    CShowOp show = op();
    // An invalid device is passed over silently: no heading, no view and no error code.
    show(port);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(ShowOpTest, SummaryLine) {
    // The suffix " in Slot 1" has 10 characters, so this is 30 times N and the full title is
    // exactly 40. That is the edge where the title needs no padding and the serial number follows
    // after its two blanks.
    const std::string forty(40 - std::string(" in Slot 1").size(), 'N');
    // The serial number is filled up to 14 characters inside its parentheses: "AB" gets 12 blanks
    // and "S" gets 13, while a 16-character one is printed whole. An empty serial number counts as
    // none and leaves the parentheses out.
    struct Case {
        const char* what;
        Attributes attributes;
        std::string expected;
    } cases[] = {
        {"no serial", {}, kName + std::string(23, ' ') + "\n"},
        {"empty serial", {{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", ""}}, kName + std::string(23, ' ') + "\n"},
        {"14 characters", {{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "ABCDEFGHIJKLMN"}},
         kName + std::string(23, ' ') + "  (sn: ABCDEFGHIJKLMN)\n"},
        {"shorter", {{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "AB"}},
         kName + std::string(23, ' ') + "  (sn: AB" + std::string(12, ' ') + ")\n"},
        {"longer", {{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "ABCDEFGHIJKLMNOP"}},
         kName + std::string(23, ' ') + "  (sn: ABCDEFGHIJKLMNOP)\n"},
        {"40-character name", {{"ATTR_NAME_MARKETING_NAME", forty}, {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "S"}},
         forty + " in Slot 1  (sn: S" + std::string(13, ' ') + ")\n"},
        {"location", {{"ATTR_NAME_CABINET", "4"}, {"ATTR_NAME_IO_BAY", "2"}},
         kName + std::string(23, ' ') + "\n      Cabinet: 4\n      IO Bay: 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op(false).ShowController(controller(c.attributes));
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(ShowOpTest, SummaryNotesOnlyWithTheNotesSwitch) {
    // The note needs both attributes: the controller must support the mode and have it enabled.
    // The last step passes the support attribute alone and expects the plain line.
    const Attributes both = {{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE"},
                             {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}};
    const std::string padded = kName + std::string(23, ' ');
    // In the one-line form the note appears when the listing layout is on. The same controller
    // attributes give the bare line without it.
    op(false, false).ShowController(controller(both));
    EXPECT_EQ(take(), padded + "\n");
    op(false, true).ShowController(controller(both));
    EXPECT_EQ(take(), padded +
                          "\n\nNote: Predictive Spare Activation Mode is enabled, physical drives that are in "
                          "predictive failure state will not be available for use as data or spare drives.\n\n\n");
    op(false, true).ShowController(controller({both[0]}));
    EXPECT_EQ(take(), padded + "\n");
}

TEST_F(ShowOpTest, MediaErrorsListTheAffectedDrivesOneBased) {
    DevicePtr c = controller();
    // These three values mark a drive as affected. The drive made after the loop carries another
    // value, "x", and must stay out of the list.
    const char* const values[] = {"ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES",
                                  "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS",
                                  "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS"};
    // Drive numbers are stored from zero and printed from one, so 0, 2 and 5 are listed as 1, 3
    // and 6. Drive 7 would show up as 8 if its value were accepted.
    const char* const numbers[] = {"0", "2", "5"};
    for (int i = 0; i < 3; ++i)
        make(Types::LOGICAL_DRIVE,
             {{"ATTR_NAME_DRIVE_NUMBER", numbers[i]}, {"ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR", values[i]}}, c);
    make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_DRIVE_NUMBER", "7"}, {"ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR", "x"}},
         c);
    op().ShowController(c);
    const std::string text = take();
    EXPECT_EQ(text.find(kName + "\n\nWarning: Unrecoverable Media Errors"), 0u) << text;
    EXPECT_NE(text.find("affected: 1, 3, 6\n\n"), std::string::npos) << text;

    op().ShowController(controller());
    EXPECT_EQ(take().find("Warning"), std::string::npos);
}

TEST_F(ShowOpTest, OpeningNotesInTheirOrder) {
    DevicePtr c = controller(
        {{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE"},
         {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"},
         {"ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", "ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE"},
         {"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_RUNNING"},
         {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "1"},
         {"ATTR_NAME_CONTROLLER_VENDOR_ID", "QRX"}});
    // The cache backup notice depends on an operation the controller offers and not on an
    // attribute, so the operation has to be put on the device before the view is printed.
    stand(c).offer("OPERATION_WRITE_RECOVER_CACHE_MODULE");
    op().ShowController(c);
    const std::string text = take();
    const std::string::size_type spare = text.find(kName + "\n\nNote: Predictive Spare Activation Mode");
    // The searched text spans the end of one note and the start of the next. Finding it proves
    // both that the notes follow each other and how many line ends stand between them, which
    // searching each note by itself would not.
    const std::string::size_type lockout = text.find(
        "drives.\n\nConfiguration is disabled on this controller because encryption is currently turned off.\n");
    const std::string::size_type activation = text.find(
        "turned off.\nOnline Firmware Activation is running or pending on this controller.");
    const std::string::size_type caching = text.find("time.\n\nQRX Cachora is currently enabled");
    const std::string::size_type backup = text.find("A cache backup failure has occurred.");
    const std::string::size_type slot = text.find("   Slot: 1\n");
    EXPECT_EQ(spare, 0u) << text;
    // A search that finds nothing returns the largest value of its type, which a less-than check
    // could accept on the right-hand side. The positions are therefore asserted before they are
    // compared.
    ASSERT_NE(lockout, std::string::npos) << text;
    ASSERT_NE(activation, std::string::npos) << text;
    ASSERT_NE(caching, std::string::npos) << text;
    EXPECT_LT(caching, backup) << text;
    EXPECT_LT(backup, slot) << text;

    // Two conditions that each fall short: a drive count that is not a number gives no caching
    // note, and the spare mode enabled without the support attribute gives no spare note.
    op().ShowController(controller({{"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "many"},
                                    {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}}));
    EXPECT_EQ(take(), kName + "\n   Slot: 1\n   Firmware Version: \n   Encryption: Not Set\n");
    // Without a vendor id the caching note uses another name than in the first part of the test,
    // where the id supplied its own wording.
    op().ShowController(controller({{"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "2"}}));
    EXPECT_NE(take().find(kName + "\nFlexora 4.0 is currently enabled"), std::string::npos);
}

TEST_F(ShowOpTest, StatusAndVersionLines) {
    const std::string head = kName + "\n   Slot: 1\n";
    // The firmware line is printed even when no version is published, with nothing after the
    // colon, so it belongs to the least a controller can show.
    const std::string firmware = "   Firmware Version: \n";
    struct Case {
        const char* what;
        Attributes attributes;
        // Left empty for the HBA mode case. That mode also drops the encryption line added to the
        // other expected texts, so the case looks only for the missing RAID 6 line.
        std::string expected;
    } cases[] = {
        {"nothing published", {}, head + firmware},
        {"not OK hides the NVRAM check",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"}},
         head + "   Controller Status: Not OK\n" + firmware},
        {"bad NVRAM without a status",
         {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP"}},
         head + "   Controller Status: Check the NVRAM status\n" + firmware +
             "   NVRAM Status: Bootstrap NVRAM image failed checksum test, but a backup image was found and "
             "successfully restored. A system restart is needed.\n"},
        {"RAID 6", {{"ATTR_NAME_IS_ZAR_SUPPORTED", "ATTR_VALUE_IS_ZAR_SUPPORTED_TRUE"}},
         head + "   RAID 6 Status: Enabled\n" + firmware},
        {"RAID 6 in HBA mode",
         {{"ATTR_NAME_IS_ZAR_SUPPORTED", "ATTR_VALUE_IS_ZAR_SUPPORTED_TRUE"},
          {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
         ""},
        {"version and build", {{"ATTR_NAME_FIRMWARE_VERSION", "1.98"}, {"ATTR_NAME_FIRMWARE_BUILD", "0"}},
         head + "   Firmware Version: 1.98-0\n"},
        {"stack version",
         {{"ATTR_NAME_FIRMWARE_VERSION", "1.98"},
          {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL"}},
         head + "   RAID Stack Version: 1.98\n"},
        {"option ROM without a build", {{"ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION", "2.5"}},
         head + firmware + "   Option ROM Version:2.5-0\n"},
    };
    // The table pins how lines depend on each other: a published status that is not OK hides the
    // NVRAM result, while a bad NVRAM result with no status supplies the status line itself.
    // Version and build are joined with a dash, as in 1.98-0, and an option ROM without a build
    // gets -0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op().ShowController(controller(c.attributes));
        const std::string text = take();
        if (c.expected.empty())
            EXPECT_EQ(text.find("RAID 6"), std::string::npos) << text;
        else  // the later sections add only the encryption line here
            EXPECT_EQ(text, c.expected + "   Encryption: Not Set\n");
    }
}

TEST_F(ShowOpTest, RebootReasons) {
    // The reboot status holds a list of values, so it is handed to the device as a whole attribute
    // instead of through the helper for single texts. The cold flag is a separate attribute and
    // changes the heading, not the reasons.
    auto reasons = [&](std::initializer_list<const char*> values, bool cold) {
        Common::list<Core::AttributeValue> list;
        for (const char* value : values)
            list.push_back(Core::AttributeValue(value));
        DevicePtr c = controller();
        c->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_REBOOT_STATUS", Core::AttributeValue(list)));
        if (cold)
            set(c, "ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED", "ATTR_VALUE_CONTROLLER_COLD_REBOOT_REQUIRED_TRUE");
        return c;
    };
    // The value in the middle means no reboot is needed and is skipped without ending the list.
    // The first reason stands on the heading line and each later one on a line of its own,
    // indented by 12 blanks.
    const auto two = {"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE",
                      "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED",
                      "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_FW_UPDATE"};
    EXPECT_TRUE(op().ShowRebootMessages(reasons(two, false)));
    EXPECT_EQ(take(), "Reboot Required Reasons: Power mode change\n            FW Update\n\n");
    EXPECT_TRUE(op().ShowRebootMessages(reasons(two, true)));
    EXPECT_EQ(take(), "Cold Boot Required Reasons: Power mode change\n            FW Update\n\n");
    // When no listed value asks for a reboot, nothing is printed and the result is false, even
    // with the cold flag set.
    EXPECT_FALSE(op().ShowRebootMessages(reasons({"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED"}, true)));
    EXPECT_FALSE(op().ShowRebootMessages(controller()));
    EXPECT_EQ(take(), "");
}

TEST_F(ShowOpTest, MixedModeNoteOnceForPortsWithDrives) {
    const Attributes encrypted = {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                                  {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}};
    // Encryption and mixed mode support are not enough: this port is in HBA mode but has no drives
    // associated with it, so there is no note.
    DevicePtr empty = controller(encrypted);
    make(Types::PORT, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"}}, empty);
    EXPECT_FALSE(op().ShowMixedModeAndEncryptionInfo(empty));

    DevicePtr c = controller(encrypted);
    for (int i = 0; i < 2; ++i) {
        DevicePtr port = make(Types::PORT, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"}}, c);
        // The drives are found through the association with the port. Both ports qualify, yet the
        // note must appear once for the controller and not once per port.
        associate(port, "ASSOCIATION_PORT_DEVICE", {make(Types::PHYSICAL_DRIVE, {}, c)});
    }
    EXPECT_TRUE(op().ShowMixedModeAndEncryptionInfo(c));
    const std::string text = take();
    EXPECT_EQ(text.find("\nEncryption is enabled on this controller."), 0u) << text;
    // The note starts with a line end, so its first word begins at position 1. Searching from 2
    // skips that one and finds the word again only if the note was repeated.
    EXPECT_EQ(text.find("Encryption", 2), std::string::npos) << text;
    EXPECT_FALSE(op().ShowMixedModeAndEncryptionInfo(controller()));
}

TEST_F(ShowOpTest, PortViewWithBackplaneBlock) {
    DevicePtr c = controller(
        {{"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG",
          "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG_TRUE"}});
    // A pending line appears where the pending value differs from the current one. Port mode and
    // discovery protocol are equal in both and print once; the target counts 2 and 4 differ and
    // print twice.
    const Attributes backplane = {
        {"ATTR_NAME_PORT_NAME", "1I"},
        {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"},
        {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_HBA"},
        {"ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL", "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH"},
        {"ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH"},
        {"ATTR_NAME_CURRENT_TARGET_COUNT", "ATTR_VALUE_CURRENT_TARGET_COUNT_2"},
        {"ATTR_NAME_PENDING_TARGET_COUNT", "ATTR_VALUE_PENDING_TARGET_COUNT_4"},
        {"ATTR_NAME_MANAGED_CABLE_LENGTH", "100"},
    };
    DevicePtr port = make(Types::PORT, backplane, c);
    op().ShowPort(port);
    EXPECT_EQ(take(), kName +
                          "\n   Port Name: 1I\n"
                          "         Port Mode: HBA\n"
                          "         Current Backplane Discovery Protocol: Direct-Attached Cable\n"
                          "         Current Number of Targets: 2\n"
                          "         Pending Number of Targets: 4\n"
                          "         Managed Cable Length: 100\n");
    // Without the capability the block is left out; the summary names the mode.
    DevicePtr plain = make(Types::PORT, backplane, controller());
    op().ShowPort(plain);
    EXPECT_EQ(take(), kName + "\n   Port Name: 1I\n         Port Mode: HBA\n         Managed Cable Length: 100\n");
    CShowOp summary = op(false, true);
    summary.ShowPort(plain);
    // The second port belongs to another controller with the same title. The heading is compared
    // by text, so the shared operation does not print it again, and a port without a mode has no
    // parentheses after its name.
    summary.ShowPort(make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "2I"}}, controller()));
    EXPECT_EQ(take(), kName + "\n\n   Port Name: 1I (HBA)\n\n   Port Name: 2I\n");
}

// The lockup code arrives as decimal text and is printed in hexadecimal with at least four digits:
// 4660 becomes 1234h and 255 becomes 00FFh. Code 0 leaves the number out, and a slot of UNKNOWN
// leaves out the slot.
TEST_F(ShowOpTest, FailedController) {
    struct Case {
        const char* what;
        Attributes attributes;
        bool detail;
        std::string expected;
    } cases[] = {
        {"offline", {{"ATTR_NAME_MARKETING_NAME", "X"}, {"ATTR_NAME_SLOT", "3"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OFFLINE"}},
         false, "X in Slot 3 (Error: Offline)\n"},
        {"lockup code", {{"ATTR_NAME_MARKETING_NAME", "X"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"},
                         {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "4660"}},
         false, "X (Controller lockup error code: 1234h)\n"},
        {"code 255", {{"ATTR_NAME_MARKETING_NAME", "X"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"},
                      {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "255"}},
         false, "X (Controller lockup error code: 00FFh)\n"},
        {"code 0", {{"ATTR_NAME_MARKETING_NAME", "X"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"},
                    {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "0"}},
         false, "X (Controller lockup error)\n"},
        {"unknown slot", {{"ATTR_NAME_MARKETING_NAME", "X"}, {"ATTR_NAME_SLOT", "UNKNOWN"},
                          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_POWEROFF"}},
         false, "X (Error: Powered-off)\n"},
        {"empty name", {{"ATTR_NAME_MARKETING_NAME", ""}, {"ATTR_NAME_SLOT", "2"}}, false, " in Slot 2\n"},
        {"no name", {{"ATTR_NAME_SLOT", "2"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OFFLINE"}}, false, ""},
        {"detail", {{"ATTR_NAME_DRIVER_NAME", "qrdv"}, {"ATTR_NAME_PCI_BUS", "11"}, {"ATTR_NAME_PCI_DEVICE", "0"},
                    {"ATTR_NAME_PCI_FUNCTION", "10"}},
         true, "   Driver Name: qrdv\n   PCI Address (Bus:Device.Function): 0B:00.a\n"},
        {"detail with domain", {{"ATTR_NAME_PCI_BUS", "11"}, {"ATTR_NAME_PCI_DEVICE", "0"},
                                {"ATTR_NAME_PCI_FUNCTION", "10"}, {"ATTR_NAME_PCI_DOMAIN", "10"}},
         true, "   PCI Address (Domain:Bus:Device.Function): 000a:0B:00.a\n"},
        {"no function", {{"ATTR_NAME_PCI_BUS", "11"}, {"ATTR_NAME_PCI_DEVICE", "0"}}, true, ""},
    };
    // A missing marketing name suppresses the title line together with its error text, whereas an
    // empty one still prints the slot. The detail cases have no name, so just the driver and PCI
    // lines remain; the address needs its function number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op(c.detail).ShowFailedController(make(Types::FAILED_CONTROLLER, c.attributes));
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(ShowOpTest, UnmanagedAdapter) {
    DevicePtr nvme = make(Types::HBA, {{"ATTR_NAME_MARKETING_NAME", "Some NVMe"},
                                       {"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_NVME"}});
    // The adapter type takes precedence over the marketing name, so "Some NVMe" does not appear.
    op().ShowNonDravinController(nvme);
    EXPECT_EQ(take(), "Unmanaged Host Bus Adapter: Standard NVM Express Controller\n");
    op().ShowNonDravinController(make(Types::HBA));
    // The ninth and tenth switches are on here and suppress the view even for an adapter that
    // printed above. The single take() below covers this and the nameless adapter.
    CShowOp summaryOnly(true, printer, false, false, false, true, false, false, true, true, false, false);
    summaryOnly.ShowNonDravinController(nvme);
    EXPECT_EQ(take(), "");
}

TEST_F(ShowOpTest, MapperWalksItsTableOnce) {
    QTMCOMMON::StringTable never;
    EXPECT_TRUE(never.begin() == never.end());
    CLIStringMapper mapper;
    std::size_t rows = 0;
    // The argument of begin and end must not matter: this iterator starts from another number,
    // moves in step with the first, meets the same key in each row and ends at the same place.
    QTMCOMMON::StringTable::const_iterator other = mapper.begin(7);
    for (QTMCOMMON::StringTable::const_iterator i = mapper.begin(0); i != mapper.end(0); ++i, ++other) {
        ++rows;
        EXPECT_EQ(i->first, other->first);
    }
    EXPECT_TRUE(other == mapper.end(-3));
    EXPECT_EQ(rows, CLIStringMapper::sm_stringTable.size());
    EXPECT_GT(rows, 0u);
    { CLIStringMapper passing; }
    // The table is static and shared by all mappers. Creating and destroying another one must
    // neither add the rows a second time nor empty the table, hence the unchanged size.
    CLIStringMapper again;
    EXPECT_EQ(CLIStringMapper::sm_stringTable.size(), rows);
}

} // namespace
