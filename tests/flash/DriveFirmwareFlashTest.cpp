// Drive and tape firmware flashes on the simulated host: what reaches the
// drives (chunks, CDB bytes, activation), what the drives keep afterwards
// (in the state file), the argument checks made before anything is sent,
// the availability filters and the offered argument trees.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Filter.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "flash/FlashModule.h"
#include "flash/WriteFlashPhysicalDrive.h"
#include "flash/WriteFlashTapeDrive.h"
#include "foundation/Conversion.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"
#include "tests/flash/DriveFlashHost.h"

namespace {

using DiscoveryTree::DevicePtr;
namespace FPD = Interface::FlashMod::PhysicalDrive;
namespace FTD = Interface::FlashMod::TapeDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace NDPD = Interface::StorageMod::NonDravinPhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Cap = Interface::ZELTMod::Capability;
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

using DriveFlashHost::Arguments;

struct Chunk {
    std::uint8_t mode;
    std::uint32_t offset;
    std::uint32_t length;
    bool operator==(const Chunk& o) const { return mode == o.mode && offset == o.offset && length == o.length; }
};
std::ostream& operator<<(std::ostream& os, const Chunk& c) {
    return os << "{" << unsigned(c.mode) << ", " << c.offset << ", " << c.length << "}";
}

class DriveFlash : public DriveFlashHost::Fixture {
protected:
    DriveFlash() : Fixture("drive-firmware.json") {}

    Core::OperationReturn flashDrive(const DevicePtr& device, const Arguments& arguments) {
        return flash(device, new Operations::WriteFlashPhysicalDrive(), arguments);
    }
    Core::OperationReturn flashTape(const Arguments& arguments) {
        return flash(tape(), new Operations::WriteFlashTapeDrive(), arguments);
    }

    // The WRITE BUFFER commands the controllers received.
    std::vector<Chunk> writeBuffers() {
        std::vector<Chunk> out;
        for (const Sim::Command& c : sim.Controllers().History())
            if (!c.cdb.empty() && c.cdb[0] == 0x3B)
                out.push_back({c.cdb[1], static_cast<std::uint32_t>(c.cdb[3] << 16 | c.cdb[4] << 8 | c.cdb[5]),
                               static_cast<std::uint32_t>(c.cdb[6] << 16 | c.cdb[7] << 8 | c.cdb[8])});
        return out;
    }
    std::vector<std::vector<std::uint8_t>> ataDownloads() {
        std::vector<std::vector<std::uint8_t>> out;
        for (const Sim::Command& c : sim.Controllers().History())
            if (c.cdb.size() == 16 && c.cdb[0] == 0x85 && c.cdb[14] == 0x92) out.push_back(c.cdb);
        return out;
    }

};

using DriveFlashHost::outlineOf;
using DriveFlashHost::statusOf;

// ------------------------------------------------------------- WRITE BUFFER

TEST_F(DriveFlash, ChunkedModesSendTheImageAtItsOffsetsAndTheDriveKeepsTheNewRevision) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A200", 100000);
    const Core::OperationReturn r = flashDrive(drive("DF01"), with(buffer(bytes, 100000), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7"));
    ASSERT_TRUE(r) << statusOf(r);
    EXPECT_EQ((std::vector<Chunk>{{7, 0, 32768}, {7, 32768, 32768}, {7, 65536, 32768}, {7, 98304, 1696}}), writeBuffers());
    EXPECT_EQ("A200", firmware(0, 0));
    EXPECT_EQ("A200", nextRunFirmware(0, 0));
    EXPECT_FALSE(r.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID).empty());

    // An exact multiple gets no short last command; mode 5 one command.
    sim.Controllers().ClearHistory();
    const std::vector<unsigned char> exact = image("VK600SAS", "A300", 65536);
    ASSERT_TRUE(flashDrive(drive("DF01"), with(buffer(exact, 65536), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7")));
    EXPECT_EQ((std::vector<Chunk>{{7, 0, 32768}, {7, 32768, 32768}}), writeBuffers());
    sim.Controllers().ClearHistory();
    const std::vector<unsigned char> once = image("VK600SAS", "A400", 40000);
    ASSERT_TRUE(flashDrive(drive("DF01"), with(buffer(once, 40000), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "5")));
    EXPECT_EQ((std::vector<Chunk>{{5, 0, 40000}}), writeBuffers());
    EXPECT_EQ("A400", nextRunFirmware(0, 0));
}

TEST_F(DriveFlash, DeferredDownloadChangesNothingUntilTheActivation) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A210", 50000);
    ASSERT_TRUE(flashDrive(drive("DF01"), with(buffer(bytes, 50000), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "14")));
    EXPECT_EQ("A100", firmware(0, 0));
    // 239 with no image sends only the activation of what the drive holds.
    sim.Controllers().ClearHistory();
    ASSERT_TRUE(flashDrive(drive("DF01"), buffer(bytes, 0)));
    EXPECT_EQ((std::vector<Chunk>{{0x0F, 0, 0}}), writeBuffers());
    EXPECT_EQ("A210", nextRunFirmware(0, 0));
}

TEST_F(DriveFlash, DefaultModeIs239AndAFaultAtChunk2SendsNoActivation) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A220", 100000);
    const Core::OperationReturn r = flashDrive(drive("DF03"), buffer(bytes, 100000));
    EXPECT_FALSE(r);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, statusOf(r));
    EXPECT_EQ("44", r.getValueFor(Status::ATTR_NAME_SCSI_ASC));
    EXPECT_FALSE(r.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID).empty());
    EXPECT_EQ((std::vector<Chunk>{{0x0E, 0, 32768}, {0x0E, 32768, 32768}}), writeBuffers());
    EXPECT_EQ("A100", nextRunFirmware(0, 2));
}

TEST_F(DriveFlash, AnNvmeDriveBehindTheControllerDefaultsToMode7) {
    const std::vector<unsigned char> bytes = image("VK16NVME", "N300", 40000);
    ASSERT_TRUE(flashDrive(drive("DF04"), buffer(bytes, 40000)));
    EXPECT_EQ((std::vector<Chunk>{{7, 0, 32768}, {7, 32768, 7232}}), writeBuffers());
    EXPECT_EQ("N300", nextRunFirmware(0, 3));
}

// An empty image: the chunked types send no download and succeed, the
// whole-image types send one command of length 0. Sizes are read as
// numbers: blanks, a sign, the leading digits.
TEST_F(DriveFlash, AnEmptyImageSendsNoChunkAndAWholeImageTypeOneCommandOfLengthZero) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A240", 8192);
    const struct {
        const char* name;
        Arguments arguments;
        std::vector<Chunk> writes;
        std::size_t ataCommands;
        const char* drive;
    } cases[] = {
        {"mode 7", with(buffer(bytes, 0), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7"), {}, 0, "DF01"},
        {"mode 14", with(buffer(bytes, 0), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "14"), {}, 0, "DF01"},
        {"mode 5", with(buffer(bytes, 0), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "5"), {{5, 0, 0}}, 0, "DF01"},
        {"ATA 3", with(buffer(bytes, 0), FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "3"), {}, 0, "DF02"},
        {"ATA 7", with(buffer(bytes, 0), FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "7"), {}, 1, "DF02"},
        {"size with blanks and a sign",
         with(with({{FPD::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::FlashImage::Of(bytes))},
                    {FPD::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::string(" +8192 bytes"))}},
                   FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7"),
              FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, " 4096"),
         {{7, 0, 4096}, {7, 4096, 4096}}, 0, "DF01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn r = flashDrive(drive(c.drive), c.arguments);
        if (c.writes.empty() && c.ataCommands == 0) {
            EXPECT_TRUE(r) << statusOf(r);
        }
        EXPECT_EQ(c.writes, writeBuffers());
        EXPECT_EQ(c.ataCommands, ataDownloads().size());
    }
    for (const char* mode : {"7", "14"}) {
        sim.Controllers().ClearHistory();
        EXPECT_TRUE(flashTape(with(buffer(bytes, 0), FTD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, mode))) << mode;
        EXPECT_TRUE(writeBuffers().empty()) << mode;
    }
    sim.Controllers().ClearHistory();
    flashTape(with(buffer(bytes, 0), FTD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "4"));
    EXPECT_EQ((std::vector<Chunk>{{4, 0, 0}}), writeBuffers());
}

// Refused before anything is sent.
TEST_F(DriveFlash, ArgumentsThatCannotBeSentAreRefused) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A230", 8192);
    const std::vector<unsigned char> large = image("VK600SAS", "A230", 70000);
    typedef DriveFlashHost::Refusal Case;
    const Case cases[] = {
        {"15 alone", with({}, FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "15"), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"hexadecimal reads 0", with(buffer(bytes, 8192), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "0x0E"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"no buffer", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FPD::ATTR_NAME_BUFFER_SIZE},
        {"transfer size 0", with(buffer(bytes, 8192), FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "0"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE},
        {"transfer size above the controller's", with(buffer(bytes, 8192), FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "64513"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE},
        {"mode 5 above one transfer", with(buffer(large, 70000), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "5"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_BUFFER_SIZE},
        {"size beyond the image", with(buffer(bytes, 9000), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_BUFFER_SIZE},
        {"a text address", {{FPD::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(std::string("4096"))},
                            {FPD::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::string("8192"))}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_BUFFER_ADDRESS},
        {"ATA size not in blocks", with(buffer(bytes, 8000), FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "3"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_BUFFER_SIZE},
        {"ATA transfer not in blocks",
         with(with(buffer(bytes, 8192), FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "3"),
              FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_TRANSFER_SIZE, "1000"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_TRANSFER_SIZE},
        {"ATA 15 alone", with({}, FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "15"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
    };
    for (const Case& c : cases) {
        const Core::OperationReturn r = flashDrive(drive("DF02"), c.arguments);
        EXPECT_EQ(c.status, statusOf(r)) << c.what;
        EXPECT_EQ(c.argument, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        EXPECT_EQ(0u, sim.Controllers().History().size()) << c.what;
        sim.Controllers().ClearHistory();
    }
}

// A chunked type bounds each piece's offset by its field, not the whole
// image: 16 MiB in 32768-byte chunks ends at offset FF8000h; ATA offsets
// count 16 bits of blocks, so 32 MiB in 64-block chunks ends at block
// FFC0h. One more byte (or block) needs an offset beyond the field.
TEST_F(DriveFlash, ChunkedImagesAreBoundByTheOffsetOfTheirLastChunk) {
    const std::uint32_t sixteen = 16777216;
    const std::vector<unsigned char> sas = image("VK600SAS", "A600", sixteen);
    const Core::OperationReturn sent = flashDrive(drive("DF01"), with(buffer(sas, sixteen), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7"));
    ASSERT_TRUE(sent) << statusOf(sent);
    // The emulator keeps only the latest commands: the last chunk is enough.
    ASSERT_FALSE(writeBuffers().empty());
    EXPECT_EQ((Chunk{7, 0xFF8000u, 32768}), writeBuffers().back());
    EXPECT_EQ("A600", nextRunFirmware(0, 0));

    const std::uint32_t thirtyTwo = 2 * sixteen;
    const std::vector<unsigned char> sata = image("VK480SSD", "S600", thirtyTwo);
    const Core::OperationReturn ata =
        flashDrive(drive("DF02"), with(buffer(sata, thirtyTwo), FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "3"));
    ASSERT_TRUE(ata) << statusOf(ata) << " " << ata.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME);
    ASSERT_FALSE(ataDownloads().empty());
    const std::vector<std::uint8_t> last = ataDownloads().back();
    EXPECT_EQ(0x40, last[6]);    // 64 blocks
    EXPECT_EQ(0xC0, last[10]);   // at block FFC0h
    EXPECT_EQ(0xFF, last[12]);
    EXPECT_EQ("S600", nextRunFirmware(0, 1));

    const std::vector<unsigned char> bytes(thirtyTwo + 512, 0);

    const struct {
        const char* what;
        const char* drive;
        Arguments arguments;
    } beyond[] = {
        {"WRITE BUFFER", "DF01", with(buffer(bytes, sixteen + 1), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7")},
        {"ATA", "DF02", with(buffer(bytes, thirtyTwo + 512), FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "3")},
    };
    for (const auto& c : beyond) {
        sim.Controllers().ClearHistory();
        const Core::OperationReturn r = flashDrive(drive(c.drive), c.arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(r)) << c.what;
        EXPECT_EQ(FPD::ATTR_NAME_BUFFER_SIZE, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        EXPECT_EQ(0u, sim.Controllers().History().size()) << c.what;
    }
}

// ------------------------------------------------------------------- ATA path

TEST_F(DriveFlash, AtaDownloadMicrocodeCarriesBlocksAndActivates) {
    const std::vector<unsigned char> bytes = image("VK480SSD", "S200", 66048);   // 129 blocks
    const Core::OperationReturn r =
        flashDrive(drive("DF02"), with(buffer(bytes, 66048), FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "3"));
    ASSERT_TRUE(r) << statusOf(r);
    const std::vector<std::vector<std::uint8_t>> sent = ataDownloads();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x85, 0x0A, 0x06, 0, 0x03, 0, 0x40, 0, 0x00, 0, 0x40, 0, 0x00, 0, 0x92, 0}), sent[1]);
    EXPECT_EQ(0x01, sent[2][6]);      // the last block
    EXPECT_EQ(0x80, sent[2][10]);     // at block 128
    EXPECT_EQ(0x00, writeBuffers().size());
    EXPECT_EQ("S200", nextRunFirmware(0, 1));
}

TEST_F(DriveFlash, DirectDrivesTakeWriteBufferOrTheAtaSubcommand) {
    const std::vector<unsigned char> sas = image("VK600SAS", "A500", 70000);
    ASSERT_TRUE(flashDrive(direct("DH01"), with(buffer(sas, 70000), FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "70000")));
    EXPECT_EQ((std::vector<Chunk>{{0x0E, 0, 70000}, {0x0F, 0, 0}}), writeBuffers());
    EXPECT_EQ("A500", nextRunFirmware(1, 0));

    sim.Controllers().ClearHistory();
    const std::vector<unsigned char> sata = image("VK480SSD", "S300", 4096);
    ASSERT_TRUE(flashDrive(direct("DH02"), with(buffer(sata, 4096), FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "239")));
    const std::vector<std::vector<std::uint8_t>> sent = ataDownloads();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(0x0E, sent[0][4]);
    EXPECT_EQ(0x0F, sent[1][4]);
    EXPECT_EQ(0x00, sent[1][6]);
    EXPECT_EQ("S300", nextRunFirmware(1, 1));
}

// ------------------------------------------------------------------ NVMe path

TEST_F(DriveFlash, NvmeDownloadCommitAndActivation) {
    const DevicePtr nvme = direct("DF-NVME");
    ASSERT_TRUE(nvme.get());
    const std::vector<unsigned char> bytes = image("VEK NVMe 1.6T", "N200", 10000);
    Arguments replace = with(buffer(bytes, 10000), FPD::ATTR_NAME_NVME_FIRMWARE_SLOT, "2");
    Core::OperationReturn r = flashDrive(nvme, replace);
    ASSERT_TRUE(r) << statusOf(r);
    EXPECT_FALSE(r.hasAttribute(FPD::ATTR_NAME_NVME_RESET_REQUIRED_TO_ACTIVATE_FW));
    EXPECT_EQ("N100", sim.Model().controllers[2].firmware);

    r = flashDrive(nvme, with(with({}, FPD::ATTR_NAME_NVME_FIRMWARE_SLOT, "2"), FPD::ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION,
                              FPD::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE_WITHOUT_RESET));
    ASSERT_TRUE(r) << statusOf(r);
    EXPECT_EQ(FPD::ATTR_VALUE_NVME_RESET_REQUIRED_TO_ACTIVATE_FW_NONE, r.getValueFor(FPD::ATTR_NAME_NVME_RESET_REQUIRED_TO_ACTIVATE_FW));
    EXPECT_EQ("N200", nextRunFirmware(2, 99));

    r = flashDrive(nvme, with({}, FPD::ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION, FPD::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE_ON_RESET));
    ASSERT_TRUE(r) << statusOf(r);
    EXPECT_EQ(FPD::ATTR_VALUE_NVME_RESET_REQUIRED_TO_ACTIVATE_FW_RESET, r.getValueFor(FPD::ATTR_NAME_NVME_RESET_REQUIRED_TO_ACTIVATE_FW));

    // Slot 1 is read-only on this device.
    r = flashDrive(nvme, with(buffer(bytes, 10000), FPD::ATTR_NAME_NVME_FIRMWARE_SLOT, "1"));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, statusOf(r));
    EXPECT_EQ(std::to_string(0x106), r.getValueFor(Status::ATTR_NAME_NVME_COMMAND_STATUS));
}

TEST_F(DriveFlash, NvmeArgumentsRefusedBeforeAnyCommand) {
    const DevicePtr nvme = direct("DF-NVME2");
    const std::vector<unsigned char> bytes = image("VEK NVMe 3.2T", "M200", 10000);
    typedef DriveFlashHost::Refusal Case;
    const Case cases[] = {
        {"both missing", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FPD::ATTR_NAME_BUFFER_ADDRESS},
        {"6 bytes", buffer(bytes, 6), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"0 bytes", buffer(bytes, 0), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"a text address", {{FPD::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(std::string("4096"))},
                            {FPD::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::string("8192"))}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"unknown action", with({}, FPD::ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION, "ACTIVATE"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"activate", with({}, FPD::ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION, FPD::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"without reset unsupported",
         with({}, FPD::ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION, FPD::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE_WITHOUT_RESET),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
    };
    for (const Case& c : cases) {
        const Core::OperationReturn r = flashDrive(nvme, c.arguments);
        EXPECT_EQ(c.status, statusOf(r)) << c.what;
        EXPECT_EQ(c.argument, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
    }
    EXPECT_EQ("M100", nextRunFirmware(3, 99));
}

TEST_F(DriveFlash, NvmeCommitNamingAResetStaysFailedWithTheResetItNeeds) {
    const std::vector<unsigned char> bytes = image("VEK NVMe 3.2T", "M200", 10000);
    const Core::OperationReturn r = flashDrive(direct("DF-NVME2"), buffer(bytes, 10000));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, statusOf(r));
    EXPECT_EQ("267", r.getValueFor(Status::ATTR_NAME_NVME_COMMAND_STATUS));
    EXPECT_EQ(FPD::ATTR_VALUE_NVME_RESET_REQUIRED_TO_ACTIVATE_FW_CONVENTIONAL,
              r.getValueFor(FPD::ATTR_NAME_NVME_RESET_REQUIRED_TO_ACTIVATE_FW));
    EXPECT_EQ("M100", nextRunFirmware(3, 99));
}

// ------------------------------------------------------------------ tape path

TEST_F(DriveFlash, TapeFlashModesAndBufferId) {
    const std::vector<unsigned char> bytes = image("VKLTO8", "T200", 100000);
    Core::OperationReturn r = flashTape(with(buffer(bytes, 100000), FTD::ATTR_NAME_SCSI_WRITE_BUFFER_ID, "2"));
    ASSERT_TRUE(r) << statusOf(r);
    EXPECT_EQ((std::vector<Chunk>{{7, 0, 32768}, {7, 32768, 32768}, {7, 65536, 32768}, {7, 98304, 1696}}), writeBuffers());
    for (const Sim::Command& c : sim.Controllers().History())
        if (c.cdb[0] == 0x3B) {
            EXPECT_EQ(0x02, c.cdb[2]);
        }
    EXPECT_EQ("T200", nextRunFirmware(0, 5));

    // "270" reads as 14: staged only; 239 with no image activates it.
    const std::vector<unsigned char> next = image("VKLTO8", "T300", 5000);
    ASSERT_TRUE(flashTape(with(buffer(next, 5000), FTD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "270")));
    EXPECT_EQ("T200", firmware(0, 5));
    ASSERT_TRUE(flashTape(with(buffer(next, 0), FTD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "239")));
    EXPECT_EQ("T300", nextRunFirmware(0, 5));

    r = flashTape(with({}, FTD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "15"));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(r));
    EXPECT_FALSE(r.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID).empty());
    r = flashTape({});
    EXPECT_EQ(FTD::ATTR_NAME_BUFFER_SIZE, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
}

// The tape flash refuses only what the WRITE BUFFER cannot carry, not what
// goes beyond the offered maxima.
TEST_F(DriveFlash, TapeSizesAboveTheOfferedMaximaAreSent) {
    const std::vector<unsigned char> bytes = image("VKLTO8", "T200", 100000);
    ASSERT_TRUE(flashTape(with(buffer(bytes, 100000), FTD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "64513")));
    EXPECT_EQ((std::vector<Chunk>{{7, 0, 64513}, {7, 64513, 35487}}), writeBuffers());

    sim.Controllers().ClearHistory();
    ASSERT_TRUE(flashTape(with(buffer(bytes, 100000), FTD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "5")));
    EXPECT_EQ((std::vector<Chunk>{{5, 0, 100000}}), writeBuffers());

    sim.Controllers().ClearHistory();
    const Core::OperationReturn r = flashTape(with(buffer(bytes, 100000), FTD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "16777216"));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(r)) << "beyond the 24-bit length field";
    EXPECT_TRUE(writeBuffers().empty());
}

// -------------------------------------------------------------------- filters

TEST_F(DriveFlash, FilterRefusals) {
    Operations::WriteFlashPhysicalDrive op;
    Operations::WriteFlashTapeDrive tapeOp;
    const Common::shared_ptr<Core::Filter> filter = op.pFilter();
    const Common::shared_ptr<Core::Filter> tapeFilter = tapeOp.pFilter();
    const char* const reason = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    auto reasonOf = [&](const Core::FilterReturn& v) { return v ? std::string("available") : v.getValueFor(reason); };

    EXPECT_EQ("available", reasonOf(filter->apply(drive("DF01"))));
    EXPECT_EQ("available", reasonOf(filter->apply(direct("DH01"))));
    EXPECT_EQ("available", reasonOf(tapeFilter->apply(tape())));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE", reasonOf(filter->apply(drive("DF05"))));
    EXPECT_EQ(Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE,
              reasonOf(filter->apply(tape())));

    for (const DevicePtr& d : {drive("DF01"), direct("DH02")}) {
        d->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS,
                                   Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED))));
        EXPECT_EQ(Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_SED_LOCKED,
                  reasonOf(filter->apply(d)));
    }

    const DevicePtr controller = arrayControllerFinder(drive("DF01"));
    controller->Receive(Core::Attribute(AC::ATTR_NAME_OFA_STATUS,
                                        Core::AttributeValue(std::string(AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING))));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", reasonOf(filter->apply(drive("DF02"))));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", reasonOf(tapeFilter->apply(tape())));
    controller->Receive(Core::Attribute(AC::ATTR_NAME_STATUS, Core::AttributeValue(std::string("ATTR_VALUE_STATUS_FAILED"))));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", reasonOf(filter->apply(drive("DF02"))));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", reasonOf(tapeFilter->apply(tape())));
}

// ------------------------------------------------------------ argument trees

std::string modeTree(const char* transferMaximum) {
    const std::string t = transferMaximum;
    return "ATTR_NAME_BUFFER_ADDRESS\n  ''\n"
           "ATTR_NAME_SCSI_WRITE_BUFFER_MODE\n"
           "  '5'\n    ATTR_NAME_BUFFER_SIZE max " + t + "\n      ''\n"
           "  '7' default current\n    ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE max " + t + "\n      '32768' default current\n"
           "    ATTR_NAME_BUFFER_SIZE max 4294967295\n      ''\n"
           "  '14'\n    ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE max " + t + "\n      '32768' default current\n"
           "    ATTR_NAME_BUFFER_SIZE max 4294967295\n      ''\n"
           "  '239'\n    ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE max " + t + "\n      '32768' default current\n"
           "    ATTR_NAME_BUFFER_SIZE max 4294967295\n      ''\n";
}

TEST_F(DriveFlash, ArgumentTreesByDriveKindAndProtocol) {
    Operations::WriteFlashPhysicalDrive op;
    EXPECT_EQ(modeTree("64512"), outlineOf(op.getCapabilityPtr(drive("DF01"))));

    const std::string ata = "ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND\n"
                            "  '3'\n    ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_TRANSFER_SIZE max 16777215\n"
                            "      '32768' default current\n    ATTR_NAME_BUFFER_SIZE max 130560\n      ''\n"
                            "  '7'\n    ATTR_NAME_BUFFER_SIZE max 130560\n      ''\n"
                            "  '14'\n    ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_TRANSFER_SIZE max 16777215\n"
                            "      '32768' default current\n    ATTR_NAME_BUFFER_SIZE max 130560\n      ''\n"
                            "  '239'\n    ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_TRANSFER_SIZE max 16777215\n"
                            "      '32768' default current\n    ATTR_NAME_BUFFER_SIZE max 130560\n      ''\n";
    EXPECT_EQ(modeTree("16777215") + ata, outlineOf(op.getCapabilityPtr(direct("DH02"))));

    EXPECT_EQ("ATTR_NAME_BUFFER_ADDRESS\n  ''\nATTR_NAME_SCSI_WRITE_BUFFER_MODE\n"
              "  '239' default current\n    ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE max 64512\n      '32768' default current\n"
              "    ATTR_NAME_BUFFER_SIZE max 4294967295\n      ''\n",
              outlineOf(op.getCapabilityPtr(drive("DF04"))));

    const DevicePtr nvme = direct("DF-NVME");
    const std::string buffers = "    ATTR_NAME_BUFFER_ADDRESS\n      ''\n    ATTR_NAME_BUFFER_SIZE min 4 max 4294967292\n      ''\n";
    const std::string actions = "ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION\n"
                                "  'ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_REPLACE_NO_ACTIVATE' default current\n" + buffers +
                                "  'ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_REPLACE_ACTIVATE_ON_RESET'\n" + buffers +
                                "  'ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE_ON_RESET'\n";
    const std::string withoutReset = "  'ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE_WITHOUT_RESET'\n";
    EXPECT_EQ(actions + withoutReset + "ATTR_NAME_NVME_FIRMWARE_SLOT\n  '2' default\n  '3'\n  '4'\n",
              outlineOf(op.getCapabilityPtr(nvme)));
    nvme->Receive(Core::Attribute(NDPD::ATTR_NAME_NVME_FW_SLOT_COUNT, Core::AttributeValue(std::string("1"))));
    nvme->Receive(Core::Attribute(NDPD::ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT,
                                  Core::AttributeValue(std::string(NDPD::ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_FALSE))));
    EXPECT_EQ(actions + "ATTR_NAME_NVME_FIRMWARE_SLOT\n  '1' default\n", outlineOf(op.getCapabilityPtr(nvme)));
    nvme->Clear(NDPD::ATTR_NAME_NVME_FW_SLOT_COUNT);
    nvme->Clear(NDPD::ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT);
    EXPECT_EQ(actions + withoutReset + "ATTR_NAME_NVME_FIRMWARE_SLOT\n  '1' default\n", outlineOf(op.getCapabilityPtr(nvme)));

    EXPECT_EQ("", outlineOf(op.getCapabilityPtr(tape())));
}

TEST_F(DriveFlash, TapeArgumentTree) {
    Operations::WriteFlashTapeDrive op;
    std::string expected = "ATTR_NAME_SCSI_WRITE_BUFFER_ID max 255\n  '0' default current\nATTR_NAME_SCSI_WRITE_BUFFER_MODE\n";
    for (const char* mode : {"4", "5", "6", "7", "14", "239"}) {
        const bool whole = std::string(mode) == "4" || std::string(mode) == "5";
        expected += std::string("  '") + mode + "'\n";
        if (!whole) expected += "    ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE max 64512\n      '4096' default current\n";
        expected += "    ATTR_NAME_BUFFER_ADDRESS\n      ''\n";
        expected += std::string("    ATTR_NAME_BUFFER_SIZE max ") + (whole ? "64512" : "4294967295") + "\n      ''\n";
    }
    EXPECT_EQ(expected, outlineOf(op.getCapabilityPtr(tape())));
}

} // namespace

namespace {

// The flash module declares the drive flash for both drive kinds and the
// tape flash for tape drives, all without attaching them; performed by the
// declared name, each makes its own operation.
TEST(DriveFlashRegistration, DeclaredByNameWithoutAttaching) {
    struct Expected {
        const char* type;
        const char* operation;
    };
    const Expected expected[] = {
        {Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, FPD::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE},
        {NDPD::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, FPD::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE},
        {Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, FTD::OPERATION_WRITE_FLASH_TAPE_DRIVE},
    };
    for (const Expected& e : expected) {
        const Registration::Row* found = nullptr;
        for (const Registration::Row& row : Interface::FlashMod::registrationRows())
            if (std::string(row.type) == e.type && std::string(row.operation) == e.operation) found = &row;
        ASSERT_NE(nullptr, found) << e.type;
        EXPECT_FALSE(found->attach);
        ASSERT_NE(nullptr, found->creator);
        const Common::shared_ptr<Core::DeviceOperation> op = found->creator()->createOperationPtr();
        EXPECT_EQ(e.operation, op->name());
        EXPECT_EQ(Core::DeviceOperation::TYPE_WRITE, op->eType());
    }
}

} // namespace
