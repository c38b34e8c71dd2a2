#ifndef VEK_FOUNDATION_ZIP_H
#define VEK_FOUNDATION_ZIP_H

// Zip archives built in memory and written to any output stream, archive
// files read member by member, Adler-32 checksums and whole-stream zlib
// compression.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Containers.h"
#include "foundation/InputStream.h"
#include "foundation/OutputStream.h"

struct zlib_filefunc_def_s;

namespace Common {
namespace Compression {
class DeflatedMember;
}
} // namespace Common

namespace Common {
namespace Compression {

// A growable memory buffer standing in for the archive file, with the
// file-function table through which the zip library reads and writes it.
class _ZipInMemoryFile {
public:
    _ZipInMemoryFile();
    _ZipInMemoryFile(const _ZipInMemoryFile& other);
    _ZipInMemoryFile& operator=(const _ZipInMemoryFile&) = delete;
    virtual ~_ZipInMemoryFile();

    // The library's file functions over this buffer, built on first use.
    operator zlib_filefunc_def_s*();

    // Passes the content to the stream in one piece.
    void Write(Common::OutputStream& stream);
    // out becomes a copy of the content.
    void assign(std::string& out) const;

    const unsigned char* contents() const { return data; }
    std::uint32_t length() const { return size; }

private:
    friend struct MemoryFileCallbacks;

    unsigned char* data;
    std::uint32_t capacity;
    std::uint32_t position;  // all ones when there is no buffer yet
    std::uint32_t size;
    bool open;
    zlib_filefunc_def_s* fileFunctions;
};

Common::OutputStream& operator<<(Common::OutputStream& stream, _ZipInMemoryFile& file);

// Bytes for ZipWrite; the destination and its capacity for UnZipRead.
struct _ZipDataStream {
    _ZipDataStream(void* bytes, unsigned int count) : data(bytes), length(count) {}
    _ZipDataStream(const void* bytes, unsigned int count) : data(const_cast<void*>(bytes)), length(count) {}
    void* data;
    unsigned int length;
};

// A new archive in the memory file (or a file); null on failure.
void* ZipOpen(_ZipInMemoryFile& file);
void* ZipOpen(const char* path);
// Adds one deflated member. time is seconds since the epoch (the current
// time when null), stored as local time. A null zip does nothing. False
// when the member could not be written whole.
bool ZipWrite(void* zip, const char* name, const long* time, const _ZipDataStream& data);
// Ends a member deflated ahead and adds it as it is. False
// when it was not deflated whole or could not be written whole.
bool ZipWriteDeflated(void* zip, const char* name, const long* time, DeflatedMember& member);
// Writes the central directory and closes the archive.
void ZipClose(void* zip);

// One deflated member written in pieces as they come, with the count and
// Adler-32 of the bytes taken, so a member never has to be held whole.
class ZipMemberWriter : public Common::OutputStream {
public:
    // Opens the member as ZipWrite does; a null zip or a refused member
    // leaves the writer closed and every piece is dropped.
    ZipMemberWriter(void* zip, const char* name, const long* time);
    ~ZipMemberWriter() override;
    ZipMemberWriter(const ZipMemberWriter&) = delete;
    ZipMemberWriter& operator=(const ZipMemberWriter&) = delete;

    void Accept(const char* data, const unsigned int& length) override;
    // Ends the member; false when it was not opened or not written whole.
    bool Close();

    bool isOpen() const { return m_open; }
    std::uint32_t length() const { return m_length; }
    std::uint32_t checksum() const { return m_checksum; }

private:
    bool flush();

    void* m_zip;
    bool m_open;
    bool m_whole;
    std::uint32_t m_length;
    std::uint32_t m_checksum;
    std::vector<char> m_pending;
};

// An archive file or an archive in a memory file; null on failure.
void* UnZipOpen(const char* path);
void* UnZipOpen(_ZipInMemoryFile& file);
void UnZipClose(void* unzip);
// Finds the member named name and sets size to its uncompressed size. A
// name of two or more characters matches without regard to letter case, a
// shorter one exactly. False (size unchanged) when the member or the
// archive is missing.
bool UnZipTell(void* unzip, const char* name, unsigned long* size);
// Reads up to the buffer's capacity of the member named exactly name;
// reads nothing when it is missing.
void UnZipRead(void* unzip, const char* name, const _ZipDataStream& buffer);
// Reads the member named exactly name into the buffer; true only when the
// member fills the buffer exactly, ends there and passes its CRC.
bool UnZipReadExact(void* unzip, const char* name, const _ZipDataStream& buffer);
// Reads the member named exactly name into the buffer; true when it fills
// the buffer, whatever follows and whatever its CRC.
bool UnZipReadFull(void* unzip, const char* name, const _ZipDataStream& buffer);
// Names of all members in archive order; returns the library status that
// ended the walk (-100, the end of the list, when all went well).
int UnZipListFiles(void* unzip, Common::list<std::string>& names);

// Adler-32 of the bytes (1 for none).
std::uint32_t GenerateChecksum(unsigned char* data, unsigned int length);
// Adler-32 of a file; 0 when it cannot be opened, is empty or unreadable.
std::uint32_t GenerateChecksum(const char* path);

// Expands one zlib stream of at most 8 MiB of output and passes it to out
// in one piece; nothing is written on failure.
bool inflate(Common::shared_ptr<Common::InputStream> in, Common::shared_ptr<Common::OutputStream> out);
// Compresses all of in as one zlib stream, passing pieces of at most
// 64 KiB to out.
bool deflate(Common::shared_ptr<Common::InputStream> in, Common::shared_ptr<Common::OutputStream> out);

} // namespace Compression
} // namespace Common

#endif
