// The submission entries of the NVMe firmware commands: the download's
// series of chunks and the commit's slot and action bits.

#include <gtest/gtest.h>

#include <vector>

#include "command/NVMEFirmwareCommands.h"

namespace {

// Keeps every entry it is handed; answers each with the status given.
class RecordingNVMEDevice : public NVMEDevice {
public:
    explicit RecordingNVMEDevice(std::uint16_t status = 0) : m_status(status) {}
    bool sendNVMECommand(NVMECommand& command) const override {
        sent.push_back(command.Request());
        command.Request().status = m_status;
        return m_status == 0;
    }
    mutable std::vector<Interface::SysMod::Command::NVMERequest> sent;

private:
    std::uint16_t m_status;
};

struct Chunk {
    std::uint32_t numd;
    std::uint32_t ofst;
    std::uint32_t length;
    bool operator==(const Chunk& o) const { return numd == o.numd && ofst == o.ofst && length == o.length; }
};
std::ostream& operator<<(std::ostream& os, const Chunk& c) {
    return os << "{" << c.numd << ", " << c.ofst << ", " << c.length << "}";
}

TEST(NVMEFirmwareDownload, SendsTheImageInChunksOf4096Bytes) {
    struct Case {
        unsigned int bytes;
        std::vector<Chunk> chunks;
    };
    const Case cases[] = {
        {4096, {{1023, 0, 4096}}},
        {4100, {{1023, 0, 4096}, {0, 1024, 4}}},
        {12288, {{1023, 0, 4096}, {1023, 1024, 4096}, {1023, 2048, 4096}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> image(c.bytes + 4, 0x5A);
        RecordingNVMEDevice drive;
        NVMEFirmwareDownload download(image.data(), c.bytes / 4, 1024);
        ASSERT_TRUE(download(drive)) << c.bytes;
        std::vector<Chunk> chunks;
        for (const auto& r : drive.sent) {
            EXPECT_EQ(0x11u, r.command[0]);
            EXPECT_EQ(r.command[9], r.bufferSize);
            const std::uint64_t address = r.command[6] | static_cast<std::uint64_t>(r.command[7]) << 32;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.data() + r.command[11] * 4), address);
            chunks.push_back({r.command[10], r.command[11], r.bufferSize});
        }
        EXPECT_EQ(c.chunks, chunks) << c.bytes;
    }
}

TEST(NVMEFirmwareDownload, StopsAtTheFirstChunkThatFails) {
    std::vector<unsigned char> image(12288, 1);
    RecordingNVMEDevice drive(0x0106);
    NVMEFirmwareDownload download(image.data(), 12288 / 4, 1024);
    EXPECT_FALSE(download(drive));
    EXPECT_EQ(1u, drive.sent.size());
    EXPECT_EQ(0x0106, download.wProtocolStatus());
}

TEST(NVMEFirmwareCommit, CarriesSlotAndActionInDword10) {
    struct Case {
        NVMEFirmwareCommit::EnFirmwareCommitAction action;
        unsigned char slot;
        std::uint32_t dword10;
    };
    const Case cases[] = {
        {NVMEFirmwareCommit::ACTIVATE_WITHOUT_RESET, 2, 0x1A},
        {NVMEFirmwareCommit::REPLACE_ACTIVATE_ON_RESET, 0, 0x08},
        {NVMEFirmwareCommit::REPLACE_NO_ACTIVATE, 9, 0x01},    // the slot's low 3 bits
        {NVMEFirmwareCommit::REPLACE_ACTIVATE, 3, 0x03},       // CA 000b
    };
    for (const Case& c : cases) {
        RecordingNVMEDevice drive;
        NVMEFirmwareCommit commit(c.action, c.slot, 60);
        ASSERT_TRUE(commit(drive));
        ASSERT_EQ(1u, drive.sent.size());
        EXPECT_EQ(0x10u, drive.sent[0].command[0]);
        EXPECT_EQ(c.dword10, drive.sent[0].command[10]);
        EXPECT_EQ(60u, drive.sent[0].timeout);
        EXPECT_EQ(Interface::SysMod::Command::TRANSFER_NONE, drive.sent[0].transferType);
    }
}

} // namespace
