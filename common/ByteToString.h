#ifndef VEK_COMMON_BYTETOSTRING_H
#define VEK_COMMON_BYTETOSTRING_H

#include <string>

namespace VEKCOMMON {

// A byte count as a number of units with at most one decimal, no unit word.
// exponent 15, 12, 9, 6 or 3 asks for that unit, 0 for the largest one the
// count reaches, any other value for bytes; the exponent used is written
// back. Units step by 1024 when powerOfTwo is set, else by 1000. Tenths are
// truncated, never rounded.
std::string ByteToString(const long long& count, bool powerOfTwo, unsigned int& exponent, bool alwaysOneDecimal,
                         bool noDecimal);

} // namespace VEKCOMMON

#endif
