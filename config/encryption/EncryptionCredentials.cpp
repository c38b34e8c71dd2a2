#include "config/encryption/EncryptionCredentials.h"

#include "config/encryption/Encryption.h"
#include "system/host/Seam.h"

namespace EncryptionCredentials {

namespace {
const std::size_t kChunk = 32;
}

WipedText::~WipedText() { Encryption::WipeText(value); }

bool DrawPrintable(std::size_t length, std::string& out) {
    Encryption::WipeText(out);
    out.reserve(length);
    unsigned char bytes[kChunk];
    std::size_t budget = length * kBytesPerCharacter;
    bool ok = true;
    while (out.size() < length) {
        if (budget < kChunk || !Core::SysMod::Host::host().RandomBytes(bytes, kChunk)) {
            ok = false;
            break;
        }
        budget -= kChunk;
        // The low seven bits are uniform over 0..127; 95 of them are kept.
        for (std::size_t i = 0; i < kChunk && out.size() < length; ++i) {
            const unsigned char c = bytes[i] & 0x7Fu;
            if (c >= 0x20 && c <= 0x7E)
                out.push_back(static_cast<char>(c));
        }
    }
    Encryption::Wipe(bytes, sizeof(bytes));
    if (!ok)
        Encryption::WipeText(out);
    return ok;
}

bool DrawPassword(std::string& out) {
    for (unsigned int draw = 0; draw < kPasswordDraws; ++draw) {
        if (!DrawPrintable(kPasswordLength, out))
            return false;
        if (Encryption::CheckPassword(out))
            return true;
    }
    Encryption::WipeText(out);
    return false;
}

} // namespace EncryptionCredentials
