#ifndef VEK_BROWSING_SALFILTER_H
#define VEK_BROWSING_SALFILTER_H

// The filter description of a device list: a name and named groups. The
// per-kind filter builders of the device lists fill it.

#include <string>

#include "foundation/Containers.h"

namespace VEKSAL {

struct Group {
    std::string name;
};

class Filter {
public:
    typedef Common::pair<std::string, Common::vector<Group> > NamedGroups;

    Filter() : m_name("EMPTY_FILTER") {}

    std::string m_name;
    Common::vector<NamedGroups> m_groups;
};

} // namespace VEKSAL

#endif
