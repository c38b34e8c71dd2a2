#ifndef VEK_COMMON_STRINGSPLIT_H
#define VEK_COMMON_STRINGSPLIT_H

#include <string>
#include <vector>

namespace VEKCOMMON {

// The pieces between successive separators, empty pieces included, then the
// rest after the last one: "a,,b," gives a, "", b and "". An empty separator
// gives the whole text.
std::vector<std::string> split(const std::string& text, const std::string& separator);

} // namespace VEKCOMMON

#endif
