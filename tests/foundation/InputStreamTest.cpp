/*
 * Checks how input streams over a file, a memory buffer and standard input hand out lines, single
 * characters and whole remainders. A manipulator sent with << selects the reading mode, which
 * holds for the following >> reads until another is sent. The modes share one read position, so a
 * test can switch midway and expect reading to go on where it stopped. At the end, a line or
 * buffer read leaves the target string as it was, while a character read empties it.
 */
#include "foundation/InputStream.h"
#include "tests/foundation/TempDirTest.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using Common::InputStream;

typedef TempDirTest InputFile;

TEST_F(InputFile, LinesDropCarriageReturns) {
    Common::InputStreamFromFile in(write("l.txt", "ab\r\ncd").c_str());
    ASSERT_TRUE(in.isOpen());
    std::string line = "old";
    in << InputStream::readLine;
    in >> line;
    EXPECT_EQ(line, "ab");
    in >> line;
    EXPECT_EQ(line, "cd");
    // The last line has no line end, so reading it already ran into the end of the file.
    EXPECT_TRUE(in.isEndOfStream());
    line = "kept";
    in >> line;
    EXPECT_EQ(line, "kept");
}

TEST_F(InputFile, CharactersUntilEnd) {
    Common::InputStreamFromFile in(write("c.bin", std::string("x\xff", 2)).c_str());
    std::string c;
    in << InputStream::readCharacter;
    in >> c;
    EXPECT_EQ(c, "x");
    in >> c;
    EXPECT_EQ(c, "\xff");  // a 0xFF byte is a character, not the end
    // The last character has been read, but the end is reported only after a further read finds
    // nothing.
    EXPECT_FALSE(in.isEndOfStream());
    in >> c;
    EXPECT_EQ(c, "");
    EXPECT_TRUE(in.isEndOfStream());
    c = "z";
    in >> c;
    EXPECT_EQ(c, "");
}

TEST_F(InputFile, WholeBufferByDefaultAndFromEnd) {
    std::string content("0123456789", 10);
    std::string path = write("b.bin", content);
    {
        Common::InputStreamFromFile in(path.c_str());
        std::string first, rest;
        in << InputStream::readCharacter;
        in >> first;
        in << InputStream::readBuffer;
        in >> rest;
        // The buffer read takes what the character read left: "0" and then "123456789".
        EXPECT_EQ(first + rest, content);
    }
    {
        Common::InputStreamFromFile in(path.c_str());
        std::string all;
        in >> all;  // no manipulator set: the whole input
        EXPECT_EQ(all, content);
    }
    {
        Common::InputStreamFromFile in(path.c_str());
        std::string tail = "unchanged";
        // The count runs back from the end of the file. Zero and negative counts leave the target
        // alone.
        in.GetBufferFromEnd(5, tail);
        EXPECT_EQ(tail, "56789");
        in.GetBufferFromEnd(0, tail);
        EXPECT_EQ(tail, "56789");
        in.GetBufferFromEnd(-3, tail);
        EXPECT_EQ(tail, "56789");
    }
    {
        Common::InputStreamFromFile in(write("s.bin", "abc").c_str());
        std::string tail = "unchanged";
        // Asking for more than the three bytes there are gives nothing at all, not a shorter tail;
        // asking for exactly three gives the whole file.
        in.GetBufferFromEnd(5, tail);
        EXPECT_EQ(tail, "unchanged");
        in.GetBufferFromEnd(3, tail);
        EXPECT_EQ(tail, "abc");
    }
}

TEST_F(InputFile, MissingFileIsAtEnd) {
    // A file that cannot be opened behaves like one already read to its end.
    Common::InputStreamFromFile in((dir + "/none").c_str());
    EXPECT_FALSE(in.isOpen());
    EXPECT_TRUE(in.isEndOfStream());
    std::string s = "same";
    in.GetLine(s);
    EXPECT_EQ(s, "same");
    in.GetBuffer(s);
    EXPECT_EQ(s, "same");
    in.GetBufferFromEnd(2, s);
    EXPECT_EQ(s, "same");
    in.GetCharacter(s);
    EXPECT_EQ(s, "");
}

TEST(InputStreamFromBuffer, Lines) {
    struct Case {
        std::string text;
        std::string first;
        std::string second;
    };
    // Unlike the file stream, this one drops a carriage return after the line end and keeps one
    // before it. An empty second line overwrites the target, whereas reading past the end, as
    // after "only", leaves "kept" in place.
    const Case cases[] = {
        {"x\n\ry", "x", "y"},
        {"x\r\ny", "x\r", "y"},
        {"x\n\ny", "x", ""},
        {"only", "only", "kept"},
    };
    for (const Case& c : cases) {
        Common::InputStreamFromBuffer in(c.text);
        std::string a, b = "kept";
        in << InputStream::readLine;
        in >> a >> b;
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
    }
}

TEST(InputStreamFromBuffer, CharactersAndBuffer) {
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // "a".
    Common::InputStreamFromBuffer in(std::string("a\0bc", 4));
    EXPECT_TRUE(in.isOpen());
    std::string c;
    in << InputStream::readCharacter;
    in >> c;
    EXPECT_EQ(c, "a");
    in >> c;
    EXPECT_EQ(c, std::string(1, '\0'));
    std::string rest;
    in << InputStream::readBuffer;
    in >> rest;
    EXPECT_EQ(rest, "bc");
    EXPECT_TRUE(in.isEndOfStream());
    rest = "same";
    in >> rest;
    EXPECT_EQ(rest, "same");
    in.GetCharacter(rest);
    EXPECT_EQ(rest, "");

    Common::InputStreamFromBuffer whole("all of it\nand more");
    std::string s;
    whole >> s;
    EXPECT_EQ(s, "all of it\nand more");
}

TEST_F(InputFile, ConsoleReadsStandardInput) {
    std::string path = write("stdin.txt", "l1\r\nl2\nrest");
    // freopen closes the original standard input, so a duplicate of its descriptor is kept to
    // restore it from.
    int saved = dup(0);  // -1 when the test runs without standard input
    ASSERT_NE(std::freopen(path.c_str(), "rb", stdin), nullptr);
    {
        Common::InputStreamFromConsole in;
        EXPECT_TRUE(in.isOpen());
        std::string s;
        in << InputStream::readLine;
        in >> s;
        EXPECT_EQ(s, "l1");
        in << InputStream::readCharacter;
        in >> s;
        // The line read consumed "l1" and its line end, so this character is the first of "l2" and
        // the buffer read below starts at "2".
        EXPECT_EQ(s, "l");
        in << InputStream::readBuffer;
        in >> s;
        EXPECT_EQ(s, "2\nrest");
        in << InputStream::readCharacter;
        in >> s;
        EXPECT_EQ(s, "");
        EXPECT_TRUE(in.isEndOfStream());
    }
    if (saved >= 0) {
        EXPECT_EQ(dup2(saved, 0), 0);
        close(saved);
    }
    // Reading to the end left the end-of-file mark set on stdin, which would make later reads in
    // this process fail at once.
    std::clearerr(stdin);
}

} // namespace
