#ifndef VEK_STORAGE_DISCOVERY_DRIVEMAPOPS_H
#define VEK_STORAGE_DISCOVERY_DRIVEMAPOPS_H

// Drive maps combined bit by bit over the shorter of the two maps: bits
// beyond it are left as they are.

#include "storage/schema/DriveMap.h"

namespace Discovery {

inline unsigned int sharedBits(const DriveMap& a, const DriveMap& b) { return a.size() < b.size() ? a.size() : b.size(); }

// Whether bit n starts a byte of the map in which no bit is set: the walks
// below then go on with the next byte.
inline bool startsEmptyByte(const DriveMap& map, unsigned int n) { return n % 8 == 0 && map.bytes()[n / 8] == 0; }

// Every drive of `from` added to `to`.
inline void addDrives(DriveMap& to, const DriveMap& from) {
    for (unsigned int n = 0, end = sharedBits(to, from); n < end; ++n) {
        if (startsEmptyByte(from, n))
            n += 7;
        else if (from.isSet(n))
            to.set(n);
    }
}

// Every drive of `other` taken out of `from`.
inline void removeDrives(DriveMap& from, const DriveMap& other) {
    for (unsigned int n = 0, end = sharedBits(from, other); n < end; ++n) {
        if (startsEmptyByte(other, n))
            n += 7;
        else if (other.isSet(n))
            from.clear(n);
    }
}

// Drives in both.
inline unsigned int commonDrives(const DriveMap& a, const DriveMap& b) {
    unsigned int count = 0;
    for (unsigned int n = 0, end = sharedBits(a, b); n < end; ++n) {
        if (startsEmptyByte(a, n))
            n += 7;
        else if (a.isSet(n) && b.isSet(n))
            ++count;
    }
    return count;
}

} // namespace Discovery

#endif
