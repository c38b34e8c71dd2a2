#ifndef VEK_CLI_CONSOLE_BASE64CONVERTER_H
#define VEK_CLI_CONSOLE_BASE64CONVERTER_H

// Bytes to standard Base64 text with "=" padding and no line breaks, and
// back. Decoding stops at the first "=" or character outside the alphabet.

#include <string>

#include "foundation/OutputStream.h"

class Base64Converter {
public:
    static bool is_base64(unsigned char c);
    std::string base64_encode(const unsigned char* bytes, unsigned int length) const;
    std::string base64_decode(const std::string& text) const;
    // Everything the buffer collected; "" for an empty one.
    std::string encodeStream(Common::OutputStreamToBuffer& buffer) const;
    // The target is written whole or not at all, replacing what was there;
    // it is empty when the source cannot be read or is empty.
    void decodeFileToTarget(const std::string& source, const std::string& target) const;
    // "" when the file cannot be opened, is empty or cannot be read.
    std::string encodeFiletoString(const std::string& fileName) const;
};

#endif
