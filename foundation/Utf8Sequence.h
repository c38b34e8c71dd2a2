#ifndef FOUNDATION_UTF8SEQUENCE_H
#define FOUNDATION_UTF8SEQUENCE_H

#include <cstddef>
#include <string>

namespace Common {

// The length of the well-formed UTF-8 sequence starting at `at` (1 for an
// ASCII byte), 0 when none starts there: no overlong forms, no surrogates,
// nothing past U+10FFFF, no sequence cut by the end of the text.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at);

} // namespace Common

#endif
