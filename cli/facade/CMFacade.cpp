#include "cli/facade/CMFacade.h"

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/FacadeNames.h"
#include "cli/language/CLIHelpers.h"
#include "common/MarketingSize.h"
#include "common/Personality.h"
#include "foundation/Conversion.h"

namespace N = FacadeNames;

CMFacade::CMFacade(CLIPrinter& printer) : m_printer(printer) {}

CMFacade::CMFacade(const CMFacade& other) : m_printer(other.m_printer) {}

CMFacade& CMFacade::operator=(const CMFacade& other) {
    if (this != &other)
        m_printer = other.m_printer;
    return *this;
}

CMFacade::~CMFacade() {}

void CMFacade::opErrMsg(Core::OperationReturn result) {
    if (result.hasAttributeAndIs(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_COMMUNICATION_ERROR)) {
        CError::logError(m_printer,
                         CLIStringMapper::getDisplayValue(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_COMMUNICATION_ERROR, ""),
                         "", 1);
        return;
    }
    if (!result)
        CError::logError(m_printer,
                         "This command did not complete properly. Please check your configuration for possible "
                         "hardware or configuration problems. Use the \"show\" command on devices to show additional "
                         "details about the configuration.",
                         "", 1);
}

namespace {

// The display form of an attribute of a return or a device; the block count
// becomes the marketing size of its bytes (512-byte blocks unless stated).
std::string displayOf(const Core::AttributeSource& source, const std::string& name, const std::string& deviceType) {
    if (name == N::ATTR_NAME_TOTAL_BLOCKS) {
        const unsigned long long blocks = Conversion::toNumber<unsigned long long>(source.getValueFor(name));
        const unsigned long long blockSize =
            source.hasAttribute(N::ATTR_NAME_BLOCK_SIZE)
                ? Conversion::toNumber<unsigned long long>(source.getValueFor(N::ATTR_NAME_BLOCK_SIZE))
                : 512ull;
        return Common::Trim(VEKCOMMON::ByteToMarketingSize(blocks * blockSize));
    }
    if (!source.hasAttribute(name))
        return "";
    return Common::Trim(CLIStringMapper::getDisplayValue(name, source.getValueFor(name), deviceType));
}

double numberOf(const std::string& text) {
    double value = 0;
    Conversion::toNumber(value, text);
    return value;
}

// The number text moved by the offset, truncated to a signed 32-bit number.
std::string shiftedIndex(const std::string& number, double offset) {
    return Conversion::toString<int>(Conversion::saturatingCast<int>(numberOf(number) + offset));
}

} // namespace

std::string CMFacade::attrVal(const Core::OperationReturn& result, const std::string& name) {
    return displayOf(result, name, "");
}

std::string CMFacade::attrVal(DevicePtr device, const std::string& name) {
    return displayOf(*device, name, device->getValueFor(N::ATTR_NAME_TYPE));
}

std::string CMFacade::CalcUsedSpace(DevicePtr array) {
    if (!array->hasAttribute(N::ATTR_NAME_USED_KB))
        return "Unknown";
    return CLIStringMapper::getDisplayValue(N::ATTR_NAME_USED_KB, array->getValueFor(N::ATTR_NAME_USED_KB), "");
}

std::string CMFacade::CalcUsedSpacePercent(DevicePtr array) {
    if (!array->hasAttribute(N::ATTR_NAME_PERCENT_USED))
        return "Unknown";
    return Common::Trim(array->getValueFor(N::ATTR_NAME_PERCENT_USED));
}

std::string CMFacade::CalcUnusedSpacePercent(DevicePtr array) {
    if (!array->hasAttribute(N::ATTR_NAME_PERCENT_FREE))
        return "Unknown";
    return Common::Trim(array->getValueFor(N::ATTR_NAME_PERCENT_FREE));
}

std::string CMFacade::CalcUnusedSpace(DevicePtr array) {
    if (!array->hasAttribute(N::ATTR_NAME_FREE_KB))
        return "0";
    const double megabytes = numberOf(array->getValueFor(N::ATTR_NAME_FREE_KB)) * 0.0009765625;
    return Conversion::toString<unsigned long long>(Conversion::saturatingCast<unsigned long long>(megabytes));
}

namespace {

// Inserts the text right after the first occurrence of the mark; a listing
// without the mark stays as it is.
void insertAfter(std::string& message, const std::string& mark, const std::string& text) {
    const std::string::size_type at = message.find(mark);
    if (at != std::string::npos)
        message.insert(at + mark.size(), text);
}

} // namespace

void CMFacade::InsertCacheRatioCurrentValue(std::string& message, DevicePtr controller) {
    static const std::string kCurrent = " (current value)";
    static const std::string kPrefix = "ATTR_VALUE_CACHE_RATIO_";
    if (!controller->hasAttribute(N::ATTR_NAME_CACHE_RATIO))
        return;
    const std::string value = controller->getValueFor(N::ATTR_NAME_CACHE_RATIO);
    if (value == N::ATTR_VALUE_CACHE_RATIO_0_100)
        return insertAfter(message, "100% write", kCurrent);
    if (value == N::ATTR_VALUE_CACHE_RATIO_100_0)
        return insertAfter(message, " 0% write", kCurrent);
    if (value.compare(0, kPrefix.size(), kPrefix) != 0)
        return;
    std::string ratio;
    for (char c : value.substr(kPrefix.size()))
        ratio += c == '_' ? std::string("% read / ") : std::string(1, c);
    ratio += "% write";
    insertAfter(message, ".", "\n   .\n   " + ratio + kCurrent + "\n   .");
}

bool CMFacade::DeleteArray(DevicePtr array) {
    if (!array->hasOperation(N::OPERATION_WRITE_DELETE_ARRAY))
        return false;
    // The return is not examined: the callers remove an array they made.
    array->perform(array->getOperation(N::OPERATION_WRITE_DELETE_ARRAY));
    return CError::errorCode() == 0;
}

bool CMFacade::hasOnlySpaces(const std::string& text) {
    return !text.empty() && text.find_first_not_of(' ') == std::string::npos;
}

bool CMFacade::hasNonAsciiChars(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 128)
            return true;
    return false;
}

std::string CMFacade::toZeroIndex(const std::string& number) { return shiftedIndex(number, -1); }

std::string CMFacade::toOneIndex(const std::string& number) { return shiftedIndex(number, 1); }

std::string StripSkippableTag(const std::string& text) { return text.substr(0, text.find('*')); }

bool CMFacade::isTargetType(DevicePtr device, const std::string& type) {
    return device.get() && device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, type);
}

namespace {

const struct {
    const char* key;
    const char* word;
} kKeywords[] = {
#define KEYWORD_ROW(key, word) {key, word},
#include "cli/facade/KeywordTable.def"
#undef KEYWORD_ROW
};

const char* const kAccelerationMode = "ATTR_NAME_ACCELERATION_MODE";

} // namespace

std::string CMFacade::attrNameToKeyword(DevicePtr device, const std::string& name) {
    const int personality = VEKPERSONALITY::GetPersonality(device);
    if (name == kAccelerationMode)
        return CLI_HELPERS::ssdBypassKeyword(personality == 1);
    for (const auto& row : kKeywords)
        if (name == row.key)
            return row.word;
    return name;
}

namespace {

// One constant table, searched by whole texts.
const struct ConfigModRow {
    const char* attribute;
    const char* console;
    const char* value;
} kConfigMod[] = {
#define CONFIG_MOD_ROW(attribute, console, value) {attribute, console, value},
#include "cli/facade/ConfigModTable.def"
#undef CONFIG_MOD_ROW
};

} // namespace

std::string CMFacade::toConfigMod(const std::string& name, const std::string& value) {
    for (const ConfigModRow& row : kConfigMod)
        if (name == row.attribute && value == row.console)
            return row.value;
    return value;
}
