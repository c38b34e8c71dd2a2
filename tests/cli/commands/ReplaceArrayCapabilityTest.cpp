// What the replace operation offers an array, read from its capability
// tree: drive types with the drives of the type asked for, and the
// minimum drive count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;

// Checks how GetReplaceArrayCapability flattens a capability tree into a list of option names and
// one minimum. replaceTree builds such a tree, the test offers it as the array's replace
// operation, and the engine then fills the caller's list and number. Both results are checked
// apart from the returned flag, since a call that returns false still changes the minimum.
const char kReplace[] = "OPERATION_WRITE_REPLACE_ARRAY";
const char kMinimum[] = "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM";
const char kSas[] = "ATTR_VALUE_INTERFACE_SAS";
const char kSata[] = "ATTR_VALUE_INTERFACE_SATA";

// One drive type of the new-array offer: its drives and the minimum text
// of their class ("" for none).
struct Offered {
    const char* interface;
    std::vector<std::string> drives;
    const char* minimum;
};

// With withNewArray false the tree ends after the same-array type, and the types passed in are
// ignored.
CapabilityPtr replaceTree(const std::vector<Offered>& types, bool withNewArray = true) {
    CapabilityPtr root = capRoot();
    CapabilityPtr replaceTypes = add(root, classOf("ATTR_NAME_REPLACE_TYPE"));
    add(replaceTypes, instance("ATTR_VALUE_REPLACE_TYPE_SAME_ARRAY"));
    if (!withNewArray)
        return root;
    CapabilityPtr newArray = add(replaceTypes, instance("ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY"));
    CapabilityPtr interfaces = add(newArray, classOf(N::ATTR_NAME_INTERFACE));
    for (const Offered& t : types) {
        CapabilityPtr type = add(interfaces, instance(t.interface));
        CapabilityPtr ids = add(type, classOf(N::ATTR_NAME_UNIQUE_ID));
        // The minimum sits on the class of drive ids, beside the drives it applies to. An empty
        // text leaves the attribute off, which the engine reports as -1, whereas a text without
        // digits gives 0.
        if (std::string(t.minimum) != "")
            set(ids, kMinimum, t.minimum);
        for (const std::string& id : t.drives)
            add(ids, instance(id));
    }
    return root;
}

class ReplaceArrayCapability : public FacadeTest {
protected:
    ReplaceArrayCapability() : utils(printer, false), engine(printer, &utils) {}

    // Declared before engine, which receives its address: members are built in this order and
    // destroyed in reverse.
    StorageUTILS utils;
    StorageCLI engine;
};

TEST_F(ReplaceArrayCapability, TypesAlwaysDrivesOnlyOfTheTypeAskedFor) {
    struct Case {
        const char* driveType;
        std::vector<Offered> types;
        std::vector<std::string> options;
        int minimum;
    };
    // The default value lists the drives of both types and expects 3, the SATA figure; "sas" lists
    // only d1 and d2 and expects 2. "ss_nvme" matches neither entry, so both type names remain
    // without drives and the minimum is -1.
    const std::vector<Offered> two = {{kSas, {"d1", "d2"}, "2"}, {kSata, {"d3"}, "3"}};
    const Case cases[] = {
        {"ATTR_NAME_DEFAULT_VALUE", two, {kSas, "d1", "d2", kSata, "d3"}, 3},
        {"sata", two, {kSas, kSata, "d3"}, 3},
        {"sas", two, {kSas, "d1", "d2", kSata}, 2},
        {"ss_nvme", two, {kSas, kSata}, -1},
        // Read as far as there are digits; none reads 0.
        {"sas", {{kSas, {"d1"}, "  3 drives"}}, {kSas, "d1"}, 3},
        {"sas", {{kSas, {"d1"}, "few"}}, {kSas, "d1"}, 0},
        {"sas", {{kSas, {"d1"}, ""}}, {kSas, "d1"}, -1},
    };
    for (const Case& c : cases) {
        const DevicePtr array = device(N::ATTR_VALUE_TYPE_ARRAY);
        ops(array).offer(kReplace, replaceTree(c.types));
        std::vector<std::string> options;
        // Starts at a value no row expects, so a call that left it alone would fail the
        // comparison.
        int minimum = 99;
        EXPECT_TRUE(engine.GetReplaceArrayCapability(array, c.driveType, options, minimum)) << c.driveType;
        EXPECT_EQ(c.options, options) << c.driveType;
        EXPECT_EQ(c.minimum, minimum) << c.driveType;
    }
}

TEST_F(ReplaceArrayCapability, WithoutTheOperationOrItsReplaceTypesNothingIsOffered) {
    const DevicePtr bare = device(N::ATTR_VALUE_TYPE_ARRAY);
    // Preset to show what a refused call does: the list keeps its entry while 5 becomes -1.
    std::vector<std::string> options = {"kept"};
    int minimum = 5;
    EXPECT_FALSE(engine.GetReplaceArrayCapability(bare, "sas", options, minimum));
    EXPECT_EQ(std::vector<std::string>{"kept"}, options);
    EXPECT_EQ(-1, minimum);

    const DevicePtr classless = device(N::ATTR_VALUE_TYPE_ARRAY);
    ops(classless).offer(kReplace, capRoot());
    EXPECT_FALSE(engine.GetReplaceArrayCapability(classless, "sas", options, minimum));

    // Only the same-array replace type: offered, with nothing in it.
    const DevicePtr sameOnly = device(N::ATTR_VALUE_TYPE_ARRAY);
    ops(sameOnly).offer(kReplace, replaceTree({}, false));
    EXPECT_TRUE(engine.GetReplaceArrayCapability(sameOnly, "sas", options, minimum));
    EXPECT_EQ(std::vector<std::string>{"kept"}, options);
    EXPECT_EQ(-1, minimum);
}

} // namespace
