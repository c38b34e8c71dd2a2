#ifndef VEK_COMMON_STRINGLISTUTILS_H
#define VEK_COMMON_STRINGLISTUTILS_H

// Small text and list helpers of the console program. None keeps state or
// fails; all comparisons are exact, byte for byte.

#include <string>
#include <vector>

#include "foundation/Vector.h"

namespace VEKCOMMON {

typedef Common::vector<std::string> StringVector;

// Tab, blank, line feed and carriage return.
bool IsWhiteSpace(char c);
// Every occurrence, left to right; the search resumes after each inserted
// replacement. An empty search text changes nothing.
void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement);
bool ContainsString(const StringVector& list, const std::string& text);
// Same size and every element of the first occurs in the second.
bool IsEqual(const StringVector& first, const StringVector& second);
// The first is not empty and holds every element of the second.
bool ContainsAll(const StringVector& first, const StringVector& second);
// Joined with ","; the separator argument is not read.
std::string ConvertStringListToString(std::vector<std::string>& list, const std::string& separator);
std::string ConvertVectorToString(const StringVector& list, const std::string& separator);
// Decimal digits only, after trimming; empty is false.
bool isNumber(std::string text);
// The text strictly between the first and the last double quote when they
// are two different ones, else the text unchanged.
std::string TrimToString(const std::string& text);
// Cut at every separator, each piece trimmed, empty pieces kept.
StringVector ConvertStringToVector(const std::string& text, const std::string& separator);
// The elements of the second, in order, that do not occur in the first.
StringVector RemoveCommonElements(const StringVector& first, const StringVector& second);

} // namespace VEKCOMMON

#endif
