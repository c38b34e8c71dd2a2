// The controller commands the diagnostic reader sends, as the simulated
// controller receives them: opcode, address bytes, unit bytes and length.

#include <gtest/gtest.h>

#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DriveInfoCommands.h"
#include "command/ReaderCommands.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DriveMap.h"
#include "tests/storage/DiscoverySim.h"

namespace {

typedef std::vector<int> Bytes;

class CommandBindings : public DiscoverySim::Test {
protected:
    CommandBindings()
        : DiscoverySim::Test(R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"}}]})") {}

    // The command block the controller received for the command.
    template <class Command>
    Bytes Sent(Command command) {
        DevicePtr controller = FirstController();
        BMICDevice* access = dynamic_cast<Schema::ArrayController*>(controller.get());
        EXPECT_TRUE(access);
        // Discovery has already sent commands of its own, so the history is emptied right before
        // the command under test.
        sim.Controllers().ClearHistory();
        // The checks here are EXPECT ones because ASSERT needs a function returning void. With a
        // null access nothing is sent, the count check fails too, and the caller compares against
        // an empty block.
        if (access)
            command(*access);
        const std::vector<Sim::Command>& history = sim.Controllers().History();
        // A read that is sent again to fetch a longer payload would leave two entries and fail
        // here.
        EXPECT_EQ(1u, history.size());
        return history.empty() ? Bytes() : Bytes(history.back().cdb.begin(), history.back().cdb.end());
    }
    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
    }
    // Sent can use this name above its declaration because member function bodies see the whole
    // class.
    typedef DiscoverySim::DevicePtr DevicePtr;
};

// N ends up in byte 5 of the command block, as the cases for 0, 1 and 3 show.
template <unsigned int N>
using BackplaneProtocol = SenseBPDiscoveryProtocolClass<SenseControllerCommand<SenseBPDiscoveryProtocolGetCurrentTrait>,
                                                        SenseBPDiscoveryProtocolGetCurrentTrait, N>;

// Byte 6 tells the reads apart, and bytes 7 and 8 hold the length, high byte first: 0 and 98 ask
// for 98 bytes, 1 and 0 for 256.
TEST_F(CommandBindings, AddressAndUnitBytesOfEachRead) {
    //                      0     1  2     3     4  5  6     7  8     9
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 0, 0x83, 0, 98, 0}), Sent(BackplaneProtocol<0>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 1, 0x83, 0, 98, 0}), Sent(BackplaneProtocol<1>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 3, 0x83, 0, 98, 0}), Sent(BackplaneProtocol<3>()));
    // The last template argument goes to byte 5 here as well: 1 for the validate read, 3 for the
    // initiate status read.
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 1, 0xD4, 0, 16, 0}),
              Sent(SenseOFAClass<SenseControllerCommand<SenseOFAValidateTrait>, SenseOFAValidateTrait, 1u>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 3, 0xD4, 0, 16, 0}),
              Sent(SenseOFAClass<SenseControllerCommand<SenseOFAInitiateStatusTrait>, SenseOFAInitiateStatusTrait, 3u>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 6, 0, 0, 0x80, 1, 0, 0}), Sent(SenseOOBMessageInterface()));
    // The drive number 0x0102 is split: its low byte 2 goes to byte 2 and its high byte 1 to byte
    // 9, at the far end of the block.
    EXPECT_EQ((Bytes{0x26, 0, 2, 0, 0, 1, 0x84, 0, 26, 1}), Sent(GetExtendedDriveData(0x0102)));
    EXPECT_EQ((Bytes{0x26, 0, 2, 0, 0, 0, 0x15, 0x0C, 0, 1}),
              Sent(SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true>(0x0102)));
}

// Each read is tried with a number that fits one byte and, for the split, with 258, which is
// 0x0102: 2 in byte 2 and 1 in byte 9. The statistics period is the second argument and lands in
// byte 3.
TEST_F(CommandBindings, DriveReadsCarryTheDriveNumberAndTheStatisticsPeriod) {
    typedef SensePhysicalDriveCommand<GetSerialSCSIPhysicalDriveErrorLogTrait, false> ErrorLog;
    typedef SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> SpecialInquiry;
    //                      0     1  2     3  4  5  6     7     8     9
    EXPECT_EQ((Bytes{0x26, 0, 7, 0, 2, 0, 0xA0, 0x02, 0x00, 0}), Sent(SenseMNPStatistics(7, 0)));
    EXPECT_EQ((Bytes{0x26, 0, 7, 1, 2, 0, 0xA0, 0x02, 0x00, 0}), Sent(SenseMNPStatistics(7, 1)));
    EXPECT_EQ((Bytes{0x26, 0, 2, 1, 2, 0, 0xA0, 0x02, 0x00, 1}), Sent(SenseMNPStatistics(258, 1)));
    EXPECT_EQ((Bytes{0x26, 0, 7, 0, 0, 0, 0xA6, 0x06, 0x00, 0}), Sent(ErrorLog(7)));
    EXPECT_EQ((Bytes{0x26, 0, 2, 0, 0, 0, 0xA6, 0x06, 0x00, 1}), Sent(ErrorLog(258)));
    // The length 0x0322 is 802, a value whose two bytes are both nonzero and differ, so swapped
    // length bytes would show.
    EXPECT_EQ((Bytes{0x26, 0, 5, 0, 0, 0, 0x92, 0x03, 0x22, 0}), Sent(SpecialInquiry(5)));
    EXPECT_EQ((Bytes{0x26, 0, 2, 0, 0, 0, 0x92, 0x03, 0x22, 1}), Sent(SpecialInquiry(258)));
}

// Sent accepts exactly one command, so this also proves that none of these reads had to be
// repeated. The lengths run from 512 (0x02, 0x00) to 7168 (0x1C, 0x00).
TEST_F(CommandBindings, SelfSizingReadsAskForTheirDefaultSize) {
    // Discovery has learned these sizes: each read is sent once.
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 0, 0x11, 0x04, 0x00, 0}), Sent(SenseControllerCommand<IdentifyControllerTrait>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 0, 0x70, 0x1C, 0x00, 0}), Sent(SenseControllerCommand<SenseSurfaceStatusTrait>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 0, 0x17, 0x02, 0x00, 0}), Sent(SenseControllerCommand<SenseMaintenanceTrait>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 0, 0x59, 0x02, 0x00, 0}), Sent(SenseControllerCommand<SenseExpansionAbilityTrait>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 0, 0xE5, 0x04, 0x00, 0}), Sent(SenseControllerCommand<SenseDriveEraseProgressTrait>()));
    EXPECT_EQ((Bytes{0x26, 0, 0, 0, 0, 0, 0x65, 0x06, 0x00, 0}), Sent(SenseControllerCommand<SenseBusParametersTrait>()));
}

// A controller of more than 128 devices states a maintenance payload longer
// than the default: the first read learns it and is sent again whole.
class GrownMaintenance : public DiscoverySim::Test {
protected:
    // One drive is enough: its index of 200, not the number of drives, takes the controller past
    // 128.
    GrownMaintenance()
        : DiscoverySim::Test(R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [{"port": "2I", "box": 0, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0", "index": 200}]}]})") {}
};

TEST_F(GrownMaintenance, FirstReadLearnsTheLengthLaterReadsSendItAtOnce) {
    DiscoverControllers();
    DiscoverySim::DevicePtr controller = FirstController();
    BMICDevice* access = dynamic_cast<Schema::ArrayController*>(controller.get());
    ASSERT_TRUE(access);
    std::vector<unsigned int> lengths;
    unsigned int stated = 0;
    for (int i = 0; i < 2; ++i) {
        // Cleared on each pass, or the first pass's commands would be counted again in the second.
        sim.Controllers().ClearHistory();
        // A new command object on each pass, so a length learned in the first pass must be kept
        // outside the command for the second to use it.
        SenseControllerCommand<SenseMaintenanceTrait> sense;
        ASSERT_TRUE(sense(*access));
        // The length is put together from bytes 7 and 8: 2 and 0 make 512.
        for (const Sim::Command& c : sim.Controllers().History())
            lengths.push_back(static_cast<unsigned int>(c.cdb[7] << 8 | c.cdb[8]));
        stated = static_cast<unsigned int>(
            Payload::typed(sense.payload()).value(Payload::Layout::_MAINTENANCE_OPERATION::dwTotalStructureLength));
        // The payload left in the command has the full stated length, not the shorter one first
        // asked for.
        EXPECT_EQ(stated, sense.payloadSize());
    }
    // Makes sure the scenario really outgrows the default of 512; otherwise the list below would
    // not show any growth.
    ASSERT_GT(stated, 512u);
    // The first pass adds 512 and then the stated length, the second only the stated length.
    EXPECT_EQ((std::vector<unsigned int>{512, stated, stated}), lengths);
    // The whole extended flag array is now inside the payload.
    SenseControllerCommand<SenseMaintenanceTrait> sense;
    ASSERT_TRUE(sense(*access));
    // The flag array is sized from the payload, so it covers every unit the controller allows only
    // if the read was not cut short.
    EXPECT_EQ(access->maxPhysicalUnits(), MaintenanceFlagArray(*access, sense.payload()).size());
}

// Identify states a length beyond its default: discovery's first identify
// of the controller is sent again at that length, every later one at once.
class GrownIdentify : public DiscoverySim::Test {
protected:
    GrownIdentify()
        : DiscoverySim::Test(R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "identify": {"totalLength": 2048},
   "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"}]}]})") {}
};

TEST_F(GrownIdentify, OnlyTheFirstIdentifyIsSentTwice) {
    DiscoverControllers();
    std::vector<unsigned int> lengths;
    // The history is not cleared, because discovery's own commands are what is measured. The size
    // test comes first so that the byte lookups stay in range, and byte 6 of 0x11 picks out
    // identify.
    for (const Sim::Command& c : sim.Controllers().History())
        if (c.cdb.size() == 10 && c.cdb[0] == 0x26 && c.cdb[6] == 0x11)
            lengths.push_back(static_cast<unsigned int>(c.cdb[7] << 8 | c.cdb[8]));
    // Also needed for the lines below: lengths[0] must exist, and size() - 1 would wrap around on
    // an empty list.
    ASSERT_GE(lengths.size(), 2u);
    EXPECT_EQ(1024u, lengths[0]);
    // The number of identifies is left open; each one after the first must ask for 2048. With
    // 1024, 2048, 2048 recorded, two values of 2048 are compared.
    EXPECT_EQ(std::vector<unsigned int>(lengths.size() - 1, 2048), std::vector<unsigned int>(lengths.begin() + 1, lengths.end()));
}

} // namespace
