#include "cli/language/CRangeExpander.h"

#include <algorithm>
#include <cstddef>

#include "cli/console/CError.h"
#include "cli/language/TargetFilter.h"
#include "common/StringSplit.h"
#include "foundation/Conversion.h"

namespace {

// Port names in stepping order with their values.
struct PortName {
    const char *text;
    int value;
};
const PortName kPorts[] = {{"1I", 1}, {"2I", 2}, {"3I", 3}, {"4I", 4},  {"5I", 5},  {"6I", 6},
                           {"7I", 7}, {"8I", 8}, {"1E", 9}, {"2E", 10}, {"3E", 11}, {"4E", 12}};
const std::size_t kPortCount = sizeof(kPorts) / sizeof(kPorts[0]);

const char *const kWildcards[] = {"all", "allunassigned", "alldata", "allspares"};

// Range limits by form: box and bay; port, box and bay with a named port;
// port, box and bay with a numbered port.
const std::vector<std::string> kBoxBayLimits = {"8", "70"};
const std::vector<std::string> kNamedPortLimits = {"4", "8", "70"};
const std::vector<std::string> kNumberedPortLimits = {"9", "8", "70"};

const char *const kInvalidSyntax = "Invalid physical drive syntax: ";
const char *const kSamePort = "The beginning and ending number must be the same. ";
const char *const kAscending = "The following drive range must be specified in ascending order: ";

bool isWildcard(const std::string &list) {
    return std::find(std::begin(kWildcards), std::end(kWildcards), list) != std::end(kWildcards);
}

bool hasPortLetter(const std::string &text) {
    return text.find('E') != std::string::npos || text.find('I') != std::string::npos;
}

std::string join(const std::vector<std::string> &parts, const std::string &separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : std::string()) + parts[i];
    return text;
}

std::string successor(const std::string &field) {
    for (std::size_t i = 0; i + 1 < kPortCount; ++i)
        if (field == kPorts[i].text)
            return kPorts[i + 1].text;
    return Conversion::toString<int>(Conversion::toNumber<int>(field) + 1);
}

bool digitsOnly(const std::string &text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A port holding "E" (looked for first) or "I" with a non-digit before the
// letter is refused unless the letter ends the port.
bool validPort(const std::string &port) {
    std::string::size_type letter = port.find('E');
    if (letter == std::string::npos)
        letter = port.find('I');
    if (letter == std::string::npos || letter + 1 == port.size())
        return true;
    return digitsOnly(port.substr(0, letter));
}

// The value by which the ascending test compares a field.
int orderValue(const std::string &field) { return atoi_ex(hasPortLetter(field) ? field.substr(0, 1) : field); }

// The names of one range, or an error message.
bool expandRange(const std::string &item, const std::string &from, const std::string &to, bool tagGenerated,
                 std::string &names, std::string &message) {
    std::vector<std::string> start = VEKCOMMON::split(from, ":");
    std::vector<std::string> end = VEKCOMMON::split(to, ":");
    std::vector<std::string> limits;
    if (start.size() == 2)
        limits = kBoxBayLimits;
    else if (hasPortLetter(from))
        limits = kNamedPortLimits;
    else if (start[0] == end[0])
        limits = kNumberedPortLimits;
    else {
        message = kSamePort;
        return false;
    }
    if (start.size() != end.size() || !CRangeExpander::isValidDigitSyntax(start, limits) ||
        !CRangeExpander::isValidDigitSyntax(end, limits)) {
        message = kInvalidSyntax + CError::typed(item);
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        const int low = orderValue(start[i]);
        const int high = orderValue(end[i]);
        if (low > high) {
            message = kAscending + CError::typed(item);
            return false;
        }
        if (low < high)
            break;
    }
    const std::string tag = tagGenerated ? "*" : "";
    std::vector<std::string> generated(1, join(start, ":") + tag);
    while (CRangeExpander::increment(start, end, limits, 9999))
        generated.push_back(join(start, ":") + tag);
    names = join(generated, ",");
    return true;
}

} // namespace

int atoi_ex(const std::string &field) {
    for (const PortName &port : kPorts)
        if (field == port.text)
            return port.value;
    return Conversion::toNumber<int>(field);
}

bool digit_compare(const std::string &a, const std::string &b) { return atoi_ex(a) >= atoi_ex(b); }

std::string CRangeExpander::parseDualPathDriveNumbers(const std::string &list, std::string &firstPaths,
                                                      std::string &secondPaths, DualPaths &dualPaths, CLIPrinter &,
                                                      bool) {
    const std::string result = isWildcard(list) ? list : QTMCLI::upperCase(list);
    if (result.find('[') == std::string::npos || result.find(']') == std::string::npos)
        return result;
    unsigned int taken = 0;
    auto separate = [&](std::string &text) {
        if (taken > 0)
            text += ",";
    };
    for (const std::string &segment : VEKCOMMON::split(result, "[")) {
        const std::vector<std::string> pieces = VEKCOMMON::split(segment, "]");
        for (const std::string &piece : pieces) {
            const std::vector<std::string> parts = VEKCOMMON::split(piece, ",");
            if (parts[0].empty())
                continue;
            separate(firstPaths);
            separate(secondPaths);
            firstPaths += parts[0];
            if (parts.size() == 2) {
                secondPaths += parts[1];
                dualPaths[parts[0]] = parts[1];
            }
            ++taken;
        }
        // Names after the segment's last bracket stay in the list.
        if (pieces.back().empty())
            continue;
        for (const std::string &part : VEKCOMMON::split(pieces.back(), ",")) {
            const std::vector<std::string> listed = VEKCOMMON::split(firstPaths, ",");
            if (part.empty() || std::find(listed.begin(), listed.end(), part) != listed.end())
                continue;
            separate(firstPaths);
            firstPaths += part;
            ++taken;
        }
    }
    return taken > 0 ? firstPaths : result;
}

std::string CRangeExpander::expandDriveNumbers(const std::string &list, DualPaths &dualPaths, CLIPrinter &printer,
                                               bool tagGenerated) {
    std::string firstPaths;
    std::string secondPaths;
    std::string working = parseDualPathDriveNumbers(list, firstPaths, secondPaths, dualPaths, printer, false);
    if (!isWildcard(list))
        working = QTMCLI::upperCase(working);
    std::vector<std::string> items = VEKCOMMON::split(working, ",");
    for (std::string &item : items) {
        const std::vector<std::string> parts = VEKCOMMON::split(item, "-");
        if (parts.size() == 1)
            continue;
        std::string message = kInvalidSyntax + CError::typed(item);
        std::string names;
        if (parts.size() > 2 || !expandRange(item, parts[0], parts[1], tagGenerated, names, message)) {
            CError::logError(printer, message, "", 1);
            return "";
        }
        item = names;
    }
    return join(items, ",");
}

bool CRangeExpander::isValidDigitSyntax(std::vector<std::string> &fields, const std::vector<std::string> &limits) {
    if (fields.size() != 2 && fields.size() != 3)
        return false;
    const std::size_t box = fields.size() - 2;
    const std::size_t bay = fields.size() - 1;
    for (std::size_t i = box; i <= bay; ++i) {
        if (!digitsOnly(fields[i]))
            return false;
        if (atoi_ex(fields[i]) > atoi_ex(limits[i])) {
            fields[i] = limits[i];
            if (i == box)
                fields[bay] = limits[bay];
        } else if (atoi_ex(fields[i]) < 1) {
            fields[i] = "0";
        }
    }
    return fields.size() == 2 || validPort(fields[0]);
}

bool CRangeExpander::increment(std::vector<std::string> &current, const std::vector<std::string> &end,
                               const std::vector<std::string> &limits, unsigned int index) {
    if (current.empty())
        return false;
    if (index == 9999)
        index = static_cast<unsigned int>(current.size() - 1);
    bool reached = true;
    for (std::size_t i = 0; i < current.size(); ++i)
        reached = reached && digit_compare(current[i], end[i]);
    if (reached)
        return false;
    if (atoi_ex(current[index]) < atoi_ex(limits[index])) {
        current[index] = successor(current[index]);
        return true;
    }
    if (index == 0)
        return false;
    current[index] = "0";
    return increment(current, end, limits, index - 1);
}
