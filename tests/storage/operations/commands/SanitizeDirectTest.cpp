// Sanitize asked of the drives themselves: the answers decoded from
// hand-built bytes, then the capabilities, the erase and its progress on
// the SAS and SATA drives of a simulated controller, and the progress seen
// again by a host started afresh on the same state file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command/ATACommand.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/commands/Sanitize.h"
#include "storage/operations/commands/SanitizeAnswers.h"
#include "tests/storage/ControllerDrivesSim.h"
#include "tests/storage/SanitizeSwitches.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Mask;

// --- Hand-built answers -----------------------------------------------------

std::vector<unsigned char> PageList(std::size_t entries, std::size_t vendorAt, std::size_t claimed) {
    std::vector<unsigned char> list(SanitizePage::kPageListBytes, 0);
    list[2] = static_cast<unsigned char>(claimed >> 8);
    list[3] = static_cast<unsigned char>(claimed);
    for (std::size_t i = 0; i < entries && 4 + i < list.size(); ++i)
        list[4 + i] = static_cast<unsigned char>(i == vendorAt ? 0xD0 : 0x80 + (i % 0x40));
    return list;
}

TEST(SanitizeAnswers, TheVendorPageCountsOnlyAmongTheFirst92ListedEntries) {
    const struct {
        const char* name;
        std::size_t entries, vendorAt, claimed;
        bool listed;
    } cases[] = {
        {"first", 3, 0, 3, true},
        {"last of 92", 92, 91, 92, true},
        {"past entry 92", 92, 92, 92, false},
        {"past the page-list length", 10, 5, 4, false},
        {"length past the buffer", 92, 91, 0xFFFF, true},
        {"not listed", 10, 99, 10, false},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> list = PageList(c.entries, c.vendorAt, c.claimed);
        EXPECT_EQ(SanitizePage::listsVendorPage(list.data(), list.size()), c.listed) << c.name;
    }
    std::vector<unsigned char> directory(512, 0);
    EXPECT_FALSE(SanitizePage::logDirectoryListsVendorPage(directory.data()));
    directory[417] = 0x01;   // the high byte of log D0h's page count
    EXPECT_TRUE(SanitizePage::logDirectoryListsVendorPage(directory.data()));
}

TEST(SanitizeAnswers, TheInterfaceSelectsTheVendorPageFields) {
    unsigned char page[60] = {};
    page[3] = 0x38;
    page[42] = 0x0E;                 // overwrite, block erase, crypto scramble
    page[28] = 0x01, page[29] = 0x2C;   // overwrite 300
    page[31] = 120;                  // block erase 120
    page[33] = 7;                    // crypto 7
    page[47] = 0x01;                 // block erase unrestricted
    const SanitizePage::Capabilities disk = SanitizePage::decode(page, true, false);
    EXPECT_TRUE(disk.crypto && disk.overwrite && !disk.blockErase);
    EXPECT_EQ(disk.time, 300);
    EXPECT_EQ(disk.cryptoTime, 7);
    EXPECT_FALSE(disk.unrestricted);
    const SanitizePage::Capabilities ssd = SanitizePage::decode(page, false, true);
    EXPECT_TRUE(ssd.crypto && !ssd.overwrite && ssd.blockErase);
    EXPECT_EQ(ssd.time, 120);
    EXPECT_TRUE(ssd.unrestricted);
    const SanitizePage::Capabilities neither = SanitizePage::decode(page, false, false);
    EXPECT_TRUE(neither.crypto && !neither.overwrite && !neither.blockErase && !neither.timeGiven);
    page[42] = 0x02;                 // a time counts only with its method
    EXPECT_EQ(SanitizePage::decode(page, false, true).time, 0);

    // The method's own unrestricted bit replaces the crypto one.
    unsigned char both[60] = {};
    both[42] = 0x0A;                 // overwrite, crypto scramble
    both[48] = 0x01;                 // crypto unrestricted
    const SanitizePage::Capabilities overwritten = SanitizePage::decode(both, true, false);
    EXPECT_TRUE(overwritten.crypto && overwritten.overwrite);
    EXPECT_FALSE(overwritten.unrestricted);
    EXPECT_TRUE(SanitizePage::decode(both, false, false).unrestricted);
}

TEST(SanitizeAnswers, SataStatusRegisters) {
    typedef SanitizeStatus::AtaAnswer A;
    const struct {
        const char* name;
        A answer;
        SanitizeStatus::AtaState state;
    } cases[] = {
        {"descriptor, completed", {false, false, false, 0x8000, 0}, SanitizeStatus::ATA_COMPLETED},
        {"descriptor, nothing known", {false, false, false, 0x0000, 0}, SanitizeStatus::ATA_UNKNOWN},
        {"descriptor, in progress", {false, false, false, 0x4000, 0xFFFF}, SanitizeStatus::ATA_IN_PROGRESS},
        {"fixed, upper count, no progress", {false, true, true, 0, 0xFFFF}, SanitizeStatus::ATA_NOTHING},
        {"fixed, no upper count", {false, true, false, 0, 0x1000}, SanitizeStatus::ATA_NOTHING},
        {"fixed, in progress", {false, true, true, 0, 0x1000}, SanitizeStatus::ATA_IN_PROGRESS},
        {"aborted", {true, false, false, 0x8000, 0x03}, SanitizeStatus::ATA_FAILED},
    };
    for (const auto& c : cases) EXPECT_EQ(SanitizeStatus::ataState(c.answer), c.state) << c.name;
    EXPECT_TRUE(SanitizeStatus::probeFailure(0x03));
    EXPECT_TRUE(SanitizeStatus::probeFailure(0x01));
    EXPECT_FALSE(SanitizeStatus::probeFailure(0x02));
    EXPECT_FALSE(SanitizeStatus::probeFailure(0x11));
    EXPECT_EQ(SanitizeStatus::progressPercent(0), 0);
    EXPECT_EQ(SanitizeStatus::progressPercent(32768), 50);
    EXPECT_EQ(SanitizeStatus::progressPercent(65535), 100);

    unsigned char sense[32] = {0x70};
    sense[2] = 0x02, sense[12] = 0x04, sense[13] = 0x1B, sense[16] = 0x80;
    EXPECT_EQ(SanitizeStatus::senseState(sense, sizeof sense), SanitizeStatus::SENSE_IN_PROGRESS);
    EXPECT_EQ(SanitizeStatus::progressPercent(SanitizeStatus::senseProgress(sense)), 50);
    sense[2] = 0x03, sense[12] = 0x31, sense[13] = 0x03;
    EXPECT_EQ(SanitizeStatus::senseState(sense, sizeof sense), SanitizeStatus::SENSE_FAILED);
    sense[13] = 0x00;
    EXPECT_EQ(SanitizeStatus::senseState(sense, sizeof sense), SanitizeStatus::SENSE_OTHER);
}

// --- Simulated drives -------------------------------------------------------

// Bays 1-4: a SAS disk with the vendor page (unrestricted completion), a SAS disk without it (crypto
// scramble with unrestricted completion), a SATA disk with the vendor log, a
// SATA disk without it (overwrite and crypto scramble); bays 5 and 6 hold
// failed sanitizes, restricted and unrestricted.
const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [
     {"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D1",
      "options": {"sanitizeSupport": 55, "overwriteTime": 300, "blockEraseTime": 120, "cryptoTime": 7}},
     {"port": "1I", "box": 1, "bay": 2, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D2",
      "options": {"sanitizeSupport": 20}},
     {"port": "1I", "box": 1, "bay": 3, "blocks": 2000000, "interface": "SATA", "model": "M", "serial": "D3",
      "options": {"sanitizeSupport": 37, "overwriteTime": 90, "cryptoTime": 3}},
     {"port": "1I", "box": 1, "bay": 4, "blocks": 2000000, "interface": "SATA", "model": "M", "serial": "D4",
      "options": {"sanitizeSupport": 5}},
     {"port": "1I", "box": 1, "bay": 5, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D5",
      "options": {"sanitizeSupport": 4, "eraseWord": 132}},
     {"port": "1I", "box": 1, "bay": 6, "blocks": 2000000, "interface": "SATA", "model": "M", "serial": "D6",
      "options": {"sanitizeSupport": 20, "eraseWord": 164}}]}]})";

const struct {
    const char* protocol;
    const char* interface;
} kDriveKinds[] = {
    {PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_INTERFACE_SAS},   {PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_INTERFACE_SAS},
    {PD::ATTR_VALUE_PROTOCOL_SATA, PD::ATTR_VALUE_INTERFACE_SATA}, {PD::ATTR_VALUE_PROTOCOL_SATA, PD::ATTR_VALUE_INTERFACE_SATA},
    {PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_INTERFACE_SAS},   {PD::ATTR_VALUE_PROTOCOL_SATA, PD::ATTR_VALUE_INTERFACE_SATA},
};

struct Erase {
    std::string status = "none", eraseStatus = "none", pattern = "none";
    unsigned short percent = 0;
};

class SanitizeDirect : public DiscoverySim::ControllerDrives {
protected:
    SanitizeDirect() : DiscoverySim::ControllerDrives(kHost, 6) {}

    void SetUp() override {
        DiscoverySim::ControllerDrives::SetUp();
        Mask::m_SanitizeSupport = Mask::m_DirectAccessSanitizeSupport = true;
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            Core::AttributeValue(std::string(AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA))));
        for (std::size_t i = 0; i < drives.size(); ++i) {
            drives[i]->Receive(Core::Attribute(PD::ATTR_NAME_PROTOCOL, Core::AttributeValue(std::string(kDriveKinds[i].protocol))));
            drives[i]->Receive(Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(std::string(kDriveKinds[i].interface))));
        }
    }
    std::uint16_t word(std::size_t bay) { return sim.Model().FindController("C1")->drives.at(bay - 1).options.eraseWord; }
    static Erase status(DevicePtr drive) {
        Erase e;
        Sanitize(drive).ReadEraseStatus(e.status, e.eraseStatus, e.pattern, e.percent);
        return e;
    }

    SanitizeSwitches switches;
};

TEST_F(SanitizeDirect, CapabilitiesComeFromTheVendorPageOrTheStandardQuery) {
    const struct {
        const char* name;
        bool can, crypto, block, overwrite, qualified, unrestricted;
        unsigned short time, cryptoTime;
    } cases[] = {
        {"SAS with VPD D0h", true, true, false, true, true, true, 300, 7},
        {"SAS, supported opcodes", true, true, false, false, false, true, 0, 0},
        {"SATA with log D0h", true, true, false, true, true, false, 90, 3},
        {"SATA, IDENTIFY word 59", true, true, false, true, false, true, 0, 0},
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& c = cases[i];
        Sanitize s(drives[i]);
        ASSERT_FALSE(s.mControllerSupported) << c.name;
        ASSERT_TRUE(s.mDirectAccess) << c.name;
        EXPECT_EQ(s.mCanSanitize, c.can) << c.name;
        EXPECT_EQ(s.mCryptoScrambleSupported, c.crypto) << c.name;
        EXPECT_EQ(s.mBlockEraseSupported, c.block) << c.name;
        EXPECT_EQ(s.mOverwriteSupported, c.overwrite) << c.name;
        EXPECT_EQ(s.mQualifiedDrive, c.qualified) << c.name;
        EXPECT_EQ(s.mUnrestrictedSupported, c.unrestricted) << c.name;
        EXPECT_EQ(s.mEstimatedTime, c.time) << c.name;
        EXPECT_EQ(s.mCryptoScrambleEstimatedTime, c.cryptoTime) << c.name;
        EXPECT_EQ(s.DriveIsInWhitelist("QR unknown"), c.qualified) << c.name;
    }
}

TEST_F(SanitizeDirect, WithoutDirectAccessNothingIsAskedOfTheDrive) {
    Mask::m_DirectAccessSanitizeSupport = false;
    sim.Controllers().ClearHistory();
    Sanitize s(drives[0]);
    Erase e = status(drives[0]);
    EXPECT_FALSE(s.mCanSanitize);
    EXPECT_EQ(e.status, "none");
    EXPECT_TRUE(sim.Controllers().History().empty());
}

TEST_F(SanitizeDirect, ASasSanitizeRunsToCompletionOverStatusQueries) {
    Sanitize s(drives[0]);
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    s.DoSanitizeErase(result, 144);   // restricted overwrite
    ASSERT_TRUE(result);
    EXPECT_EQ(word(1) & 7, 2);
    const unsigned short percents[] = {0, 25, 50, 75};
    for (unsigned short p : percents) {
        const Erase e = status(drives[0]);
        EXPECT_EQ(e.status, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
        EXPECT_EQ(e.eraseStatus, PD::ATTR_VALUE_ERASE_STATUS_ERASING);
        EXPECT_EQ(e.pattern, PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN);
        EXPECT_EQ(e.percent, p);
    }
    EXPECT_EQ(status(drives[0]).status, "none");   // done: nothing to report

    // A method the drive lacks is refused with its sense.
    Core::OperationReturn refused(Status::ATTR_VALUE_STATUS_SUCCESS);
    Sanitize(drives[1]).DoSanitizeErase(refused, 144);
    EXPECT_FALSE(refused);
}

TEST_F(SanitizeDirect, FailedSanitizesTellRestrictedFromUnrestricted) {
    // SAS: a restricted failure refuses the exit from failure mode.
    Erase sas = status(drives[4]);
    EXPECT_EQ(sas.status, PD::ATTR_VALUE_STATUS_ERASE_FAILED);
    EXPECT_EQ(sas.eraseStatus, PD::ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED);
    EXPECT_EQ(sas.pattern, "none");
    EXPECT_EQ(word(5), 132);

    // SATA: an unrestricted failure is cleared by the probe.
    Erase sata = status(drives[5]);
    EXPECT_EQ(sata.status, PD::ATTR_VALUE_STATUS_ERASE_FAILED);
    EXPECT_EQ(sata.eraseStatus, PD::ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED);
    EXPECT_EQ(word(6), 0);
}

TEST_F(SanitizeDirect, ASataSanitizeReportsProgressThenCompletion) {
    EXPECT_EQ(status(drives[3]).eraseStatus, PD::ATTR_VALUE_ERASE_STATUS_UNKNOWN);
    ATASanitizeCryptoScramble crypto(false);
    crypto(static_cast<ATADevice&>(*dynamic_cast<Schema::PhysicalDrive*>(drives[3].get())));
    ASSERT_FALSE(crypto.isCommandAborted());
    Erase e;
    for (int i = 0; i < 4; ++i) e = status(drives[3]);
    EXPECT_EQ(e.status, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
    EXPECT_EQ(e.percent, 75);
    e = status(drives[3]);
    EXPECT_EQ(e.status, PD::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(e.eraseStatus, PD::ATTR_VALUE_ERASE_STATUS_COMPLETED);

    // A block erase the drive lacks is aborted.
    ATASanitizeBlockErase block(false);
    block(static_cast<ATADevice&>(*dynamic_cast<Schema::PhysicalDrive*>(drives[3].get())));
    EXPECT_TRUE(block.isCommandAborted());
}

TEST_F(SanitizeDirect, AHostStartedAfreshOnTheStateSeesTheProgress) {
    char path[] = "/tmp/vek-sanitize-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::remove(path);
    std::string error;
    ASSERT_TRUE(sim.AttachState(path, error)) << error;
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Sanitize(drives[0]).DoSanitizeErase(result, 160);
    ASSERT_TRUE(result);
    EXPECT_EQ(status(drives[0]).percent, 0);

    {
        Sim::Host next(DiscoverySim::ScenarioOf(kHost));
        ASSERT_TRUE(next.AttachState(path, error)) << error;
        next.Install();
        const Erase e = status(drives[0]);
        EXPECT_EQ(e.status, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
        EXPECT_EQ(e.percent, 25);
    }
    sim.Install();
    std::remove(path);
    std::remove((std::string(path) + ".lock").c_str());
}

} // namespace
