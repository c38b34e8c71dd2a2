// The controller firmware flash on the simulated host: the segments and
// their codes, the commands around them on both image paths, the refusals
// made before anything is sent, injected faults, refused images, and the
// new version seen by the next run.

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "tests/flash/FlashFixture.h"
#include "tests/sim/state/StateFixture.h"

namespace {

using namespace FlashTest;
using Operations::WriteFlashArrayControllerFirmware;
namespace FR = Interface::FlashMod::UnavailableOperationReason;

const unsigned int kSegment = WriteFlashArrayControllerFirmware::kSegmentBytes;

const std::string kFiles = R"("files": [
  {"path": "/srv/fw/good.bin", "version": "3.00", "size": 40000},
  {"path": "/srv/fw/corrupt.bin", "version": "3.00", "size": 40000, "corrupt": true},
  {"path": "/srv/fw/other-model.bin", "model": "VEK RAID 16e", "version": "3.00", "size": 40000},
  {"path": "/srv/fw/drive.bin", "kind": "drive", "version": "3.00", "size": 40000},
  {"path": "/srv/fw/empty.bin", "version": "3.00", "size": 0}])";

class ControllerFlash : public Fixture {
protected:
    ControllerFlash() : Fixture(HostWith("", kFiles)) {}
};

TEST(ControllerFlashSegmentCode, NumberAndCountBytesInTheirPlaces) {
    EXPECT_EQ(0x00000101u, WriteFlashArrayControllerFirmware::SegmentCode(1, 1));
    EXPECT_EQ(0x00000201u, WriteFlashArrayControllerFirmware::SegmentCode(1, 2));
    // Read most significant byte first: high c, high n, low c, low n.
    EXPECT_EQ(0x01002C03u, WriteFlashArrayControllerFirmware::SegmentCode(3, 300));
    EXPECT_EQ(0xFFFFFFFFu, WriteFlashArrayControllerFirmware::SegmentCode(65535, 65535));
}

TEST_F(ControllerFlash, ImageInMemoryIsSentInSegmentsBetweenPauseAndResume) {
    struct Case {
        std::uint32_t size;
        std::vector<Frame> segments;
    };
    const Case cases[] = {
        {kSegment, {{0xD2, 0x0101, kSegment}}},
        {kSegment + 1, {{0xD2, 0x0201, kSegment}, {0xD2, 0x0202, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string version = "3." + std::to_string(c.size % 100);
        const std::vector<unsigned char> image = Image(version, c.size);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Perform(FromMemory(image, std::to_string(c.size)));
        EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
        std::vector<Frame> expected = {{0x98, 0, 0}, {0xD3, 0, 0}};
        expected.insert(expected.end(), c.segments.begin(), c.segments.end());
        expected.push_back({0xF7, 0, 0});
        expected.push_back({0x99, 0, 0});
        EXPECT_EQ(expected, Frames());
        EXPECT_EQ(60000u, sim.Controllers().History()[expected.size() - 2].timeoutMs) << "F7h waits 60 s";
        EXPECT_EQ(version, RunningVersion());
        EXPECT_FALSE(sim.Model().controllers[0].background.paused) << "resumed";
    }
}

TEST_F(ControllerFlash, ThreeHundredSegmentsCarryTheirCodesInTheCommandBlock) {
    const std::vector<unsigned char> image = Image("4.00", 300 * kSegment);
    ASSERT_TRUE(Perform(FromMemory(image, std::to_string(image.size()))));
    std::vector<std::vector<std::uint8_t>> collects;
    for (const Sim::Command& c : sim.Controllers().History())
        if (c.cdb.size() >= 7 && c.cdb[6] == 0xD2)
            collects.push_back(c.cdb);
    ASSERT_EQ(300u, collects.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x00, 0x2C, 0x03}),
              std::vector<std::uint8_t>(collects[2].begin() + 2, collects[2].begin() + 6));
    EXPECT_EQ("4.00", RunningVersion()) << "every segment arrived in place";
}

TEST_F(ControllerFlash, FileImageIsFreedAgainAfterTheFlashAndTofuSelectsAddressTwo) {
    ASSERT_TRUE(Perform({{FAC::ATTR_NAME_FIRMWARE_FILE_NAME, Text("/srv/fw/good.bin")}}));
    EXPECT_EQ((std::vector<int>{0x98, 0xD3, 0xD2, 0xD2, 0xD2, 0xF7, 0xD3, 0x99}), Opcodes());
    const std::vector<Sim::Command>& sent = sim.Controllers().History();
    EXPECT_EQ(sent[4].timeoutMs, sent[5].timeoutMs) << "the layer's default on the file path, as Collect Buffer";
    EXPECT_EQ("3.00", RunningVersion());

    sim.Controllers().ClearHistory();
    ASSERT_TRUE(Perform({{FAC::ATTR_NAME_FIRMWARE_FILE_NAME, Text("/srv/fw/good.bin")},
                         {FAC::ATTR_NAME_TOFU, Text(FAC::ATTR_VALUE_TOFU_ENABLE)}}));
    EXPECT_EQ(2u, Frames()[5].address);
    const std::vector<unsigned char> image = Image("3.10", 100);
    sim.Controllers().ClearHistory();
    Arguments tofu = FromMemory(image, "100");
    tofu.push_back({FAC::ATTR_NAME_TOFU, Text(FAC::ATTR_VALUE_TOFU_ENABLE)});
    ASSERT_TRUE(Perform(tofu));
    EXPECT_EQ(2u, Frames()[3].address);
    EXPECT_EQ(sim.Controllers().History()[2].timeoutMs, sim.Controllers().History()[3].timeoutMs)
        << "TOFU sets no time-out";
}

// Every refusal is made before the pause: the controller sees nothing. A
// text address would steer the reads to any memory, and a size beyond the
// held image would read past its buffer: both are refused.
TEST_F(ControllerFlash, TextAddressesThatWouldSteerMemoryAndSizesThatWouldReadPastTheImageAreRefusedBeforeAnyCommand) {
    const std::vector<unsigned char> image = Image("3.00", 2 * kSegment);
    // The check never reads the bytes of a refused image, so a length past
    // the bound needs no such buffer.
    const Operations::FlashImage huge{image.data(), WriteFlashArrayControllerFirmware::kMaxImageBytes + kSegment};
    struct Case {
        const char* name;
        Arguments arguments;
        const char* status;
        const char* argument;
    };
    const std::string address = std::to_string(reinterpret_cast<std::uintptr_t>(image.data()));
    const std::string past = std::to_string(WriteFlashArrayControllerFirmware::kMaxImageBytes + kSegment);
    const Case cases[] = {
        {"text address", {{FAC::ATTR_NAME_BUFFER_ADDRESS, Text(address)}, {FAC::ATTR_NAME_BUFFER_SIZE, Text("32768")}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FAC::ATTR_NAME_BUFFER_ADDRESS},
        {"-1 reads as 4294967295, beyond the image", FromMemory(image, "-1"), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         FAC::ATTR_NAME_BUFFER_SIZE},
        {"size beyond the image", FromMemory(image, std::to_string(image.size() + 1)),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FAC::ATTR_NAME_BUFFER_SIZE},
        {"one segment past the bound",
         {{FAC::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(huge)}, {FAC::ATTR_NAME_BUFFER_SIZE, Text(past)}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FAC::ATTR_NAME_BUFFER_SIZE},
        {"no image at all", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FAC::ATTR_NAME_FIRMWARE_FILE_NAME},
        {"address without size", {{FAC::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::FlashImage::Of(image))}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FAC::ATTR_NAME_FIRMWARE_FILE_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Perform(c.arguments);
        EXPECT_FALSE(result);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(c.argument, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_TRUE(Frames().empty());
        EXPECT_EQ("2.10", RunningVersion());
    }
}

// The size is an unsigned 32-bit decimal number: blanks, a sign and the
// digits up to the first other character.
TEST_F(ControllerFlash, TheSizeIsReadAsItsDigitsAfterBlanksAndASign) {
    const std::vector<unsigned char> image = Image("3.20", kSegment + 1);
    for (const char* size : {" +16385", "16385 bytes", "4294983681"}) {
        SCOPED_TRACE(size);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Perform(FromMemory(image, size));
        EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
        EXPECT_EQ((std::vector<Frame>{{0x98, 0, 0}, {0xD3, 0, 0}, {0xD2, 0x0201, kSegment}, {0xD2, 0x0202, 1},
                                      {0xF7, 0, 0}, {0x99, 0, 0}}),
                  Frames());
    }
}

// A size that reads as 0 (digits or none) is an empty image: a success
// with nothing sent, not even the pause; so is a file whose read returns
// no bytes.
TEST_F(ControllerFlash, AnImageOfZeroBytesSucceedsWithoutAnyCommand) {
    int calls = 0;
    sim.AddGeneratedFile("/srv/fw/emptied.bin", [&calls](Sim::Host&) {
        return std::string(++calls == 1 ? 40000 : 0, 'x');
    });
    const std::vector<unsigned char> image = Image("3.00", kSegment);
    const std::vector<unsigned char> none;
    const struct {
        const char* name;
        Arguments arguments;
    } cases[] = {
        {"size 0", FromMemory(image, "0")},
        {"empty image of size 0", FromMemory(none, "0")},
        {"size without digits", FromMemory(image, "none")},
        {"a file emptied before its read", {{FAC::ATTR_NAME_FIRMWARE_FILE_NAME, Text("/srv/fw/emptied.bin")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Perform(c.arguments);
        EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
        EXPECT_TRUE(Frames().empty());
        EXPECT_EQ("2.10", RunningVersion());
    }
}

TEST_F(ControllerFlash, UnreadableFilesFailWithTheReadErrorAndSendNothing) {
    int calls = 0;
    // A file that shrinks between its size and its read.
    sim.AddGeneratedFile("/srv/fw/shrinking.bin", [&calls](Sim::Host&) {
        return std::string(++calls == 1 ? 40000 : 20000, 'x');
    });
    sim.AddDirectory("/srv/fw/folder.bin");
    // A link another user placed is not followed to what it names.
    sim.AddSymlink("/srv/fw/link.bin", "/srv/fw/good.bin");
    struct Case {
        const char* path;
        int error;
    };
    const Case cases[] = {
        {"/srv/fw/missing.bin", ENOENT},
        {"/srv/fw/empty.bin", ENODATA},
        {"/srv/fw/folder.bin", EINVAL},
        {"/srv/fw/link.bin", ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Perform({{FAC::ATTR_NAME_FIRMWARE_FILE_NAME, Text(c.path)}});
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR,
                  result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
        EXPECT_EQ(std::to_string(c.error), result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO));
        EXPECT_TRUE(Frames().empty());
    }

    std::uint32_t size = 7;
    std::vector<unsigned char> buffer(3, 1);
    Core::OperationReturn shortRead;
    WriteFlashArrayControllerFirmware::ReadFileData("/srv/fw/shrinking.bin", size, buffer, shortRead);
    EXPECT_EQ(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR,
              shortRead.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ(7u, size) << "never a truncated image";
    EXPECT_EQ(3u, buffer.size());

    Core::OperationReturn large;
    WriteFlashArrayControllerFirmware::ReadFileData("/srv/fw/good.bin", size, buffer, large, 39999);
    EXPECT_EQ(std::to_string(EFBIG), large.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO));
    Core::OperationReturn whole;
    WriteFlashArrayControllerFirmware::ReadFileData("/srv/fw/good.bin", size, buffer, whole, 40000);
    EXPECT_TRUE(whole);
    EXPECT_EQ(40000u, size);
    EXPECT_EQ(40000u, buffer.size());
}

// On the real host a FIFO is refused at once: the read neither blocks nor
// takes what a writer might put there.
TEST(ControllerFlashFile, AFifoIsRefusedAtOnceInsteadOfBlockingTheRead) {
    SimTest::TempDir dir;
    const std::string fifo = dir.Path() + "/image.fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::uint32_t size = 0;
    std::vector<unsigned char> buffer;
    Core::OperationReturn result;
    WriteFlashArrayControllerFirmware::ReadFileData(fifo, size, buffer, result);
    EXPECT_EQ(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR,
              result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ(std::to_string(EINVAL), result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO));
    EXPECT_TRUE(buffer.empty());
}

TEST_F(ControllerFlash, RefusedImagesKeepTheRunningVersion) {
    for (const char* path : {"/srv/fw/corrupt.bin", "/srv/fw/other-model.bin", "/srv/fw/drive.bin"}) {
        SCOPED_TRACE(path);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Perform({{FAC::ATTR_NAME_FIRMWARE_FILE_NAME, Text(path)}});
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ((std::vector<int>{0x98, 0xD3, 0xD2, 0xD2, 0xD2, 0xF7, 0xD3, 0x99}), Opcodes())
            << "refused at the flash command, resumed after it";
        EXPECT_EQ("2.10", RunningVersion());
    }
    ASSERT_TRUE(Perform({{FAC::ATTR_NAME_FIRMWARE_FILE_NAME, Text("/srv/fw/good.bin")}}));
    EXPECT_EQ("3.00", RunningVersion()) << "nothing of a refused image stays staged";
}

TEST_F(ControllerFlash, TheNextRunSeesTheNewVersion) {
    SimTest::TempDir dir;
    const std::string state = dir.Path() + "/state.json";
    std::string error;
    ASSERT_TRUE(sim.AttachState(state, error)) << error;
    ASSERT_TRUE(Perform({{FAC::ATTR_NAME_FIRMWARE_FILE_NAME, Text("/srv/fw/good.bin")}}));

    Sim::Host next(DiscoverySim::ScenarioOf(HostWith("", kFiles)));
    ASSERT_TRUE(next.AttachState(state, error)) << error;
    next.Install();
    DevicePtr root = Schema::ModRoot::Create();
    ASSERT_TRUE(Run<Operations::DiscoverArrayController>(root));
    DevicePtr again = Below(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER).front();
    ASSERT_TRUE(Run<Operations::ReadArrayControllerInfo>(again));
    EXPECT_EQ("3.00", again->getValueFor(Interface::StorageMod::ArrayController::ATTR_NAME_FIRMWARE_VERSION));
    next.Uninstall();
    sim.Install();
}

class ControllerFlashFaults : public Fixture {
protected:
    ControllerFlashFaults()
        : Fixture(HostWith(R"("firmwareFaults": [
            {"opcode": 210, "chunk": 2, "senseKey": 3, "asc": 12, "ascq": 2, "information": 4660},
            {"opcode": 247, "answer": "unitAttention", "times": 2}])")) {}
};

TEST_F(ControllerFlashFaults, AFailedSegmentEndsTheTransferButNotTheResume) {
    Common::shared_ptr<Common::OutputStreamToBuffer> log(new Common::OutputStreamToBuffer());
    Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::LevelFlash, log);
    const std::vector<unsigned char> image = Image("3.00", 3 * kSegment);
    const Core::OperationReturn result = Perform(FromMemory(image, std::to_string(image.size())));
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();

    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ("3", result.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY));
    EXPECT_EQ((std::vector<int>{0x98, 0xD3, 0xD2, 0xD2, 0x99}), Opcodes()) << "no third segment, no flash";
    EXPECT_FALSE(sim.Model().controllers[0].background.paused);
    EXPECT_EQ("2.10", RunningVersion());
    const std::string lines = log->c_str();
    EXPECT_NE(std::string::npos, lines.find("Firmware segment (16384 B) 1/3 transferred"));
    EXPECT_NE(std::string::npos, lines.find("Firmware segment (16384 B) 2/3 failed to transfer"));

    // The fault was given once; the retry starts afresh from segment 1, and
    // the unit attentions of the flash command are retried by the command.
    sim.Controllers().ClearHistory();
    EXPECT_TRUE(Perform(FromMemory(image, std::to_string(image.size()))));
    EXPECT_EQ((std::vector<int>{0x98, 0xD3, 0xD2, 0xD2, 0xD2, 0xF7, 0xF7, 0xF7, 0x99}), Opcodes());
    EXPECT_EQ("3.00", RunningVersion());
}

TEST(ControllerFlashFaultKinds, EachFaultMattersOnlyWhereItsCommandsOutcomeIsKept) {
    struct Case {
        const char* fault;
        bool flashed;
    };
    const Case cases[] = {
        {R"({"opcode": 210, "chunk": 1, "answer": "taskSetFull"})", false},
        {R"({"opcode": 210, "chunk": 2, "answer": "transportError", "error": 5})", false},
        {R"({"opcode": 247, "senseKey": 5, "asc": 44})", false},
        // Pause, free and resume outcomes are not reported.
        {R"({"opcode": 211, "answer": "transportError"})", true},
        {R"({"opcode": 152, "senseKey": 4, "asc": 68})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Sim::Host host(DiscoverySim::ScenarioOf(HostWith(std::string("\"firmwareFaults\": [") + c.fault + "]")));
        host.Install();
        DevicePtr root = Schema::ModRoot::Create();
        DiscoverySim::Test::Run<Operations::DiscoverArrayController>(root);
        DevicePtr controller =
            DiscoverySim::Test::Below(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER).front();
        const std::vector<std::uint8_t> bytes =
            Sim::BuildFirmwareImage(Sim::FirmwareKind::Controller, kModel, "3.00", 2 * kSegment);
        const std::vector<unsigned char> image(bytes.begin(), bytes.end());
        Common::shared_ptr<Core::DeviceOperation> op(new WriteFlashArrayControllerFirmware());
        op->SetArgument({Core::DeviceOperation::ACTION_SET,
                         {FAC::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::FlashImage::Of(image))}});
        op->SetArgument({Core::DeviceOperation::ACTION_SET,
                         {FAC::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::to_string(image.size()))}});
        EXPECT_EQ(c.flashed, static_cast<bool>(controller->perform(op)));
        EXPECT_EQ(c.flashed ? "3.00" : "2.10", host.Model().controllers[0].firmware);
        host.Uninstall();
    }
}

} // namespace
