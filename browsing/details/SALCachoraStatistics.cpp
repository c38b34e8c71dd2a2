// The read and write statistics rows of an SSD caching logical drive, read
// from the drive when its page is built.

#include "browsing/details/SALDetailPages.h"

#include <cmath>
#include <cstdio>

#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const READ_SSD_CACHE_STATS = "OPERATION_READ_SSD_CACHE_STATS";

struct StatisticRow {
    const char* name;
    bool rate;
};

const StatisticRow statisticRows[] = {
    {"ATTR_NAME_READ_CACHE_HITS", false},  {"ATTR_NAME_READ_CACHE_MISSES_TOTAL", false},
    {"ATTR_NAME_READ_CACHE_HIT_RATE", true}, {"ATTR_NAME_WRITE_CACHE_HITS", false},
    {"ATTR_NAME_WRITE_CACHE_MISSES_TOTAL", false}, {"ATTR_NAME_WRITE_CACHE_HIT_RATE", true},
};

// Rounded half up to a whole percent; no number, or one out of range, is 0.
std::string rateText(const std::string& text) {
    double value = 0;
    Conversion::toNumber(value, text);
    const double rounded = std::floor(value + 0.5);
    const int percent = std::isfinite(rounded) && std::fabs(rounded) < 2147483647.0 ? static_cast<int>(rounded) : 0;
    return std::to_string(percent) + "%";
}

} // namespace

bool __PublishCachoraStatistics(Common::shared_ptr<Core::Device> drive, DetailSection& section) {
    if (!drive->hasOperation(READ_SSD_CACHE_STATS))
        return false;
    Common::shared_ptr<Core::DeviceOperation> read = drive->getOperation(READ_SSD_CACHE_STATS);
    const Core::OperationReturn result = drive->perform(read);
    for (const StatisticRow& row : statisticRows) {
        if (row.rate)
            _AppendRow(section, row.name, result.hasAttribute(row.name) ? rateText(result.getValueFor(row.name)) : "0");
        else if (result.hasAttribute(row.name))
            // The counts are published by the controller read: escaped like every raw text.
            _AppendRow(section, row.name, _EscapedText(result.getValueFor(row.name)));
    }
    return true;
}

} // namespace VEKSAL_PRIVATE
