// Drive-map sizing from the controller, bit numbering, the set operations
// and the array finder.

#include <gtest/gtest.h>

#include <vector>

#include "storage/schema/Finders.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using TestKinds::Units;

// Builds a map for a controller with the given number of units and sets the listed drives. A
// number that does not fit is reported as a failure here, so tests of out-of-range numbers call
// set themselves on an empty map.
PhysicalDriveMap mapOf(unsigned short units, std::initializer_list<unsigned int> numbers) {
    Units controller(32, units);
    PhysicalDriveMap map(controller);
    for (unsigned int n : numbers)
        EXPECT_TRUE(map.set(n)) << n;
    return map;
}

// Walks the positions upwards, so the result is sorted and free of duplicates and can be compared
// with a literal list.
std::vector<unsigned int> numbersIn(const DriveMap& map) {
    std::vector<unsigned int> out;
    for (unsigned int n = 0; n < map.size(); ++n)
        if (map.isSet(n))
            out.push_back(n);
    return out;
}

// A map never has fewer than 16 bytes, even for 0 units. Above 128 units the size is rounded up to
// whole bytes: 129 units need (129 + 7) / 8 = 17.
TEST(PhysicalDriveMap, SizedFromTheControllerWithEveryBitClear) {
    struct Case {
        unsigned short units;
        unsigned int bytes;
    } cases[] = {{0, 16}, {1, 16}, {128, 16}, {129, 17}, {256, 32}, {1024, 128}, {2048, 256}};
    for (const Case& c : cases) {
        PhysicalDriveMap map = mapOf(c.units, {});
        EXPECT_EQ(c.bytes, map.byteSize()) << c.units;
        EXPECT_EQ(c.bytes * 8, map.size()) << c.units;
        EXPECT_EQ(0u, map.count()) << c.units;
    }
}

// Drive n is bit n % 8 of byte n / 8, lowest bit first. Drive 9 is therefore mask 0x02 in byte 1,
// and 2047 is the top bit of byte 255.
TEST(PhysicalDriveMap, DriveNumbersAreBitsOfBytes) {
    struct Case {
        unsigned int drive;
        unsigned int byte;
        unsigned char mask;
    } cases[] = {{0, 0, 0x01}, {7, 0, 0x80}, {8, 1, 0x01}, {9, 1, 0x02}, {127, 15, 0x80}};
    for (const Case& c : cases) {
        PhysicalDriveMap map = mapOf(128, {c.drive});
        EXPECT_EQ(c.mask, map.bytes()[c.byte]) << c.drive;
        EXPECT_EQ(1u, map.count()) << c.drive;
    }
    EXPECT_EQ(3u, mapOf(128, {0, 9, 127}).count());
    PhysicalDriveMap large = mapOf(2048, {128, 2047});
    EXPECT_EQ(0x01, large.bytes()[16]);
    EXPECT_EQ(0x80, large.bytes()[255]);
}

// The limit is the rounded size and not the unit count. With 129 units, 136 is the first number
// refused. A refused number must leave every bit clear: 2048 + 3 taken modulo the size would have
// marked drive 3.
TEST(PhysicalDriveMap, NumberBeyondTheMapIsReportedNotWrapped) {
    struct Case {
        unsigned short units;
        unsigned int drive;
    } cases[] = {{128, 128}, {128, 256}, {129, 136}, {2048, 2048}, {2048, 2048 + 3}};
    for (const Case& c : cases) {
        PhysicalDriveMap map = mapOf(c.units, {});
        EXPECT_FALSE(map.set(c.drive)) << c.drive;
        EXPECT_EQ(0u, map.count()) << c.drive;
        EXPECT_FALSE(map.isSet(c.drive));
    }
    // 129 units round up to 136 positions: the last one is still inside.
    EXPECT_TRUE(mapOf(129, {}).set(135));
}

TEST(PhysicalDriveMap, MergeIntersectComplementAndClear) {
    PhysicalDriveMap data = mapOf(128, {0, 3, 9});
    PhysicalDriveMap spares = mapOf(128, {9, 100});
    // The operations below change the map they are called on, so each result starts from a copy
    // and data stays usable.
    PhysicalDriveMap all = data;
    all.merge(spares);
    EXPECT_EQ((std::vector<unsigned int>{0, 3, 9, 100}), numbersIn(all));
    EXPECT_EQ((std::vector<unsigned int>{0, 3, 9}), numbersIn(data)) << "the copy is deep";

    PhysicalDriveMap both = data;
    both.intersect(spares);
    EXPECT_EQ((std::vector<unsigned int>{9}), numbersIn(both));

    // The data drives not chosen: the chosen ones complemented, intersected.
    PhysicalDriveMap chosen = mapOf(128, {3});
    chosen.complement();
    // The complement covers all 128 positions of the map, not just drives in use: 128 - 1 = 127.
    // Intersecting with the data drives afterwards removes the surplus.
    EXPECT_EQ(127u, chosen.count());
    PhysicalDriveMap kept = data;
    kept.intersect(chosen);
    EXPECT_EQ((std::vector<unsigned int>{0, 9}), numbersIn(kept));

    all.clear();
    EXPECT_EQ(0u, all.count());
    // Clearing resets the bits but keeps the size.
    EXPECT_EQ(16u, all.byteSize());
}

TEST(PhysicalDriveMap, SetOperationsStopAtTheSmallerMap) {
    PhysicalDriveMap small = mapOf(128, {1});
    PhysicalDriveMap large = mapOf(256, {1, 2, 200});
    // Drive 200 sits in byte 25, past the 16 bytes of the small map, so the merge drops it without
    // growing the map.
    small.merge(large);
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), numbersIn(small));
    // Drive 1 goes because the first 16 bytes are intersected, but 200 stays in a byte that the
    // argument does not have. A true intersection needs maps of equal size.
    large.intersect(mapOf(128, {2}));
    EXPECT_EQ((std::vector<unsigned int>{2, 200}), numbersIn(large)) << "bytes beyond the smaller map stay";
    // A default map has no positions, so neither the complement nor the merge can set a bit.
    PhysicalDriveMap none;
    none.complement();
    none.merge(large);
    EXPECT_EQ(0u, none.count());
}

// arrayFinder searches downwards and arrayFinderUp searches towards the root, and both accept the
// starting device itself. The physical drive hangs directly below the controller, so no array lies
// on its path: one search gives an empty list, the other a null pointer.
TEST(ArrayFinder, ArraysAtOrBelowTheDeviceInChildOrder) {
    namespace T = Interface::StorageMod;
    SchemaTrees::Tree tree;
    Schema::DevicePtr controller = tree.controller();
    Schema::DevicePtr a = tree.add(T::Array::ATTR_VALUE_TYPE_ARRAY, "A", controller);
    Schema::DevicePtr b = tree.add(T::Array::ATTR_VALUE_TYPE_ARRAY, "B", controller);
    Schema::DevicePtr ld = tree.add(T::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:1", a);
    Schema::DevicePtr pd = tree.add(T::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:1", controller);

    Core::DeviceList found = arrayFinder(controller);
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(a.get(), found.front().get());
    EXPECT_EQ(b.get(), found.back().get());
    found = arrayFinder(a);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(a.get(), found.front().get());
    EXPECT_TRUE(arrayFinder(pd).empty());

    EXPECT_EQ(a.get(), arrayFinderUp(ld).get());
    EXPECT_EQ(a.get(), arrayFinderUp(a).get());
    EXPECT_EQ(nullptr, arrayFinderUp(pd).get());
}

} // namespace
