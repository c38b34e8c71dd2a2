#ifndef VEK_CLI_COMMANDS_FILEIMAGE_H
#define VEK_CLI_COMMANDS_FILEIMAGE_H

// A whole firmware file held in memory for the flash command, with the
// recognition of the UFI container and its conversion to the raw image
// (its segments joined in table order).

#include <cstdint>
#include <string>

#include "cli/commands/StorageCLI.h"

class StorageCLI::FileImage {
public:
    // A missing or unreadable file, one whose size does not fit the 32-bit
    // size, or a failed allocation, leaves the image empty.
    explicit FileImage(const std::string& fileName);
    virtual ~FileImage();
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    virtual bool isInvariant() const;
    bool isUFI() const;
    // Replaces the bytes by the raw image; false leaves them unchanged.
    bool convertUFItoRAW();

    const unsigned char* data() const { return m_data; }
    std::uint32_t size() const { return m_size; }

private:
    std::uint32_t word(std::uint64_t offset) const;

    std::string m_fileName;
    unsigned char* m_data;
    std::uint32_t m_size;
};

#endif
