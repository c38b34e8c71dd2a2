// The spare-drive operation's availability and offered drives, on
// hand-built trees.

#include <gtest/gtest.h>

#include <string>

#include "config/erase/ArrayRepairNames.h"
#include "config/cache/WriteManageSpareDrive.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace SAC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Generic = Interface::ZELTMod::UnavailableOperationReason;
// Serves both as the attribute that identifies a drive and as the name of the capability class
// that lists drives.
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

// A controller with one array that meets the conditions for spares but has no drive to offer yet.
// Tests add drives with candidate(), so a tree without any is the "nothing to offer" case.
struct SpareTree {
    FilterTrees::Tree tree;
    Schema::DevicePtr array;

    // The list gives the numbers of the array's data drives, and raid is the level of its single
    // logical drive. The 1000 blocks per drive set the size floor for a spare: a candidate of 999
    // blocks is refused and one of 1000 is taken. Interface and block size match the defaults in
    // candidate(), so a test excludes a drive by changing just one of them.
    SpareTree(std::initializer_list<unsigned int> data, const char* raid) {
        FilterTrees::apply(tree.controller, {{SAC::ATTR_NAME_STATUS, SAC::ATTR_VALUE_STATUS_OK}});
        array = tree.array(0, data);
        // The array keeps its own list of logical drive numbers besides the child node added
        // below. The handle is to the base device type, hence the cast to reach this method.
        static_cast<Schema::Array&>(*array).AddLogicalDriveNumber(0);
        FilterTrees::apply(array, {{SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_DATA},
                                   {SA::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000"},
                                   {SA::ATTR_NAME_INTERFACE, "SAS"},
                                   {SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512"},
                                   {SA::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, SA::ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE}});
        tree.logicalDrive(array, {{LD::ATTR_NAME_RAID, raid}, {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK},
                                  {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA}});
    }
    // Adds a drive that by default qualifies in everything but size, which the caller gives. Only
    // the drive type attribute follows the type argument; the schema type passed to the tree stays
    // unassigned, so a "spare" here is a spare by its attribute. The returned handle lets a test
    // change the drive later.
    Schema::DevicePtr candidate(unsigned short number, const char* total, const char* type = PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                                const char* status = PD::ATTR_VALUE_STATUS_OK) {
        // Needs a name of its own because the settings take a character pointer, which must stay
        // valid until the tree call has finished. Number 5 becomes "U5".
        const std::string id = "U" + std::to_string(number);
        return tree.drive(number, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED,
                   {{PD::ATTR_NAME_TOTAL_BLOCKS, total}, {PD::ATTR_NAME_DRIVE_TYPE, type}, {PD::ATTR_NAME_STATUS, status},
                    {PD::ATTR_NAME_INTERFACE, "SAS"}, {PD::ATTR_NAME_BLOCK_SIZE, "512"}, {UNIQUE_ID, id.c_str()}});
    }
};

// The offered drives, by mode where modes are offered: "mode: U5* U6".
std::string offered(const Common::shared_ptr<Core::Capability>& root) {
    std::string out;
    // Turns one drive class into text such as " U8 U5 (0-2)": the drives in tree order, a star
    // after a default, then the least and greatest number that may be chosen. No expected string
    // in these tests has a star, so they also check that no drive is preselected.
    const auto drives = [](const Common::shared_ptr<Core::Capability>& cls) {
        std::string ids;
        for (auto i = cls->beginChild(); i != cls->endChild(); ++i)
            ids += " " + (*i)->getValueFor(UNIQUE_ID) + ((*i)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? "*" : "");
        return ids + " (" + cls->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM) + "-" +
               cls->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM) + ")";
    };
    for (auto c = root->beginChild(); c != root->endChild(); ++c) {
        // When no modes are offered, the drive class sits directly under the root and is printed
        // without a mode.
        if ((*c)->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME) == UNIQUE_ID) {
            out += drives(*c);
            continue;
        }
        // Otherwise the class holds the rebuild modes, and the first child of each mode is its
        // drive class. The separator goes in only once there is earlier output, so a single mode
        // has no leading semicolon.
        for (auto m = (*c)->beginChild(); m != (*c)->endChild(); ++m)
            out += std::string(out.empty() ? "" : "; ") + (*m)->getValueFor(SA::ATTR_NAME_SPARE_REBUILD_MODE) + ":" +
                   drives(*(*m)->beginChild());
    }
    return out;
}

// U6 is one block short of the floor and U7 has failed, which leaves U5 and the spare U8. The
// spare comes first although it was added last, and the upper limit of 2 equals the number of
// drives offered.
TEST(SpareDriveRules, OfferedDrivesWithAndWithoutRoaming) {
    SpareTree t({0, 1}, LD::ATTR_VALUE_RAID_1);
    t.candidate(5, "2000");
    t.candidate(6, "999");
    t.candidate(7, "2000", PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_STATUS_FAILED);
    t.candidate(8, "2000", PD::ATTR_VALUE_DRIVE_TYPE_SPARE);
    Operations::WriteManageSpareDrive spares;
    EXPECT_EQ(" U8 U5 (0-2)", offered(spares.getCapabilityPtr(t.array)));
    // The same operation object is asked again after the controller changes, so the second offer
    // must reflect the new setting and not a remembered one.
    FilterTrees::apply(t.tree.controller, {{SAC::ATTR_NAME_ROAMING_SPARES_SUPPORTED, SAC::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE}});
    // A spare of another array may be shared only as a dedicated spare.
    EXPECT_EQ(std::string(SA::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED) + ": U8 U5 (0-2); " + SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING +
                  ": U5 (0-1)",
              offered(spares.getCapabilityPtr(t.array)));
}

// Support for roaming alone still brings up the mode class, but over RAID 0 it holds just the
// dedicated mode. Enabling predictive rebuild on the same tree adds the roaming mode with the same
// drive.
TEST(SpareDriveRules, RoamingIsNotOfferedOverRaid0WithoutPredictiveRebuild) {
    SpareTree t({0, 1}, LD::ATTR_VALUE_RAID_0);
    t.candidate(5, "2000");
    FilterTrees::apply(t.tree.controller, {{SAC::ATTR_NAME_ROAMING_SPARES_SUPPORTED, SAC::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE}});
    Operations::WriteManageSpareDrive spares;
    EXPECT_EQ(std::string(SA::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED) + ": U5 (0-1)", offered(spares.getCapabilityPtr(t.array)));
    FilterTrees::apply(t.tree.controller, {{SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED}});
    EXPECT_EQ(std::string(SA::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED) + ": U5 (0-1); " + SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING +
                  ": U5 (0-1)",
              offered(spares.getCapabilityPtr(t.array)));
}

TEST(SpareDriveRules, Availability) {
    const struct Case {
        const char* what;
        // The lists are written inside the initializer of cases, which keeps their elements alive
        // as long as the table. A Case copied to outlive the table would refer to elements that
        // are gone.
        std::initializer_list<unsigned int> data;
        Settings array;
        bool candidate;
        // Null means the operation must be available.
        const char* reason;
    } cases[] = {
        {"offered", {0, 1}, {}, true, nullptr},
        {"no per-drive blocks", {0, 1}, {{SA::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, ""}}, true, Generic::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN},
        {"transforming", {0, 1}, {{SA::ATTR_NAME_IS_ARRAY_TRANSFORMING, SA::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE}}, true,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"one data drive", {0}, {}, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ONE_PHYSICAL_DRIVE},
        {"no fault tolerant logical drive", {0, 1}, {{SA::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_FALSE"}},
         true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NEEDS_FAULT_TOLERANT_LOGICAL_DRIVE},
        {"nothing to offer", {0, 1}, {}, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ASSIGNABLE_SPARES_NOT_AVAILABLE},
    };
    for (const Case& c : cases) {
        // The logical drive is RAID 1 in every case, so the refusal for lacking fault tolerance
        // comes from the array's attribute and not from the level.
        SpareTree t(c.data, LD::ATTR_VALUE_RAID_1);
        for (const auto& s : c.array) {
            // An empty value in the table removes the attribute instead of storing an empty one,
            // which is how a case expresses a property that was not reported.
            if (*s.second == '\0')
                t.array->Clear(s.first);
            else
                FilterTrees::apply(t.array, {s});
        }
        // A good candidate is present in the other refusing cases, so their reason cannot be a
        // lack of drives.
        if (c.candidate)
            t.candidate(5, "2000");
        Operations::WriteManageSpareDrive spares;
        const Core::FilterReturn verdict = spares.pFilter()->apply(t.array);
        EXPECT_EQ(c.reason == nullptr, static_cast<bool>(verdict)) << c.what;
        // The null of an available case is turned into an empty string first, because comparing a
        // null character pointer with a std::string is undefined.
        EXPECT_EQ(c.reason ? c.reason : "", FilterTrees::reasonOf(verdict)) << c.what;
    }
}

// With a boot connector, unassigned drives are offered only on the array's
// side of it; spares are offered from either side, ahead of unassigned
// drives wherever they sit in the tree.
TEST(SpareDriveRules, BootConnectorSideAndOrder) {
    // The array lies off the boot connector. Of the unassigned drives, 4 and 7 share its side and
    // 5 does not; the spares 6 and 8 lie on opposite sides and both stay.
    SpareTree t({0, 1}, LD::ATTR_VALUE_RAID_1);
    FilterTrees::apply(t.tree.controller, {{SAC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED, "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE"}});
    FilterTrees::apply(t.array, {{SA::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR, SA::ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE}});
    const struct {
        unsigned short number;
        const char* type;
        const char* side;
    } drives[] = {
        {4, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE},
        {5, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE},
        {6, PD::ATTR_VALUE_DRIVE_TYPE_SPARE, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE},
        {7, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE},
        {8, PD::ATTR_VALUE_DRIVE_TYPE_SPARE, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE},
    };
    for (const auto& d : drives)
        FilterTrees::apply(t.candidate(d.number, "2000", d.type), {{PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, d.side}});
    Operations::WriteManageSpareDrive spares;
    // Drives go in as 4 to 8, so the expected order shows the spares moved to the front while each
    // group keeps its tree order. U5 is missing, and the limit of 4 counts only the drives
    // offered.
    EXPECT_EQ(" U6 U8 U4 U7 (0-4)", offered(spares.getCapabilityPtr(t.array)));
}

// The availability check asks whether anything would be offered without
// building the offer: it must agree with the offer built, drive by drive.
TEST(SpareDriveRules, AvailabilityCheckAgreesWithTheOfferBuilt) {
    // Each case has one candidate, so the offer is empty or not depending on that drive alone. The
    // drive settings are applied over the candidate's defaults, and each refused case differs from
    // the first in a single property.
    const struct Case {
        const char* what;
        const char* total;
        const char* type;
        const char* status;
        Settings drive;
        bool offered;
    } cases[] = {
        {"unassigned", "2000", PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_STATUS_OK, {}, true},
        {"too small", "999", PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_STATUS_OK, {}, false},
        {"failed", "2000", PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_STATUS_FAILED, {}, false},
        {"a spare", "2000", PD::ATTR_VALUE_DRIVE_TYPE_SPARE, PD::ATTR_VALUE_STATUS_OK, {}, true},
        {"a data drive", "2000", PD::ATTR_VALUE_DRIVE_TYPE_DATA, PD::ATTR_VALUE_STATUS_OK, {}, false},
        {"other block size", "2000", PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_STATUS_OK,
         {{PD::ATTR_NAME_BLOCK_SIZE, "4096"}}, false},
        {"other interface", "2000", PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_STATUS_OK,
         {{PD::ATTR_NAME_INTERFACE, "SATA"}}, false},
        {"locked", "2000", PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_STATUS_OK,
         {{PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED}}, false},
    };
    // Eight cases run under two levels, with and without roaming, which makes 32 trees. The
    // expected answer does not vary with level or roaming, because the dedicated mode still takes
    // a drive when the roaming mode is withheld or refuses it, as it does a spare.
    for (const char* raid : {LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_0})
        for (bool roaming : {false, true})
            for (const Case& c : cases) {
                SpareTree t({0, 1}, raid);
                if (roaming)
                    FilterTrees::apply(t.tree.controller,
                                       {{SAC::ATTR_NAME_ROAMING_SPARES_SUPPORTED, SAC::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE}});
                FilterTrees::apply(t.candidate(5, c.total, c.type, c.status), c.drive);
                Operations::WriteManageSpareDrive spares;
                const std::string where = std::string(c.what) + (roaming ? ", roaming " : ", ") + raid;
                // An empty root stands for no offer, so with roaming supported the mode class must
                // also be left out when no drive qualifies.
                EXPECT_EQ(c.offered, spares.getCapabilityPtr(t.array)->size() != 0) << where;
                EXPECT_EQ(c.offered, spares.offersSpares(t.array)) << where;
            }
}

// Within a pass the arrays of a controller share one read of its drives: a
// change of any of its drives, or the array of another controller, reads
// them again.
TEST(SpareDriveRules, OfferWithinAPassFollowsEveryDriveChange) {
    // U6 starts as a data drive, so it is absent from the first offer yet must be noticed as soon
    // as it is freed. Watching only the drives already offered would miss that.
    SpareTree t({0, 1}, LD::ATTR_VALUE_RAID_1);
    const Schema::DevicePtr u5 = t.candidate(5, "2000");
    const Schema::DevicePtr u6 = t.candidate(6, "2000", PD::ATTR_VALUE_DRIVE_TYPE_DATA);
    t.candidate(8, "2000", PD::ATTR_VALUE_DRIVE_TYPE_SPARE);
    // A second controller with a drive of its own, to show that drives read for one controller are
    // not served to an array of another.
    SpareTree other({0, 1}, LD::ATTR_VALUE_RAID_1);
    other.candidate(7, "2000");
    Operations::WriteManageSpareDrive spares;
    // Declared after the trees and the operation, so the pass ends before they are destroyed. All
    // the offers below are built while it is alive.
    const Core::CapabilityPass pass;
    EXPECT_EQ(" U8 U5 (0-2)", offered(spares.getCapabilityPtr(t.array)));
    // The changes build on one another, so the order of the rows matters. U6 is freed, U5 fails,
    // and U6 then gets 4096-byte blocks, leaving only U8. U5 recovers but with 999 blocks, and
    // returns at exactly 1000, while U6 stays out because of its block size.
    const struct {
        const char* what;
        Schema::DevicePtr drive;
        Settings change;
        const char* offered;
    } changes[] = {
        {"a data drive freed", u6, {{PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}}, " U8 U5 U6 (0-3)"},
        {"a candidate failed", u5, {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}}, " U8 U6 (0-2)"},
        {"another block size", u6, {{PD::ATTR_NAME_BLOCK_SIZE, "4096"}}, " U8 (0-1)"},
        {"too small", u5, {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK}, {PD::ATTR_NAME_TOTAL_BLOCKS, "999"}}, " U8 (0-1)"},
        {"back", u5, {{PD::ATTR_NAME_TOTAL_BLOCKS, "1000"}}, " U8 U5 (0-2)"},
    };
    for (const auto& c : changes) {
        FilterTrees::apply(c.drive, c.change);
        EXPECT_EQ(c.offered, offered(spares.getCapabilityPtr(t.array))) << c.what;
    }
    EXPECT_EQ(" U7 (0-1)", offered(spares.getCapabilityPtr(other.array)));
    // Returning to the first array must give its current drives, neither U7 from the other
    // controller nor an offer from before the changes.
    EXPECT_EQ(" U8 U5 (0-2)", offered(spares.getCapabilityPtr(t.array)));
}

} // namespace
