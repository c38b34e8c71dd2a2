#include "tests/config/settings/PortSettingsFixture.h"

#include "command/payload/Layout.h"
#include "config/settings/PortSettings.h"
#include "config/settings/WriteSetBackplaneDiscoveryProtocol.h"

namespace {

using PortHost::with;
typedef PortHost::DevicePtr DevicePtr;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Operations::WriteSetBackplaneDiscoveryProtocol Protocol;

const char kStatus[] = "ATTR_NAME_STATUS";
const char kLimit[] = "OPERATION_WRITE_SET_PORT_PHY_LIMIT";
const char kLimitArgument[] = "ATTR_NAME_PORT_PHY_LIMIT";
const char kProtocol[] = "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL";
const char kProtocolArgument[] = "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL";
const char kTargets[] = "ATTR_NAME_TARGET_COUNT";
const char kSgpio[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO";
const char kDirect[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH";

class PortRateAndProtocolOnHost : public PortHost::OnHost {
protected:
    static std::vector<std::size_t> differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                out.push_back(i);
        return out;
    }
    // The offered values of the operation's first class, "*" after the
    // current ones, "+" after the default.
    std::vector<std::string> offered(Common::shared_ptr<Core::Capability> caps, const char* name) {
        std::vector<std::string> out;
        for (auto c = caps->beginChild(); c != caps->endChild(); ++c)
            for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
                out.push_back((*i)->getValueFor(name) + ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE") ? "*" : "") +
                              ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") ? "+" : ""));
        return out;
    }
    static void set(DevicePtr device, const char* name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
};

TEST_F(PortRateAndProtocolOnHost, APortLimitChangesOnlyItsConnectorByteAndShowsInTheNextRun) {
    start();
    Core::OperationReturn ret = performOn(port("1E"), kLimit, with({{kLimitArgument, "ATTR_VALUE_PORT_PHY_LIMIT_12GB"}}));
    ASSERT_TRUE(ret) << ret.getValueFor(kStatus);
    ASSERT_EQ(1u, count(0x63));
    EXPECT_EQ(std::vector<std::size_t>{262}, differences(sensedForSet, last(0x63)));
    EXPECT_EQ(11u, last(0x63)[262]);
    rediscover();
    EXPECT_EQ("ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_12GB", port("1E")->getValueFor("ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT"));
    EXPECT_EQ("ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE", port("1I")->getValueFor("ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT"));
    // The controller sets every port at once, in one set.
    ASSERT_TRUE(perform(kLimit, with({{kLimitArgument, "ATTR_VALUE_PORT_PHY_LIMIT_DISABLE"}})));
    ASSERT_EQ(1u, count(0x63));
    EXPECT_EQ(std::vector<std::size_t>{262}, differences(sensedForSet, last(0x63)));
    for (std::size_t n = 0; n < 4; ++n)
        EXPECT_EQ(0u, last(0x63)[CP::bConnectorMaxPhyRateLimit.offset + n]);
}

TEST_F(PortRateAndProtocolOnHost, RatesOutsideTheBitmapAndPortsWithoutAnEntryChangeNothing) {
    start();
    const std::string before = stateText();
    // The controller's bitmap 12 allows 6 and 12 Gbit/s only.
    const struct {
        const char* value;
        const char* status;
    } cases[] = {{"ATTR_VALUE_PORT_PHY_LIMIT_24GB", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
                 {"ATTR_VALUE_PORT_PHY_LIMIT_3GB", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
                 {nullptr, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"}};
    for (const auto& c : cases) {
        Core::OperationReturn ret = performOn(port("2I"), kLimit, c.value ? with({{kLimitArgument, c.value}}) : PortHost::Arguments());
        EXPECT_EQ(c.status, ret.getValueFor(kStatus));
        EXPECT_EQ(kLimitArgument, ret.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    }
    // Connector 16 has no entry: the port, and the controller holding it,
    // are refused as an invalid limit for it.
    set(port("3I"), "ATTR_NAME_PORT_CONNECTION_NUMBER", "16");
    for (const Core::OperationReturn& ret : {performOn(port("3I"), kLimit, with({{kLimitArgument, "ATTR_VALUE_PORT_PHY_LIMIT_6GB"}})),
                                             perform(kLimit, with({{kLimitArgument, "ATTR_VALUE_PORT_PHY_LIMIT_6GB"}}))}) {
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ret.getValueFor(kStatus));
        EXPECT_EQ(kLimitArgument, ret.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    }
    EXPECT_EQ(0u, count(0x63));
    EXPECT_EQ(before, stateText());
}

TEST_F(PortRateAndProtocolOnHost, APortWithoutAConnectionNumberSetsConnectorZero) {
    start();
    port("1E")->Clear("ATTR_NAME_PORT_CONNECTION_NUMBER");
    Core::OperationReturn ret = performOn(port("1E"), kLimit, with({{kLimitArgument, "ATTR_VALUE_PORT_PHY_LIMIT_12GB"}}));
    ASSERT_TRUE(ret) << ret.getValueFor(kStatus);
    ASSERT_EQ(1u, count(0x63));
    EXPECT_EQ(std::vector<std::size_t>{CP::bConnectorMaxPhyRateLimit.offset}, differences(sensedForSet, last(0x63)));
    EXPECT_EQ(11u, last(0x63)[CP::bConnectorMaxPhyRateLimit.offset]);
}

TEST_F(PortRateAndProtocolOnHost, APortProtocolChangesOnlyItsEntryAndIsPendingUntilTheReboot) {
    start();
    Core::OperationReturn ret = performOn(port("2I"), kProtocol, with({{kProtocolArgument, kSgpio}}));
    ASSERT_TRUE(ret) << ret.getValueFor(kStatus);
    ASSERT_EQ(1u, count(0x83));
    // Connector 1's entry starts at byte 8; width 0 was already there.
    EXPECT_EQ(std::vector<std::size_t>{8}, differences(sensedProtocols, last(0x83)));
    EXPECT_EQ(2u, last(0x83)[8]);
    rediscover();
    EXPECT_EQ(kSgpio, port("2I")->getValueFor(kProtocolArgument));
    EXPECT_EQ("ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_AUTODETECT", port("2I")->getValueFor("ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL"));
    reboot();
    rediscover();
    EXPECT_EQ("ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_SGPIO", port("2I")->getValueFor("ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL"));
    EXPECT_EQ("ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_AUTODETECT", port("1I")->getValueFor("ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL"));
}

TEST_F(PortRateAndProtocolOnHost, DirectAttachWidthsComeFromTheTargetCount) {
    start();
    // Four phys: two targets are width 2; eight targets would be width 0.
    ASSERT_TRUE(performOn(port("2I"), kProtocol, with({{kProtocolArgument, kDirect}, {kTargets, "ATTR_VALUE_TARGET_COUNT_2"}})));
    EXPECT_EQ((std::vector<std::size_t>{8, 10}), differences(sensedProtocols, last(0x83)));
    EXPECT_EQ(7u, last(0x83)[8]);
    EXPECT_EQ(2u, last(0x83)[10]);
    sent.clear();
    set(port("3I"), "ATTR_NAME_PORT_LINK_WIDTH_1_SUPPORTED", "ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE");
    for (const char* targets : {"ATTR_VALUE_TARGET_COUNT_8", "ATTR_VALUE_TARGET_COUNT_4", "ATTR_VALUE_TARGET_COUNT_3"}) {
        Core::OperationReturn ret = performOn(port("3I"), kProtocol, with({{kProtocolArgument, kDirect}, {kTargets, targets}}));
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ret.getValueFor(kStatus)) << targets;
        EXPECT_EQ(kTargets, ret.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << targets;
    }
    // A protocol the port does not allow names the protocol argument.
    Core::OperationReturn ret = performOn(port("3I"), kProtocol, with({{kProtocolArgument, "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_VPP"}}));
    EXPECT_EQ(kProtocolArgument, ret.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_EQ(0u, count(0x83));
}

TEST_F(PortRateAndProtocolOnHost, TheControllerWalkStopsAtTheFirstRefusingPortAndKeepsEarlierOnes) {
    start();
    // 1I allows UBM SAS/SATA; 2I does not.
    Core::OperationReturn ret = perform(kProtocol, with({{kProtocolArgument, "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_UBM_SAS_SATA"}}));
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ret.getValueFor(kStatus));
    ASSERT_EQ(1u, count(0x83));
    EXPECT_EQ(std::vector<std::size_t>{2}, differences(sensedProtocols, last(0x83)));
    // A port without an entry of its own ends the walk there; the ports
    // before it are written and stay written.
    sent.clear();
    set(port("1E"), "ATTR_NAME_PORT_CONNECTION_NUMBER", "16");
    std::size_t before = 0;
    for (const DevicePtr& p : Operations::controllerPortFinder(controller())) {
        if (p == port("1E"))
            break;
        ++before;
    }
    ASSERT_GT(before, 0u);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", perform(kProtocol, with({{kProtocolArgument, kSgpio}})).getValueFor(kStatus));
    EXPECT_EQ(before, count(0x83));
}

TEST_F(PortRateAndProtocolOnHost, ControllerSummariesMergeTheConnectorsAndMarkWhatTheyShare) {
    start();
    Schema::ArrayController* c = dynamic_cast<Schema::ArrayController*>(controller().get());
    ASSERT_NE(nullptr, c);
    unsigned char count = 0;
    // 0x87 & 0x85 & 0x85 & 0x85.
    EXPECT_EQ(0x85, Protocol::GetMergedSupportedProtocols(c, count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(0, Protocol::GetCommonNextRebootProtocol(c));
    // No port has a pending target count.
    EXPECT_EQ(0, Protocol::GetCommonControllerTargetCount(c));
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_AUTODETECT*+", kSgpio,
                                        "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH"}),
              offered(Protocol().getCapabilityPtr(controller()), kProtocolArgument));
    // A UBM backplane on connector 0 leaves autodetect only: nothing to switch to.
    DevicePtr enclosure = find("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "ATTR_NAME_PORT", "1I");
    ASSERT_TRUE(enclosure.get());
    set(enclosure, "ATTR_NAME_SEP_REPORTED_BACKPLANE_TYPE", "ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_UBM_BACKPLANE");
    count = 0;
    EXPECT_EQ(0x01, Protocol::GetMergedSupportedProtocols(c, count));
    EXPECT_EQ(1, count);
    EXPECT_TRUE(offered(Protocol().getCapabilityPtr(controller()), kProtocolArgument).empty());
    // The port with the UBM backplane offers no direct attach.
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_AUTODETECT*+", kSgpio,
                                        "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_UBM_SAS_SATA"}),
              offered(Protocol().getCapabilityPtr(port("1I")), kProtocolArgument));
}

TEST_F(PortRateAndProtocolOnHost, EntriesTheControllerDoesNotReportAndSubCommandsItLacksAreRefused) {
    // One next-reboot entry only: connector 1 has none.
    scenario.controllers[0].backplaneProtocols.nextReboot = "000000000000";
    start();
    std::string before = stateText();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", performOn(port("2I"), kProtocol, with({{kProtocolArgument, kSgpio}})).getValueFor(kStatus));
    EXPECT_EQ(0u, count(0x83));
    EXPECT_EQ(before, stateText());
    // The page names sub-commands 0, 1 and 3 but not the set.
    Sim::FeaturePage& page = scenario.controllers[0].featurePages.back();
    page.data.replace(32, 2, "0B");
    scenario.controllers[0].backplaneProtocols.nextReboot = std::string(48, '0');
    start();
    before = stateText();
    Core::OperationReturn ret = performOn(port("2I"), kProtocol, with({{kProtocolArgument, kSgpio}}));
    EXPECT_FALSE(ret);
    EXPECT_EQ(1u, count(0x83));
    EXPECT_EQ(before, stateText());
}

TEST_F(PortRateAndProtocolOnHost, APortOffersTargetCountsUnderDirectAttach) {
    start();
    DevicePtr p = port("2I");
    set(p, "ATTR_NAME_PORT_PHY_COUNT", "8");
    set(p, kProtocolArgument, kDirect);
    set(p, "ATTR_NAME_BP_NEXT_REBOOT_LINK_WIDTH", "2");
    Common::shared_ptr<Core::Capability> caps = Protocol().getCapabilityPtr(p);
    std::vector<std::string> targets;
    for (auto c = caps->beginChild(); c != caps->endChild(); ++c)
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            if ((*i)->getValueFor(kProtocolArgument) == kDirect)
                targets = offered(*i, kTargets);
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_TARGET_COUNT_2", "ATTR_VALUE_TARGET_COUNT_4*", "ATTR_VALUE_TARGET_COUNT_8"}), targets);
}

} // namespace
