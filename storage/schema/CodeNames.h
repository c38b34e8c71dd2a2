#ifndef VEK_STORAGE_SCHEMA_CODENAMES_H
#define VEK_STORAGE_SCHEMA_CODENAMES_H

// The value names of controller and drive codes, looked up in a table, with
// a fixed fallback for codes outside it.

#include <cstddef>

namespace Schema {
namespace CodeNames {

struct Entry {
    unsigned int code;
    const char* name;
};

// The name listed for the code.
template <std::size_t N>
const char* find(const Entry (&table)[N], unsigned int code, const char* fallback) {
    for (const Entry& entry : table)
        if (entry.code == code)
            return entry.name;
    return fallback;
}

// The name at the code's position, for tables that start at code 0.
template <std::size_t N>
const char* at(const char* const (&names)[N], unsigned int code, const char* fallback) {
    return code < N ? names[code] : fallback;
}

} // namespace CodeNames
} // namespace Schema

#endif
