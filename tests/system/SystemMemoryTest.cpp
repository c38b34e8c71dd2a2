#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "sim/host/Host.h"
#include "system/SystemMemory.h"
#include "tests/system/FirmwareFixture.h"

using Core::SysMod::System::Memory;

namespace {

// A simulated host that records the mappings asked of it.
class MappingHost : public Sim::Host {
public:
    struct Mapping {
        std::size_t length;
        off_t offset;
    };
    void* Map(std::size_t length, int prot, int flags, int fd, off_t offset) override {
        maps.push_back(Mapping{length, offset});
        return Sim::Host::Map(length, prot, flags, fd, offset);
    }
    int Unmap(void* address, std::size_t length) override {
        unmapped.push_back(length);
        return Sim::Host::Unmap(address, length);
    }
    std::vector<Mapping> maps;
    std::vector<std::size_t> unmapped;
};

class SystemMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { host.Install(); }
    MappingHost host;
    const unsigned long long page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
};

TEST_F(SystemMemoryTest, ReadsPhysicalMemoryFromThePagesThatHoldIt) {
    struct Case {
        unsigned long long address;
        unsigned long long length;
        unsigned long long mapStart;
        unsigned long long mapLength;
    } cases[] = {
        {0xF0010, 4, 0xF0000, page},                    // inside one page, not aligned
        {3 * page - 2, 6, 2 * page, 2 * page},          // across a page boundary
        {4 * page, page, 4 * page, page},               // exactly one page
        {5 * page + 1, 2 * page, 5 * page, 3 * page},   // start and end inside pages
    };
    for (const Case& c : cases) {
        std::string bytes;
        for (unsigned long long i = 0; i < c.length; ++i)
            bytes += static_cast<char>((c.address + i * 7) & 0xFF);
        host.AddMemory(c.address, bytes);
        host.maps.clear();
        host.unmapped.clear();

        std::vector<unsigned char> buffer(c.length + 2, 0xEE);
        ASSERT_TRUE(Memory::Read(c.address, buffer.data(), c.length, false, c.length)) << std::hex << c.address;
        EXPECT_EQ(0, std::memcmp(buffer.data(), bytes.data(), c.length)) << std::hex << c.address;
        EXPECT_EQ(0xEE, buffer[c.length]);
        ASSERT_EQ(1u, host.maps.size());
        EXPECT_EQ(c.mapStart, static_cast<unsigned long long>(host.maps[0].offset)) << std::hex << c.address;
        EXPECT_EQ(c.mapLength, host.maps[0].length) << std::hex << c.address;
        ASSERT_EQ(1u, host.unmapped.size());
        EXPECT_EQ(c.mapLength, host.unmapped[0]);
    }
}

TEST_F(SystemMemoryTest, RefusesALengthBeyondTheCallersBuffer) {
    unsigned char buffer[8];
    std::memset(buffer, 0x5A, sizeof buffer);
    EXPECT_FALSE(Memory::Read(0xF0000, buffer, 16, false, sizeof buffer));
    EXPECT_FALSE(Memory::Read(0, buffer, 16, false, sizeof buffer));
    EXPECT_TRUE(host.maps.empty());
    for (unsigned char b : buffer)
        EXPECT_EQ(0x5A, b);
    EXPECT_FALSE(Memory::Read(0xF0000, nullptr, 4));
    EXPECT_FALSE(Memory::Read(~0ULL - 2, buffer, 8, false, sizeof buffer));   // wraps around
}

TEST_F(SystemMemoryTest, AddressZeroReadsTheSmbiosTableDevice) {
    std::string table = FirmwareFixture("smbios.hex");
    ASSERT_GT(table.size(), 0x40u);
    Sim::AddSmbiosDevice(host, table);

    std::vector<unsigned char> buffer(table.size());
    ASSERT_TRUE(Memory::Read(0, buffer.data(), buffer.size(), false, buffer.size()));
    EXPECT_EQ(table, std::string(buffer.begin(), buffer.end()));
    EXPECT_TRUE(host.maps.empty());

    // A scan window larger than the table: the table is all there is, and the
    // rest of the buffer stays as it was.
    std::vector<unsigned char> larger(table.size() + 16, 0xEE);
    EXPECT_TRUE(Memory::Read(0, larger.data(), larger.size(), false, larger.size()));
    EXPECT_EQ(table, std::string(larger.begin(), larger.begin() + static_cast<long>(table.size())));
    EXPECT_EQ(std::vector<unsigned char>(16, 0xEE), std::vector<unsigned char>(larger.end() - 16, larger.end()));
}

TEST_F(SystemMemoryTest, FailsWhenTheDeviceIsMissing) {
    unsigned char buffer[4];
    EXPECT_FALSE(Memory::Read(0, buffer, sizeof buffer));   // no SMBIOS device on this host
    ASSERT_TRUE(host.Remove("/dev/mem"));
    EXPECT_FALSE(Memory::Read(0xF0000, buffer, sizeof buffer));
}

} // namespace
