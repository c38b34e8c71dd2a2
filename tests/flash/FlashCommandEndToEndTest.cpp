// Runs vekcli-sim's "flash" command on a controller with a SEP, a
// backplane and two drives, with image files in the simulated devices'
// firmware format, and checks what it prints and what the devices keep.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "sim/emulator/firmware/FirmwareImage.h"
#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kDevices = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/device-commands.json";

const std::string kNotSupported =
    "\nError: This operation is not supported with the current configuration. Use the \n"
    "       \"show\" command on devices to show additional details about the\n"
    "       configuration.\n\n";

std::string error(const std::string& text) {
    return "\nError: " + text + "\n\n";
}

class FlashCommand : public Console {
protected:
    std::string image(const std::string& name, Sim::FirmwareKind kind, const std::string& version,
                      std::uint32_t size = 4096) {
        const std::vector<std::uint8_t> bytes = Sim::BuildFirmwareImage(kind, "", version, size);
        const std::string path = m_dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }

    Outcome runOn(const std::vector<std::string>& args, const std::string& input = "") {
        Options options;
        options.scenario = kDevices;
        options.input = input;
        return run(args, options);
    }
};

TEST_F(FlashCommand, ControllerImageIsWrittenAndItsVersionSeenByTheNextRun) {
    const std::string path = image("controller.bin", Sim::FirmwareKind::Controller, "3.40");
    const Outcome flashed = runOn({"ctrl", "slot=2", "flash", "file=" + path});
    EXPECT_EQ(flashed.out, "Flashing in progress...\nDone.\n");
    EXPECT_EQ(flashed.exitCode, 0);
    const Outcome shown = runOn({"ctrl", "slot=2", "show"});
    EXPECT_NE(shown.out.find("Firmware Version: 3.40"), std::string::npos) << shown.out;
}

TEST_F(FlashCommand, DriveImageIsWrittenAndItsVersionSeenByTheNextRun) {
    const std::string path = image("drive.bin", Sim::FirmwareKind::Drive, "B202");
    const Outcome flashed = runOn({"ctrl", "slot=2", "pd", "1I:1:1", "flash", "file=" + path, "mode=7", "forced"});
    EXPECT_EQ(flashed.out, "Flashing in progress...\nDone.\n");
    EXPECT_EQ(flashed.exitCode, 0);
    const Outcome shown = runOn({"ctrl", "slot=2", "pd", "all", "show", "detail"});
    EXPECT_NE(shown.out.find("Firmware Revision: B202"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("Firmware Revision: A101"), std::string::npos) << "the other drive keeps its firmware";
}

// Chunks bound their own 24-bit offsets: 16 MiB in 32768-byte chunks ends
// at offset FF8000h; one byte more would need a chunk at 1000000h.
TEST_F(FlashCommand, ADriveImageOf16MiBGoesOutInChunksOneByteMoreIsRefused) {
    const std::string sixteen = image("drive16.bin", Sim::FirmwareKind::Drive, "B300", 16777216);
    const Outcome flashed = runOn({"ctrl", "slot=2", "pd", "1I:1:1", "flash", "file=" + sixteen, "mode=7", "forced"});
    EXPECT_EQ(flashed.out, "Flashing in progress...\nDone.\n");
    EXPECT_EQ(flashed.exitCode, 0);
    const Outcome shown = runOn({"ctrl", "slot=2", "pd", "1I:1:1", "show", "detail"});
    EXPECT_NE(shown.out.find("Firmware Revision: B300"), std::string::npos) << shown.out;

    const std::string beyond = image("drive16plus.bin", Sim::FirmwareKind::Drive, "B301", 16777217);
    const Outcome refused = runOn({"ctrl", "slot=2", "pd", "1I:1:1", "flash", "file=" + beyond, "mode=7", "forced"});
    EXPECT_EQ(refused.out,
              "Flashing in progress...\n\nError: This command did not complete properly. Please check your "
              "configuration \n       for possible hardware or configuration problems. Use the \"show\" command \n"
              "       on devices to show additional details about the configuration.\n\n");
    EXPECT_EQ(refused.exitCode, 1);
    const Outcome kept = runOn({"ctrl", "slot=2", "pd", "1I:1:1", "show", "detail"});
    EXPECT_NE(kept.out.find("Firmware Revision: B300"), std::string::npos) << kept.out;
}

TEST_F(FlashCommand, DeclinedQuestionWritesNothingAndLeavesTheCodeUnset) {
    const std::string path = image("drive.bin", Sim::FirmwareKind::Drive, "B202");
    const Outcome declined = runOn({"ctrl", "slot=2", "pd", "1I:1:1", "flash", "file=" + path, "mode=7"}, "n\n");
    EXPECT_EQ(declined.out.find("Flashing in progress..."), std::string::npos) << declined.out;
    EXPECT_NE(declined.out.find("Warning: Please make sure you understand the risks inherent to flashing a\n"
                                "         physical drive."),
              std::string::npos)
        << declined.out;
    EXPECT_EQ(declined.exitCode, 0);
    const Outcome shown = runOn({"ctrl", "slot=2", "pd", "1I:1:1", "show", "detail"});
    EXPECT_NE(shown.out.find("Firmware Revision: A101"), std::string::npos) << shown.out;
}

// Reading a pipe with no writer would wait forever; a device would never end.
TEST_F(FlashCommand, PipeOrDeviceIsNoImage) {
    const std::string pipe = m_dir + "/pipe.bin";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Options options;
    options.scenario = kDevices;
    options.prefix = kWithinSeconds;
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        const Outcome o = run({"ctrl", "slot=2", "flash", "file=" + path}, options);
        EXPECT_EQ(o.out, error("Invalid parameters.  Regular file does not exist.")) << path;
        EXPECT_EQ(o.exitCode, 1) << path;
    }
}

TEST_F(FlashCommand, RefusalsWriteNothing) {
    const std::string controller = image("controller.bin", Sim::FirmwareKind::Controller, "3.40");
    const std::string drive = image("drive.bin", Sim::FirmwareKind::Drive, "B202");
    const std::string empty = file("empty.bin", "");
    const std::string modes = "Available options are:\n   5\n   7\n   E\n   E+F\n";
    const std::vector<std::string> pd = {"ctrl", "slot=2", "pd", "1I:1:1", "flash", "file=" + drive};
    auto with = [&pd](std::vector<std::string> more) {
        std::vector<std::string> words = pd;
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    expectRuns(
        {
            {{"ctrl", "slot=2", "flash", "forced"}, error("Invalid parameters. file must be specified."), 1},
            {{"ctrl", "slot=2", "flash", "file=" + m_dir + "/absent.bin"},
             error("Invalid parameters.  Regular file does not exist."), 1},
            {{"ctrl", "slot=2", "flash", "file=" + m_dir}, error("Invalid parameters.  Regular file does not exist."), 1},
            {{"ctrl", "slot=2", "flash", "file=" + empty}, error("Invalid parameters. file cannot be opened."), 1},
            {{"ctrl", "slot=2", "ld", "1", "flash", "file=" + controller},
             error("Invalid target syntax. Flashing is only supported for controllers,\n"
                   "       physical drives, SEPs, or backplane PICs."),
             1},
            {{"ctrl", "slot=2", "pd", "all", "flash", "file=" + drive, "mode=7"},
             error("Only one device can be specified for this operation."), 1},
            {with({}), error("Invalid parameters. mode ") + modes, 1},
            {with({"mode=9"}), error("Invalid parameters. mode ") + modes, 1},
            {with({"mode=?"}), modes, 0},
            {with({"mode=7", "immediate=enable"}), error("Invalid parameters. immediate "), 1},
            {with({"mode=5", "transfersize=4096"}),
             error("Invalid parameters. transfersize should not be specified with mode 5"), 1},
            {with({"mode=7", "transfersize=04096"}), error("Invalid parameters. transfersize invalid"), 1},
            {{"ctrl", "slot=2", "enclosure", "1I:1", "flash", "file=" + drive}, kNotSupported, 1},
            // The enclosure processor takes the download and refuses a drive's image.
            {{"ctrl", "slot=2", "sep", "all", "flash", "file=" + drive, "mode=7", "forced"},
             "Flashing in progress...\n\nError: This command did not complete properly. Please check your "
             "configuration \n       for possible hardware or configuration problems. Use the \"show\" command \n"
             "       on devices to show additional details about the configuration.\n\n",
             1},
            {{"ctrl", "slot=2", "sep", "all", "flash", "file=" + drive, "immediate=?"},
             "Available options are:\n   disable\n   enable\n", 0},
            {{"ctrl", "slot=2", "sep", "all", "flash", "file=" + drive, "immediate=now"},
             error("Invalid parameters. immediate "), 1},
            {{"ctrl", "slot=2", "sep", "all", "flash", "file=" + drive, "mode=7", "transfersize=64513"},
             error("Invalid parameters. transfersize can not be larger than 64512 bytes."), 1},
            {{"ctrl", "slot=2", "sep", "all", "flash", "file=" + drive, "mode=7", "immediate=enable"},
             error("Invalid parameters. immediate= should not be specified with mode="), 1},
        },
        kDevices);
}

} // namespace
