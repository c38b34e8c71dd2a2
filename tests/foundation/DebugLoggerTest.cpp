/*
 * Checks how the process-wide debug logger stamps, filters, formats and delivers messages, by
 * comparing the exact text that lands in registered in-memory streams. The logger's state is
 * static, so the fixture drops the registered streams around each test and puts a stopped clock in
 * place of the host's, which makes the stamp predictable. A typical test registers a buffer with a
 * level mask, logs through the static functions and reads the buffer back. The thread test does
 * the same from several threads at once and expects whole lines.
 */
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "foundation/host/Clock.h"
#include "tests/foundation/StoppedClock.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Common::DebugLogger;
using Common::OutputStreamToBuffer;

// A clock stopped at 2026-01-02 03:04:05 local time.
class FixedClock : public StoppedClock {
public:
    FixedClock() : StoppedClock(1234, 2026, 1, 2, 3, 4, 5) {}
};

// Spells out the calendar values given to FixedClock together with the brackets and trailing blank
// the logger adds, so this text and those values must change together.
const std::string kStamp = "[2026-01-02 03:04:05] ";

class DebugLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // InstallClock hands back the clock that was in use, which TearDown needs to put it back.
        previous = Common::Host::InstallClock(&clock);
        DebugLogger::UnRegisterAllDebugOutputStreams();
    }
    void TearDown() override {
        DebugLogger::UnRegisterAllDebugOutputStreams();
        // Undoes a Pause left behind when a test stops early; without this, later tests would log
        // nothing.
        DebugLogger::Resume();
        // The fixture's clock dies with the fixture, so the host must stop pointing to it before
        // then.
        Common::Host::InstallClock(previous);
    }
    // The logger and the caller share ownership of the returned stream, so the test can still read
    // it after the logger has dropped its registrations.
    Common::shared_ptr<OutputStreamToBuffer> add(int mask) {
        Common::shared_ptr<OutputStreamToBuffer> s(new OutputStreamToBuffer);
        DebugLogger::RegisterDebugOutputStream(mask, s);
        return s;
    }
    // Returns a copy, so a later Clear of the stream does not change text already taken.
    static std::string text(Common::shared_ptr<OutputStreamToBuffer>& s) { return *s->buffer(); }

    FixedClock clock;
    Common::Host::Clock* previous = nullptr;
};

TEST_F(DebugLoggerTest, LineFormatAndMessagePieces) {
    auto s = add(1);
    DebugLogger::LogCommand("Performing Operation: %s", "Discover");
    // The first flag asks for the stamp and the second for the line end. "raw" has neither, so
    // "-nl" continues on the same line and then ends it.
    DebugLogger::LogMessage(1, "raw", false, false);
    DebugLogger::LogMessage(1, "-nl", false, true);
    DebugLogger::LogMessage(1, "stamped", true, false);
    EXPECT_EQ(text(s), kStamp + "Performing Operation: Discover\nraw-nl\n" + kStamp + "stamped");
}

TEST_F(DebugLoggerTest, StampIsEmptyWhenTimeCannotBeBrokenDown) {
    auto s = add(1);
    // With no calendar time to print, the brackets stay with nothing between them and the message
    // still goes out.
    clock.broken = true;
    DebugLogger::Log(1, "x=%d", 5);
    EXPECT_EQ(text(s), "[] x=5\n");
}

TEST_F(DebugLoggerTest, LevelMasksRouteMessages) {
    auto command = add(1);
    // A message reaches a stream when its level and the mask share a bit. Here the mask is 48, so
    // 16 and 32 get in, 64 reaches neither stream, and 8191, which has the low thirteen bits set,
    // reaches both.
    auto records = add(16 | 32);
    DebugLogger::LogCommand("c");
    DebugLogger::Log(1, "one");
    DebugLogger::Log(16, "bmic");
    DebugLogger::Log(32, "scsi");
    DebugLogger::Log(64, "csmi");
    DebugLogger::Log(8191, "all");
    EXPECT_EQ(text(command), kStamp + "c\n" + kStamp + "one\n" + kStamp + "all\n");
    EXPECT_EQ(text(records), kStamp + "bmic\n" + kStamp + "scsi\n" + kStamp + "all\n");
}

TEST_F(DebugLoggerTest, StreamRegisteredTwiceGetsEverythingTwice) {
    Common::shared_ptr<OutputStreamToBuffer> s(new OutputStreamToBuffer);
    DebugLogger::RegisterDebugOutputStream(1, s);
    // Registrations are not merged: a second one for the same stream is a second delivery.
    DebugLogger::RegisterDebugOutputStream(1, s);
    DebugLogger::LogCommand("m");
    EXPECT_EQ(text(s), kStamp + "m\n" + kStamp + "m\n");
}

TEST_F(DebugLoggerTest, FormatLimitAndCountConversionGiveEmptyMessages) {
    auto s = add(1);
    struct Case {
        std::string argument;
        bool kept;
    };
    // 2047 characters is the longest formatted text that is kept. One more and the whole text is
    // dropped rather than cut short, leaving just the stamp and the line end.
    const Case cases[] = {{std::string(2047, 'a'), true}, {std::string(2048, 'b'), false}, {std::string(3000, 'c'), false}};
    for (const Case& c : cases) {
        s->Clear();
        DebugLogger::Log(1, "%s", c.argument.c_str());
        EXPECT_EQ(text(s), kStamp + (c.kept ? c.argument : std::string()) + "\n") << c.argument.size();
    }

    // A format holding a count conversion gives an empty message and stores nothing through the
    // pointer, whether plain, with a length modifier or with an argument position. The value 77
    // would change if one of them were carried out.
    int count = 77;
    s->Clear();
    DebugLogger::Log(1, "abc%n", &count);
    DebugLogger::Log(1, "x%hhn", reinterpret_cast<signed char*>(&count));
    DebugLogger::LogCommand("%1$s%2$n", "p", &count);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(text(s), kStamp + "\n" + kStamp + "\n" + kStamp + "\n");

    s->Clear();
    // The doubled percent sign is a literal one, so the n after it is ordinary text and the
    // message must survive.
    DebugLogger::Log(1, "50%%n %d%%", 7);
    EXPECT_EQ(text(s), kStamp + "50%n 7%\n");
}

TEST_F(DebugLoggerTest, HexDumpLayout) {
    auto s = add(64);
    unsigned char data[20];
    for (int i = 0; i < 20; ++i)
        data[i] = static_cast<unsigned char>(0x41 + i);
    // These three values are not printable ASCII and show as dots in the character column; 0x7F is
    // the one just past the last printable character.
    data[1] = 0x00;
    data[2] = 0x7F;
    data[17] = 0xFF;
    DebugLogger::LogDataBuffer(64, data, 20);
    // Twenty bytes make one full row and a row of four. Each byte takes three columns, so the
    // short row is filled with 36 blanks for its twelve missing bytes to keep the characters
    // aligned.
    const std::string expected =
        kStamp + "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF\n" +
        kStamp + "      ----------------------------------------------------------------\n" +
        kStamp + " 000  41 00 7F 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 A..DEFGHIJKLMNOP\n" +
        kStamp + " 010  51 FF 53 54                                     Q.ST\n";
    EXPECT_EQ(text(s), expected);

    // Character columns line up with the header's.
    std::istringstream lines(expected);
    std::string header, rule, full, part;
    std::getline(lines, header);
    std::getline(lines, rule);
    std::getline(lines, full);
    std::getline(lines, part);
    EXPECT_EQ(full.find("A..D"), header.find("0123"));
    EXPECT_EQ(part.find("Q.ST"), header.find("0123"));
}

TEST_F(DebugLoggerTest, HexDumpOffsetsAndEmptyInput) {
    auto s = add(8192);
    // 4097 is 256 rows of 16 plus one byte, so the last row starts at 0x1000, the first offset
    // that needs four digits.
    std::vector<unsigned char> data(4097, 0x20);
    DebugLogger::LogDataBuffer(8192, data.data(), static_cast<int>(data.size()));
    std::string out = text(s);
    EXPECT_NE(out.find(kStamp + " FF0  20"), std::string::npos);
    // One byte leaves fifteen missing, hence 45 blanks; the blank after them is the byte 0x20
    // itself in the character column.
    EXPECT_NE(out.find(kStamp + " 1000  20 " + std::string(45, ' ') + " \n"), std::string::npos);

    s->Clear();
    DebugLogger::LogDataBuffer(8192, data.data(), 0);
    DebugLogger::LogDataBuffer(1, data.data(), 16);  // level not in the mask
    std::string headers = text(s);
    // A length of zero still writes the column header and the rule, which are the two line ends
    // counted. The call at level 1 adds nothing.
    EXPECT_EQ(std::count(headers.begin(), headers.end(), '\n'), 2);
}

TEST_F(DebugLoggerTest, PauseAndUnregister) {
    // Logging counts as possible when at least one stream is registered and the logger is not
    // paused.
    EXPECT_FALSE(DebugLogger::QueryIsLoggable());
    auto s = add(1);
    EXPECT_TRUE(DebugLogger::QueryIsLoggable());
    // The pause outlasts this temporary object, and the static Resume ends it: the flag belongs to
    // the logger as a whole.
    DebugLogger().Pause();
    EXPECT_FALSE(DebugLogger::QueryIsLoggable());
    DebugLogger::LogCommand("hidden");
    DebugLogger::LogDataBuffer(1, "x", 1);
    DebugLogger::Resume();
    // Messages logged during the pause are discarded, not held back, so this is the first text in
    // the stream.
    DebugLogger::LogCommand("shown");
    EXPECT_EQ(text(s), kStamp + "shown\n");

    DebugLogger::UnRegisterAllDebugOutputStreams();
    EXPECT_FALSE(DebugLogger::QueryIsLoggable());
    DebugLogger::LogCommand("after");
    EXPECT_EQ(text(s), kStamp + "shown\n");
    EXPECT_EQ(s.use_count(), 1u);  // the logger released its shares
}

TEST_F(DebugLoggerTest, ClosedFileStreamDoesNotStopOthers) {
    // The directory does not exist, so the file cannot be opened. The stream is registered ahead
    // of the buffer, and its failure must not keep the message from the buffer.
    Common::shared_ptr<Common::OutputStreamToFile> closed(new Common::OutputStreamToFile("/nonexistent/dir/x.log", false));
    DebugLogger::RegisterDebugOutputStream(1, closed);
    auto s = add(1);
    DebugLogger::LogCommand("still here");
    EXPECT_EQ(text(s), kStamp + "still here\n");
}

TEST_F(DebugLoggerTest, MessagesFromThreadsDoNotInterleave) {
    auto s = add(1);
    const int perThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                DebugLogger::LogCommand("thread %d message %03d", t, i);
        });
    }
    // All writers must be finished before the buffer is read, since text() takes no lock.
    for (std::thread& t : threads)
        t.join();
    std::istringstream lines(text(s));
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        ASSERT_EQ(line.compare(0, kStamp.size(), kStamp), 0) << line;
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str() + kStamp.size(), "thread %d message %d", &t, &i), 2) << line;
        // The thread number has one digit and the message number is padded to three, so intact
        // lines all have the same length; a longer one would hold part of another message.
        EXPECT_EQ(line.size(), kStamp.size() + std::strlen("thread 0 message 000"));
    }
    EXPECT_EQ(n, 4 * perThread);
}

} // namespace
