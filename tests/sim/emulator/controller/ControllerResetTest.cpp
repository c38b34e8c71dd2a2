/*
 * Sends controller resets by ioctl to simulated device nodes and checks which kinds are taken, the
 * errno of those refused and what the host records. ResetHost adds a state file in a temporary
 * directory: each Run builds a new host on it, so only the file carries results from one run to
 * the next. The last test leaves hosts aside and checks the bounds of the reset fields in scenario
 * and state JSON.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/state/SavedState.h"
#include "tests/sim/state/StateFixture.h"
#include "system/InterfaceSysModCommand.h"

namespace {

TEST(SimControllerReset, DriverNodesRecordKindsOneToThree) {
    Sim::Scenario scenario;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Load(std::string(VEK_SOURCE_DIR) + "/sim/scenarios/default.json", scenario,
                                    error))
        << error;
    Sim::Host host(scenario);
    host.Install();
    const int fd = host.Open("/dev/qrdv1", O_RDWR);
    ASSERT_GE(fd, 0);
    struct Row {
        std::uint8_t kind;
        int result;
        int error;
    };
    // Kinds 0 and 4 lie just outside the range and stand between valid ones, which shows that a
    // refusal doesn't stop later resets.
    const Row rows[] = {{1, 0, 0}, {0, -1, EINVAL}, {3, 0, 0}, {4, -1, EINVAL}, {2, 0, 0}};
    for (const Row& r : rows) {
        std::uint8_t kind = r.kind;
        // A call that succeeds need not clear errno, so it is zeroed to keep an earlier EINVAL out
        // of the next row.
        errno = 0;
        EXPECT_EQ(host.Ioctl(fd, Core::SysMod::CONTROLLER_RESET_IOCTL, &kind), r.result) << int(r.kind);
        EXPECT_EQ(errno, r.error) << int(r.kind);
    }
    ASSERT_EQ(host.Resets().size(), 3u);
    const std::uint8_t kinds[] = {1, 3, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host.Resets()[i].controller, 1);
        EXPECT_EQ(host.Resets()[i].kind, kinds[i]);
    }
    std::uint8_t kind = 1;
    // A node that is no controller answers ENOTTY, and the count of resets stays at three.
    const int null = host.Open("/dev/null", O_RDWR);
    EXPECT_EQ(host.Ioctl(null, Core::SysMod::CONTROLLER_RESET_IOCTL, &kind), -1);
    EXPECT_EQ(errno, ENOTTY);
    EXPECT_EQ(host.Resets().size(), 3u);
}

const char* const kResetHost = R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "transport": "ciss",
  "driver": "korpqi", "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000}]}]})";

struct ResetHost : ::testing::Test {
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Sim::Scenario::Parse(kResetHost, scenario, error)) << error;
        state = dir.Path() + "/state.json";
    }
    // One invocation: a host on the saved state asks for resets of these kinds.
    std::vector<int> Run(std::initializer_list<std::uint8_t> kinds, const std::function<void(Sim::Controller&)>& tune = {}) {
        // A copy, so what tune changes ends with this run and the scenario member stays as parsed.
        Sim::Scenario s = scenario;
        // Calling an empty std::function throws, hence the test; tuning must come before the host
        // is built from the scenario.
        if (tune) tune(s.controllers[0]);
        Sim::Host host(s);
        Attach(host);
        const int fd = host.Open("/dev/ciss0", O_RDWR);
        std::vector<int> results;
        for (std::uint8_t kind : kinds) {
            errno = 0;
            results.push_back(host.Ioctl(fd, Core::SysMod::CONTROLLER_RESET_IOCTL, &kind) == 0 ? 0 : errno);
        }
        return results;
    }
    // Installs the host on the saved state with a driver node of the controller.
    void Attach(Sim::Host& host) {
        // Callers open /dev/ciss0 only after this, since AddCharDevice below is what binds the
        // node to controller 0.
        host.Install();
        std::string error;
        EXPECT_TRUE(host.AttachState(state, error)) << error;
        Sim::DeviceBinding binding;
        binding.controller = 0;
        binding.transport = "ciss";
        host.AddCharDevice("/dev/ciss0", 104, 0, binding);
    }
    nlohmann::json Saved() const { return nlohmann::json::parse(SimTest::Slurp(state)); }

    SimTest::TempDir dir;
    Sim::Scenario scenario;
    std::string state;
};

TEST_F(ResetHost, KindsTakenAreKeptAndOnlyIopAndFullReboot) {
    // A paused controller with lit LEDs: the soft reset leaves both.
    {
        Sim::Host host(scenario);
        host.Install();
        std::string error;
        ASSERT_TRUE(host.AttachState(state, error)) << error;
        ASSERT_TRUE(host.ChangeController(0, [](Sim::Controller& c) {
            c.background.paused = true;
            c.maintenance.duration = 50;
            c.maintenance.flags = {1, 0, 1};
            return Sim::Touched::Contents;
        }, error)) << error;
    }
    EXPECT_EQ((std::vector<int>{0}), Run({2}));
    // dump() without an indent writes no spaces, so the exact substrings below can match.
    const std::string soft = Saved().dump();
    EXPECT_NE(std::string::npos, soft.find("\"paused\":true")) << soft;
    EXPECT_NE(std::string::npos, soft.find("\"duration\":50")) << soft;
    EXPECT_EQ((std::vector<int>{0, 0}), Run({3, 1}));
    const std::string after = Saved().dump();
    // The 2 comes from the earlier run: the list in the file grows across hosts, in the order the
    // resets were taken.
    EXPECT_NE(std::string::npos, after.find("\"resets\":[2,3,1]")) << after;
    EXPECT_NE(std::string::npos, after.find("\"paused\":false")) << after;
    EXPECT_NE(std::string::npos, after.find("\"duration\":0")) << after;
}

TEST_F(ResetHost, BusyAnswersAreRetriedWithinBoundsAndARefusalKeepsNothing) {
    Sim::Scenario s = scenario;
    s.controllers[0].resetBusy = 2;
    Sim::Host host(s);
    Attach(host);
    Core::SysMod::PropertyTable t;
    t[Core::SysMod::PROP_DEVICE_NODE] = "/dev/ciss0";
    t[Core::SysMod::PROP_PROTOCOL_TYPE] = "2";
    Interface::SysMod::Command::ControllerResetRequest reset{3};
    EXPECT_TRUE(Interface::SysMod::Command::SendControllerResetCommand(Core::SysMod::toDeviceInfo(t), reset));
    // Two busy answers cost a wait of 1000 and then 2000 on the simulated clock; the third try is
    // taken, so one reset is recorded.
    EXPECT_EQ((std::vector<std::uint32_t>{1000, 2000}), host.SimClock().Sleeps());
    ASSERT_EQ(1u, host.Resets().size());

    const std::string before = SimTest::Slurp(state);
    // The first two calls use up resetBusy, the third reaches resetFails and gets EIO; none of
    // them may alter the file.
    EXPECT_EQ((std::vector<int>{EBUSY, EBUSY, EIO}), Run({1, 1, 1}, [](Sim::Controller& c) {
        c.resetBusy = 2;
        c.resetFails = true;
    }));
    EXPECT_EQ(before, SimTest::Slurp(state));
}

TEST(SimControllerResetScenario, TheResetFieldsAreBounded) {
    Sim::Scenario s;
    std::string error;
    EXPECT_FALSE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "S1", "resetBusy": 1001}]})", s, error));
    EXPECT_FALSE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "S1", "resetFails": 1}]})", s, error));
    ASSERT_TRUE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "S1", "resetBusy": 3, "resetFails": true}]})", s,
                                     error))
        << error;
    EXPECT_EQ(3u, s.controllers[0].resetBusy);
    EXPECT_TRUE(s.controllers[0].resetFails);
    Sim::Controller c = s.controllers[0];
    c.resets = {1, 3};
    nlohmann::json saved = Sim::ConfigurationToJson(c);
    // next starts without the resets given to c, so equal lists can only come from the JSON.
    Sim::Controller next = s.controllers[0];
    ASSERT_TRUE(Sim::ConfigurationFromJson(saved, next, error)) << error;
    EXPECT_EQ(c.resets, next.resets);
    saved["resets"] = {1, 4};
    EXPECT_FALSE(Sim::ConfigurationFromJson(saved, next, error));
    // One entry too many, each a valid kind, so only the length can be the reason to refuse.
    saved["resets"] = std::vector<int>(Sim::Controller::kMaxResets + 1, 1);
    EXPECT_FALSE(Sim::ConfigurationFromJson(saved, next, error));
}

} // namespace
