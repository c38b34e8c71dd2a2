/*
 * Turns the raw text of one attribute into report text through a table that pairs attribute names
 * with formatting functions. GetDisplayValue bundles its arguments into one Value, scans the table
 * for the name and calls the function of the matching row. A name without a row gives the text
 * back as it came, so a caller can compare the result with the input to see whether anything was
 * converted.
 */
#include "reports/presenter/AttributeDisplayValue.h"

#include "common/DisplayNumbers.h"
#include "common/MarketingSize.h"
#include "foundation/Conversion.h"
#include "reports/presenter/MemberUnits.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSDL_PRIVATE {

namespace {

typedef unsigned long long Number;

// Holds references to the caller's strings, so it must not outlive the call that made it. Numbers
// are parsed only when a form asks for them.
struct Value {
    const std::string& text;
    const std::string& type;
    Number blockSize;
    Number number() const { return Conversion::toNumber<Number>(text); }
    // Unsigned arithmetic, which wraps at 2^64. A text of 256 with blocks of 512 bytes gives
    // 131072.
    Number bytes() const { return number() * blockSize; }
};

typedef std::string (*Form)(const Value&);

std::string asIs(const Value& v) { return v.text; }
std::string fromOne(const Value& v) { return VEKCOMMON::increment(v.text); }
std::string blockSize(const Value& v) { return __toSize(v.bytes(), false, false); }
std::string byteSize(const Value& v) { return __toSize(v.number(), false, false); }
std::string freeSpace(const Value& v) { return __toSize(v.bytes(), true, true); }
std::string percent0(const Value& v) { return __toPercent(v.text, 0); }
std::string percent2(const Value& v) { return __toPercent(v.text, 2); }

// Only a physical drive gets its block count turned into a marketing size; for other device types
// the count stays as it is.
std::string driveSize(const Value& v) {
    return v.type == Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE ? VEKCOMMON::ByteToMarketingSize(v.bytes()) : v.text;
}

// The text "0" means switched off, and "15" becomes "15 min". The comparison is on text, not on
// the number.
std::string minutes(const Value& v) { return v.text == "0" ? std::string("Disabled") : v.text + " min"; }

// Attribute constants' texts equal their names.
const struct {
    // Compared as a whole string, so the row for a short name does not catch a longer name that
    // begins with it, and the order of rows does not matter.
    const char* name;
    Form form;
} kForms[] = {
    {"ATTR_NAME_SECTORS", asIs},
    {"ATTR_NAME_DRIVE_NUMBER", fromOne},
    {"ATTR_NAME_BUS", fromOne},
    {"ATTR_NAME_HBA_PORT", fromOne},
    {"ATTR_NAME_USEABLE_BLOCKS", blockSize},
    {"ATTR_NAME_STRIPE_SIZE", blockSize},
    {"ATTR_NAME_DISK_EXTENT_SIZE", byteSize},
    {"ATTR_NAME_FREE_BLOCKS", freeSpace},
    {"ATTR_NAME_TOTAL_BLOCKS", driveSize},
    {"ATTR_NAME_MNP_DELAY", minutes},
    {"ATTR_NAME_CACHE_SIZE_READ", blockSize},
    {"ATTR_NAME_CACHE_SIZE_WRITE", blockSize},
    {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", blockSize},
    {"ATTR_NAME_CACHE_SIZE_TOTAL", blockSize},
    {"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", blockSize},
    {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", blockSize},
    {"ATTR_NAME_ERASE_PERCENT_COMPLETE", percent0},
    {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", percent0},
    {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", percent0},
    {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", percent0},
    {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", percent2},
};

} // namespace

std::string GetDisplayValue(const std::string& name, const std::string& value, const std::string& deviceType,
                            unsigned long long blockSize) {
    const Value v = {value, deviceType, blockSize};
    for (const auto& row : kForms)
        if (name == row.name)
            return row.form(v);
    return value;
}

std::string __toPercent(const std::string& number, int decimals) { return VEKCOMMON::toPercent(number, decimals); }

} // namespace VEKSDL_PRIVATE
