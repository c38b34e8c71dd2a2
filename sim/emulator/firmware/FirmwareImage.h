#ifndef VEK_SIM_EMULATOR_FIRMWARE_FIRMWAREIMAGE_H
#define VEK_SIM_EMULATOR_FIRMWARE_FIRMWAREIMAGE_H

// The simulated devices' firmware image: a 64-byte header, then the payload.
//
//   offset  size  field
//        0     8  "VEKSIMFW"
//        8     1  device kind (FirmwareKind)
//        9     1  header version, 1
//       12     4  payload length, little-endian
//       16    24  model the image is for, NUL-padded ("" any model)
//       40    16  firmware version, NUL-padded
//       60     4  CRC-32 of the header (this field zero) and the payload
//
// Every emulated device that takes firmware checks an image this way, at
// its activating command.

#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

enum class FirmwareKind : std::uint8_t { Controller = 1, Drive = 2, Sep = 3, Backplane = 4, CacheModule = 5, Carrier = 6 };

constexpr std::size_t kFirmwareHeaderBytes = 64;

// The kind of a scenario's kind name ("controller", "drive", "sep",
// "backplane", "cachemodule", "carrier"); false for another name.
bool FirmwareKindNamed(const std::string& name, FirmwareKind& kind);

// An image of `size` bytes in all (a size below the header's is the
// header cut short); `corrupt` spoils one byte after the checksum is made.
std::vector<std::uint8_t> BuildFirmwareImage(FirmwareKind kind, const std::string& model, const std::string& version,
                                             std::uint32_t size, bool corrupt = false);

// The version an image carries for a device of that kind and model; false
// with the reason for a short, foreign, mismatched or damaged image.
bool ReadFirmwareImage(const std::vector<std::uint8_t>& image, FirmwareKind kind, const std::string& model,
                       std::string& version, std::string& reason);

class Host;

// Puts the scenario's `files` into the host's file tree.
void BuildFirmwareFiles(Host& host);

} // namespace Sim

#endif
