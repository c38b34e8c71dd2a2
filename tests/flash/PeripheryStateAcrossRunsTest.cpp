// What the ROM toggle, the backplane NVRAM write and the cache module flash
// change on the simulated controller is kept in the state file: the next
// run's host starts from it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "flash/WriteFlashFBWC.h"
#include "flash/WriteFlashNVRAM.h"
#include "flash/WriteToggleActiveRomImage.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/flash/FlashFixture.h"

namespace {

using namespace FlashTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace NV = Interface::FlashMod::NVRAM;

const std::string kJson = HostWith(R"("cacheModuleFirmware": "1.00",)"
                                   R"( "enclosures": [{"port": "1I", "box": 1, "bays": 8, "vendor": "VEK",)"
                                   R"( "model": "VEK BP 8SFF", "serial": "BP01", "firmware": "1.04"}])");

class PeripheryAcrossRuns : public Fixture {
protected:
    PeripheryAcrossRuns() : Fixture(kJson) {}

    void SetUp() override {
        Fixture::SetUp();
        char pattern[] = "/tmp/vekcli-periphery-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        std::string error;
        ASSERT_TRUE(sim.AttachState(dir + "/state.json", error)) << error;
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            Core::AttributeValue(std::string(AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX))));
    }
    void TearDown() override {
        std::system(("rm -rf '" + dir + "'").c_str());
        Fixture::TearDown();
    }
    Core::OperationReturn Do(Core::DeviceOperation* raw, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(raw);
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, a.second)));
        return controller->perform(op);
    }

    std::string dir;
};

TEST_F(PeripheryAcrossRuns, TheNextRunStartsFromWhatTheOperationsChanged) {
    ASSERT_TRUE(Do(new Operations::WriteToggleActiveRomImage(), {}));
    std::vector<unsigned char> nvram(256, 0x5A);
    Arguments write = FromMemory(nvram, "256");
    write.push_back({NV::ATTR_NAME_BMIC_I2C_ID, Text("5")});
    ASSERT_TRUE(Do(new Operations::WriteFlashNVRAM(), write));
    const std::vector<std::uint8_t> module = Sim::BuildFirmwareImage(Sim::FirmwareKind::CacheModule, "", "2.40", 3000, false);
    const std::vector<unsigned char> image(module.begin(), module.end());
    ASSERT_TRUE(Do(new Operations::WriteFlashFBWC(), FromMemory(image, "3000")));

    Sim::Host next(DiscoverySim::ScenarioOf(kJson));
    std::string error;
    ASSERT_TRUE(next.AttachState(dir + "/state.json", error)) << error;
    const Sim::Controller& c = next.Model().controllers[0];
    EXPECT_EQ(1, c.activeRomImage);
    EXPECT_EQ("2.40", c.cacheModuleFirmware);
    ASSERT_EQ(1u, c.backplaneNvram.count(5));
    EXPECT_EQ(std::vector<std::uint8_t>(256, 0x5A), c.backplaneNvram.at(5));
}

} // namespace
