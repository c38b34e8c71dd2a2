#ifndef VEK_BROWSING_CORE_SALSORTING_H
#define VEK_BROWSING_CORE_SALSORTING_H

// Orders of the browsing layer's device lists, for Common::sort only: the
// predicates are no strict weak order (a missing attribute answers true
// both ways, equal keys false both ways), which the bubble sort tolerates
// and std::sort does not. An empty device (an unknown id, a position past
// the id list, a logical drive without parent) counts as lacking every
// attribute: the pair answers true and is never exchanged.

#include <string>

#include "core/Device.h"

namespace VEKSAL_PRIVATE {

typedef Common::shared_ptr<Core::Device> SALDevicePtr;
typedef Common::vector<std::string> SALDeviceIds;

// By port, box and bay.
class _PhysicalDriveSortPredicate {
public:
    _PhysicalDriveSortPredicate() {}
    explicit _PhysicalDriveSortPredicate(const SALDeviceIds& ids) : deviceIds(ids) {}

    bool operator()(SALDevicePtr a, const SALDevicePtr& b) const;
    bool operator()(unsigned int a, unsigned int b);

    SALDeviceIds deviceIds;
};

// By serial number, in byte order.
class _NonDravinPhysicalDriveSortPredicate {
public:
    bool operator()(SALDevicePtr a, const SALDevicePtr& b) const;
};

// By array number, compared as text.
class _LogicalArraySortPredicate {
public:
    _LogicalArraySortPredicate() {}
    explicit _LogicalArraySortPredicate(const SALDeviceIds& ids) : deviceIds(ids) {}

    bool operator()(SALDevicePtr a, const SALDevicePtr& b) const;
    bool operator()(unsigned int a, unsigned int b);

    SALDeviceIds deviceIds;
};

// Logical drives array by array, then data drives, then every other drive.
class _ConfiguredDriveSortPredicate {
public:
    explicit _ConfiguredDriveSortPredicate(const SALDeviceIds& ids) : deviceIds(ids) {}

    bool operator()(unsigned int a, unsigned int b);

    SALDeviceIds deviceIds;
};

// By data offset (sortKey 1) or by drive number, as unsigned numbers.
class _LogicalDriveSortPredicate {
public:
    explicit _LogicalDriveSortPredicate(int key = 1) : sortKey(key) {}
    _LogicalDriveSortPredicate(const SALDeviceIds& ids, int key) : deviceIds(ids), sortKey(key) {}

    bool operator()(SALDevicePtr a, SALDevicePtr b) const;
    // The drives registered under the ids at two positions of the list.
    bool operator()(unsigned int a, unsigned int b);

    SALDeviceIds deviceIds;
    int sortKey;
};

// Array controllers by slot, compared as text.
class _DravinControllerSortPredicate {
public:
    bool operator()(SALDevicePtr a, SALDevicePtr b) const;
};

// Array ids by the number after their last colon.
class _ArraySortPredicate {
public:
    bool operator()(std::string a, std::string b) const;
};

} // namespace VEKSAL_PRIVATE

#endif
