/*
 * Implements one reading interface over a C file, standard input and a text held in memory. The <<
 * operator stores a reader function and >> calls it; the supplied readers forward to the virtual
 * GetCharacter, GetLine or GetBuffer of the actual stream. The file and console classes share
 * helpers that work on a FILE pointer, whereas the buffer class consumes its text from the front.
 */
#include "foundation/InputStream.h"

namespace Common {

namespace {

void fileCharacter(std::FILE* file, std::string& out) {
    out.clear();
    // Kept as an int so that EOF stays distinct from the byte 255.
    int c = std::fgetc(file);
    if (c != EOF)
        out = static_cast<char>(c);
}

void fileLine(InputStream& stream, std::string& out) {
    // The end flag rises only after a read has hit the end, so a file holding "a\n" yields "a" and
    // then one empty line before this test is true.
    if (stream.isEndOfStream())
        return;
    out.clear();
    std::string c;
    for (;;) {
        stream.GetCharacter(c);
        if (c.empty() || c[0] == '\n')
            break;
        if (c[0] != '\r')
            out += c;
    }
}

// Appends everything up to the end of the file to out.
void fileRest(std::FILE* file, std::string& out) {
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.append(chunk, n);
}

// Measures the rest by seeking to the end and back: position 3 and end 10 give 7 bytes. A failed
// seek leaves out unchanged, and content is cut to what fread delivered.
void fileBuffer(std::FILE* file, std::string& out) {
    long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return;
    long end = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0 || end < position)
        return;
    std::string content(static_cast<std::size_t>(end - position), '\0');
    std::size_t n = content.empty() ? 0 : std::fread(&content[0], 1, content.size(), file);
    content.resize(n);
    out.swap(content);
}

} // namespace

InputStream::InputStream() : reader(readBuffer) {}

InputStream::~InputStream() {}

void InputStream::readCharacter(InputStream& stream, std::string& out) {
    stream.GetCharacter(out);
}

void InputStream::readLine(InputStream& stream, std::string& out) {
    stream.GetLine(out);
}

void InputStream::readBuffer(InputStream& stream, std::string& out) {
    stream.GetBuffer(out);
}

InputStream& InputStream::operator<<(Manipulator manipulator) {
    // A null manipulator is ignored, which keeps the reader set before it callable.
    if (manipulator)
        reader = manipulator;
    return *this;
}

InputStream& InputStream::operator>>(std::string& out) {
    reader(*this, out);
    return *this;
}

// A null name or a failed open leaves file null, which isEndOfStream() reports as the end, so the
// read methods return before touching it.
InputStreamFromFile::InputStreamFromFile(const char* name) : file(name ? std::fopen(name, "rb") : nullptr) {}

InputStreamFromFile::~InputStreamFromFile() {
    if (file)
        std::fclose(file);
}

bool InputStreamFromFile::isOpen() {
    return file != nullptr;
}

bool InputStreamFromFile::isEndOfStream() {
    return file == nullptr || std::feof(file) != 0;
}

void InputStreamFromFile::GetCharacter(std::string& out) {
    out.clear();
    if (isEndOfStream())
        return;
    fileCharacter(file, out);
}

void InputStreamFromFile::GetLine(std::string& out) {
    fileLine(*this, out);
}

void InputStreamFromFile::GetBuffer(std::string& out) {
    if (isEndOfStream())
        return;
    fileBuffer(file, out);
}

void InputStreamFromFile::GetBufferFromEnd(long count, std::string& out) {
    if (isEndOfStream() || count <= 0)
        return;
    // Counts back from the end whatever the current position is.
    if (std::fseek(file, -count, SEEK_END) != 0)
        return;
    std::string content;
    fileRest(file, content);
    out.swap(content);
}

bool InputStreamFromConsole::isOpen() {
    return true;
}

bool InputStreamFromConsole::isEndOfStream() {
    return std::feof(stdin) != 0;
}

void InputStreamFromConsole::GetCharacter(std::string& out) {
    fileCharacter(stdin, out);
}

void InputStreamFromConsole::GetLine(std::string& out) {
    fileLine(*this, out);
}

void InputStreamFromConsole::GetBuffer(std::string& out) {
    if (isEndOfStream())
        return;
    fileBuffer(stdin, out);
}

InputStreamFromBuffer::InputStreamFromBuffer(const std::string& content) {
    // The text member is inherited, so it is assigned here and not in an initialiser list.
    text = content;
}

bool InputStreamFromBuffer::isOpen() {
    return true;
}

bool InputStreamFromBuffer::isEndOfStream() {
    return text.empty();
}

void InputStreamFromBuffer::GetCharacter(std::string& out) {
    out.clear();
    if (text.empty())
        return;
    out = text.substr(0, 1);
    text.erase(0, 1);
}

void InputStreamFromBuffer::GetLine(std::string& out) {
    if (text.empty())
        return;
    std::string::size_type lf = text.find('\n');
    if (lf == std::string::npos) {
        out.swap(text);
        // After the swap text holds the caller's old content, which must not be read as input.
        text.clear();
        return;
    }
    out = text.substr(0, lf);
    // "a\n\rb" gives "a" and leaves "b".
    text.erase(0, lf + 1);
    if (!text.empty() && text[0] == '\r')
        text.erase(0, 1);
}

void InputStreamFromBuffer::GetBuffer(std::string& out) {
    if (text.empty())
        return;
    out.swap(text);
    text.clear();
}

} // namespace Common
