/*
 * Checks what port discovery publishes for a simulated controller: names, numbers, order, rate
 * limits, phy counts, connector modes and managed cables. The fixture starts with a controller
 * without ports. A test sets the feature flags it needs, puts ports into the model with SetPorts,
 * and lets Discovered run the operation and list the result; PortNumber picks a single port for
 * closer checks. SetPorts also clears the ports held so far, so running Discovered again without
 * it merges the ports found into those already there, which the mode and cable tests use. The last
 * test calls the publishing functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoverPorts.h"
#include "storage/schema/Port.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PT = Interface::StorageMod::Port;
typedef DiscoverySim::DevicePtr DevicePtr;

// One controller with the given ports and further controller fields.
std::string ControllerWith(const std::string& ports, const std::string& more = "") {
    // The further fields are pasted in right behind the port list, so a non-empty text has to
    // start with a comma.
    return R"({"controllers": [
  {"serial": "P1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "ports": [)" + ports + "]" + more + "}]}";
}

class Ports : public DiscoverySim::Test {
protected:
    explicit Ports(const std::string& json) : DiscoverySim::Test(json) {}
    Ports() : Ports(ControllerWith("")) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
    }
    void Flag(const char* name) { SetTrue(controller, name); }
    // Only the port list is taken from the parsed scenario. The controller device and the rest of
    // its model stay as they are, including flags, failing reads and port counts that a test has
    // set.
    void SetPorts(const std::string& json) {
        for (const DevicePtr& port : Below(controller, PT::ATTR_VALUE_TYPE_PORT))
            controller->clear(port);
        Sim::Scenario s = DiscoverySim::ScenarioOf(ControllerWith(json));
        sim.Model().controllers[0].ports = s.controllers[0].ports;
    }
    // Ports in the order the controller holds them: "number name location".
    std::vector<std::string> Discovered() {
        // The operation is expected to succeed, so the test of a failing one calls Run itself.
        // Children other than ports are passed over, and the order is kept as held, since it is
        // part of what is tested. An internal port 0 named 1I reads "0 0 1I I".
        EXPECT_TRUE(Run<Operations::DiscoverPorts>(controller));
        std::vector<std::string> out;
        for (const DevicePtr& p : Children(controller))
            if (Schema::Port* port = dynamic_cast<Schema::Port*>(p.get()))
                out.push_back(std::to_string(port->portIndex()) + " " + p->getValueFor(PT::ATTR_NAME_PORT_ID) + " " +
                              p->getValueFor(PT::ATTR_NAME_PORT_NAME) + " " +
                              (p->getValueFor(PT::ATTR_NAME_PORT_LOCATION) == PT::ATTR_VALUE_PORT_LOCATION_INTERNAL ? "I"
                                                                                                                    : "E"));
        return out;
    }
    DevicePtr PortNumber(unsigned short number) {
        // Goes by the port's own number, not its place in the list: the two differ when the names
        // sort otherwise. The result is null if no port has the number.
        for (const DevicePtr& p : Children(controller))
            if (Schema::Port* port = dynamic_cast<Schema::Port*>(p.get()))
                if (port->portIndex() == number)
                    return p;
        return DevicePtr();
    }

    DevicePtr controller;
};

TEST_F(Ports, NamesNumbersAndTheOrderOfHandOver) {
    Flag("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
    // Numbers are given before sorting, internal ports first and the external ones after them:
    // with two internal ports, 1E becomes number 2. Sorting then moves the ports without
    // renumbering, so "SA" at index 1 comes out ahead of "SB" at index 0. In the last case "4I"
    // precedes "CONN-ABC" as the digit is the smaller byte, and the third external port, nameless
    // at index 2, becomes 3E.
    const struct {
        const char* ports;
        std::vector<std::string> expected;
    } cases[] = {
        {R"({"name": "1I"}, {"name": "2I"}, {"name": "1E", "external": true}, {"name": "2E", "external": true})",
         {"0 0 1I I", "1 1 2I I", "2 2 1E E", "3 3 2E E"}},
        // Without internal ports the external ones are numbered from 0.
        {R"({"name": "1E", "external": true}, {"name": "2E", "external": true})", {"0 0 1E E", "1 1 2E E"}},
        // Long names win; port 1's sorts first and keeps its number.
        {R"({"name": "1I", "longName": "SB"}, {"name": "2I", "longName": "SA"})", {"1 1 SA I", "0 0 SB I"}},
        // Byte-wise: 10I before 2I.
        {R"({"name": "2I"}, {"longName": "10I"})", {"1 1 10I I", "0 0 2I I"}},
        // Eight characters without NUL whole; a blank long name falls back
        // to the short one, empty names to the index and the suffix; the
        // internal ones are handed over first whatever their names.
        {R"({"name": "ZZ", "longName": "CONN-ABC"}, {"name": "4I", "longName": "        "},
            {"external": true, "name": "1E"}, {"external": true, "name": "2E"}, {"external": true})",
         {"1 1 4I I", "0 0 CONN-ABC I", "2 2 1E E", "3 3 2E E", "4 4 3E E"}},
    };
    for (const auto& c : cases) {
        // SetPorts clears what is held, which keeps a port of the case before from being merged
        // with one of this case.
        SetPorts(c.ports);
        EXPECT_EQ(c.expected, Discovered()) << c.ports;
    }
}

TEST_F(Ports, ShortNamesWithoutTheLongNameFlagAndCountsClampedToTheTables) {
    // A long name like those that win above is ignored here, as the flag is not set.
    SetPorts(R"({"name": "1I", "longName": "LONG"})");
    EXPECT_EQ(std::vector<std::string>({"0 0 1I I"}), Discovered());

    // Nine ports claimed in each group: the tables hold eight.
    std::string ports;
    // Each round adds a named internal port and a nameless external one, so the two kinds
    // alternate in the list. The external ones get 1E to 8E from their index within their own
    // group.
    for (int k = 0; k < 8; ++k)
        ports += std::string(k ? "," : "") + R"({"name": ")" + std::to_string(k + 1) + R"(I"}, {"external": true})";
    SetPorts(ports);
    // The claims add up to 18 ports where 16 are found. External numbers follow the clamped
    // internal count of 8, not the claimed 9: the last external port is 8 + 7 = 15.
    sim.Model().controllers[0].internalPortCount = 9;
    sim.Model().controllers[0].externalPortCount = 9;
    const std::vector<std::string> found = Discovered();
    ASSERT_EQ(16u, found.size());
    EXPECT_EQ("7 7 8I I", found[7]);
    EXPECT_EQ("15 15 8E E", found[15]);
}

TEST_F(Ports, FailedSensesLeaveNoPort) {
    // One port is in the model, so an empty result comes from the failed read. Each assignment
    // below replaces the list, so one command fails at a time.
    SetPorts(R"({"name": "1I"})");
    sim.Model().controllers[0].failingReads = {0x66};
    EXPECT_TRUE(Run<Operations::DiscoverPorts>(controller)) << "a failed subsystem sense is not the operation's failure";
    EXPECT_TRUE(Below(controller, PT::ATTR_VALUE_TYPE_PORT).empty());

    sim.Model().controllers[0].failingReads = {0x64};
    EXPECT_TRUE(Run<Operations::DiscoverPorts>(controller));
    EXPECT_TRUE(Below(controller, PT::ATTR_VALUE_TYPE_PORT).empty());

    sim.Model().controllers[0].failingReads = {0x11};
    const Core::OperationReturn failed = Run<Operations::DiscoverPorts>(controller);
    EXPECT_FALSE(failed) << "a failed identify is";
    EXPECT_TRUE(Below(controller, PT::ATTR_VALUE_TYPE_PORT).empty());
}

TEST_F(Ports, RateLimitsAndPhyCounts) {
    Flag("ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED");
    SetPorts(R"({"rateLimit": 10, "phyMap": 15}, {"rateLimit": 0, "phyMap": "0x8000000100000001"},
                {"rateLimit": 7}, {"rateLimit": 13, "external": true, "phyMap": 255}, {"rateLimit": 12, "external": true})");
    Discovered();
    // The phy count is the number of bits set in the map: 15 gives 4, 255 gives 8, and
    // 0x8000000100000001 gives 3 from bits 63, 32 and 0, so all 64 bits count. A port without a
    // map has 0. Limits 0, 7 and 13 come out as disabled; 7 and 13 lie just outside the codes 8 to
    // 12 that name a rate.
    const struct {
        unsigned short number;
        const char* rate;
        const char* phys;
    } cases[] = {
        {0, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_6GB, "4"},     {1, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE, "3"},
        {2, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE, "0"}, {3, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE, "8"},
        {4, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_24GB, "0"},
    };
    for (const auto& c : cases) {
        DevicePtr port = PortNumber(c.number);
        ASSERT_TRUE(port.get()) << c.number;
        EXPECT_EQ(c.rate, port->getValueFor(PT::ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT)) << c.number;
        EXPECT_EQ(c.phys, port->getValueFor(PT::ATTR_NAME_PORT_PHY_COUNT)) << c.number;
    }
    // Codes 8, 9 and 11 do not occur on the ports above, so the conversion is called directly.
    EXPECT_EQ(PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_1GB, Operations::DiscoverPorts::ConvertPhyLimit(8));
    EXPECT_EQ(PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_3GB, Operations::DiscoverPorts::ConvertPhyLimit(9));
    EXPECT_EQ(PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_12GB, Operations::DiscoverPorts::ConvertPhyLimit(11));
}

TEST_F(Ports, WithoutMixedModeTheConnectionNumberIsThePortNumberAndNoModeShows) {
    SetPorts(R"({"name": "1I"}, {"name": "2I"}, {"name": "3I", "connection": 5, "mode": 1, "sasAddress": "5FE57AD100AB0C01"})");
    Discovered();
    DevicePtr port = PortNumber(2);
    ASSERT_TRUE(port.get());
    // The model gives this port connection 5, which is passed over without mixed mode.
    EXPECT_EQ("2", port->getValueFor(PT::ATTR_NAME_PORT_CONNECTION_NUMBER));
    EXPECT_EQ("5FE57AD100AB0C01", port->getValueFor(PT::ATTR_NAME_SAS_ADDRESS));
    // A port without an address still has the attribute, as sixteen zeros.
    EXPECT_EQ("0000000000000000", PortNumber(0)->getValueFor(PT::ATTR_NAME_SAS_ADDRESS));
    for (const char* absent : {PT::ATTR_NAME_PORT_MODE, PT::ATTR_NAME_PENDING_PORT_MODE, PT::ATTR_NAME_PORT_MODE_CHANGED,
                               PT::ATTR_NAME_PORT_HAS_ONE_MODE})
        EXPECT_FALSE(port->hasAttribute(absent)) << absent;
}

TEST_F(Ports, ModesOnAMixedModeController) {
    Flag("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED");
    SetPorts(R"({"connection": 0, "mode": 1, "pendingMode": 2, "modeSupport": 3, "flags": 1},
                {"connection": 1, "mode": 7, "pendingMode": 7, "modeSupport": 128},
                {"connection": 2, "mode": 0, "modeSupport": 0},
                {"connection": 16, "mode": 2, "modeSupport": 4})");
    Discovered();
    // Changed means that mode and pending mode differ: 1 against 2 on port 0 does, 7 against 7 on
    // port 1 does not, though both are unknown. One mode holds when the support value has at most
    // one bit set: 128, 4 and also 0, but not 3. Port 0 alone is the boot connector, from its
    // flags value 1.
    const struct {
        unsigned short number;
        const char* connection;
        const char* mode;
        const char* pending;
        const char* changed;
        const char* oneMode;
        const char* boot;
    } cases[] = {
        {0, "0", PT::ATTR_VALUE_PORT_MODE_HBA, PT::ATTR_VALUE_PENDING_PORT_MODE_MIXED, PT::ATTR_VALUE_PORT_MODE_CHANGED_TRUE,
         PT::ATTR_VALUE_PORT_HAS_ONE_MODE_FALSE, PT::ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE},
        {1, "1", PT::ATTR_VALUE_PORT_MODE_UNKNOWN, PT::ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN,
         PT::ATTR_VALUE_PORT_MODE_CHANGED_FALSE, PT::ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE,
         PT::ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_FALSE},
        {2, "2", PT::ATTR_VALUE_PORT_MODE_DRAVIN, PT::ATTR_VALUE_PENDING_PORT_MODE_DRAVIN,
         PT::ATTR_VALUE_PORT_MODE_CHANGED_FALSE, PT::ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE,
         PT::ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_FALSE},
        // A connection beyond the 16 connector modes: the pending mode is unknown.
        {3, "16", PT::ATTR_VALUE_PORT_MODE_MIXED, PT::ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN,
         PT::ATTR_VALUE_PORT_MODE_CHANGED_TRUE, PT::ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE,
         PT::ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_FALSE},
    };
    for (const auto& c : cases) {
        DevicePtr port = PortNumber(c.number);
        ASSERT_TRUE(port.get()) << c.number;
        EXPECT_EQ(c.connection, port->getValueFor(PT::ATTR_NAME_PORT_CONNECTION_NUMBER)) << c.number;
        EXPECT_EQ(c.mode, port->getValueFor(PT::ATTR_NAME_PORT_MODE)) << c.number;
        EXPECT_EQ(c.pending, port->getValueFor(PT::ATTR_NAME_PENDING_PORT_MODE)) << c.number;
        EXPECT_EQ(c.changed, port->getValueFor(PT::ATTR_NAME_PORT_MODE_CHANGED)) << c.number;
        EXPECT_EQ(c.oneMode, port->getValueFor(PT::ATTR_NAME_PORT_HAS_ONE_MODE)) << c.number;
        EXPECT_EQ(c.boot, port->getValueFor(PT::ATTR_NAME_PORT_IS_BOOT_CONNECTOR)) << c.number;
    }

    // A controller that changes modes at run time shows no pending mode,
    // and still says whether the mode changed.
    Flag("ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED");
    // The ports are not cleared in between, so port 0 is the one held from the first run, and the
    // pending mode it had has to be taken away.
    Discovered();
    EXPECT_FALSE(PortNumber(0)->hasAttribute(PT::ATTR_NAME_PENDING_PORT_MODE));
    EXPECT_EQ(PT::ATTR_VALUE_PORT_MODE_CHANGED_TRUE, PortNumber(0)->getValueFor(PT::ATTR_NAME_PORT_MODE_CHANGED));
}

TEST_F(Ports, ManagedCables) {
    SetPorts(R"({"external": true, "cable": {"state": "0x00010005", "partNumber": " VK-CBL-2M ", "revision": "B",
                 "serial": "CB000123", "length": 200}},
                {"external": true, "cable": {"state": "0x0002000A", "serial": "   "}},
                {"external": true})");
    Discovered();
    DevicePtr first = PortNumber(0), second = PortNumber(1), third = PortNumber(2);
    ASSERT_TRUE(first.get() && second.get() && third.get());
    // State 0x00010005 has bits 0, 2 and 16 set, and three conditions come out true. Conditions
    // that do not hold are left out of the port rather than published as false.
    EXPECT_EQ(PT::ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE, first->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_CONNECTED));
    EXPECT_EQ(PT::ATTR_VALUE_MANAGED_CABLE_NON_QR_CABLE_CONNECTED_TRUE,
              first->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_NON_QR_CABLE_CONNECTED));
    EXPECT_EQ(PT::ATTR_VALUE_MANAGED_CABLE_FW_COMMUNICATION_ERROR_TRUE,
              first->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR));
    EXPECT_FALSE(first->hasAttribute(PT::ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS));
    EXPECT_FALSE(first->hasAttribute(PT::ATTR_NAME_MANAGED_CABLE_FW_DISABLED));
    EXPECT_EQ("200", first->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_LENGTH));
    EXPECT_EQ("VK-CBL-2M", first->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_PARTNO));
    EXPECT_EQ("B", first->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_REVISION));
    EXPECT_EQ("CB000123", first->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_SERIALNO));
    // Bit 0 clear: not connected, and nothing else of the cable.
    EXPECT_EQ(PT::ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE, second->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_CONNECTED));
    // State 0x0002000A has bits 1, 3 and 17 set, but with bit 0 clear they publish nothing.
    EXPECT_FALSE(second->hasAttribute(PT::ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS));
    EXPECT_EQ(PT::ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE, third->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_CONNECTED));
}

// A port found again is merged into the one the controller holds, which
// would otherwise keep the cable it reported before.
TEST_F(Ports, AHeldPortDropsCableDataTheControllerNoLongerReports) {
    SetPorts(R"({"external": true, "cable": {"state": "0x00010005", "partNumber": " VK-CBL-2M ", "revision": "B",
                 "serial": "CB000123", "length": 200}},
                {"external": true})");
    Discovered();
    // The pointers are kept, so the later checks see whether these very devices change.
    DevicePtr first = PortNumber(0), bare = PortNumber(1);
    ASSERT_TRUE(first.get() && bare.get());
    ASSERT_TRUE(first->hasAttribute(PT::ATTR_NAME_MANAGED_CABLE_LENGTH));

    // The cable pulled: the port, merged into the one held, loses what it had.
    sim.Model().controllers[0].ports[0].cable->state = 0;
    // Only the state was cleared; part number, serial and length are still in the model. They have
    // to disappear from the port because bit 0 no longer reports a cable.
    Discovered();
    EXPECT_EQ(first.get(), PortNumber(0).get());
    EXPECT_EQ(PT::ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE, first->getValueFor(PT::ATTR_NAME_MANAGED_CABLE_CONNECTED));
    for (const char* gone : {PT::ATTR_NAME_MANAGED_CABLE_NON_QR_CABLE_CONNECTED, PT::ATTR_NAME_MANAGED_CABLE_LENGTH,
                             PT::ATTR_NAME_MANAGED_CABLE_PARTNO, PT::ATTR_NAME_MANAGED_CABLE_SERIALNO})
        EXPECT_FALSE(first->hasAttribute(gone)) << gone;

    // A subsystem answer that ends where the cable table starts has no cable.
    sim.Model().controllers[0].ports[0].cable->state = 1;
    sim.Model().controllers[0].subsystemLength = 1260;
    // State 1 would mean a connected cable, but a length of 1260 stops short of the table. The
    // attribute is then absent altogether, unlike the false of a cable that was pulled, so the
    // value published before has to be withdrawn.
    Discovered();
    EXPECT_FALSE(first->hasAttribute(PT::ATTR_NAME_MANAGED_CABLE_CONNECTED));
    EXPECT_FALSE(bare->hasAttribute(PT::ATTR_NAME_MANAGED_CABLE_CONNECTED));
}

TEST_F(Ports, PublishersRefuseAnIndexBeyondTheTables) {
    Common::copy_ptr<_SUBSYSTEM_PARAMETERS> subsystem;
    Payload::Typed<Payload::Layout::_SUBSYSTEM_PARAMETERS> s = Payload::typed(subsystem);
    // The length reaches beyond 1260, where the cable table starts, so it is index 8 and not a
    // short answer that the publishers refuse. The tables have eight entries, 0 to 7.
    s.set(Payload::Layout::_SUBSYSTEM_PARAMETERS::dwTotalStructureLength, 2048);
    Schema::Port port("", 0);
    Operations::DiscoverPorts::PublishPhyRateLimit(&port, subsystem, false, 8);
    Operations::DiscoverPorts::PublishPhyCount(&port, subsystem, 8, true);
    Operations::DiscoverPorts::PublishExternalCableInfo(*controller, &port, subsystem, 8);
    EXPECT_FALSE(port.hasAttribute(PT::ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT));
    EXPECT_FALSE(port.hasAttribute(PT::ATTR_NAME_PORT_PHY_COUNT));
    EXPECT_FALSE(port.hasAttribute(PT::ATTR_NAME_MANAGED_CABLE_CONNECTED));
    // Index 7 is the last valid one. It publishes "0", which shows that the missing count above
    // comes from the index.
    Operations::DiscoverPorts::PublishPhyCount(&port, subsystem, 7, true);
    EXPECT_EQ("0", port.getValueFor(PT::ATTR_NAME_PORT_PHY_COUNT));
}

} // namespace
