/*
 * Checks the logger's filtering and layout through a stream that keeps each piece it is given. The
 * logger's settings are static, so the fixture registers a fresh stream before each test and puts
 * level, pause and timestamp back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Logger.h"

namespace {

class Collect : public Common::OutputStream {
public:
    void Accept(const char* data, const unsigned int& length) override { pieces.push_back(std::string(data, length)); }
    std::vector<std::string> pieces;
};

class LevelledLogger : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared pointer registered next owns the object; sink is only a view of it.
        sink = new Collect();
        VEKCOMMON::Logger::RegisterOutputStream(Common::shared_ptr<Common::OutputStream>(sink));
    }
    void TearDown() override {
        VEKCOMMON::Logger::UnRegisterAllOutputStreams();
        VEKCOMMON::Logger::SetLogLevel(0);
        VEKCOMMON::Logger::Resume();
        VEKCOMMON::Logger::ShowTimestamp(false);
    }
    Collect* sink = nullptr;
};

TEST_F(LevelledLogger, LevelPauseAndPieces) {
    VEKCOMMON::Logger::Log(1, "hidden %d", 1);
    VEKCOMMON::Logger::Log(0, "shown %d", 2);
    EXPECT_EQ(sink->pieces, (std::vector<std::string>{"shown 2", "\r\n"}));
    // A negative level is raised to 0.
    VEKCOMMON::Logger::SetLogLevel(-5);
    EXPECT_EQ(VEKCOMMON::Logger::s_logLevel, 0);
    VEKCOMMON::Logger::Pause();
    VEKCOMMON::Logger::Log("paused");
    EXPECT_EQ(sink->pieces.size(), 2u);
    VEKCOMMON::Logger::Resume();
    VEKCOMMON::Logger::ShowTimestamp(true);
    VEKCOMMON::Logger::Log("abc");
    // Two earlier pieces plus timestamp, text and line end; the paused message added none.
    ASSERT_EQ(sink->pieces.size(), 5u);
    EXPECT_EQ(sink->pieces[2].front(), '[');
    EXPECT_EQ(sink->pieces[2].substr(sink->pieces[2].size() - 2), "] ");
    EXPECT_EQ(sink->pieces[3], "abc");
}

TEST_F(LevelledLogger, DumpsSixteenBytesALine) {
    const unsigned char bytes[20] = {'A', 0x01, 'B'};
    VEKCOMMON::Logger::LogDataBuffer(0, bytes, 20);
    ASSERT_EQ(sink->pieces.size(), 8u);  // two headers and two rows, each with its line end
    EXPECT_EQ(sink->pieces[0], "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF\n");
    EXPECT_EQ(sink->pieces[4].substr(0, 18), " 000  41 01 42 00 ");
    // The second row holds 4 of 16 bytes, so 12 missing ones leave 12 * 3 = 48 blanks.
    EXPECT_EQ(sink->pieces[6], " 010  00 00 00 00 " + std::string(48, ' ') + "....");
    EXPECT_EQ(sink->pieces[4].substr(sink->pieces[4].size() - 16), "A.B.............");
}

} // namespace
