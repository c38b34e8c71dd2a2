/*
 * Exercises the output streams: a memory buffer, files, standard output and the command log. The
 * buffer tests compare against byte patterns, because the buffer holds text in two places, an
 * already collected string and the blocks written since, and a wrong join must show. The file
 * tests run in a fresh directory and read the path back, often after a scope has ended the stream.
 * Two resources are process-wide and are put back by the tests that change them: the working
 * directory and the list of debug streams.
 */
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "tests/foundation/TempDirTest.h"

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Common::OutputStreamToBuffer;

// Byte i is (7i + seed) mod 251. As 7 and 251 share no factor, 251 bytes in a row hold each value
// from 0 to 250 once, NUL included. The run length does not divide 8192, so bytes displaced by one
// block do not match.
std::string pattern(std::size_t n, unsigned int seed = 0) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + seed) % 251);
    return s;
}

TEST(OutputStreamToBuffer, EmptyStream) {
    OutputStreamToBuffer b;
    EXPECT_EQ(b.size(), 0u);
    EXPECT_TRUE(b.empty());
    EXPECT_STREQ(b.c_str(), "");
    EXPECT_EQ(b.buffer()->size(), 0u);
}

TEST(OutputStreamToBuffer, BlockBoundaries) {
    // Writes that end before, at and past block boundaries, in one or many
    // pieces, all read back byte for byte.
    struct Case {
        std::size_t total;
        std::size_t piece;
    };
    // With total 20000 and piece 8192 the loop writes 8192, 8192 and 3616 bytes; with 30000 and 7
    // the last piece has 5. The row {0, 0} is left out of the loop by its total, since a step of 0
    // would not advance.
    const Case cases[] = {{1, 1},       {8191, 8191}, {8192, 8192}, {8193, 8193},
                          {16384, 100}, {20000, 8192}, {30000, 7},   {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        OutputStreamToBuffer b;
        std::string data = pattern(c.total);
        if (c.total == 0) {
            b.Accept("", 0);
        }
        for (std::size_t at = 0; at < c.total; at += c.piece) {
            std::size_t n = c.total - at < c.piece ? c.total - at : c.piece;
            b << data.substr(at, n);
        }
        EXPECT_EQ(b.size(), c.total);
        EXPECT_EQ(*b.buffer(), data);
        // Asking for the buffer moves the blocks into the collected text, so the size is checked
        // on both sides of it: bytes must be neither lost nor counted twice.
        EXPECT_EQ(b.size(), c.total);
    }
}

TEST(OutputStreamToBuffer, WritesAfterCollect) {
    OutputStreamToBuffer b;
    std::string first = pattern(10000, 1);
    b << first;
    EXPECT_EQ(b.buffer()->size(), 10000u);
    b << "abcde";
    EXPECT_EQ(b.size(), 10005u);
    // The length has to be passed: with seed 1 the pattern has its first NUL at byte 215 (7 * 215
    // + 1 = 6 * 251), where a plain C string would end.
    std::string all(b.c_str(), b.size());
    EXPECT_EQ(all, first + "abcde");
    // Collecting again with nothing new changes nothing.
    EXPECT_EQ(*b.buffer(), first + "abcde");
    b << std::string("\0x\0", 3);
    EXPECT_EQ(*b.buffer(), first + "abcde" + std::string("\0x\0", 3));
}

TEST(OutputStreamToBuffer, EmbeddedNulsSurvive) {
    OutputStreamToBuffer b;
    const char raw[] = {'a', 0, 'b', 0, 0, 'c'};
    b.Accept(raw, sizeof raw);
    EXPECT_EQ(b.buffer()->size(), sizeof raw);
    EXPECT_EQ(*b.buffer(), std::string(raw, sizeof raw));
    // operator<< of a text stops at its NUL.
    b << "xy\0z";
    EXPECT_EQ(b.size(), sizeof raw + 2);
}

TEST(OutputStreamToBuffer, ClearStartsAgain) {
    OutputStreamToBuffer b;
    b << pattern(9000);
    b.Collect();
    b << pattern(9000);
    // At this point 9000 bytes are collected and 9000 are still in blocks; clearing has to drop
    // both parts.
    b.Clear();
    EXPECT_EQ(b.size(), 0u);
    EXPECT_STREQ(b.c_str(), "");
    b << "new";
    EXPECT_EQ(b.size(), 3u);
    EXPECT_STREQ(b.c_str(), "new");
}

TEST(OutputStreamToBuffer, SubStringAcrossTextAndBlocks) {
    OutputStreamToBuffer b;
    std::string text = pattern(10000, 3);
    std::string blocks = pattern(9000, 5);
    b << text;
    b.Collect();
    b << blocks;  // content: collected text, one full block, part of another
    std::string all = text + blocks;

    struct Case {
        unsigned int offset;
        unsigned int length;
    };
    // {9990, 8300} crosses every join: 10 bytes of collected text, the full block of 8192 and 98
    // bytes of the next. {18990, 50} runs past the end: 10 bytes are copied and 40 are blanks.
    const Case cases[] = {{0, 10}, {9990, 20}, {9990, 8300}, {18990, 50}, {18999, 1}, {0, 19000}, {100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string dest(c.length + 1, 'Q');
        unsigned int got = b.getSubStr(c.offset, &dest[0], c.length);
        // The offset is compared first because the subtraction is unsigned and would wrap round
        // for an offset beyond the end.
        unsigned int want = c.offset >= all.size() ? 0 : std::min<unsigned int>(c.length, all.size() - c.offset);
        EXPECT_EQ(got, want);
        EXPECT_EQ(dest.substr(0, got), all.substr(c.offset, got));
        // The part of the destination that the content does not reach is padded with spaces, and
        // the extra byte after the requested length must keep its Q.
        EXPECT_EQ(dest.substr(got, c.length - got), std::string(c.length - got, ' '));
        EXPECT_EQ(dest[c.length], 'Q');
    }
    char dest[4] = {'Q', 'Q', 'Q', 'Q'};
    EXPECT_EQ(b.getSubStr(19000, dest, 3), 0u);
    EXPECT_EQ(std::string(dest, 4), "   Q");
    EXPECT_EQ(b.size(), 19000u);  // reading does not collect
}

class TempDir : public TempDirTest {
protected:
    // The count also takes in the "." and ".." entries and the descriptor that opendir itself
    // holds. That surplus is the same in each call, so only differences between two counts mean
    // something.
    static int openDescriptors() {
        int n = 0;
        DIR* d = opendir("/proc/self/fd");
        while (d && readdir(d))
            ++n;
        if (d)
            closedir(d);
        return n;
    }
};

// The fixture takes the name of the stream under test, so inside these tests the stream has to be
// written with its Common:: qualifier.
typedef TempDir OutputStreamToFile;

TEST_F(OutputStreamToFile, TruncateAppendAndClose) {
    std::string path = dir + "/out.txt";
    {
        Common::OutputStreamToFile f(path.c_str(), false);
        f << "first";
        EXPECT_EQ(read(path), "first");  // flushed at once
    }
    {
        Common::OutputStreamToFile f(path.c_str(), true);
        f << std::string("+more\0", 6);
    }
    EXPECT_EQ(read(path), std::string("first+more\0", 11));
    {
        Common::OutputStreamToFile f(path.c_str(), false);
        f << "new";
        // After Close the stream drops what it is given, and a second Close, like the destructor's
        // after it, does no harm.
        f.Close();
        f << "lost";
        f.Close();
    }
    EXPECT_EQ(read(path), "new");
}

TEST_F(OutputStreamToFile, UnopenableFileSwallowsWrites) {
    std::string path = dir + "/missing/sub/out.txt";
    Common::OutputStreamToFile f(path.c_str(), false);
    f << "nothing";
    f.Close();
    EXPECT_FALSE(std::ifstream(path).good());
}

// Open closes a file already open: replacing the handle alone would leak
// the earlier file's descriptor for the life of the process.
TEST_F(OutputStreamToFile, OpenClosesTheEarlierFileSoNoDescriptorLeaks) {
    std::string a = dir + "/a.txt";
    std::string b = dir + "/b.txt";
    int before = openDescriptors();
    {
        // Each Open swaps one descriptor for another, so the count stays one above the start until
        // the scope ends. The third open appends, which is why file a ends as "to a" plus "!".
        Common::OutputStreamToFile f(a.c_str(), false);
        f << "to a";
        f.Open(b.c_str(), false);
        f << "to b";
        EXPECT_EQ(openDescriptors(), before + 1);
        f.Open(a.c_str(), true);
        f << "!";
        EXPECT_EQ(openDescriptors(), before + 1);
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(read(a), "to a!");
    EXPECT_EQ(read(b), "to b");
}

TEST_F(OutputStreamToFile, ModuleLogFileInWorkingDirectory) {
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // The working directory belongs to the whole process. The content check below is a non-fatal
    // EXPECT, so a mismatch still reaches the chdir that restores it before the directory is
    // removed.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    {
        Common::OutputStreamToFile f(false);
        f << "log";
    }
    EXPECT_EQ(read(dir + "/application.exe.log"), "log");
    ASSERT_EQ(chdir(old), 0);
}

TEST(OutputStreamToConsole, WritesToStandardOutput) {
    testing::internal::CaptureStdout();
    Common::OutputStreamToConsole c;
    c << "hello " << std::string("world\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello world\n");
}

// Each text is one command-log message; a text the command log cannot
// hold (2048 bytes or more) logs as its stamp alone.
TEST(OutputStreamToLog, LogsTextLiterallyAsOneCommandLogMessage) {
    Common::shared_ptr<OutputStreamToBuffer> command(new OutputStreamToBuffer);
    Common::shared_ptr<OutputStreamToBuffer> other(new OutputStreamToBuffer);
    // The first argument selects which messages a sink receives. The second buffer is registered
    // for three other bits, so that a message sent to the wrong place is seen there.
    Common::DebugLogger::RegisterDebugOutputStream(1, command);
    Common::DebugLogger::RegisterDebugOutputStream(16 | 32 | 64, other);
    Common::OutputStreamToLog log;
    const std::string longest(2047, 'x');
    log << "100% %s %n %d done";
    log << longest;
    log << std::string(2048, 'y');
    log << std::string(3000, 'z');
    // The registered list outlives this test, so it is emptied before the buffers are examined and
    // later messages do not reach them.
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    std::vector<std::string> messages;
    std::istringstream lines(*command->buffer());
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.substr(0, 1), "[") << line;
        const std::string::size_type stamp = line.find("] ");
        ASSERT_NE(stamp, std::string::npos) << line;
        // A message logged as its stamp alone ends right after "] ", so stamp + 2 equals the line
        // length and substr gives an empty string instead of throwing.
        messages.push_back(line.substr(stamp + 2));
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"100% %s %n %d done", longest, "", ""}));
    EXPECT_TRUE(other->buffer()->empty());
}

} // namespace

namespace {

class FileStreamSafety : public TempDirTest {};

// A file stream writes only a regular file of its own user with one name:
// it never follows a link at the name and never empties a hard-linked file.
TEST_F(FileStreamSafety, WritesOnlyItsOwnSingleLinkedRegularFiles) {
    const std::string target = write("target", "keep");
    const std::string link = dir + "/link";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string hard = dir + "/hard";
    // The hard link raises the link count of the target to two. Reading the target after the loop
    // shows whether an open truncated it through one of the names before refusing.
    ASSERT_EQ(::link(target.c_str(), hard.c_str()), 0);
    const std::string planted = write("planted", "theirs");
    // Giving a file to another user needs root, so the foreign-owner case runs only then.
    // Permission bits do not hold root back, so the refusal has to come from a check of the owner.
    const bool asRoot = ::geteuid() == 0 && ::chown(planted.c_str(), 65534, 65534) == 0;
    for (const std::string& refused : {link, hard, dir}) {
        Common::OutputStreamToFile stream(refused.c_str(), false);
        EXPECT_FALSE(stream.isOpen()) << refused;
        stream << "lost";
    }
    EXPECT_EQ(read(target), "keep");
    if (asRoot) {
        Common::OutputStreamToFile stream(planted.c_str(), false);
        EXPECT_FALSE(stream.isOpen());
        EXPECT_EQ(read(planted), "theirs");
    }

    const std::string fresh = dir + "/fresh";
    {
        Common::OutputStreamToFile stream(fresh.c_str(), false);
        ASSERT_TRUE(stream.isOpen());
        stream << "one";
    }
    {
        Common::OutputStreamToFile stream(fresh.c_str(), true);
        stream << "two";
    }
    EXPECT_EQ(read(fresh), "onetwo");
    {
        Common::OutputStreamToFile stream(fresh.c_str(), false);
        stream << "three";
    }
    EXPECT_EQ(read(fresh), "three");
    struct stat status;
    ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
    // The mask drops the file type bits. The mode was set when the file was created, and the later
    // append and truncate leave it as it was.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

} // namespace
