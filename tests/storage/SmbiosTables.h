#ifndef VEK_TESTS_STORAGE_SMBIOSTABLES_H
#define VEK_TESTS_STORAGE_SMBIOSTABLES_H

// SMBIOS structures and entry points as the simulated firmware holds them.

#include <string>
#include <vector>

namespace SmbiosTables {

// One structure: type, formatted area after the header, and its strings.
inline std::string Structure(unsigned char type, std::vector<unsigned char> fields, const std::vector<std::string>& strings) {
    std::string s;
    s += static_cast<char>(type);
    s += static_cast<char>(fields.size() + 4);
    s += '\x01';
    s += '\x00';
    s.append(fields.begin(), fields.end());
    for (const std::string& t : strings) {
        s += t;
        s += '\0';
    }
    if (strings.empty())
        s += '\0';
    s += '\0';
    return s;
}

} // namespace SmbiosTables

#endif
