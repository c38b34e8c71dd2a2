#include "reports/generator/ReportSpool.h"

#include <cstring>
#include <vector>

#include <zlib.h>

namespace VEKSDL_PRIVATE {

namespace {
const std::size_t kChunk = 65536;
// The deflated text is kept in blocks of this size: it grows without
// copies and without a doubled capacity.
const std::size_t kBlock = 1 << 20;
// The spool is read back only here: a fast level (as fast as the fastest
// on report text, and smaller) and a raw stream (no Adler-32 on either
// side) serve it.
const int kSpoolLevel = 3;
const int kRawWindow = -15;
const int kMemoryLevel = 8;
} // namespace

// One form: a deflate stream into memory, and an inflate stream reading it
// back from wherever the last piece ended.
class ReportSpool::Form : public Common::OutputStream {
public:
    Form() {
        std::memset(&m_deflate, 0, sizeof m_deflate);
        std::memset(&m_inflate, 0, sizeof m_inflate);
        m_good =
            deflateInit2(&m_deflate, kSpoolLevel, Z_DEFLATED, kRawWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Form() override {
        deflateEnd(&m_deflate);
        if (m_reading)
            inflateEnd(&m_inflate);
    }

    // Small pieces are gathered so the deflater sees large ones.
    void Accept(const char* data, const unsigned int& length) override {
        if (!m_good || m_finished || length == 0)
            return;
        m_written += length;
        if (m_pending.size() + length > kChunk)
            deflatePending();
        if (length >= kChunk) {
            deflateBytes(data, length);
            return;
        }
        if (m_pending.capacity() < kChunk)
            m_pending.reserve(kChunk);
        m_pending.append(data, length);
    }

    std::uint64_t written() const { return m_written; }

    bool write(const Piece& piece, Common::OutputStream& out) {
        if (!finish() || piece.start + piece.length > m_written)
            return false;
        if (!m_reading || piece.start < m_readAt) {
            if (!restart())
                return false;
        }
        // One buffer serves every piece read back.
        if (m_chunk.empty())
            m_chunk.resize(kChunk);
        char* const chunk = m_chunk.data();
        // Skips to the piece, then passes it on.
        while (m_readAt < piece.start + piece.length) {
            const std::uint64_t want =
                m_readAt < piece.start ? piece.start - m_readAt : piece.start + piece.length - m_readAt;
            const unsigned int n = want < kChunk ? static_cast<unsigned int>(want) : static_cast<unsigned int>(kChunk);
            const unsigned int got = read(chunk, n);
            if (got == 0)
                return false;
            if (m_readAt >= piece.start)
                out.Accept(chunk, got);
            m_readAt += got;
        }
        return true;
    }

private:
    void deflateBytes(const char* data, std::size_t length) {
        m_deflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        m_deflate.avail_in = static_cast<uInt>(length);
        run(Z_NO_FLUSH);
    }
    void deflatePending() {
        if (m_pending.empty())
            return;
        deflateBytes(m_pending.data(), m_pending.size());
        m_pending.clear();
    }

    void run(int flush) {
        unsigned char out[kChunk];
        do {
            m_deflate.next_out = out;
            m_deflate.avail_out = sizeof out;
            const int status = deflate(&m_deflate, flush);
            if (status == Z_STREAM_ERROR) {
                m_good = false;
                return;
            }
            store(out, sizeof out - m_deflate.avail_out);
        } while (m_deflate.avail_out == 0 || (flush == Z_FINISH && m_deflate.avail_in != 0));
    }

    // The deflate stream is ended before the first read.
    bool finish() {
        if (!m_good)
            return false;
        if (!m_finished) {
            deflatePending();
            std::string().swap(m_pending);
            m_deflate.next_in = nullptr;
            m_deflate.avail_in = 0;
            run(Z_FINISH);
            m_finished = true;
            // Nothing is appended any more: the last block's slack goes.
            if (!m_blocks.empty())
                m_blocks.back().shrink_to_fit();
        }
        return m_good;
    }

    void store(const unsigned char* data, std::size_t length) {
        while (length > 0) {
            if (m_blocks.empty() || m_blocks.back().size() == kBlock) {
                m_blocks.emplace_back();
                m_blocks.back().reserve(kBlock);
            }
            std::string& last = m_blocks.back();
            const std::size_t take = length < kBlock - last.size() ? length : kBlock - last.size();
            last.append(reinterpret_cast<const char*>(data), take);
            data += take;
            length -= take;
        }
    }

    // The next block for the inflater once it has taken the last one.
    void feed() {
        if (m_inflate.avail_in != 0 || m_nextBlock >= m_blocks.size())
            return;
        std::string& block = m_blocks[m_nextBlock++];
        m_inflate.next_in = reinterpret_cast<Bytef*>(&block[0]);
        m_inflate.avail_in = static_cast<uInt>(block.size());
    }

    bool restart() {
        if (m_reading)
            inflateEnd(&m_inflate);
        std::memset(&m_inflate, 0, sizeof m_inflate);
        m_reading = inflateInit2(&m_inflate, kRawWindow) == Z_OK;
        m_nextBlock = 0;
        m_readAt = 0;
        return m_reading;
    }

    unsigned int read(char* into, unsigned int n) {
        m_inflate.next_out = reinterpret_cast<Bytef*>(into);
        m_inflate.avail_out = n;
        while (m_inflate.avail_out != 0) {
            feed();
            const int status = inflate(&m_inflate, Z_NO_FLUSH);
            if (status != Z_OK)
                break;
        }
        return n - m_inflate.avail_out;
    }

    z_stream m_deflate;
    z_stream m_inflate;
    bool m_good = false;
    bool m_finished = false;
    bool m_reading = false;
    std::uint64_t m_written = 0;
    std::uint64_t m_readAt = 0;
    std::string m_pending;
    std::vector<std::string> m_blocks;
    std::size_t m_nextBlock = 0;
    std::vector<char> m_chunk;
};

ReportSpool::ReportSpool() {
    for (std::unique_ptr<Form>& form : m_forms)
        form.reset(new Form);
}

ReportSpool::~ReportSpool() {}

Common::OutputStream& ReportSpool::begin(SpooledForm form, Piece& piece) {
    piece.start = m_forms[form]->written();
    piece.length = 0;
    return *m_forms[form];
}

void ReportSpool::end(SpooledForm form, Piece& piece) { piece.length = m_forms[form]->written() - piece.start; }

bool ReportSpool::write(SpooledForm form, const Piece& piece, Common::OutputStream& out) {
    return piece.length == 0 || m_forms[form]->write(piece, out);
}

} // namespace VEKSDL_PRIVATE
