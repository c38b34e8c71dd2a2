#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/emulator/Emulator.h"
#include "system/ATACommandHandler.h"
#include "system/InterfaceSysModCommand.h"
#include "tests/system/SimFixture.h"

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

ATARequest Ata(EnTransferType type, std::uint8_t command, std::uint32_t size) {
    ATARequest r;
    std::memset(&r, 0, sizeof r);
    r.transferType = type;
    r.currentRegisters[6] = command;
    r.bufferSize = size;
    return r;
}

std::vector<int> Cdb(ATARequest r) {
    ATACommandHandler h;
    unsigned char cdb[16];
    EXPECT_TRUE(h.ConvertToSCSIRequest(r, cdb, 16));
    return std::vector<int>(cdb, cdb + 16);
}

TEST(AtaPassThrough, CdbLayouts) {
    EXPECT_EQ(Cdb(Ata(TRANSFER_IN, 0xEC, 512)),
              (std::vector<int>{0x85, 0x09, 0x2E, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}));
    ATARequest smart = Ata(TRANSFER_IN, 0xB0, 512);
    smart.currentRegisters[0] = 0xD0;
    smart.currentRegisters[3] = 0x4F;
    smart.currentRegisters[4] = 0xC2;
    EXPECT_EQ(Cdb(smart), (std::vector<int>{0x85, 0x09, 0x2E, 0, 0xD0, 0, 0x01, 0, 0, 0, 0x4F, 0, 0xC2, 0, 0xB0, 0}));
    std::vector<int> none = Cdb(Ata(TRANSFER_NONE, 0xE7, 0));
    EXPECT_EQ(none[1], 0x07);
    EXPECT_EQ(none[2], 0x26);
    std::vector<int> inout = Cdb(Ata(TRANSFER_INOUT, 0x30, 512));
    EXPECT_EQ(inout[1], 0x0B);
    EXPECT_EQ(inout[2], 0x26);
    std::vector<int> big = Cdb(Ata(TRANSFER_IN, 0x25, 65536));
    EXPECT_EQ(big[5], 0x00);
    EXPECT_EQ(big[6], 0x80);
    big = Cdb(Ata(TRANSFER_IN, 0x25, 131072));
    EXPECT_EQ(big[5], 0x01);
    EXPECT_EQ(big[6], 0x00);
    // Previous registers fill the high halves.
    ATARequest ext = Ata(TRANSFER_IN, 0x25, 512);
    const std::uint8_t previous[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0, 0, 0};
    std::memcpy(ext.previousRegisters, previous, 8);
    ext.currentRegisters[1] = 0x10;
    ext.currentRegisters[5] = 0x40;
    std::vector<int> e = Cdb(ext);
    EXPECT_EQ((std::vector<int>{e[3], e[5], e[6], e[7], e[9], e[11], e[13]}),
              (std::vector<int>{0x11, 0x22, 0x10, 0x33, 0x44, 0x55, 0x40}));

    ATACommandHandler h;
    unsigned char cdb[16];
    std::memset(cdb, 0xAA, sizeof cdb);
    ATARequest r = Ata(TRANSFER_IN, 0xEC, 512);
    EXPECT_FALSE(h.ConvertToSCSIRequest(r, cdb, 12));
    EXPECT_EQ(cdb[0], 0xAA);
}

TEST(AtaPassThrough, SenseJudgement) {
    ATACommandHandler h;
    std::uint8_t fixed[18] = {0x70, 0, 0x01, 0, 0x50};
    EXPECT_TRUE(h.CheckSenseData(fixed, sizeof fixed));
    fixed[4] = 0x51;
    EXPECT_FALSE(h.CheckSenseData(fixed, sizeof fixed));
    std::uint8_t descriptor[22] = {0x72, 0x01, 0, 0x1D, 0, 0, 0, 0x0E, 0x09, 0x0C};
    descriptor[21] = 0x50;
    EXPECT_TRUE(h.CheckSenseData(descriptor, sizeof descriptor));
    descriptor[21] = 0x51;
    EXPECT_FALSE(h.CheckSenseData(descriptor, sizeof descriptor));
    // Without the ATA descriptor: not accepted.
    descriptor[21] = 0x50;
    descriptor[8] = 0x00;
    EXPECT_FALSE(h.CheckSenseData(descriptor, sizeof descriptor));
    std::uint8_t empty[18] = {};
    EXPECT_TRUE(h.CheckSenseData(empty, sizeof empty));
    EXPECT_FALSE(h.CheckSenseData(empty, 0));
}

TEST(AtaPassThrough, APassThroughTheDriveRefusedIsNotAnAtaSuccess) {
    ATACommandHandler h;
    // ILLEGAL REQUEST, invalid opcode: the information field carries no ATA status.
    std::uint8_t refused[18] = {0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x20};
    EXPECT_FALSE(h.CheckSenseData(refused, sizeof refused));
}

TEST(AtaPassThrough, SenseCutShortBeforeTheAtaStatusIsNotReadPastItsEnd) {
    ATACommandHandler h;
    // The bytes beyond the given length would pass; the sense as given ends first.
    std::uint8_t fixed[18] = {0x70, 0, 0x01, 0, 0x50};
    EXPECT_FALSE(h.CheckSenseData(fixed, 4));
    std::uint8_t descriptor[22] = {0x72, 0x01, 0, 0x1D, 0, 0, 0, 0x0E, 0x09, 0x0C};
    descriptor[21] = 0x50;
    EXPECT_FALSE(h.CheckSenseData(descriptor, 21));
}

class AtaRouting : public SysTest::SimHost {
protected:
    void Answer(std::uint8_t status, std::vector<std::uint8_t> sense) {
        sim.Controllers().RegisterScsi(0x85, [status, sense](Sim::Request& r, Sim::Answer& a) {
            a.scsiStatus = status;
            a.sense = sense;
            a.commandStatus = status ? Sim::kCommandTargetStatus : Sim::kCommandSuccess;
            a.transferred = r.command.dataLength;
        });
    }
    std::vector<int> Registers(const ATARequest& r) {
        return std::vector<int>(r.returnedRegisters, r.returnedRegisters + 11);
    }
};

const std::vector<int> kRegisters = {0x00, 0x00, 0x01, 0x00, 0x12, 0x00, 0x34, 0x00, 0x56, 0xA0, 0x50};

TEST_F(AtaRouting, DescriptorSenseCarriesTheRegisters) {
    Answer(0x02, {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 0x0E, 0x09, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x12, 0x00, 0x34,
                  0x00, 0x56, 0xA0, 0x50});
    std::vector<std::uint8_t> data(512, 0);
    std::uint8_t sense[16];
    ATARequest r = Ata(TRANSFER_IN, 0xEC, 512);
    r.buffer = data.data();
    r.senseBuffer = sense;
    r.senseSize = sizeof sense;
    ASSERT_TRUE(SendATACommand(Handle("/dev/ciss0", "0", "CISS:0000000001000000", "", "PHYSICAL_DRIVE"), r));
    EXPECT_EQ(Last().cdb[0], 0x85);
    EXPECT_EQ(Last().cdb.size(), 16u);
    EXPECT_EQ(Registers(r), kRegisters);
    EXPECT_EQ(r.senseResponseCode, 0x72);
    EXPECT_EQ(r.scsiStatus, 0x02);
    EXPECT_EQ(r.senseSize, 16u);
    EXPECT_EQ(sense[0], 0x72);
    EXPECT_EQ(sense[15], 0x12);   // the first 16 bytes
}

TEST_F(AtaRouting, FixedSenseCarriesPartOfTheRegisters) {
    Answer(0x02, {0x70, 0x00, 0x01, 0x00, 0x50, 0xA0, 0x01, 0x0A, 0x00, 0x12, 0x34, 0x56, 0x00, 0x1D, 0, 0, 0, 0});
    ATARequest r = Ata(TRANSFER_NONE, 0xE7, 0);
    ASSERT_TRUE(SendATACommand(Handle("/dev/ciss0", "0", "CISS:0000000001000000"), r));
    EXPECT_EQ(Registers(r), kRegisters);
    EXPECT_EQ(r.senseResponseCode, 0x70);

    Answer(0x02, {0x70, 0x00, 0x01, 0x04, 0x51, 0xA0, 0x01, 0x03, 0x00, 0x12, 0x34, 0x56});
    ATARequest s = Ata(TRANSFER_NONE, 0xE7, 0);
    EXPECT_FALSE(SendATACommand(Handle("/dev/ciss0", "0", "CISS:0000000001000000"), s));   // ERR set
    EXPECT_EQ(Registers(s), (std::vector<int>{0x04, 0, 0x01, 0, 0, 0, 0, 0, 0, 0xA0, 0x51}));
}

TEST_F(AtaRouting, GoodStatusBringsNoRegisters) {
    Answer(0x00, {});
    ATARequest r = Ata(TRANSFER_NONE, 0xE7, 0);
    EXPECT_FALSE(SendATACommand(Handle("/dev/mpt2ctl:0", "3", "CSMI:1:5FE57AC000000001"), r));
    EXPECT_EQ(r.scsiStatus, 0);
    EXPECT_EQ(Registers(r), std::vector<int>(11, 0));
}

TEST_F(AtaRouting, ScsiAttachedDrivesGetThePassThroughDirectly) {
    Answer(0x02, {0x70, 0x00, 0x01, 0x00, 0x50});
    std::uint8_t sense[32] = {};
    ATARequest r = Ata(TRANSFER_NONE, 0xE7, 0);
    r.senseBuffer = sense;
    r.senseSize = sizeof sense;
    // Field 20 names no SCSI road; the command goes as protocol 5 all the same.
    EXPECT_TRUE(SendATACommand(Handle("/dev/sg0", "2", "", "", "PHYSICAL_DRIVE", "SCSIPT"), r));
    EXPECT_EQ(Last().cdb[0], 0x85);
    EXPECT_EQ(r.scsiStatus, 0x02);
    EXPECT_EQ(sense[4], 0x50);
    EXPECT_EQ(Registers(r), std::vector<int>(11, 0));   // nothing decoded on this route
}

TEST_F(AtaRouting, OtherDrivesAndAddressesSendNothing) {
    ATARequest r = Ata(TRANSFER_IN, 0xEC, 512);
    r.scsiStatus = 9;
    EXPECT_FALSE(SendATACommand(Handle("/dev/sg0", "5", "", "", "", "NVME"), r));
    EXPECT_EQ(r.scsiStatus, 0);
    EXPECT_EQ(r.lowLevelStatus, 0);
    ATARequest missing = Ata(TRANSFER_IN, 0xEC, 512);
    EXPECT_FALSE(SendATACommand(Handle("/dev/missing", "5", "", "", "", "SATA"), missing));
    EXPECT_EQ(missing.lowLevelStatus, ENOENT);
    for (const char* address : {"SCSI:0:1:0", "BMIC:1"}) {
        ATARequest s = Ata(TRANSFER_IN, 0xEC, 512);
        s.scsiStatus = 9;
        s.lowLevelStatus = 9;
        EXPECT_FALSE(SendATACommand(Handle("/dev/ciss0", "0", address), s)) << address;
        EXPECT_EQ(s.scsiStatus, 9);
        EXPECT_EQ(s.lowLevelStatus, 9);
    }
    EXPECT_TRUE(sim.Controllers().History().empty());
}

} // namespace
