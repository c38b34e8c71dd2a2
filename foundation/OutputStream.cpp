/*
 * Sends text to memory, a file, standard output or the command log through one virtual call: both
 * << operators work out a length and hand the bytes to Accept. The memory stream holds its content
 * in two parts, the text already joined and a list of blocks written since, and the two together,
 * in that order, are the content. The file stream opens its target through a checking helper and
 * remembers the first error it meets.
 */
#include "foundation/OutputStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/DebugLogger.h"
#include "foundation/Paths.h"

namespace Common {

OutputStream::~OutputStream() {}

OutputStream& OutputStream::operator<<(const char* text) {
    if (text) {
        const unsigned int length = static_cast<unsigned int>(std::strlen(text));
        Accept(text, length);
    }
    return *this;
}

OutputStream& OutputStream::operator<<(const std::string& value) {
    const unsigned int length = static_cast<unsigned int>(value.size());
    Accept(value.data(), length);
    return *this;
}

DataBuffer::~DataBuffer() {}

OutputStreamToBuffer::OutputStreamToBuffer() : fill(0) {}

OutputStreamToBuffer::~OutputStreamToBuffer() {
    Clear();
}

void OutputStreamToBuffer::Accept(const char* data, const unsigned int& length) {
    if (chunks.empty()) {
        chunks.push_back(new char[BlockSize]);
        fill = 0;
    }
    unsigned int done = 0;
    while (done < length) {
        // Writing 10000 bytes to an empty stream copies 8192 into the first block and the other
        // 1808 into a second, leaving fill at 1808.
        unsigned int room = BlockSize - fill;
        unsigned int n = length - done < room ? length - done : room;
        std::memcpy(chunks.back() + fill, data + done, n);
        fill += n;
        done += n;
        // A full block gets a successor at once, so fill stays below BlockSize and room is never
        // 0. Collect, size and getSubStr rely on this: the last block holds fill bytes, and the
        // blocks before it are full.
        if (fill == BlockSize) {
            chunks.push_back(new char[BlockSize]);
            fill = 0;
        }
    }
}

void OutputStreamToBuffer::Collect() {
    if (chunks.empty())
        return;
    std::string joined;
    joined.reserve(size());
    joined = text;
    for (Common::list<char*>::iterator i = chunks.begin(); i != chunks.end(); ++i) {
        Common::list<char*>::iterator next = i;
        ++next;
        joined.append(*i, next == chunks.end() ? fill : BlockSize);
    }
    for (Common::list<char*>::iterator i = chunks.begin(); i != chunks.end(); ++i)
        delete[] *i;
    // The list must be emptied along with the blocks, or Clear and the destructor would delete
    // them a second time.
    chunks.clear();
    fill = 0;
    text.swap(joined);
}

const std::string* OutputStreamToBuffer::buffer() {
    Collect();
    return &text;
}

const char* OutputStreamToBuffer::c_str() {
    Collect();
    return text.c_str();
}

unsigned int OutputStreamToBuffer::size() const {
    std::size_t blocks = chunks.size();
    if (blocks == 0)
        return static_cast<unsigned int>(text.size());
    // With 100 bytes of collected text, three blocks and fill at 50, this gives 100 + 50 + 2 *
    // 8192 = 16534.
    return static_cast<unsigned int>(text.size() + fill + BlockSize * (blocks - 1));
}

void OutputStreamToBuffer::Clear() {
    for (Common::list<char*>::iterator i = chunks.begin(); i != chunks.end(); ++i)
        delete[] *i;
    chunks.clear();
    fill = 0;
    text.clear();
}

unsigned int OutputStreamToBuffer::getSubStr(unsigned int offset, char* dest, unsigned int length) const {
    if (!dest)
        return 0;
    std::memset(dest, ' ', length);
    if (offset >= size())
        return 0;
    unsigned int copied = 0;
    unsigned int position = 0;  // content offset of the current piece
    // The collected text first, then the blocks.
    auto take = [&](const char* piece, unsigned int pieceLength) {
        // Copies the part of one piece that lies in the wanted range. With 10 bytes of text, a
        // block holding 20, offset 8 and length 5, the text gives its last 2 bytes, offset moves
        // to 10, and the block gives its first 3.
        if (copied < length && offset < position + pieceLength) {
            unsigned int from = offset > position ? offset - position : 0;
            unsigned int n = pieceLength - from;
            if (n > length - copied)
                n = length - copied;
            std::memcpy(dest + copied, piece + from, n);
            copied += n;
            offset += n;
        }
        // Advances for skipped pieces too, since offset is measured from the start of the whole
        // content.
        position += pieceLength;
    };
    take(text.data(), static_cast<unsigned int>(text.size()));
    for (Common::list<char*>::const_iterator i = chunks.begin(); i != chunks.end(); ++i) {
        Common::list<char*>::const_iterator next = i;
        ++next;
        take(*i, next == chunks.end() ? fill : BlockSize);
    }
    return copied;
}

OutputStreamToFile::OutputStreamToFile(const char* name, const bool& append) : file(nullptr) {
    Open(name, append);
}

OutputStreamToFile::OutputStreamToFile(const bool& append) : file(nullptr) {
    std::string name = moduleName() + ".log";
    Open(name.c_str(), append);
}

OutputStreamToFile::~OutputStreamToFile() {
    Close();
}

namespace {

// Never through a link at the name; an existing file is written only when it
// is a regular file of the effective user with one name, so a link or a file
// planted by another user is neither followed nor emptied.
std::FILE* openOwnRegularFile(const char* name, bool append) {
    // Without blocking on a pipe at the name; a regular file never blocks.
    int fd = ::open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0), 0600);
    if (fd < 0)
        return nullptr;
    struct stat status;
    // The checks look at the open descriptor and not at the name, so they hold for the very file
    // that will be written. Truncation comes last, after the others have passed, which is why the
    // open does not use O_TRUNC: a refused file keeps its content.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        status.st_nlink != 1 || (!append && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With fdopen the mode "wb" does not truncate; ftruncate has already done that.
    std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

void OutputStreamToFile::Open(const char* name, const bool& append) {
    Close();
    // Reset after Close, so a failure in closing the previous file is not charged to the new one.
    error = 0;
    if (name)
        file = openOwnRegularFile(name, append);
}

void OutputStreamToFile::Accept(const char* data, const unsigned int& length) {
    if (!file)
        return;
    // Cleared first so that noteError cannot pick up a value left by some earlier call.
    errno = 0;
    if ((length > 0 && std::fwrite(data, 1, length, file) != length) || std::fflush(file) != 0)
        noteError();
}

void OutputStreamToFile::Close() {
    if (file) {
        errno = 0;
        if (std::fclose(file) != 0)
            noteError();
        file = nullptr;
    }
}

void OutputStreamToFile::noteError() {
    // Later failures are ignored, since the first one is closest to the cause.
    if (error == 0)
        error = errno != 0 ? errno : EIO;
}

void OutputStreamToConsole::Accept(const char* data, const unsigned int& length) {
    if (length > 0)
        std::fwrite(data, 1, length, stdout);
    std::fflush(stdout);
}

void OutputStreamToLog::Accept(const char* data, const unsigned int& length) {
    // A command-log message, the text its argument and never its format.
    std::string message(data ? data : "", data ? length : 0);
    DebugLogger::LogCommand("%s", message.c_str());
}

} // namespace Common
