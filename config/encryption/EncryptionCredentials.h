#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONCREDENTIALS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONCREDENTIALS_H

// Credentials the system draws itself: printable ASCII from the host's
// cryptographic random source, bounded so that a failing or biased source
// fails closed. Drawn texts live in wiped buffers.

#include <cstddef>
#include <string>

namespace EncryptionCredentials {

// A text wiped when it goes out of scope.
struct WipedText {
    std::string value;
    WipedText() = default;
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    ~WipedText();
};

// Characters 0x20..0x7E, each drawn uniformly; false (and `out` empty)
// when the source fails or the byte budget of the draw is spent.
bool DrawPrintable(std::size_t length, std::string& out);

// Twelve characters meeting the password rule, at most kPasswordDraws draws.
bool DrawPassword(std::string& out);

const std::size_t kKeyNameLength = 14;
const std::size_t kPasswordLength = 12;
const std::size_t kAnswerLength = 32;
const unsigned int kPasswordDraws = 64;
// Random bytes a draw may spend per character it yields.
const std::size_t kBytesPerCharacter = 16;

} // namespace EncryptionCredentials

#endif
