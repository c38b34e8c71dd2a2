#ifndef VEK_FOUNDATION_DEFLATEDMEMBER_H
#define VEK_FOUNDATION_DEFLATEDMEMBER_H

// An archive member's text deflated ahead, away from the archive, with the
// settings the zip library uses for a member of its own: the bytes are the
// ones the library would write, so the member can be added to an archive
// later as it is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ByteBlocks.h"
#include "foundation/OutputStream.h"

namespace Common {
namespace Compression {

class DeflatedMember : public Common::OutputStream {
public:
    DeflatedMember();
    ~DeflatedMember() override;
    DeflatedMember(const DeflatedMember&) = delete;
    DeflatedMember& operator=(const DeflatedMember&) = delete;

    void Accept(const char* data, const unsigned int& length) override;
    // Ends the stream; false when it could not be deflated whole. Nothing
    // is taken afterwards.
    bool Close();

    // The text taken: its length, CRC-32 (the archive's) and Adler-32 (the
    // report checksum's).
    std::uint64_t length() const { return m_length; }
    std::uint32_t crc() const { return m_crc; }
    std::uint32_t checksum() const { return m_checksum; }

    // Whether the deflater took the text for text rather than binary, as
    // the archive's directory records it.
    bool looksLikeText() const;

    // The deflated bytes, in blocks.
    const std::vector<std::string>& blocks() const { return m_blocks.blocks(); }

private:
    struct Stream;

    void deflatePending();
    void run(const char* data, std::size_t length, bool finish);

    std::unique_ptr<Stream> m_stream;
    bool m_good;
    bool m_closed;
    std::uint64_t m_length;
    std::uint32_t m_crc;
    std::uint32_t m_checksum;
    std::string m_pending;
    Common::ByteBlocks m_blocks;
};

} // namespace Compression
} // namespace Common

#endif
