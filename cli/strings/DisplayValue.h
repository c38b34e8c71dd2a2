#ifndef VEK_CLI_STRINGS_DISPLAYVALUE_H
#define VEK_CLI_STRINGS_DISPLAYVALUE_H

// The display form of one published attribute value: sizes, percentages,
// renumbered indexes, delays, and for every other attribute the display
// text of the value (a value that is no key comes back unchanged).

#include <string>

#include "cli/strings/StringMapper.h"
#include "common/DisplayNumbers.h"
#include "foundation/SharedPtr.h"

namespace QTMCOMMON {

// The device type is the owning device's ATTR_NAME_TYPE value. Unit words
// come from the mapper; an empty mapper takes them from defaultStringMapper
// and passes other values through unchanged.
std::string GetDisplayValue(const std::string& name, const std::string& value, const std::string& deviceType,
                            Common::shared_ptr<StringMapper> mapper);

// Shared with the report's display values.
using VEKCOMMON::increment;
using VEKCOMMON::toPercent;

} // namespace QTMCOMMON

#endif
