/*
 * Holds the presenter's text helpers, which rewrite names, values, byte dumps and the clock into
 * readable form, and the helpers that recognise a controller and climb the device tree to it. The
 * text functions keep no state and depend only on their arguments, except the time stamp, which
 * reads the host clock. Prefix stripping is meant to run before sentCase, which then drops the
 * underscores left over.
 */
#include "reports/presenter/CKDXPresenter.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "common/DisplayNumbers.h"
#include "foundation/Conversion.h"
#include "foundation/host/Clock.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSDL_PRIVATE {

// A const at namespace scope is private to its source file by default; the extern declarations in
// the header give these external linkage.
const std::string KDX_STATUS_CRITICAL = "Critical";
const std::string KDX_STATUS_WARNING = "Warning";
const std::string KDX_STATUS_INFORMATIONAL = "Info";

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A text shorter than the prefix compares unequal, so no length test is needed first.
bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

constexpr const char* NamePrefix = "ATTR_NAME_";
constexpr const char* ValuePrefix = "ATTR_VALUE_";

} // namespace

std::string CKDXPresenter::timeStamp() {
    Common::Host::Clock& clock = Common::Host::clock();
    std::tm local{};
    if (!clock.LocalTime(clock.Now(), local))
        return "";
    char date[90];
    // When strftime returns 0 the buffer's contents are unspecified, so it is made an empty string
    // before snprintf reads it.
    if (std::strftime(date, sizeof date, "%A %B %d, %Y", &local) == 0)
        date[0] = '\0';
    unsigned int hour = static_cast<unsigned int>(local.tm_hour);
    // Hour 0 shows as 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
    unsigned int hour12 = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    char text[256];
    std::snprintf(text, sizeof text, "%s %u:%02u:%02u%s", date, hour12, static_cast<unsigned int>(local.tm_min),
                  static_cast<unsigned int>(local.tm_sec), hour < 12 ? "AM" : "PM");
    return text;
}

// Leading, trailing and doubled underscores make no empty words, because the separator is added
// only when the next word's first character arrives: "DRIVE_NUMBER" with a blank gives "Drive
// Number".
std::string CKDXPresenter::sentCase(const std::string& name, const std::string& separator) {
    std::string result;
    bool wordStart = true;
    for (char c : name) {
        if (c == '_') {
            wordStart = true;
            continue;
        }
        if (wordStart) {
            if (!result.empty())
                result += separator;
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            wordStart = false;
        } else {
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

std::string CKDXPresenter::wordBreaker(const std::string& text) {
    if (text.size() < 2)
        return text;
    std::string result;
    bool blankInserted = false;
    // Each pass writes the previous character and decides on a blank from the pair; the last
    // character is added after the loop.
    for (std::size_t i = 1; i < text.size(); ++i) {
        char prev = text[i - 1];
        char cur = text[i];
        if (isLower(prev)) {
            result += prev;
            blankInserted = !isLower(cur);
            if (blankInserted)
                result += ' ';
        } else if (isDigit(prev)) {
            result += prev;
            blankInserted = isLower(cur);
            if (blankInserted)
                result += ' ';
        } else {
            // A capital followed by a small letter starts a word, so "RAIDLevel" splits before the
            // L. The flag prevents a second blank in "DriveName", where one was already put after
            // the e, and i >= 2 keeps a blank from opening the text.
            if (isLower(cur) && i >= 2 && !blankInserted)
                result += ' ';
            result += prev;
            blankInserted = false;
        }
    }
    result += text.back();
    return result;
}

std::string CKDXPresenter::stripZeltNamePrefix(const std::string& name) {
    return startsWith(name, NamePrefix) ? name.substr(std::char_traits<char>::length(NamePrefix)) : name;
}

std::string CKDXPresenter::stripZeltValuePrefix(const std::string& name, const std::string& value) {
    // "ATTR_VALUE_" is one character longer than "ATTR_NAME_", hence the + 1. For ATTR_NAME_STATUS
    // the first 17 characters of ATTR_VALUE_STATUS_OK go and "_OK" remains. The size test makes
    // sure that something is left.
    if (value.size() > name.size() + 1 && startsWith(name, NamePrefix) && startsWith(value, ValuePrefix))
        return value.substr(name.size() + 1);
    return value;
}

std::string CKDXPresenter::crazyByteMapFixer(const std::string& text) {
    static const std::string Separator = " 0x";
    std::string s = text;
    // Join each pair of bytes: drop the 1st, 3rd, 5th ... separator.
    std::size_t at = s.find(Separator);
    while (at != std::string::npos) {
        s.erase(at, Separator.size());
        // This separator stays as the border between two words; the search for the next one to
        // drop starts behind it.
        std::size_t kept = s.find(Separator, at);
        if (kept == std::string::npos)
            break;
        at = s.find(Separator, kept + Separator.size());
    }
    // A group is "0x" and four digits; the stride of group + 1 also steps over the blank. For
    // "0x1234 0x5678", 13 characters long, the first pass swaps offsets 0 and 7 and the loop ends
    // at p = 7.
    const std::size_t group = 6;
    if (s.size() < group)
        return s;
    // Reverse the order of the six-character groups.
    for (std::size_t p = 0; p * 2 < s.size(); p += group + 1)
        for (std::size_t k = 0; k < group; ++k)
            std::swap(s[p + k], s[s.size() - group - p + k]);
    return s;
}

bool isNonASCIIChar(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b < 0x20 || b > 0x7E;
}

std::string __toDecimal(const std::string& hex) {
    unsigned long long value = 0;
    // Both an empty text and one without hexadecimal digits give a count other than 1. "0x1F"
    // gives "31".
    if (std::sscanf(hex.c_str(), "%llx", &value) != 1)
        return "0";
    return std::to_string(value);
}

std::string __increment(const std::string& index) { return VEKCOMMON::increment(index); }

bool __isControllerType(const Common::shared_ptr<Core::Device>& device) {
    const char* type = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
    return device->hasAttributeAndIs(type, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
           device->hasAttributeAndIs(type, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
}

// The device must not be null. The climb also ends at a node without a parent, so the type is
// tested once more before the result is chosen.
Common::shared_ptr<Core::Device> __getController(const Common::shared_ptr<Core::Device>& device) {
    Common::shared_ptr<Core::Device> current = device;
    while (current->hasParent() && !__isControllerType(current))
        current = current->pParent();
    return __isControllerType(current) ? current : device;
}

} // namespace VEKSDL_PRIVATE
