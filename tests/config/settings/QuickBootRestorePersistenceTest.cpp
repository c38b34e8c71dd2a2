// A tape drive's Quick Boot Restore mode across runs: the mode is kept in
// the state file, and a tape that presents itself as a CD-ROM while the mode
// is on is still discovered, so that switching it off reaches it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/ConfigModule.h"
#include "config/settings/QBRMode.h"
#include "storage/discovery/DiscoverTapeDrive.h"
#include "storage/schema/TapeDrive.h"
#include "tests/config/settings/QuickBootRestoreHost.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace TD = Interface::StorageMod::TapeDrive;
using DiscoverySim::DevicePtr;

using QuickBootRestoreHost::kHost;

class QuickBootRestoreAcrossRuns : public DiscoverySim::Test {
protected:
    QuickBootRestoreAcrossRuns() : DiscoverySim::Test(kHost) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        Interface::ConfigMod::InitializeModule();
        char pattern[] = "/tmp/vekcli-qbr-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        std::string error;
        ASSERT_TRUE(sim.AttachState(dir + "/state.json", error)) << error;
    }
    void TearDown() override {
        std::system(("rm -rf '" + dir + "'").c_str());
        DiscoverySim::Test::TearDown();
    }

    // The tapes a new discovery finds, with the mode each publishes.
    std::vector<DevicePtr> discoverTapes() {
        root = Schema::ModRoot::Create();
        DiscoverControllers();
        DevicePtr controller = FirstController();
        std::vector<DevicePtr> tapes;
        if (!controller.get() || !Run<Operations::DiscoverTapeDrive>(controller))
            return tapes;
        for (const DevicePtr& c : Children(controller))
            if (dynamic_cast<Schema::TapeDrive*>(c.get()))
                tapes.push_back(c);
        return tapes;
    }
    static std::string mode(const DevicePtr& tape) { return tape->getValueFor(TD::ATTR_NAME_QBR_MODE); }

    std::string dir;
};

TEST_F(QuickBootRestoreAcrossRuns, ARestoringTapeIsFoundAndCanBeSwitchedOff) {
    std::vector<DevicePtr> tapes = discoverTapes();
    ASSERT_EQ(3u, tapes.size());
    Common::shared_ptr<Core::DeviceOperation> enable(new Operations::WriteEnableQBRMode());
    ASSERT_TRUE(tapes[0]->perform(enable));

    tapes = discoverTapes();
    ASSERT_EQ(3u, tapes.size()) << "the restoring tape presents a CD-ROM and is still a tape";
    EXPECT_EQ(TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED, mode(tapes[0]));
    EXPECT_EQ(TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED, mode(tapes[1]));

    Common::shared_ptr<Core::DeviceOperation> disable(new Operations::WriteDisableQBRMode());
    ASSERT_TRUE(tapes[0]->perform(disable));
    tapes = discoverTapes();
    ASSERT_EQ(3u, tapes.size());
    EXPECT_EQ(TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED, mode(tapes[0]));
}

TEST_F(QuickBootRestoreAcrossRuns, TheModeIsKeptInTheStateFile) {
    std::vector<DevicePtr> tapes = discoverTapes();
    ASSERT_EQ(3u, tapes.size());
    Common::shared_ptr<Core::DeviceOperation> enable(new Operations::WriteEnableQBRMode());
    ASSERT_TRUE(tapes[1]->perform(enable));

    // The next run starts from the scenario and reads the state back.
    Sim::Host next(DiscoverySim::ScenarioOf(kHost));
    std::string error;
    ASSERT_TRUE(next.AttachState(dir + "/state.json", error)) << error;
    const Sim::PhysicalDrive& restoring = next.Model().controllers[0].drives[1];
    EXPECT_TRUE(restoring.quickBootRestore);
    EXPECT_EQ(0x05, restoring.deviceType.value_or(0));
    EXPECT_FALSE(next.Model().controllers[0].drives[0].quickBootRestore);

    // Switched off again, the next run sees the tape's own type.
    tapes = discoverTapes();
    ASSERT_EQ(3u, tapes.size());
    Common::shared_ptr<Core::DeviceOperation> disable(new Operations::WriteDisableQBRMode());
    ASSERT_TRUE(tapes[1]->perform(disable));
    Sim::Host after(DiscoverySim::ScenarioOf(kHost));
    ASSERT_TRUE(after.AttachState(dir + "/state.json", error)) << error;
    EXPECT_FALSE(after.Model().controllers[0].drives[1].quickBootRestore);
    EXPECT_FALSE(after.Model().controllers[0].drives[1].deviceType.has_value());
}

} // namespace
