// The SCSI status and sense key names, the buffer dump and the firmware
// file image with its UFI container.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/console/CLIPrinter.h"
#include "cli/commands/FileImage.h"
#include "cli/commands/SCSIStatusText.h"
#include "foundation/OutputStream.h"

namespace {

TEST(ScsiStatusText, NamesStatusesAndSenseKeys) {
    struct Case {
        unsigned char value;
        const char* status;
        const char* key;
    };
    const Case cases[] = {
        {0x00, "Success", "No Sense"},
        {0x01, "Unknown Error", "Recovered Error"},
        {0x02, "Check Condition", "Not Ready"},
        {0x05, "Unknown Error", "Illegal Request"},
        {0x08, "Busy", "Blank Check"},
        {0x0C, "Unknown Error", "Unknown"},
        {0x0E, "Unknown Error", "Miscompare"},
        {0x0F, "Unknown Error", "Unknown"},
        {0x14, "Intermediate - Condition Met", "Unknown"},
        {0x40, "Task Aborted", "Unknown"},
        {0xFF, "Unknown Error", "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeSCSIStatus(c.value), c.status) << int(c.value);
        EXPECT_EQ(DecodeSenseKey(c.value), c.key) << int(c.value);
    }
}

std::string dump(const std::vector<unsigned char>& bytes) {
    Common::OutputStreamToBuffer out;
    CLIPrinter printer(&out);
    PrintBufferToScreen(static_cast<unsigned int>(bytes.size()), bytes.data(), printer);
    return *out.buffer();
}

TEST(ScsiStatusText, DumpsRowsOfSixteenWithCharacters) {
    std::vector<unsigned char> twenty;
    for (unsigned char b = 0x41; b < 0x41 + 20; ++b)
        twenty.push_back(b);
    const std::string expected =
        "\n"
        "\n000000  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50    A B C D E F G H I J K L M N O P "
        "\n000010  51 52 53 54 " + std::string(36, ' ') + "   Q R S T "
        "\n\n\n";
    EXPECT_EQ(dump(twenty), expected);
    EXPECT_EQ(dump({}), "\n\n\n\n");
    // 7Fh counts as printable, 1Fh and 80h do not.
    EXPECT_EQ(dump({0x7F, 0x1F, 0x80}),
              "\n\n000000  7f 1f 80 " + std::string(39, ' ') + "   \x7f . . \n\n\n");
}

class ImageFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vek-image-XXXXXX";
        const int fd = ::mkstemp(pattern);
        ASSERT_GE(fd, 0);
        ::close(fd);
        m_name = pattern;
    }
    void TearDown() override { std::remove(m_name.c_str()); }

    void write(const std::vector<unsigned char>& bytes) {
        std::FILE* f = std::fopen(m_name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static void word(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    // A container of the given size with the segments (offset, length).
    static std::vector<unsigned char> container(std::size_t size,
                                                const std::vector<std::pair<std::uint32_t, std::uint32_t>>& segments) {
        std::vector<unsigned char> bytes(size, 0);
        word(bytes, 56, static_cast<std::uint32_t>(size));
        word(bytes, 68, static_cast<std::uint32_t>(segments.size()));
        for (std::size_t i = 0; i < segments.size(); ++i) {
            word(bytes, 76 + 20 * i + 4, segments[i].first);
            word(bytes, 76 + 20 * i + 8, segments[i].second);
        }
        return bytes;
    }
    std::string m_name;
};

TEST_F(ImageFile, ReadsWholeFilesAndStaysEmptyOtherwise) {
    write({});
    EXPECT_FALSE(StorageCLI::FileImage(m_name).isInvariant());
    EXPECT_FALSE(StorageCLI::FileImage(m_name + ".missing").isInvariant());
    EXPECT_FALSE(StorageCLI::FileImage("/tmp").isInvariant());
    write({1, 2, 3});
    StorageCLI::FileImage image(m_name);
    ASSERT_TRUE(image.isInvariant());
    EXPECT_EQ(image.size(), 3u);
    EXPECT_EQ(std::vector<unsigned char>(image.data(), image.data() + 3), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_FALSE(image.isUFI());
    EXPECT_FALSE(StorageCLI::FileImage("").isInvariant());
}

// Only the 32-bit size bounds what is read: a file of 256 MiB and one byte is
// read whole, a file past 32 bits leaves the image empty.
TEST_F(ImageFile, ReadsAnyFileWhoseSizeFitsThirtyTwoBits) {
    const off_t large = (static_cast<off_t>(256) << 20) + 1;
    ASSERT_EQ(::truncate(m_name.c_str(), large), 0);
    {
        StorageCLI::FileImage image(m_name);
        EXPECT_TRUE(image.isInvariant());
        EXPECT_EQ(image.size(), static_cast<std::uint32_t>(large));
    }
    ASSERT_EQ(::truncate(m_name.c_str(), static_cast<off_t>(1) << 32), 0);
    StorageCLI::FileImage past(m_name);
    EXPECT_FALSE(past.isInvariant());
    EXPECT_EQ(past.size(), 0u);
}

TEST_F(ImageFile, RecognisesContainersByLengthAndTable) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool ufi;
    };
    std::vector<unsigned char> seventySix = container(77, {});
    seventySix.pop_back();
    std::vector<unsigned char> offByOne = container(120, {{100, 3}});
    word(offByOne, 56, 121);
    const Case cases[] = {
        {"76 bytes", seventySix, false},
        {"77 bytes, no segments", container(77, {}), true},
        {"length word one off", offByOne, false},
        {"table ends at the file's end", container(96, {{0, 1}}), false},
        {"table inside", container(97, {{96, 1}}), true},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        EXPECT_EQ(StorageCLI::FileImage(m_name).isUFI(), c.ufi) << c.what;
    }
    write(container(77, {}));
    StorageCLI::FileImage empty(m_name);
    EXPECT_FALSE(empty.convertUFItoRAW());
    EXPECT_EQ(empty.size(), 77u);
}

TEST_F(ImageFile, JoinsSegmentsInTableOrder) {
    std::vector<unsigned char> bytes = container(130, {{125, 3}, {110, 5}});
    for (unsigned char i = 0; i < 5; ++i)
        bytes[110 + i] = static_cast<unsigned char>(0xB0 + i);
    for (unsigned char i = 0; i < 3; ++i)
        bytes[125 + i] = static_cast<unsigned char>(0xA0 + i);
    write(bytes);
    StorageCLI::FileImage image(m_name);
    ASSERT_TRUE(image.isUFI());
    ASSERT_TRUE(image.convertUFItoRAW());
    EXPECT_EQ(std::vector<unsigned char>(image.data(), image.data() + image.size()),
              (std::vector<unsigned char>{0xA0, 0xA1, 0xA2, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4}));
}

TEST_F(ImageFile, ASegmentPastTheEndLeavesTheBytes) {
    write(container(130, {{100, 3}, {127, 4}}));
    StorageCLI::FileImage image(m_name);
    ASSERT_TRUE(image.isUFI());
    EXPECT_FALSE(image.convertUFItoRAW());
    EXPECT_EQ(image.size(), 130u);
    // Overlapping segments are each copied.
    write(container(1000, std::vector<std::pair<std::uint32_t, std::uint32_t>>(40, {0, 1000})));
    StorageCLI::FileImage overlapping(m_name);
    ASSERT_TRUE(overlapping.convertUFItoRAW());
    EXPECT_EQ(overlapping.size(), 40000u);
}

} // namespace
