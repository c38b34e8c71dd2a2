#ifndef VEK_FOUNDATION_OUTPUTSTREAM_H
#define VEK_FOUNDATION_OUTPUTSTREAM_H

// Output streams: to a growing memory buffer, a file, the console and the
// command log.

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/Containers.h"

namespace Common {

class OutputStream {
public:
    virtual ~OutputStream();
    // Takes length bytes of data.
    virtual void Accept(const char* data, const unsigned int& length) = 0;

    // The text up to its terminating NUL (a null text writes nothing).
    OutputStream& operator<<(const char* text);
    // All characters of the string, embedded NULs included.
    OutputStream& operator<<(const std::string& text);
};

// The collected text of a memory stream.
class DataBuffer {
public:
    virtual ~DataBuffer();
    virtual void Collect() {}

protected:
    std::string text;
};

// Appends into fixed 8192-byte blocks; Collect joins them behind the text
// collected so far, so earlier content is copied once, when it is needed.
class OutputStreamToBuffer : public virtual OutputStream, public virtual DataBuffer {
public:
    static const unsigned int BlockSize = 8192;

    OutputStreamToBuffer();
    ~OutputStreamToBuffer() override;
    OutputStreamToBuffer(const OutputStreamToBuffer&) = delete;
    OutputStreamToBuffer& operator=(const OutputStreamToBuffer&) = delete;

    void Accept(const char* data, const unsigned int& length) override;
    void Collect() override;

    // The whole content (collects first).
    const std::string* buffer();
    const char* c_str();

    unsigned int size() const;
    bool empty() const { return size() == 0; }
    void Clear();

    // Fills dest with length blanks, then copies up to length bytes of the
    // content from offset; returns how many were copied.
    unsigned int getSubStr(unsigned int offset, char* dest, unsigned int length) const;

private:
    Common::list<char*> chunks;
    std::uint32_t fill;
};

class OutputStreamToFile : public OutputStream {
public:
    // Opens name for appending or truncating; a file that cannot be opened
    // leaves the stream closed. A link at the name is never followed, and an
    // existing file is written only when it is a regular file of the
    // effective user with a single link.
    OutputStreamToFile(const char* name, const bool& append);
    // The same on the module's log file in the working directory.
    explicit OutputStreamToFile(const bool& append);
    ~OutputStreamToFile() override;
    OutputStreamToFile(const OutputStreamToFile&) = delete;
    OutputStreamToFile& operator=(const OutputStreamToFile&) = delete;

    // Closes a file already open, then opens name.
    void Open(const char* name, const bool& append);
    // Writes and flushes at once; a closed stream swallows the bytes.
    void Accept(const char* data, const unsigned int& length) override;
    void Close();
    bool isOpen() const { return file != nullptr; }
    // The errno of the first write, flush or close that failed since the
    // last Open (EIO for a short write without one), or 0.
    int writeError() const { return error; }

private:
    void noteError();

    std::FILE* file;
    int error = 0;
};

// Standard output, flushed after every write.
class OutputStreamToConsole : public OutputStream {
public:
    void Accept(const char* data, const unsigned int& length) override;
};

// Each write becomes one command-log line, logged literally.
class OutputStreamToLog : public OutputStream {
public:
    void Accept(const char* data, const unsigned int& length) override;
};

} // namespace Common

#endif
