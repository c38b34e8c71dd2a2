/*
 * Compresses text into a raw deflate stream held in memory, while tracking the length, CRC-32 and
 * Adler-32 of the uncompressed input. Accept gathers small writes in m_pending and passes them on
 * through run, which appends the output to m_blocks. Close must be called to flush the rest and
 * end the stream.
 */
#include "foundation/DeflatedMember.h"

#include <cstring>

#include <zlib.h>

namespace Common {
namespace Compression {

namespace {
const std::size_t kPiece = 65536;
// The zip library's member stream: default level, raw, memory level 8.
const int kRawWindow = -MAX_WBITS;
const int kMemoryLevel = 8;
} // namespace

struct DeflatedMember::Stream {
    z_stream z;
};

DeflatedMember::DeflatedMember()
    : m_stream(new Stream), m_good(false), m_closed(false), m_length(0), m_crc(crc32(0L, Z_NULL, 0)),
      m_checksum(adler32(0L, Z_NULL, 0)) {
    // Null allocator fields make zlib use its own defaults; they must be set before deflateInit2.
    std::memset(&m_stream->z, 0, sizeof m_stream->z);
    m_good = deflateInit2(&m_stream->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindow, kMemoryLevel,
                          Z_DEFAULT_STRATEGY) == Z_OK;
}

// A stream that never started is refused by deflateEnd without harm.
DeflatedMember::~DeflatedMember() { deflateEnd(&m_stream->z); }

void DeflatedMember::Accept(const char* data, const unsigned int& length) {
    if (!m_good || m_closed || length == 0)
        return;
    m_length += length;
    const Bytef* bytes = reinterpret_cast<const Bytef*>(data);
    m_crc = static_cast<std::uint32_t>(crc32(m_crc, bytes, length));
    m_checksum = static_cast<std::uint32_t>(adler32(m_checksum, bytes, length));
    // Pending text goes first to keep the order: with 60000 bytes waiting, a write of 10000
    // deflates those and is then buffered itself.
    if (m_pending.size() + length > kPiece)
        deflatePending();
    if (length >= kPiece) {
        run(data, length, false);
        return;
    }
    if (m_pending.capacity() < kPiece)
        m_pending.reserve(kPiece);
    m_pending.append(data, length);
}

bool DeflatedMember::Close() {
    if (m_closed)
        return m_good;
    if (m_good) {
        deflatePending();
        run(nullptr, 0, true);
    }
    m_closed = true;
    std::string().swap(m_pending);
    m_blocks.settle();
    return m_good;
}

// zlib settles this while deflating, so ask after Close.
bool DeflatedMember::looksLikeText() const { return m_stream->z.data_type == Z_TEXT; }

void DeflatedMember::deflatePending() {
    if (m_pending.empty())
        return;
    run(m_pending.data(), m_pending.size(), false);
    m_pending.clear();
}

void DeflatedMember::run(const char* data, std::size_t length, bool finish) {
    if (!m_good)
        return;
    z_stream& z = m_stream->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(length);
    unsigned char out[kPiece];
    const int flush = finish ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
        z.next_out = out;
        z.avail_out = sizeof out;
        const int status = deflate(&z, flush);
        if (status == Z_STREAM_ERROR) {
            m_good = false;
            return;
        }
        m_blocks.append(out, sizeof out - z.avail_out);
        // A full output buffer may mean more is waiting, so the loop goes round again; finishing
        // lasts until Z_STREAM_END.
        if (finish ? status == Z_STREAM_END : (z.avail_out != 0 && z.avail_in == 0))
            return;
    }
}

} // namespace Compression
} // namespace Common
