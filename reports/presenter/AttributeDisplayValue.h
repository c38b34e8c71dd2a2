#ifndef VEK_REPORTS_PRESENTER_ATTRIBUTEDISPLAYVALUE_H
#define VEK_REPORTS_PRESENTER_ATTRIBUTEDISPLAYVALUE_H

#include <string>

namespace VEKSDL_PRIVATE {

// The display text of one device attribute in a report: sizes from block
// counts (times blockSize), numbers shown from one, percentages, minutes;
// any attribute it does not convert gives the value text unchanged.
std::string GetDisplayValue(const std::string& name, const std::string& value, const std::string& deviceType,
                            unsigned long long blockSize);

// The number with the given decimals and "%".
std::string __toPercent(const std::string& number, int decimals);

} // namespace VEKSDL_PRIVATE

#endif
