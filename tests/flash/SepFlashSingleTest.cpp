// The enclosure processor flash performed on one processor: from memory or
// a file, the controller paused around it, the activating reset, the wait
// and the pings until the processor is back, and what a failed piece, a
// refused processor or one that never returns leave.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "sim/emulator/firmware/SRecordImage.h"
#include "tests/flash/SepFlashFixture.h"

namespace {

using namespace SepFlashTest;
namespace FR = Interface::FlashMod::UnavailableOperationReason;

const char* const kIom = "VJ25 IOM";          // PRODUCT_ID_PN53, raw images
const char* const kBackplane = "ZB-12 Backplane";   // PRODUCT_ID_PN26, S-record images
const char* const kWarning = "WARNING: Device did not answer ping after 375 seconds!";

// Each port has its own behaviour, and the tests pick a processor by it: 1I is away for 100 s, 2I
// fails its third WRITE BUFFER (opcode 59 is 3Bh), 3I does not come back, 4I is below its minimum
// and 5I takes S-records.
const std::string kHost = HostWith(
    {
        Sep(kIom, "1.00", "1I", 1, "5FE57A0000000010", R"("resetAbsentMs": 100000)"),
        Sep(kIom, "1.00", "2I", 2, "5FE57A0000000020", R"("firmwareFaults": [{"opcode": 59, "chunk": 3}])"),
        Sep(kIom, "1.00", "3I", 3, "5FE57A0000000030", R"("resetAbsentMs": 1000, "returnsAfterReset": false)"),
        Sep("VJ12 IOM", "1.10", "4I", 4, "5FE57A0000000040"),
        Sep(kBackplane, "1.00", "5I", 5, "5FE57A0000000050"),
    },
    "");
const std::string kFiles = R"(, "files": [{"path": "/var/tmp/sep.fw", "kind": "sep", "model": "VJ25 IOM", "version": "4.00", "size": 9000}]})";

// Cuts off the closing brace of the host and appends the file list, which brings its own brace.
// The host text must therefore end with exactly that brace.
std::string WithFiles(const std::string& host) { return host.substr(0, host.size() - 1) + kFiles; }

class SepSingleFlash : public Fixture {
protected:
    SepSingleFlash() : Fixture(WithFiles(kHost)) {}

    Core::OperationReturn Flash(const std::string& port, const Arguments& arguments) {
        return SepAt(port)->perform(Op(arguments));
    }
    // Reduces the sent pieces to their modes, for tests where only the order of download and
    // activation counts.
    std::vector<int> Modes() {
        std::vector<int> out;
        for (const WriteBuffer& w : WriteBuffers())
            out.push_back(w.mode);
        return out;
    }
};

TEST_F(SepSingleFlash, DownloadResetAndPingsUntilTheProcessorIsBack) {
    const std::vector<unsigned char> image = Image(kIom, "2.00", 9000);
    const Core::OperationReturn result = Flash("1I", FromMemory(image));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    // The 9000 bytes go out as 4096 + 4096 + 808, each at the offset where the last one ended. The
    // 0Fh command carries no data and activates what was downloaded.
    EXPECT_EQ((std::vector<WriteBuffer>{{0, 0x0E, 0, 4096}, {0, 0x0E, 4096, 4096}, {0, 0x0E, 8192, 808}, {0, 0x0F, 0, 0}}),
              WriteBuffers());
    // The controller is paused once before and resumed once after the flash.
    EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x98, 1}, {0x99, 0}}), Frames());
    // Away 100 s: the first wait and six pings 15 s apart.
    EXPECT_EQ(7u, Slept(15000));
    EXPECT_FALSE(Logged(kWarning));
    EXPECT_EQ("2.00", Enclosure(0).firmware);
    EXPECT_TRUE(Enclosure(0).processor);
    EXPECT_EQ(UniqueId("1I"), result.getValueFor("ATTR_NAME_UNIQUE_ID"));
}

TEST_F(SepSingleFlash, AProcessorThatNeverReturnsOnlyWarns) {
    const Core::OperationReturn result = Flash("3I", FromMemory(Image(kIom, "2.00", 5000)));
    EXPECT_TRUE(result);
    // One first wait and 25 pings make 26 sleeps of 15 s; the 25 pings are the 375 seconds named
    // in the warning.
    EXPECT_EQ(26u, Slept(15000));
    EXPECT_TRUE(Logged(kWarning));
    // The activation came before the processor went away, so the new revision is in place and the
    // flash counts as done.
    EXPECT_EQ("2.00", Enclosure(2).firmware);
}

// 13000 bytes would need four pieces (3 x 4096 + 712). The third fails, so the fourth and the
// activation are not sent and the old revision stays. The controller must be resumed on this path
// too.
TEST_F(SepSingleFlash, AFaultAtThePieceThreeKeepsTheOldRevisionAndResumes) {
    const Core::OperationReturn result = Flash("2I", FromMemory(Image(kIom, "2.00", 13000)));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(UniqueId("2I"), result.getValueFor("ATTR_NAME_UNIQUE_ID"));
    EXPECT_EQ((std::vector<int>{0x0E, 0x0E, 0x0E}), Modes()) << "no piece after the failed one, no reset";
    EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x98, 1}, {0x99, 0}}), Frames());
    EXPECT_EQ("1.00", Enclosure(1).firmware);
    EXPECT_TRUE(Logged("Flash failed (Mode E) : SEP at 2I:2"));
}

TEST_F(SepSingleFlash, FromAFileOrNot) {
    const Core::OperationReturn missing = Flash("1I", {});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, missing.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FSEP::ATTR_NAME_FIRMWARE_FILE_NAME, missing.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    // Missing arguments are noticed before the controller is touched, so there is no pause to
    // undo.
    EXPECT_TRUE(sim.Controllers().History().empty());

    const Core::OperationReturn unreadable = Flash("1I", {{FSEP::ATTR_NAME_FIRMWARE_FILE_NAME, Text("/var/tmp/none.fw")}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, unreadable.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR,
              unreadable.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    // The file is read only after the controller was paused; a read error therefore still shows
    // the pause and the resume, but no pieces.
    EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x98, 1}, {0x99, 0}}), Frames());
    EXPECT_TRUE(WriteBuffers().empty());

    // Frames are collected from the whole history, so the pair left by the unreadable file has to
    // go first.
    sim.Controllers().ClearHistory();
    const Core::OperationReturn fromFile =
        Flash("1I", {{FSEP::ATTR_NAME_FIRMWARE_FILE_NAME, Text("/var/tmp/sep.fw")},
                     {FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, Text(FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE)}});
    EXPECT_TRUE(fromFile) << fromFile.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ("4.00", Enclosure(0).firmware);
    // Declining to disable hotplug events does not drop the first frame; it is sent with 0 in
    // place of 1.
    EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x98, 0}, {0x99, 0}}), Frames());
}

TEST_F(SepSingleFlash, NoResetWhenNotAsked) {
    const Core::OperationReturn result =
        Flash("1I", With(FromMemory(Image(kIom, "2.00", 5000)), {{FSEP::ATTR_NAME_RESET_SEP, Text("ATTR_VALUE_RESET_SEP_FALSE")}}));
    EXPECT_TRUE(result);
    // Two pieces (4096 + 904) and no 0Fh: the image is downloaded but not activated, which is why
    // the processor still reports 1.00 below.
    EXPECT_EQ((std::vector<int>{0x0E, 0x0E}), Modes());
    EXPECT_EQ(0u, Slept(15000));
    EXPECT_EQ("1.00", Enclosure(0).firmware);
}

TEST_F(SepSingleFlash, ARefusedProcessorIsNoSuccess) {
    const Core::OperationReturn result = Flash("4I", FromMemory(Image("VJ12 IOM", "2.00", 5000)));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION,
              result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_TRUE(WriteBuffers().empty());
    // The processor is judged after the pause, so a refusal also has to resume the controller.
    EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x98, 1}, {0x99, 0}}), Frames());
}

// As hex digits the 2000 bytes become 4000 characters even before the record framing is added, so
// the expected size is that of the text and not of the binary image.
TEST_F(SepSingleFlash, SRecordProductsTakeTheImageAsText) {
    const std::vector<std::uint8_t> bytes = Sim::BuildFirmwareImage(Sim::FirmwareKind::Sep, kBackplane, "5.00", 2000);
    const std::string text = Sim::BytesToSRecords(bytes);
    const std::vector<unsigned char> image(text.begin(), text.end());
    const Core::OperationReturn result = Flash("5I", FromMemory(image));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ((std::vector<WriteBuffer>{{4, 0x0E, 0, static_cast<std::uint32_t>(text.size())}, {4, 0x0F, 0, 0}}),
              WriteBuffers())
        << "whole records in one command, no pieces of 4096";
    EXPECT_EQ("5.00", Enclosure(4).firmware);
}

TEST_F(SepSingleFlash, TheNextRunSeesTheNewRevision) {
    // mkdtemp writes the generated name into this buffer, so it must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vekcli-sepflash-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::string error;
    // The state file is attached before the flash, so that the change of revision is recorded in
    // it.
    ASSERT_TRUE(sim.AttachState(dir + "/state.json", error)) << error;
    ASSERT_TRUE(Flash("1I", FromMemory(Image(kIom, "2.50", 5000))));
    // The second host starts from the same scenario, in which 1I has revision 1.00; 2.50 can only
    // come from the state file. The first host still exists at this point, so the state must be on
    // disk as soon as the flash is over.
    Sim::Host next(DiscoverySim::ScenarioOf(WithFiles(kHost)));
    ASSERT_TRUE(next.AttachState(dir + "/state.json", error)) << error;
    EXPECT_EQ("2.50", next.Model().controllers[0].enclosures[0].firmware);
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
