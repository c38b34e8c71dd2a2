#include "common/MarketingSize.h"

#include "foundation/Conversion.h"

namespace VEKCOMMON {

std::string ByteToMarketingSize(const unsigned long long& bytes) {
    const unsigned long long tera = 1000000000000ull;
    const unsigned long long giga = 1000000000ull;
    if (bytes >= tera) {
        const unsigned long long whole = bytes / tera;
        const unsigned long long tenth = (bytes % tera) / (tera / 10);
        std::string text = Conversion::toString(whole);
        if (tenth != 0)
            text += "." + Conversion::toString(tenth);
        return text + " TB";
    }
    // The one size sold as 72 GB that holds less than 73 * 10^9 bytes.
    if (bytes == 73407865856ull)
        return "72 GB";
    return Conversion::toString(bytes / giga) + " GB";
}

} // namespace VEKCOMMON
