#include "sim/emulator/encryption/Sha256.h"

#include <cstdlib>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace Sim {

Sha256Digest Sha256(const std::uint8_t* data, std::size_t length) {
    Sha256Digest out{};
    unsigned int size = 0;
    // One call that cannot fail short of the library failing to start: no
    // digest is better than a wrong one.
    if (EVP_Digest(data, length, out.data(), &size, EVP_sha256(), nullptr) != 1 || size != out.size())
        std::abort();
    return out;
}

Sha256Digest Sha256(const std::string& text) {
    return Sha256(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool ConstantTimeEqual(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string DigestHex(const Sha256Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

} // namespace Sim
