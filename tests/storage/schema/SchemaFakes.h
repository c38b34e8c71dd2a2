#ifndef VEK_TESTS_STORAGE_SCHEMA_SCHEMAFAKES_H
#define VEK_TESTS_STORAGE_SCHEMA_SCHEMAFAKES_H

// A controller access with chosen unit limits that sends nothing, and
// drive maps of such a controller.

#include <initializer_list>

#include "storage/schema/DriveMap.h"
#include "tests/storage/UnitLimits.h"

namespace TestKinds {

typedef UnitLimits Units;

// A map of a 32-logical, 128-physical unit controller with the numbers set.
template <class Map>
Map mapOf(std::initializer_list<unsigned int> numbers) {
    Units units(32, 128);
    Map map(units);
    for (unsigned int n : numbers)
        map.set(n);
    return map;
}

} // namespace TestKinds

#endif
