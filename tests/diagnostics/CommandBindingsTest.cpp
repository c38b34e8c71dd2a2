// The controller commands the diagnostic reader sends, as the simulated
// controller receives them: opcode, address bytes, unit bytes and length.

#include <gtest/gtest.h>

#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DriveInfoCommands.h"
#include "command/ReaderCommands.h"
#include "storage/schema/ArrayController.h"
#include "tests/storage/DiscoverySim.h"

namespace {

typedef std::vector<int> Bytes;

class CommandBindings : public DiscoverySim::Test {
protected:
    CommandBindings()
        : DiscoverySim::Test(R"({"controllers": [
  {"serial": "C1", "model": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"}}]})") {}

    // The command block the controller received for the command.
    template <class Command>
    Bytes Sent(Command command) {
        DevicePtr controller = FirstController();
        BMICDevice* access = dynamic_cast<Schema::ArrayController*>(controller.get());
        EXPECT_TRUE(access);
        sim.Controllers().ClearHistory();
        if (access)
            command(*access);
        const std::vector<Sim::Command>& history = sim.Controllers().History();
        EXPECT_EQ(1u, history.size());
        return history.empty() ? Bytes() : Bytes(history.back().cdb.begin(), history.back().cdb.end());
    }
    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
    }
    typedef DiscoverySim::DevicePtr DevicePtr;
};

template <unsigned int N>
using BackplaneProtocol = SenseBPDiscoveryProtocolClass<SenseControllerCommand<SenseBPDiscoveryProtocolGetCurrentTrait>,
                                                        SenseBPDiscoveryProtocolGetCurrentTrait, N>;

TEST_F(CommandBindings, AddressAndUnitBytesOfEachRead) {
    //                      0     1  2     3     4  5  6     7  8     9
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 0, 0x83, 0, 98, 0}), Sent(BackplaneProtocol<0>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 1, 0x83, 0, 98, 0}), Sent(BackplaneProtocol<1>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 3, 0x83, 0, 98, 0}), Sent(BackplaneProtocol<3>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 1, 0xD4, 0, 16, 0}),
              Sent(SenseOFAClass<SenseControllerCommand<SenseOFAValidateTrait>, SenseOFAValidateTrait, 1u>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 3, 0xD4, 0, 16, 0}),
              Sent(SenseOFAClass<SenseControllerCommand<SenseOFAInitiateStatusTrait>, SenseOFAInitiateStatusTrait, 3u>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 6, 0, 0, 0x80, 1, 0, 0}), Sent(SenseOOBMessageInterface()));
    EXPECT_EQ((Bytes{0x26, 0, 2, 0, 0, 1, 0x84, 0, 26, 1}), Sent(GetExtendedDriveData(0x0102)));
    EXPECT_EQ((Bytes{0x26, 0, 2, 0, 0, 0, 0x15, 0x0C, 0, 1}),
              Sent(SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true>(0x0102)));
}

} // namespace
