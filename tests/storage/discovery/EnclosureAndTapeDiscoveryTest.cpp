/*
 * Runs enclosure, drive cage and tape discovery against a simulated controller and compares the
 * attributes of the devices found with what the scenario describes. The scenario is a JSON text,
 * partly generated from a table of boxes; the fixture hands it to its base class, and set-up then
 * discovers the controller the tests start from. Capability flags go on that controller before a
 * run, so that the run can see them. Cage discovery in turn starts from an enclosure that an
 * earlier run found. The boot-restore decision is also tested without the simulator, on raw
 * inquiry bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "storage/discovery/DiscoverDriveCage.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/discovery/DiscoverTapeDrive.h"
#include "storage/schema/DriveCage.h"
#include "storage/schema/StorageEnclosure.h"
#include "storage/schema/TapeDrive.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace TD = Interface::StorageMod::TapeDrive;
typedef DiscoverySim::DevicePtr DevicePtr;

// The inputs that differ from box to box. As the expected results below show, bit 0x01 of valid
// lets the fan bits of alarm count, 0x02 the temperature and 0x08 the power supply; a sepType of 3
// gives a power supply status without a valid bit.
struct Box {
    const char* serial;
    int valid, alarm, temperature, sepType;
};

// Twelve boxes by box index; 1 and 11 ("AB1" at 1, "AB" at 11) name one
// enclosure; 3 has no chassis serial.
const Box kBoxes[] = {
    {"E0", 0, 0, 0, 0},    {"AB1", 1, 0x10, 0, 0}, {"E2", 0, 0, 0, 3}, {"", 0, 0, 0, 0},
    {"E4", 0x0B, 0x01, 0x01, 0}, {"E5", 0x01, 0x10, 0, 0}, {"E6", 0x08, 0x08, 0, 0}, {"E7", 0x02, 0, 0x02, 0},
    {"E8", 0x0B, 0, 0, 0}, {"E9", 0, 0, 0, 0}, {"E10", 0, 0, 0, 0}, {"AB", 0x02, 0, 0x02, 0},
};

// The box number is the table index plus one, so index 4 is looked up as box "5". Index 0 alone
// sits on port 1E and lists paths: two of them, the second failed, with an active path number of 9
// that matches neither.
std::string Scenario() {
    std::string boxes;
    for (std::size_t i = 0; i < sizeof kBoxes / sizeof kBoxes[0]; ++i) {
        const Box& b = kBoxes[i];
        boxes += std::string(i ? "," : "") + "{\"port\": \"" + (i == 0 ? "1E" : "2I") + "\", \"box\": " + std::to_string(i + 1) +
                 ", \"bays\": 4, \"vendor\": \"VEK\", \"model\": \"VEK BP 8SFF\", \"firmware\": \"1.04\", \"serial\": \"" +
                 b.serial + "\", \"alarmValid\": " + std::to_string(b.valid) + ", \"alarmStatus\": " + std::to_string(b.alarm) +
                 ", \"temperatureStatus\": " + std::to_string(b.temperature) + ", \"sepType\": " + std::to_string(b.sepType) +
                 (i == 0 ? ", \"activePath\": 9, \"paths\": [{\"port\": \"1E\", \"box\": 1, \"connector\": \"CN1\"},"
                           " {\"port\": \"2E\", \"box\": 1, \"connector\": \"CN2\", \"failed\": true}]"
                         : "") +
                 "}";
    }
    // The raw string is closed and reopened around the generated boxes. Among the drives, 80 has
    // no known place and no paths, 81 has a failed second path, and 82 has an active path of 255.
    // 84 and 85 share device type 5, but only 84 has the boot-restore mark; 83 is a plain disk.
    return R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss", "drivesPerBus": 32,
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "enclosures": [)" + boxes + R"(],
   "drives": [
     {"port": "3I", "box": 0, "bay": 1, "blocks": 1, "model": "VKLTO", "serial": "T1", "tape": true, "vendor": "QR",
      "quickBootRestore": true, "index": 64},
     {"port": "3I", "box": 0, "bay": 2, "blocks": 1, "model": "VKWORM", "serial": "T2", "tape": true, "vendor": "QUORVX",
      "deviceType": 4, "index": 65},
     {"port": "3I", "box": 0, "bay": 4, "blocks": 1, "model": "VKDVD", "serial": "T7", "tape": true, "vendor": "QR",
      "quickBootRestore": true, "deviceType": 5, "index": 84},
     {"port": "3I", "box": 0, "bay": 5, "blocks": 1, "model": "VKCD", "serial": "T8", "tape": true, "vendor": "QR",
      "deviceType": 5, "index": 85},
     {"port": "??", "box": 255, "bay": 255, "blocks": 1, "model": "VKLTO", "serial": "T3", "tape": true, "index": 80,
      "wwid": "123456789ABCDEF0"},
     {"port": "1E", "box": 2, "bay": 5, "blocks": 1, "model": "VKLTO", "serial": "T4", "tape": true, "index": 81,
      "paths": [{"port": "1E", "box": 2, "connector": "LONG1E"}, {"port": "2E", "box": 3, "failed": true}]},
     {"port": "1E", "box": 2, "bay": 6, "blocks": 1, "model": "VKLTO", "serial": "T5", "tape": true, "index": 82,
      "activePath": 255, "paths": [{"port": "1E", "box": 2, "connector": "LONG1E"}]},
     {"port": "3I", "box": 0, "bay": 3, "blocks": 1, "model": "M", "serial": "D6", "index": 83}]}]})";
}

class EnclosuresAndTapes : public DiscoverySim::Test {
protected:
    EnclosuresAndTapes() : DiscoverySim::Test(Scenario()) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // controller without checking it again.
        ASSERT_TRUE(controller.get());
    }
    // Sets an attribute on the controller by hand. Call it before Run, or that run will not see
    // it.
    void Flag(const char* name, const char* value) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
    // Searches by box number as text, not by table index. An empty pointer means no enclosure
    // carries the number; the merged pair answers to "2", the number of its first box.
    DevicePtr EnclosureOfBox(const std::string& box) {
        for (const DevicePtr& e : Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
            if (e->getValueFor(SE::ATTR_NAME_BOX) == box)
                return e;
        return DevicePtr();
    }
    // The type check keeps a disk with the wanted number from passing for a tape; the checks on 83
    // and 85 rely on the empty pointer that results.
    DevicePtr Tape(DevicePtr parent, const std::string& number) {
        for (const DevicePtr& t : Children(parent))
            if (t->getValueFor(TD::ATTR_NAME_DEVICE_NUMBER) == number && dynamic_cast<Schema::TapeDrive*>(t.get()))
                return t;
        return DevicePtr();
    }

    DevicePtr controller;
};

TEST_F(EnclosuresAndTapes, BoxStatusesAndTheMergeOfCoincidingIdentifiers) {
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
    EXPECT_EQ(11u, Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE).size()) << "boxes 1 and 11 are one enclosure";
    // Box 5 is table index 4, with valid 0x0B, alarm 0x01 and temperature 0x01: all three parts
    // count, the fan has failed, the supply is redundant because bit 0x08 of alarm is clear, the
    // temperature is at warning, and the enclosure is critical. Box 6 has only bit 0x01 valid and
    // alarm 0x10, so its fan is degraded and the enclosure with it.
    struct Case {
        const char* box;
        const char* fan;
        const char* power;
        const char* temperature;
        const char* status;
    } cases[] = {
        {"1", "", "", "", SE::ATTR_VALUE_STATUS_OK},
        {"3", "", SE::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT, "", SE::ATTR_VALUE_STATUS_OK},
        {"5", SE::ATTR_VALUE_FAN_STATUS_FAILURE, SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT,
         SE::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION, SE::ATTR_VALUE_STATUS_CRITICAL},
        {"6", SE::ATTR_VALUE_FAN_STATUS_DEGRADED, "", "", SE::ATTR_VALUE_STATUS_DEGRADED},
        {"7", "", SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED, "", SE::ATTR_VALUE_STATUS_DEGRADED},
        {"8", "", "", SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION, SE::ATTR_VALUE_STATUS_CRITICAL},
        {"9", SE::ATTR_VALUE_FAN_STATUS_OK, SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT, SE::ATTR_VALUE_TEMPERATURE_STATUS_OK,
         SE::ATTR_VALUE_STATUS_OK},
        // Merged: the fan of box index 1 degraded, the temperature of 11
        // critical; a merge tests the degraded conditions first.
        {"2", SE::ATTR_VALUE_FAN_STATUS_DEGRADED, "", SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION,
         SE::ATTR_VALUE_STATUS_DEGRADED},
    };
    for (const Case& c : cases) {
        DevicePtr e = EnclosureOfBox(c.box);
        ASSERT_TRUE(e.get()) << c.box;
        EXPECT_EQ(c.fan, e->getValueFor(SE::ATTR_NAME_FAN_STATUS)) << c.box;
        EXPECT_EQ(c.power, e->getValueFor(SE::ATTR_NAME_POWER_SUPPLY_STATUS)) << c.box;
        EXPECT_EQ(c.temperature, e->getValueFor(SE::ATTR_NAME_TEMPERATURE_STATUS)) << c.box;
        EXPECT_EQ(c.status, e->getValueFor(SE::ATTR_NAME_STATUS)) << c.box;
    }
    const Schema::StorageEnclosure& merged = dynamic_cast<const Schema::StorageEnclosure&>(*EnclosureOfBox("2"));
    EXPECT_EQ(2u, merged.driveCageLocationList().size());
    // The identifier is the chassis serial, the box index and a final "0" with nothing between
    // them. "AB1" with index 1 and "AB" with index 11 both come out as "AB110", which is why the
    // two boxes become one enclosure.
    EXPECT_EQ("AB110", merged.uniqueIdentifier());
    // Box 4 is index 3 and has no serial, so the controller's unique id stands in its place,
    // followed by "3" and "0".
    EXPECT_EQ(controller->getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_UNIQUE_ID) + "30",
              dynamic_cast<const Schema::StorageEnclosure&>(*EnclosureOfBox("4")).uniqueIdentifier());
    EXPECT_EQ(SE::ATTR_VALUE_LOCATION_EXTERNAL, EnclosureOfBox("1")->getValueFor(SE::ATTR_NAME_LOCATION));
    EXPECT_EQ(SE::ATTR_VALUE_LOCATION_INTERNAL, EnclosureOfBox("3")->getValueFor(SE::ATTR_NAME_LOCATION));
    EXPECT_EQ("Vektrix 8-Bay SFF Drive Backplane", EnclosureOfBox("1")->getValueFor(SE::ATTR_NAME_MARKETING_NAME));

    // A second run keeps the enclosures; one the controller stops reporting goes.
    DevicePtr before = EnclosureOfBox("1");
    // This removes box index 11, only half of the merged enclosure. The count therefore stays at
    // eleven, and box 2 is left with one cage location.
    sim.Model().controllers[0].enclosures.pop_back();
    sim.Model().controllers[0].Reindex();
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
    // Compares addresses, so a new enclosure with equal attributes would fail. Holding the first
    // object in before also keeps its address from being reused by a new one.
    EXPECT_EQ(before.get(), EnclosureOfBox("1").get());
    EXPECT_EQ(11u, Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE).size());
    EXPECT_EQ(1u, dynamic_cast<const Schema::StorageEnclosure&>(*EnclosureOfBox("2")).driveCageLocationList().size());
}

// A box whose inquiry texts hold a NUL (the first four bytes of each
// overwritten: "VE\0K", "BP\08", "1\02 ") and whose one-character port
// name is followed by one.
class BoxWithNuls : public DiscoverySim::ControllerTest {
protected:
    // The words are laid down low byte first: 0x4B004556 at offset 8 becomes 56 45 00 4B, which
    // reads "VE", NUL, "K". Offsets 8, 16 and 32 are where a standard SCSI inquiry keeps vendor,
    // product and revision.
    BoxWithNuls()
        : DiscoverySim::ControllerTest(R"({"controllers": [{"serial": "C9", "enclosures": [{"port": "X", "box": 1, "bays": 4,
            "vendor": "VEK", "model": "BPXX", "firmware": "1.04"}],
            "busWords": [{"at": 8, "value": "0x4B004556"}, {"at": 16, "value": "0x38005042"}, {"at": 32, "value": "0x20320031"}]}]})") {}
};

TEST_F(BoxWithNuls, TheEnclosureTakesTheBytesAsTheyStandItsCageCutsThemAtTheFirstNul) {
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
    std::vector<DevicePtr> enclosures = Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    ASSERT_EQ(1u, enclosures.size());
    ASSERT_TRUE(Run<Operations::DiscoverDriveCage>(enclosures[0]));
    std::vector<DevicePtr> cages = Children(enclosures[0]);
    ASSERT_EQ(1u, cages.size());
    namespace DC = Interface::StorageMod::DriveCage;
    // The enclosure texts need an explicit length, because a std::string made from a bare literal
    // ends at the first NUL. The firmware literal is split after its NUL, since a 2 directly
    // behind the backslash and zero would be read as part of the octal escape.
    const struct {
        const char* enclosureName;
        const char* cageName;
        std::string enclosure;
        std::string cage;
    } cases[] = {
        {SE::ATTR_NAME_VENDOR_ID, DC::ATTR_NAME_VENDOR_ID, std::string("VE\0K    ", 8), "VE"},
        {SE::ATTR_NAME_PRODUCT_ID, DC::ATTR_NAME_PRODUCT_ID, std::string("BP\0" "8            ", 16), "BP"},
        {SE::ATTR_NAME_FIRMWARE_REVISION, DC::ATTR_NAME_FIRMWARE_REVISION, std::string("1\0" "2 ", 4), "1"},
        {SE::ATTR_NAME_PORT, DC::ATTR_NAME_PORT, std::string("X\0", 2), "X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.enclosure, enclosures[0]->getValueFor(c.enclosureName)) << c.enclosureName;
        EXPECT_EQ(c.cage, cages[0]->getValueFor(c.cageName)) << c.cageName;
    }
}

// Box index 0 has active path 9, while the connector names are numbered 0 to 7. Neither CN1 nor
// CN2 applies, so the port is 1E even with long names switched on.
TEST_F(EnclosuresAndTapes, AnActivePathPastTheEightConnectorNamesTakesTheShortPort) {
    Flag(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED, "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
    Flag(AC::ATTR_NAME_DUAL_DOMAIN_ENABLED, "ATTR_VALUE_DUAL_DOMAIN_ENABLED_TRUE");
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
    DevicePtr e = EnclosureOfBox("1");
    EXPECT_EQ("1E", e->getValueFor(SE::ATTR_NAME_PORT));
    EXPECT_EQ(SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE, e->getValueFor(SE::ATTR_NAME_MULTI_DOMAIN_STATUS));
    EXPECT_TRUE(e->hasAttribute(SE::ATTR_NAME_MULTI_DOMAIN_PATHS));
    EXPECT_EQ("2I", EnclosureOfBox("3")->getValueFor(SE::ATTR_NAME_PORT)) << "long name of path 0";
    ASSERT_TRUE(Run<Operations::DiscoverDriveCage>(e));
    std::vector<DevicePtr> cages = Children(e);
    ASSERT_EQ(1u, cages.size());
    EXPECT_EQ("1E", cages[0]->getValueFor(Interface::StorageMod::DriveCage::ATTR_NAME_PORT));
    EXPECT_EQ("4", cages[0]->getValueFor(Interface::StorageMod::DriveCage::ATTR_NAME_DRIVE_BAYS));
}

TEST_F(EnclosuresAndTapes, TapesOutsideTheBoxesWithTheirPlacePathsAndBootRestoreMode) {
    Flag(AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
    Flag(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED, "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
    ASSERT_TRUE(Run<Operations::DiscoverTapeDrive>(controller));
    struct Case {
        const char* number;
        const char* port;
        const char* box;
        const char* bay;
        const char* qbr;
        const char* status;
    } cases[] = {
        {"64", "3I", "0", "1", TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED, TD::ATTR_VALUE_STATUS_OK},
        {"65", "3I", "0", "2", TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED, TD::ATTR_VALUE_STATUS_OK},
        {"80", TD::ATTR_VALUE_PORT_UNKNOWN, TD::ATTR_VALUE_BOX_UNKNOWN, TD::ATTR_VALUE_BAY_UNKNOWN,
         TD::ATTR_VALUE_QBR_MODE_NOT_SUPPORTED, TD::ATTR_VALUE_STATUS_OK},
        {"81", "LONG1E", "2", "5", TD::ATTR_VALUE_QBR_MODE_NOT_SUPPORTED, TD::ATTR_VALUE_STATUS_OK},
        // In boot-restore mode: a CD-ROM in its standard inquiry, a tape in
        // the controller's device information.
        {"84", "3I", "0", "4", TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED, TD::ATTR_VALUE_STATUS_OK_QBR_MODE},
    };
    for (const Case& c : cases) {
        DevicePtr t = Tape(controller, c.number);
        ASSERT_TRUE(t.get()) << c.number;
        EXPECT_EQ(c.port, t->getValueFor(TD::ATTR_NAME_PORT)) << c.number;
        EXPECT_EQ(c.box, t->getValueFor(TD::ATTR_NAME_BOX)) << c.number;
        EXPECT_EQ(c.bay, t->getValueFor(TD::ATTR_NAME_BAY)) << c.number;
        EXPECT_EQ(c.qbr, t->getValueFor(TD::ATTR_NAME_QBR_MODE)) << c.number;
        EXPECT_EQ(c.status, t->getValueFor(TD::ATTR_NAME_STATUS)) << c.number;
    }
    EXPECT_EQ("123456789ABCDEF0", Tape(controller, "80")->getValueFor(TD::ATTR_NAME_WWID));
    EXPECT_EQ(TD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE, Tape(controller, "81")->getValueFor(TD::ATTR_NAME_MULTI_DOMAIN_STATUS));
    EXPECT_TRUE(Tape(controller, "81")->hasAttribute(TD::ATTR_NAME_MULTI_DOMAIN_PATHS));
    EXPECT_FALSE(Tape(controller, "80")->hasAttribute(TD::ATTR_NAME_MULTI_DOMAIN_STATUS));
    EXPECT_FALSE(Tape(controller, "80")->hasAttribute(TD::ATTR_NAME_MULTI_DOMAIN_PATHS)) << "no path: no list";
    EXPECT_EQ("T1", Tape(controller, "64")->getValueFor(TD::ATTR_NAME_SERIAL_NUMBER));
    EXPECT_EQ("QR      ", Tape(controller, "64")->getValueFor(TD::ATTR_NAME_VENDOR_ID));
    EXPECT_FALSE(Tape(controller, "83").get()) << "a disk is no tape";
    // 85 has the same device type as 84 but lacks the boot-restore mark, so it stays an optical
    // drive and is left out.
    EXPECT_FALSE(Tape(controller, "85").get()) << "nor is a CD-ROM drive";
}

// The answer holds eight long connector names: an active path past them
// names none, and the port falls back to the short one instead of reading
// beyond the table.
TEST_F(EnclosuresAndTapes, ATapeWhoseActivePathIsPastTheEightConnectorNamesTakesTheShortPort) {
    Flag(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED, "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
    ASSERT_TRUE(Run<Operations::DiscoverTapeDrive>(controller));
    ASSERT_TRUE(Tape(controller, "82").get());
    EXPECT_EQ("1E", Tape(controller, "82")->getValueFor(TD::ATTR_NAME_PORT));
    // The same run gives 81 its long name, so the short port of 82 is due to its active path and
    // not to the flag being ignored.
    EXPECT_EQ("LONG1E", Tape(controller, "81")->getValueFor(TD::ATTR_NAME_PORT)) << "active path 0 has its long name";
}

// The vendor decides whether the mode is supported at all; signature and device type then choose
// between enabled and disabled, and enabled needs both. 0x25 counts as optical because the type is
// the low five bits: 0x25 & 0x1F is 0x05.
TEST(TapeBootRestoreMode, VendorSignatureAndOpticalType) {
    struct Case {
        const char* vendor;
        bool signature;
        unsigned char type;
        const char* mode;
    } cases[] = {
        {"QR      ", true, 0x05, TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED},
        {"QUORVX  ", true, 0x25, TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED},
        {"QR      ", true, 0x01, TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED},
        {"QR      ", false, 0x05, TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED},
        {"QR", true, 0x05, TD::ATTR_VALUE_QBR_MODE_NOT_SUPPORTED},
        {"VEK     ", true, 0x05, TD::ATTR_VALUE_QBR_MODE_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        // Zeroed, so with the unpadded "QR" bytes 10 to 15 hold NULs instead of spaces, and the
        // vendor does not match.
        unsigned char inquiry[256] = {};
        inquiry[0] = c.type;
        std::memcpy(inquiry + 8, c.vendor, std::strlen(c.vendor));
        if (c.signature)
            std::memcpy(inquiry + 44, "BR-", 3);
        EXPECT_EQ(c.mode, Operations::DiscoverTapeDrive::qbrMode(inquiry)) << c.vendor << int(c.type);
    }
}

// The cage is built by hand at bus 1, target 2, and tape discovery runs on it instead of on the
// controller. Tapes 80 and up lie past its range, which leaves 64 and 65.
TEST_F(EnclosuresAndTapes, ACageOnBusOneTargetTwoTakesTheTapesNumbered64To79) {
    PhysicalDriveMap none(dynamic_cast<Schema::ArrayController&>(*controller));
    DevicePtr cage(new Schema::DriveCage(1, 2, "3I", none));
    controller->receive(cage);
    ASSERT_TRUE(Run<Operations::DiscoverTapeDrive>(cage));
    std::vector<std::string> numbers;
    for (const DevicePtr& t : Children(cage))
        numbers.push_back(t->getValueFor(TD::ATTR_NAME_DEVICE_NUMBER));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The order of the children is compared too.
    EXPECT_EQ((std::vector<std::string>{"64", "65"}), numbers);
}

} // namespace
