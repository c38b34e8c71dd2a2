// Selection below a controller on a hand-built tree: ports, enclosures,
// property conditions, logical drives, tape drives, backplanes, physical
// drives and SEPs, with their refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/facade/CLISort.h"
#include "cli/console/CommandLibrary.h"
#include "cli/language/TargetFilter.h"
#include "cli/language/TargetNames.h"
#include "storage/discovery/DiscoveryNames.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
namespace N = FacadeNames;
namespace SM = Interface::StorageMod;

// Names the devices of the tree for the test.
const char *const ID = "TEST_DEVICE_NAME";

// Includes the empty line before and the one after the message, since the tests below mostly
// compare the whole output; a second message would then fail the comparison.
std::string error(const std::string &message) { return "\nError: " + message + "\n\n"; }

// The printed text with the error reporter's line wraps undone.
std::string unwrapped(const std::string &text) {
    std::string flat = text;
    // Matches a line break and seven blanks, 8 characters in all, and leaves one blank. Line
    // breaks without that indent survive, so the empty lines around a message can still be
    // checked.
    for (std::string::size_type at; (at = flat.find("\n       ")) != std::string::npos;)
        flat.replace(at, 8, " ");
    return flat;
}

// Builds a drive in box 1 whose id doubles as its device number. The location a test types is
// therefore port:1:bay, for example 2I:1:2 for d7.
DevicePtr drive(const DevicePtr &parent, const std::string &id, const std::string &port, const std::string &bay,
                const std::string &role, const Attributes &more = {}) {
    Attributes attributes = {{ID, id},
                             {N::ATTR_NAME_PORT, port},
                             {N::ATTR_NAME_BOX, "1"},
                             {N::ATTR_NAME_BAY, bay},
                             {N::ATTR_NAME_DRIVE_TYPE, role},
                             {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK},
                             {N::ATTR_NAME_DEVICE_NUMBER, id}};
    // Appended after the defaults, so d2 holds two status entries, OK and then failed. The tests
    // rely on the later one counting: "status=ok" must leave d2 out.
    attributes.insert(attributes.end(), more.begin(), more.end());
    return make(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, attributes, parent);
}

// One controller with two arrays (a spare serving both), drives of every
// role, ports, enclosures, logical drives, a remote volume, a tape drive
// and SEPs on the controller and in an enclosure.
class SubTargets : public ::testing::Test {
protected:
    // Builds a fresh tree for each test. The order in which children are made matters, because the
    // expected selections list devices in tree order, as with ld1 before ld7.
    void SetUp() override {
        CError::m_nErrorCode = 0;
        VEKSCL_PRIVATE::_gIsOfflineCLI = false;
        // The list of spares is global and grows as drives are selected, so leftovers from an
        // earlier test would upset the sizes checked in SparesOfOtherArraysAreRecorded.
        CLI_SORT::ClearSparesList();
        const DevicePtr top = root();
        controller = make(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                          {{ID, "ctrl"}, {N::ATTR_NAME_CONTROLLER_NAME, "VEK RAID 8i"}}, top);
        arrayA = make(N::ATTR_VALUE_TYPE_ARRAY,
                      {{ID, "A"}, {N::ATTR_NAME_ARRAY_LABEL, "A"}, {N::ATTR_NAME_ARRAY_NUMBER, "0"}}, controller);
        arrayB = make(N::ATTR_VALUE_TYPE_ARRAY,
                      {{ID, "B"}, {N::ATTR_NAME_ARRAY_LABEL, "B"}, {N::ATTR_NAME_ARRAY_NUMBER, "1"}}, controller);
        // Drive numbers count from 0 while the typed word counts from 1, so this drive is selected
        // by "1" and the one numbered 6 by "007".
        make(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
             {{ID, "ld1"}, {N::ATTR_NAME_DRIVE_NUMBER, "0"}, {N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "V1"}}, arrayA);
        // Shares the identifier V7 with remote volume rv7, which is what makes rv7 a duplicate in
        // the offline listing. Its failed status serves the "status=failed" row.
        const DevicePtr ld7 = make(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                                   {{ID, "ld7"},
                                    {N::ATTR_NAME_DRIVE_NUMBER, "6"},
                                    {N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "V7"},
                                    {N::ATTR_NAME_STATUS, SM::PhysicalDrive::ATTR_VALUE_STATUS_FAILED}},
                                   arrayB);
        make(N::ATTR_VALUE_TYPE_PORT, {{ID, "port1I"}, {N::ATTR_NAME_PORT_NAME, "1I"}}, controller);
        // A second port of the same name: "all" must return both, and the name must return the one
        // made first.
        make(N::ATTR_VALUE_TYPE_PORT, {{ID, "port1Iagain"}, {N::ATTR_NAME_PORT_NAME, "1I"}}, controller);
        make(N::ATTR_VALUE_TYPE_PORT, {{ID, "port2E"}, {N::ATTR_NAME_PORT_NAME, "2E"}}, controller);
        // The two entries that mark an enclosure as a UBM backplane. Both are needed: enc3 gets
        // the first with another type and is not selected as a backplane.
        const Attributes ubm = {{SM::StorageEnclosure::ATTR_NAME_BACKPLANE_PIC_PRESENT,
                                 SM::StorageEnclosure::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE},
                                {SM::StorageEnclosure::ATTR_NAME_BACKPLANE_PIC_TYPE,
                                 SM::StorageEnclosure::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM}};
        // Kept in the fixture so that a test can read how often the operation has run.
        discovery = stub(SM::ArrayController::OPERATION_DISCOVER_SEPS);
        // The enclosure that offers the discovery operation. It is also made ahead of sep250,
        // which puts its own child sep251 first in a depth-first walk.
        enclosure1 = offering(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, discovery,
                              {{ID, "enc1I1"},
                               {N::ATTR_NAME_PORT, "1I"},
                               {N::ATTR_NAME_BOX, "1"},
                               {N::ATTR_NAME_SERIAL_NUMBER, "ENCSER0001"},
                               ubm[0],
                               ubm[1]},
                              controller);
        // In box 1 like enc1I1 but on another port, so a box number alone is ambiguous between
        // them. It has no serial number.
        make(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
             {{ID, "enc2I1"}, {N::ATTR_NAME_PORT, "2I"}, {N::ATTR_NAME_BOX, "1"}, ubm[0], ubm[1]}, controller);
        // Has a serial number but no backplane entries, so it takes part in the enclosure tests
        // and is passed over in the backplane tests.
        make(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
             {{ID, "enc1E2"},
              {N::ATTR_NAME_PORT, "1E"},
              {N::ATTR_NAME_BOX, "2"},
              {N::ATTR_NAME_SERIAL_NUMBER, "JBSER0002"}},
             controller);
        // Has no port, which lets the single word "3" name it in the enclosure test.
        make(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
             {{ID, "enc3"},
              {N::ATTR_NAME_BOX, "3"},
              ubm[0],
              {SM::StorageEnclosure::ATTR_NAME_BACKPLANE_PIC_TYPE, "ATTR_VALUE_BACKPLANE_PIC_TYPE_OTHER"}},
             controller);
        make(N::ATTR_VALUE_TYPE_SEP, {{ID, "sep250"}, {N::ATTR_NAME_DEVICE_NUMBER, "250"}}, controller);
        make(N::ATTR_VALUE_TYPE_SEP, {{ID, "sep251"}, {N::ATTR_NAME_DEVICE_NUMBER, "251"}}, enclosure1);
        make(N::ATTR_VALUE_TYPE_TAPE_DRIVE, {{ID, "tape"}}, controller);

        // The drives d1 to d7 differ in role, status and interface, so that an expected list shows
        // which of these a selection looked at. d1 and d3 have no interface entry and so never
        // count as SSDs.
        const DevicePtr d1 = drive(controller, "d1", "1I", "1", N::ATTR_VALUE_DRIVE_TYPE_DATA);
        const DevicePtr d2 = drive(controller, "d2", "1I", "2", N::ATTR_VALUE_DRIVE_TYPE_DATA,
                                   {{N::ATTR_NAME_INTERFACE, TargetNames::ATTR_VALUE_INTERFACE_SAS_SSD},
                                    {N::ATTR_NAME_STATUS, SM::PhysicalDrive::ATTR_VALUE_STATUS_FAILED}});
        drive(controller, "d3", "1I", "3", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
              {{N::ATTR_NAME_STATUS, SM::PhysicalDrive::ATTR_VALUE_STATUS_FAILED}});
        const DevicePtr spare = drive(controller, "d4", "1I", "4", N::ATTR_VALUE_DRIVE_TYPE_SPARE,
                                      {{N::ATTR_NAME_INTERFACE, TargetNames::ATTR_VALUE_INTERFACE_SATA_SSD}});
        drive(controller, "d5", "1I", "5", N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID,
              {{N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}});
        // The SSD rows expect neither this NVMe drive nor the 4K drive d7; they return just d4 and
        // d2, whose interfaces are SATA_SSD and SAS_SSD.
        drive(controller, "d6", "2I", "1", N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE,
              {{N::ATTR_NAME_INTERFACE, SM::PhysicalDrive::ATTR_VALUE_INTERFACE_NVME_SSD}});
        const DevicePtr d7 = drive(controller, "d7", "2I", "2", N::ATTR_VALUE_DRIVE_TYPE_DATA,
                                   {{N::ATTR_NAME_INTERFACE, SM::PhysicalDrive::ATTR_VALUE_INTERFACE_SAS_SSD_4K}});
        // Links are entered from the drive to its array and again from the array to its drives, so
        // a selection can follow them from either end. A new data drive needs both entries.
        associate(d1, N::ASSOCIATION_DATA_DRIVE, {arrayA});
        associate(d2, N::ASSOCIATION_DATA_DRIVE, {arrayA});
        associate(d7, N::ASSOCIATION_DATA_DRIVE, {arrayB});
        associate(arrayA, N::ASSOCIATION_DATA_DRIVE, {d1, d2});
        associate(arrayB, N::ASSOCIATION_DATA_DRIVE, {d7});
        // The spare serves two arrays, so selecting within one of them leaves another array that
        // depends on the same drive.
        associate(spare, N::ASSOCIATION_SPARE_DRIVE, {arrayA, arrayB});
        associate(arrayA, N::ASSOCIATION_SPARE_DRIVE, {spare});
        associate(arrayB, N::ASSOCIATION_SPARE_DRIVE, {spare});
        // Made without a parent, so it is reached through the association from ld7 and not by
        // walking the tree. That link is how "osname=/dev/sda" leads to ld7.
        const DevicePtr volume = make("ATTR_VALUE_TYPE_STORAGE_VOLUME",
                                      {{ID, "sda"}, {SM::StorageVolume::ATTR_NAME_DRIVE_ACCESS_NAME, "/dev/sda"}});
        associate(ld7, SM::StorageVolume::ASSOCIATION_STORAGE_VOLUME_DEVICE, {volume});
        make(SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME,
             {{ID, "rv7"}, {N::ATTR_NAME_VOLUME_NUMBER, "7"}, {N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "V7"}},
             controller);
        // The number is stored as "009" and compared as text, so the word "009" finds this volume
        // and "9" does not. Its identifier V9 belongs to no logical drive, so it stays in the
        // offline listing.
        make(SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME,
             {{ID, "rv9"}, {N::ATTR_NAME_VOLUME_NUMBER, "009"}, {N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "V9"}},
             controller);
    }
    // The error code, the offline flag and the list of spares outlive the fixture, so they are
    // reset here as well, also after a failed expectation.
    void TearDown() override {
        CError::m_nErrorCode = 0;
        VEKSCL_PRIVATE::_gIsOfflineCLI = false;
        CLI_SORT::ClearSparesList();
    }

    // The filter with the scope as its only selected device.
    void scope(TargetFilter &filter, const DevicePtr &device) {
        // One target, paired with false, forms the whole starting selection that the process calls
        // then narrow down.
        TargetFilter::Selection start(1, TargetFilter::Target(device, false));
        filter.input("", start.begin(), start.end(), true, false, "show");
        // Whatever input() reported is dropped here, so the checks that follow see the output and
        // error code of the tested call alone. Call scope() before that call, not after it.
        CError::m_nErrorCode = 0;
        out.Clear();
    }

    // The ids of the selection, joined by blanks.
    static std::string ids(const TargetFilter &filter) {
        TargetFilter::Selection selected;
        filter.output(&selected);
        std::string text;
        for (const TargetFilter::Target &target : selected)
            text += (text.empty() ? "" : " ") + target.first->getValueFor(ID);
        return text;
    }

    // Built before the printer that takes its address, and destroyed after it.
    Common::OutputStreamToBuffer out;
    CLIPrinter printer{&out};
    DevicePtr controller, arrayA, arrayB, enclosure1;
    StubPtr discovery;
};

// One typed word with the ids it should select and the full output it should print. In most tests
// an empty list of ids also means that the call must return false.
struct Case {
    const char *word;
    std::string selected;
    std::string printed;
};

// The word is compared with the port name in lower case: "1i" finds port 1I, while "1I" finds
// nothing.
TEST_F(SubTargets, Ports) {
    const std::string missing = "The specified controller does not have any ports identified by '";
    const Case cases[] = {
        {"all", "port1I port1Iagain port2E", ""},
        {"1i", "port1I", ""}, // the first of two of that name
        {"2e", "port2E", ""},
        {"1I", "", error(missing + "1I'")}, // the word is not lower-cased
        {"3i", "", error(missing + "3i'")},
    };
    for (const Case &c : cases) {
        // A filter is changed by the call under test, so each row starts with a new one.
        TargetFilter filter(printer);
        scope(filter, controller);
        EXPECT_EQ(filter.processPortList(c.word), !c.selected.empty()) << c.word;
        EXPECT_EQ(ids(filter), c.selected) << c.word;
        EXPECT_EQ(unwrapped(*out.buffer()), c.printed) << c.word;
    }
    TargetFilter filter(printer);
    // An array has no ports below it, so even "all" is refused, with the same message as an
    // unknown name.
    scope(filter, arrayA);
    EXPECT_FALSE(filter.processPortList("all"));
    EXPECT_EQ(unwrapped(*out.buffer()), error(missing + "all'"));
}

// A word with a colon is read as port and box, and a third piece is refused. "1" fails although
// two enclosures are in box 1, since both have a port. A serial number may match in part:
// "ser0002" becomes SER0002 and is found inside JBSER0002. Location words are shown in upper case
// in the refusal.
TEST_F(SubTargets, Enclosures) {
    const std::string missing = "The specified device does not have a Storage Enclosure identified by ";
    const Case cases[] = {
        {"all", "enc1I1 enc2I1 enc1E2 enc3", ""},
        {"1i:1", "enc1I1", ""},
        {"1E:2", "enc1E2", ""},
        {"3", "enc3", ""}, // one piece: enclosures without a port only
        {"1", "", error(missing + "\"1\"")},
        {"serialnumber=ser0002", "enc1E2", ""}, // part of the serial, upper-cased
        {"serialnumber=ENCSER", "enc1I1", ""},
        {"serialnumber=", "enc1I1", ""}, // empty: the first enclosure with a serial number
        {"1i:9", "", error(missing + "\"1I:9\"")},
        {"1i:1:1", "", error(missing + "\"1I:1:1\"")},
    };
    for (const Case &c : cases) {
        TargetFilter filter(printer);
        scope(filter, controller);
        EXPECT_EQ(filter.processEnclosureList(c.word), !c.selected.empty()) << c.word;
        EXPECT_EQ(ids(filter), c.selected) << c.word;
        EXPECT_EQ(unwrapped(*out.buffer()), c.printed) << c.word;
    }
    TargetFilter filter(printer);
    // With no enclosure below the device at all, the message differs from the one for a word that
    // matches none.
    scope(filter, arrayA);
    EXPECT_FALSE(filter.processEnclosureList("all"));
    EXPECT_EQ(unwrapped(*out.buffer()), error("The specified device does not have any storage enclosures."));
}

// Values are matched without regard to case. A valid condition that matches nothing, such as
// /dev/sdb, empties the selection without an error, whereas an unknown value or property is
// refused. "?" prints the choices and selects nothing.
TEST_F(SubTargets, PropertyConditions) {
    const Case cases[] = {
        {"status=FaIlEd", "d2 d3", ""},
        {"status=ok", "d1 d4 d6 d7", ""},
        {"status=PredictiveFailure", "d5", ""},
        {"port=2i", "d6 d7", ""},
        {"osname=/dev/sdb", "", ""},
        {"status=?", "", "\nAvailable options are:\nfailed\nok\npredictivefailure\n\n"},
        {"status=bad", "", error("Invalid parameters. status=bad")},
        {"serial=1", "", error("Invalid parameters. serial=1")},
    };
    for (const Case &c : cases) {
        TargetFilter filter(printer);
        scope(filter, controller);
        // The return value is left unchecked in this loop; the rows judge by selection, output and
        // error code.
        filter.PropertyFilter(c.word, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        EXPECT_EQ(ids(filter), c.selected) << c.word;
        EXPECT_EQ(unwrapped(*out.buffer()), c.printed) << c.word;
        // The expected code follows from the expected text: 1 when it contains "Error", else 0.
        // The list of options therefore counts as a success.
        EXPECT_EQ(CError::errorCode(), c.printed.find("Error") != std::string::npos ? 1 : 0) << c.word;
        CError::m_nErrorCode = 0;
    }
    TargetFilter filter(printer);
    scope(filter, controller);
    EXPECT_TRUE(filter.PropertyFilter("osname=/dev/sda", N::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    EXPECT_EQ(ids(filter), "ld7");
}

// A word of the wrong form, such as "1,2" or "ALL", is refused before the selection is touched, so
// the controller stays selected. A well-formed number without a match empties the selection
// instead.
TEST_F(SubTargets, LogicalDrives) {
    const std::string missing = "The specified device does not have a logicaldrive identified by ";
    struct Row {
        DevicePtr scope;
        const char *word;
        bool offline;
        std::string selected;
        std::string printed;
    } rows[] = {
        {controller, "all", false, "ld1 ld7", ""},
        // Offline, the remote volume of a logical drive's identifier is dropped.
        {controller, "all", true, "ld1 ld7 rv9", ""},
        {controller, "1", false, "ld1", ""},
        {controller, "007", false, "ld7", ""},
        {arrayB, "1", false, "", error(missing + "\"1\"")},
        // No logical drive of that number: a remote volume of that very text.
        {controller, "009", false, "rv9", ""},
        {controller, "9", false, "", error(missing + "\"9\"")},
        {controller, "0", false, "", error(missing + "\"0\"")},
        {controller, "osname=/dev/sda", false, "ld7", ""},
        {controller, "status=failed", false, "ld7", ""},
        {controller, "1,2", false, "ctrl", error("Invalid parameters. \"logicaldrive 1,2\"")},
        {controller, "ALL", false, "ctrl", error("Invalid parameters. \"logicaldrive ALL\"")},
    };
    for (const Row &r : rows) {
        // Set on every row, so an offline row does not influence the one after it.
        VEKSCL_PRIVATE::_gIsOfflineCLI = r.offline;
        TargetFilter filter(printer);
        scope(filter, r.scope);
        // Success is derived from the absence of output, not from the ids, because a refused row
        // may still have "ctrl" selected.
        EXPECT_EQ(filter.processLDList(r.word), r.printed.empty()) << r.word;
        EXPECT_EQ(ids(filter), r.selected) << r.word;
        EXPECT_EQ(unwrapped(*out.buffer()), r.printed) << r.word;
    }
    // Added to the shared controller but without logical drives, which gives the plain "does not
    // have any" message.
    const DevicePtr empty = make(N::ATTR_VALUE_TYPE_ARRAY, {{ID, "C"}}, controller);
    // Stands under a root of its own and has no logical drives either; the entry for locked
    // volumes is what changes the message.
    const DevicePtr locked =
        make(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
             {{SM::ArrayController::ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD,
               SM::ArrayController::ATTR_VALUE_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD_TRUE}},
             root());
    const std::pair<DevicePtr, std::string> empties[] = {
        {empty, "The specified device does not have any logical drives."},
        {locked, "One or more drives are locked due to a missing controller password."},
    };
    for (const auto &e : empties) {
        TargetFilter filter(printer);
        scope(filter, e.first);
        EXPECT_FALSE(filter.processLDList("all"));
        EXPECT_EQ(unwrapped(*out.buffer()), error(e.second));
    }
}

// Tape drives accept the word "all" alone, in lower case. Another word leaves the controller
// selected, while "all" on a device without tape drives empties the selection.
TEST_F(SubTargets, TapeDrivesAndBackplanes) {
    TargetFilter tapes(printer);
    scope(tapes, controller);
    EXPECT_TRUE(tapes.processTDList("all"));
    EXPECT_EQ(ids(tapes), "tape");
    for (const char *word : {"1", "ALL"}) {
        TargetFilter filter(printer);
        scope(filter, controller);
        EXPECT_FALSE(filter.processTDList(word));
        EXPECT_EQ(ids(filter), "ctrl") << word;
        // Looks for part of the message, so the text around it is not checked here.
        EXPECT_NE(unwrapped(*out.buffer()).find("is currently the only syntax supported for targeting tape"),
                  std::string::npos);
    }
    TargetFilter none(printer);
    scope(none, arrayA);
    EXPECT_FALSE(none.processTDList("all"));
    EXPECT_EQ(unwrapped(*out.buffer()),
              error("The specified controller does not have any tape drives identified by 'all'"));

    const std::string noBackplanes = error("The specified device does not have any backplanes.");
    // "all" keeps one backplane per box number: enc1I1 and enc2I1 are both in box 1, so the first
    // is returned. A missing port, as in "1" or ":1", matches the first backplane of that box,
    // while a missing box, as in "1I:", matches none.
    const Case cases[] = {
        {"all", "enc1I1", ""}, // one per box; enc3 is no UBM backplane
        {"1", "enc1I1", ""},     {"2i:1", "enc2I1", ""},    {":1", "enc1I1", ""},
        {"3", "", noBackplanes}, {"1I:", "", noBackplanes},
    };
    for (const Case &c : cases) {
        TargetFilter filter(printer);
        scope(filter, controller);
        EXPECT_EQ(filter.processBackPlaneList(c.word), !c.selected.empty()) << c.word;
        EXPECT_EQ(ids(filter), c.selected) << c.word;
        EXPECT_EQ(unwrapped(*out.buffer()), c.printed) << c.word;
    }
}

// A range may cover empty bays: 2I:1:9 from a range is passed over, but 1I:1:99 typed singly is
// refused. A repeated name is refused too. In both refusals d1 stays selected. For a dual-path
// pair either path will do: no drive is at 1I:1:9, so d6 is found at 2I:1:1.
TEST_F(SubTargets, PhysicalDrives) {
    const std::string missing = "The specified controller does not have any physical drives identified by '";
    struct Row {
        DevicePtr scope;
        const char *word;
        const char *arrayWord;
        bool ssd;
        std::string selected;
        std::string printed;
    } rows[] = {
        // Spares first, then unassigned, HBA, unsupported and the data drives.
        {controller, "all", "", false, "d4 d3 d6 d5 d1 d2 d7", ""},
        {arrayA, "all", "A", false, "d1 d2 d4", ""},
        {controller, "all", "", true, "d4 d2", ""},
        {controller, "allspares", "", false, "d4", ""},
        {controller, "alldata", "", true, "d2", ""},
        {arrayA, "alldata", "A", false, "d1 d2", ""},
        {arrayA, "allunassigned", "A", false, "", error(missing + "allunassigned'")},
        {controller, "allunassigned", "", true, "",
         error("The specified controller does not have any SSD physical drives identified by 'allunassigned'")},
        {controller, "status=failed", "", true, "d2", ""},
        {controller, "1I:1:1-1I:1:3,2i:1:9-2i:1:9", "", false, "d1 d2 d3", ""},
        {arrayA, "2I:1:2", "A", false, "d7", ""}, // named drives of any array
        {controller, "[1I:1:9,2I:1:1]", "", false, "d6", ""},
        {controller, "1I:1:1,1I:1:1", "", false, "d1", error(missing + "1I:1:1,1I:1:1'")},
        {controller, "1I:1:1,1I:1:99", "", false, "d1", error(missing + "1I:1:1,1I:1:99'")},
        {controller, "1I:1:3-1I:1:1", "", false, "",
         error("The following drive range must be specified in ascending order: 1I:1:3-1I:1:1")},
    };
    for (const Row &r : rows) {
        TargetFilter filter(printer);
        scope(filter, r.scope);
        // Success again means that nothing was printed, since the refusals for a repeated or
        // absent drive still leave d1 in the selection.
        EXPECT_EQ(filter.processPDList(r.word, r.arrayWord, r.ssd), r.printed.empty()) << r.word;
        EXPECT_EQ(ids(filter), r.selected) << r.word;
        EXPECT_EQ(unwrapped(*out.buffer()), r.printed) << r.word;
        // The array word is remembered for "all" and for no other word in these rows, so "alldata"
        // on array A leaves the label empty.
        EXPECT_EQ(filter.pdArrayLabel(), std::string(r.word) == "all" ? r.arrayWord : "") << r.word;
    }
    TargetFilter hardDisks(printer);
    const DevicePtr plain = make(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "x"}}, root());
    // Made without an interface entry, so the controller has a drive but no SSD. Asking for "all"
    // SSDs then gives the message ending in "on it" instead of the one that quotes the word.
    drive(plain, "h1", "1I", "1", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    scope(hardDisks, plain);
    EXPECT_FALSE(hardDisks.processPDList("all", "", true));
    EXPECT_EQ(unwrapped(*out.buffer()), error("The specified controller does not have any SSD physical drives on it."));
}

// Selecting "all" within an array records the other arrays that its controller's spare serves. d4
// serves A and B, so from A one entry is expected, for B, and from D two.
TEST_F(SubTargets, SparesOfOtherArraysAreRecorded) {
    TargetFilter filter(printer);
    scope(filter, arrayA);
    filter.processPDList("all", "A", false);
    EXPECT_EQ(CLI_SORT::MasterListSpares.size(), 1u);
    // Without this the entry from the first selection would be counted again in the second check.
    CLI_SORT::ClearSparesList();
    // Has no drives of its own, so the call is refused, yet the spares must be recorded all the
    // same.
    const DevicePtr arrayD = make(N::ATTR_VALUE_TYPE_ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "D"}}, controller);
    TargetFilter other(printer);
    scope(other, arrayD);
    EXPECT_FALSE(other.processPDList("all", "D", false));
    EXPECT_EQ(CLI_SORT::MasterListSpares.size(), 2u);
}

// Dashes are dropped from the word, so "2-50" becomes 250. What remains is compared as text, not
// as a number, so "0250" does not match, and the refusal quotes the word as typed.
TEST_F(SubTargets, SEPs) {
    const std::string missing = "The specified device does not have a SEP identified by ";
    const Case cases[] = {
        {"all", "sep251 sep250", ""}, // depth-first: the enclosure comes first
        {"2-50", "sep250", ""},
        {"251", "sep251", ""},
        {"0250", "", error(missing + "\"0250\"")},
        {"ALL", "", error(missing + "\"ALL\"")},
        {"1-2,3", "", error(missing + "\"1-2,3\"")},
    };
    // The stub is made anew in SetUp, so the count starts at 0 and runs on through the rows.
    int runs = 0;
    for (const Case &c : cases) {
        TargetFilter filter(printer);
        scope(filter, controller);
        EXPECT_EQ(filter.processSEPList(c.word), !c.selected.empty()) << c.word;
        EXPECT_EQ(ids(filter), c.selected) << c.word;
        EXPECT_EQ(unwrapped(*out.buffer()), c.printed) << c.word;
        // Refused words count as well: six rows must give six runs, so a result kept from an
        // earlier call would fail here.
        EXPECT_EQ(discovery->runs, ++runs) << "discovery runs on every call";
    }
    TargetFilter filter(printer);
    // The array has no SEPs below it, which gives a message of its own even for "all".
    scope(filter, arrayA);
    EXPECT_FALSE(filter.processSEPList("all"));
    EXPECT_EQ(unwrapped(*out.buffer()), error("The specified device does not have any configurable SEPs."));
}

} // namespace
