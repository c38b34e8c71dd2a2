#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "reports/library/ControllerLogs.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ArrayController.h"
#include "tests/foundation/TempDirTest.h"

namespace {

using VEKSDL_PRIVATE::ReadFileToMemory;

class ReadFileToMemoryTest : public TempDirTest {
protected:
    // A sparse file of that size whose last byte is 'z'.
    std::string sparse(const std::string& name, off_t size) {
        std::string path = dir + "/" + name;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size - 1), 0);
        EXPECT_EQ(::pwrite(fd, "z", 1, size - 1), 1);
        ::close(fd);
        return path;
    }
};

TEST_F(ReadFileToMemoryTest, FileAtTheLimitIsTakenWhole) {
    sparse("slot.1", static_cast<off_t>(VEKSDL_PRIVATE::LOG_FILE_LIMIT));
    std::string data;
    ASSERT_TRUE(ReadFileToMemory(dir, "slot.1", data));
    EXPECT_EQ(data.size(), VEKSDL_PRIVATE::LOG_FILE_LIMIT);
    EXPECT_EQ(data.back(), 'z');
}

TEST_F(ReadFileToMemoryTest, OneByteMoreGivesTheBannerAndTheTail) {
    sparse("slot.1", static_cast<off_t>(VEKSDL_PRIVATE::LOG_FILE_LIMIT + 1));
    std::string data;
    ASSERT_TRUE(ReadFileToMemory(dir + "/", "slot.1", data));
    const std::string banner = "========== WARNING ==========\n"
                               "Controller log file \"" + dir + "//slot.1\" is too large for an KDX report.\n"
                               "Only the last 128K Bytes (approx) will be included in this report.\n"
                               "If needed, the file can be copied from the file system manually.\n"
                               "=============================\n\n\n";
    ASSERT_EQ(data.size(), banner.size() + VEKSDL_PRIVATE::LOG_FILE_TAIL);
    EXPECT_EQ(data.substr(0, banner.size()), banner);
    EXPECT_EQ(data.back(), 'z');
}

TEST_F(ReadFileToMemoryTest, EmptyFileIsAnEmptyMember) {
    write("slot.2", "");
    std::string data = "old";
    ASSERT_TRUE(ReadFileToMemory(dir, "slot.2", data));
    EXPECT_EQ(data, "");
}

TEST_F(ReadFileToMemoryTest, LinksFifosAndMissingFilesAreNotRead) {
    write("secret", "do not copy");
    ASSERT_EQ(::symlink((dir + "/secret").c_str(), (dir + "/slot.3").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir + "/slot.4").c_str(), 0600), 0);
    for (const char* name : {"slot.3", "slot.4", "slot.5"}) {
        std::string data = "untouched";
        EXPECT_FALSE(ReadFileToMemory(dir, name, data)) << name;
        EXPECT_EQ(data, "untouched") << name;
    }
}

// One 188-byte persistent event record.
std::string record(std::uint32_t time, std::uint16_t year, unsigned char month, unsigned char day,
                   std::uint32_t seconds, std::uint16_t cls, std::uint16_t sub, std::uint16_t detail,
                   const std::string& message) {
    std::string r(188, '\0');
    auto put = [&r](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            r[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, time, 4);
    put(4, cls, 2);
    put(6, sub, 2);
    put(8, detail, 2);
    std::memcpy(&r[74], message.data(), std::min<std::size_t>(message.size(), 80));
    r[158] = static_cast<char>(day);
    r[159] = static_cast<char>(month);
    put(160, year, 2);
    put(162, seconds, 4);
    return r;
}

TEST(PersistentEventLogText, TwoLinesPerWholeRecord) {
    const std::string full(80, 'M');
    const std::string records = record(0x1A2B, 2021, 3, 4, 3725, 0x13, 0x2, 0x1, "Cache battery low") +
                                record(0xFFFFFFFF, 2022, 12, 31, 90000, 0x1234, 0x5, 0x0, full) +
                                std::string(100, '\x7F');
    EXPECT_EQ(VEKSDL_PRIVATE::PersistentEventLogText(records),
              "T=0x00001A2B 2021-03-04 01:02:05 C-S-D=0x13-0x02-0x01\n"
              "   Cache battery low \n"
              "T=0xFFFFFFFF 2022-12-31 25:00:00 C-S-D=0x1234-0x05-0x00\n"
              "   " + full + " \n");
}

// The log is read by "slot." and the slot as it stands; a slot naming a
// folder gives none, so device text cannot steer the read out of it.
TEST(SerialOutputLogLocation, TheSlotAsItStandsOrNoneWhenItNamesAFolder) {
    const struct {
        const char* slot;
        bool found;
        const char* name;
    } kCases[] = {{"3", true, "slot.3"}, {"a\\b", true, "slot.a\\b"}, {"a\tb", true, "slot.a\tb"}, {"../x", false, ""}};
    for (const auto& c : kCases) {
        Common::shared_ptr<Core::Device> controller(new Schema::ArrayController("h", false, 32, 128, "X"));
        controller->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID,
                                            Core::AttributeValue(std::string("AC:1"))));
        controller->Receive(Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_SLOT,
                                            Core::AttributeValue(std::string(c.slot))));
        std::string folder, name, old;
        EXPECT_EQ(c.found, VEKSDL_PRIVATE::GetSOBLogLocation(controller, "AC:1", folder, name, old)) << c.slot;
        EXPECT_EQ(c.name, name) << c.slot;
        if (c.found) {
            EXPECT_EQ(std::string(c.name) + ".old", old) << c.slot;
        }
    }
}

} // namespace
