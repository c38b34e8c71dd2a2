#ifndef VEK_COMMON_MARKETINGSIZE_H
#define VEK_COMMON_MARKETINGSIZE_H

#include <string>

namespace VEKCOMMON {

// A byte count in decimal units, truncated: "1.2 TB" from 10^12 bytes on
// (the tenth left out when it is 0), else whole GB ("0 GB" for 0 bytes).
std::string ByteToMarketingSize(const unsigned long long& bytes);

} // namespace VEKCOMMON

#endif
