// Device names and titles, child lists in location order, and the display
// order keys with shared-spare placement, on hand-built trees.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/facade/CLIAlgo.h"
#include "cli/facade/CLISort.h"
#include "cli/facade/FacadeNames.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;

// Extra attributes come first in the list and port, box and bay are appended after them. The list
// is taken by value, so a caller can pass one shared attribute set to several drives, as the
// `data` sets below are, without it growing from call to call.
DevicePtr drive(const std::string& port, const std::string& box, const std::string& bay, const DevicePtr& parent,
                Attributes extra = {}) {
    extra.push_back({N::ATTR_NAME_PORT, port});
    extra.push_back({N::ATTR_NAME_BOX, box});
    extra.push_back({N::ATTR_NAME_BAY, bay});
    return make(Types::PHYSICAL_DRIVE, extra, parent);
}

// Width 0 asks for unpadded names. Order and repeats of the input are kept, so an expected vector
// checks both the order of a child list and whether a device is listed twice.
std::vector<std::string> namesOf(const Core::DeviceList& devices) {
    std::vector<std::string> names;
    for (Core::DeviceList::const_iterator i = devices.begin(); i != devices.end(); ++i)
        names.push_back(CMFacade::deviceName(*i, 0));
    return names;
}

// Runs one table of device, pad width and expected name through deviceName, then checks the
// narrower helpers on the same devices. A logical drive shows its stored number plus one:
// DRIVE_NUMBER "0" reads "logicaldrive 1".
TEST(DeviceNames, DrivesArraysLogicalDrivesAndPorts) {
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "C"}}, DeviceFixtures::root());
    DevicePtr arrayB = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "B"}}, board);
    DevicePtr logical = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}}, arrayB);
    DevicePtr pd = drive("1I", "1", "3", board);
    // Rows 3 and 6 are used again by index after the loop, the SMR-HM drive and the tape, so new
    // rows belong at the end. A drive without a port drops that part of its name, one without a
    // bay falls back to its unique ID, and a tape shows its unique ID even when it has box and
    // bay.
    const struct {
        DevicePtr device;
        unsigned int width;
        const char* name;
    } cases[] = {
        {pd, 0, "physicaldrive 1I:1:3"},
        {pd, 6, "physicaldrive 0001I:00001:00003"},
        {make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, "3"}}, board), 0, "physicaldrive 1:3"},
        {drive("1I", "1", "3", board, {{N::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM"}}), 0,
         "SMR-HM 1I:1:3"},
        {drive("1I", "1", "3", board, {{N::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, N::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE}}), 0,
         "physicaldrive 1I:1:3"},
        {make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_UNIQUE_ID, "PD-NO-BAY"}, {N::ATTR_NAME_BOX, "1"}}, board), 0, "PD-NO-BAY"},
        {make(Types::TAPE, {{N::ATTR_NAME_UNIQUE_ID, "TAPE-1"}, {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, "2"}}, board), 0, "TAPE-1"},
        {arrayB, 0, "array B"},
        {arrayB, 6, "array 0000B"},
        {logical, 0, "logicaldrive 1"},
        {logical, 6, "logicaldrive 00001"},
        {make(Types::PORT, {{N::ATTR_NAME_PORT_NAME, "1I"}}, board), 0, "Port 1I"},
        {make(Types::PORT, {{N::ATTR_NAME_UNIQUE_ID, "PORT-X"}}, board), 0, "PORT-X"},
        {make("", {{N::ATTR_NAME_UNIQUE_ID, "TYPELESS"}}, board), 0, "TYPELESS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMFacade::deviceName(c.device, c.width), c.name) << c.name;
    // With the last argument false, pdName gives the bare location, so the SMR-HM drive and the
    // ordinary one read the same here although deviceName tells them apart.
    EXPECT_EQ(CMFacade::pdName(pd, 0, false), "1I:1:3");
    EXPECT_EQ(CMFacade::pdName(cases[3].device, 0, false), "1I:1:3");
    EXPECT_EQ(CMFacade::pdName(cases[6].device, 0, true), "");
    // The array is found from a device below it: the logical drive's parent gives "array B". A
    // drive placed directly under the controller, and the controller itself, give an empty string
    // rather than an error.
    EXPECT_EQ(CMFacade::arrayName(logical, 0), "array B");
    EXPECT_EQ(CMFacade::arrayName(pd, 0), "");
    EXPECT_EQ(CMFacade::arrayName(board, 0), "");

    // Padding fills to one character less than the width: "12" at 6 becomes the five characters
    // "00012". Width 0 turns padding off, and text already longer than that is kept whole, never
    // cut. An empty string at 32 gives 31 zeros, the length of the offset field in the display
    // keys.
    EXPECT_EQ(CMFacade::padDigits("12", 0), "12");
    EXPECT_EQ(CMFacade::padDigits("12", 6), "00012");
    EXPECT_EQ(CMFacade::padDigits("12345", 6), "12345");
    EXPECT_EQ(CMFacade::padDigits("123456", 6), "123456");
    EXPECT_EQ(CMFacade::padDigits("", 32), std::string(31, '0'));
}

// Covers names built from several optional attributes, where a missing or blank one changes the
// wording instead of failing.
TEST(DeviceNames, ProcessorsExpandersEnclosuresAndCages) {
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "C"}}, DeviceFixtures::root());
    DevicePtr box = make(Types::ENCLOSURE, {{N::ATTR_NAME_PORT, "1E"}, {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BOX_INDEX, "0"},
                                            {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}}, board);
    // The trailing blanks in these values matter: the expected name shows the number, vendor and
    // model without them.
    DevicePtr sep = make(Types::SEP, {{N::ATTR_NAME_DEVICE_NUMBER, "250  "}, {N::ATTR_NAME_VENDOR_ID, "ZENTRA  "}, {N::ATTR_NAME_PRODUCT_ID, "QX-12 "}}, box);
    EXPECT_EQ(CMFacade::sepName(sep, 0), "Enclosure SEP (Vendor ID ZENTRA, Model QX-12) 250");
    // With neither vendor nor model the brackets stay but are empty. In the next check a marketing
    // name replaces the whole "SEP (...)" part and only the device number follows it.
    EXPECT_EQ(CMFacade::sepName(make(Types::SEP, {{N::ATTR_NAME_DEVICE_NUMBER, "7"}}, board), 0), "SEP () 7");
    EXPECT_EQ(CMFacade::sepName(make(Types::SEP, {{N::ATTR_NAME_MARKETING_NAME, "Vexa Backplane"}, {N::ATTR_NAME_DEVICE_NUMBER, "9"}}, board), 0),
              "Vexa Backplane 9");
    DevicePtr expander = make(N::ATTR_VALUE_TYPE_EXPANDER, {}, board);
    // An expander without a device number still ends in the separating blank. The display keys
    // further down carry that blank too, so trimming it here would change them.
    EXPECT_EQ(CMFacade::sepName(expander, 0), "Expander ");
    EXPECT_EQ(CMFacade::deviceName(expander, 6), "Expander ");

    // The index follows "Box Index" with no blank between, and the expected text depends on that.
    EXPECT_EQ(CMFacade::enclosureName(box, false), "Storage Enclosure at Port 1E, Box 1, Box Index0");
    // Asked for a processor, enclosureName describes the enclosure the processor sits in. The true
    // flag selects the listing form: three leading blanks, the status in place of the box index,
    // and a closing newline.
    EXPECT_EQ(CMFacade::enclosureName(sep, true), "   Storage Enclosure at Port 1E, Box 1, OK\n");
    // backplaneName leaves the port out for the same device, while deviceName uses the
    // enclosureName wording and takes no notice of the pad width.
    EXPECT_EQ(CMFacade::backplaneName(box, false), "Storage Enclosure at Box 1, Box Index0");
    EXPECT_EQ(CMFacade::deviceName(box, 6), "Storage Enclosure at Port 1E, Box 1, Box Index0");
    EXPECT_EQ(CMFacade::enclosureName(board, false), "");

    // Each row is named twice, plain and in the indented status form. A generic marketing name
    // gives way to the product ID, an internal cage needs a box number to be called "Internal
    // Drive Cage", and a device with no status attribute reads "Not OK".
    const struct {
        Attributes attributes;
        const char* plain;
        const char* indented;
    } cases[] = {
        {{{N::ATTR_NAME_MARKETING_NAME, "Storage Enclosure"}, {N::ATTR_NAME_PRODUCT_ID, "QX-24"}}, "QX-24", "   QX-24, Not OK: Check device status detail\n"},
        {{{N::ATTR_NAME_MARKETING_NAME, "Vexa Cage"}, {N::ATTR_NAME_LOCATION, N::ATTR_VALUE_LOCATION_INTERNAL}, {N::ATTR_NAME_SERIAL_NUMBER, "S1"}},
         "Vexa Cage", "   Vexa Cage, Not OK: Check device status detail\n"},
        {{{N::ATTR_NAME_MARKETING_NAME, "Vexa Cage"}, {N::ATTR_NAME_LOCATION, N::ATTR_VALUE_LOCATION_INTERNAL}, {N::ATTR_NAME_BOX, "2"},
          {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}},
         "Internal Drive Cage at Box 2", "   Internal Drive Cage at Box 2, OK\n"},
        {{{N::ATTR_NAME_PORT, "  "}}, "Storage Enclosure", "   Storage Enclosure, Not OK: Check device status detail\n"},
    };
    for (const auto& c : cases) {
        DevicePtr cage = make(Types::ENCLOSURE, c.attributes, board);
        EXPECT_EQ(CMFacade::backplaneName(cage, false), c.plain);
        EXPECT_EQ(CMFacade::backplaneName(cage, true), c.indented);
    }
    // A port of blanks counts the same as an empty one. In the next check the box is empty too,
    // and the box index "3" is then left out as well.
    EXPECT_EQ(CMFacade::enclosureName(make(Types::ENCLOSURE, {{N::ATTR_NAME_PORT, "  "}}, board), false), "Storage Enclosure at Port Unknown");
    EXPECT_EQ(CMFacade::enclosureName(make(Types::ENCLOSURE, {{N::ATTR_NAME_PORT, ""}, {N::ATTR_NAME_BOX, ""}, {N::ATTR_NAME_BOX_INDEX, "3"}}, board), false),
              "Storage Enclosure at Port Unknown");
}

// The drives are created under the controller and tied to the array by associations alone, so
// these lists show which links getChildren follows for each kind of parent, apart from the tree
// itself.
TEST(ChildLists, EachParentKindYieldsItsMembersInLocationOrder) {
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "C"}}, DeviceFixtures::root());
    DevicePtr array = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}}, board);
    DevicePtr logical = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}}, array);
    DevicePtr spare = drive("1E", "1", "1", board);
    DevicePtr d2 = drive("2I", "1", "1", board);
    DevicePtr d10 = drive("1I", "1", "10", board);
    DevicePtr d2bay = drive("1I", "1", "2", board);
    DevicePtr box2 = drive("1I", "2", "1", board);
    DevicePtr loose = drive("3I", "1", "1", board);
    // This tape sits two levels below the controller, under a port, which shows that the
    // controller's tape list reaches past its direct children.
    DevicePtr tapeBelow = make(Types::TAPE, {{N::ATTR_NAME_UNIQUE_ID, "TAPE-DEEP"}}, make(Types::PORT, {{N::ATTR_NAME_UNIQUE_ID, "PORT-T"}}, board));
    DevicePtr tapeChild = make(Types::TAPE, {{N::ATTR_NAME_UNIQUE_ID, "TAPE-CHILD"}}, board);
    associate(array, N::ASSOCIATION_DATA_DRIVE, {spare, d2, d10});
    // The drive in bay 2 is associated twice on purpose: the list below holds it twice, so
    // getChildren does not remove duplicates.
    associate(array, N::ASSOCIATION_SPARE_DRIVE, {d2bay, box2, d2bay});
    // An association of any other name adds nothing to the array's drives, so 3I:1:1 is missing
    // from the list below.
    associate(array, "ASSOCIATION_OTHER", {loose});

    EXPECT_EQ(namesOf(CLIALGO::getChildren(array, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)),
              (std::vector<std::string>{"physicaldrive 1I:1:2", "physicaldrive 1I:1:2", "physicaldrive 1I:1:10",
                                        "physicaldrive 1I:2:1", "physicaldrive 2I:1:1", "physicaldrive 1E:1:1"}));
    EXPECT_EQ(namesOf(CLIALGO::getChildren(array, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE)), (std::vector<std::string>{"logicaldrive 1"}));
    // Drives of arrays are not the controller's; without its association it has none.
    EXPECT_TRUE(CLIALGO::getChildren(board, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE).empty());
    associate(board, N::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE, {loose});
    EXPECT_EQ(namesOf(CLIALGO::getChildren(board, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)), (std::vector<std::string>{"physicaldrive 3I:1:1"}));
    EXPECT_EQ(namesOf(CLIALGO::getChildren(board, N::ATTR_VALUE_TYPE_TAPE_DRIVE)), (std::vector<std::string>{"TAPE-DEEP", "TAPE-CHILD"}));
    // An empty type asks for every kind. The result has the associated drive, the array, the port
    // and both tapes, but not the logical drive, which belongs to the array, nor the array's own
    // drives.
    EXPECT_EQ(namesOf(CLIALGO::getChildren(board, "")),
              (std::vector<std::string>{"physicaldrive 3I:1:1", "array A", "PORT-T", "TAPE-DEEP", "TAPE-CHILD"}));
    EXPECT_TRUE(CLIALGO::getChildren(board, "ATTR_VALUE_TYPE_NONE").empty());
    // The initiator is created without a parent, so the association is the only way the logical
    // drive can list it.
    DevicePtr initiator = make(N::ATTR_VALUE_TYPE_INITIATOR, {{N::ATTR_NAME_UNIQUE_ID, "INIT-1"}});
    associate(logical, N::ASSOCIATION_INITIATOR_WITH_ACCESS, {initiator});
    EXPECT_EQ(namesOf(CLIALGO::getChildren(logical, "")), (std::vector<std::string>{"INIT-1"}));
    // A parent without a type lists only its children.
    DevicePtr typeless = make("", {}, DeviceFixtures::root());
    make(Types::TAPE, {{N::ATTR_NAME_UNIQUE_ID, "TAPE-T"}}, typeless);
    // For the typeless parent this association is ignored, although the same one supplies an
    // array's drives.
    associate(typeless, N::ASSOCIATION_DATA_DRIVE, {loose});
    EXPECT_EQ(namesOf(CLIALGO::getChildren(typeless, "")), (std::vector<std::string>{"TAPE-T"}));
}

// Pins the comparison pair by pair, including pairs where it gives no usable order, and then shows
// what a sort built on it does with such devices. Most pairs are tried both ways round because one
// answer alone does not prove an ordering.
TEST(ChildLists, TheLocationComparisonAndItsBlindSpots) {
    DevicePtr top = DeviceFixtures::root();
    auto before = [](DevicePtr a, DevicePtr b) { return CLIALGO::seSortFunc(a, b); };
    // Each call makes a new drive, so even two with the same location are separate devices.
    auto at = [&](const std::string& port, const std::string& box = "1", const std::string& bay = "1") { return drive(port, box, bay, top); };
    EXPECT_TRUE(before(at("1I"), at("2I")));
    EXPECT_FALSE(before(at("2I"), at("1I")));
    EXPECT_TRUE(before(at("1I"), at("1E")));
    EXPECT_FALSE(before(at("1E"), at("1I")));
    EXPECT_TRUE(before(at("CN"), at("C1")));   // a second letter before a second digit
    EXPECT_FALSE(before(at("C1"), at("CN")));
    EXPECT_TRUE(before(at("1I"), at("10I")));  // shorter first
    // Two letters other than E answer true both ways; equal letters compare the first characters.
    EXPECT_TRUE(before(at("AB"), at("CD")));
    EXPECT_TRUE(before(at("CD"), at("AB")));
    // Both ports end in B, so the first characters decide: A is below C, and the swapped call
    // answers false as an ordinary comparison should.
    EXPECT_TRUE(before(at("AB"), at("CB")));
    EXPECT_FALSE(before(at("CB"), at("AB")));
    EXPECT_TRUE(before(at("1I", "1"), at("1I", "2")));
    // Boxes "1" and "01" compare equal, false in both directions, so box numbers are compared by
    // value and not as text. The bay checks that follow show the same with 2 and 10.
    EXPECT_FALSE(before(at("1I", "1"), at("1I", "01")));
    EXPECT_FALSE(before(at("1I", "01"), at("1I", "1")));
    EXPECT_TRUE(before(at("1I", "1", "2"), at("1I", "1", "10")));
    EXPECT_FALSE(before(at("1I", "1", "10"), at("1I", "1", "2")));
    DevicePtr portless = make(Types::ARRAY, {}, top);
    // With a device that has no port the answer is true both ways. Sorting on this answer alone
    // would have no defined order, since standard sorts need a comparison that is never true both
    // ways.
    EXPECT_TRUE(before(portless, at("1I")));
    EXPECT_TRUE(before(at("1I"), portless));

    // A device without a port is never crossed: each side sorts on its own.
    DevicePtr parent = make("", {}, DeviceFixtures::root());
    // The array M stands third of five. The drives 2I and 1I before it swap, and so do 4I and 3I
    // after it, but none moves to the other side of M.
    drive("2I", "1", "1", parent);
    drive("1I", "1", "1", parent);
    make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "M"}}, parent);
    drive("4I", "1", "1", parent);
    drive("3I", "1", "1", parent);
    EXPECT_EQ(namesOf(CLIALGO::getChildren(parent, "")),
              (std::vector<std::string>{"physicaldrive 1I:1:1", "physicaldrive 2I:1:1", "array M", "physicaldrive 3I:1:1",
                                        "physicaldrive 4I:1:1"}));
    // A long list with ports that compare true both ways keeps its order and stays sound.
    DevicePtr many = make("", {}, DeviceFixtures::root());
    // Ports alternate between CD and AB, so every neighbouring pair is one that compares true both
    // ways. The check below is on the count alone: 200 drives in, 200 out.
    for (int i = 0; i < 200; ++i)
        drive(i % 2 ? "AB" : "CD", "1", std::to_string(i), many);
    EXPECT_EQ(CLIALGO::getChildren(many, "").size(), 200u);
}

// The spare records are static members of CLI_SORT and outlive a single test. They are cleared
// before and after each one, because a leftover placement would change which array the next key
// puts a spare under.
class DisplayOrder : public ::testing::Test {
protected:
    void SetUp() override { CLI_SORT::ClearSparesList(); }
    void TearDown() override { CLI_SORT::ClearSparesList(); }

    // The display name comes from the marketing name and slot, as in "Vexa in Slot 3"; the
    // CONTROLLER_NAME value "C" does not show in it. Callers add a serial number through `extra`
    // when they want one at the end of the controller's key.
    DevicePtr controller(const std::string& slot, const Attributes& extra = {}) {
        Attributes attributes = {{N::ATTR_NAME_CONTROLLER_NAME, "C"}, {AC::ATTR_NAME_MARKETING_NAME, "Vexa"}, {AC::ATTR_NAME_SLOT, slot}};
        attributes.insert(attributes.end(), extra.begin(), extra.end());
        return make(Types::CONTROLLER, attributes, DeviceFixtures::root());
    }
    // Keys of the devices in list order, then the devices sorted by them.
    std::vector<std::string> sorted(const std::vector<DevicePtr>& devices, bool physical) {
        // The list index goes along as the second half of the pair, so equal keys keep their list
        // order.
        std::vector<std::pair<std::string, std::size_t>> keys;
        for (std::size_t i = 0; i < devices.size(); ++i)
            keys.push_back({CLI_SORT::genDeviceNameString(devices[i], physical), i});
        std::stable_sort(keys.begin(), keys.end());
        std::vector<std::string> order;
        for (const auto& key : keys)
            order.push_back(key.first);
        return order;
    }
};

// Builds one controller with two arrays and checks the exact key of each device. The order falls
// out of plain byte comparison, so each prefix and pad width in a key has a part in the grouping.
TEST_F(DisplayOrder, TheWorkedExampleKeysAndOrder) {
    DevicePtr board = controller("3", {{N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "N"}});
    const std::string K = CMFacade::deviceName(board, 0);
    // An ASSERT, because all the expected keys below are built from this name; going on with a
    // wrong one would only repeat the same failure.
    ASSERT_EQ(K, "Vexa in Slot 3");
    // The controller's name enters the key unpadded.
    const std::string key = K + " ";
    DevicePtr enclosure1 = make(Types::ENCLOSURE, {{N::ATTR_NAME_MARKETING_NAME, "E1"}}, board);
    DevicePtr enclosure2 = make(Types::ENCLOSURE, {{N::ATTR_NAME_MARKETING_NAME, "E2"}}, board);
    DevicePtr a = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}, {N::ATTR_NAME_ARRAY_NUMBER, "0"}}, board);
    DevicePtr b = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "B"}, {N::ATTR_NAME_ARRAY_NUMBER, "1"}}, board);
    DevicePtr ld1 = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}, {N::ATTR_NAME_DATA_OFFSET, "0"}}, a);
    // The two logical drives of array A differ in data offset, and the offset stands before the
    // name in their keys. It is what orders them, not the drive number.
    DevicePtr ld2 = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "1"}, {N::ATTR_NAME_DATA_OFFSET, "512"}}, a);
    DevicePtr ld3 = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "2"}, {N::ATTR_NAME_DATA_OFFSET, "0"}}, b);
    const Attributes data = {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_DATA"}};
    DevicePtr d1 = drive("1I", "1", "1", enclosure1, data);
    DevicePtr d2 = drive("1I", "1", "2", enclosure1, data);
    DevicePtr d3 = drive("1I", "1", "3", enclosure1, data);
    DevicePtr d4 = drive("1I", "1", "4", enclosure1, data);
    DevicePtr spare = drive("1I", "1", "5", enclosure1, {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
    DevicePtr loose = drive("2I", "1", "6", enclosure2, {{N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}});
    // Here the association runs from the drive to its array, the reverse of the child list tests.
    // Keys look up a drive's array from the drive.
    associate(d1, N::ASSOCIATION_DATA_DRIVE, {a});
    associate(d2, N::ASSOCIATION_DATA_DRIVE, {a});
    associate(d3, N::ASSOCIATION_DATA_DRIVE, {b});
    associate(d4, N::ASSOCIATION_DATA_DRIVE, {b});
    // One spare serves both arrays. It needs one list entry for each array to appear under both,
    // so the list below holds it twice.
    associate(spare, N::ASSOCIATION_SPARE_DRIVE, {a, b});

    // Both offsets are 31 characters wide: all zeros for 0, and 28 zeros followed by 512. Equal
    // width makes byte order agree with number order.
    const std::string D(31, '0');
    const std::string D2 = std::string(28, '0') + "512";
    const std::vector<DevicePtr> list = {loose, spare, d4, ld3, b, d1, spare, ld2, board, a, d3, d2, ld1};
    // After the controller's name, "N" sorts below lower case, so the controller leads. In an
    // array's group the repeated "array 0000A" comes before "physicaldrive", and the z puts the
    // spare last. Logical drives extend the array's own key and so follow it directly. The
    // unassigned drive has no array part, and "p" puts it after all the arrays.
    EXPECT_EQ(sorted(list, false), (std::vector<std::string>{
                                       key + "N",
                                       key + "array 0000A array 0000A ",
                                       key + "array 0000A array 0000A " + D + "logicaldrive 00001 ",
                                       key + "array 0000A array 0000A " + D2 + "logicaldrive 00002 ",
                                       key + "array 0000A physicaldrive 0001I:00001:00001 ",
                                       key + "array 0000A physicaldrive 0001I:00001:00002 ",
                                       key + "array 0000A zphysicaldrive 0001I:00001:00005 ",
                                       key + "array 0000B array 0000B ",
                                       key + "array 0000B array 0000B " + D + "logicaldrive 00003 ",
                                       key + "array 0000B physicaldrive 0001I:00001:00003 ",
                                       key + "array 0000B physicaldrive 0001I:00001:00004 ",
                                       key + "array 0000B zphysicaldrive 0001I:00001:00005 ",
                                       key + "physicaldrive 0002I:00001:00006 physicaldrive 0002I:00001:00006 ",
                                   }));
    // A third occurrence of the spare is keyed like the first.
    EXPECT_EQ(CLI_SORT::genDeviceNameString(spare, false), key + "array 0000A zphysicaldrive 0001I:00001:00005 ");
    EXPECT_EQ(CLI_SORT::MasterListSpares.size(), 4u);   // two spare placements and the arrays' own entries

    // The physical view records nothing and groups by enclosure.
    CLI_SORT::ClearSparesList();
    // Drives that belong to an array get "AAA " before the enclosure name and the unassigned drive
    // does not, which sorts the assigned ones first. The spare keeps its z but names no array, so
    // it has a single place in this view.
    EXPECT_EQ(CLI_SORT::genDeviceNameString(d1, true), key + "AAA E1 physicaldrive 0001I:00001:00001 ");
    EXPECT_EQ(CLI_SORT::genDeviceNameString(spare, true), key + "AAA E1 zphysicaldrive 0001I:00001:00005 ");
    EXPECT_EQ(CLI_SORT::genDeviceNameString(a, true), key + "AAA array 0000A array 0000A ");
    EXPECT_EQ(CLI_SORT::genDeviceNameString(ld1, true), key + "AAA logicaldrive 00001 array 0000A " + D + "logicaldrive 00001 ");
    EXPECT_EQ(CLI_SORT::genDeviceNameString(loose, true), key + "E2 physicaldrive 0002I:00001:00006 ");
    EXPECT_TRUE(CLI_SORT::MasterListSpares.empty());
    EXPECT_TRUE(CLI_SORT::stringListSpares.empty());
}

// Collects the keys that the worked example does not reach, then calls the spare placement
// functions directly to show what they return and record.
TEST_F(DisplayOrder, ControllersRolesProcessorsAndPlacements) {
    DevicePtr slot10 = controller("10");
    DevicePtr slot2 = controller("2");
    // Controller names are not padded: their digits compare as bytes, so
    // slot 10 keys ahead of slot 2.
    EXPECT_LT(CLI_SORT::genDeviceNameString(slot10, false), CLI_SORT::genDeviceNameString(slot2, false));
    EXPECT_EQ(CLI_SORT::genDeviceNameString(slot2, false), "Vexa in Slot 2 ");
    EXPECT_EQ(CLI_SORT::genDeviceNameString(slot10, true), "Vexa in Slot 10 ");
    EXPECT_EQ(CMFacade::deviceName(slot2, 0), "Vexa in Slot 2");

    DevicePtr unsupported = drive("1I", "1", "7", slot2, {{N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID}});
    DevicePtr hidden = drive("1I", "1", "8", make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "C"}, {N::ATTR_NAME_CONTROLLER_MODE, N::ATTR_VALUE_CONTROLLER_MODE_HBA}}, DeviceFixtures::root()),
                             {{N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID}});
    // An unsupported drive gets a y before its name, which puts it behind ordinary unassigned
    // drives. Under a controller in HBA mode the letter is z instead, as the next check shows.
    EXPECT_EQ(CLI_SORT::genDeviceNameString(unsupported, false), "Vexa in Slot 2 yphysicaldrive 0001I:00001:00007 physicaldrive 0001I:00001:00007 ");
    // This controller has no slot or marketing name, so only the part of the key after its name is
    // searched for.
    EXPECT_NE(CLI_SORT::genDeviceNameString(hidden, false).find(" zphysicaldrive 0001I:00001:00008 physicaldrive"), std::string::npos);

    DevicePtr sep = make(Types::SEP, {{N::ATTR_NAME_MARKETING_NAME, "Vexa Backplane"}, {N::ATTR_NAME_DEVICE_NUMBER, "9"}}, slot2);
    // The key starts with z and leaves out the controller's name, so processors sort after
    // everything keyed under a "Vexa" controller, in both views.
    EXPECT_EQ(CLI_SORT::genDeviceNameString(sep, false), "zVexa Backplane 9 ");
    EXPECT_EQ(CLI_SORT::genDeviceNameString(sep, true), "zVexa Backplane 9 ");
    // Two blanks at the end: one is the expander name's own, left by the missing number, and one
    // closes the key.
    EXPECT_EQ(CLI_SORT::genDeviceNameString(make(N::ATTR_VALUE_TYPE_EXPANDER, {}, slot10), false), "zExpander  ");

    // Placements: not a spare, no list change; a spare whose arrays lack numbers gives itself.
    CLI_SORT::ClearSparesList();
    // The second call clears lists that are already empty.
    CLI_SORT::ClearSparesList();
    DevicePtr a = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}}, slot2);
    DevicePtr unnumbered = make(Types::ARRAY, {}, slot2);
    DevicePtr spare = drive("1I", "1", "5", slot2, {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
    // The array without a number is linked first, so getting `a` from the first call below shows
    // that it is passed over and not just reached later.
    associate(spare, N::ASSOCIATION_SPARE_DRIVE, {unnumbered, a});
    DevicePtr unassignedSpare = drive("1I", "1", "6", slot2, {{N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}});
    associate(unassignedSpare, N::ASSOCIATION_SPARE_DRIVE, {a});
    // The drive has a spare link but its drive type is unassigned. The type decides, and the
    // device comes back unchanged.
    EXPECT_EQ(CLI_SORT::GetSparesArray(unassignedSpare, false), unassignedSpare);
    EXPECT_EQ(CLI_SORT::GetSparesArray(a, false), a);
    EXPECT_TRUE(CLI_SORT::stringListSpares.empty());
    EXPECT_EQ(CLI_SORT::GetSparesArray(spare, false), a);
    // The first call gave `a` and used up the only numbered array, so the second has nothing left
    // to offer and returns the spare itself.
    EXPECT_EQ(CLI_SORT::GetSparesArray(spare, false), spare);
    CLI_SORT::UpdateSparesList(spare, a);
    CLI_SORT::UpdateSparesList(spare, a);
    // Passing the spare as its own array adds no record, and the repeated call before it adds no
    // second one. The single entry left has the form array number, colon, unpadded device name.
    CLI_SORT::UpdateSparesList(spare, spare);
    EXPECT_EQ(std::vector<std::string>(CLI_SORT::MasterListSpares.begin(), CLI_SORT::MasterListSpares.end()),
              (std::vector<std::string>{"0:physicaldrive 1I:1:5"}));
}

// A controller with two arrays, a spare shared by both and a drive outside
// them, for the sorting members.
typedef std::vector<std::pair<DevicePtr, bool> > Pairs;

// These four helpers convert between the sorter's list types and standard vectors. They keep order
// and repeats, so EXPECT_EQ can compare a whole sorted list in one step.
StorageUTILS::DeviceVector listOf(const std::vector<DevicePtr>& devices) {
    StorageUTILS::DeviceVector list;
    for (const DevicePtr& device : devices)
        list.push_back(device);
    return list;
}
std::vector<DevicePtr> plain(const StorageUTILS::DeviceVector& list) {
    return std::vector<DevicePtr>(list.begin(), list.end());
}
StorageUTILS::TargetList targetsOf(const Pairs& pairs) {
    StorageUTILS::TargetList list;
    for (const auto& pair : pairs)
        list.push_back(StorageUTILS::Target(pair.first, pair.second));
    return list;
}
// Overload for target lists. The flag is kept with its device, which lets a check show that the
// two were moved together.
Pairs plain(const StorageUTILS::TargetList& list) {
    Pairs pairs;
    for (const StorageUTILS::Target& target : list)
        pairs.push_back(std::make_pair(target.first, target.second));
    return pairs;
}

// Reuses the controller builder and the clearing of the spare records from DisplayOrder, and adds
// a fixed tree together with a StorageUTILS to sort it.
class DeviceSorting : public DisplayOrder {
protected:
    DeviceSorting() : printer(&out), utils(printer, false) {}
    void SetUp() override {
        // The base version has to be called by hand, as this override replaces it; without it the
        // spare records of an earlier test could still be there.
        DisplayOrder::SetUp();
        board = controller("3", {{N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "N"}});
        DevicePtr enclosure1 = make(Types::ENCLOSURE, {{N::ATTR_NAME_MARKETING_NAME, "E1"}}, board);
        DevicePtr enclosure2 = make(Types::ENCLOSURE, {{N::ATTR_NAME_MARKETING_NAME, "E2"}}, board);
        a = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}, {N::ATTR_NAME_ARRAY_NUMBER, "0"}}, board);
        b = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "B"}, {N::ATTR_NAME_ARRAY_NUMBER, "1"}}, board);
        ld1 = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}, {N::ATTR_NAME_DATA_OFFSET, "0"}}, a);
        ld2 = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "1"}, {N::ATTR_NAME_DATA_OFFSET, "0"}}, b);
        const Attributes data = {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_DATA"}};
        d2 = drive("1I", "1", "2", enclosure1, data);
        // Bay 10 next to bays 2 and 3 tells number order from text order: compared as plain text,
        // "10" would come before "2".
        d10 = drive("1I", "1", "10", enclosure1, data);
        d3 = drive("1I", "1", "3", enclosure1, data);
        spare = drive("1I", "1", "5", enclosure1, {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
        loose = drive("2I", "1", "6", enclosure2, {{N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}});
        associate(d2, N::ASSOCIATION_DATA_DRIVE, {a});
        associate(d10, N::ASSOCIATION_DATA_DRIVE, {a});
        associate(d3, N::ASSOCIATION_DATA_DRIVE, {b});
        associate(spare, N::ASSOCIATION_SPARE_DRIVE, {a, b});
    }

    // Members are constructed in the order declared here, and the printer takes the address of
    // `out` while `utils` takes the printer. Moving them would hand on objects that are not
    // constructed yet.
    Common::OutputStreamToBuffer out;
    CLIPrinter printer;
    StorageUTILS utils;
    DevicePtr board, a, b, ld1, ld2, d2, d10, d3, spare, loose;
};

// Checks the devices themselves, not their keys. The list holds the spare twice, once for array A
// and once for array B, and each copy ends up behind the data drives of its array.
TEST_F(DeviceSorting, DisplayOrderPlacesASharedSpareUnderEachArray) {
    StorageUTILS::DeviceVector devices = listOf({loose, spare, d3, ld2, b, d10, spare, board, a, d2, ld1});
    utils.SortDevicesEx(devices, false);
    EXPECT_EQ(plain(devices), (std::vector<DevicePtr>{board, a, ld1, d2, d10, spare, b, ld2, d3, spare, loose}));

    // Pairs move whole; a device listed twice takes its first pair twice.
    StorageUTILS::TargetList targets = targetsOf({{loose, true}, {spare, true}, {a, false}, {spare, false}, {d3, true}, {b, true}});
    utils.SortDevicesEx(targets, false);
    EXPECT_EQ(plain(targets), (Pairs{{a, false}, {spare, true}, {b, true}, {d3, true}, {spare, true}, {loose, true}}));

    // The physical view groups the assigned drives of an enclosure apart
    // from the unassigned ones.
    devices = listOf({loose, d3, spare, d2});
    utils.SortDevicesEx(devices, true);
    EXPECT_EQ(plain(devices), (std::vector<DevicePtr>{d2, d3, spare, loose}));
}

// The spare records after a sort are those the last placed device's walk
// left: the keys from emptied records up to its first place in the list.
TEST_F(DeviceSorting, TheRecordsAreLeftAsTheLastPlacedDevicesWalkLeftThem) {
    const std::string spareName = CMFacade::deviceName(spare, 0);
    // Array A is keyed between the two copies of the spare, so its own record lands between theirs
    // in the list checked below.
    StorageUTILS::DeviceVector devices = listOf({spare, a, spare, d2, b});
    utils.SortDevicesEx(devices, false);
    EXPECT_EQ(plain(devices), (std::vector<DevicePtr>{a, d2, spare, b, spare}));
    // The second spare, under B, is placed last: its walk ends at the third
    // device, before d2 and b are keyed.
    EXPECT_EQ(std::vector<std::string>(CLI_SORT::MasterListSpares.begin(), CLI_SORT::MasterListSpares.end()),
              (std::vector<std::string>{"0:" + spareName, "0:" + CMFacade::deviceName(a, 0), "1:" + spareName}));

    // The unassigned drive placed last stands first in the list: its walk
    // keys it alone and records nothing.
    devices = listOf({loose, spare, d3, ld2, b, d10, spare, board, a, d2, ld1});
    utils.SortDevicesEx(devices, false);
    EXPECT_EQ(plain(devices).back(), loose);
    EXPECT_TRUE(CLI_SORT::MasterListSpares.empty());
}

TEST_F(DeviceSorting, EmptyListsAndPortListsStayAsTheyAre) {
    // Planted so that the size check below can tell whether sorting an empty list touches the
    // records. It does not: the entry is still there after both calls.
    CLI_SORT::MasterListSpares.push_back("0:left by an earlier command");
    StorageUTILS::DeviceVector none;
    utils.SortDevicesEx(none, false);
    StorageUTILS::TargetList noTargets;
    utils.SortDevicesEx(noTargets, true);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(noTargets.empty());
    EXPECT_EQ(CLI_SORT::MasterListSpares.size(), 1u);

    // Stale records change the key pass; the placement still lists the
    // spare under both arrays and loses no device.
    CLI_SORT::MasterListSpares.push_back("0:" + CMFacade::deviceName(spare, 0));
    StorageUTILS::DeviceVector devices = listOf({spare, d2, spare, a, b});
    utils.SortDevicesEx(devices, false);
    EXPECT_EQ(plain(devices), (std::vector<DevicePtr>{a, d2, spare, b, spare}));

    DevicePtr port2 = make(Types::PORT, {{N::ATTR_NAME_PORT_NAME, "2I"}}, board);
    DevicePtr port1 = make(Types::PORT, {{N::ATTR_NAME_PORT_NAME, "1I"}}, board);
    // Deliberately out of order: port 2I stands before 1I and the controller comes last. With
    // ports in the list the sorter is expected to return it exactly as given, flags included.
    const Pairs unchanged = {{port2, false}, {loose, true}, {port1, false}, {board, false}};
    StorageUTILS::TargetList ports = targetsOf(unchanged);
    utils.SortDevicesEx(ports, false);
    EXPECT_EQ(plain(ports), unchanged);
}

// SortDevices compares devices two at a time instead of building display keys, so its result
// differs from SortDevicesEx in where the spare goes.
TEST_F(DeviceSorting, PredicateOrdersByControllerArrayAndName) {
    StorageUTILS::DeviceVector devices = listOf({loose, d3, spare, d10, ld1, d2, b, a});
    utils.SortDevices(devices);
    // The spare in bay 5 stands between bays 2 and 10, as no z moves it behind the data drives. It
    // is listed once and appears under array A alone, and no spare records are made.
    EXPECT_EQ(plain(devices), (std::vector<DevicePtr>{a, ld1, d2, spare, d10, b, d3, loose}));
    EXPECT_TRUE(CLI_SORT::MasterListSpares.empty());

    CLI_SORT::DevicesPred ascending(printer, 0);
    CLI_SORT::DevicesPred descending(printer, 1);
    EXPECT_TRUE(ascending(d2, d10));
    EXPECT_FALSE(descending(d2, d10));
    EXPECT_TRUE(descending(d10, d2));
    // An element must never come before itself in either direction. Standard sorting relies on
    // this, so the descending form cannot simply negate the ascending one.
    EXPECT_FALSE(ascending(a, a));
    EXPECT_FALSE(descending(a, a));
    // A blank ends each name, and sorts below every letter and digit.
    EXPECT_TRUE(ascending(std::string("Slot 1 x"), std::string("Slot 10 a")));

    // Devices the predicate does not separate come out reversed.
    DevicePtr twin1 = drive("3I", "1", "1", board);
    // Same location and therefore the same name as the first twin. The lists are compared by
    // device, since names could not show which twin stands where.
    DevicePtr twin2 = drive("3I", "1", "1", board);
    StorageUTILS::DeviceVector twins = listOf({twin1, twin2});
    utils.SortDevices(twins);
    EXPECT_EQ(plain(twins), (std::vector<DevicePtr>{twin2, twin1}));
    // Equal keys: the placement walk finds the first twin for each copy.
    twins = listOf({twin1, d2, twin2});
    utils.SortDevicesEx(twins, false);
    // d2 leads because its key goes on with "array", below "physicaldrive". Both remaining places
    // are then filled by the first twin.
    EXPECT_EQ(plain(twins), (std::vector<DevicePtr>{d2, twin1, twin1}));
}

// Two controllers, in slots 3 and 10, each with an array, its logical
// drive, data drive and spare, and an unassigned drive: each controller's
// devices follow it in both views, and the controller in slot 10 comes
// first, its unpadded name being the lower byte string.
TEST_F(DeviceSorting, TwoControllersKeepTheirOwnDevicesTogetherInBothViews) {
    DevicePtr other = controller("10", {{N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "M"}});
    DevicePtr box = make(Types::ENCLOSURE, {{N::ATTR_NAME_MARKETING_NAME, "E3"}}, other);
    // Label and number match those of array A on the other controller, so only the controller's
    // name at the start of the keys keeps the two groups apart.
    DevicePtr z = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}, {N::ATTR_NAME_ARRAY_NUMBER, "0"}}, other);
    DevicePtr zld = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}, {N::ATTR_NAME_DATA_OFFSET, "0"}}, z);
    DevicePtr zdata = drive("1E", "1", "1", box, {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_DATA"}});
    DevicePtr zspare = drive("1E", "1", "2", box, {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
    DevicePtr zloose = drive("1E", "1", "3", box, {{N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}});
    associate(zdata, N::ASSOCIATION_DATA_DRIVE, {z});
    associate(zspare, N::ASSOCIATION_SPARE_DRIVE, {z});

    StorageUTILS::DeviceVector devices =
        listOf({zloose, other, zspare, loose, zdata, d2, z, a, zld, ld1, board});
    utils.SortDevicesEx(devices, false);
    // "Vexa in Slot 10" is below "Vexa in Slot 3" because "1" is below "3". All of one
    // controller's devices share that start, so none can fall among the other's.
    EXPECT_EQ(plain(devices),
              (std::vector<DevicePtr>{other, z, zld, zdata, zspare, zloose, board, a, ld1, d2, loose}));

    // In the physical view a drive's key goes on with "AAA " or its
    // enclosure's name where a controller's goes on with its serial, so the
    // drives come before a controller whose serial sorts above them.
    devices = listOf({zloose, other, zspare, loose, zdata, d2, board});
    utils.SortDevicesEx(devices, true);
    // For slot 10 the keys go on with "AAA", then "E3" for the unassigned drive, then the serial
    // "M", which puts the controller last of its group. Slot 3 runs the same way with "AAA", "E2"
    // and "N".
    EXPECT_EQ(plain(devices), (std::vector<DevicePtr>{zdata, zspare, zloose, other, d2, loose, board}));
}

} // namespace
