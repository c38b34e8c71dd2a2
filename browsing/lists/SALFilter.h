#ifndef VEK_BROWSING_LISTS_SALFILTER_H
#define VEK_BROWSING_LISTS_SALFILTER_H

// The filter description of a device list: entries by filter value, each
// with groups of buckets, each bucket with sort lists whose leaves are
// positions in the list the filter was built from.

#include <string>

#include "foundation/Containers.h"

namespace VEKSAL {

struct SortList {
    explicit SortList(const std::string& sortName = std::string()) : name(sortName) {}

    std::string name;
    Common::vector<unsigned int> order;
};

struct Group {
    typedef Common::pair<std::string, Common::vector<SortList> > Bucket;

    Group() {}
    explicit Group(const std::string& groupName) : name(groupName) {}

    std::string name;
    Common::vector<Bucket> buckets;
};

class Filter {
public:
    typedef Common::pair<std::string, Common::vector<Group> > Entry;

    Filter() : name("EMPTY_FILTER") {}

    std::string name;
    Common::vector<Entry> entries;
};

} // namespace VEKSAL

#endif
