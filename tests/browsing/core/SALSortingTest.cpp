/*
 * Checks the orders that the sort predicates give to lists of devices, then the register that
 * turns ids into devices and a set of action names. Plain cases build devices from attribute
 * lists, sort the pointers and compare the ids joined into one string. Indexed cases put devices
 * into the manager held by SALGlobals and sort positions in an id list, so a predicate has to go
 * from position to id to device. Some pairs compare true in both directions, so rearranging a
 * case's input can change its expected string even when the attributes stay the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/operations/ButtonActions.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALSorting.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
using namespace VEKSAL_PRIVATE;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
const char* const ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

// Devices named by their "ATTR_NAME_UNIQUE_ID", in list order.
std::string order(const Core::DeviceList& devices) {
    std::string names;
    for (Core::DeviceList::const_iterator d = devices.begin(); d != devices.end(); ++d)
        names += (names.empty() ? "" : " ") + (*d)->getValueFor(ID);
    return names;
}

template <class Predicate>
std::string sorted(const std::vector<Attributes>& drives, Predicate predicate, const char* type = Types::PHYSICAL_DRIVE) {
    // Devices enter the list in the order the case writes them, which decides the outcome wherever
    // the predicate has no one-way answer for a pair.
    Core::DeviceList devices;
    for (const Attributes& attributes : drives)
        devices.push_back(make(type, attributes));
    Common::sort(devices.begin(), devices.end(), predicate);
    return order(devices);
}

Attributes drive(const char* id, const char* port, const char* box = "1", const char* bay = "1") {
    // A null port, box or bay leaves the attribute out altogether instead of storing an empty
    // text. The defaults of box 1 and bay 1 let a case vary the port alone.
    Attributes a = {{ID, id}};
    if (port != nullptr)
        a.push_back({PD::ATTR_NAME_PORT, port});
    if (box != nullptr)
        a.push_back({PD::ATTR_NAME_BOX, box});
    if (bay != nullptr)
        a.push_back({PD::ATTR_NAME_BAY, bay});
    return a;
}

TEST(PhysicalDriveOrder, PortsBoxesAndBays) {
    // CN10 has four characters and so follows CN2, although text order would put it first, while
    // 9Z has two and leads. A drive without a port splits the list, and the sides are ordered
    // apart: 2E 1I, none, 1E 2I becomes 1I 2E, none, 2I 1E. In the box 01 case the bays 1 and 2
    // would have kept the input order, so the reversed result shows that the bay was not
    // consulted.
    const struct {
        const char* what;
        std::vector<Attributes> drives;
        const char* order;
    } cases[] = {
        {"letter ports, I before E", {drive("1E", "1E"), drive("2I", "2I"), drive("1I", "1I")}, "1I 2I 1E"},
        {"digit ports after letter ports, in text order", {drive("13", "13"), drive("12", "12"), drive("1I", "1I")}, "1I 12 13"},
        {"two letters but E: true both ways, left in place", {drive("1B", "1B"), drive("1A", "1A")}, "1B 1A"},
        {"shorter port first", {drive("CN10", "CN10"), drive("CN2", "CN2"), drive("9Z", "9Z"), drive("CN1", "CN1")}, "9Z CN1 CN2 CN10"},
        {"box 9 before box 10", {drive("b10", "1I", "10"), drive("b9", "1I", "9")}, "b9 b10"},
        {"boxes 01 and 1 are swapped each time, bay unread", {drive("first", "1I", "01", "1"), drive("second", "1I", "1", "2")}, "second first"},
        {"bay 9 before bay 10", {drive("y10", "1I", "1", "10"), drive("y9", "1I", "1", "9")}, "y9 y10"},
        {"equal bays end reversed", {drive("p", "1I", "1", "3"), drive("q", "1I", "1", "3"), drive("r", "1I", "1", "3")}, "r q p"},
        {"a drive without port keeps its place", {drive("2E", "2E"), drive("1I", "1I"), drive("none", nullptr), drive("1E", "1E"), drive("2I", "2I")}, "1I 2E none 2I 1E"},
        {"a drive without box stays among its port", {drive("b3", "1I", "3"), drive("nobox", "1I", nullptr), drive("b2", "1I", "2"), drive("b1", "1I", "1")}, "b3 nobox b1 b2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.order, sorted(c.drives, _PhysicalDriveSortPredicate())) << c.what;

    // Direct calls pin the answer for a pair without the sort in between: 2I comes before 1E and
    // the reverse is false, so the letter outranks the digit in front of it.
    _PhysicalDriveSortPredicate before;
    EXPECT_FALSE(before(make(Types::PHYSICAL_DRIVE, drive("1E", "1E")), make(Types::PHYSICAL_DRIVE, drive("2I", "2I"))));
    EXPECT_TRUE(before(make(Types::PHYSICAL_DRIVE, drive("2I", "2I")), make(Types::PHYSICAL_DRIVE, drive("1E", "1E"))));
    EXPECT_FALSE(before(make(Types::PHYSICAL_DRIVE, drive("12", "12")), make(Types::PHYSICAL_DRIVE, drive("1I", "1I"))));
    // An empty device lacks every attribute.
    EXPECT_TRUE(before(DevicePtr(), make(Types::PHYSICAL_DRIVE, drive("1I", "1I"))));
    // The same pair is true in this direction too, so the predicate is no strict weak ordering,
    // which std::sort requires of its comparison.
    EXPECT_TRUE(before(make(Types::PHYSICAL_DRIVE, drive("1I", "1I")), DevicePtr()));
}

TEST(OtherDeviceOrders, SerialsArrayNumbersAndOffsets) {
    // Serial numbers compare by character code: B precedes b, so ABC comes before Ab, and AB comes
    // before the longer ABC that starts with it.
    auto serial = [](const char* id, const char* number) { return Attributes{{ID, id}, {PD::ATTR_NAME_SERIAL_NUMBER, number}}; };
    EXPECT_EQ("AB ABC Ab b", sorted({serial("b", "b"), serial("Ab", "Ab"), serial("ABC", "ABC"), serial("AB", "AB")},
                                   _NonDravinPhysicalDriveSortPredicate(), Types::ADAPTER_DRIVE));

    auto array = [](const char* id, const char* number) {
        Attributes a = {{ID, id}};
        if (number != nullptr)
            a.push_back({AR::ATTR_NAME_ARRAY_NUMBER, number});
        return a;
    };
    // Array numbers compare as text, which puts 10 ahead of 9.
    EXPECT_EQ("10 9", sorted({array("9", "9"), array("10", "10")}, _LogicalArraySortPredicate(), Types::ARRAY));
    // The array without a number holds its place at the second position, so 3 stays in front of it
    // and just the 2 and 1 behind it are exchanged.
    EXPECT_EQ("3 none 1 2", sorted({array("3", "3"), array("none", nullptr), array("2", "2"), array("1", "1")}, _LogicalArraySortPredicate(), Types::ARRAY));

    // The drive number repeats the id, so the list below can be in offset order only if the
    // predicate reads the offset. Text order would put 4096 ahead of 512; an empty offset sorts
    // lowest and -1 sorts above 4096.
    auto offset = [](const char* id, const char* value) { return Attributes{{ID, id}, {LD::ATTR_NAME_DATA_OFFSET, value}, {LD::ATTR_NAME_DRIVE_NUMBER, id}}; };
    EXPECT_EQ("empty 512 4096 minus-one",
              sorted({offset("minus-one", "-1"), offset("4096", "4096"), offset("512", "512"), offset("empty", "")}, _LogicalDriveSortPredicate(1), Types::LOGICAL_DRIVE));
    // These drives carry no data offset. Built with 0, the predicate orders them by drive number,
    // and 2 precedes 10.
    auto number = [](const char* id) { return Attributes{{ID, id}, {LD::ATTR_NAME_DRIVE_NUMBER, id}}; };
    EXPECT_EQ("2 10", sorted({number("10"), number("2")}, _LogicalDriveSortPredicate(0), Types::LOGICAL_DRIVE));
    EXPECT_TRUE(_LogicalDriveSortPredicate(1)(DevicePtr(), make(Types::LOGICAL_DRIVE, offset("x", "1"))));
}

// Sorts positions instead of devices. The list of ids belongs to one test, but the manager is
// shared through SALGlobals and the fixture does not clear it, so an id meant to be unknown must
// not be registered by another test.
class IndexedOrder : public ::testing::Test {
protected:
    // Registers the device under its id and lists the id.
    DevicePtr add(const char* type, Attributes attributes, const DevicePtr& parent = DevicePtr()) {
        DevicePtr device = make(type, attributes, parent);
        const std::string id = device->getValueFor(ID);
        SALGlobals.m_deviceManager.RegisterDevice(id, device);
        ids.push_back(id);
        return device;
    }
    template <class Predicate>
    std::string sortedIds(Predicate predicate) {
        // The ids stay where they are while their positions move, because the predicate was built
        // from that list and looks devices up by index.
        Common::vector<unsigned int> positions;
        for (unsigned int i = 0; i < ids.size(); ++i)
            positions.push_back(i);
        Common::sort(positions.begin(), positions.end(), predicate);
        std::string names;
        for (unsigned int i = 0; i < positions.size(); ++i)
            names += (names.empty() ? "" : " ") + ids[positions[i]];
        return names;
    }

    SALDeviceIds ids;
};

TEST_F(IndexedOrder, ConfiguredDrivesLogicalByArrayThenDataThenTheRest) {
    DevicePtr controller = add(Types::CONTROLLER, {{ID, "AC:1"}}, root());
    // Array B, with number 1, is created before array A, with number 0, so creation order cannot
    // pass for array order.
    DevicePtr arrayB = add(Types::ARRAY, {{ID, "AR:B"}, {AR::ATTR_NAME_ARRAY_NUMBER, "1"}}, controller);
    DevicePtr arrayA = add(Types::ARRAY, {{ID, "AR:A"}, {AR::ATTR_NAME_ARRAY_NUMBER, "0"}}, controller);
    // The controller and arrays leave the list but remain registered, and the drives still reach
    // them as parents.
    ids.clear(); // only drives are listed
    add(Types::PHYSICAL_DRIVE, {{ID, "spare 1I:1:1"}, {PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_SPARE}, {PD::ATTR_NAME_PORT, "1I"}, {PD::ATTR_NAME_BOX, "1"}, {PD::ATTR_NAME_BAY, "1"}}, controller);
    add(Types::LOGICAL_DRIVE, {{ID, "LD B@0"}, {LD::ATTR_NAME_DATA_OFFSET, "0"}}, arrayB);
    add(Types::PHYSICAL_DRIVE, {{ID, "data 1E:1:2"}, {PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA}, {PD::ATTR_NAME_PORT, "1E"}, {PD::ATTR_NAME_BOX, "1"}, {PD::ATTR_NAME_BAY, "2"}}, controller);
    add(Types::LOGICAL_DRIVE, {{ID, "LD A@4096"}, {LD::ATTR_NAME_DATA_OFFSET, "4096"}}, arrayA);
    add(Types::PHYSICAL_DRIVE, {{ID, "untyped 1I:1:9"}, {PD::ATTR_NAME_PORT, "1I"}, {PD::ATTR_NAME_BOX, "1"}, {PD::ATTR_NAME_BAY, "9"}}, controller);
    add(Types::LOGICAL_DRIVE, {{ID, "LD A@512"}, {LD::ATTR_NAME_DATA_OFFSET, "512"}}, arrayA);
    add(Types::PHYSICAL_DRIVE, {{ID, "data 1I:1:3"}, {PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA}, {PD::ATTR_NAME_PORT, "1I"}, {PD::ATTR_NAME_BOX, "1"}, {PD::ATTR_NAME_BAY, "3"}}, controller);
    add(Types::PHYSICAL_DRIVE, {{ID, "unassigned 1I:1:2"}, {PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}, {PD::ATTR_NAME_PORT, "1I"}, {PD::ATTR_NAME_BOX, "1"}, {PD::ATTR_NAME_BAY, "2"}}, controller);

    // LD B@0 has the lowest offset but follows both drives of array A, so the array number decides
    // first. The data drive on 1E precedes the spare on 1I, so the drive type outranks the
    // location.
    EXPECT_EQ("LD A@512 LD A@4096 LD B@0 data 1I:1:3 data 1E:1:2 spare 1I:1:1 unassigned 1I:1:2 untyped 1I:1:9",
              sortedIds(_ConfiguredDriveSortPredicate(ids)));

    // The location order of the physical drives alone, by their positions.
    SALDeviceIds drives;
    for (unsigned int i = 0; i < ids.size(); ++i)
        if (ids[i].compare(0, 2, "LD") != 0)
            drives.push_back(ids[i]);
    // Positions count from zero in the shortened list, so the predicate below has to be built
    // after this assignment.
    ids = drives;
    EXPECT_EQ("spare 1I:1:1 unassigned 1I:1:2 data 1I:1:3 untyped 1I:1:9 data 1E:1:2", sortedIds(_PhysicalDriveSortPredicate(ids)));
}

TEST_F(IndexedOrder, ArraysByPositionAndEmptyDevicesCompareFalse) {
    add(Types::ARRAY, {{ID, "AR:9"}, {AR::ATTR_NAME_ARRAY_NUMBER, "9"}});
    add(Types::ARRAY, {{ID, "AR:10"}, {AR::ATTR_NAME_ARRAY_NUMBER, "10"}});
    EXPECT_EQ("AR:10 AR:9", sortedIds(_LogicalArraySortPredicate(ids)));

    // Position 2 now has an id but no device behind it.
    ids.push_back("AR:unregistered");
    add(Types::LOGICAL_DRIVE, {{ID, "LD:orphan"}, {LD::ATTR_NAME_DATA_OFFSET, "0"}}); // no array above it
    add(Types::LOGICAL_DRIVE, {{ID, "LD:other"}, {LD::ATTR_NAME_DATA_OFFSET, "1"}});
    _LogicalArraySortPredicate arrays(ids);
    _PhysicalDriveSortPredicate drives(ids);
    _ConfiguredDriveSortPredicate configured(ids);
    // A device the manager does not hold lacks every attribute: never exchanged.
    EXPECT_TRUE(arrays(0, 2));
    EXPECT_TRUE(arrays(2, 0));
    EXPECT_TRUE(drives(1, 40)); // past the list
    EXPECT_TRUE(configured(40, 1));
    // The offsets 0 and 1 would give opposite answers in the two directions; without an array they
    // are not reached.
    EXPECT_TRUE(configured(3, 4));
    EXPECT_TRUE(configured(4, 3));
    // The five are the two arrays, the unregistered id and the two logical drives.
    EXPECT_EQ(5u, ids.size()); // reading past the list added nothing to it
}

TEST(DeviceRegister, IdsPseudoIdsAndMasters) {
    // A local manager keeps these ids apart from the shared one.
    _SALDeviceManager manager;
    DevicePtr top = root();
    DevicePtr controller = make(Types::CONTROLLER, {{ID, "AC:1"}}, top);
    // The array between drive and controller is neither named nor registered, yet the master of
    // PD:1 is AC:1, two levels up. The enclosure directly under the root is its own master.
    DevicePtr drive = make(Types::PHYSICAL_DRIVE, {{ID, "PD:1"}}, make(Types::ARRAY, {}, controller));
    DevicePtr enclosure = make(Types::ENCLOSURE, {{ID, "SE:1"}}, top);
    manager.RegisterDevice("AC:1", controller);
    manager.RegisterDevice("PD:1", drive);
    manager.RegisterDevice("SE:1", enclosure);
    manager.RegisterPseudoDevice("AC:1:EM", "AC:1");

    EXPECT_EQ(controller.get(), manager.GetDevicePtr("AC:1:EM").get());
    EXPECT_EQ(drive.get(), manager.GetDevicePtr("PD:1").get());
    EXPECT_FALSE(manager.GetDevicePtr("AC:2"));
    EXPECT_EQ("AC:1", manager.GetMasterDevice("PD:1"));
    EXPECT_EQ("SE:1", manager.GetMasterDevice("SE:1"));
    EXPECT_EQ("", manager.GetMasterDevice("AC:2"));

    // Registering a known id again replaces its device, and the master follows the new device:
    // SE:1 instead of AC:1.
    manager.RegisterDevice("PD:1", enclosure);
    EXPECT_EQ(enclosure.get(), manager.GetDevicePtr("PD:1").get());
    EXPECT_EQ("SE:1", manager.GetMasterDevice("PD:1"));
}

TEST(ButtonActions, Names) {
    EXPECT_EQ("Execute", VEKSAL::ButtonActionExecute);
    // The text is what counts here, and it differs in spelling from the identifier.
    EXPECT_EQ("ConfirmExecute", VEKSAL::ButtonActionComfirmExecute);
    EXPECT_EQ("Dismiss", VEKSAL::ButtonActionDismiss);
    EXPECT_EQ("ExecuteNoParam", VEKSAL::ButtonActionExecuteNoParam);
    EXPECT_EQ("Redirect", VEKSAL::ButtonActionRedirect);
    EXPECT_EQ("Refresh", VEKSAL::ButtonActionRefresh);
}

} // namespace
