// Display values of attributes and the rows of detail pages built from them.

#include "browsing/status/SALDisplayValue.h"

#include <cmath>

#include "browsing/core/SALGlobals.h"
#include "common/DeviceDetails.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

enum ValueKind { RAW, ARRAY_LETTER, ONE_BASED, MARKETING_SIZE, KIB_SIZE, MIB_SIZE, PERCENT_0, PERCENT_2, PARITY_PERCENT };

struct ValueRule {
    const char* name;
    ValueKind kind;
};

// First match decides; a name outside the table is escaped free text.
const ValueRule valueRules[] = {
    {"ATTR_NAME_BOX_NAME", RAW},
    {"ATTR_NAME_SECTORS", RAW},
    {"ATTR_NAME_ARRAY_NUMBER", ARRAY_LETTER},
    {"ATTR_NAME_DRIVE_NUMBER", ONE_BASED},
    {"ATTR_NAME_SCSI_BUS", ONE_BASED},
    {"ATTR_NAME_BUS", ONE_BASED},
    {"ATTR_NAME_TOTAL_KB", MARKETING_SIZE},
    {"ATTR_NAME_STRIPE_SIZE_KB", KIB_SIZE},
    {"ATTR_NAME_CACHE_SIZE_READ_KB", MIB_SIZE},
    {"ATTR_NAME_CACHE_SIZE_WRITE_KB", MIB_SIZE},
    {"ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", MIB_SIZE},
    {"ATTR_NAME_CACHE_SIZE_TOTAL_KB", MIB_SIZE},
    {"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC_KB", MIB_SIZE},
    {"ATTR_NAME_VOLUME_SIZE_KB", MIB_SIZE},
    {"ATTR_NAME_FREE_KB", MIB_SIZE},
    {"ATTR_NAME_ERASE_PERCENT_COMPLETE", PERCENT_0},
    {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", PERCENT_0},
    {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", PERCENT_2},
    {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", PERCENT_2},
    {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", PARITY_PERCENT},
};

struct DisablePrefix {
    const char* status;
    const char* prefix;
};

const DisablePrefix disablePrefixes[] = {
    {"ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", "STR_TEMPORARY_DISABLE_CONDITION"},
    {"ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED", "STR_PERMANENT_DISABLE_CONDITION"},
};

const char* const CACHE_STATE_DISABLE_CODE = "ATTR_NAME_CACHE_STATE_DISABLE_CODE";
const char* const CACHE_STATUS = "ATTR_NAME_CACHE_STATUS";
const char* const CURRENT_TEMPERATURE = "ATTR_NAME_CURRENT_TEMPERATURE";
const char* const MAXIMUM_TEMPERATURE = "ATTR_NAME_MAXIMUM_TEMPERATURE";

// Code 65 + n, past "Z" raised by six: 0..25 give "A".."Z", 26..51 "a".."z".
// A code that no char holds (below 0 or past 127) stays the decimal number.
std::string arrayLetter(const std::string& value) {
    const int number = Conversion::toNumber<int>(value);
    long long code = 65ll + number;
    if (code > 90)
        code += 6;
    if (code < 0 || code > 127)
        return Conversion::toString(number);
    return std::string(1, static_cast<char>(code));
}

std::string oneBased(const std::string& value) {
    return std::to_string(static_cast<long long>(Conversion::toNumber<int>(value)) + 1);
}

void appendRow(DetailSection& section, const std::string& key, const std::string& value) {
    section.second.push_back(Common::pair<std::string, std::string>(key, value));
}

std::string presentValue(const Common::shared_ptr<Core::Device>& device, const char* name) {
    return device->hasAttribute(name) ? device->getValueFor(name) : std::string();
}

} // namespace

std::string _KiBToMarketingPhysicalSizeStr(const std::string& kib) {
    // 512-byte blocks whose bytes are KiB x 1024 modulo 2^64. A count of 2^63
    // KiB or more keeps its top bit, which adds nothing to the bytes and keeps
    // the wrapped block count from matching a fixed size.
    const unsigned long long count = Conversion::toNumber<unsigned long long>(kib);
    const unsigned long long blocks = count * 2ull | (count & (1ull << 63));
    return VEKCOMMON::BlocksToMarketingPhysicalSizeStr(Conversion::toString(blocks));
}

std::string _ToPercent(const std::string& number, int decimals) {
    double factor = 1.0;
    for (int i = 0; i < decimals; ++i)
        factor *= 10.0;
    double value = 0;
    Conversion::toNumber(value, number);
    double scaled = std::floor(value * factor);
    if (!std::isfinite(scaled))
        scaled = 0;
    const std::string text = Conversion::toString(static_cast<long double>(scaled) / factor);
    const std::string::size_type point = text.find('.');
    if (point == std::string::npos)
        return text + "%";
    if (decimals == 0)
        return text.substr(0, point) + "%";
    return text.substr(0, point + 1 + static_cast<std::string::size_type>(decimals)) + "%";
}

std::string _getDisplayValue(const std::string& name, const std::string& value) {
    for (const ValueRule& rule : valueRules) {
        if (name != rule.name)
            continue;
        switch (rule.kind) {
        case RAW: return value;
        case ARRAY_LETTER: return arrayLetter(value);
        case ONE_BASED: return oneBased(value);
        case MARKETING_SIZE: return _KiBToMarketingPhysicalSizeStr(value);
        case KIB_SIZE: return _ConvertKB(value, "STR_KIB");
        case MIB_SIZE: return _ConvertKB(value, "STR_MIB");
        case PERCENT_0: return _ToPercent(value, 0);
        case PERCENT_2: return _ToPercent(value, 2);
        case PARITY_PERCENT: return value == "undefined)" ? std::string() : _ToPercent(value, 2);
        }
    }
    return _EscapedText(value);
}

std::string _getDisplayName(const std::string& name) {
    std::string key = name;
    Common::shared_ptr<Core::Device> root = SALGlobals.m_deviceManager.root();
    if (root && root->hasAttributeAndIs("GUI_NAME_MOCKUP_DATA", "GUI_VALUE_TRUE"))
        ReplaceAll(key, "_", " ");
    return key;
}

void _DisplayAttr(const std::string& name, Common::shared_ptr<Core::Device> device, DetailSection& section) {
    if (!device->hasAttribute(name))
        return;
    std::string value = _getDisplayValue(name, device->getValueFor(name));
    if (name == CACHE_STATE_DISABLE_CODE) {
        std::string prefix;
        for (const DisablePrefix& row : disablePrefixes)
            if (device->getValueFor(CACHE_STATUS) == row.status)
                prefix = row.prefix;
        value = prefix + "|" + value;
    }
    appendRow(section, _getDisplayName(name), value);
}

void _DisplayAttr(const std::string& key, const std::string& name, Common::shared_ptr<Core::Device> device,
                  DetailSection& section) {
    if (device->hasAttribute(name))
        appendRow(section, key, _getDisplayValue(name, device->getValueFor(name)));
}

void _DisplayAttr(const std::string& name, Core::OperationReturn result, DetailSection& section) {
    if (result.hasAttribute(name))
        appendRow(section, _getDisplayName(name), _getDisplayValue(name, result.getValueFor(name)));
}

void _DisplayStatusWithPercent(const std::string& status, const std::string& percentName,
                               Common::shared_ptr<Core::Device> device, DetailSection& section) {
    if (!device->hasAttribute(percentName))
        return;
    appendRow(section, "ATTR_NAME_STATUS",
              "GUI_VALUE_STATUS_WITH_PERCENT|" + status + "|" +
                  _getDisplayValue(percentName, device->getValueFor(percentName)));
}

void _DisplayTemp(const std::string& name, Common::shared_ptr<Core::Device> device, DetailSection& section) {
    if (device->hasAttribute(name))
        appendRow(section, _getDisplayName(name), "STR_DEGREE_CELSIUS|" + device->getValueFor(name));
}

void _DisplayComboTemp(Common::shared_ptr<Core::Device> device, DetailSection& section) {
    const std::string maximum = presentValue(device, MAXIMUM_TEMPERATURE);
    const std::string current = presentValue(device, CURRENT_TEMPERATURE);
    if (!maximum.empty() && !current.empty())
        appendRow(section, "GUI_NAME_COMBINED_TEMPERATURE", "GUI_ATTR_COMBINED_TEMPERATURE|" + current + "|" + maximum);
    else if (!maximum.empty())
        _DisplayTemp(MAXIMUM_TEMPERATURE, device, section);
    else if (!current.empty())
        _DisplayTemp(CURRENT_TEMPERATURE, device, section);
}

} // namespace VEKSAL_PRIVATE
