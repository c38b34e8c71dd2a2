// The enclosure, port, identify-LED and extended drive information reads on
// a discovered tree of the simulated host: what re-enumeration publishes on
// the enclosures, ports and the drives an adapter shows directly, and the
// LED read performed by name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/operations/physical/PhysicalReaderNames.h"
#include "storage/operations/physical/ReadDeviceLEDInfo.h"
#include "storage/operations/physical/ReadPortInfo.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

using DiscoveryTree::DevicePtr;
namespace SM = Interface::StorageMod;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
// Short name for the device type attribute, which the searches below match first.
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

// Attribute names paired with the text each must have. A vector keeps the checks in the order
// written and lets a table be given in braces.
typedef std::vector<std::pair<const char*, const char*>> Expected;
// Stands in for the value of an attribute the device does not have, so a table row can demand that
// something was not published.
const char* const kAbsent = "<absent>";

// Builds the tree from physical-readers.json, rescans it and offers lookups by the keys the tests
// know: serial number, box index and port name. The lookups give an empty pointer when nothing
// matches, which expectValues and the tests check before use.
class PhysicalReadersOnHost : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    PhysicalReadersOnHost() : DiscoveryTree::ControllerDiscoveryTree("physical-readers.json") {}

    void SetUp() override {
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        // The base class must have built the tree first. The rescan then gives the attributes that
        // the tests look at without running a read themselves.
        rescan();
    }

    DevicePtr find(const char* type, const char* name, const std::string& value) {
        Core::DeviceList found;
        Schema::findDown(root, TYPE, type, name, value, found);
        return found.empty() ? DevicePtr() : found.front();
    }
    // Walks the drives the adapter shows directly and compares serial numbers in code, since the
    // published serial may carry padding that an exact search on the attribute would not match.
    DevicePtr directDrive(const std::string& serial) {
        Core::DeviceList found;
        Schema::findDown(root, TYPE, SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, found);
        for (const DevicePtr& d : found)
            if (Common::Trim(d->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER)) == serial)
                return d;
        return DevicePtr();
    }
    // The index is the attribute's decimal text and is not the box number: index 0 is the internal
    // backplane with box 1, index 1 the external enclosure with box 2.
    DevicePtr enclosure(int boxIndex) {
        return find(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, SM::StorageEnclosure::ATTR_NAME_BOX_INDEX,
                    std::to_string(boxIndex));
    }
    DevicePtr port(const char* name) { return find(SM::Port::ATTR_VALUE_TYPE_PORT, SM::Port::ATTR_NAME_PORT_NAME, name); }
    // Reached by way of port CN1I, so it is the controller that owns the port under test.
    DevicePtr controller() { return arrayControllerFinder(port("CN1I")); }

    // The ASSERT leaves this helper only, not the calling test, so a missing device fails once and
    // the caller goes on to its next table. A wrong value does not stop the loop, and the
    // attribute name is printed with it.
    static void expectValues(const DevicePtr& device, const Expected& expected) {
        ASSERT_TRUE(device.get());
        for (const auto& e : expected)
            EXPECT_EQ(e.second, device->hasAttribute(e.first) ? device->getValueFor(e.first) : std::string(kAbsent))
                << e.first;
    }

    // Returns a reference into the simulated host, so what a test changes through it decides how
    // later commands are answered. The pointer is dereferenced directly, so the scenario file must
    // hold a controller under this key.
    Sim::Controller& model() { return *sim.Model().FindController("PR-MAIN"); }
};

// SAS drives: one without the vendor wear page (media endurance 250 capped
// at 100, 4000000 minutes of which the hours keep their low 16 bits, the
// wear-out alarm 5Dh/73h: no estimate); one whose vendor page holds 4250
// hundredths. SATA drives: one whose directory lists both the vendor log
// and the statistics (read through the vendor log only), one with the
// statistics only and no endurance used (no estimate).
TEST_F(PhysicalReadersOnHost, DirectDrivesCarryWhatTheirLogsReport) {
    // LG11: 4000000 minutes are 66666 hours, and 66666 - 65536 leaves 1130. The day estimates fit
    // a straight-line projection. LG36 has used 42.5 percent in 2000 hours, or 83.3 days, which
    // gives a life of 196 days and 112 left. LGB6 used the same share in 1000 hours, or 41.7 days,
    // of a life of 98, so 56 are left. Exactly 56 days does not yet raise the warning. The page
    // lists end in a space, which is part of the expected text.
    const struct {
        const char* serial;
        Expected values;
    } cases[] = {
        {"LG11",
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "00 11 15 2f "},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "100.000000"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "1130"},
          {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"},
          {"ATTR_NAME_EXINFO_POWER_CYCLES", "7"},
          {"ATTR_NAME_EXINFO_LOG_FULL", kAbsent},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", kAbsent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", kAbsent}}},
        {"LG36",
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "00 0d 11 15 2f 36 "},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "42.500000"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "2000"},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_FALSE"},
          {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"},
          {"ATTR_NAME_EXINFO_POWER_CYCLES", "1"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "112"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}}},
        {"LGB6",
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "00 04 b6 "},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "42.500000"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "1000"},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"},
          {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "56"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE"}}},
        {"LG04",
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "00 04 "},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "0"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "500"},
          {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
          {"ATTR_NAME_EXINFO_LOG_FULL", kAbsent},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", kAbsent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", kAbsent}}},
    };
    for (const auto& c : cases) {
        // expectValues prints just the attribute name, so the trace adds which drive a failure
        // belongs to.
        SCOPED_TRACE(c.serial);
        expectValues(directDrive(c.serial), c.values);
    }
}

// The internal backplane reports a controller of the first kind, the
// external box one of the second, two paths of which one failed, and a
// failed fan with a degraded power supply: degraded, not critical.
TEST_F(PhysicalReadersOnHost, EnclosuresCarryBackplaneStatusLocationAndPaths) {
    // The product ID keeps its trailing blanks, 16 characters in all, so the text must not be
    // trimmed here. The absent rows matter as much as the others: this backplane must publish no
    // fan status, no PIC type and no multi-domain data, where the external enclosure below has all
    // of them.
    expectValues(enclosure(0), {
        {"ATTR_NAME_MARKETING_NAME", "Vektrix 8-Bay SFF Drive Backplane"},
        {"ATTR_NAME_PRODUCT_ID", "VEK BP 8SFF     "},
        {"ATTR_NAME_SERIAL_NUMBER", "BPPR0001"},
        {"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL"},
        {"ATTR_NAME_PORT", "1I"},
        {"ATTR_NAME_BOX", "1"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_FAN_STATUS", kAbsent},
        {"ATTR_NAME_SEP_DEVICE_COUNT", "1"},
        {"ATTR_NAME_SEP_REPORTED_BACKPLANE_TYPE", "ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_QUIBEL"},
        {"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"},
        {"ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION", "3"},
        {"ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION", "1"},
        {"ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER", "ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE"},
        {"ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME", "VK-QB-PIC8"},
        {"ATTR_NAME_BACKPLANE_PIC_TYPE", kAbsent},
        {"ATTR_NAME_MULTI_DOMAIN_STATUS", kAbsent},
        {"ATTR_NAME_MULTI_DOMAIN_PATHS", kAbsent},
    });
    // Held in a variable because the path list is read from the same device after the table check.
    const DevicePtr external = enclosure(1);
    // Numbers are published as decimal text: the vendor ID 4096 is 0x1000 and the device code
    // 305419896 is 0x12345678. The failed fan shows as FAILURE in its own attribute, while the
    // enclosure's overall status stays at DEGRADED.
    expectValues(external, {
        {"ATTR_NAME_MARKETING_NAME", "Vektrix 12-Bay SAS Storage Enclosure"},
        {"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_EXTERNAL"},
        {"ATTR_NAME_PORT", "CN2E"},
        {"ATTR_NAME_BOX", "2"},
        {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"},
        {"ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED"},
        {"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_OK"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DEGRADED"},
        {"ATTR_NAME_SEP_REPORTED_BACKPLANE_TYPE", "ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_UBM_TYPE1"},
        {"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"},
        {"ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION", "2.05"},
        {"ATTR_NAME_BACKPLANE_PIC_PCI_VENDOR_ID", "4096"},
        {"ATTR_NAME_BACKPLANE_PIC_MANAGER_DEVICE_CODE", "305419896"},
        {"ATTR_NAME_BACKPLANE_PIC_PART_NUMBER", "VK-UBM-0042"},
        {"ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME", "Vektrix UBM Backplane"},
        {"ATTR_NAME_BACKPLANE_PIC_TYPE", "ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM"},
        {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"},
    });
    // The active path first, then the failed standby one.
    ASSERT_TRUE(external->hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS"));
    // The paths are a structured value, not text, so they are fetched as an AttributeValue. It
    // stays in a local because the pointer taken from it next must remain valid through the loop.
    const Core::AttributeValue paths = external->getPublicValueFor("ATTR_NAME_MULTI_DOMAIN_PATHS");
    // The typed get gives a null pointer when the value holds some other type, which the next
    // check turns into a plain test failure.
    const Common::list<Core::AttributeValue>* list = paths.any().get<Common::list<Core::AttributeValue>>();
    ASSERT_TRUE(list != nullptr);
    // Has to stop the test on a mismatch: the loop below uses i as an index into a table of two
    // rows, and a longer list would run past its end.
    ASSERT_EQ(2u, list->size());
    // One row per path, in the order the list must have. The active path is on CN2E, the port the
    // enclosure itself names, and the failed one on CN3E.
    const std::pair<const char*, const char*> firstAndSecond[][3] = {
        {{"ATTR_NAME_PORT", "CN2E"}, {"ATTR_NAME_IS_PATH_ACTIVE", "ATTR_VALUE_IS_PATH_ACTIVE_TRUE"},
         {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"}},
        {{"ATTR_NAME_PORT", "CN3E"}, {"ATTR_NAME_IS_PATH_ACTIVE", "ATTR_VALUE_IS_PATH_ACTIVE_FALSE"},
         {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
    };
    std::size_t i = 0;
    for (const Core::AttributeValue& path : *list) {
        // A path is itself a map from attribute name to value, so it needs the same typed access
        // and null check as the list.
        const Common::map<std::string, Core::AttributeValue>* entries = path.any().get<Common::map<std::string, Core::AttributeValue>>();
        ASSERT_TRUE(entries != nullptr);
        for (const auto& e : firstAndSecond[i]) {
            const auto found = entries->find(e.first);
            // Must be fatal, since the next line reads through the iterator.
            ASSERT_TRUE(found != entries->end()) << e.first;
            EXPECT_EQ(e.second, found->second.text()) << "path " << i << " " << e.first;
        }
        ++i;
    }
}

// Connector 0 (1I) and 1 (2E) read their current, next-reboot and
// default protocols with the allowed protocols and widths of the feature
// page; the port read leaves the controller's reboot flag raised.
TEST_F(PhysicalReadersOnHost, PortsCarryTheirBackplaneDiscoveryProtocols) {
    // CN1I is set to change at the next reboot, from SGPIO at width 4 to direct attach at width 2.
    // Width 2 is nevertheless expected as not supported: the pending width and the allowed widths
    // are published as they were read, without being matched against each other.
    expectValues(port("CN1I"), {
        {AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL, "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_SGPIO"},
        {AC::ATTR_NAME_BP_FOUND_CONNECTOR_PROTOCOL, "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_DIRECT_SGPIO"},
        {AC::ATTR_NAME_LINK_WIDTH, "4"},
        {AC::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL, AC::ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH},
        {AC::ATTR_NAME_BP_NEXT_REBOOT_LINK_WIDTH, "2"},
        {AC::ATTR_NAME_BP_DEFAULT_DISCOVERY_PROTOCOL, "ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_AUTODETECT"},
        {SM::Port::ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED, SM::Port::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED_TRUE},
        {SM::Port::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED,
         SM::Port::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED_TRUE},
        {SM::Port::ATTR_NAME_PORT_LINK_WIDTH_1_SUPPORTED, SM::Port::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_TRUE},
        {SM::Port::ATTR_NAME_PORT_LINK_WIDTH_2_SUPPORTED, SM::Port::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE},
        {SM::Port::ATTR_NAME_PORT_LINK_WIDTH_4_SUPPORTED, SM::Port::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_TRUE},
    });
    // A shorter table is enough for the second connector. Its current protocol and width differ
    // from those of CN1I, so a reader that used the wrong connector's entry would fail here.
    expectValues(port("CN2E"), {
        {AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL, AC::ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH},
        {AC::ATTR_NAME_LINK_WIDTH, "2"},
        {SM::Port::ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED, SM::Port::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED_TRUE},
    });
    // This flag sits on the controller, not on the port, though it is the port read that leaves it
    // there.
    expectValues(controller(), {{"ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL",
                                 AC::ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE}});
}

// The port read run again on one port after its SAS address and current
// protocol were taken away: what comes back says which steps ran.
class PortReadOnHost : public PhysicalReadersOnHost {
protected:
    // Discovery has already filled both attributes, so they are cleared first; one that is present
    // afterwards was published by this run. The command cache is emptied as well, or stored
    // answers could hide a failure just set in the model. The reader is then run directly on the
    // port, so p must really be a Schema::Port.
    Core::OperationReturn reread(const DevicePtr& p) {
        p->Clear(SM::Port::ATTR_NAME_SAS_ADDRESS);
        p->Clear(AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL);
        VEKCOMMON::ClearCommandCache(root);
        return Operations::ReadPortInfo().visit(static_cast<Schema::Port&>(*p));
    }
};

TEST_F(PortReadOnHost, AnIndexOutsideItsTableSkipsThePortDataButNotTheProtocols) {
    // External ports are numbered on from the internal ones. With one internal port, id 1 is the
    // first external port and finds its address, while id 0 belongs to the internal side and finds
    // none. Ids 8 and 9 lie beyond the tables, so no address may be published for them.
    const struct {
        const char* what;
        const char* port;
        const char* id;
        const char* address;
    } cases[] = {
        {"internal port 0", "CN1I", "0", "5FE57AD100C0DE21"},
        {"external port 1 past the one internal port", "CN2E", "1", "5FE57AD100C0DE25"},
        {"internal port 8", "CN1I", "8", kAbsent},
        {"external port 0 among the internal ones", "CN2E", "0", kAbsent},
        {"external port 9, past its table", "CN2E", "9", kAbsent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DevicePtr p = port(c.port);
        ASSERT_TRUE(p.get());
        // Replaces the id that discovery gave the port, which is how a row picks the table entry
        // the reader will look for. Rows share the same port objects, so the id has to be set anew
        // before the read.
        p->Receive(Core::Attribute(SM::Port::ATTR_NAME_PORT_ID, Core::AttributeValue(std::string(c.id))));
        // An id outside the table is not an error: the read still succeeds and just leaves the
        // port data out.
        EXPECT_TRUE(static_cast<bool>(reread(p)));
        // A row without an address cannot pass or fail on what an earlier row left, because reread
        // cleared the attribute first.
        EXPECT_EQ(c.address, p->hasAttribute(SM::Port::ATTR_NAME_SAS_ADDRESS) ? p->getValueFor(SM::Port::ATTR_NAME_SAS_ADDRESS)
                                                                                : std::string(kAbsent));
        // Holds in every row, which shows that the protocol step does not depend on the port's
        // table entry being found.
        EXPECT_TRUE(p->hasAttribute(AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL));
    }
}

TEST_F(PortReadOnHost, FailuresOfTheSubsystemSenseAndOfIdentify) {
    const DevicePtr p = port("CN1I");
    ASSERT_TRUE(p.get());
    // Without the port tables the protocols are still read on the
    // connection number discovery left.
    model().failingReads = {0x66};
    // Losing the port tables costs the SAS address but not the result: the read reports success,
    // and the protocols come back.
    EXPECT_TRUE(static_cast<bool>(reread(p)));
    EXPECT_FALSE(p->hasAttribute(SM::Port::ATTR_NAME_SAS_ADDRESS));
    EXPECT_TRUE(p->hasAttribute(AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL));
    // Without identify nothing is read and the read fails.
    model().failingReads = {0x11};
    // The new list replaced the old one, so 0x66 answers again and identify alone fails. This
    // failure ends the read, so even the protocols, which outlived the first failure, stay
    // cleared.
    EXPECT_FALSE(static_cast<bool>(reread(p)));
    EXPECT_FALSE(p->hasAttribute(SM::Port::ATTR_NAME_SAS_ADDRESS));
    EXPECT_FALSE(p->hasAttribute(AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL));
}

// Looks the operation up on the controller by name and performs it from there, as a client would,
// instead of calling the reader class. The check that it is offered cannot be fatal, because the
// function returns a value.
Core::OperationReturn readLEDs(const DevicePtr& controller) {
    EXPECT_TRUE(controller->hasOperation(AC::OPERATION_READ_DEVICE_LED_INFO));
    return controller->perform(controller->getOperation(AC::OPERATION_READ_DEVICE_LED_INFO));
}

// Gives a missing attribute the same marker text the tables use, so presence and value can be
// tested in one comparison.
std::string valueIn(const Core::OperationReturn& result, const char* name) {
    return result.hasAttribute(name) ? result.getValueFor(name) : kAbsent;
}

// Performed by name, the read answers the flagged drives in its return;
// a blink started by name shows in the next read.
TEST_F(PhysicalReadersOnHost, TheLEDReadAnswersByName) {
    const DevicePtr c = controller();
    ASSERT_TRUE(c.get());
    // With nothing blinking the count is still published, as 0, while the number list and the
    // elapsed time are left out. A caller should therefore test the count and not the presence of
    // the list.
    Core::OperationReturn idle = readLEDs(c);
    EXPECT_TRUE(static_cast<bool>(idle));
    EXPECT_EQ("0", valueIn(idle, "ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
    EXPECT_EQ(kAbsent, valueIn(idle, "ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS"));
    EXPECT_EQ(kAbsent, valueIn(idle, "ATTR_NAME_IDENTIFY_ELAPSED_DURATION"));

    // A reference, so the assignments below change what the simulated controller answers.
    Sim::Maintenance& m = model().maintenance;
    m.duration = 600;
    // Stamping the write with the simulated clock's present time is what makes the elapsed
    // duration read 0 further down.
    m.writtenMs = sim.SimClock().MonotonicMilliseconds();
    // One byte per drive, cleared first so that the two set next are the only ones flagged.
    m.flags.assign(128, 0);
    m.flags[3] = 1;
    // A value other than 1 on purpose: 0x81 must count as flagged just as the plain 1 of drive 3
    // does.
    m.flags[17] = 0x81;
    Core::OperationReturn flagged = readLEDs(c);
    EXPECT_EQ("2", valueIn(flagged, "ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
    // The numbers are positions in the flag array, in rising order and joined by commas without
    // blanks.
    EXPECT_EQ("3,17", valueIn(flagged, "ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS"));
    EXPECT_EQ("600", valueIn(flagged, "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"));
    EXPECT_EQ("0", valueIn(flagged, "ATTR_NAME_IDENTIFY_ELAPSED_DURATION"));

    // A failing sense is a failure with nothing answered.
    model().failingReads.push_back(0x17);
    // The flags of drives 3 and 17 are still set in the model, so an absent count shows that a
    // failed read hands back nothing from the earlier one.
    Core::OperationReturn failed = readLEDs(c);
    EXPECT_FALSE(static_cast<bool>(failed));
    EXPECT_EQ(kAbsent, valueIn(failed, "ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
}

// Offered while an activation is only pending, refused while one runs.
TEST_F(PhysicalReadersOnHost, TheLEDReadIsRefusedWhileAnActivationRuns) {
    // The pending row guards the boundary: an activation that has been asked for but has not
    // started must not block the read.
    const struct {
        const char* status;
        bool offered;
    } cases[] = {{"ATTR_VALUE_OFA_STATUS_NOT_RUNNING", true},
                 {"ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", true},
                 {"ATTR_VALUE_OFA_STATUS_FLUSHING", false}};
    const DevicePtr c = controller();
    ASSERT_TRUE(c.get());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.status);
        // The filter judges by this attribute on the controller, so setting it is enough and no
        // activation has to be simulated.
        c->Receive(Core::Attribute(AC::ATTR_NAME_OFA_STATUS, Core::AttributeValue(std::string(k.status))));
        // Applies the filter alone, without performing the read, so the verdict cannot be mixed up
        // with a command failure.
        const Core::FilterReturn verdict = Operations::ReadDeviceLEDInfo().pFilter()->apply(c);
        EXPECT_EQ(k.offered, static_cast<bool>(verdict));
        // An allowed verdict has to give an empty reason, so the same comparison also catches a
        // reason left on an offered operation.
        EXPECT_EQ(k.offered ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE",
                  verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
    }
}

} // namespace
