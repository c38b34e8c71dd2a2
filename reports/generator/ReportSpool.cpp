#include "reports/generator/ReportSpool.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <zlib.h>

#include "foundation/ByteBlocks.h"

namespace VEKSDL_PRIVATE {

namespace {
const std::size_t kChunk = 65536;
// The spool is read back only here: a fast level (as fast as the fastest
// on report text, and smaller) and a raw stream (no Adler-32 on either
// side) serve it.
const int kSpoolLevel = 3;
const int kRawWindow = -15;
const int kMemoryLevel = 8;
// Gathered pieces waiting for the deflater, at most.
const std::size_t kWaiting = 8;
} // namespace

// Deflating runs on a thread of its own while the report is built: the
// forms hand their gathered pieces over and go on, and each form's pieces
// are deflated in the order they came. The thread ends when the forms are
// first read back (or the spool goes) and starts again if more is written.
class ReportSpool::Deflater {
public:
    ~Deflater() { drain(); }

    // Takes the piece for the form, leaving an empty buffer in its place.
    void hand(Form& form, std::string& piece);
    // Returns when every piece handed over is deflated; the thread ends.
    void drain();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_waiting;
    std::condition_variable m_room;
    std::deque<std::pair<Form*, std::string> > m_queue;
    std::vector<std::string> m_spares;
    std::thread m_thread;
    bool m_running = false;
    bool m_stopping = false;
};

// One form: a deflate stream into memory, and an inflate stream reading it
// back from wherever the last piece ended.
class ReportSpool::Form : public Common::OutputStream {
public:
    explicit Form(Deflater& deflater) : m_deflater(deflater) {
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
            handPending();
        if (m_pending.capacity() < kChunk)
            m_pending.reserve(kChunk);
        m_pending.append(data, length);
        if (m_pending.size() >= kChunk)
            handPending();
    }

    // Deflates a piece the deflater's thread handed on.
    void deflateHanded(const std::string& piece) { deflateBytes(piece.data(), piece.size()); }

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
    void handPending() {
        if (!m_pending.empty())
            m_deflater.hand(*this, m_pending);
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
            m_blocks.append(out, sizeof out - m_deflate.avail_out);
        } while (m_deflate.avail_out == 0 || (flush == Z_FINISH && m_deflate.avail_in != 0));
    }

    // The deflate stream is ended before the first read.
    bool finish() {
        if (!m_good)
            return false;
        if (!m_finished) {
            m_deflater.drain();
            deflatePending();
            std::string().swap(m_pending);
            m_deflate.next_in = nullptr;
            m_deflate.avail_in = 0;
            run(Z_FINISH);
            m_finished = true;
            m_blocks.settle();
        }
        return m_good;
    }

    // The next block for the inflater once it has taken the last one.
    void feed() {
        std::vector<std::string>& blocks = m_blocks.blocks();
        if (m_inflate.avail_in != 0 || m_nextBlock >= blocks.size())
            return;
        std::string& block = blocks[m_nextBlock++];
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

    Deflater& m_deflater;
    z_stream m_deflate;
    z_stream m_inflate;
    // Cleared by the deflater's thread when a stream fails.
    std::atomic<bool> m_good{false};
    bool m_finished = false;
    bool m_reading = false;
    std::uint64_t m_written = 0;
    std::uint64_t m_readAt = 0;
    std::string m_pending;
    Common::ByteBlocks m_blocks;
    std::size_t m_nextBlock = 0;
    std::vector<char> m_chunk;
};

void ReportSpool::Deflater::hand(Form& form, std::string& piece) {
    std::string spare;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_running) {
            m_stopping = false;
            try {
                m_thread = std::thread(&Deflater::run, this);
                m_running = true;
            } catch (...) {
            }
        }
        if (m_running) {
            m_room.wait(lock, [this] { return m_queue.size() < kWaiting; });
            if (!m_spares.empty()) {
                spare.swap(m_spares.back());
                m_spares.pop_back();
            }
            m_queue.emplace_back(&form, std::string());
            m_queue.back().second.swap(piece);
            piece.swap(spare);
            m_waiting.notify_one();
            return;
        }
    }
    // Without a thread the piece is deflated here.
    form.deflateHanded(piece);
    piece.clear();
}

void ReportSpool::Deflater::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_waiting.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty())
            return;
        // The piece stays queued while it is deflated, so a drain waits for it.
        Form* form = m_queue.front().first;
        std::string piece;
        piece.swap(m_queue.front().second);
        lock.unlock();
        form->deflateHanded(piece);
        piece.clear();
        lock.lock();
        m_queue.pop_front();
        if (m_spares.size() < kWaiting)
            m_spares.push_back(std::move(piece));
        m_room.notify_all();
    }
}

void ReportSpool::Deflater::drain() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running)
            return;
        m_stopping = true;
        m_running = false;
        ending.swap(m_thread);
    }
    m_waiting.notify_all();
    ending.join();
}

ReportSpool::ReportSpool() : m_deflater(new Deflater) {
    for (std::unique_ptr<Form>& form : m_forms)
        form.reset(new Form(*m_deflater));
}

// The thread is done with the forms before they go.
ReportSpool::~ReportSpool() { m_deflater->drain(); }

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
