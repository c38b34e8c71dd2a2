// The five transformation filters of an array's data drives, their reasons
// and comments, with the data-drive computations handed in.

#include <gtest/gtest.h>

#include "config/transform/ArrayTransformationFilters.h"
#include "config/TransformationNames.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;

const char* const BOOT_SUPPORTED = "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE";
// Given to a fixture as array settings, this marks the whole array as sitting on the boot
// connector.
const Settings ON_BOOT_CONNECTOR = {{AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR, "ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_TRUE"}};

// Computations that answer from the fixture and record what was asked.
struct Answers {
    // Each drive search returns this list unfiltered, whatever interface or side was asked for.
    // Tests therefore check the recorded switches to see what the filter requested.
    Core::DeviceList candidates;
    // The smallest number of drives an expansion must add; 0 means that no expansion is possible,
    // and minimumReason then becomes the verdict's reason.
    unsigned short minimum = 1;
    std::string minimumReason = R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS;
    bool shrink = true;
    // The last drive search's switches and side.
    bool usedSpace = false, sameInterface = false;
    // Starts at a value no test expects, so a side found later shows that a search took place.
    BootConnectorSide side = BOOT_CONNECTOR_ANY;
    // Counts the requests for the minimum, which shows whether a filter refused before asking.
    int minimumCalls = 0;

    // The functions hold a pointer to this object and not a copy of its values. A test may thus
    // change an answer after they are made, but the object must outlive them and stay in place.
    DataDriveComputations computations() {
        DataDriveComputations c;
        // Each search overwrites the recorded switches, so they describe only the latest one.
        c.unassignedDrives = [this](Schema::DevicePtr, Core::DeviceList& drives, bool used, bool same, BootConnectorSide s) {
            usedSpace = used;
            sameInterface = same;
            side = s;
            drives = candidates;
            return static_cast<unsigned int>(drives.size());
        };
        // The reason is filled in even when the minimum is not 0, so a filter must ignore it
        // unless expansion is impossible.
        c.minDrivesForExpansion = [this](Schema::DevicePtr, Schema::DevicePtr, unsigned short, std::string& reason) {
            ++minimumCalls;
            reason = minimumReason;
            return minimum;
        };
        c.canShrink = [this](Schema::DevicePtr) { return shrink; };
        return c;
    }
};

// Holds a device tree with one array, together with the answers its filters receive. The answers
// live here because the computations point back to them while a filter runs.
struct Fixture {
    FilterTrees::Tree tree;
    Answers answers;
    Schema::DevicePtr array;

    // By default the array has data drives 0, 1 and 2, and neither controller nor array gets extra
    // settings. A missing setting is itself a case the filters must handle.
    explicit Fixture(std::initializer_list<unsigned int> data = {0, 1, 2}, const Settings& controller = {},
                     const Settings& arraySettings = {}) {
        FilterTrees::apply(tree.controller, controller);
        array = tree.array(0, data);
        FilterTrees::apply(array, arraySettings);
    }
    // Adds one unassigned drive per entry, numbered from 50 to stay clear of the data drives. A
    // null entry makes a drive with no interface attribute, and further calls extend the list.
    void candidates(std::initializer_list<const char*> interfaces) {
        unsigned short n = 50;
        for (const char* interface : interfaces) {
            Settings s;
            if (interface != nullptr)
                s.push_back({PD::ATTR_NAME_INTERFACE, interface});
            answers.candidates.push_back(tree.drive(n++, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED, s));
        }
    }
    // Builds a new filter of the requested type for each run, so only the tree and the answers
    // carry over between runs.
    template <class F>
    Core::FilterReturn run() {
        return F(answers.computations()).apply(array);
    }
};

TEST(ArrayTransformationFilters, ArrayOnTheBootConnector) {
    // Two drives against a limit of eight, with two candidates, leave room for the other
    // conditions, so the refusals below come from the boot connector.
    Fixture f({0, 1}, {{AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY, "8"}}, ON_BOOT_CONNECTOR);
    f.candidates({"SAS", "SAS"});
    Core::FilterReturn expand = f.run<AllowExpandArrayFilter>();
    Core::FilterReturn shrink = f.run<AllowShrinkArrayFilter>();
    Core::FilterReturn mirror = f.run<AllowMirrorArrayFilter>();
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, FilterTrees::reasonOf(expand));
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, FilterTrees::reasonOf(shrink));
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, FilterTrees::reasonOf(mirror));
    // Only the shrink filter explains itself; expand and mirror give the same reason with an empty
    // comment.
    EXPECT_EQ("", FilterTrees::commentOf(expand));
    EXPECT_EQ("Shrink not supported on Boot Connector ports", FilterTrees::commentOf(shrink));
    EXPECT_EQ("", FilterTrees::commentOf(mirror));
    // Moving and replacing stay available, as the array can leave the connector as a whole.
    EXPECT_TRUE(f.run<AllowMoveArrayFilter>());
    EXPECT_TRUE(f.run<AllowReplaceArrayFilter>());
}

TEST(ArrayTransformationFilters, AcrossTheBootConnectorNeedsControllerSupport) {
    // The controller publishes nothing about boot connector support, which must count as no
    // support.
    Fixture f;
    f.candidates({"SAS", "SAS", "SAS"});
    Core::FilterReturn move = f.run<AllowMoveArrayAcrossBootConnectorFilter>();
    Core::FilterReturn replace = f.run<AllowReplaceArrayAcrossBootConnectorFilter>();
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, FilterTrees::reasonOf(move));
    EXPECT_EQ("Boot Connector is not supported on this controller", FilterTrees::commentOf(move));
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, FilterTrees::reasonOf(replace));
    // This text lacks the "is" found in the move filter's comment; each filter has its own
    // wording.
    EXPECT_EQ("Boot Connector not supported on this controller", FilterTrees::commentOf(replace));
    // The same three candidates satisfy the ordinary filters, so the refusals above are due to the
    // controller and not to a shortage of drives.
    EXPECT_TRUE(f.run<AllowMoveArrayFilter>());
    EXPECT_TRUE(f.run<AllowReplaceArrayFilter>());

    Fixture supported({0, 1, 2}, {{AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED, BOOT_SUPPORTED}});
    supported.candidates({"SAS", "SAS", "SAS"});
    EXPECT_TRUE(supported.run<AllowMoveArrayAcrossBootConnectorFilter>());
    // The search must be for drives on the opposite side from the array, where the ordinary move
    // asks for the same side.
    EXPECT_EQ(BOOT_CONNECTOR_OTHER_SIDE, supported.answers.side);
    EXPECT_TRUE(supported.run<AllowReplaceArrayAcrossBootConnectorFilter>());
    EXPECT_EQ(BOOT_CONNECTOR_OTHER_SIDE, supported.answers.side);
}

// The array's drives plus the minimum must fit the limit. With three drives and a limit of four, a
// minimum of one gives 4 and passes, while a minimum of two gives 5 and is refused.
TEST(ArrayTransformationFilters, ExpandAgainstTheDriveLimit) {
    struct Case {
        const char* what;
        const char* most; // nullptr: not published
        std::initializer_list<unsigned int> data;
        unsigned short minimum;
        const char* reason;
        // An array exactly at its limit is refused with no request for the minimum. An unpublished
        // limit reads as 0, which three drives do not equal, so the minimum is requested once
        // before the refusal.
        int minimumCalls;
    } cases[] = {
        {"at the limit, without asking the minimum", "3", {0, 1, 2}, 1,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES, 0},
        {"one below with a minimum of two", "4", {0, 1, 2}, 2,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES, 1},
        {"one below with a minimum of one", "4", {0, 1, 2}, 1, nullptr, 1},
        {"no expansion: the computation's reason", "8", {0, 1, 2}, 0,
         R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS, 1},
        {"no limit published reads as 0", nullptr, {0, 1, 2}, 1,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES, 1},
    };
    for (const Case& c : cases) {
        Settings controller;
        if (c.most != nullptr)
            controller.push_back({AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY, c.most});
        // A new fixture per case starts the call counter at 0. No candidates are added, so the
        // outcome rests on the limit and the minimum.
        Fixture f(c.data, controller);
        f.answers.minimum = c.minimum;
        Core::FilterReturn verdict = f.run<AllowExpandArrayFilter>();
        // An available operation has an empty reason, which is how a null in the table is
        // compared.
        EXPECT_EQ(c.reason ? c.reason : "", FilterTrees::reasonOf(verdict)) << c.what;
        EXPECT_EQ(c.minimumCalls, f.answers.minimumCalls) << c.what;
    }
    // Two drives of eight leave room to expand, so the refusal comes from the array's status
    // alone.
    Fixture small({0, 1}, {{AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY, "8"}},
                  {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL}});
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK,
              FilterTrees::reasonOf(small.run<AllowExpandArrayFilter>()));
}

TEST(ArrayTransformationFilters, ShrinkNeedsAlignedDrivesAndAShrinkOption) {
    // The shrink answer is still true here, so the unaligned logical drives are enough by
    // themselves to refuse.
    Fixture unaligned({0, 1, 2}, {}, {{AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"}});
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
              FilterTrees::reasonOf(unaligned.run<AllowShrinkArrayFilter>()));
    Fixture f;
    EXPECT_TRUE(f.run<AllowShrinkArrayFilter>());
    // The same fixture can be reused because the computation reads this answer at the time it is
    // called.
    f.answers.shrink = false;
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED,
              FilterTrees::reasonOf(f.run<AllowShrinkArrayFilter>()));
}

TEST(ArrayTransformationFilters, MoveNeedsOneCandidateOfTheArraysInterfaceAndSize) {
    Fixture f;
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE,
              FilterTrees::reasonOf(f.run<AllowMoveArrayFilter>()));
    // A single drive is enough even though the array has three: the filter asks only whether the
    // search found anything.
    f.candidates({"SATA"});
    EXPECT_TRUE(f.run<AllowMoveArrayFilter>());
    EXPECT_TRUE(f.answers.usedSpace);
    // Matching the interface is left to the search, which is why a list holding just a SATA drive
    // passes here.
    EXPECT_TRUE(f.answers.sameInterface);
    EXPECT_EQ(BOOT_CONNECTOR_SAME_SIDE, f.answers.side);
}

// Candidates are counted per interface, and one group must be at least as large as the array. Two
// SAS and two SATA drives cannot replace three, although there are four in all; three SAS drives
// among five can.
TEST(ArrayTransformationFilters, ReplaceNeedsAsManyDrivesOfOneInterface) {
    struct Case {
        std::initializer_list<unsigned int> data;
        std::initializer_list<const char*> candidates;
        bool available;
    } cases[] = {
        {{0, 1, 2}, {"SAS", "SATA", "SAS", "SATA"}, false},
        {{0, 1, 2}, {"SATA", "SAS", "SAS", "NVMe", "SAS"}, true},
        {{0, 1}, {nullptr, nullptr}, true}, // no interface: one group of the empty text
        {{0, 1, 2}, {}, false},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        Fixture f(c.data);
        f.candidates(c.candidates);
        Core::FilterReturn verdict = f.run<AllowReplaceArrayFilter>();
        EXPECT_EQ(c.available, static_cast<bool>(verdict)) << c.candidates.size();
        EXPECT_EQ(c.available ? "" : R::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE,
                  FilterTrees::reasonOf(verdict));
        // An array without data drives needs no replacements, so a search is not required in that
        // case.
        EXPECT_TRUE(f.answers.usedSpace || c.data.size() == 0);
        // The search takes drives of any interface, since the filter does the grouping itself.
        EXPECT_FALSE(f.answers.sameInterface);
    }
}

// A mirror needs as many new drives as the array has. With three data drives, two candidates are
// one short and three suffice. An array with no logical drive passes the RAID and status checks.
TEST(ArrayTransformationFilters, MirrorNeedsHealthyRaid0AndEnoughDrives) {
    struct Case {
        const char* what;
        std::vector<Settings> logicalDrives;
        unsigned int candidates;
        const char* reason;
    } cases[] = {
        {"one RAID 5 logical drive", {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK}, {LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}}}, 3,
         R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0},
        {"a failed RAID 0 logical drive",
         {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED}, {LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0}}}, 3,
         R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {"healthy RAID 0, one drive short",
         {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK}, {LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0}}}, 2,
         R::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE},
        {"healthy RAID 0 with enough drives",
         {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK}, {LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0}}}, 3, nullptr},
        {"no logical drive", {}, 3, nullptr},
    };
    for (const Case& c : cases) {
        Fixture f;
        for (const Settings& ld : c.logicalDrives)
            f.tree.logicalDrive(f.array, ld);
        // Each call appends one SAS drive, so the loop sets the number of candidates for the case.
        for (unsigned int i = 0; i < c.candidates; ++i)
            f.candidates({"SAS"});
        Core::FilterReturn verdict = f.run<AllowMirrorArrayFilter>();
        EXPECT_EQ(c.reason ? c.reason : "", FilterTrees::reasonOf(verdict)) << c.what;
    }
    Fixture f;
    f.candidates({"SAS", "SAS", "SAS"});
    // The verdict is of no interest here; the run only fills in the recorded switches.
    f.run<AllowMirrorArrayFilter>();
    // Unlike move and replace, a mirror does not ask for drives with used space.
    EXPECT_FALSE(f.answers.usedSpace);
    EXPECT_TRUE(f.answers.sameInterface);
    EXPECT_EQ(BOOT_CONNECTOR_SAME_SIDE, f.answers.side);
}

// Installs computations for the filters built without any, and puts back
// what was installed before (a module started by an earlier test installs
// the operation's own).
class InstalledComputations {
public:
    // The earlier computations are copied in the initialiser, before the body replaces them.
    explicit InstalledComputations(const DataDriveComputations& computations)
        : m_before(installedDataDriveComputations()) {
        installDataDriveComputations(computations);
    }
    // Restoring in the destructor also covers a test that returns early from a fatal assertion.
    ~InstalledComputations() { installDataDriveComputations(m_before); }

private:
    // Kept by value, so installing the new set cannot alter what will be put back.
    DataDriveComputations m_before;
};

TEST(ArrayTransformationFilters, StandInsOfferNothing) {
    // Declared as a named object so that the replacement lasts to the end of the test; an unnamed
    // temporary would be undone at once.
    InstalledComputations standIns(DataDriveComputations::standIns());
    // Two drives against a limit of eight keep the drive limit from being the reason that
    // expansion is refused.
    Fixture f({0, 1}, {{AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY, "8"}});
    EXPECT_EQ(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN,
              FilterTrees::reasonOf(AllowExpandArrayFilter().apply(f.array)));
    // These filters are built without arguments and so use the installed computations; the
    // fixture's own answers play no part.
    EXPECT_FALSE(AllowShrinkArrayFilter().apply(f.array));
    EXPECT_FALSE(AllowMoveArrayFilter().apply(f.array));
    EXPECT_FALSE(AllowReplaceArrayFilter().apply(f.array));
    EXPECT_FALSE(AllowMirrorArrayFilter().apply(f.array));
}

// Drives 1 and 3 meet both criteria. Drive 2 has the right interface but is a data drive, and
// drive 4 is unassigned but SATA, so each fails on one criterion.
TEST(DeviceListFinder2, BothCriteriaOnOneDeviceInTreeOrder) {
    FilterTrees::Tree tree;
    Schema::DevicePtr a = tree.drive(1, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED, {{PD::ATTR_NAME_INTERFACE, "SAS"}});
    tree.drive(2, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_INTERFACE, "SAS"}});
    Schema::DevicePtr c = tree.drive(3, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED, {{PD::ATTR_NAME_INTERFACE, "SAS"}});
    tree.drive(4, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED, {{PD::ATTR_NAME_INTERFACE, "SATA"}});
    Core::DeviceList found = deviceListFinder2(
        tree.controller, Core::Attribute(PD::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED))),
        Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(std::string("SAS"))));
    // Fatal, because front() and back() below need a list that is not empty.
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(a.get(), found.front().get());
    EXPECT_EQ(c.get(), found.back().get());
    // Drive 2 meets the data criterion but no drive is NVMe, so a search that accepted either
    // criterion would return it instead of nothing.
    EXPECT_TRUE(deviceListFinder2(tree.controller,
                                  Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(std::string("NVMe"))),
                                  Core::Attribute(PD::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_TYPE_DATA))))
                    .empty());
}

} // namespace
