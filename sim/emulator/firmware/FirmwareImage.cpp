/*
 * Builds and checks the image a device takes as new firmware: fixed fields in a 64-byte header,
 * then a payload. BuildFirmwareImage and ReadFirmwareImage share the offsets and checksum() below,
 * so a layout change has to reach both together. The reader stops at its first failed check with a
 * reason, and sets the version only once everything has passed. BuildFirmwareFiles uses the
 * builder to turn a scenario's file entries into files of the simulated host.
 */
#include "sim/emulator/firmware/FirmwareImage.h"

#include <cstring>
#include <zlib.h>

#include "sim/host/Host.h"

namespace Sim {

namespace {

// Eight characters without a terminating NUL, so sizeof kMagic is exactly the length copied and
// compared.
const char kMagic[8] = {'V', 'E', 'K', 'S', 'I', 'M', 'F', 'W'};
const std::size_t kKindAt = 8;
const std::size_t kHeaderVersionAt = 9;
const std::size_t kLengthAt = 12;
const std::size_t kModelAt = 16;
const std::size_t kModelBytes = 24;
const std::size_t kVersionAt = 40;
const std::size_t kVersionBytes = 16;
const std::size_t kCrcAt = 60;

const struct {
    const char* name;
    FirmwareKind kind;
} kKinds[] = {
    {"controller", FirmwareKind::Controller},
    {"drive", FirmwareKind::Drive},
    {"sep", FirmwareKind::Sep},
    {"backplane", FirmwareKind::Backplane},
    {"cachemodule", FirmwareKind::CacheModule},
    {"carrier", FirmwareKind::Carrier},
};

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// Longer text is cut to the field; shorter text relies on the image having been zero-filled for
// its padding. Text that fills the field leaves no NUL, which getText allows for.
void putText(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size, const std::string& text) {
    std::memcpy(bytes.data() + at, text.data(), std::min(size, text.size()));
}

// Without a NUL in the field, find gives npos and substr keeps all `size` characters.
std::string getText(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes.data() + at), size);
    return text.substr(0, text.find('\0'));
}

// CRC-32 of the image with its checksum field read as zero.
std::uint32_t checksum(const std::vector<std::uint8_t>& image) {
    // Feeding zeros in place of the stored field gives the same result before the CRC is written
    // and when it is read back.
    const std::uint8_t zero[4] = {0, 0, 0, 0};
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, image.data(), static_cast<uInt>(kCrcAt));
    crc = crc32(crc, zero, 4);
    // The image must hold a whole header, or this subtraction wraps; both callers make sure of
    // that first.
    const std::size_t rest = image.size() - kFirmwareHeaderBytes;
    if (rest != 0)
        crc = crc32(crc, image.data() + kFirmwareHeaderBytes, static_cast<uInt>(rest));
    return static_cast<std::uint32_t>(crc);
}

} // namespace

bool FirmwareKindNamed(const std::string& name, FirmwareKind& kind) {
    for (const auto& row : kKinds)
        if (name == row.name) {
            kind = row.kind;
            return true;
        }
    return false;
}

std::vector<std::uint8_t> BuildFirmwareImage(FirmwareKind kind, const std::string& model, const std::string& version,
                                             std::uint32_t size, bool corrupt) {
    // The header is always written whole, even for a smaller `size`, and cut at the end. With size
    // 10, total is 64 and the payload length 0; the final resize leaves 10 bytes, which
    // ReadFirmwareImage refuses as too short.
    const std::size_t total = std::max<std::size_t>(size, kFirmwareHeaderBytes);
    std::vector<std::uint8_t> image(total, 0);
    std::memcpy(image.data(), kMagic, sizeof kMagic);
    image[kKindAt] = static_cast<std::uint8_t>(kind);
    image[kHeaderVersionAt] = 1;
    put32(image, kLengthAt, static_cast<std::uint32_t>(total - kFirmwareHeaderBytes));
    putText(image, kModelAt, kModelBytes, model);
    putText(image, kVersionAt, kVersionBytes, version);
    // A payload that is not all zeros, so a lost or misplaced segment shows.
    for (std::size_t i = kFirmwareHeaderBytes; i < total; ++i)
        image[i] = static_cast<std::uint8_t>((i * 131u + 7u) & 0xFF);
    // Must come after every other field and the payload are in place, since the CRC covers them.
    put32(image, kCrcAt, checksum(image));
    // With no payload the last byte is the CRC's own top byte, so the mismatch shows either way.
    if (corrupt)
        image[total - 1] ^= 0x5A;
    image.resize(size);
    return image;
}

bool ReadFirmwareImage(const std::vector<std::uint8_t>& image, FirmwareKind kind, const std::string& model,
                       std::string& version, std::string& reason) {
    // The size test comes first because the reads and subtractions below need 64 bytes.
    if (image.size() < kFirmwareHeaderBytes || std::memcmp(image.data(), kMagic, sizeof kMagic) != 0) {
        reason = "not a firmware image";
        return false;
    }
    if (get32(image, kLengthAt) != image.size() - kFirmwareHeaderBytes) {
        reason = "length does not match";
        return false;
    }
    if (get32(image, kCrcAt) != checksum(image)) {
        reason = "checksum does not match";
        return false;
    }
    if (image[kKindAt] != static_cast<std::uint8_t>(kind)) {
        reason = "image for another kind of device";
        return false;
    }
    const std::string target = getText(image, kModelAt, kModelBytes);
    if (!target.empty() && target != model) {
        reason = "image for model " + target;
        return false;
    }
    version = getText(image, kVersionAt, kVersionBytes);
    return true;
}

void BuildFirmwareFiles(Host& host) {
    for (const FirmwareFile& file : host.Model().files) {
        FirmwareKind kind = FirmwareKind::Controller;
        const std::string& path = file.path;
        // Entries with a relative path, a "/.." anywhere in it or an unknown kind are skipped
        // without an error.
        if (path.empty() || path[0] != '/' || path.find("/..") != std::string::npos || !FirmwareKindNamed(file.kind, kind))
            continue;
        const std::vector<std::uint8_t> image = BuildFirmwareImage(kind, file.model, file.version, file.size, file.corrupt);
        host.AddFile(path, std::string(image.begin(), image.end()), 0644);
    }
}

} // namespace Sim
