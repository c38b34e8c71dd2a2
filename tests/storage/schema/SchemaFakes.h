#ifndef VEK_TESTS_STORAGE_SCHEMA_SCHEMAFAKES_H
#define VEK_TESTS_STORAGE_SCHEMA_SCHEMAFAKES_H

// A controller access with chosen unit limits that sends nothing, and
// drive maps of such a controller.

#include <initializer_list>

#include "command/BMICDevice.h"
#include "storage/schema/DriveMap.h"

namespace TestKinds {

class Units : public BMICDevice {
public:
    Units(unsigned short logical, unsigned short physical) : m_logical(logical), m_physical(physical) {}
    unsigned short maxLogicalUnits() const override { return m_logical; }
    unsigned short maxPhysicalUnits() const override { return m_physical; }
    bool sendBMICCommand(BmicCommand&) const override { return false; }
    unsigned int readSizeFromCacheFor(const ReadSizeKey&) override { return 0; }
    unsigned int WriteSizeToCacheFor(const ReadSizeKey&, const unsigned int& size) override { return size; }

private:
    unsigned short m_logical;
    unsigned short m_physical;
};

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
