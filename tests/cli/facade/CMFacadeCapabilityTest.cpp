// Capability queries, value checks of ranged classes, range messages and
// logical-drive sizes on hand-built capability trees.

#include <gtest/gtest.h>

#include <string>

#include "cli/facade/FacadeNames.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
namespace N = FacadeNames;

const char* const A = "ATTR_NAME_RAID";

class Capabilities : public FacadeTest {};

TEST_F(Capabilities, LookupsLastMatchDefaultMarkerAndFirstHit) {
    CapabilityPtr top = capRoot();
    CapabilityPtr raid = add(top, classOf(A));
    CapabilityPtr five = add(raid, instance("ATTR_VALUE_RAID_5"));
    CapabilityPtr six = add(raid, instance("ATTR_VALUE_RAID_6", true));
    CapabilityPtr one = add(raid, instance("ATTR_VALUE_RAID_1", true, true));
    // A second instance of the same value: a class replaces one added
    // again, so the value is given afterwards.
    CapabilityPtr fiveAgain = add(raid, instance("ATTR_VALUE_RAID_50"));
    set(fiveAgain, A, "ATTR_VALUE_RAID_5");
    (void)six;

    EXPECT_EQ(CMFacade::findClass(top, A), raid);
    EXPECT_FALSE(CMFacade::findClass(raid, A).get());
    EXPECT_FALSE(CMFacade::findClass(top, "ATTR_NAME_SIZE").get());
    EXPECT_EQ(CMFacade::findInstance(raid, A, "ATTR_VALUE_RAID_5"), fiveAgain);
    EXPECT_EQ(CMFacade::findInstance(raid, A, "default"), one);
    EXPECT_FALSE(CMFacade::findInstance(raid, A, "ATTR_VALUE_RAID_0").get());
    EXPECT_FALSE(CMFacade::findInstance(CapabilityPtr(), A, "default").get());
    EXPECT_TRUE(facade.hasCapInstanceOption(raid, A, "ATTR_VALUE_RAID_5"));
    EXPECT_FALSE(facade.hasCapInstanceOption(raid, A, "attr_value_raid_5"));
    EXPECT_FALSE(facade.hasCapInstanceOption(CapabilityPtr(), A, "ATTR_VALUE_RAID_5"));
    EXPECT_EQ(facade.getDefaultOption(top, A), "ATTR_VALUE_RAID_6");
    EXPECT_EQ(facade.getDefaultOption(top, "ATTR_NAME_SIZE"), "");

    StubPtr create = stub("OPERATION_WRITE_X", top);
    DevicePtr array = offering(Types::ARRAY, create);
    EXPECT_TRUE(facade.hasCapOption(array, create, A, "ATTR_VALUE_RAID_5"));
    EXPECT_FALSE(facade.hasCapOption(array, create, A, "ATTR_VALUE_RAID_5 "));
    EXPECT_FALSE(facade.hasCapOption(array, create, "ATTR_NAME_SIZE", "1"));
    EXPECT_FALSE(facade.hasCapOption(array, create, A, "default"));
    EXPECT_EQ(five->getValueFor(A), "ATTR_VALUE_RAID_5");
}

TEST_F(Capabilities, CapFinderChainsSkipLevelsThatAreNotOffered) {
    CapabilityPtr top = capRoot();
    add(top, classOf(A));   // a first class without the value
    CapabilityPtr second = add(top, classOf(A));
    CapabilityPtr five = add(second, instance("ATTR_VALUE_RAID_5", true));
    CapabilityPtr groups = add(five, classOf("ATTR_NAME_PARITY_GROUP_COUNT"));
    CapabilityPtr two = add(groups, instance("2"));

    EXPECT_EQ(facade.capFinder(top, A, "ATTR_VALUE_RAID_5"), five);
    EXPECT_EQ(facade.capFinder(top, A, "default"), five);
    EXPECT_EQ(facade.capFinder(top, A, "ATTR_VALUE_RAID_6"), top);
    // A level that is not offered leaves the node, the next level still found.
    CapabilityPtr node = facade.capFinder(top, A, "ATTR_VALUE_RAID_5");
    node = facade.capFinder(node, "ATTR_NAME_STRIPE_SIZE_KB", "64");
    node = facade.capFinder(node, "ATTR_NAME_PARITY_GROUP_COUNT", "2");
    EXPECT_EQ(node, two);
}

TEST_F(Capabilities, AttributesOfTheTreeAndDrivesAtTheFourthLevel) {
    CapabilityPtr top = capRoot();
    set(top, "ATTR_NAME_LOGICAL_DRIVE_NAME", "root text");
    set(top, "ATTR_NAME_ONLY_ROOT", "kept");
    CapabilityPtr names = add(top, classOf("ATTR_NAME_LOGICAL_DRIVE_NAME"));
    set(names, Caps::ATTR_NAME_MAXIMUM_VALUE, "64");
    StubPtr op = stub("OPERATION_WRITE_X", top);
    DevicePtr device = offering(Types::ARRAY, op);
    std::string text = "untouched";
    EXPECT_FALSE(facade.capAttrVal(device, op, "ATTR_NAME_ABSENT", text));
    EXPECT_EQ(text, "untouched");
    EXPECT_TRUE(facade.capAttrVal(device, op, "ATTR_NAME_ONLY_ROOT", text));
    EXPECT_EQ(text, "kept");
    // Both a root attribute and a class: the class node's own text wins.
    EXPECT_TRUE(facade.capAttrVal(device, op, "ATTR_NAME_LOGICAL_DRIVE_NAME", text));
    EXPECT_EQ(text, "");

    CapabilityPtr tree = capRoot();
    CapabilityPtr types = add(tree, classOf(N::ATTR_NAME_INTERFACE));
    CapabilityPtr sas = add(types, instance("ATTR_VALUE_INTERFACE_SAS"));
    CapabilityPtr drives = add(sas, classOf(N::ATTR_NAME_UNIQUE_ID));
    add(drives, instance("PD-DEEP"));
    CapabilityPtr high = add(types, instance("ATTR_VALUE_INTERFACE_SATA"));
    set(high, N::ATTR_NAME_UNIQUE_ID, "PD-HIGH");
    CapabilityPtr other = add(tree, classOf("ATTR_NAME_OTHER"));
    add(add(add(other, instance("x")), classOf(N::ATTR_NAME_UNIQUE_ID)), instance("PD-OTHER"));
    StubPtr create = stub("OPERATION_WRITE_CREATE_ARRAY", tree);
    DevicePtr board = offering(Types::CONTROLLER, create);
    EXPECT_TRUE(facade.hasPDCapOption(board, create, "PD-DEEP"));
    EXPECT_FALSE(facade.hasPDCapOption(board, create, "PD-HIGH"));
    EXPECT_FALSE(facade.hasPDCapOption(board, create, "PD-OTHER"));
    StubPtr empty = stub("OPERATION_WRITE_CREATE_ARRAY");
    EXPECT_FALSE(facade.hasPDCapOption(offering(Types::CONTROLLER, empty), empty, "PD-DEEP"));
}

// Whether the ranged class admits the value.
bool admits(CMFacade& facade, const CapabilityPtr& cls, const std::string& name, const std::string& value) {
    return facade.hasCapOption2(cls, name, value).get() != nullptr;
}

TEST_F(Capabilities, RangedClassesJudgeValuesByTheirRules) {
    const struct {
        const char* attribute;
        Attributes limits;
        const char* value;
        bool admitted;
    } cases[] = {
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1024"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2097152"}}, "1", true},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1024"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2097152"}}, "2048", true},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1024"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2097152"}}, "2049", false},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1024"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2097152"}}, "min", true},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1024"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2097152"}}, "maxmbr", false},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1024"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "4294967296"}}, "maxmbr", true},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1023.5"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2048.9"}}, "1", true},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1024.5"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2048.9"}}, "1", false},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1023.5"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2048.9"}}, "2", true},
        {N::ATTR_NAME_VOLUME_SIZE_KB, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1023.5"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "2048.9"}}, "2.001", false},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}, "25/75", true},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}, "27/73", false},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}, "60/60", false},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}, "50", true},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}, "-5/105", false},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}, "default", true},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}, "max", true},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}, "min", false},
        // Without an increment no numeric ratio passes, the words still do.
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "0"}}, "50/50", false},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {}, "50/50", false},
        {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, {}, "default", true},
        {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "65"}}, "16", true},
        {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "65"}}, "1040", true},
        {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "65"}}, "1056", false},
        {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "65"}}, "24", false},
        {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "65"}}, "max", true},
        {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "65"}}, "min", false},
        {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "100"}}, "30", true},
        {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "100"}}, "", false},
        {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "100"}}, "+30", false},
        {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "100"}}, "30s", false},
        {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "100"}}, "101", false},
        {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "100"}}, "max", false},
        {N::ATTR_NAME_CONTROLLER_I2C_ADDRESS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "16"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "32"}}, "1A", true},
        {N::ATTR_NAME_CONTROLLER_I2C_ADDRESS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "16"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "32"}}, "0F", false},
        {N::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "255"}}, "?", false},
    };
    for (const auto& c : cases) {
        CapabilityPtr cls = classOf(c.attribute, true, c.limits);
        CapabilityPtr only = add(cls, instance("placeholder"));
        const CapabilityPtr found = facade.hasCapOption2(cls, c.attribute, c.value);
        EXPECT_EQ(found.get() != nullptr, c.admitted) << c.attribute << " \"" << c.value << '"';
        if (found.get()) {
            EXPECT_EQ(found, only);
        }
    }
    // An admitted value of a class without instances still gives no node.
    EXPECT_FALSE(admits(facade, classOf(N::ATTR_NAME_VOLUME_SIZE_KB, true, {{Caps::ATTR_NAME_MAXIMUM_VALUE, "9"}}),
                        N::ATTR_NAME_VOLUME_SIZE_KB, "default"));
    EXPECT_FALSE(facade.hasCapOption2(CapabilityPtr(), A, "default").get());
}

TEST_F(Capabilities, ClosedClassesMatchValuesAndMarkers) {
    CapabilityPtr sizes = classOf(N::ATTR_NAME_VOLUME_SIZE_KB, false, {{Caps::ATTR_NAME_MAXIMUM_VALUE, "999999"}});
    CapabilityPtr ten = add(sizes, instance("10", true));
    CapabilityPtr twenty = add(sizes, instance("20", false, true));
    CapabilityPtr literal = add(sizes, instance("max"));
    EXPECT_EQ(facade.hasCapOption2(sizes, N::ATTR_NAME_VOLUME_SIZE_KB, "20"), twenty);
    EXPECT_EQ(facade.hasCapOption2(sizes, N::ATTR_NAME_VOLUME_SIZE_KB, "default"), ten);
    EXPECT_EQ(facade.hasCapOption2(sizes, N::ATTR_NAME_VOLUME_SIZE_KB, "current"), twenty);
    EXPECT_EQ(facade.hasCapOption2(sizes, N::ATTR_NAME_VOLUME_SIZE_KB, "max"), literal);
    EXPECT_FALSE(facade.hasCapOption2(sizes, N::ATTR_NAME_VOLUME_SIZE_KB, "15").get());
    EXPECT_FALSE(facade.hasCapOption2(sizes, N::ATTR_NAME_VOLUME_SIZE_KB, "min").get());
}

class Ranges : public FacadeTest {
protected:
    // Retry counts below the cache value "on": 1 to 10.
    Ranges() {
        CapabilityPtr top = capRoot();
        CapabilityPtr cache = add(top, classOf("ATTR_NAME_CACHE"));
        CapabilityPtr on = add(cache, instance("on"));
        CapabilityPtr retries = add(on, classOf("ATTR_NAME_RETRY", true, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "10"}}));
        add(retries, instance("1"));
        CapabilityPtr off = add(cache, instance("off"));
        add(add(off, classOf("ATTR_NAME_RETRY", true, {{Caps::ATTR_NAME_MINIMUM_VALUE, "1"}})), instance("1"));
        device = offering(Types::CONTROLLER, stub("OPERATION_WRITE_CACHE", top));
    }
    bool check(const std::string& value, const std::string& parent = "on") {
        return facade.validateRange(device, "OPERATION_WRITE_CACHE", "ATTR_NAME_RETRY", value, "retries", "ATTR_NAME_CACHE", parent);
    }
    DevicePtr device;
};

TEST_F(Ranges, NumbersOutsideTheRangeAndQueriesPrintIt) {
    EXPECT_TRUE(check("5"));
    EXPECT_TRUE(check("10"));
    EXPECT_TRUE(check(""));
    EXPECT_TRUE(check("50", "missing"));
    EXPECT_EQ(printed(), "");
    EXPECT_FALSE(check("11"));
    EXPECT_EQ(printed(), "Invalid parameters. retries\nAvailable options are:\n   min: 1\n   max: 10\n");
    EXPECT_FALSE(check("?"));
    EXPECT_FALSE(check("-1"));
    EXPECT_EQ(printed(), "Invalid parameters. retries\nAvailable options are:\n   min: 1\n   max: 10\n"
                         "retries\nAvailable options are:\n   min: 1\n   max: 10\n"
                         "Invalid parameters. retries\nAvailable options are:\n   min: 1\n   max: 10\n");
    // No maximum: every number above 0 is beyond it.
    EXPECT_FALSE(check("7", "off"));
    EXPECT_EQ(CError::m_nErrorCode, 0);
    EXPECT_TRUE(facade.validateRange(device, "OPERATION_WRITE_OTHER", "ATTR_NAME_RETRY", "99", "retries", "ATTR_NAME_CACHE", "on"));
}

// A number is read modulo 2^32: 2^32 + 5 is 5, within the range, and
// 2^32 + 11 is 11, beyond it.
TEST_F(Ranges, NumbersAreReadModulo2To32) {
    EXPECT_TRUE(check("4294967301"));
    EXPECT_TRUE(check("18446744073709551621"));
    EXPECT_EQ(printed(), "");
    EXPECT_FALSE(check("4294967307"));
    EXPECT_EQ(printed(), "Invalid parameters. retries\nAvailable options are:\n   min: 1\n   max: 10\n");
}

// MB times 1024 in unsigned 64-bit arithmetic: beyond 2^54 MB the size wraps.
TEST_F(Capabilities, LogicalDriveSizesAreKibibytesModulo2To64) {
    const std::string create = N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;
    CapabilityPtr top = capRoot();
    EXPECT_EQ(facade.capLunSize(top, "5", "", "", "", "18014398509481985", create), "1024");
    EXPECT_EQ(facade.capLunSize(top, "5", "", "", "", "18014398509481984", create), "0");
    EXPECT_EQ(facade.capLunSize(top, "5", "", "", "", "18014398509481983", create), "18446744073709550592");
}

TEST_F(Capabilities, LogicalDriveSizesFromNumbersWordsAndTheTree) {
    const std::string create = N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;
    CapabilityPtr top = capRoot();
    CapabilityPtr raid = add(top, classOf(N::ATTR_NAME_RAID));
    CapabilityPtr zur = add(raid, instance("ATTR_VALUE_RAID_10ZUR"));
    CapabilityPtr groups = add(zur, classOf(N::ATTR_NAME_PARITY_GROUP_COUNT));
    CapabilityPtr one = add(groups, instance("1", true));
    CapabilityPtr deep = add(one, classOf(N::ATTR_NAME_VOLUME_SIZE_KB, true, {{Caps::ATTR_NAME_MINIMUM_VALUE, "16"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "9000"}}));
    add(deep, instance("4000", true));
    CapabilityPtr rootSizes = add(top, classOf(N::ATTR_NAME_VOLUME_SIZE_KB, true, {{Caps::ATTR_NAME_MINIMUM_VALUE, "8"}}));

    EXPECT_EQ(facade.capLunSize(top, "5", "", "", "", "1000", create), "1024000");
    EXPECT_EQ(facade.capLunSize(CapabilityPtr(), "5", "", "", "", "", create), "0");
    EXPECT_EQ(facade.capLunSize(top, "5", "", "", "", "maxmbr", create), "2147483648");
    EXPECT_EQ(facade.capLunSize(top, "1+0triple", "default", "64", "32", "max", create), "9000");
    EXPECT_EQ(facade.capLunSize(top, "1+0zur", "1", "", "", "min", create), "16");
    EXPECT_EQ(facade.capLunSize(top, "1+0zur", "1", "", "", "default", create), "4000");
    // A level not offered: the later levels are looked for under the root.
    EXPECT_EQ(facade.capLunSize(top, "5", "1", "", "", "min", create), "8");
    EXPECT_EQ(facade.capLunSize(top, "5", "1", "", "", "max", create), "");
    // The root class has no default instance, so "default" is unresolved.
    EXPECT_EQ(facade.capLunSize(top, "5", "1", "", "", "default", create), "0");
    EXPECT_EQ(facade.capLunSize(top, "1+0zur", "1", "", "", "big", create), "0");
    EXPECT_EQ(facade.capLunSize(top, "1+0zur", "1", "", "", "min", "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE"), "8");
    (void)rootSizes;
}

} // namespace
