#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "reports/library/ConsoleMonitor.h"
#include "reports/library/LibVekSDL.h"
#include "reports/library/SDLGlobals.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

using VEKSDL_PRIVATE::ConsoleMonitor;

void collect(void* context, const char* text, std::uint32_t length) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(text, length));
}

// The serial-console host rescanned, its controllers by slot.
class ConsoleMonitorOnHost : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    ConsoleMonitorOnHost() : DiscoveryTree::ControllerDiscoveryTree("serial-console.json") {}
    void SetUp() override {
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        rescan();
    }
    DiscoveryTree::DevicePtr inSlot(const std::string& slot) {
        Core::DeviceList found;
        Schema::findDown(root, DiscoveryTree::AC::ATTR_NAME_SLOT, slot, found);
        EXPECT_EQ(found.size(), 1u) << slot;
        return found.empty() ? DiscoveryTree::DevicePtr() : found.front();
    }
    std::vector<std::string> output;
};

TEST_F(ConsoleMonitorOnHost, CaptureDeliversThePendingLinesThenEndsWhenIdle) {
    ConsoleMonitor monitor(inSlot("3"), true, collect, &output);
    monitor.StartMonitor();
    monitor.WaitForCapture();
    EXPECT_EQ(output, (std::vector<std::string>{"boot: cache module ready", "boot: 8 drives found", "ready"}));
    EXPECT_FALSE(monitor.threadActive());
    // A monitor whose loop has ended refuses commands.
    EXPECT_FALSE(monitor.SendCommand("help", false));
}

TEST_F(ConsoleMonitorOnHost, ANeverIdleConsoleCaptureStopsAtItsByteCapInsteadOfGrowingMemoryWithoutEnd) {
    ConsoleMonitor monitor(inSlot("6"), true, collect, &output);
    monitor.StartMonitor();
    monitor.WaitForCapture();
    std::uint64_t bytes = 0;
    for (const std::string& text : output)
        bytes += text.size();
    // It ends with the first text past the cap, each text at most 80 bytes.
    EXPECT_GT(bytes, ConsoleMonitor::CAPTURE_BYTES);
    EXPECT_LE(bytes, ConsoleMonitor::CAPTURE_BYTES + 80);
    EXPECT_FALSE(monitor.threadActive());
}

TEST_F(ConsoleMonitorOnHost, AFailedPollIsSentAgainAtOnceUntilStopped) {
    std::string error;
    ASSERT_TRUE(sim.ChangeController(1, [](Sim::Controller& c) {
        c.failingReads = {0xD0};
        return Sim::Touched::Contents;
    }, error)) << error;
    ConsoleMonitor monitor(inSlot("5"), false, collect, &output);
    sim.Controllers().ClearHistory();
    monitor.StartMonitor();
    // Well under the 500 ms pause of an idle answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    monitor.InterruptMonitor();
    monitor.WaitForMonitor();
    std::size_t polls = 0;
    for (const Sim::Command& c : sim.Controllers().History())
        if (c.cdb.size() > 6 && c.cdb[6] == 0xD0)
            ++polls;
    EXPECT_GE(polls, 3u);
    EXPECT_TRUE(output.empty());
}

TEST_F(ConsoleMonitorOnHost, CommandsUpToTheLongestAreSentAndEchoed) {
    ConsoleMonitor monitor(inSlot("5"), false, collect, &output);
    monitor.StartMonitor();
    EXPECT_TRUE(monitor.SendCommand(std::string(253, 'a'), true));
    EXPECT_FALSE(monitor.SendCommand(std::string(254, 'b'), true));
    EXPECT_TRUE(monitor.SendCommand("show config", true));
    monitor.InterruptMonitor();
    monitor.WaitForMonitor();
    EXPECT_EQ(output, (std::vector<std::string>{
                          std::string(80, 'a'),
                          "Command is too long. A maximum command length of 253 characters is supported.\n",
                          "show config"}));
}

TEST_F(ConsoleMonitorOnHost, ACommandWithoutOutputTimesOut) {
    ConsoleMonitor monitor(inSlot("5"), false, collect, &output);
    // Not started: no thread reads the echo, so the wait ends on its bound.
    EXPECT_TRUE(monitor.SendCommand("quiet", true));
    EXPECT_EQ(output, std::vector<std::string>{"Command timeout\n"});
}

TEST_F(ConsoleMonitorOnHost, ADeviceWithoutControllerCommandsSendsNothing) {
    ConsoleMonitor none(DiscoveryTree::DevicePtr(), false, collect, &output);
    none.StartMonitor();
    EXPECT_FALSE(none.SendCommand("x", false));
    none.WaitForMonitor();
    EXPECT_TRUE(output.empty());
}

} // namespace
