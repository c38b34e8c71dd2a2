#ifndef VEK_FOUNDATION_INPUTSTREAM_H
#define VEK_FOUNDATION_INPUTSTREAM_H

// Input streams: a file, standard input and an in-memory text, read in a
// stream-manipulator style:
//     stream << InputStream::readLine;  stream >> line;
// Without a manipulator set, >> reads the whole remaining input.

#include <cstdio>
#include <string>

#include "foundation/OutputStream.h"

namespace Common {

class InputStream {
public:
    typedef void (*Manipulator)(InputStream& stream, std::string& out);

    InputStream();
    virtual ~InputStream();

    virtual bool isOpen() = 0;
    virtual bool isEndOfStream() = 0;
    virtual void GetCharacter(std::string& out) = 0;
    virtual void GetLine(std::string& out) = 0;
    virtual void GetBuffer(std::string& out) = 0;

    static void readCharacter(InputStream& stream, std::string& out);
    static void readLine(InputStream& stream, std::string& out);
    static void readBuffer(InputStream& stream, std::string& out);

    // Makes the manipulator the current reader.
    InputStream& operator<<(Manipulator manipulator);
    // Reads with the current reader.
    InputStream& operator>>(std::string& out);

protected:
    Manipulator reader;
};

class InputStreamFromFile : public InputStream {
public:
    explicit InputStreamFromFile(const char* name);
    ~InputStreamFromFile() override;
    InputStreamFromFile(const InputStreamFromFile&) = delete;
    InputStreamFromFile& operator=(const InputStreamFromFile&) = delete;

    bool isOpen() override;
    // Not open, or a read has hit the end of the file.
    bool isEndOfStream() override;
    // One byte; empty at the end of the file.
    void GetCharacter(std::string& out) override;
    // Up to a line feed (dropped); carriage returns are dropped. At the end
    // of the stream out is left unchanged.
    void GetLine(std::string& out) override;
    // Everything from the current position to the end.
    void GetBuffer(std::string& out) override;
    // The last count bytes; out is unchanged when the file is shorter.
    void GetBufferFromEnd(long count, std::string& out);

private:
    std::FILE* file;
};

class InputStreamFromConsole : public InputStream {
public:
    bool isOpen() override;
    bool isEndOfStream() override;
    void GetCharacter(std::string& out) override;
    void GetLine(std::string& out) override;
    // Needs standard input to be a seekable file.
    void GetBuffer(std::string& out) override;
};

class InputStreamFromBuffer : public virtual DataBuffer, public virtual InputStream {
public:
    explicit InputStreamFromBuffer(const std::string& text);

    bool isOpen() override;
    // The remaining text is empty.
    bool isEndOfStream() override;
    void GetCharacter(std::string& out) override;
    // Up to a line feed; a carriage return right after the line feed is
    // dropped too.
    void GetLine(std::string& out) override;
    void GetBuffer(std::string& out) override;
};

} // namespace Common

#endif
