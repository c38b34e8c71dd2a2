/*
 * Keeps secrets as salted digests and checks typed texts against them. The salt stands in front of
 * the colon in each digest, so MatchesDigest can rebuild the candidate from the stored string
 * alone.
 */
#include "sim/emulator/encryption/EncryptionSecrets.h"

#include <random>

#include "sim/emulator/encryption/Sha256.h"

namespace Sim {

void WipeSecret(std::string& text) {
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing as dead
    // stores before the clear.
    volatile char* p = text.empty() ? nullptr : &text[0];
    for (std::size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    text.clear();
}

std::string FieldText(const std::uint8_t* field, std::size_t size) {
    std::size_t n = 0;
    while (n < size && field[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

std::string SaltedDigest(const std::string& salt, const std::string& text) {
    return salt + ":" + DigestHex(Sha256(salt + text));
}

std::string NewDigest(const std::string& text) {
    std::random_device random;
    static const char kHex[] = "0123456789abcdef";
    std::string salt;
    for (int i = 0; i < 16; ++i)
        salt.push_back(kHex[random() & 15]);
    return SaltedDigest(salt, text);
}

bool MatchesDigest(const std::string& digest, const std::string& text) {
    // Without a colon the whole string becomes the salt, and the longer candidate cannot match.
    const std::string salt = digest.substr(0, digest.find(':'));
    std::string candidate = SaltedDigest(salt, text);
    const bool same = ConstantTimeEqual(candidate, digest);
    WipeSecret(candidate);
    return same;
}

} // namespace Sim
