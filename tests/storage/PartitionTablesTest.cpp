#include <gtest/gtest.h>

#include <cstring>

#include "tests/storage/SchemaSim.h"

namespace {

using Schema::LogicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;

std::vector<std::uint8_t> block(std::uint32_t size, std::uint8_t fill) { return std::vector<std::uint8_t>(size, fill); }

class PartitionTables : public SchemaSim::Tree {
protected:
    std::vector<std::uint8_t> stored(unsigned short n, std::uint64_t lba, std::uint32_t size = 512) {
        return storedBlock(n, lba, size);
    }
    std::vector<std::uint8_t> gptHeader(std::uint64_t alternate, std::uint32_t size = 512) {
        std::vector<std::uint8_t> b = block(size, 0x5C);
        std::memcpy(b.data(), "EFI PART", 8);
        for (int i = 0; i < 8; ++i)
            b[32 + i] = static_cast<std::uint8_t>(alternate >> (8 * i));
        return b;
    }
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config(unsigned int blockSize, unsigned long long blocks = 100000) {
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> c;
        typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
        typedef Payload::Layout::_DRIVE_PARAM_TABLE T;
        Payload::typed(c).set(L::wBlockSize, blockSize);
        Payload::typed(c).set(L::qwBigBlocksInLogicalDrive, blocks);
        Payload::typed(c).at(L::logicalDriveParamTable).set(T::wMaxCylinders, 65535);
        Payload::typed(c).set(L::dwSignature, 0xA1B2C3D4u);
        return c;
    }
};

TEST_F(PartitionTables, MasterBootRecordMarkAndRestore) {
    std::vector<std::uint8_t> mbr = block(512, 0x11);
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    storeBlock(0, 0, mbr);
    EXPECT_TRUE(LogicalDrive::HasMBR(ld(0)));
    LogicalDrive::DeleteMBR(ld(0));
    EXPECT_FALSE(LogicalDrive::HasMBR(ld(0)));
    std::vector<std::uint8_t> marked = stored(0, 0);
    EXPECT_EQ(0xDE, marked[510]);
    EXPECT_EQ(0xAD, marked[511]);
    LogicalDrive::RestoreMBR(ld(0));
    EXPECT_TRUE(LogicalDrive::HasMBR(ld(0)));
    EXPECT_EQ(mbr, stored(0, 0));

    // Not marked: restore writes nothing.
    std::vector<std::uint8_t> other = block(512, 0x22);
    storeBlock(1, 0, other);
    sim.Controllers().ClearHistory();
    LogicalDrive::RestoreMBR(ld(1));
    EXPECT_EQ(1u, sim.Controllers().History().size());
    EXPECT_EQ(other, stored(1, 0));
    EXPECT_FALSE(LogicalDrive::HasMBR(ld(1)));
}

TEST_F(PartitionTables, FourKiBlocksUseTheirLastBytes) {
    drives[1]->Receive(Core::Attribute(LD::ATTR_NAME_BLOCK_SIZE, Core::AttributeValue(std::string("4096"))));
    std::vector<std::uint8_t> mbr = block(4096, 0);
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    storeBlock(1, 0, mbr);
    EXPECT_FALSE(LogicalDrive::HasMBR(ld(1)));
    mbr[4094] = 0x55;
    mbr[4095] = 0xAA;
    storeBlock(1, 0, mbr);
    EXPECT_TRUE(LogicalDrive::HasMBR(ld(1)));
    LogicalDrive::DeleteMBR(ld(1));
    EXPECT_EQ(0xDE, stored(1, 0, 4096)[4094]);
    EXPECT_EQ(0x55, stored(1, 0, 4096)[510]);
}

TEST_F(PartitionTables, DeleteGptMarksBothHeadersOnlyWhenThePrimaryIsThere) {
    storeBlock(0, 1, gptHeader(99999));
    storeBlock(0, 99999, gptHeader(1));
    LogicalDrive::DeleteGPT(ld(0));
    EXPECT_EQ(0, std::memcmp(stored(0, 1).data(), "DEADDEAD", 8));
    EXPECT_EQ(0, std::memcmp(stored(0, 99999).data(), "DEADDEAD", 8));
    EXPECT_EQ(0x5C, stored(0, 1)[8]);

    // No primary header: the backup is not looked for.
    std::vector<std::uint8_t> data = block(512, 0x33);
    storeBlock(1, 1, data);
    storeBlock(1, 99999, gptHeader(1));
    LogicalDrive::DeleteGPT(ld(1));
    EXPECT_EQ(data, stored(1, 1));
    EXPECT_EQ(0, std::memcmp(stored(1, 99999).data(), "EFI PART", 8));

    // A primary without a backup position changes only block 1.
    storeBlock(1, 1, gptHeader(0));
    sim.Controllers().ClearHistory();
    LogicalDrive::DeleteGPT(ld(1));
    EXPECT_EQ(2u, sim.Controllers().History().size());
    EXPECT_EQ(0, std::memcmp(stored(1, 1).data(), "DEADDEAD", 8));
}

TEST_F(PartitionTables, ZeroGptZeroesBlockOneWhateverItHoldsAndTheBlockItNames) {
    storeBlock(0, 1, gptHeader(99999));
    storeBlock(0, 99999, gptHeader(1));
    LogicalDrive::ZeroGPT(array, 0, config(512));
    EXPECT_EQ(block(512, 0), stored(0, 1));
    EXPECT_EQ(block(512, 0), stored(0, 99999));

    // No header at block 1: it is zeroed all the same, and so is the block
    // its bytes 32 to 39 name, whatever that block holds.
    std::vector<std::uint8_t> data = block(512, 0x44);
    for (int i = 0; i < 8; ++i)
        data[32 + i] = 0;
    data[32] = 0x10;
    storeBlock(1, 1, data);
    storeBlock(1, 16, block(512, 0x45));
    LogicalDrive::ZeroGPT(array, 1, config(512));
    EXPECT_EQ(block(512, 0), stored(1, 1));
    EXPECT_EQ(block(512, 0), stored(1, 16));

    // Without a named block only block 1 is written: one read, one write.
    std::vector<std::uint8_t> unnamed = block(512, 0x46);
    for (int i = 0; i < 8; ++i)
        unnamed[32 + i] = 0;
    storeBlock(1, 1, unnamed);
    sim.Controllers().ClearHistory();
    LogicalDrive::ZeroGPT(array, 1, config(512));
    EXPECT_EQ(2u, sim.Controllers().History().size());
    EXPECT_EQ(block(512, 0), stored(1, 1));

    // No such logical drive under the start.
    sim.Controllers().ClearHistory();
    LogicalDrive::ZeroGPT(array, 7, config(512));
    EXPECT_EQ(0u, sim.Controllers().History().size());
}

TEST_F(PartitionTables, ControllerPathZeroAndSignature) {
    storeBlock(1, 0, block(512, 0x66));
    LogicalDrive::ZeroMBR(access(), 1, config(512));
    EXPECT_EQ(block(512, 0), stored(1, 0));

    LogicalDrive::SetMBRSignatureIfZero(access(), 1, false, config(512));
    std::vector<std::uint8_t> signed0 = stored(1, 0);
    EXPECT_EQ(0xA1, signed0[440]);
    EXPECT_EQ(0xB2, signed0[441]);
    EXPECT_EQ(0xC3, signed0[442]);
    EXPECT_EQ(0xD4, signed0[443]);

    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> other = config(512);
    Payload::typed(other).set(Payload::Layout::_LOGICAL_DRIVE_CONFIG::dwSignature, 0x01020304u);
    LogicalDrive::SetMBRSignatureIfZero(access(), 1, false, other);
    EXPECT_EQ(signed0, stored(1, 0));

    storeBlock(0, 0, block(4096, 0x77));
    LogicalDrive::ZeroMBR(access(), 0, config(4096));
    EXPECT_EQ(block(4096, 0), stored(0, 0, 4096));

    sim.Controllers().ClearHistory();
    LogicalDrive::ZeroMBR(access(), 0, config(1024));
    LogicalDrive::SetMBRSignatureIfZero(access(), 0, false, config(1024));
    EXPECT_EQ(0u, sim.Controllers().History().size());
}

} // namespace
