#include "tests/config/settings/ParameterHostFixture.h"

#include <algorithm>

#include "config/settings/ControllerSettingNames.h"
#include "sim/emulator/controller/PendingParameters.h"
#include "config/create/CreateNames.h"
#include "config/settings/WriteSetHBAMode.h"
#include "config/settings/WriteSetI2C.h"
#include "config/settings/WriteSetInjectFault.h"
#include "config/settings/WriteSetLogicalDriveName.h"
#include "config/settings/WriteSetMCTP.h"
#include "config/settings/WriteSetOOBMessageInterface.h"
#include "config/settings/WriteSetVolumeMixFlag.h"
#include "config/settings/WriteSetVolumeVisibility.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/StorageModNames.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Core::DeviceOperation D;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG LC;
typedef Payload::Layout::_OOB_MESSAGE_INTERFACE O;
typedef CacheHost::DevicePtr DevicePtr;
typedef std::vector<std::pair<Core::DeviceOperation::EnAction, std::pair<std::string, std::string> > > Arguments;

Arguments with(std::initializer_list<std::pair<const char*, std::string> > pairs) {
    Arguments out;
    for (const auto& p : pairs)
        out.push_back({D::ACTION_SET, {p.first, p.second}});
    return out;
}

std::string compact(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
    return text;
}

template <class Op>
OperationPtr make() {
    return OperationPtr(new Op());
}

// A sent out-of-band or fault command: its sub-command, CDB and payload.
struct Frame {
    std::uint8_t opcode;
    std::uint32_t address;
    std::uint16_t unit;
    std::vector<std::uint8_t> data;
};

// The controller-parameters scenario with the out-of-band commands and the
// message interface switch supported, the pending half PBSI at 400 kHz with
// stretching (0Bh).
class SettingsOnHost : public ParameterHost::OnHost {
protected:
    SettingsOnHost() {
        Sim::Controller& c = scenario.controllers[0];
        c.featurePages.push_back(Sim::FeaturePage{0x0E, 3, "1F03", std::nullopt});
        Sim::OutOfBandFields oob;
        oob.i2cAddress = 80;
        oob.i2cConfiguration = 0x0B;
        oob.eid = 9;
        oob.messageInterface = "010BD000010BD000";
        c.outOfBand = oob;
    }

    void start() {
        ParameterHost::OnHost::start();
        for (const auto& code : std::vector<std::pair<std::uint8_t, bool> >{{0x80, true}, {0x80, false}, {0xFA, true}, {0x57, true}}) {
            const Sim::Handler handler = sim->Controllers().BmicHandler(code.second, code.first);
            sim->Controllers().RegisterBmic(code.second, code.first, [this, handler](Sim::Request& r, Sim::Answer& a) {
                Frame f{r.frame.opcode, r.frame.address, r.frame.unit, {}};
                if (r.command.data != nullptr && r.frame.write)
                    f.data.assign(r.command.data, r.command.data + r.command.dataLength);
                frames.push_back(f);
                handler(r, a);
            });
        }
    }
    void again() {
        rediscover();
        frames.clear();
    }
    // The frames sent with the sub-command (80h) or opcode.
    std::vector<Frame> sentOf(std::uint8_t opcode, int subcommand = -1) const {
        std::vector<Frame> out;
        for (const Frame& f : frames)
            if (f.opcode == opcode && (subcommand < 0 || static_cast<int>((f.address >> 16) & 0xFF) == subcommand))
                out.push_back(f);
        return out;
    }
    Core::OperationReturn performOn(DevicePtr device, OperationPtr op, const Arguments& arguments) {
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                a.first, Core::DeviceOperation::NamedValue(a.second.first, Core::AttributeValue(a.second.second))));
        return device->perform(op);
    }

    // The pending interface as the reader publishes it from the record
    // (this scenario's feature pages do not offer the interface switch).
    void pendingIs(const char* value) {
        controller()->Receive(Core::Attribute(AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE, Core::AttributeValue(std::string(value))));
    }

    std::vector<Frame> frames;
};

TEST_F(SettingsOnHost, OutOfBandSwitchDisableAndResetMoveOnlyThePendingHalf) {
    start();
    Core::OperationReturn ret = perform(make<Operations::WriteSetOOBMessageInterface>(),
                                        with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP},
                                              {CAC::ATTR_NAME_MCTP_SMBUS_DEVICE_TYPE, CAC::ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_ARP},
                                              {CAC::ATTR_NAME_MCTP_VDM_DISCOVERY_NOTIFY, CAC::ATTR_VALUE_MCTP_VDM_DISCOVERY_NOTIFY_ENABLE},
                                              {CAC::ATTR_NAME_MCTP_USE_STATIC_EIDS, CAC::ATTR_VALUE_MCTP_USE_STATIC_EIDS_DISABLE},
                                              {CAC::ATTR_NAME_MCTP_SMBUS, CAC::ATTR_VALUE_MCTP_SMBUS_ENABLE},
                                              {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "222"}}));
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    std::vector<Frame> set = sentOf(0x80, 5);
    ASSERT_EQ(1u, set.size());
    const std::vector<std::uint8_t> expected = {0x01, 0x0B, 0xD0, 0x00, 0x02, 0x06, 0xDE, 0x00};
    EXPECT_EQ(expected, std::vector<std::uint8_t>(set[0].data.begin(), set[0].data.begin() + 8));
    for (std::size_t i = 8; i < set[0].data.size(); ++i)
        EXPECT_EQ(0u, set[0].data[i]) << "byte " << i;

    again();
    ASSERT_TRUE(perform(make<Operations::WriteSetOOBMessageInterface>(),
                        with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_DISABLE},
                              {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "300"}})));
    set = sentOf(0x80, 5);
    ASSERT_EQ(1u, set.size());
    // Disable keeps the pending settings and address.
    EXPECT_EQ((std::vector<std::uint8_t>{0xFF, 0x06, 0xDE}), std::vector<std::uint8_t>(set[0].data.begin() + 4, set[0].data.begin() + 7));
    again();
    ASSERT_TRUE(perform(make<Operations::WriteSetOOBMessageInterface>(),
                        with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_RESET}})));
    set = sentOf(0x80, 5);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x0B, 0xD0, 0x00, 0, 0, 0, 0}), std::vector<std::uint8_t>(set[0].data.begin(), set[0].data.begin() + 8));
}

TEST_F(SettingsOnHost, OutOfBandSwitchToPbsiAndRefusalsThatSendNothing) {
    scenario.controllers[0].outOfBand->messageInterface = "0200D000021FD000";
    start();
    ASSERT_TRUE(perform(make<Operations::WriteSetOOBMessageInterface>(),
                        with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI},
                              {CAC::ATTR_NAME_PBSI_CLOCK_SPEED, CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_800KHZ},
                              {CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_DISABLE},
                              {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, " 16"}})));
    std::vector<Frame> set = sentOf(0x80, 5);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x04, 0x10}), std::vector<std::uint8_t>(set[0].data.begin() + 4, set[0].data.begin() + 7));
    // The address is read leniently: a hexadecimal text is its leading "0".
    again();
    ASSERT_TRUE(perform(make<Operations::WriteSetOOBMessageInterface>(),
                        with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI},
                              {CAC::ATTR_NAME_PBSI_CLOCK_SPEED, CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_800KHZ},
                              {CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_DISABLE},
                              {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "0x10"}})));
    set = sentOf(0x80, 5);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x04, 0x00}), std::vector<std::uint8_t>(set[0].data.begin() + 4, set[0].data.begin() + 7));
    again();
    const std::string before = stateText();
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument;
        bool sensed;
    } refusals[] = {
        {with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP},
               {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "300"}}),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_OOB_I2C_SLAVE_ADDRESS", false},
        {with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI},
               {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "65792"}}),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_OOB_I2C_SLAVE_ADDRESS", false},
        {with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP},
               {CAC::ATTR_NAME_MCTP_SMBUS_DEVICE_TYPE, CAC::ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_ARP}}),
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_MCTP_VDM_DISCOVERY_NOTIFY, false},
        {with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI},
               {CAC::ATTR_NAME_PBSI_CLOCK_SPEED, CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_10KHZ},
               {CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, "sometimes"}, {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "1"}}),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, true},
        // A switch defines every setting: an empty one is no value.
        {with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI},
               {CAC::ATTR_NAME_PBSI_CLOCK_SPEED, ""},
               {CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_ENABLE}, {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "1"}}),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CAC::ATTR_NAME_PBSI_CLOCK_SPEED, true},
        {with({{CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, "smbus"}}), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         "ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE", false},
        {with({}), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE", false},
    };
    for (const auto& r : refusals) {
        frames.clear();
        Core::OperationReturn ret = perform(make<Operations::WriteSetOOBMessageInterface>(), r.arguments);
        EXPECT_EQ(r.status, ret.getValueFor(Status::ATTR_NAME_STATUS)) << r.argument;
        EXPECT_EQ(r.argument, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_EQ(r.sensed ? 1u : 0u, sentOf(0x80).size()) << r.argument;
        EXPECT_TRUE(sentOf(0x80, 5).empty());
    }
    EXPECT_EQ(before, stateText());
}

// A request naming the pending interface changes only the settings given;
// the next run starts from what the controller now holds.
TEST_F(SettingsOnHost, OutOfBandModifyKeepsWhatIsNotGiven) {
    start();
    const auto pendingHalf = [this]() {
        const std::vector<Frame> set = sentOf(0x80, 5);
        EXPECT_EQ(1u, set.size());
        EXPECT_EQ(1u, sentOf(0x80, 6).size());
        return set.empty() ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(set[0].data.begin() + 4, set[0].data.begin() + 7);
    };
    const auto request = [](const char* face, std::initializer_list<std::pair<const char*, std::string> > settings) {
        Arguments arguments = with(settings);
        arguments.push_back({D::ACTION_SET, {CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, face}});
        return arguments;
    };
    const char* const pbsi = CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI;
    frames.clear();
    pendingIs(CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_PBSI);
    ASSERT_TRUE(perform(make<Operations::WriteSetOOBMessageInterface>(),
                        request(pbsi, {{CAC::ATTR_NAME_PBSI_CLOCK_SPEED, CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_100KHZ},
                                       {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "32"}})));
    // 400 kHz with stretching (0Bh) becomes 100 kHz, stretching kept.
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x0A, 0x20}), pendingHalf());
    again();
    pendingIs(CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_PBSI);
    ASSERT_TRUE(perform(make<Operations::WriteSetOOBMessageInterface>(),
                        request(pbsi, {{CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_DISABLE}})));
    // No address given: the pending address becomes 0 (the console passes one).
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x02, 0x00}), pendingHalf());

    // The controller's pending half moved on since the tree was read: only the sense.
    again();
    pendingIs(CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_PBSI);
    sim->Model().controllers[0].messageInterfaceRecord[O::bPendingInterface.offset] = 0xFF;
    ASSERT_TRUE(perform(make<Operations::WriteSetOOBMessageInterface>(),
                        request(pbsi, {{CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_ENABLE}})));
    EXPECT_EQ(1u, sentOf(0x80, 6).size());
    EXPECT_TRUE(sentOf(0x80, 5).empty());
}

TEST_F(SettingsOnHost, OutOfBandModifyOfAPendingMctpHalfChangesOnlyTheGivenBits) {
    scenario.controllers[0].outOfBand->messageInterface = "010BD00002FFDE00";
    start();
    Arguments arguments = with({{CAC::ATTR_NAME_MCTP_VDM_DISCOVERY_NOTIFY, CAC::ATTR_VALUE_MCTP_VDM_DISCOVERY_NOTIFY_DISABLE},
                                {CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "100"}});
    arguments.push_back({D::ACTION_SET, {CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP}});
    pendingIs(CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP);
    ASSERT_TRUE(perform(make<Operations::WriteSetOOBMessageInterface>(), arguments));
    const std::vector<Frame> set = sentOf(0x80, 5);
    ASSERT_EQ(1u, set.size());
    // Bits 0, 1, 3 and 4 as sensed, bit 2 cleared, bits 5 to 7 dropped; the active half untouched.
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x0B, 0xD0, 0x00, 0x02, 0x1B, 0x64, 0x00}),
              std::vector<std::uint8_t>(set[0].data.begin(), set[0].data.begin() + 8));
}

TEST_F(SettingsOnHost, I2cCarriesItsSettingsInTheBlockAndRefusesBadValuesAfterTheSense) {
    start();
    ASSERT_TRUE(perform(make<Operations::WriteSetI2C>(), with({{CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, "222"}})));
    std::vector<Frame> set = sentOf(0x80, 0);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ(0xDE000000u, set[0].address);
    EXPECT_EQ(0x0Bu, set[0].unit & 0xFF);
    EXPECT_EQ(0xDEu, set[0].data[0]);
    EXPECT_EQ(0x0Bu, set[0].data[1]);
    again();
    ASSERT_TRUE(perform(make<Operations::WriteSetI2C>(),
                        with({{CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, "255"},
                              {CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED, CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_100KHZ},
                              {CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING, CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_DISABLED}})));
    set = sentOf(0x80, 0);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ(0xFF000000u, set[0].address);
    EXPECT_EQ(0x02u, set[0].unit & 0xFF);
    // The address is read leniently: no digits, "-0" and "0x10" are 0, "7x" is 7.
    for (const auto& lenient : std::vector<std::pair<std::string, std::uint8_t> >{{"-0", 0}, {"0x10", 0}, {"none", 0}, {" 7x", 7}}) {
        again();
        ASSERT_TRUE(perform(make<Operations::WriteSetI2C>(), with({{CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, lenient.first}})))
            << lenient.first;
        set = sentOf(0x80, 0);
        ASSERT_EQ(1u, set.size()) << lenient.first;
        EXPECT_EQ(lenient.second, set[0].data[0]) << lenient.first;
    }
    again();
    const std::string before = stateText();
    const struct {
        Arguments arguments;
        const char* reason;
    } refusals[] = {
        {with({{CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, "256"}}), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_I2C_ADDRESS_OUT_OF_RANGE},
        {with({{CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, "-1"}}), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_I2C_ADDRESS_OUT_OF_RANGE},
        {with({{CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, "65536"}}), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_I2C_ADDRESS_OUT_OF_RANGE},
        // The last refused argument's reason stands.
        {with({{CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, "256"}, {CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED, "fast"}}),
         CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT},
    };
    for (const auto& r : refusals) {
        frames.clear();
        Core::OperationReturn ret = perform(make<Operations::WriteSetI2C>(), r.arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, ret.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(r.reason, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
        // Sensed first, then refused: no set.
        EXPECT_EQ(1u, sentOf(0x80, 1).size());
        EXPECT_TRUE(sentOf(0x80, 0).empty());
    }
    EXPECT_EQ(before, stateText());
}

TEST_F(SettingsOnHost, MctpWritesZeroForEveryFieldItIsNotGiven) {
    scenario.controllers[0].outOfBand->bus = 3;
    scenario.controllers[0].outOfBand->device = 4;
    scenario.controllers[0].outOfBand->function = 5;
    start();
    ASSERT_TRUE(perform(make<Operations::WriteSetMCTP>(), with({{CAC::ATTR_NAME_CONTROLLER_MCTP_EID, "12"}})));
    ASSERT_EQ(1u, sentOf(0x80, 2).size());
    std::vector<Frame> set = sentOf(0x80, 3);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ((std::vector<std::uint8_t>{12, 0, 0, 0}), std::vector<std::uint8_t>(set[0].data.begin(), set[0].data.begin() + 4));
    EXPECT_EQ(std::vector<std::uint8_t>(set[0].data.size() - 4, 0), std::vector<std::uint8_t>(set[0].data.begin() + 4, set[0].data.end()));
    again();
    ASSERT_TRUE(perform(make<Operations::WriteSetMCTP>(), with({{CAC::ATTR_NAME_CONTROLLER_MCTP_FUNCTION, "7"},
                                                                 {CAC::ATTR_NAME_CONTROLLER_MCTP_BUS, "0"}})));
    set = sentOf(0x80, 3);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 7}), std::vector<std::uint8_t>(set[0].data.begin(), set[0].data.begin() + 4));
    // Values are read leniently and never refused: "0x10" is 0, "300" its low byte 44, "5x" 5.
    again();
    ASSERT_TRUE(perform(make<Operations::WriteSetMCTP>(), with({{CAC::ATTR_NAME_CONTROLLER_MCTP_EID, "0x10"},
                                                                 {CAC::ATTR_NAME_CONTROLLER_MCTP_BUS, "300"},
                                                                 {CAC::ATTR_NAME_CONTROLLER_MCTP_DEVICE, "5x"}})));
    set = sentOf(0x80, 3);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 44, 5, 0}), std::vector<std::uint8_t>(set[0].data.begin(), set[0].data.begin() + 4));
    again();
    const std::string before = stateText();
    Core::OperationReturn ret = perform(make<Operations::WriteSetMCTP>(), with({}));
    EXPECT_EQ(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ(1u, sentOf(0x80, 2).size());
    EXPECT_TRUE(sentOf(0x80, 3).empty());
    EXPECT_EQ(before, stateText());
}

TEST_F(SettingsOnHost, HbaModeMasksFollowTheKorSupport) {
    const struct {
        bool kor;
        std::uint8_t flags;
        const char* value;
        std::uint8_t written;
    } cases[] = {
        {true, 0x04, CAC::ATTR_VALUE_HBA_MODE_ENABLE, 0x0C},  {true, 0x0C, CAC::ATTR_VALUE_HBA_MODE_DISABLE, 0x04},
        {false, 0x00, CAC::ATTR_VALUE_HBA_MODE_ENABLE, 0x0C}, {false, 0x0D, CAC::ATTR_VALUE_HBA_MODE_DISABLE, 0x01},
    };
    for (const auto& c : cases) {
        parameters().nvramFlags = c.flags;
        start();
        controller()->Receive(Core::Attribute(AC::ATTR_NAME_KOR_HBA_MODE_SUPPORTED,
                                              Core::AttributeValue(std::string(c.kor ? "ATTR_VALUE_KOR_HBA_MODE_SUPPORTED_TRUE"
                                                                                     : "ATTR_VALUE_KOR_HBA_MODE_SUPPORTED_FALSE"))));
        // No argument: sensed, nothing set.
        ASSERT_TRUE(perform(make<Operations::WriteSetHBAMode>(), with({})));
        ASSERT_EQ(0u, count(0x63));
        ASSERT_TRUE(perform(make<Operations::WriteSetHBAMode>(), with({{CAC::ATTR_NAME_HBA_MODE, c.value}})));
        const std::vector<std::uint8_t> set = last(0x63);
        ASSERT_EQ(sensed.size(), set.size());
        for (std::size_t i = 0; i < set.size(); ++i)
            EXPECT_EQ(i == CP::bNVRAMFlags.offset ? c.written : sensed[i], set[i]) << "byte " << i;
    }
    sent.clear();
    Core::OperationReturn ret = perform(make<Operations::WriteSetHBAMode>(), with({{CAC::ATTR_NAME_HBA_MODE, "enable"}}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ("ATTR_NAME_HBA_MODE", ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_EQ(0u, count(0x63));
}

TEST_F(SettingsOnHost, ARefusedFaultInjectionIsReportedAsAFailureAndALockupSilencesTheController) {
    scenario.controllers[0].injectFaultRefused = true;
    start();
    // A refusal is reported.
    Core::OperationReturn ret = perform(make<Operations::WriteSetInjectFault>(), with({}));
    EXPECT_FALSE(ret);
    sim->Model().controllers[0].injectFaultRefused = false;
    frames.clear();
    ret = perform(make<Operations::WriteSetInjectFault>(), with({{CAC::ATTR_NAME_INJECT_FAULT_TIME_BETWEEN_ERRORS, "7x"}}));
    EXPECT_TRUE(ret) << "the lost answer is the fault taking effect";
    const std::vector<Frame> fault = sentOf(0xFA);
    ASSERT_EQ(1u, fault.size());
    typedef Payload::Layout::_INJECT_FAULT F;
    Payload::Typed<F> f(const_cast<std::uint8_t*>(fault[0].data.data()), fault[0].data.size());
    EXPECT_EQ(1u, f.value(F::dwTimeToFirstFault));
    EXPECT_EQ(7u, f.value(F::dwTimeBetweenFaults));
    EXPECT_EQ(2u, f.value(F::dwFailureTypes));
    for (std::size_t i = F::dwErrorTypes.offset; i < fault[0].data.size(); ++i)
        EXPECT_EQ(0u, fault[0].data[i]);
    EXPECT_NE(std::string::npos, compact(stateText()).find("\"lockedUp\":true"));
    // A new run finds a controller that answers nothing.
    Core::OperationReturn name = perform(make<Operations::WriteSetMCTP>(), with({{CAC::ATTR_NAME_CONTROLLER_MCTP_EID, "1"}}));
    EXPECT_FALSE(name);
    std::string error;
    ASSERT_TRUE(Sim::RebootNow(*sim, 0, error)) << error;
    EXPECT_NE(std::string::npos, compact(stateText()).find("\"lockedUp\":false"));
}

TEST_F(SettingsOnHost, LabelsKeepPrintableAsciiInSixtyFourBytes) {
    const std::string sixtyFour(64, 'L');
    const struct {
        std::string name;
        std::string stored;
    } cases[] = {
        {sixtyFour, sixtyFour}, {sixtyFour + "X", sixtyFour}, {"a\tb", "a b"}, {"caf\xC3\xA9", "caf  "}, {"", ""},
    };
    start();
    for (const auto& c : cases) {
        frames.clear();
        ASSERT_TRUE(performOn(logicalDrive("1"), make<Operations::WriteSetLogicalDriveName>(), with({{LD::ATTR_NAME_LOGICAL_DRIVE_NAME, c.name}})));
        const std::vector<Frame> label = sentOf(0x57);
        ASSERT_EQ(1u, label.size());
        EXPECT_EQ(c.stored, std::string(reinterpret_cast<const char*>(label[0].data.data()) + 4, c.stored.size()));
        for (std::size_t i = 4 + c.stored.size(); i < label[0].data.size(); ++i)
            EXPECT_EQ(0u, label[0].data[i]) << "byte " << i;
        again();
        EXPECT_EQ(c.stored, logicalDrive("1")->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_NAME));
    }
    frames.clear();
    Core::OperationReturn ret = performOn(logicalDrive("1"), make<Operations::WriteSetLogicalDriveName>(), with({}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_TRUE(sentOf(0x57).empty());
}

TEST_F(SettingsOnHost, VisibilityAndMixFlagChangeOnlyTheirBitsAndShowInTheNextRun) {
    start();
    ASSERT_TRUE(performOn(logicalDrive("1"), make<Operations::WriteSetVolumeVisibility>(),
                          with({{CLD::ATTR_NAME_VOLUME_VISIBLE, CLD::ATTR_VALUE_VOLUME_VISIBLE_FALSE}})));
    std::vector<std::uint8_t> set = last(0x51);
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(0x02u, set[LC::bBIOSDisableFlag.offset] & 0x02);
    again();
    EXPECT_EQ(LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE, logicalDrive("1")->getValueFor(LD::ATTR_NAME_IS_VOLUME_HIDDEN));
    ASSERT_TRUE(performOn(logicalDrive("1"), make<Operations::WriteSetVolumeMixFlag>(), with({{"ATTR_NAME_DRIVE_MIX", "ATTR_VALUE_DRIVE_MIX_TRUE"}})));
    set = last(0x51);
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(1u, set[LC::bDriveTypeMixFlag.offset]);
    EXPECT_EQ(0x02u, set[LC::bBIOSDisableFlag.offset] & 0x02);
    again();
    EXPECT_EQ("ATTR_VALUE_DRIVE_MIX_TRUE", logicalDrive("1")->getValueFor("ATTR_NAME_DRIVE_MIX"));
    // A whole array: every logical drive shown again.
    DevicePtr array = find(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    ASSERT_TRUE(array.get());
    sent.clear();
    ASSERT_TRUE(performOn(array, make<Operations::WriteSetVolumeVisibility>(),
                          with({{CLD::ATTR_NAME_VOLUME_VISIBLE, CLD::ATTR_VALUE_VOLUME_VISIBLE_TRUE}})));
    EXPECT_EQ(2u, count(0x51));
    again();
    EXPECT_EQ(LD::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE, logicalDrive("1")->getValueFor(LD::ATTR_NAME_IS_VOLUME_HIDDEN));
    const std::string before = stateText();
    Core::OperationReturn ret = performOn(logicalDrive("1"), make<Operations::WriteSetVolumeVisibility>(),
                                          with({{CLD::ATTR_NAME_VOLUME_VISIBLE, "TRUE"}}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(before, stateText());
}

// A whole array: every logical drive is tried, the first failure is
// returned, and the ones that took the change show it in the next run.
TEST_F(SettingsOnHost, VisibilityOfAnArrayGoesOnAfterAFailedLogicalDrive) {
    Sim::LogicalDrive third = scenario.controllers[0].arrays[0].logicalDrives[1];
    third.number = 3;
    third.dataOffset = 204800;
    scenario.controllers[0].arrays[0].logicalDrives.push_back(third);
    start();
    // The controller refuses the second configuration write of the array.
    const Sim::Handler store = sim->Controllers().BmicHandler(true, 0x51);
    int writes = 0;
    sim->Controllers().RegisterBmic(true, 0x51, [store, &writes](Sim::Request& r, Sim::Answer& a) {
        if (++writes == 2)
            Sim::InvalidField(a);
        else
            store(r, a);
    });
    DevicePtr array = find(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    ASSERT_TRUE(array.get());
    Core::OperationReturn ret = performOn(array, make<Operations::WriteSetVolumeVisibility>(),
                                          with({{CLD::ATTR_NAME_VOLUME_VISIBLE, CLD::ATTR_VALUE_VOLUME_VISIBLE_FALSE}}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(3, writes);
    again();
    const struct {
        const char* number;
        const char* hidden;
    } seen[] = {{"0", LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE}, {"1", LD::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE},
                {"2", LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE}};  // drive numbers count from 0
    for (const auto& s : seen) {
        DevicePtr drive = logicalDrive(s.number);
        ASSERT_TRUE(drive.get()) << s.number;
        EXPECT_EQ(s.hidden, drive->getValueFor(LD::ATTR_NAME_IS_VOLUME_HIDDEN)) << s.number;
    }
}

} // namespace
