/*
 * Formats an attribute value for the console by the attribute's name. GetDisplayValue scans kRules
 * for that name and calls the row's form, which returns the finished text; a name without a row
 * has its value looked up in the mapper instead. The forms share one signature so that they fit
 * the table, though many ignore the type or the mapper. Size forms hand most of their arithmetic
 * to SizeConvert, which counts in 512-byte blocks.
 */
#include "cli/strings/DisplayValue.h"

#include <cmath>

#include "cli/strings/CLIStringMapper.h"
#include "cli/strings/SizeConvert.h"
#include "cli/strings/DisplayStringKeys.h"
#include "foundation/Conversion.h"
#include "storage/schema/StorageModNames.h"

namespace QTMCOMMON {

namespace {

typedef Conversion::SizeConvert SC;

double readDouble(const std::string& text) { return SC::strToFloat(text); }

// Every form takes the value, the device type and the mapper of unit words.
typedef std::string (*Form)(const std::string& value, const std::string& type, StringMapper& units);

// Has its own rule so that the number is not looked up as a key, which is what happens to a name
// without a row.
std::string asIs(const std::string& value, const std::string&, StringMapper&) { return value; }

std::string renumbered(const std::string& value, const std::string&, StringMapper&) { return increment(value); }

std::string extentSize(const std::string& value, const std::string&, StringMapper&) {
    // The value is a block count; 3000000 of them come out as "1.4 GB".
    return SC::sizeString(value, SC::CONVERT_STANDARD);
}

std::string sizeOfKB(const std::string& value, const std::string&, StringMapper&) {
    return SC::CalculateMarketingSizeKB(Conversion::toNumber<unsigned long long>(value));
}

// A cache size in GB with one decimal and no unit.
std::string cacheGB(const std::string& value, const std::string&, StringMapper&) {
    // Convert takes the unit by reference and so needs a variable; a fixed unit comes back
    // unchanged. 1048576 KB are 2097152 blocks, printed as "1.0".
    SC::EnUnitType unit = SC::UNIT_GB;
    double gb = 0.0;
    SC::Convert(value, SC::UNIT_KB, unit, gb, SC::CONVERT_UI);
    return Conversion::printBounded(153, "%.1f", gb);
}

std::string wholeMB(int mb, StringMapper& units) { return Conversion::toString(mb) + " " + units.LoadStr(STR_MB); }

std::string freeKB(const std::string& value, const std::string&, StringMapper& units) {
    // The factor is 1/1024: 2048 KB give 2 and the unit word.
    return wholeMB(Conversion::saturatingCast<int>(readDouble(value) * 0.0009765625), units);
}

// Fewer than 15 MiB show as none; on an array a fraction above 0.49 rounds up.
std::string freeBlocks(const std::string& value, const std::string& type, StringMapper& units) {
    // 15 MiB are 30720 blocks, so 30719 becomes "0" and 30720 stays.
    const std::string blocks = readDouble(value) * 512.0 / 1024.0 / 1024.0 < 15.0 ? std::string("0") : value;
    // Types other than an array get a unit chosen by size; a zeroed count reads "0 MB" there.
    if (type != Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)
        return SC::sizeString(blocks, SC::CONVERT_STANDARD);
    SC::EnUnitType unit = SC::UNIT_MB;
    double mb = SC::convertFromBlocks(blocks, unit, SC::CONVERT_STANDARD);
    // 31744 blocks are 15.5 MB, so the whole number becomes 16.
    if (mb - std::trunc(mb) > 0.49)
        mb += 1.0;
    return wholeMB(Conversion::saturatingCast<int>(mb), units);
}

std::string driveSize(const std::string& value, const std::string& type, StringMapper&) {
    // Drives are shown in marketing sizes; for another type the block count passes through
    // unconverted.
    if (type == Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE ||
        type == Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE)
        return SC::sizeString(value, SC::CONVERT_MARKETING);
    return value;
}

std::string delay(const std::string& value, const std::string&, StringMapper& units) {
    // An exact text match: only "0" reads as disabled, and "5" becomes 5 with the word for
    // minutes.
    if (value == "0")
        return units.LoadStr(STR_DISABLED);
    return value + " " + units.LoadStr(STR_UNITS_MINUTES);
}

std::string percent0(const std::string& value, const std::string&, StringMapper&) { return toPercent(value, 0); }
std::string percent2(const std::string& value, const std::string&, StringMapper&) { return toPercent(value, 2); }

// The attribute counts units of 16 KiB; 64-bit, so no int overflows.
std::string thresholdKiB(const std::string& value, const std::string&, StringMapper&) {
    // The largest int, 2147483647, gives 34359738352 KiB, which needs the wider type; 4 gives "64
    // KiB".
    const long long units16 = Conversion::toNumber<int>(value);
    return Conversion::printBounded(32, "%lld", units16 * 16) + " KiB";
}

// Names are compared whole and each has one row, so the order of the rows does not affect the
// result.
const struct {
    const char* name;
    Form form;
} kRules[] = {
    {"ATTR_NAME_SECTORS", asIs},
    {"ATTR_NAME_STRIPE_SIZE_KB", asIs},
    {"ATTR_NAME_DRIVE_NUMBER", renumbered},
    {"ATTR_NAME_BUS", renumbered},
    {"ATTR_NAME_HBA_PORT", renumbered},
    {"ATTR_NAME_PARITY_GROUP_NUMBER", renumbered},
    {"ATTR_NAME_MIRROR_GROUP_NUMBER", renumbered},
    {"ATTR_NAME_DISK_EXTENT_SIZE", extentSize},
    {"ATTR_NAME_VOLUME_SIZE_KB", sizeOfKB},
    {"ATTR_NAME_USED_KB", sizeOfKB},
    {"ATTR_NAME_CACHE_SIZE_READ_KB", cacheGB},
    {"ATTR_NAME_CACHE_SIZE_WRITE_KB", cacheGB},
    {"ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", cacheGB},
    {"ATTR_NAME_CACHE_SIZE_TOTAL_KB", cacheGB},
    {"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC_KB", cacheGB},
    {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC_KB", cacheGB},
    {"ATTR_NAME_FREE_KB", freeKB},
    {"ATTR_NAME_FREE_BLOCKS", freeBlocks},
    {"ATTR_NAME_TOTAL_BLOCKS", driveSize},
    {"ATTR_NAME_MNP_DELAY", delay},
    {"ATTR_NAME_ERASE_PERCENT_COMPLETE", percent0},
    {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", percent0},
    {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", percent0},
    {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", percent2},
    {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", percent2},
    {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", percent2},
    {"ATTR_NAME_READ_CACHE_HIT_RATE", percent0},
    {"ATTR_NAME_WRITE_CACHE_HIT_RATE", percent0},
    {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", thresholdKiB},
};

} // namespace

std::string GetDisplayValue(const std::string& name, const std::string& value, const std::string& deviceType,
                            Common::shared_ptr<StringMapper> mapper) {
    for (const auto& rule : kRules) {
        if (name != rule.name)
            continue;
        // defaultStringMapper can itself still be empty during static initialisation, hence the
        // second test; the raw value is returned then.
        Common::shared_ptr<StringMapper> units = mapper ? mapper : defaultStringMapper;
        return units ? rule.form(value, deviceType, *units) : value;
    }
    return mapper ? mapper->LoadStr(value) : value;
}

} // namespace QTMCOMMON
