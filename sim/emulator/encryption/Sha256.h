#ifndef VEK_SIM_EMULATOR_ENCRYPTION_SHA256_H
#define VEK_SIM_EMULATOR_ENCRYPTION_SHA256_H

// SHA-256 for the simulated controller's stored passwords (libcrypto's), and
// a comparison whose time does not depend on where two digests differ.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Sim {

typedef std::array<std::uint8_t, 32> Sha256Digest;

Sha256Digest Sha256(const std::uint8_t* data, std::size_t length);
Sha256Digest Sha256(const std::string& text);

// Equal texts of equal length, compared over the whole length.
bool ConstantTimeEqual(const std::string& a, const std::string& b);

// Lower-case hexadecimal of a digest.
std::string DigestHex(const Sha256Digest& digest);

} // namespace Sim

#endif
