// The flash command over hand-built trees: what each kind of target is
// given, in which order background activity is paused, the device written
// and activity resumed, the controller's second write, the SES limits and
// the backplanes of one box.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/cli/EngineBench.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;

const char kPause[] = "OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE";
const char kControllerFlash[] = "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE";
const char kDriveFlash[] = "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE";
const char kSepFlash[] = "OPERATION_WRITE_FLASH_SEP_FIRMWARE";
const char kSesFlash[] = "OPERATION_WRITE_FLASH_SES_FIRMWARE";
const char kBackplaneFlash[] = "OPERATION_WRITE_FLASH_BACKPLANE_PIC";
const char kRequery[] = "OPERATION_REQUERY_PHYSICAL_DEVICE";
const char kState[] = "ATTR_NAME_BACKGROUND_ACTIVITY_STATE";
const char kOnce[] = "ATTR_NAME_FLASH_CONTROLLER_ONCE";

std::string valueOf(const ArgumentTexts& arguments, const std::string& name) {
    for (const auto& argument : arguments)
        if (argument.first == name)
            return argument.second;
    return "(absent)";
}

class FlashCommandTest : public ::testing::Test {
protected:
    FlashCommandTest() {
        char pattern[] = "/tmp/vekcli-flash-XXXXXX";
        const int fd = ::mkstemp(pattern);
        m_file = pattern;
        const std::string bytes(m_imageSize, 'F');
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    ~FlashCommandTest() override { std::remove(m_file.c_str()); }

    // The device offers the operation; each run is logged as "<name of device> <operation> [state]".
    RecordingPtr offer(const DevicePtr& device, const std::string& operation, const std::string& who) {
        RecordingPtr recording = ops(device).offer(operation);
        recording->effect = [this, operation, who](const ArgumentTexts& arguments) {
            const std::string state = valueOf(arguments, kState);
            m_log.push_back(who + " " + operation + (state == "(absent)" ? "" : " " + state));
        };
        return recording;
    }

    void resize(std::size_t size) {
        FILE* f = std::fopen(m_file.c_str(), "wb");
        const std::string bytes(size, 'F');
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    void flash(const DevicePtr& target, const std::vector<std::pair<std::string, std::string>>& parameters) {
        bench.target(target);
        bench.parameter("file", m_file);
        for (const auto& parameter : parameters)
            bench.parameter(parameter.first, parameter.second);
        bench.engine.ExecuteFlashCommand();
    }

    std::size_t m_imageSize = 4096;
    std::string m_file;
    std::vector<std::string> m_log;
    EngineBench bench{device(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)};
};

const std::string kPauseCtrl = std::string("ctrl ") + kPause + " ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE";
const std::string kResumeCtrl = std::string("ctrl ") + kPause + " ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE";

TEST_F(FlashCommandTest, ControllerIsWrittenTwiceBetweenPauseAndResume) {
    offer(bench.controller, kPause, "ctrl");
    const RecordingPtr write = offer(bench.controller, kControllerFlash, "ctrl");
    flash(bench.controller, {{"forced", ""}});
    EXPECT_EQ(m_log, (std::vector<std::string>{kPauseCtrl, std::string("ctrl ") + kControllerFlash,
                                               std::string("ctrl ") + kControllerFlash, kResumeCtrl}));
    EXPECT_EQ(bench.printed(), "Flashing in progress...\nDone.\n");
    ASSERT_EQ(write->runs.size(), 2u);
    for (const ArgumentTexts& run : write->runs)
        EXPECT_EQ(valueOf(run, "ATTR_NAME_BUFFER_SIZE"), "4096");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(FlashCommandTest, ControllerWrites) {
    struct Case {
        const char* name;
        const char* once;
        bool pause;
        bool fails;
        std::size_t writes;
    } cases[] = {
        {"once set true", "ATTR_VALUE_FLASH_CONTROLLER_ONCE_TRUE", true, false, 1},
        {"once set false", "ATTR_VALUE_FLASH_CONTROLLER_ONCE_FALSE", true, false, 2},
        {"no background activity", "", false, false, 2},
        {"first write fails", "", true, true, 1},
    };
    for (const Case& c : cases) {
        EngineBench board(device(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        if (*c.once)
            set(board.controller, kOnce, c.once);
        const RecordingPtr pause = c.pause ? ops(board.controller).offer(kPause) : RecordingPtr();
        const RecordingPtr write = ops(board.controller).offer(kControllerFlash);
        if (c.fails)
            write->answer = failure();
        board.target(board.controller);
        board.parameter("file", m_file);
        board.engine.ExecuteFlashCommand();
        EXPECT_EQ(write->runs.size(), c.writes) << c.name;
        if (pause) {
            EXPECT_EQ(pause->runs.size(), 2u) << c.name << ": resumed after a failure too";
        }
        EXPECT_EQ(board.printed().find("Done.") != std::string::npos, !c.fails) << c.name;
        EXPECT_EQ(CError::m_nErrorCode, c.fails ? 1 : 0) << c.name;
    }
}

TEST_F(FlashCommandTest, ControllerRefusesParametersOfOtherKindsAndPendingActivation) {
    const RecordingPtr write = ops(bench.controller).offer(kControllerFlash);
    flash(bench.controller, {{"mode", "5"}});
    EXPECT_EQ(CError::m_nErrorCode, 1);
    EngineBench pending(device(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    set(pending.controller, "ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING");
    const RecordingPtr pendingWrite = ops(pending.controller).offer(kControllerFlash);
    pending.target(pending.controller);
    pending.parameter("file", m_file);
    pending.engine.ExecuteFlashCommand();
    EXPECT_EQ(pending.printed(), errorBlock("Online Firmware Activation is running or pending on this controller. "
                                            "Most operations are not available during this time.\n"));
    EXPECT_EQ(write->runs.size() + pendingWrite->runs.size(), 0u);
}

TEST_F(FlashCommandTest, DriveGetsModeNumberAndTransferSizeThenIsRequeried) {
    offer(bench.controller, kPause, "ctrl");
    const DevicePtr drive = device(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, {}, bench.controller);
    const RecordingPtr write = offer(drive, kDriveFlash, "pd");
    offer(drive, kRequery, "pd");
    flash(drive, {{"mode", "e+f"}, {"transfersize", "100000"}, {"forced", ""}});
    EXPECT_EQ(m_log, (std::vector<std::string>{kPauseCtrl, std::string("pd ") + kDriveFlash, kResumeCtrl,
                                               std::string("pd ") + kRequery}));
    ASSERT_EQ(write->runs.size(), 1u);
    EXPECT_EQ(valueOf(write->runs[0], "ATTR_NAME_SCSI_WRITE_BUFFER_MODE"), "239");
    EXPECT_EQ(valueOf(write->runs[0], "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"), "100000");
}

TEST_F(FlashCommandTest, SepIsPausedItselfAndGetsItsResetChoice) {
    offer(bench.controller, kPause, "ctrl");
    const DevicePtr sep = device(N::ATTR_VALUE_TYPE_SEP, {}, bench.controller);
    offer(sep, kPause, "sep");
    const RecordingPtr write = offer(sep, kSepFlash, "sep");
    offer(sep, kRequery, "sep");
    flash(sep, {{"forced", ""}});
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         kPauseCtrl, std::string("sep ") + kPause + " ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE",
                         std::string("sep ") + kSepFlash,
                         std::string("sep ") + kPause + " ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE", kResumeCtrl,
                         std::string("sep ") + kRequery}));
    ASSERT_EQ(write->runs.size(), 1u);
    EXPECT_EQ(valueOf(write->runs[0], "ATTR_NAME_RESET_SEP"), "ATTR_VALUE_RESET_SEP_FALSE");
    EXPECT_EQ(valueOf(write->runs[0], "ATTR_NAME_DISABLE_HOTPLUG_EVENTS"), "(absent)");
}

TEST_F(FlashCommandTest, SesWholeImageLimit) {
    for (std::size_t size : {64512u, 64513u}) {
        resize(size);
        EngineBench board(device(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        const DevicePtr sep = device(N::ATTR_VALUE_TYPE_SEP, {}, board.controller);
        const RecordingPtr write = ops(sep).offer(kSesFlash);
        board.target(sep);
        board.parameter("file", m_file);
        board.parameter("mode", "5");
        board.parameter("forced", "");
        board.engine.ExecuteFlashCommand();
        EXPECT_EQ(write->runs.size(), size == 64512u ? 1u : 0u) << size;
        if (size == 64512u && !write->runs.empty()) {
            EXPECT_EQ(valueOf(write->runs[0], "ATTR_NAME_SCSI_WRITE_BUFFER_MODE"), "5");
        } else if (size != 64512u) {
            EXPECT_EQ(board.printed(), errorBlock("Invalid parameters. firmware image too large."));
        }
    }
}

TEST_F(FlashCommandTest, BackplanesOfOneBoxAreWrittenSelectedFirstUntilAFailure) {
    const Attributes ubm = {{N::ATTR_NAME_BOX, "1"},
                            {"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"},
                            {"ATTR_NAME_BACKPLANE_PIC_TYPE", "ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM"}};
    for (bool firstFails : {false, true}) {
        m_log.clear();
        EngineBench board(device(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        offer(board.controller, kPause, "ctrl");
        const DevicePtr first = device(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, ubm, board.controller);
        const DevicePtr second = device(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, ubm, board.controller);
        const DevicePtr otherBox = device(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
                                          {ubm[1], ubm[2], {N::ATTR_NAME_BOX, "2"}}, board.controller);
        const RecordingPtr firstWrite = offer(first, kBackplaneFlash, "bp1");
        if (firstFails)
            firstWrite->answer = failure();
        offer(second, kBackplaneFlash, "bp2");
        offer(otherBox, kBackplaneFlash, "bp3");
        board.target(first);
        board.parameter("file", m_file);
        board.parameter("forced", "");
        board.engine.ExecuteFlashCommand();
        std::vector<std::string> expected = {kPauseCtrl, std::string("bp1 ") + kBackplaneFlash};
        if (!firstFails)
            expected.push_back(std::string("bp2 ") + kBackplaneFlash);
        expected.push_back(kResumeCtrl);
        EXPECT_EQ(m_log, expected);
        EXPECT_EQ(CError::m_nErrorCode, firstFails ? 1 : 0);
    }
}

TEST_F(FlashCommandTest, EnclosureWithoutUbmBackplaneGetsTheDefaultText) {
    const DevicePtr enclosure = device(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
                                       {{"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"},
                                        {"ATTR_NAME_BACKPLANE_PIC_TYPE", "ATTR_VALUE_BACKPLANE_PIC_TYPE_OTHER"}},
                                       bench.controller);
    const RecordingPtr write = ops(enclosure).offer(kBackplaneFlash);
    flash(enclosure, {{"forced", ""}});
    EXPECT_TRUE(write->runs.empty());
    EXPECT_EQ(bench.printed(),
              errorBlock("This operation is not supported with the current configuration. Use the \"show\" command on "
                         "devices to show additional details about the configuration."));
}

} // namespace
