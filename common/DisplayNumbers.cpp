#include "common/DisplayNumbers.h"

#include <cfloat>
#include <limits>

#include "foundation/Conversion.h"

namespace VEKCOMMON {

namespace {

// Held in single precision; beyond its range the sign's infinity.
float asFloat(double value) {
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace

std::string toPercent(const std::string& number, int precision) {
    static const std::string sPERCENT("%");
    double value = 0.0;
    Conversion::toNumber(value, number);
    const std::string format = "%." + Conversion::toString(precision < 0 ? 0 : precision) + "f";
    return Conversion::printBounded(32, format.c_str(), static_cast<double>(asFloat(value))) + sPERCENT;
}

std::string increment(const std::string& number) {
    const unsigned int next = static_cast<unsigned int>(Conversion::toNumber<int>(number)) + 1u;
    return Conversion::printBounded(21, "%u", next);
}

} // namespace VEKCOMMON
