/*
 * Changes connector modes on a simulated host, for one port or for the whole controller, and
 * checks what reaches the controller and what the devices show afterwards. A request senses the
 * parameter block, alters mode bytes in it and sends it back with opcode 63h; the tests compare
 * the two blocks and then read the pending and current modes from the ports. Other tests plant
 * attributes on discovered devices and query the filters or the offered values directly. start()
 * has to run before any device is looked up, and a pending mode becomes current only through
 * reboot() followed by rediscover().
 */
#include "tests/config/settings/PortSettingsFixture.h"

#include "command/payload/Layout.h"
#include "config/settings/PortSettings.h"
#include "config/settings/WriteSetPortMode.h"
#include "core/DeviceAssociation.h"

namespace {

using PortHost::with;
typedef PortHost::DevicePtr DevicePtr;
// The layout of the parameter block. Expected byte positions are taken from its fields, so they
// move with the layout.
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Operations::WriteSetPortMode Mode;

const char kOperation[] = "OPERATION_WRITE_SET_PORT_MODE";
// Serves as the name of the request's argument, of the attribute holding a port's mode in effect,
// and of the attribute naming each offered value.
const char kMode[] = "ATTR_NAME_PORT_MODE";
const char kHba[] = "ATTR_VALUE_PORT_MODE_HBA";
const char kStatus[] = "ATTR_NAME_STATUS";

// Adds three helpers to the port fixture: what a set altered, what a device offers, and a way to
// plant an attribute without sending a command.
class PortModeOnHost : public PortHost::OnHost {
protected:
    // The bytes of the last set block that differ from the sensed one.
    std::vector<std::size_t> changedBytes() const {
        // Compares only up to the shorter of the two blocks and lists offsets in ascending order,
        // so expected lists must be ascending too. An empty block gives an empty list just as an
        // unchanged one does, which is why several tests count the 63h commands first.
        const std::vector<std::uint8_t> set = last(0x63);
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < set.size() && i < sensedForSet.size(); ++i)
            if (set[i] != sensedForSet[i])
                out.push_back(i);
        return out;
    }
    // Flattens the two capability levels into one list in the order offered, with a star after the
    // value marked as current. For example, a port in DRAVIN mode that may also go to mixed gives
    // the DRAVIN text with a star, then the MIXED text.
    std::vector<std::string> offered(DevicePtr device) {
        // Fetched only to learn whether the device has the operation; a device without it yields
        // an empty list.
        Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(kOperation);
        std::vector<std::string> out;
        if (!op.get())
            return out;
        // The temporary Mode is gone after this statement; the shared pointer keeps the capability
        // tree alive for the loops.
        Common::shared_ptr<Core::Capability> caps = Mode().getCapabilityPtr(device);
        for (auto c = caps->beginChild(); c != caps->endChild(); ++c)
            for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
                out.push_back((*i)->getValueFor(kMode) +
                              ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE") ? "*" : ""));
        return out;
    }
    // Changes the device object only, so the simulated controller does not learn of it. The type
    // of the value matters: a support bitmap given as text is treated differently from one given
    // as an unsigned char.
    static void set(DevicePtr device, const char* name, const Core::AttributeValue& value) {
        device->Receive(Core::Attribute(name, value));
    }
};

TEST_F(PortModeOnHost, AnUnconfiguredPortTurnsHbaPendingInTheNextRunAndCurrentAfterAReboot) {
    start();
    Core::OperationReturn ret = performOn(port("2I"), kOperation, with({{kMode, kHba}}));
    ASSERT_TRUE(ret) << ret.getValueFor(kStatus);
    ASSERT_EQ(1u, count(0x63));
    // 2I is connector 1, so only the second mode byte may differ from the sensed block. Its new
    // value 1 is the code for HBA.
    EXPECT_EQ(std::vector<std::size_t>{CP::bConnectorMode.offset + 1}, changedBytes());
    EXPECT_EQ(1u, last(0x63)[CP::bConnectorMode.offset + 1]);
    // Refreshed at once: the port's pending mode and its drive.
    EXPECT_EQ("ATTR_VALUE_PENDING_PORT_MODE_HBA", port("2I")->getValueFor("ATTR_NAME_PENDING_PORT_MODE"));
    EXPECT_EQ("ATTR_VALUE_PORT_MODE_CHANGED_TRUE", port("2I")->getValueFor("ATTR_NAME_PORT_MODE_CHANGED"));
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING", drive("PS03")->getValueFor("ATTR_NAME_DRIVE_TYPE"));

    // Discovery without a reboot keeps the two modes apart: 2I still runs in DRAVIN mode with HBA
    // pending, and 3I, which was not asked for, has DRAVIN for both.
    rediscover();
    EXPECT_EQ("ATTR_VALUE_PORT_MODE_DRAVIN", port("2I")->getValueFor(kMode));
    EXPECT_EQ("ATTR_VALUE_PENDING_PORT_MODE_HBA", port("2I")->getValueFor("ATTR_NAME_PENDING_PORT_MODE"));
    EXPECT_EQ("ATTR_VALUE_PENDING_PORT_MODE_DRAVIN", port("3I")->getValueFor("ATTR_NAME_PENDING_PORT_MODE"));

    // The reboot puts the pending mode into effect on the controller; the devices show it only
    // after they are discovered again.
    reboot();
    rediscover();
    EXPECT_EQ(kHba, port("2I")->getValueFor(kMode));
    EXPECT_EQ("ATTR_VALUE_PORT_MODE_CHANGED_FALSE", port("2I")->getValueFor("ATTR_NAME_PORT_MODE_CHANGED"));
    EXPECT_EQ("ATTR_VALUE_PORT_MODE_DRAVIN", port("3I")->getValueFor(kMode));
}

TEST_F(PortModeOnHost, BackToRaidBeforeTheRebootMakesTheDrivesUnassignedAgain) {
    start();
    ASSERT_TRUE(performOn(port("2I"), kOperation, with({{kMode, kHba}})));
    rediscover();
    // The mode in effect was DRAVIN throughout, so asking for it again makes pending and current
    // equal. The changed flag falls back to false and the drive on the port is no longer waiting
    // for HBA mode.
    ASSERT_TRUE(performOn(port("2I"), kOperation, with({{kMode, "ATTR_VALUE_PORT_MODE_DRAVIN"}})));
    EXPECT_EQ("ATTR_VALUE_PORT_MODE_CHANGED_FALSE", port("2I")->getValueFor("ATTR_NAME_PORT_MODE_CHANGED"));
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", drive("PS03")->getValueFor("ATTR_NAME_DRIVE_TYPE"));
}

TEST_F(PortModeOnHost, RefusalsSendNothingAndLeaveTheStateByteIdentical) {
    start();
    // Taken after start(), so that the comparison at the end covers the requests alone and not the
    // discovery.
    const std::string before = stateText();
    const struct {
        const char* port;
        const char* value;
        const char* status;
    } cases[] = {
        // Array drives on the port: HBA is not offered there.
        {"1I", kHba, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"2I", "ATTR_VALUE_PORT_MODE_UNKNOWN", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"2I", nullptr, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
    };
    // A null value in a row means that the request carries no argument, which has to be reported
    // as missing and not as invalid.
    for (const auto& c : cases) {
        Core::OperationReturn ret =
            performOn(port(c.port), kOperation, c.value ? with({{kMode, c.value}}) : PortHost::Arguments());
        EXPECT_FALSE(ret) << c.port;
        EXPECT_EQ(c.status, ret.getValueFor(kStatus)) << c.port;
        EXPECT_EQ(kMode, ret.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << c.port;
    }
    EXPECT_EQ(0u, count(0x63));
    EXPECT_EQ(before, stateText());
}

TEST_F(PortModeOnHost, PortsWithoutAConnectorEntryFailAndTheControllerRefusesTheWholeRequest) {
    start();
    const std::string before = stateText();
    set(port("3I"), "ATTR_NAME_PORT_CONNECTION_NUMBER", Core::AttributeValue(static_cast<unsigned char>(16)));
    // Connection 16 has no mode byte in the block, so the request ends as failed before a set is
    // sent.
    Core::OperationReturn onPort = performOn(port("3I"), kOperation, with({{kMode, kHba}}));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", onPort.getValueFor(kStatus));
    // Only 3I lacks an entry, yet the other ports are not switched either: one block carries all
    // the modes, and it is sent for every port or not at all.
    Core::OperationReturn onController = perform(kOperation, with({{kMode, "ATTR_VALUE_PORT_MODE_MIXED"}}));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", onController.getValueFor(kStatus));
    EXPECT_EQ(0u, count(0x63));
    EXPECT_EQ(before, stateText());
}

TEST_F(PortModeOnHost, TheControllerWritesOneByteForEveryPortInOneSet) {
    start();
    Core::OperationReturn ret = perform(kOperation, with({{kMode, "ATTR_VALUE_PORT_MODE_MIXED"}}));
    ASSERT_TRUE(ret) << ret.getValueFor(kStatus);
    ASSERT_EQ(1u, count(0x63));
    // Connectors 0 to 3, one byte for each of the four ports, all carried by the single set
    // counted above.
    const std::vector<std::size_t> expected = {CP::bConnectorMode.offset, CP::bConnectorMode.offset + 1,
                                               CP::bConnectorMode.offset + 2, CP::bConnectorMode.offset + 3};
    EXPECT_EQ(expected, changedBytes());
    for (const char* name : {"1I", "2I", "3I", "1E"})
        EXPECT_EQ("ATTR_VALUE_PENDING_PORT_MODE_MIXED", port(name)->getValueFor("ATTR_NAME_PENDING_PORT_MODE")) << name;
}

TEST_F(PortModeOnHost, AGangedPartnerTakesTheSameCodeAndAnUnknownPartnerFails) {
    start();
    // The unassigned drive on 2I also reaches connector 3 (1E).
    DevicePtr d = drive("PS03");
    const char* const phys[] = {"ATTR_NAME_DRIVE_CONNECTOR_PHY0", "ATTR_NAME_DRIVE_CONNECTOR_PHY1",
                                "ATTR_NAME_DRIVE_CONNECTOR_PHY2", "ATTR_NAME_DRIVE_CONNECTOR_PHY3"};
    // The numbers are connectors: 1 is 2I itself and 3 is 1E, which makes 1E a partner of 2I. The
    // two 255 entries add no partner.
    const char* const values[] = {"1", "3", "255", "255"};
    for (int i = 0; i < 4; ++i)
        set(d, phys[i], Core::AttributeValue(std::string(values[i])));
    set(port("2I"), "ATTR_NAME_PENDING_PORT_MODE", Core::AttributeValue(std::string("ATTR_VALUE_PENDING_PORT_MODE_DRAVIN")));
    ASSERT_TRUE(performOn(port("2I"), kOperation, with({{kMode, "ATTR_VALUE_PORT_MODE_MIXED"}})));
    // The request named only 2I, but byte 3 changes along with byte 1, because ports that share a
    // drive must end up in the same mode.
    const std::vector<std::size_t> expected = {CP::bConnectorMode.offset + 1, CP::bConnectorMode.offset + 3};
    EXPECT_EQ(expected, changedBytes());
    // Forgets the successful set, so that the count below covers only the second request.
    sent.clear();
    set(d, phys[1], Core::AttributeValue(std::string("5")));
    // No port has connector 5, so the partner cannot be resolved and nothing is sent, not even for
    // 2I. The status here is FAILURE, a different text from the FAILED of a port without an entry.
    Core::OperationReturn ret = performOn(port("2I"), kOperation, with({{kMode, "ATTR_VALUE_PORT_MODE_MIXED"}}));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", ret.getValueFor(kStatus));
    EXPECT_EQ(0u, count(0x63));
}

TEST_F(PortModeOnHost, TheLastPortNotHeadedForHbaIsRefusedWhileACryptoOfficerPasswordIsSet) {
    start();
    set(controller(), "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
        Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE")));
    // With 1I and 3I still RAID, 2I may go.
    ASSERT_TRUE(performOn(port("2I"), kOperation, with({{kMode, kHba}})));
    // With these two, every port except 1I is headed for HBA, although none has rebooted: the
    // check on the last port goes by pending modes.
    ASSERT_TRUE(performOn(port("3I"), kOperation, with({{kMode, kHba}})));
    ASSERT_TRUE(performOn(port("1E"), kOperation, with({{kMode, kHba}})));
    // 1I's drives leave the array so that HBA is offered there.
    for (const char* serial : {"PS01", "PS02"}) {
        set(drive(serial), "ATTR_NAME_DRIVE_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_DRIVE_TYPE_UNASSIGNED")));
        set(drive(serial), "ATTR_NAME_PORT", Core::AttributeValue(std::string("9Z")));
    }
    sent.clear();
    // PS01 and PS02 now name port 9Z and so no longer count as drives of 1I. While they did, HBA
    // was not offered there and the request would be turned down before the password mattered.
    DevicePtr first = port("1I");
    Core::OperationReturn ret = performOn(first, kOperation, with({{kMode, kHba}}));
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ret.getValueFor(kStatus));
    // The status alone is the same as for a value that is not offered; this reason shows that the
    // password caused the refusal.
    EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED", ret.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
    EXPECT_EQ(0u, count(0x63));
}

TEST_F(PortModeOnHost, AllPortsToHbaAreRefusedAfterTheSenseWhileACryptoOfficerPasswordIsSet) {
    start();
    set(controller(), "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
        Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE")));
    set(controller(), "ATTR_NAME_HBA_ENCRYPTION_SUPPORTED", Core::AttributeValue(std::string("ATTR_VALUE_HBA_ENCRYPTION_SUPPORTED_FALSE")));
    // No configured drive anywhere, so that HBA is offered on the controller.
    for (const DevicePtr& d : Operations::devicesBelow(controller(), "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")) {
        set(d, "ATTR_NAME_DRIVE_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_DRIVE_TYPE_UNASSIGNED")));
        set(d, "ATTR_NAME_PORT", Core::AttributeValue(std::string("9Z")));
    }
    sent.clear();
    // Emptied so that a block found here afterwards must have been sensed by this request and not
    // during start().
    sensed.clear();
    // One request would take every port to HBA, so the rule for the last port applies at once,
    // without any earlier change.
    Core::OperationReturn ret = perform(kOperation, with({{kMode, kHba}}));
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ret.getValueFor(kStatus));
    EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED", ret.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
    EXPECT_FALSE(sensed.empty()) << "the parameters are sensed before the refusal";
    EXPECT_EQ(0u, count(0x63));
}

TEST_F(PortModeOnHost, OfferedValuesFollowDrivesBitmapsAndPendingModes) {
    start();
    // 1I holds array drives and therefore lacks HBA; 2I, with only an unassigned drive, offers all
    // three modes.
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_PORT_MODE_DRAVIN*", "ATTR_VALUE_PORT_MODE_MIXED"}), offered(port("1I")));
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_PORT_MODE_DRAVIN*", kHba, "ATTR_VALUE_PORT_MODE_MIXED"}), offered(port("2I")));
    // A spare on a RAID port withholds HBA from the controller too.
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_PORT_MODE_DRAVIN*", "ATTR_VALUE_PORT_MODE_MIXED"}), offered(controller()));
    set(port("2I"), "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", Core::AttributeValue(static_cast<unsigned char>(5)));
    set(port("2I"), "ATTR_NAME_PENDING_PORT_MODE", Core::AttributeValue(std::string("ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN")));
    // Bitmap 5 is binary 101: the bit for HBA, code 1, is clear, while those for DRAVIN and mixed
    // are set. With the pending mode unknown, the star stays on the mode in effect.
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_PORT_MODE_DRAVIN*", "ATTR_VALUE_PORT_MODE_MIXED"}), offered(port("2I")));
}

TEST_F(PortModeOnHost, ControllerAvailabilityCountsSevenBitsAndThePortExactlyOne) {
    start();
    for (const char* name : {"1I", "2I", "3I", "1E"})
        set(port(name), "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", Core::AttributeValue(static_cast<unsigned char>(0x80)));
    // 80h sets only the eighth bit, which is not counted. The controller therefore finds no port
    // with a choice of modes and gives the single-mode reason.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ONLY_ONE_MODE_SUPPORTED",
              Mode::WriteSetPortModeFilterArrayControllerMixedSupport(controller()).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    // The port refuses only when exactly one counted bit is set. 80h leaves none, which passes as
    // no information.
    EXPECT_TRUE(Mode::WriteSetPortModeFilterPort(port("2I")));
    set(port("2I"), "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", Core::AttributeValue(static_cast<unsigned char>(0x82)));
    // 82h sets bits 7 and 1. Bit 7 is ignored, so exactly one mode remains and the port is
    // refused.
    const Core::FilterReturn single = Mode::WriteSetPortModeFilterPort(port("2I"));
    EXPECT_FALSE(single);
    EXPECT_EQ("The controller port reports that it supports a single mode of operation. Unable to change port modes.",
              single.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    EXPECT_FALSE(single.hasAttribute("ATTR_NAME_FIX_ADVICE"));
    // A bitmap held as text counts as no information.
    set(port("2I"), "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", Core::AttributeValue(std::string("2")));
    // Read as a number, 2 would have one bit set and be refused like the case above.
    EXPECT_TRUE(Mode::WriteSetPortModeFilterPort(port("2I")));
}

TEST_F(PortModeOnHost, DualDomainAndWidePathPortsAreRefused) {
    start();
    set(drive("PS03"), "ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN",
        Core::AttributeValue(std::string("ATTR_VALUE_DRIVE_CONNECTOR_DUAL_DOMAIN_TRUE")));
    // The flag on one drive is enough to refuse the port that drive hangs on.
    const Core::FilterReturn dual = Mode::WriteSetPortModeFilterPort(port("2I"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_DUAL_DOMAIN", dual.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ("Configure all ports at the same time at the controller level", dual.getValueFor("ATTR_NAME_FIX_ADVICE"));
    // The enclosure on 1I is reached over 1I and 3I.
    DevicePtr enclosure = find("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "ATTR_NAME_PORT", "1I");
    ASSERT_TRUE(enclosure.get());
    Common::shared_ptr<Core::DeviceAssociation> paths = enclosure->getAssociation("ASSOCIATION_STORAGE_ENCLOSURE_PORT");
    ASSERT_TRUE(paths.get());
    // Adds a second port to the association, which makes the path to the enclosure wide. The
    // refusal is then expected on 1I, although the port added was 3I.
    paths->receive(port("3I"));
    const Core::FilterReturn wide = Mode::WriteSetPortModeFilterPort(port("1I"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_WIDE_PATH", wide.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
}

TEST_F(PortModeOnHost, MissingConfiguredDrivesCountOnlyWhenNoConnectorIsKnown) {
    start();
    DevicePtr d = drive("PS01");
    set(d, "ATTR_NAME_STATUS", Core::AttributeValue(std::string("ATTR_VALUE_STATUS_FAILED")));
    const char* const phys[] = {"ATTR_NAME_DRIVE_CONNECTOR_PHY0", "ATTR_NAME_DRIVE_CONNECTOR_PHY1",
                                "ATTR_NAME_DRIVE_CONNECTOR_PHY2", "ATTR_NAME_DRIVE_CONNECTOR_PHY3"};
    // With all four connectors removed nothing tells where the failed drive is attached, so it
    // counts as missing.
    for (const char* phy : phys)
        d->Clear(phy);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE",
              Mode::FilterCheckForMissingConfiguredDrives(controller()).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    // One usable number among the four is enough. The drive is still failed, but the 7 in the last
    // place makes its connector known and the filter passes.
    const char* const values[] = {"255", "255", "255", "7"};
    for (int i = 0; i < 4; ++i)
        set(d, phys[i], Core::AttributeValue(std::string(values[i])));
    EXPECT_TRUE(Mode::FilterCheckForMissingConfiguredDrives(controller()));
}

TEST_F(PortModeOnHost, AControllerWithoutPerPortModesNeedsOmbrixFirmwareFromFourEightySix) {
    start();
    DevicePtr c = controller();
    set(c, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", Core::AttributeValue(std::string("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX")));
    set(c, "ATTR_NAME_LOGICAL_DRIVE_COUNT", Core::AttributeValue(std::string("0")));
    // 5.00 guards against comparing the minor part alone, since 00 is below 86. The null version
    // removes the attribute, and a controller without a version is treated like one that is too
    // old.
    const struct {
        const char* version;
        bool available;
    } cases[] = {{"4.85", false}, {"4.86", true}, {"5.00", true}, {nullptr, false}};
    for (const auto& k : cases) {
        if (k.version)
            set(c, "ATTR_NAME_FIRMWARE_VERSION", Core::AttributeValue(std::string(k.version)));
        else
            c->Clear("ATTR_NAME_FIRMWARE_VERSION");
        const Core::FilterReturn verdict = Mode::WriteSetPortModeFilterArrayControllerNoMixedSupport(c);
        EXPECT_EQ(k.available, static_cast<bool>(verdict)) << (k.version ? k.version : "none");
        if (!k.available) {
            EXPECT_EQ("Upgrade the FW to 4.86 or later", verdict.getValueFor("ATTR_NAME_FIX_ADVICE"));
        }
    }
}

} // namespace

namespace {

TEST_F(PortModeOnHost, TheRefreshReadsBothPortTablesAndShowsUnknownCodesAsUnknown) {
    // All zero except for two connectors: number 1 gets code 5, which has no mode text, and number
    // 3 gets code 1, HBA.
    std::vector<std::uint8_t> block(CP::structureSize, 0);
    Payload::Typed<CP> p(block.data(), block.size());
    p.set(CP::dwTotalStructureLength, CP::structureSize);
    p.setAt(CP::bConnectorMode, 1, 5);
    p.setAt(CP::bConnectorMode, 3, 1);
    // Has to happen before start(), which brings up the simulated host from the scenario.
    scenario.controllers[0].parameters = block;
    start();
    // The refresh takes Schema::Port objects, so the generic devices are cast; a device of another
    // class would give null and stop at the assertion below.
    Schema::Port* internal = dynamic_cast<Schema::Port*>(port("2I").get());
    Schema::Port* external = dynamic_cast<Schema::Port*>(port("1E").get());
    ASSERT_TRUE(internal != nullptr && external != nullptr);
    const Core::OperationReturn good("ATTR_VALUE_STATUS_SUCCESS");
    // Called directly with a successful result, so the refresh is tested without a mode write
    // before it. The third parameter is the connection number looked up in the port tables.
    Mode::UpdatePendingPortMode(*internal, internal, 1, good);
    EXPECT_EQ("ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN", internal->getValueFor("ATTR_NAME_PENDING_PORT_MODE"));
    EXPECT_EQ("ATTR_VALUE_PORT_MODE_CHANGED_TRUE", internal->getValueFor("ATTR_NAME_PORT_MODE_CHANGED"));
    // Connector 3 is found among the external entries after every internal one missed.
    Mode::UpdatePendingPortMode(*external, external, 3, good);
    EXPECT_EQ("ATTR_VALUE_PENDING_PORT_MODE_HBA", external->getValueFor("ATTR_NAME_PENDING_PORT_MODE"));
    // A connection in neither table: both codes unknown, nothing changed.
    Mode::UpdatePendingPortMode(*external, external, 9, good);
    // The call before left HBA here, so this also shows that an entry not found overwrites the old
    // pending mode.
    EXPECT_EQ("ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN", external->getValueFor("ATTR_NAME_PENDING_PORT_MODE"));
    EXPECT_EQ("ATTR_VALUE_PORT_MODE_CHANGED_FALSE", external->getValueFor("ATTR_NAME_PORT_MODE_CHANGED"));
}

} // namespace

namespace {

TEST_F(PortModeOnHost, AControllerWithoutPerPortModesSwitchesItsHbaBitsAndRefusesMixed) {
    start();
    set(controller(), "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", Core::AttributeValue(std::string("ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_FALSE")));
    Core::OperationReturn ret = perform(kOperation, with({{kMode, kHba}}));
    ASSERT_TRUE(ret) << ret.getValueFor(kStatus);
    // Without the KOR flag bits 2 and 3 go together.
    EXPECT_EQ(std::vector<std::size_t>{CP::bNVRAMFlags.offset}, changedBytes());
    // 12 is 4 + 8, bits 2 and 3. The mask leaves the other flags out of the check.
    EXPECT_EQ(12u, last(0x63)[CP::bNVRAMFlags.offset] & 12u);
    // Without this the successful set above would be counted below, where the refused mixed
    // request must have sent none.
    sent.clear();
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID",
              perform(kOperation, with({{kMode, "ATTR_VALUE_PORT_MODE_MIXED"}})).getValueFor(kStatus));
    EXPECT_EQ(0u, count(0x63));
}

} // namespace
