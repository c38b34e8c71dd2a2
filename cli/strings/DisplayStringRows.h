#ifndef VEK_CLI_STRINGS_DISPLAYSTRINGROWS_H
#define VEK_CLI_STRINGS_DISPLAYSTRINGROWS_H

// The rows of the display-string table, built from DisplayStrings.tsv. The
// array is constant data, ready before any static initialiser runs.

#include <cstddef>

namespace VEKSCL_PRIVATE {

struct DisplayStringRow {
    const char* key;
    const char* text;
};

extern const DisplayStringRow displayStringRows[];
extern const std::size_t displayStringRowCount;

} // namespace VEKSCL_PRIVATE

#endif
