#ifndef VEK_REPORTS_PRESENTER_MEMBERUNITS_H
#define VEK_REPORTS_PRESENTER_MEMBERUNITS_H

#include <string>

namespace VEKSDL_PRIVATE {

// A byte count in steps of 1024 with its unit word (IEC, or KB, MB ... with
// decimalWords); one decimal always with oneDecimal, else none.
std::string __toSize(unsigned long long bytes, bool oneDecimal, bool decimalWords);

} // namespace VEKSDL_PRIVATE

#endif
