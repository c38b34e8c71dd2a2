/*
 * Checks how mirror and parity groups, drive associations and active spares are worked out from a
 * simulated controller. There are two JSON scenarios: one with drive indexes past 256 and 768, and
 * one with indexes below 12 whose arrays hold two logical drives each. Discovery goes top down,
 * since arrays must exist before their logical drives are looked for, and the group and
 * association operations then work on that tree. Helpers turn groups, links and spare tables into
 * plain vectors that can be compared with literals.
 */
#include <gtest/gtest.h>

#include "command/BMICDevice.h"
#include "command/ReadCommandCache.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Filter.h"
#include "storage/discovery/AssociationPhysicalDrivePhysicalDrive.h"
#include "storage/discovery/DeviceAssociationOperation.h"
#include "storage/discovery/DiscoverArray.h"
#include "storage/discovery/DiscoverLogicalDrive.h"
#include "storage/discovery/DiscoverMirrorGroup.h"
#include "storage/discovery/DiscoverParityGroup.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/discovery/DriveMembershipAssociations.h"
#include "storage/schema/MirrorGroup.h"
#include "storage/schema/ParityGroup.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef DiscoverySim::DevicePtr DevicePtr;

// Writes one drive of the scenario. The index becomes the device number that tests ask for, while
// the arrays name a drive by port, box and bay, so index 4 in bay 5 is "1I:0:5". extra is pasted
// in before the closing brace and has to start with its own comma.
std::string Drive(int index, int bay, const char* extra = "") {
    return "{\"port\": \"1I\", \"box\": 0, \"bay\": " + std::to_string(bay) + ", \"index\": " + std::to_string(index) +
           ", \"blocks\": 2000000, \"model\": \"M\", \"serial\": \"S" + std::to_string(index) + "\"" + extra + "}";
}

// Device indexes past 256 and 768, so every map takes its extended form:
// A pairs 0-2 and 1-3; B is RAID 50 over two parity groups with a spare it
// shares with C; C is a triple mirror; D's drives 800 and 801 lie past the
// 768 entries of the pair table; E's drive 260 failed and its spare 300
// took over; 14 is in no array.
std::string Scenario() {
    std::string drives;
    // Bays are given out in list order from 1, so the position in the list, not the index, decides
    // the array: 800 is the fifteenth entry, gets bay 15 and so falls in D, and 14 comes last in
    // bay 20, which no array names. Moving an entry would silently change the arrays' members.
    int bay = 1;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 800, 801, 260, 261, 300, 14})
        drives += (drives.empty() ? "" : ",") + Drive(i, bay++, i == 260 ? ", \"state\": \"Failed\"" : "");
    return R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [)" + drives + R"(],
   "arrays": [
     {"id": "A", "drives": ["1I:0:1", "1I:0:2", "1I:0:3", "1I:0:4"], "logicalDrives": [{"number": 1, "raid": "10", "blocks": 1000}]},
     {"id": "B", "drives": ["1I:0:5", "1I:0:6", "1I:0:7", "1I:0:8", "1I:0:9", "1I:0:10"], "spares": ["1I:0:14"],
      "logicalDrives": [{"number": 2, "raid": "50", "blocks": 1000}]},
     {"id": "C", "drives": ["1I:0:11", "1I:0:12", "1I:0:13"], "spares": ["1I:0:14"],
      "logicalDrives": [{"number": 3, "raid": "1ADM", "blocks": 1000}]},
     {"id": "D", "drives": ["1I:0:15", "1I:0:16"], "logicalDrives": [{"number": 4, "raid": "1", "blocks": 1000}]},
     {"id": "E", "drives": ["1I:0:17", "1I:0:18"], "spares": ["1I:0:19"],
      "logicalDrives": [{"number": 5, "raid": "1", "blocks": 1000}]}]}]})";
}

// Collects the drive lists of the logical drive's mirror and parity groups in child order;
// children of other kinds are passed over. Order counts, as tests compare the whole nested list.
std::vector<std::vector<unsigned short>> Groups(DevicePtr logicalDrive) {
    std::vector<std::vector<unsigned short>> out;
    for (const DevicePtr& c : DiscoverySim::Test::Children(logicalDrive)) {
        const Schema::DriveNumberList* list = nullptr;
        if (const Schema::MirrorGroup* m = dynamic_cast<const Schema::MirrorGroup*>(c.get()))
            list = &m->groupList();
        if (const Schema::ParityGroup* p = dynamic_cast<const Schema::ParityGroup*>(c.get()))
            list = &p->groupList();
        if (list)
            out.push_back(std::vector<unsigned short>(list->begin(), list->end()));
    }
    return out;
}

// Spare -> replaced drive, in spare order, as the logical drive's status gives it.
typedef std::vector<std::pair<unsigned short, unsigned short>> SpareTable;
SpareTable ActiveSparesOf(DevicePtr logicalDrive) {
    Common::map<unsigned short, unsigned short> table = Operations::GetActiveSpareForList(logicalDrive);
    SpareTable out;
    for (Common::map<unsigned short, unsigned short>::iterator e = table.begin(); e != table.end(); ++e)
        out.push_back(std::make_pair(e->first, e->second));
    return out;
}

// Names the devices of an association by device number or array number. The two texts are joined
// because a device linked here shows just one of them: a drive gives "13", an array gives "1". A
// missing association and an empty one both give an empty list, so tests that care for the
// difference ask hasAssociation as well.
std::vector<std::string> Linked(DevicePtr device, const std::string& name) {
    std::vector<std::string> out;
    Common::shared_ptr<Core::DeviceAssociation> a = device->getAssociation(name);
    if (a.get())
        for (Core::DeviceList::iterator d = a->beginDevice(); d != a->endDevice(); ++d)
            out.push_back((*d)->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER) + (*d)->getValueFor(AR::ATTR_NAME_ARRAY_NUMBER));
    return out;
}

class GroupsAndLinks : public DiscoverySim::Test {
protected:
    GroupsAndLinks() : DiscoverySim::Test(Scenario()) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
        for (const DevicePtr& a : Below(controller, AR::ATTR_VALUE_TYPE_ARRAY))
            ASSERT_TRUE(Run<Operations::DiscoverLogicalDrive>(a));
        ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
        logicalDrives = Below(controller, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        // logicalDrives[n] is taken as logical drive number n + 1, so index 0 belongs to A and
        // index 4 to E. Tests index it without checking, which relies on the count asserted here.
        ASSERT_EQ(5u, logicalDrives.size());
    }
    // What the logical drive reader would publish.
    void Raid(DevicePtr logicalDrive, const char* level) {
        // The group operations go by this attribute and not by the scenario's own level, which
        // lets one logical drive be tried at several levels: A's is made as "10" yet is also
        // grouped as RAID 1.
        logicalDrive->Receive(Core::Attribute(LD::ATTR_NAME_RAID, Core::AttributeValue(std::string(level))));
    }
    // Runs one group discovery at the given level and returns what it made. Groups left by an
    // earlier call are removed first; otherwise a level that makes none would still show the old
    // ones. Success is expected even where no group results.
    std::vector<std::vector<unsigned short>> GroupsOf(DevicePtr logicalDrive, const char* level, bool mirror) {
        for (const DevicePtr& c : Children(logicalDrive))
            logicalDrive->clear(c);
        Raid(logicalDrive, level);
        Core::OperationReturn r = mirror ? Run<Operations::DiscoverMirrorGroup>(logicalDrive)
                                         : Run<Operations::DiscoverParityGroup>(logicalDrive);
        EXPECT_TRUE(r) << level;
        return Groups(logicalDrive);
    }
    // Gives null when no drive has that number, so pass one the scenario contains or test the
    // result before use.
    DevicePtr DriveNumbered(const std::string& n) {
        for (const DevicePtr& d : Below(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
            if (d->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER) == n)
                return d;
        return DevicePtr();
    }

    DevicePtr controller;
    std::vector<DevicePtr> logicalDrives;
};

typedef std::vector<std::vector<unsigned short>> G;

TEST_F(GroupsAndLinks, MirrorAndParityGroupsFollowThePairTableAndReadNoEntryPastIt) {
    // The same drives are seen two ways. With A's pairs 0-2 and 1-3, the mirror groups 0,1 and 2,3
    // each take one drive of both pairs, and the parity groups 0,2 and 1,3 are the pairs
    // themselves. C's triple mirror gives three mirror groups of one drive, listed from 12 down to
    // 10, or a single parity group of all three. A level that does not fit the kind of group asked
    // for gives an empty list, as RAID 50 does for mirror groups and RAID 1 for parity groups.
    struct Case {
        std::size_t logicalDrive;
        const char* level;
        bool mirror;
        G groups;
    } cases[] = {
        {0, LD::ATTR_VALUE_RAID_1, true, {{0, 1}, {2, 3}}},
        {0, LD::ATTR_VALUE_RAID_10, true, {{0, 1}, {2, 3}}},
        {0, LD::ATTR_VALUE_RAID_10, false, {{0, 2}, {1, 3}}},
        {1, LD::ATTR_VALUE_RAID_50, false, {{4, 5, 6}, {7, 8, 9}}},
        {1, LD::ATTR_VALUE_RAID_60, false, {{4, 5, 6}, {7, 8, 9}}},
        {2, LD::ATTR_VALUE_RAID_1ZUR, true, {{12}, {11}, {10}}},
        {2, LD::ATTR_VALUE_RAID_10ZUR, false, {{10, 11, 12}}},
        // Drives past the table's 768 entries: the grouping is unknown, and
        // no entry is read past the end of the table.
        {3, LD::ATTR_VALUE_RAID_1, true, {}},
        {3, LD::ATTR_VALUE_RAID_10, false, {}},
        {0, "ATTR_VALUE_RAID_5", true, {}},
        {0, "ATTR_VALUE_RAID_5", false, {}},
        {0, LD::ATTR_VALUE_RAID_50, true, {}},
        {1, LD::ATTR_VALUE_RAID_1, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.groups, GroupsOf(logicalDrives[c.logicalDrive], c.level, c.mirror)) << c.logicalDrive << " " << c.level;

    // The history is emptied here so that Sent counts just the two runs below, one at RAID 0 and
    // one with no level at all.
    sim.Controllers().ClearHistory();
    GroupsOf(logicalDrives[0], "ATTR_VALUE_RAID_0", true);
    logicalDrives[0]->Clear(LD::ATTR_NAME_RAID);
    Run<Operations::DiscoverParityGroup>(logicalDrives[0]);
    EXPECT_EQ(0u, Sent()) << "no pairing asked for a level without groups";
}

TEST_F(GroupsAndLinks, ArraysAndGroupsListTheirDrivesAndDrivesTheirArrays) {
    std::vector<DevicePtr> arrays = Below(controller, AR::ATTR_VALUE_TYPE_ARRAY);
    // All arrays are linked before any check, since the shared spare 13 lists both B and C only
    // after each of them has been run.
    for (const DevicePtr& a : arrays)
        Run<Operations::AssociationArrayPhysicalDrive>(a);
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}), Linked(arrays[0], AR::ASSOCIATION_DATA_DRIVE));
    EXPECT_TRUE(Linked(arrays[0], AR::ASSOCIATION_SPARE_DRIVE).empty());
    EXPECT_FALSE(arrays[0]->hasAssociation(AR::ASSOCIATION_SPARE_DRIVE)) << "no empty association is stored";
    // The spare that B and C share lists both, under the spare name.
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), Linked(DriveNumbered("13"), PD::ASSOCIATION_SPARE_DRIVE));
    EXPECT_EQ((std::vector<std::string>{"0"}), Linked(DriveNumbered("3"), PD::ASSOCIATION_DATA_DRIVE));
    // Building again without removal adds no duplicate.
    Run<Operations::AssociationArrayPhysicalDrive>(arrays[0]);
    EXPECT_EQ(4u, Linked(arrays[0], AR::ASSOCIATION_DATA_DRIVE).size());
    EXPECT_EQ(1u, Linked(DriveNumbered("3"), PD::ASSOCIATION_DATA_DRIVE).size());

    GroupsOf(logicalDrives[1], LD::ATTR_VALUE_RAID_50, false);
    DevicePtr group = Children(logicalDrives[1]).front();
    Run<Operations::AssociationParityGroupPhysicalDrive>(group);
    EXPECT_EQ((std::vector<std::string>{"4", "5", "6"}), Linked(group, Interface::StorageMod::Array::ASSOCIATION_DATA_DRIVE));
    EXPECT_EQ((std::vector<std::string>{"1"}), Linked(DriveNumbered("4"), PD::ASSOCIATION_DATA_DRIVE))
        << "the array's back-link only: groups get none";
}

TEST_F(GroupsAndLinks, TheControllerListsItsUnassignedDrivesOnlyWhenItsStatusIsOk) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::AssociationArrayControllerPhysicalDrive());
    Core::FilterReturn refused = op->pFilter()->apply(controller);
    EXPECT_FALSE(refused);
    EXPECT_EQ("Controller attr ATTR_NAME_STATUS is not OK",
              refused.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
    controller->Receive(Core::Attribute(AC::ATTR_NAME_STATUS, Core::AttributeValue(std::string(AC::ATTR_VALUE_STATUS_OK))));
    EXPECT_TRUE(op->pFilter()->apply(controller));
    controller->perform(op);
    // Of the twenty drives only 14 belongs to no array; the shared spare 13 and the failed drive
    // 260 count as assigned.
    EXPECT_EQ((std::vector<std::string>{"14"}), Linked(controller, AC::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE));
}

TEST_F(GroupsAndLinks, AnActiveSpareAboveDrive256IsLinkedWithTheDriveItReplaces) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::AssociationPhysicalDrivePhysicalDrive());
    DevicePtr spare = DriveNumbered("300"), replaced = DriveNumbered("260"), shared = DriveNumbered("13");
    ASSERT_TRUE(spare.get() && replaced.get());
    EXPECT_FALSE(op->pFilter()->apply(spare)) << "a controller with no logical drive count";
    controller->Receive(Core::Attribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, Core::AttributeValue(std::string("5"))));
    EXPECT_TRUE(op->pFilter()->apply(spare));
    Core::FilterReturn data = op->pFilter()->apply(replaced);
    EXPECT_FALSE(data);
    EXPECT_EQ("Device is not a spare drive - ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE",
              data.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
    // perform is called on the spares alone, yet the link shows from both ends: 300 lists 260, and
    // 260 lists 300.
    spare->perform(op);
    shared->perform(op);
    EXPECT_EQ((std::vector<std::string>{"260"}), Linked(spare, PD::ASSOCIATION_ACTIVE_SPARE));
    EXPECT_EQ((std::vector<std::string>{"300"}), Linked(replaced, PD::ASSOCIATION_ACTIVE_SPARE));
    EXPECT_FALSE(shared->hasAssociation(PD::ASSOCIATION_ACTIVE_SPARE)) << "a spare no logical drive uses";
}

// Read through the extended list of words: only E's status names a spare.
TEST_F(GroupsAndLinks, EachLogicalDriveStatusListsWhatItsActiveSparesReplace) {
    const SpareTable expected[] = {{}, {}, {}, {}, {{300, 260}}};
    for (std::size_t n = 0; n < logicalDrives.size(); ++n)
        EXPECT_EQ(expected[n], ActiveSparesOf(logicalDrives[n])) << "logical drive " << n + 1;
    EXPECT_TRUE(ActiveSparesOf(controller).empty()) << "not a logical drive";
}

} // namespace

namespace {

// A's drives 1 and 2 failed and its spares 4 and 5 took over in turn; B's
// drive 7 failed and its spare 8 took over; C's spare 11 stands by. Each
// array holds two logical drives.
std::string ActiveSpareScenario() {
    std::string drives;
    // Index i sits in bay i + 1, so A has drives 0 to 3 with spares 4 and 5, B has 6 and 7 with
    // spare 8, and C has 9 and 10 with spare 11.
    for (int i = 0; i < 12; ++i)
        drives += (i ? "," : "") + Drive(i, i + 1, i == 1 || i == 2 || i == 7 ? ", \"state\": \"Failed\"" : "");
    return R"({"controllers": [
  {"serial": "C2", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [)" + drives + R"(],
   "arrays": [
     {"id": "A", "drives": ["1I:0:1", "1I:0:2", "1I:0:3", "1I:0:4"], "spares": ["1I:0:5", "1I:0:6"],
      "logicalDrives": [{"number": 1, "raid": "6", "blocks": 1000}, {"number": 2, "raid": "6", "blocks": 1000}]},
     {"id": "B", "drives": ["1I:0:7", "1I:0:8"], "spares": ["1I:0:9"],
      "logicalDrives": [{"number": 3, "raid": "1", "blocks": 1000}, {"number": 4, "raid": "1", "blocks": 1000}]},
     {"id": "C", "drives": ["1I:0:10", "1I:0:11"], "spares": ["1I:0:12"],
      "logicalDrives": [{"number": 5, "raid": "1", "blocks": 1000}, {"number": 6, "raid": "1", "blocks": 1000}]}]}]})";
}

class ActiveSpares : public DiscoverySim::Test {
protected:
    ActiveSpares() : DiscoverySim::Test(ActiveSpareScenario()) {}
    // The first controller with its arrays and their logical drives found.
    DevicePtr ControllerWithLogicalDrives() {
        DiscoverControllers();
        DevicePtr controller = FirstController();
        // Fatal assertions need a function that returns void, so a missing controller is passed
        // back as null for the caller to assert, and later failures are recorded with EXPECT.
        // Physical drives are left to the caller, since one of the tests does without them.
        if (!controller.get())
            return controller;
        EXPECT_TRUE(Run<Operations::DiscoverArray>(controller));
        for (const DevicePtr& a : Below(controller, AR::ATTR_VALUE_TYPE_ARRAY)) {
            EXPECT_TRUE(Run<Operations::DiscoverLogicalDrive>(a));
        }
        return controller;
    }
};

TEST_F(ActiveSpares, EachSpareIsLinkedWithTheDriveItReplacesReadingTheStatusesForEachCandidate) {
    DevicePtr controller = ControllerWithLogicalDrives();
    ASSERT_TRUE(controller.get());
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
    ASSERT_EQ(6u, Below(controller, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE).size());
    controller->Receive(Core::Attribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, Core::AttributeValue(std::string("6"))));

    std::vector<DevicePtr> spares;
    for (const DevicePtr& d : Below(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        if (d->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_SPARE))
            spares.push_back(d);
    ASSERT_EQ(4u, spares.size());
    std::size_t dataDrives = 0;
    for (const DevicePtr& d : Below(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        dataDrives += d->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA);
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::AssociationPhysicalDrivePhysicalDrive());
    bool inactiveAsked = false;
    for (const DevicePtr& spare : spares) {
        sim.Controllers().ClearHistory();
        spare->perform(op);
        // A spare no logical drive lists costs every candidate a read of every status.
        if (spare->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER) == "11") {
            inactiveAsked = true;
            // The product is exact for a spare without a match: with eight data drives and six
            // logical drives it would be 48 commands.
            EXPECT_EQ(dataDrives * 6u, Sent());
        }
    }
    // Without this check the count above could go untested unnoticed, if no spare were numbered
    // 11.
    EXPECT_TRUE(inactiveAsked);
    // With the controller's read cache on, the repeated reads reach the
    // controller once per logical drive.
    const std::string handle = dynamic_cast<ConcreteBMICDevice&>(*controller).handle();
    const bool cacheWas = GetCommandCacheState();
    // Both the global switch and the controller's own entry are turned on, the entry being
    // inserted before it is set. Spare 11 is performed again because its cost without the cache is
    // known, so a drop to 6 shows the repeated reads being served from the cache.
    SetCommandCacheState(true);
    InsertCacheState(handle);
    SetCacheStateForDevice(handle, true);
    for (const DevicePtr& spare : spares) {
        if (spare->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER) != "11")
            continue;
        sim.Controllers().ClearHistory();
        spare->perform(op);
        EXPECT_EQ(6u, Sent());
    }
    // The switch is global and would carry over into later tests, so it goes back to the saved
    // value. Only EXPECT is used in between, since a fatal assertion would leave the test before
    // this point.
    SetCacheStateForDevice(handle, false);
    SetCommandCacheState(cacheWas);

    // Links are checked from both ends: 4 and 1, 5 and 2, 8 and 7 name each other. Working members
    // such as 0 and 6 have none, and neither has the idle spare 11, although it was performed
    // twice.
    const struct {
        const char* drive;
        std::vector<std::string> linked;
    } cases[] = {
        {"4", {"1"}}, {"1", {"4"}}, {"5", {"2"}}, {"2", {"5"}}, {"8", {"7"}}, {"7", {"8"}},
        {"11", {}},   {"0", {}},    {"3", {}},    {"6", {}},    {"9", {}},
    };
    for (const auto& c : cases) {
        DevicePtr drive;
        for (const DevicePtr& d : Below(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
            if (d->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER) == c.drive)
                drive = d;
        ASSERT_TRUE(drive.get()) << c.drive;
        EXPECT_EQ(c.linked, Linked(drive, PD::ASSOCIATION_ACTIVE_SPARE)) << "drive " << c.drive;
    }
}

// The fixed table of bytes; A's two logical drives both name spares 4 and 5.
TEST_F(ActiveSpares, EachLogicalDriveStatusListsWhatItsActiveSparesReplace) {
    DevicePtr controller = ControllerWithLogicalDrives();
    ASSERT_TRUE(controller.get());
    const std::vector<DevicePtr> logicalDrives = Below(controller, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    ASSERT_EQ(6u, logicalDrives.size());
    // Both logical drives of an array report the same pairs, as a spare stands in for a whole
    // drive and so for both of them; C's two are empty because 11 replaces nothing.
    const SpareTable expected[] = {{{4, 1}, {5, 2}}, {{4, 1}, {5, 2}}, {{8, 7}}, {{8, 7}}, {}, {}};
    for (std::size_t n = 0; n < logicalDrives.size(); ++n)
        EXPECT_EQ(expected[n], ActiveSparesOf(logicalDrives[n])) << "logical drive " << n + 1;
}

} // namespace
