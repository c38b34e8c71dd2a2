#include "cli/console/Base64Converter.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "foundation/AtomicFile.h"

namespace {

const std::string base64_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The whole file; false when it cannot be opened, is empty or cannot be read.
bool readWholeFile(const std::string& name, std::string& contents) {
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    contents = text.str();
    return !in.bad() && !contents.empty();
}

} // namespace

bool Base64Converter::is_base64(unsigned char c) { return std::isalnum(c) || c == '+' || c == '/'; }

std::string Base64Converter::base64_encode(const unsigned char* bytes, unsigned int length) const {
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    for (unsigned int i = 0; i < length; i += 3) {
        const unsigned int left = length - i;
        const unsigned int group = (bytes[i] << 16) | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        text += base64_chars[(group >> 18) & 0x3F];
        text += base64_chars[(group >> 12) & 0x3F];
        text += left > 1 ? base64_chars[(group >> 6) & 0x3F] : '=';
        text += left > 2 ? base64_chars[group & 0x3F] : '=';
    }
    return text;
}

std::string Base64Converter::base64_decode(const std::string& text) const {
    std::string bytes;
    unsigned int group = 0;
    int count = 0;
    for (unsigned char c : text) {
        if (c == '=' || !is_base64(c))
            break;
        group = (group << 6) | static_cast<unsigned int>(base64_chars.find(static_cast<char>(c)));
        if (++count == 4) {
            bytes += static_cast<char>((group >> 16) & 0xFF);
            bytes += static_cast<char>((group >> 8) & 0xFF);
            bytes += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // Two leftover characters give one byte, three give two, one gives none.
    if (count >= 2) {
        group <<= 6 * (4 - count);
        bytes += static_cast<char>((group >> 16) & 0xFF);
        if (count == 3)
            bytes += static_cast<char>((group >> 8) & 0xFF);
    }
    return bytes;
}

std::string Base64Converter::encodeStream(Common::OutputStreamToBuffer& buffer) const {
    if (buffer.empty())
        return "";
    return base64_encode(reinterpret_cast<const unsigned char*>(buffer.c_str()), buffer.size());
}

void Base64Converter::decodeFileToTarget(const std::string& source, const std::string& target) const {
    std::string text;
    std::string decoded;
    if (readWholeFile(source, text))
        decoded = base64_decode(text.substr(0, text.find('\0')));
    Common::WriteFileAtomically(target, decoded);
}

std::string Base64Converter::encodeFiletoString(const std::string& fileName) const {
    std::string contents;
    if (!readWholeFile(fileName, contents))
        return "";
    return base64_encode(reinterpret_cast<const unsigned char*>(contents.data()),
                         static_cast<unsigned int>(contents.size()));
}
