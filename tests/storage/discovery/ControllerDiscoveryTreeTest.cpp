#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command/ReadCommandCache.h"
#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "sim/host/Host.h"
#include "sim/state/SavedState.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/DriveCage.h"
#include "storage/schema/FailedArrayController.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/MirrorGroup.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/StorageEnclosure.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

using DiscoveryTree::ControllerDiscoveryTree;

namespace SM = Interface::StorageMod;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;

std::string linked(const DevicePtr& device, const char* name) {
    Common::shared_ptr<Core::DeviceAssociation> a = device->getAssociation(name);
    if (!a.get())
        return std::string();
    std::string out = std::string(" ") + name + "=";
    for (Core::DeviceList::iterator d = a->beginDevice(); d != a->endDevice(); ++d) {
        const std::string n = (*d)->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER);
        std::string label = n.empty() ? "A" + (*d)->getValueFor(SM::Array::ATTR_NAME_ARRAY_NUMBER) : n;
        if ((*d)->hasAttribute(SM::RemoteVolume::ATTR_NAME_VOLUME_NUMBER))
            label = "volume" + (*d)->getValueFor(SM::RemoteVolume::ATTR_NAME_VOLUME_NUMBER);
        if ((*d)->hasAttribute(SM::StorageEnclosure::ATTR_NAME_BOX_INDEX))
            label = "box" + (*d)->getValueFor(SM::StorageEnclosure::ATTR_NAME_BOX_INDEX);
        if ((*d)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) ==
            SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE)
            label = Common::Trim((*d)->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER));
        out += (d == a->beginDevice() ? "" : ",") + label;
    }
    return out;
}

std::string kindOf(const DevicePtr& d) {
    std::string type = d->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    return type.compare(0, 16, "ATTR_VALUE_TYPE_") == 0 ? type.substr(16) : type;
}

// One line per device, depth first: kind, what tells it apart, drive types,
// marks and links.
void outline(const DevicePtr& device, int depth, std::vector<std::string>& lines) {
    std::string line = std::string(2 * depth, ' ') + kindOf(device);
    const struct {
        const char* name;
        const char* label;
    } keys[] = {
        {AC::ATTR_NAME_PCI_BUS, " bus "},             {AC::ATTR_NAME_STATUS, " status="},
        {SM::Array::ATTR_NAME_ARRAY_NUMBER, " "},
        {LD::ATTR_NAME_DRIVE_NUMBER, " "},            {PD::ATTR_NAME_DEVICE_NUMBER, " "},
        {PD::ATTR_NAME_DRIVE_TYPE, " "},              {PD::ATTR_NAME_TRANSIENT_DATA_DRIVE, " "},
        {PD::ATTR_NAME_IS_ACTIVE_SPARE, " "},         {SM::StorageEnclosure::ATTR_NAME_BOX_INDEX, " box index "},
        {SM::DriveCage::ATTR_NAME_PORT, " port "},    {SM::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER, " "},
        {SM::Port::ATTR_NAME_PORT_NAME, " "},          {SM::Port::ATTR_NAME_PORT_PHY_COUNT, " phys "},
        {SM::Port::ATTR_NAME_MANAGED_CABLE_CONNECTED, " "},
        {SM::RemoteVolume::ATTR_NAME_VOLUME_NUMBER, " volume "},
        {SM::Sensor::ATTR_NAME_SENSOR_ID, " "},       {SM::Sensor::ATTR_NAME_SENSOR_LOCATION, " "},
        {SM::ExternalArrayController::ATTR_NAME_CONTROLLER_PORT, " controller port "},
        {SM::ExternalArrayController::ATTR_NAME_TBM_ADDRESS, " tbm "},
        {SM::ExternalArrayController::ATTR_NAME_ENCLOSURE_ADDRESS, " enclosure "},
        {SM::ExternalArrayController::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX, " remote box "},
    };
    for (const auto& k : keys)
        if (device->hasAttribute(k.name) && !(depth == 0))
            line += k.label + device->getPublicValueFor(k.name).text();
    for (const char* name : {SM::Array::ASSOCIATION_DATA_DRIVE, SM::Array::ASSOCIATION_SPARE_DRIVE,
                             SM::Array::ASSOCIATION_TRANSIENT_DATA_DRIVE, PD::ASSOCIATION_ACTIVE_SPARE,
                             AC::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE,
                             SM::RemoteVolume::ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER})
        line += linked(device, name);
    // A drive the host sees directly by its serial number and interface;
    // a volume by the drive behind it.
    if (kindOf(device) == "NON_DRAVIN_PHYSICAL_DRIVE")
        line += " " + Common::Trim(device->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER)) + " " +
                device->getValueFor(PD::ATTR_NAME_INTERFACE);
    // An enclosure by the model name its read published.
    if (kindOf(device) == "STORAGE_ENCLOSURE" && device->hasAttribute(SM::StorageEnclosure::ATTR_NAME_MARKETING_NAME))
        line += " name " + device->getValueFor(SM::StorageEnclosure::ATTR_NAME_MARKETING_NAME);
    if (kindOf(device) == "STORAGE_VOLUME")
        line += linked(device, SM::StorageVolume::ASSOCIATION_STORAGE_VOLUME_DEVICE);
    // A port's links, shown on the port only.
    if (kindOf(device) == "PORT")
        for (const char* name : {SM::Port::ASSOCIATION_PORT_DEVICE, SM::StorageEnclosure::ASSOCIATION_STORAGE_ENCLOSURE_PORT})
            line += linked(device, name);
    lines.push_back(line);
    for (Core::DeviceList::iterator c = device->beginChild(); c != device->endChild(); ++c)
        outline(*c, depth + 1, lines);
}

std::vector<std::string> outlineOf(const DevicePtr& root) {
    std::vector<std::string> lines;
    outline(root, 0, lines);
    return lines;
}

// All three adapters report no location: the one pass of the slot order
// reverses them. The unlisted board is not there; the controller without
// identify is a failed one. Boxed drives hang below the cage of their box,
// the others, the tape among them, below the controller; the failed drive 1
// is stood in for by the active spare 2, rebuilding the logical drives of
// its array; drive 8 is in the original configuration of the transforming
// logical drive only. The ports come
// first, internal before external, then the sensors. Each box's enclosure
// processor hangs below its enclosure, the backplane's of no box below the
// controller; so do the expanders: the one box 1 lists below it, the one of
// no box below the controller. The external controller of remote box 2 is
// linked with the remote volume of that box.
const std::vector<std::string> kExpected = {
    "MOD_ROOT",
    "  ARRAY_CONTROLLER bus 5 status=ATTR_VALUE_STATUS_OK",
    "  FAILED_ARRAY_CONTROLLER bus 4 status=ATTR_VALUE_STATUS_COMMUNICATION_FAILED",
    "  ARRAY_CONTROLLER bus 3 status=ATTR_VALUE_STATUS_OK ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE=3,5,9",
    "    PORT 1I phys 4 ASSOCIATION_PORT_DEVICE=0,1,2,3 ASSOCIATION_STORAGE_ENCLOSURE_PORT=box0",
    "    PORT 3I phys 4 ASSOCIATION_PORT_DEVICE=6,7,8,9",
    "    PORT 2E phys 4 ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE ASSOCIATION_PORT_DEVICE=4,5 "
    "ASSOCIATION_STORAGE_ENCLOSURE_PORT=box1",
    "    SENSOR 0 ATTR_VALUE_SENSOR_LOCATION_INLET_AMBIENT",
    "    SENSOR 1 ATTR_VALUE_SENSOR_LOCATION_ASIC",
    "    STORAGE_ENCLOSURE status=ATTR_VALUE_STATUS_OK box index 0 port 1I name Vektrix 8-Bay SFF Drive Backplane",
    "      DRIVE_CAGE status=ATTR_VALUE_STATUS_OK port 1I",
    "        PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 0 ATTR_VALUE_DRIVE_TYPE_DATA port 1I ASSOCIATION_DATA_DRIVE=A0",
    "          PHY status=ATTR_VALUE_STATUS_OK",
    "          PHY status=ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED",
    "        PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_FAILED 1 ATTR_VALUE_DRIVE_TYPE_DATA port 1I ASSOCIATION_DATA_DRIVE=A0 "
    "ASSOCIATION_ACTIVE_SPARE=2",
    "        PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_REBUILDING 2 ATTR_VALUE_DRIVE_TYPE_SPARE ATTR_VALUE_IS_ACTIVE_SPARE_TRUE "
    "port 1I ASSOCIATION_SPARE_DRIVE=A0 ASSOCIATION_ACTIVE_SPARE=1",
    "        PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 3 ATTR_VALUE_DRIVE_TYPE_UNASSIGNED port 1I",
    "      SEP 11 port 1I",
    "    STORAGE_ENCLOSURE status=ATTR_VALUE_STATUS_DEGRADED box index 1 port 2E name Vektrix 12-Bay SAS Storage Enclosure",
    "      DRIVE_CAGE status=ATTR_VALUE_STATUS_OK port 2E",
    "        PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 4 ATTR_VALUE_DRIVE_TYPE_DATA port 2E ASSOCIATION_DATA_DRIVE=A0",
    "        PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 5 ATTR_VALUE_DRIVE_TYPE_UNASSIGNED port 2E",
    "      SEP 12 port 2E",
    "      EXPANDER 21 port 2E",
    "    PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 6 ATTR_VALUE_DRIVE_TYPE_DATA port 3I ASSOCIATION_DATA_DRIVE=A1",
    "    PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 7 ATTR_VALUE_DRIVE_TYPE_DATA port 3I ASSOCIATION_DATA_DRIVE=A1",
    "    PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE 8 ATTR_VALUE_DRIVE_TYPE_DATA "
    "ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE port 3I ASSOCIATION_TRANSIENT_DATA_DRIVE=A1",
    "    PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 9 ATTR_VALUE_DRIVE_TYPE_UNASSIGNED port 3I",
    "    TAPE_DRIVE status=ATTR_VALUE_STATUS_OK 10 port 3I",
    "    EXTERNAL_ARRAY_CONTROLLER 30 controller port 2E tbm 10.0.0.16 enclosure 5FE57AD100CC00BB remote box 2 "
    "ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER=volume7",
    "    REMOTE_VOLUME volume 7 remote box 2 ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER=30",
    "    SEP 13 port 1I",
    "    EXPANDER 20 port 1I",
    "    ARRAY status=ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE 0 ASSOCIATION_DATA_DRIVE=0,1,4 ASSOCIATION_SPARE_DRIVE=2",
    "      LOGICAL_DRIVE status=ATTR_VALUE_STATUS_RECOVERING 0",
    "      LOGICAL_DRIVE status=ATTR_VALUE_STATUS_RECOVERING 1",
    "    ARRAY status=ATTR_VALUE_STATUS_OK 1 ASSOCIATION_DATA_DRIVE=6,7 ASSOCIATION_TRANSIENT_DATA_DRIVE=8",
    "      LOGICAL_DRIVE status=ATTR_VALUE_STATUS_OK 2",
    "        MIRROR_GROUP 0 ASSOCIATION_DATA_DRIVE=6",
    "        MIRROR_GROUP 1 ASSOCIATION_DATA_DRIVE=7",
    // Host bus adapters follow the controllers: the CSMI adapter (bus 7)
    // whose expander holds an enclosure processor and the two drives, and
    // the NVMe device, whose address names no bus, with its drive and the
    // operating system's volume on it. The volume names neither model,
    // serial number nor a WWID the drive publishes: it stays unlinked.
    "  HBA bus 7 status=ATTR_VALUE_STATUS_OK",
    "    STORAGE_ENCLOSURE name Vektrix 8-Bay SFF Drive Backplane",
    "      NON_DRAVIN_PHYSICAL_DRIVE HB01 ATTR_VALUE_INTERFACE_SAS",
    "      NON_DRAVIN_PHYSICAL_DRIVE HB02 ATTR_VALUE_INTERFACE_SATA_SSD",
    "      SEP 0 port 0",
    "  HBA bus 0 status=ATTR_VALUE_STATUS_OK",
    "    NON_DRAVIN_PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK CD-NVME ATTR_VALUE_INTERFACE_NVME_SSD",
    "    STORAGE_VOLUME",
};

std::vector<const Core::Device*> devicesOf(const DevicePtr& device) {
    std::vector<const Core::Device*> out{device.get()};
    for (Core::DeviceList::iterator c = device->beginChild(); c != device->endChild(); ++c) {
        std::vector<const Core::Device*> below = devicesOf(*c);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

TEST_F(ControllerDiscoveryTree, TheScenarioGivesTheExpectedTreeStableOverPasses) {
    rescan();
    EXPECT_EQ(kExpected, outlineOf(root));
    const std::vector<const Core::Device*> first = devicesOf(root);

    // A second pass keeps every device and changes nothing.
    rescan();
    EXPECT_EQ(kExpected, outlineOf(root));
    EXPECT_EQ(first, devicesOf(root));
}

TEST_F(ControllerDiscoveryTree, ADriveRemovedInTheStateFileIsGoneAfterTheNextRescan) {
    rescan();
    // Another invocation records the unassigned drive 9 as pulled.
    Sim::Scenario changed = sim.Model();
    changed.FindController("CD-MAIN")->FindDrive("3I:0:4")->state = "Removed";
    nlohmann::json state;
    Sim::StoreState(changed, state);
    state["scenarioDigest"] = sim.Model().digest;
    std::string error;
    ASSERT_TRUE(sim.AttachState(write("state.json", state.dump()), error)) << error;

    VEKCOMMON::ClearCommandCache(root);
    rescan();
    const std::pair<std::string, std::string> changedLines[] = {
        {"  ARRAY_CONTROLLER bus 3 status=ATTR_VALUE_STATUS_OK ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE=3,5,9",
         "  ARRAY_CONTROLLER bus 3 status=ATTR_VALUE_STATUS_OK ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE=3,5"},
        {"    PORT 3I phys 4 ASSOCIATION_PORT_DEVICE=6,7,8,9", "    PORT 3I phys 4 ASSOCIATION_PORT_DEVICE=6,7,8"},
        // The spare rebuilding for drive 1 has rebuilt by the run after, and
        // the logical drives of its array are OK again.
        {"      LOGICAL_DRIVE status=ATTR_VALUE_STATUS_RECOVERING 0", "      LOGICAL_DRIVE status=ATTR_VALUE_STATUS_OK 0"},
        {"      LOGICAL_DRIVE status=ATTR_VALUE_STATUS_RECOVERING 1", "      LOGICAL_DRIVE status=ATTR_VALUE_STATUS_OK 1"},
        {"        PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_REBUILDING 2 ATTR_VALUE_DRIVE_TYPE_SPARE "
         "ATTR_VALUE_IS_ACTIVE_SPARE_TRUE port 1I ASSOCIATION_SPARE_DRIVE=A0 ASSOCIATION_ACTIVE_SPARE=1",
         "        PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 2 ATTR_VALUE_DRIVE_TYPE_SPARE "
         "ATTR_VALUE_IS_ACTIVE_SPARE_TRUE port 1I ASSOCIATION_SPARE_DRIVE=A0 ASSOCIATION_ACTIVE_SPARE=1"},
    };
    std::vector<std::string> expected;
    for (std::string line : kExpected) {
        if (line.find("PHYSICAL_DRIVE status=ATTR_VALUE_STATUS_OK 9 ") != std::string::npos)
            continue;
        for (const auto& change : changedLines)
            if (line == change.first)
                line = change.second;
        expected.push_back(line);
    }
    EXPECT_EQ(expected, outlineOf(root));
}

DevicePtr controllerOnBus(const DevicePtr& root, const std::string& bus) {
    for (Core::DeviceList::iterator c = root->beginChild(); c != root->endChild(); ++c)
        if (kindOf(*c) == "ARRAY_CONTROLLER" && (*c)->getValueFor(AC::ATTR_NAME_PCI_BUS) == bus)
            return *c;
    return DevicePtr();
}

// The bottom-up pass counts what discovery put below each controller and
// computes the reboot status over the attributes of the top-down pass.
TEST_F(ControllerDiscoveryTree, ControllersCarryCountsAndTheReadsAttributes) {
    rescan();
    const DevicePtr main = controllerOnBus(root, "3");
    ASSERT_TRUE(main.get() != nullptr);
    const std::pair<const char*, const char*> counts[] = {
        {AC::ATTR_NAME_ARRAY_COUNT, "2"},
        {AC::ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT, "6"},
        {AC::ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT, "1"},
        {AC::ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT, "3"},
        {AC::ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT, "0"},
        // The logical drive reader types each of the three as data.
        {AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, "3"},
        {AC::ATTR_NAME_CACHE_ARRAY_COUNT, "0"}};
    for (const auto& c : counts)
        EXPECT_EQ(main->getValueFor(c.first), c.second) << c.first;
    const std::vector<std::string> notRequired = {"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED"};
    std::vector<std::string> reboot;
    const Common::list<Core::AttributeValue> values = main->getPublicValueFor(AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS);
    for (const Core::AttributeValue& v : values)
        reboot.push_back(v.text());
    EXPECT_EQ(reboot, notRequired);
    EXPECT_EQ(main->getValueFor(AC::ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED), "ATTR_VALUE_CONTROLLER_COLD_REBOOT_REQUIRED_FALSE");
    // Without feature pages: power modes from the identify data, no
    // out-of-band support, the product name by fallback.
    const std::pair<const char*, const char*> read[] = {
        {AC::ATTR_NAME_MARKETING_NAME, "Dravin"},
        {AC::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_OK"},
        {AC::ATTR_NAME_BATTERY_STATUS, "ATTR_VALUE_BATTERY_STATUS_OK"},
        {AC::ATTR_NAME_POWER_MODE_SUPPORTED, "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE"},
        {AC::ATTR_NAME_POWER_CONSUMPTION, "11000"},
        {AC::ATTR_NAME_POWER_MODE_OPERATIONAL, "ATTR_VALUE_POWER_MODE_PERFORMANT"},
        {AC::ATTR_NAME_POWER_MODE_DEFAULT, "ATTR_VALUE_POWER_MODE_PERFORMANT"},
        {AC::ATTR_NAME_SURVIVAL_MODE_SUPPORTED, "ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_TRUE"},
        {AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "15"},
        // The chip sensor's reading, copied after the read published its own.
        {AC::ATTR_NAME_CONTROLLER_TEMPERATURE, "52"},
        {AC::ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED, "ATTR_VALUE_CONTROLLER_I2C_GET_SUPPORTED_FALSE"},
        {AC::ATTR_NAME_SSD_CACHING_SUPPORTED, "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE"},
        {AC::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK"},
        {AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_FALSE"}};
    for (const auto& r : read)
        EXPECT_EQ(main->getValueFor(r.first), r.second) << r.first;
    // The idle controller has nothing below it.
    const DevicePtr idle = controllerOnBus(root, "5");
    ASSERT_TRUE(idle.get() != nullptr);
    EXPECT_EQ(idle->getValueFor(AC::ATTR_NAME_ARRAY_COUNT), "0");
    EXPECT_EQ(idle->getValueFor(AC::ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT), "0");
}

} // namespace
