// A browsing-layer client hands its arguments over as texts: an image
// address among them is refused by the flash operation before the
// controller is asked anything.

#include <gtest/gtest.h>

#include "browsing/core/SALPerform.h"
#include "flash/FlashModNames.h"
#include "flash/FlashModule.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace FAC = Interface::FlashMod::ArrayController;

class FlashSubmit : public DiscoverySim::Test {
protected:
    FlashSubmit()
        : DiscoverySim::Test(R"({"controllers": [{"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5,
            "driver": "qrdv", "transport": "ciss", "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112,
            "subdevice": 257, "address": "0000:03:00.0"}}]})") {}
};

TEST_F(FlashSubmit, ATextImageAddressIsRefusedBeforeAnyCommand) {
    Interface::FlashMod::InitializeModule();
    DiscoverControllers();
    DiscoverySim::DevicePtr controller = FirstController();
    ASSERT_TRUE(controller.get());
    Core::Device::RegisterOperation(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                    FAC::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE);
    controller->Refresh();
    const std::vector<std::uint8_t> image =
        Sim::BuildFirmwareImage(Sim::FirmwareKind::Controller, "VEK RAID 8i", "3.00", 100);
    sim.Controllers().ClearHistory();
    ASSERT_TRUE(VEKSAL_PRIVATE::SALPerformIfOffered(
        controller, FAC::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE,
        {{FAC::ATTR_NAME_BUFFER_ADDRESS, std::to_string(reinterpret_cast<std::uintptr_t>(image.data()))},
         {FAC::ATTR_NAME_BUFFER_SIZE, "100"}}));
    EXPECT_TRUE(sim.Controllers().History().empty());
    EXPECT_EQ("2.10", sim.Model().controllers[0].firmware);
}

} // namespace
