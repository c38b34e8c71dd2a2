#include "cli/commands/FileImage.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "foundation/RegularFile.h"

namespace {

const std::uint64_t kTableStart = 76;
const std::uint64_t kEntrySize = 20;
const std::uint64_t kTotalLengthAt = 56;
const std::uint64_t kCountAt = 68;
// The image's size is a 32-bit number.
const std::uint64_t kSizeLimit = 0xFFFFFFFFull;

// Closes the file on every way out.
struct FileCloser {
    std::FILE* file;
    ~FileCloser() {
        if (file != nullptr)
            std::fclose(file);
    }
};

} // namespace

StorageCLI::FileImage::FileImage(const std::string& fileName) : m_fileName(fileName), m_data(nullptr), m_size(0) {
    // Never through a link, and a pipe or device is no image: neither blocks.
    Common::FileReadResult opened;
    const int fd = Common::OpenRegularFile(fileName, opened);
    FileCloser closer{fd < 0 ? nullptr : ::fdopen(fd, "rb")};
    if (fd >= 0 && closer.file == nullptr)
        ::close(fd);
    if (closer.file == nullptr || std::fseek(closer.file, 0, SEEK_END) != 0)
        return;
    const long end = std::ftell(closer.file);
    if (end <= 0 || static_cast<unsigned long>(end) > kSizeLimit)
        return;
    const std::uint32_t length = static_cast<std::uint32_t>(end);
    unsigned char* buffer = new (std::nothrow) unsigned char[std::size_t(length) + 1];
    if (buffer == nullptr)
        return;
    std::memset(buffer, 0, std::size_t(length) + 1);
    if (std::fseek(closer.file, 0, SEEK_SET) != 0) {
        delete[] buffer;
        return;
    }
    m_size = static_cast<std::uint32_t>(std::fread(buffer, 1, length, closer.file));
    m_data = buffer;
}

StorageCLI::FileImage::~FileImage() { delete[] m_data; }

bool StorageCLI::FileImage::isInvariant() const { return !m_fileName.empty() && m_data != nullptr && m_size != 0; }

std::uint32_t StorageCLI::FileImage::word(std::uint64_t offset) const {
    return static_cast<std::uint32_t>(m_data[offset]) | static_cast<std::uint32_t>(m_data[offset + 1]) << 8 |
           static_cast<std::uint32_t>(m_data[offset + 2]) << 16 | static_cast<std::uint32_t>(m_data[offset + 3]) << 24;
}

bool StorageCLI::FileImage::isUFI() const {
    if (m_data == nullptr || m_size <= kTableStart || word(kTotalLengthAt) != m_size)
        return false;
    return kTableStart + kEntrySize * word(kCountAt) < m_size;
}

bool StorageCLI::FileImage::convertUFItoRAW() {
    if (!isUFI())
        return false;
    const std::uint32_t count = word(kCountAt);
    if (count == 0)
        return false;
    const std::uint64_t total = word(kTotalLengthAt);
    std::uint64_t rawSize = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = kTableStart + kEntrySize * i;
        const std::uint64_t offset = word(entry + 4);
        const std::uint64_t length = word(entry + 8);
        if (offset + length > total)
            return false;
        rawSize += length;
    }
    // Overlapping segments can add up past what the size holds.
    if (rawSize == 0 || rawSize > kSizeLimit)
        return false;
    unsigned char* raw = new (std::nothrow) unsigned char[rawSize];
    if (raw == nullptr)
        return false;
    std::uint64_t filled = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = kTableStart + kEntrySize * i;
        const std::uint64_t offset = word(entry + 4);
        std::uint64_t length = word(entry + 8);
        if (length > rawSize - filled)
            length = rawSize - filled;
        std::memcpy(raw + filled, m_data + offset, length);
        filled += length;
    }
    delete[] m_data;
    m_data = raw;
    m_size = static_cast<std::uint32_t>(rawSize);
    return true;
}
