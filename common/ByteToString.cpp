#include "common/ByteToString.h"

namespace VEKCOMMON {

std::string ByteToString(const long long& count, bool powerOfTwo, unsigned int& exponent, bool alwaysOneDecimal,
                         bool noDecimal) {
    static const unsigned int Exponents[] = {15, 12, 9, 6, 3};
    const unsigned long long step = powerOfTwo ? 1024 : 1000;
    // The unit of each exponent, largest first.
    unsigned long long units[5];
    units[4] = step;
    for (int i = 3; i >= 0; --i)
        units[i] = units[i + 1] * step;

    const unsigned long long magnitude = static_cast<unsigned long long>(count < 0 ? -count : count);
    unsigned long long unit = 1;
    unsigned int used = 0;
    for (int i = 0; i < 5; ++i) {
        const bool asked = exponent == Exponents[i];
        const bool reached = exponent == 0 && magnitude >= units[i];
        if (asked || reached) {
            unit = units[i];
            used = Exponents[i];
            break;
        }
    }
    exponent = used;

    const long long whole = count / static_cast<long long>(unit);
    const unsigned long long remainder = magnitude % unit;
    unsigned long long tenths = 0;
    if (unit > 1)
        tenths = powerOfTwo ? remainder * 10 / unit : remainder / (unit / 10);
    std::string text = std::to_string(static_cast<unsigned long long>(whole));
    if (alwaysOneDecimal || (tenths != 0 && !noDecimal))
        text += "." + std::to_string(tenths);
    return text;
}

} // namespace VEKCOMMON
