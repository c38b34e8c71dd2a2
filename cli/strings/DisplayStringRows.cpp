/*
 * Compiles the display-string rows into one constant array and counts them there.
 */
#include "cli/strings/DisplayStringRows.h"

namespace VEKSCL_PRIVATE {

const DisplayStringRow displayStringRows[] = {
#include "cli/strings/DisplayStringRows.inc"
};

const std::size_t displayStringRowCount = sizeof displayStringRows / sizeof displayStringRows[0];

} // namespace VEKSCL_PRIVATE
