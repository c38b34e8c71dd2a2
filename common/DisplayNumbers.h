#ifndef VEK_COMMON_DISPLAYNUMBERS_H
#define VEK_COMMON_DISPLAYNUMBERS_H

// Number texts shared by the console's display values and the report:
// percentages and zero-based numbers shown from one.

#include <string>

namespace VEKCOMMON {

// The number (strtod, held in single precision) with the given decimals and
// "%": "45%". A text without a number gives 0; a number too long for the
// 32-character print leaves "%" alone.
std::string toPercent(const std::string& number, int precision);

// The number (read as an int) plus one, printed unsigned: "-1" gives "0".
std::string increment(const std::string& number);

} // namespace VEKCOMMON

#endif
