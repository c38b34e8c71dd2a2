/*
 * Writes and reads zip archives through minizip, on disk or in a growing memory buffer, and
 * compresses or expands whole streams with zlib. For a memory archive the library gets a table of
 * callbacks that work on a _ZipInMemoryFile, so the handles from ZipOpen and UnZipOpen are used
 * alike for a path or a buffer. ZipWrite and ZipWriteDeflated open, fill and close a member in one
 * call, while ZipMemberWriter keeps it open between calls. ZipClose must come last, since it
 * writes the directory that readers start from. Reading locates a member by name, opens it, reads
 * and closes it.
 */
#include "foundation/Zip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include <sys/mman.h>

#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include "foundation/DeflatedMember.h"
#include "foundation/host/Clock.h"

namespace Common {
namespace Compression {

namespace {
// Stands for no usable position: read, write and tell fail while it is set. Write refuses an end
// at or above it, so counting up never lands on it.
const std::uint32_t kNoPosition = 0xFFFFFFFFu;
const std::uint32_t kPage = 4096;

// The memory file keeps its bytes in pages of their own: growing moves the
// pages, never the bytes, so a large archive is not held twice while it
// grows, whatever the allocator holds around it. New pages read as zero.
unsigned char* mapPages(std::size_t length) {
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
}
unsigned char* growPages(unsigned char* data, std::size_t length, std::size_t grown) {
    void* p = mremap(data, length, grown, MREMAP_MAYMOVE);
    return p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
}
void unmapPages(unsigned char* data, std::size_t length) {
    if (data)
        munmap(data, length);
}
} // namespace

// The zip library's file contract over a _ZipInMemoryFile (the opaque value);
// the stream handle is the buffer pointer.
struct MemoryFileCallbacks {
    static _ZipInMemoryFile* self(voidpf opaque) { return static_cast<_ZipInMemoryFile*>(opaque); }

    static voidpf ZCALLBACK open(voidpf opaque, const char*, int mode) {
        _ZipInMemoryFile* f = self(opaque);
        if (!f)
            return nullptr;
        f->open = true;
        if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
            return f->data;
        if ((mode & ZLIB_FILEFUNC_MODE_EXISTING) != 0) {
            if (f->data)
                return f->data;
        } else if ((mode & ZLIB_FILEFUNC_MODE_CREATE) == 0) {
            return f->data;
        }
        // Creating, or opening for update when there is no data, starts over: the old pages go and
        // one zeroed page takes their place, since the returned handle must not be null even for
        // an empty file.
        unmapPages(f->data, f->capacity);
        f->data = mapPages(kPage);
        if (!f->data) {
            f->capacity = f->size = 0;
            f->position = kNoPosition;
            return nullptr;
        }
        f->capacity = kPage;
        f->position = 0;
        f->size = 0;
        return f->data;
    }

    static uLong ZCALLBACK read(voidpf opaque, voidpf stream, void* buffer, uLong n) {
        _ZipInMemoryFile* f = self(opaque);
        if (!f || !stream || !f->data)
            return 0;
        // All or nothing: with size 100 and position 90, a request for 20 bytes copies none and
        // leaves the position at 90.
        if (f->position == kNoPosition || static_cast<std::uint64_t>(f->position) + n > f->size)
            return 0;
        std::memcpy(buffer, f->data + f->position, n);
        f->position += static_cast<std::uint32_t>(n);
        return n;
    }

    static uLong ZCALLBACK write(voidpf opaque, voidpf stream, const void* buffer, uLong n) {
        _ZipInMemoryFile* f = self(opaque);
        if (!f || !stream || !f->data || f->position == kNoPosition)
            return 0;
        const std::uint64_t end = static_cast<std::uint64_t>(f->position) + n;
        if (end >= kNoPosition)
            return 0;
        if (end > f->capacity) {
            // Grows by whole pages and by at least one: from a capacity of 4096, an end of 5000
            // gives 8192, and an end of 8192 gives 12288, as an exact multiple gets a spare page.
            std::uint64_t grow = ((end - f->capacity) / kPage) * kPage + kPage;
            std::uint64_t newCapacity = f->capacity + grow;
            if (newCapacity >= kNoPosition)
                return 0;
            unsigned char* bigger = growPages(f->data, f->capacity, newCapacity);
            if (!bigger)
                return 0;
            // The pages may have moved, so the library's stream handle can now be an old address.
            // The callbacks only test it for null and reach the bytes through f->data.
            f->data = bigger;
            f->capacity = static_cast<std::uint32_t>(newCapacity);
        }
        std::memcpy(f->data + f->position, buffer, n);
        f->position = static_cast<std::uint32_t>(end);
        if (f->position > f->size)
            f->size = f->position;
        return n;
    }

    static long ZCALLBACK tell(voidpf opaque, voidpf stream) {
        _ZipInMemoryFile* f = self(opaque);
        if (!f || !stream || f->position == kNoPosition)
            return -1;
        return static_cast<long>(f->position);
    }

    static long ZCALLBACK seek(voidpf opaque, voidpf stream, uLong offset, int origin) {
        _ZipInMemoryFile* f = self(opaque);
        if (!f || !stream)
            return -1;
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            f->position = static_cast<std::uint32_t>(offset);
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            f->position = static_cast<std::uint32_t>(f->position + offset);
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            f->position = static_cast<std::uint32_t>(f->size - offset);
            break;
        default:
            break;
        }
        return 0;
    }

    static int ZCALLBACK close(voidpf opaque, voidpf) {
        // Only the flag changes: the bytes and their size stay, so a finished archive can still be
        // written out, copied or opened for reading.
        _ZipInMemoryFile* f = self(opaque);
        if (f)
            f->open = false;
        return 0;
    }

    static int ZCALLBACK error(voidpf, voidpf) { return 0; }
};

_ZipInMemoryFile::_ZipInMemoryFile()
    : data(nullptr), capacity(0), position(kNoPosition), size(0), open(false), fileFunctions(nullptr) {}

// A deep copy with pages of its own. The callback table is not copied, because its opaque pointer
// names the other object; the copy builds one when first asked. If no pages can be mapped, the
// copy stays empty.
_ZipInMemoryFile::_ZipInMemoryFile(const _ZipInMemoryFile& other)
    : data(nullptr), capacity(0), position(kNoPosition), size(0), open(false), fileFunctions(nullptr) {
    if (other.data) {
        data = mapPages(other.capacity);
        if (!data)
            return;
        std::memcpy(data, other.data, other.size);
        capacity = other.capacity;
        position = other.position;
        size = other.size;
    }
}

_ZipInMemoryFile::~_ZipInMemoryFile() {
    unmapPages(data, capacity);
    data = nullptr;
    capacity = 0;
    size = 0;
    position = kNoPosition;
    delete fileFunctions;
    fileFunctions = nullptr;
}

// Builds the callback table on first use and keeps it for the object's life. Its opaque pointer is
// this object, which must therefore stay alive and in place until the archive handles opened over
// it are closed.
_ZipInMemoryFile::operator zlib_filefunc_def_s*() {
    if (!fileFunctions) {
        fileFunctions = new zlib_filefunc_def();
        fileFunctions->zopen_file = &MemoryFileCallbacks::open;
        fileFunctions->zread_file = &MemoryFileCallbacks::read;
        fileFunctions->zwrite_file = &MemoryFileCallbacks::write;
        fileFunctions->ztell_file = &MemoryFileCallbacks::tell;
        fileFunctions->zseek_file = &MemoryFileCallbacks::seek;
        fileFunctions->zclose_file = &MemoryFileCallbacks::close;
        fileFunctions->zerror_file = &MemoryFileCallbacks::error;
        fileFunctions->opaque = this;
    }
    return fileFunctions;
}

void _ZipInMemoryFile::Write(Common::OutputStream& stream) {
    if (size != 0) {
        const unsigned int n = size;
        stream.Accept(reinterpret_cast<const char*>(data), n);
    }
}

void _ZipInMemoryFile::assign(std::string& out) const {
    if (size != 0)
        out.assign(reinterpret_cast<const char*>(data), size);
    else
        out.clear();
}

Common::OutputStream& operator<<(Common::OutputStream& stream, _ZipInMemoryFile& file) {
    file.Write(stream);
    return stream;
}

void* ZipOpen(_ZipInMemoryFile& file) {
    return zipOpen2("", APPEND_STATUS_CREATE, nullptr, static_cast<zlib_filefunc_def*>(file));
}

void* ZipOpen(const char* path) {
    return zipOpen(path, APPEND_STATUS_CREATE);
}

namespace {

// Pieces smaller than this are gathered before they reach the deflater.
const std::size_t kMemberPiece = 65536;

// A raw member's text attribute is the caller's: the library sets it only
// for the text it deflates itself.
bool openMember(void* zip, const char* name, const long* time, int raw = 0, bool text = false) {
    if (!zip)
        return false;
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.internal_fa = text ? Z_TEXT : 0;
    Host::Clock& clock = Host::clock();
    std::time_t when = time ? static_cast<std::time_t>(*time) : clock.Now();
    std::tm local;
    // Without a local time the date fields stay zero from the memset. The library takes tm_year as
    // years since 1900, so 124 means 2024.
    if (clock.LocalTime(when, local)) {
        info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
        info.tmz_date.tm_year = static_cast<uInt>(local.tm_year);
    }
    return zipOpenNewFileInZip2(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, raw) == ZIP_OK;
}

} // namespace

bool ZipWrite(void* zip, const char* name, const long* time, const _ZipDataStream& data) {
    if (!openMember(zip, name, time))
        return false;
    bool written = zipWriteInFileInZip(zip, data.data, data.length) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

bool ZipWriteDeflated(void* zip, const char* name, const long* time, DeflatedMember& member) {
    // Finishing the deflated data comes first: the text flag is taken from it when the entry is
    // opened, and its length and checksum when the entry is closed.
    const bool deflated = member.Close();
    if (!openMember(zip, name, time, 1, member.looksLikeText()))
        return false;
    bool written = deflated && member.length() <= std::numeric_limits<std::uint32_t>::max();
    for (const std::string& block : member.blocks())
        if (zipWriteInFileInZip(zip, block.data(), static_cast<unsigned int>(block.size())) != ZIP_OK)
            written = false;
    return zipCloseFileInZipRaw(zip, static_cast<uLong>(member.length()), member.crc()) == ZIP_OK && written;
}

// After a failed opening m_open is false, so Accept ignores its data and Close returns false.
// m_whole turns false at the first loss and stays so, which lets Close report a failure from an
// earlier Accept.
ZipMemberWriter::ZipMemberWriter(void* zip, const char* name, const long* time)
    : m_zip(zip), m_open(openMember(zip, name, time)), m_whole(true), m_length(0),
      m_checksum(GenerateChecksum(nullptr, 0)) {
    if (m_open)
        m_pending.reserve(kMemberPiece);
}

ZipMemberWriter::~ZipMemberWriter() { Close(); }

void ZipMemberWriter::Accept(const char* data, const unsigned int& length) {
    if (!m_open || length == 0)
        return;
    // The count is the member's 32-bit size field: a member past it is not whole.
    if (length > std::numeric_limits<std::uint32_t>::max() - m_length)
        m_whole = false;
    m_length += length;
    m_checksum = static_cast<std::uint32_t>(adler32(m_checksum, reinterpret_cast<const Bytef*>(data), length));
    // Waiting bytes go out first, which keeps the order. With 60000 waiting, a piece of 10000
    // would make 70000, over 65536, so the 60000 are flushed and the 10000 wait.
    if (m_pending.size() + length > kMemberPiece && !flush())
        m_whole = false;
    // A piece this large skips the buffer, which is empty by now: had anything been waiting, the
    // sum would have passed kMemberPiece and caused a flush.
    if (length >= kMemberPiece) {
        if (zipWriteInFileInZip(m_zip, data, length) != ZIP_OK)
            m_whole = false;
        return;
    }
    m_pending.insert(m_pending.end(), data, data + length);
}

bool ZipMemberWriter::flush() {
    if (m_pending.empty())
        return true;
    const bool written =
        zipWriteInFileInZip(m_zip, m_pending.data(), static_cast<unsigned int>(m_pending.size())) == ZIP_OK;
    m_pending.clear();
    return written;
}

bool ZipMemberWriter::Close() {
    if (!m_open)
        return false;
    // Cleared first, so a second Close, such as the destructor's after an explicit one, returns
    // false and leaves the archive alone. The member's result comes from the first call only.
    m_open = false;
    const bool flushed = flush();
    return zipCloseFileInZip(m_zip) == ZIP_OK && flushed && m_whole;
}

void ZipClose(void* zip) {
    if (zip)
        zipClose(zip, nullptr);
}

void* UnZipOpen(const char* path) {
    if (!path)
        return nullptr;
    return unzOpen(path);
}

void* UnZipOpen(_ZipInMemoryFile& file) {
    return unzOpen2("", static_cast<zlib_filefunc_def*>(file));
}

void UnZipClose(void* unzip) {
    if (unzip)
        unzClose(unzip);
}

namespace {
// The library's name comparisons: exact, or without regard to letter case.
const int kExactName = 1;
const int kAnyCaseName = 2;

bool locate(void* unzip, const char* name, int comparison = kExactName) {
    return unzip && name && unzLocateFile(unzip, name, comparison) == UNZ_OK;
}
} // namespace

bool UnZipTell(void* unzip, const char* name, unsigned long* size) {
    // The name's length picks the comparison: names of two or more
    // characters match without regard to case.
    if (!locate(unzip, name, name && std::strlen(name) >= 2 ? kAnyCaseName : kExactName))
        return false;
    unz_file_info info;
    if (unzGetCurrentFileInfo(unzip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (size)
        *size = info.uncompressed_size;
    return true;
}

// Reports nothing; a member that is not found leaves the buffer untouched. The name must match
// exactly here, while UnZipTell ignores case for names of two or more characters.
void UnZipRead(void* unzip, const char* name, const _ZipDataStream& buffer) {
    if (!locate(unzip, name) || !buffer.data)
        return;
    if (unzOpenCurrentFile(unzip) != UNZ_OK)
        return;
    unzReadCurrentFile(unzip, buffer.data, buffer.length);
    unzCloseCurrentFile(unzip);
}

namespace {
// Opens the member and reads it into the whole buffer, in pieces whose
// count the library's signed result can hold; false when it comes short.
bool fill(void* unzip, const char* name, const _ZipDataStream& buffer) {
    if (!locate(unzip, name) || !buffer.data || unzOpenCurrentFile(unzip) != UNZ_OK)
        return false;
    unsigned char* at = static_cast<unsigned char*>(buffer.data);
    // Each pass asks for at most 1073741824 bytes, so a buffer of 3000000000 takes at least three.
    // A read of 0 while bytes are left means the member was shorter than the buffer.
    for (unsigned int left = buffer.length; left != 0;) {
        const int read = unzReadCurrentFile(unzip, at, left < (1u << 30) ? left : (1u << 30));
        if (read <= 0)
            return false;
        at += read;
        left -= static_cast<unsigned int>(read);
    }
    // The member stays open: UnZipReadExact still has to probe behind the data, and both callers
    // close it.
    return true;
}
} // namespace

bool UnZipReadExact(void* unzip, const char* name, const _ZipDataStream& buffer) {
    char beyond = 0;
    // One more read must find the end: a 101-byte member fills a 100-byte buffer, but the probe
    // returns 1 and the result is false.
    const bool filled = fill(unzip, name, buffer) && unzReadCurrentFile(unzip, &beyond, 1) == 0;
    // The CRC is checked only once the member was read to its end.
    const int closed = unzCloseCurrentFile(unzip);
    return filled && closed == UNZ_OK;
}

bool UnZipReadFull(void* unzip, const char* name, const _ZipDataStream& buffer) {
    // A member longer than the buffer counts as filled here, unlike in UnZipReadExact.
    const bool filled = fill(unzip, name, buffer);
    unzCloseCurrentFile(unzip);
    return filled;
}

int UnZipListFiles(void* unzip, Common::list<std::string>& names) {
    names.clear();
    if (!unzip)
        return UNZ_PARAMERROR;
    int status = unzGoToFirstFile(unzip);
    if (status != UNZ_OK)
        return status;
    while (status == UNZ_OK) {
        char name[1024];
        unz_file_info info;
        status = unzGetCurrentFileInfo(unzip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        if (status != UNZ_OK)
            return status;
        // The library adds no terminator when a name fills the buffer, so a longer name is cut to
        // 1023 characters.
        name[sizeof name - 1] = '\0';
        names.push_back(name);
        status = unzGoToNextFile(unzip);
    }
    // A complete listing ends with UNZ_END_OF_LIST_OF_FILE, not UNZ_OK, from the step past the
    // last member.
    return status;
}

std::uint32_t GenerateChecksum(unsigned char* data, unsigned int length) {
    uLong sum = adler32(0L, Z_NULL, 0);
    if (data && length)
        sum = adler32(sum, data, length);
    return static_cast<std::uint32_t>(sum);
}

std::uint32_t GenerateChecksum(const char* path) {
    if (!path)
        return 0;
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    uLong sum = adler32(0L, Z_NULL, 0);
    std::vector<unsigned char> chunk(65536);
    std::size_t total = 0;
    std::size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) {
        sum = adler32(sum, chunk.data(), static_cast<uInt>(n));
        total += n;
    }
    std::fclose(f);
    // An empty file gives 0, as does a null path or a file that cannot be opened, whereas the
    // overload for memory gives 1, the adler32 starting value, for no data.
    return total == 0 ? 0 : static_cast<std::uint32_t>(sum);
}

namespace {
bool readAll(Common::shared_ptr<Common::InputStream>& in, std::string& out) {
    if (!in)
        return false;
    *in << Common::InputStream::readBuffer;
    *in >> out;
    return true;
}

const std::size_t kInflateLimit = 8388608;
const std::size_t kDeflatePiece = 65536;
const std::size_t kFeed = 1u << 20;
} // namespace

bool inflate(Common::shared_ptr<Common::InputStream> in, Common::shared_ptr<Common::OutputStream> out) {
    std::string input;
    if (!out || !readAll(in, input))
        return false;
    // The output must fit in kInflateLimit, 8 MiB: with Z_FINISH a longer result runs out of room,
    // the status is not Z_STREAM_END and the call fails. Nothing reaches out before the whole
    // stream is decoded.
    std::vector<unsigned char> buffer(kInflateLimit);
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK)
        return false;
    if (input.size() > std::numeric_limits<uInt>::max()) {
        inflateEnd(&zs);
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(&input[0]);
    zs.avail_in = static_cast<uInt>(input.size());
    zs.next_out = buffer.data();
    zs.avail_out = static_cast<uInt>(buffer.size());
    int status = ::inflate(&zs, Z_FINISH);
    std::size_t produced = zs.total_out;
    bool ok = status == Z_STREAM_END;
    if (inflateEnd(&zs) != Z_OK)
        ok = false;
    if (!ok)
        return false;
    const unsigned int n = static_cast<unsigned int>(produced);
    out->Accept(reinterpret_cast<const char*>(buffer.data()), n);
    return true;
}

bool deflate(Common::shared_ptr<Common::InputStream> in, Common::shared_ptr<Common::OutputStream> out) {
    std::string input;
    if (!out || !readAll(in, input))
        return false;
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    std::vector<unsigned char> piece(kDeflatePiece);
    std::size_t fed = 0;
    auto emit = [&]() {
        const unsigned int n = static_cast<unsigned int>(piece.size() - zs.avail_out);
        // Pieces go out as they are made, so a later failure can leave out holding the start of a
        // stream, unlike in inflate.
        if (n > 0)
            out->Accept(reinterpret_cast<const char*>(piece.data()), n);
    };
    int status = Z_OK;
    // While input remains.
    while (fed < input.size() || zs.avail_in > 0) {
        if (zs.avail_in == 0) {
            // Input goes in by at most 1 MiB, so the count fits avail_in: 2500000 bytes are fed as
            // 1048576, 1048576 and 402848.
            std::size_t n = input.size() - fed < kFeed ? input.size() - fed : kFeed;
            zs.next_in = reinterpret_cast<Bytef*>(&input[fed]);
            zs.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        zs.next_out = piece.data();
        zs.avail_out = static_cast<uInt>(piece.size());
        status = ::deflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_BUF_ERROR) {
            deflateEnd(&zs);
            return false;
        }
        emit();
    }
    // Then finishing.
    do {
        zs.next_out = piece.data();
        zs.avail_out = static_cast<uInt>(piece.size());
        // zlib may still hold data it took in without giving output. Z_OK means there is more to
        // come, so the loop runs on to Z_STREAM_END. Empty input comes straight here and still
        // yields a complete stream.
        status = ::deflate(&zs, Z_FINISH);
        if (status != Z_OK && status != Z_STREAM_END) {
            deflateEnd(&zs);
            return false;
        }
        emit();
    } while (status != Z_STREAM_END);
    return deflateEnd(&zs) == Z_OK;
}

} // namespace Compression
} // namespace Common
