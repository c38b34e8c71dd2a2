#ifndef VEK_SIM_EMULATOR_ENCRYPTION_ENCRYPTIONSECRETS_H
#define VEK_SIM_EMULATOR_ENCRYPTION_ENCRYPTIONSECRETS_H

// How the emulated encryption engine keeps what it is told: passwords,
// names and answers only as salted digests, texts read from fixed fields
// and wiped once used.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Sim {

// Overwrites a text's characters, then empties it.
void WipeSecret(std::string& text);
// The text of a fixed field of `size` bytes, up to its first zero.
std::string FieldText(const std::uint8_t* field, std::size_t size);
// "salt:sha256(salt + text)".
std::string SaltedDigest(const std::string& salt, const std::string& text);
// The digest of a text under a new random salt.
std::string NewDigest(const std::string& text);
// Whether the text has the digest, compared in constant time.
bool MatchesDigest(const std::string& digest, const std::string& text);

} // namespace Sim

#endif
