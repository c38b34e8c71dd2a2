#ifndef VEK_CLI_DISPLAYVALUE_H
#define VEK_CLI_DISPLAYVALUE_H

// The display form of one published attribute value: sizes, percentages,
// renumbered indexes, delays, and for every other attribute the display
// text of the value (a value that is no key comes back unchanged).

#include <string>

#include "cli/StringMapper.h"
#include "foundation/SharedPtr.h"

namespace QTMCOMMON {

// The device type is the owning device's ATTR_NAME_TYPE value. Unit words
// come from the mapper; an empty mapper takes them from defaultStringMapper
// and passes other values through unchanged.
std::string GetDisplayValue(const std::string& name, const std::string& value, const std::string& deviceType,
                            Common::shared_ptr<StringMapper> mapper);

// The number (strtod, held in single precision) with the given decimals and
// "%": "45%". A number too long for the 32-character print leaves "%" alone.
std::string toPercent(const std::string& number, int precision);

// The number (read as an int) plus one, printed unsigned: "-1" gives "0".
std::string increment(const std::string& number);

} // namespace QTMCOMMON

#endif
