// Deferred drive updates on the simulated host: the request image the
// controller receives in segments, its queueing in the state, the reboot
// that applies it, the status read back, the refusals made before anything
// is sent, the availability filters and the offered arguments.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "command/Tramon.h"
#include "command/payload/Typed.h"
#include "core/Filter.h"
#include "flash/DeferredUpdateFilter.h"
#include "flash/PhysicalDriveWriteDeferredUpdate.h"
#include "flash/SenseDeferredUpdate.h"
#include "sim/emulator/firmware/DeferredDriveUpdate.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "tests/flash/DriveFlashHost.h"
#include "tests/TestData.h"

namespace {

using namespace DriveFlashHost::HostNames;
using DriveFlashHost::Arguments;
using DriveFlashHost::DevicePtr;
using DriveFlashHost::outlineOf;
using DriveFlashHost::statusOf;
namespace AC = Interface::StorageMod::ArrayController;
namespace PT = Interface::StorageMod::Port;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_DDFF_STATUS S;
typedef Payload::Layout::_DDFF_REQUEST R;
typedef Payload::Layout::_DDFF_SCSI_INST SI;

typedef Operations::PhysicalDriveWriteDeferredUpdate::PhysicalDriveTramon DriveTramon;
typedef std::vector<std::uint8_t> Bytes;

class DeferredUpdate : public DriveFlashHost::Fixture {
protected:
    DeferredUpdate() : Fixture("deferred-update.json") {}

    Core::OperationReturn update(const std::string& serial, const Arguments& arguments) {
        return flash(drive(serial), new Operations::PhysicalDriveWriteDeferredUpdate(), arguments);
    }
    // The controller frames of one opcode the controllers received (their
    // data is gone with the commands).
    std::vector<Bytes> frames(std::uint8_t opcode) {
        std::vector<Bytes> out;
        for (const Sim::Command& c : sim.Controllers().History())
            if (c.cdb.size() == 10 && (c.cdb[0] == 0x26 || c.cdb[0] == 0x27) && c.cdb[6] == opcode) out.push_back(c.cdb);
        return out;
    }
    // The request image the update builds for a drive on this host's clock.
    Bytes requestImage(const std::string& serial, const std::vector<unsigned char>& firmware, int mode = 7) {
        DriveTramon t;
        t.build(drive(serial), firmware.data(), static_cast<std::uint32_t>(firmware.size()), mode, false, 32768);
        return Bytes(t.get(), t.get() + t.size());
    }
    // The instructions of a received image: SCSI opcode or 'C' command.
    static std::vector<std::string> instructions(const std::vector<std::uint8_t>& image) {
        const Payload::Typed<R> r(static_cast<const void*>(image.data() + 92), 112);
        std::vector<std::string> out;
        for (std::uint64_t i = 0; i < r.value(R::dwInstructionCount); ++i) {
            const std::uint8_t* at = image.data() + 204 + 40 * i;
            out.push_back(at[0] == 'C' ? (at[24] == 1 ? "wait " + std::to_string(at[25] | at[26] << 8) : "reset")
                                       : "scsi " + std::to_string(at[24]));
        }
        return out;
    }
    std::vector<std::string> instructionsFor(const std::string& serial, int mode) {
        return instructions(requestImage(serial, image("VK600SAS", "A200", 40000), mode));
    }
    Core::OperationReturn sense(const std::string& serial, std::vector<unsigned char>& bytes, const std::string& size) {
        return flash(drive(serial), new Operations::SenseDeferredUpdate(),
                     {{FPD::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::WritableBuffer::Of(bytes))},
                      {FPD::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(size)}});
    }
    std::string reasonOf(const Common::shared_ptr<Core::Filter>& filter, const DevicePtr& device) {
        const Core::FilterReturn v = filter->apply(device);
        return v ? std::string("available")
                 : v.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
    }
    static void set(const DevicePtr& device, const char* name, const char* value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
};

// ---------------------------------------------------------------- main road

TEST_F(DeferredUpdate, QueuedUpdateIsSeenByTheNextRunAndAppliedAtTheReboot) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A200", 70000);
    const Core::OperationReturn r = update("DU01", buffer(bytes, 70000));
    ASSERT_TRUE(r) << statusOf(r);

    // 204 + 40 × (sense, three chunks, reset, wait, start, ready) + 70000 bytes, in three segments.
    const std::vector<Bytes> segments = frames(0x36);
    ASSERT_EQ(3u, segments.size());
    for (std::size_t s = 0; s < 3; ++s)
        EXPECT_EQ((Bytes{0x27, 0x00, 0x00, 0x03, static_cast<std::uint8_t>(s + 1), 0x00, 0x36, 0x80, 0x00, 0x00}),
                  segments[s]);
    const Bytes received = requestImage("DU01", bytes);
    ASSERT_EQ(204u + 40 * 8 + 70000, received.size());
    std::string version, reason;
    EXPECT_TRUE(Sim::CheckRequestImage(received, "VK600SAS", version, reason)) << reason;
    EXPECT_EQ("A200", version);
    EXPECT_EQ((std::vector<std::string>{"scsi 3", "scsi 59", "scsi 59", "scsi 59", "reset", "wait 2000", "scsi 27", "scsi 0"}),
              instructions(received));
    const Payload::Typed<R> request(static_cast<const void*>(received.data() + 92), 112);
    EXPECT_EQ(4u, request.value(R::dwFlags));
    EXPECT_EQ("0101", std::string(reinterpret_cast<const char*>(received.data() + 92 + 48), 4));
    const std::vector<Bytes> queue = frames(0x37);
    ASSERT_EQ(1u, queue.size());
    EXPECT_EQ((Bytes{0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x37, 0x00, 0x04, 0x00}), queue[0]);

    // Queued, not applied: the drive keeps its revision in this run and the next.
    EXPECT_EQ("A100", firmware(0, 0));
    Sim::Host next(DiscoveryTree::loadScenario(m_scenario));
    std::string error;
    ASSERT_TRUE(next.AttachState(dir + "/state.json", error)) << error;
    const auto queued = next.Model().controllers[0].deferredUpdates.find("1I:1:1");
    ASSERT_NE(next.Model().controllers[0].deferredUpdates.end(), queued);
    EXPECT_EQ("A200", queued->second.firmware);
    EXPECT_EQ("A100", next.Model().controllers[0].drives[0].firmware);

    // The simulated reboot a run starts with applies it, stamped with the clock.
    const std::string scenarioPath = TestDataPath("sim/" + m_scenario);
    const std::string statePath = dir + "/state.json";
    setenv("VEKCLI_SIM_SCENARIO", scenarioPath.c_str(), 1);
    setenv("VEKCLI_SIM_STATE", statePath.c_str(), 1);
    setenv("VEKCLI_SIM_REBOOT", "1", 1);
    std::unique_ptr<Sim::Host> rebooted = Sim::Host::FromSetting(error);
    unsetenv("VEKCLI_SIM_REBOOT");
    unsetenv("VEKCLI_SIM_STATE");
    unsetenv("VEKCLI_SIM_SCENARIO");
    ASSERT_TRUE(rebooted) << error;
    EXPECT_EQ("A200", rebooted->Model().controllers[0].drives[0].firmware);
    EXPECT_EQ("A200", nextRunFirmware(0, 0));
    const std::vector<std::uint8_t>& blocks = rebooted->Model().controllers[0].deferredUpdates.at("1I:1:1").blocks;
    const Payload::Typed<S> status(static_cast<const void*>(blocks.data()), 44);
    EXPECT_EQ(Sim::kDeferredApplied, status.value(S::dwStatus));
    EXPECT_EQ(0x07E8030Fu, status.value(S::dwRequestDate));
    EXPECT_EQ(0x07E8030Fu, status.value(S::dwUpdateDate));
    EXPECT_EQ(0x000D2D1Eu, status.value(S::dwUpdateTime));
    EXPECT_EQ("A100", std::string(reinterpret_cast<const char*>(blocks.data() + 28), 4));
}

TEST_F(DeferredUpdate, StatusReadsBackTheBlocksByteForByte) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A200", 40000);
    ASSERT_TRUE(update("DU01", buffer(bytes, 40000)));
    const Bytes sent = requestImage("DU01", bytes);
    sim.Controllers().ClearHistory();

    std::vector<unsigned char> answer(156, 0xEE);
    const Core::OperationReturn r = sense("DU01", answer, "156");
    ASSERT_TRUE(r) << statusOf(r);
    const std::vector<Bytes> read = frames(0x27);
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ((Bytes{0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0x27, 0x00, 0x9C, 0x00}), read[0]);
    // The controller's status word, the rest as the image carried it.
    std::vector<std::uint8_t> expected(sent.begin() + 48, sent.begin() + 204);
    Payload::Typed<S>(static_cast<void*>(expected.data()), 44).set(S::dwStatus, Sim::kDeferredQueued);
    EXPECT_EQ(expected, std::vector<std::uint8_t>(answer.begin(), answer.end()));
    EXPECT_NE(std::string::npos, Tramon::dump(answer.data(), answer.size()).find("Tramon Header:\nN/A\n"));

    // Only 156 is taken; a refused or failed read leaves the buffer alone.
    for (const char* size : {"155", "157"}) {
        std::vector<unsigned char> untouched(157, 0xEE);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn refused = sense("DU01", untouched, size);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(refused)) << size;
        EXPECT_EQ(FPD::ATTR_NAME_BUFFER_SIZE, refused.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << size;
        EXPECT_TRUE(frames(0x27).empty()) << size;
        EXPECT_EQ(std::vector<unsigned char>(157, 0xEE), untouched) << size;
    }
    std::vector<unsigned char> small(100, 0xEE);
    EXPECT_EQ(FPD::ATTR_NAME_BUFFER_ADDRESS, sense("DU01", small, "156").getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    const Core::OperationReturn textAddress =
        flash(drive("DU01"), new Operations::SenseDeferredUpdate(),
              {{FPD::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(std::string("4096"))},
               {FPD::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::string("156"))}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(textAddress));
    const Core::OperationReturn missing = flash(drive("DU01"), new Operations::SenseDeferredUpdate(), {});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, statusOf(missing));
    EXPECT_EQ(FPD::ATTR_NAME_BUFFER_SIZE, missing.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
}

// ------------------------------------------------------------------- faults

TEST_F(DeferredUpdate, AFaultAtSegment2QueuesNothing) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A200", 70000);
    const Core::OperationReturn r = update("DU03", buffer(bytes, 70000));
    EXPECT_FALSE(r);
    EXPECT_EQ("68", r.getValueFor(Status::ATTR_NAME_SCSI_ASC));
    EXPECT_EQ(2u, frames(0x36).size());   // no later segment
    EXPECT_TRUE(frames(0x37).empty());
    EXPECT_TRUE(sim.Model().controllers[0].deferredUpdates.empty());
    EXPECT_EQ("A100", nextRunFirmware(0, 2));
}

TEST_F(DeferredUpdate, TheControllerRefusesADamagedImage) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A200", 40000);
    ASSERT_TRUE(update("DU01", buffer(bytes, 40000)));
    const Bytes good = requestImage("DU01", bytes);
    ASSERT_EQ(1u, sim.Model().controllers[0].deferredUpdates.count("1I:1:1"));   // the controller took it
    std::string version, reason;
    ASSERT_TRUE(Sim::CheckRequestImage(good, "VK600SAS", version, reason)) << reason;
    struct Damage {
        std::size_t at;
        const char* what;
    };
    // A byte of each CRC-covered part, the CRCs themselves, and the signature.
    const Damage damages[] = {{0, "signature"}, {8, "header CRC"}, {20, "status CRC"}, {60, "status block"},
                              {150, "request block"}, {210, "instruction"}, {44, "data CRC"}, {600, "data"}};
    for (const Damage& d : damages) {
        std::vector<std::uint8_t> bad = good;
        bad[d.at] ^= 0x5A;
        EXPECT_FALSE(Sim::CheckRequestImage(bad, "VK600SAS", version, reason)) << d.what;
    }
    EXPECT_FALSE(Sim::CheckRequestImage(good, "VK480SSD", version, reason));   // not this drive's image

    // A corrupted firmware image in a well-formed request: CHECK CONDITION, nothing queued.
    sim.Model().controllers[0].deferredUpdates.clear();
    const std::vector<std::uint8_t> corrupt = Sim::BuildFirmwareImage(Sim::FirmwareKind::Drive, "VK600SAS", "A300", 40000, true);
    const std::vector<unsigned char> spoiled(corrupt.begin(), corrupt.end());
    const Core::OperationReturn r = update("DU06", buffer(spoiled, 40000));
    EXPECT_FALSE(r);
    EXPECT_EQ("38", r.getValueFor(Status::ATTR_NAME_SCSI_ASC));
    EXPECT_EQ(0u, sim.Model().controllers[0].deferredUpdates.count("1I:1:6"));
}

// Refused before anything is sent.
TEST_F(DeferredUpdate, ImagesWhoseLengthFieldsWouldWrapAndUnsafeArgumentsAreRefused) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A200", 8192);
    const std::vector<unsigned char> huge(255u * 32768u, 0x11);
    const std::vector<unsigned char> beyond24(0x1000000 + 1, 0x22);
    typedef DriveFlashHost::Refusal Case;
    const Case cases[] = {
        {"no buffer", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FPD::ATTR_NAME_BUFFER_SIZE},
        {"transfer size 0", with(buffer(bytes, 8192), FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "0"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE},
        {"more than 255 segments", buffer(huge, huge.size()), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         FPD::ATTR_NAME_BUFFER_SIZE},
        {"mode 5 beyond 24 bits", with(buffer(beyond24, beyond24.size()), FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "5"),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_BUFFER_SIZE},
        {"a text address", {{FPD::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(std::string("4096"))},
                            {FPD::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::string("8192"))}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_BUFFER_ADDRESS},
    };
    for (const Case& c : cases) {
        sim.Controllers().ClearHistory();
        const Core::OperationReturn r = update("DU01", c.arguments);
        EXPECT_EQ(c.status, statusOf(r)) << c.what;
        EXPECT_EQ(c.argument, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        EXPECT_TRUE(frames(0x36).empty()) << c.what;
    }
}

// The size is read as a number (blanks, a sign, the leading digits); an
// empty firmware still makes a request of its header and instructions,
// which is sent and queued.
TEST_F(DeferredUpdate, SizesAreReadAsNumbersAndAnEmptyFirmwareStillSendsItsRequest) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A200", 4000);
    Arguments lenient = buffer(bytes, 4000);
    lenient[1].second = Core::AttributeValue(std::string(" +4000 bytes"));
    ASSERT_TRUE(update("DU06", lenient));
    EXPECT_EQ(204u + 40 * 5 + 4000, requestImage("DU06", bytes).size());

    sim.Controllers().ClearHistory();
    update("DU06", buffer(bytes, 0));
    const std::vector<Bytes> segments = frames(0x36);
    ASSERT_EQ(1u, segments.size());
    EXPECT_EQ(1u, segments[0][3]);
    EXPECT_EQ(1u, frames(0x37).size()) << "the update is queued";
}

// ------------------------------------------------------------ image contents

TEST_F(DeferredUpdate, DriveSequenceByInquiryVersionActivationFieldAndInterface) {
    const std::vector<std::string> tail = {"wait 2000", "scsi 27", "scsi 0"};
    auto withTail = [&](std::vector<std::string> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Activation after a hard reset; before completion; not reported; not SPC-4.
    EXPECT_EQ(withTail({"scsi 3", "scsi 59", "scsi 59", "reset"}), instructionsFor("DU01", 7));
    EXPECT_EQ(withTail({"scsi 3", "scsi 59", "scsi 59"}), instructionsFor("DU06", 7));
    EXPECT_EQ(withTail({"scsi 3", "scsi 59", "wait 10000", "reset"}), instructionsFor("DV01", 5));
    EXPECT_EQ(withTail({"scsi 3", "scsi 59", "scsi 59"}), instructionsFor("DU05", 7));
    // A SATA drive with its interface: no reset whatever its inquiry.
    EXPECT_EQ(withTail({"scsi 3", "scsi 59", "scsi 59"}), instructionsFor("DU02", 7));
    // Mode 14: the activation, no reset.
    EXPECT_EQ(withTail({"scsi 3", "scsi 59", "scsi 59", "scsi 59"}), instructionsFor("DU01", 14));
    // Without an interface: the wait and the reset.
    drive("DV01")->Clear(PD::ATTR_NAME_INTERFACE);
    EXPECT_EQ(withTail({"scsi 3", "scsi 59", "scsi 59", "wait 10000", "reset"}), instructionsFor("DV01", 7));
}

TEST_F(DeferredUpdate, SegmentsArePaddedToTheirSize) {
    // The image is the firmware plus 204 + 40 × 5 bytes (sense, one chunk,
    // wait, start, ready): firmware sizes that make images of exactly 32768
    // and 32769 bytes.
    const std::uint32_t fixed = 204 + 40 * 5;
    for (std::uint32_t total : {32768u, 32769u}) {
        sim.Controllers().ClearHistory();
        const std::uint32_t size = total - fixed;
        const std::vector<unsigned char> bytes = image("VK600SAS", "A200", size);
        const Core::OperationReturn r = update("DU06", buffer(bytes, size));
        ASSERT_TRUE(r) << statusOf(r);
        ASSERT_EQ(total, requestImage("DU06", bytes).size());
        // The controller takes only whole 32768-byte segments: the last is padded.
        const std::vector<Bytes> segments = frames(0x36);
        ASSERT_EQ(total == 32768u ? 1u : 2u, segments.size()) << total;
        EXPECT_EQ(segments.size(), segments.back()[3]) << total;
        EXPECT_EQ(0x80, segments.back()[7]) << total;
        EXPECT_EQ("A200", sim.Model().controllers[0].deferredUpdates.at("1I:1:6").firmware) << total;
    }
}

TEST_F(DeferredUpdate, TwoCharacterRevisionIsPaddedWithNulBytes) {
    const std::vector<unsigned char> bytes = image("VK600SAS", "A2", 4000);
    ASSERT_TRUE(update("DU05", buffer(bytes, 4000)));
    const Bytes sent = requestImage("DU05", bytes);
    EXPECT_EQ(std::string("A1\0\0", 4), std::string(reinterpret_cast<const char*>(sent.data() + 48 + 28), 4));
    EXPECT_EQ(std::string("A1\0\0", 4), std::string(reinterpret_cast<const char*>(sent.data() + 92 + 76), 4));
    // Model and serial number as the drive reports them, blank-padded fields.
    EXPECT_EQ("DU05", Common::Trim(std::string(reinterpret_cast<const char*>(sent.data() + 92 + 80), 20)));
    EXPECT_EQ("VK600SAS", std::string(reinterpret_cast<const char*>(sent.data() + 92 + 52), 8));
}

// -------------------------------------------------------------------- filters

TEST_F(DeferredUpdate, FilterTable) {
    Operations::PhysicalDriveWriteDeferredUpdate updateOp;
    Operations::SenseDeferredUpdate statusOp;
    const Common::shared_ptr<Core::Filter> updating = updateOp.pFilter();
    const Common::shared_ptr<Core::Filter> reading = statusOp.pFilter();
    struct Case {
        const char* serial;
        const char* update;
        const char* status;
    };
    const Case cases[] = {
        {"DU01", "available", "available"},
        {"DU02", "available", "available"},   // SATA on a SAS-and-SATA engine
        {"DU04", FR::ATTR_VALUE_UNAVAILABLE_REASON_FW_REVISION_LENGTH_NOT_SUPPORTED_BY_DDFF, "available"},
        {"DU05", "available", "available"},   // two characters
        {"DV01", "available", "available"},
        {"DV02", FR::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF,
         FR::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF},
        {"DW01", FR::ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE,
         FR::ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.update, reasonOf(updating, drive(c.serial))) << c.serial;
        EXPECT_EQ(c.status, reasonOf(reading, drive(c.serial))) << c.serial;
    }
    // The revision's length is its text's, blanks included.
    set(drive("DU05"), PD::ATTR_NAME_FIRMWARE_REVISION, "A1   ");
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_FW_REVISION_LENGTH_NOT_SUPPORTED_BY_DDFF, reasonOf(updating, drive("DU05")));

    // HBA use: an unassigned drive on a mixed port; not on a plain one.
    const DevicePtr du01 = drive("DU01");
    set(du01, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    EXPECT_EQ("available", reasonOf(updating, du01));
    set(du01, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE);
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA, reasonOf(updating, du01));
    EXPECT_EQ("available", reasonOf(reading, du01));
    du01->Clear(PD::ATTR_NAME_DRIVE_TYPE);
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_UNAVAILABLE, reasonOf(updating, du01));
    const DevicePtr controller = Operations::SenseDeferredUpdateFilter::controllerOf(drive("DU02"));
    ASSERT_TRUE(controller.get());
    set(drive("DU02"), PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    set(controller, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA);
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA, reasonOf(updating, drive("DU02")));

    // A pending activation stops the update only.
    set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", reasonOf(updating, drive("DU06")));
    EXPECT_EQ("available", reasonOf(reading, drive("DU06")));
}

// ------------------------------------------------------------ argument trees

TEST_F(DeferredUpdate, OfferedArguments) {
    Operations::PhysicalDriveWriteDeferredUpdate updateOp;
    const std::string chunked = "    ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE max 131072\n      '32768' default current\n"
                                "    ATTR_NAME_BUFFER_SIZE max 4294967295\n      ''\n";
    EXPECT_EQ("ATTR_NAME_BUFFER_ADDRESS\n  ''\nATTR_NAME_SCSI_WRITE_BUFFER_MODE\n"
              "  '5'\n    ATTR_NAME_BUFFER_SIZE max 16777215\n      ''\n"
              "  '7' default current\n" + chunked + "  '14'\n" + chunked + "  '239'\n" + chunked,
              outlineOf(updateOp.getCapabilityPtr(drive("DU01"))));
    Operations::SenseDeferredUpdate statusOp;
    EXPECT_EQ("ATTR_NAME_BUFFER_ADDRESS\n  ''\nATTR_NAME_BUFFER_SIZE\n  ''\n",
              outlineOf(statusOp.getCapabilityPtr(drive("DU01"))));
    EXPECT_EQ(Core::DeviceOperation::TYPE_WRITE, updateOp.eType());
    EXPECT_EQ(Core::DeviceOperation::TYPE_READ, statusOp.eType());
    EXPECT_EQ("OPERATION_SENSE_DEFERRED_UPDATE_STATUS", statusOp.name());
}

} // namespace
