/*
 * Helpers for searching, comparing, splitting, joining and rewriting texts and lists of texts. The
 * list comparisons build on ContainsString, a linear search for an exact match, so their cost
 * grows with the product of both sizes. The functions share no state; ReplaceAll alone changes its
 * argument, the others return a new value.
 */
#include "common/StringListUtils.h"

#include "foundation/Conversion.h"

namespace VEKCOMMON {

namespace {

// The comma goes before every element but the first, so an empty list gives the empty text and a
// single element stands without a comma.
std::string join(const StringVector& list) {
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != 0)
            joined += ",";
        joined += list[static_cast<unsigned int>(i)];
    }
    return joined;
}

} // namespace

bool IsWhiteSpace(char c) { return c == '\t' || c == ' ' || c == '\n' || c == '\r'; }

void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement) {
    // An empty search text would match at every position without moving forward, and the loop
    // below would not end.
    if (find.empty())
        return;
    // Built anew in one pass: replacing in place would move the rest of a
    // long text once per match.
    std::string::size_type at = text.find(find);
    if (at == std::string::npos)
        return;
    std::string result;
    result.reserve(text.size());
    std::string::size_type from = 0;
    // The search runs on the original text, so inserted text is not searched again. Replacing "aa"
    // by "b" in "aaa" takes the match at 0, goes on from 2 and gives "ba".
    for (; at != std::string::npos; at = text.find(find, from)) {
        result.append(text, from, at - from);
        result += replacement;
        from = at + find.size();
    }
    result.append(text, from, std::string::npos);
    text.swap(result);
}

bool ContainsString(const StringVector& list, const std::string& text) {
    for (const std::string& element : list)
        if (element == text)
            return true;
    return false;
}

// The test for empty lists is needed because ContainsAll answers false for an empty first list;
// without it two empty lists would differ.
bool IsEqual(const StringVector& first, const StringVector& second) {
    return first.size() == second.size() && (first.empty() || ContainsAll(second, first));
}

bool ContainsAll(const StringVector& first, const StringVector& second) {
    if (first.empty())
        return false;
    for (const std::string& element : second)
        if (!ContainsString(first, element))
            return false;
    return true;
}

std::string ConvertStringListToString(std::vector<std::string>& list, const std::string&) {
    StringVector copy;
    copy.assign(list.begin(), list.end());
    return join(copy);
}

std::string ConvertVectorToString(const StringVector& list, const std::string&) { return join(list); }

// Only digits pass after trimming: "42" does, "-1" and "4.2" do not. The length is not limited, so
// a number may still be too large for an integer type.
bool isNumber(std::string text) {
    text = Common::Trim(text);
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Takes what lies between the first and the last quote: in x="ab" they are at 2 and 5, which gives
// ab. With fewer than two quotes the text comes back unchanged.
std::string TrimToString(const std::string& text) {
    const std::string::size_type first = text.find('"');
    const std::string::size_type last = text.rfind('"');
    if (first == std::string::npos || first == last)
        return text;
    return text.substr(first + 1, last - first - 1);
}

StringVector ConvertStringToVector(const std::string& text, const std::string& separator) {
    StringVector pieces;
    if (separator.empty()) {
        pieces.push_back(Common::Trim(text));
        return pieces;
    }
    std::string::size_type start = 0;
    for (std::string::size_type at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        pieces.push_back(Common::Trim(text.substr(start, at - start)));
    // The rest after the last separator is added even when empty, so n separators give n + 1
    // pieces: "a,,b" gives "a", "" and "b".
    pieces.push_back(Common::Trim(text.substr(start)));
    return pieces;
}

// Returns the elements of second that first lacks, in their order and with repeats: {a, b} and {b,
// c, c} give {c, c}. Swapping the arguments changes the result.
StringVector RemoveCommonElements(const StringVector& first, const StringVector& second) {
    StringVector left;
    for (const std::string& element : second)
        if (!ContainsString(first, element))
            left.push_back(element);
    return left;
}

} // namespace VEKCOMMON
