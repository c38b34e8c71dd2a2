/*
 * Checks how ports are linked to physical drives and to storage enclosures on one simulated
 * controller. The fixture discovers the controller only; a test sets the feature flags it needs
 * and then calls Discover, which creates ports, enclosures and drives, since the flags influence
 * the names and connection numbers the ports get. Helpers run the association operations and turn
 * the links into short strings for the tests to compare. Drives are matched by port name, or by
 * connection number in mixed mode, and enclosures by the ports on their paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DeviceAssociation.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/discovery/DiscoverPorts.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/discovery/PortAssociations.h"
#include "storage/schema/Port.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace SM = Interface::StorageMod;
namespace PT = Interface::StorageMod::Port;
namespace SE = Interface::StorageMod::StorageEnclosure;
typedef DiscoverySim::DevicePtr DevicePtr;

// Ports 1I, 2I (connection 5) and 1E; drives 0 (port 1I), 1 (2I, also
// seen through 1E) and 2 (3I, no such port); one box at 1I reached through
// 1I and 2I.
const char* const kScenario = R"({"controllers": [
  {"serial": "A1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "ports": [{"name": "1I", "longName": "CONN-1I"}, {"name": "2I", "longName": " CONN-2I", "connection": 5},
             {"name": "1E", "external": true, "longName": "CONN-1E"}],
   "drives": [
     {"port": "1I", "box": 0, "bay": 1, "blocks": 1000, "model": "M", "serial": "D0"},
     {"port": "2I", "box": 0, "bay": 2, "blocks": 1000, "model": "M", "serial": "D1",
      "paths": [{"port": "2I", "box": 0}, {"port": "1E", "box": 0}]},
     {"port": "3I", "box": 0, "bay": 3, "blocks": 1000, "model": "M", "serial": "D2"}],
   "enclosures": [
     {"port": "1I", "box": 1, "bays": 4, "vendor": "VEK", "model": "ZB-8 Backplane", "firmware": "2.02",
      "paths": [{"port": "1I", "box": 1, "connector": "CONN-1I"}, {"port": "2I", "box": 1, "connector": "CONN-2I "}]}]}]})";

class PortLinks : public DiscoverySim::Test {
protected:
    PortLinks() : DiscoverySim::Test(kScenario) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
    }
    // Old ports are cleared first, so a second call after a flag change builds them anew with the
    // names that now apply.
    void Discover() {
        for (const DevicePtr& p : Below(controller, PT::ATTR_VALUE_TYPE_PORT))
            controller->clear(p);
        ASSERT_TRUE(Run<Operations::DiscoverPorts>(controller));
        ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
        ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
        drives = Below(controller, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        ASSERT_EQ(3u, drives.size());
    }
    // What the drive reader publishes: each drive's port.
    void PublishDrivePorts(const std::vector<std::string>& ports) {
        // Position i in the list belongs to drive i. An empty string publishes nothing, which
        // leaves the drive without the attribute.
        for (std::size_t i = 0; i < drives.size() && i < ports.size(); ++i)
            if (!ports[i].empty())
                drives[i]->Receive(Core::Attribute(SM::DriveCage::ATTR_NAME_PORT, Core::AttributeValue(ports[i])));
    }
    // Each port's linked device numbers: "name=0,1".
    std::vector<std::string> PortsToDrives() {
        std::vector<std::string> out;
        for (const DevicePtr& port : Below(controller, PT::ATTR_VALUE_TYPE_PORT)) {
            // Each port is handed an empty association, and the operation is expected to succeed
            // even if it links nothing; such a port gives just its name and the equals sign, as in
            // "2I=".
            port->receive(Common::shared_ptr<Core::DeviceAssociation>(new Core::DeviceAssociation(PT::ASSOCIATION_PORT_DEVICE)));
            EXPECT_TRUE(Run<Operations::AssociationPortDevice>(port));
            std::string line = port->getValueFor(PT::ATTR_NAME_PORT_NAME) + "=";
            if (Common::shared_ptr<Core::DeviceAssociation> a = port->getAssociation(PT::ASSOCIATION_PORT_DEVICE))
                for (Core::DeviceList::iterator d = a->beginDevice(); d != a->endDevice(); ++d)
                    line += (d == a->beginDevice() ? "" : ",") + (*d)->getValueFor(SM::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
            out.push_back(line);
        }
        return out;
    }
    // The port names of all enclosures go into one flat list. Unlike PortsToDrives this hands out
    // no association beforehand, so a test that calls it again first gives the enclosures an empty
    // one.
    std::vector<std::string> EnclosurePorts() {
        std::vector<std::string> out;
        for (const DevicePtr& e : Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
            EXPECT_TRUE(Run<Operations::AssociationStorageEnclosurePort>(e));
            if (Common::shared_ptr<Core::DeviceAssociation> a = e->getAssociation(SE::ASSOCIATION_STORAGE_ENCLOSURE_PORT))
                for (Core::DeviceList::iterator p = a->beginDevice(); p != a->endDevice(); ++p)
                    out.push_back((*p)->getValueFor(PT::ATTR_NAME_PORT_NAME));
        }
        return out;
    }

    DevicePtr controller;
    std::vector<DevicePtr> drives;
};

TEST_F(PortLinks, DrivesByPortNameWithoutMixedMode) {
    Discover();
    PublishDrivePorts({"1I", "2I ", ""});
    EXPECT_EQ(std::vector<std::string>({"1I=0", "2I=", "1E="}), PortsToDrives())
        << "a trailing blank or a missing port links nothing";
    // Both directions.
    ASSERT_TRUE(drives[0]->getAssociation(PT::ASSOCIATION_PORT_DEVICE).get());
    // The drive holds the link under the same association name, with the one port in it.
    EXPECT_EQ(1u, drives[0]->getAssociation(PT::ASSOCIATION_PORT_DEVICE)->size());
}

TEST_F(PortLinks, DrivesByConnectorInMixedMode) {
    // The flag is set before Discover because it changes the connection numbers: port 2I has
    // connection 5 only in mixed mode, and its own port number otherwise. The test publishes no
    // port names on the drives, so the links rest on the connections.
    SetTrue(controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED");
    Discover();
    // Drive 1 names connections 5 and 2 (ports 2I and 1E); drive 2 none.
    EXPECT_EQ(std::vector<std::string>({"1I=0", "2I=1", "1E=1"}), PortsToDrives());
}

// A failed identify is not detected: its zero buffer names connection 0, so
// the port without a connection number (1I) takes every drive.
TEST_F(PortLinks, AFailedIdentifyInMixedModeReadsAsZerosAndLinksTheDrivesToConnectionZero) {
    SetTrue(controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED");
    Discover();
    // Set only after Discover, so the ports and drives exist and the failure hits the read made
    // while linking.
    sim.Model().controllers[0].failingReads = {0x15};
    EXPECT_EQ(std::vector<std::string>({"1I=0,1,2", "2I=", "1E="}), PortsToDrives());
}

TEST_F(PortLinks, APortWithoutAControllerLinksNothing) {
    Discover();
    Common::shared_ptr<Core::Device> loose(new Schema::Port("", 0));
    // The port has a name and the operation still succeeds, but with no controller above it there
    // are no drives to look through, and no association is created.
    loose->Receive(Core::Attribute(PT::ATTR_NAME_PORT_NAME, Core::AttributeValue(std::string("1I"))));
    EXPECT_TRUE(Run<Operations::AssociationPortDevice>(loose));
    EXPECT_FALSE(loose->hasAssociation(PT::ASSOCIATION_PORT_DEVICE));
}

TEST_F(PortLinks, EnclosuresByTheirPaths) {
    Discover();
    EXPECT_EQ(std::vector<std::string>({"1I"}), EnclosurePorts()) << "the short port only, without long names";

    SetTrue(controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
    // Discovering again gives the ports their long names. The blank is in front in the port's "
    // CONN-2I" and at the end in the path's "CONN-2I ", so the two match only once both are
    // trimmed.
    Discover();
    for (const DevicePtr& e : Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
        e->receive(Common::shared_ptr<Core::DeviceAssociation>(new Core::DeviceAssociation(SE::ASSOCIATION_STORAGE_ENCLOSURE_PORT)));
    EXPECT_EQ(std::vector<std::string>({"CONN-1I", "CONN-2I"}), EnclosurePorts()) << "the trimmed long names of paths 0 and 1";

    // No answer to the bus parameters: no link.
    for (const DevicePtr& e : Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
        e->receive(Common::shared_ptr<Core::DeviceAssociation>(new Core::DeviceAssociation(SE::ASSOCIATION_STORAGE_ENCLOSURE_PORT)));
    // The enclosures were given empty associations just before, so an empty result means that this
    // run linked nothing; the operation itself still has to report success.
    sim.Model().controllers[0].failingReads = {0x65};
    EXPECT_TRUE(EnclosurePorts().empty());
}

} // namespace
