#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/discovery/ControllerPlacement.h"
#include "storage/discovery/DiscoverArrayController.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/FailedArrayController.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using Operations::DiscoverArrayController;
using namespace Core::SysMod;

// A healthy controller whose identify reports PCI slot 5, one whose
// identify fails, and a board the identification table lacks (which the
// host's adapter discovery already leaves out).
const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"}},
  {"serial": "C2", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 7, "driver": "qrdv", "transport": "ciss",
   "identifyFails": true,
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:04:00.0"}},
  {"serial": "C3", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "unknownBoard": true, "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 4095, "address": "0000:05:00.0"}}]})";

class ControllerDiscovery : public DiscoverySim::Test {
protected:
    ControllerDiscovery() : DiscoverySim::Test(kHost) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        adapters = Adapters();
        ASSERT_EQ(2u, adapters.size());
    }
    // The child of the healthy adapter with these fields replaced.
    std::unique_ptr<Core::Device> Healthy(std::initializer_list<std::pair<int, std::string>> fields) {
        std::string handle = adapters[0];
        for (const auto& f : fields)
            handle = WithField(handle, f.first, f.second);
        return std::unique_ptr<Core::Device>(DiscoverArrayController::discoverAdapter(handle));
    }

    std::vector<std::string> adapters;
};

std::string Located(const std::string& location, int order) {
    PropertyTable f;
    f[PROP_SLOT_INFO] = location;
    f[PROP_DEVICE_BASE_ID] = std::to_string(order);
    return toDeviceInfo(f);
}

TEST(ControllerSlotOrder, TextualBubbleOrderExchangesEqualLocations) {
    struct Case {
        std::vector<std::string> locations;
        std::vector<int> order;   // positions of the input, in the sorted list
    } cases[] = {
        {{"S:2", "S:10", "UNKNOWN"}, {2, 1, 0}},
        {{"S:4", "S:4"}, {1, 0}},
        {{"S:1", "M:1:2:3:4:5", "C:1:2:3:4:5:6"}, {2, 1, 0}},
        {{"S:0", "UNKNOWN", "S:1"}, {0, 1, 2}},
        {{"S:9"}, {0}},
    };
    for (const Case& c : cases) {
        Common::list<std::string> handles;
        for (std::size_t i = 0; i < c.locations.size(); ++i)
            handles.push_back(Located(c.locations[i], static_cast<int>(i)));
        DiscoverArrayController::sortBySlot(handles);
        std::vector<int> got;
        for (Common::list<std::string>::iterator h = handles.begin(); h != handles.end(); ++h) {
            PropertyTable f;
            toPropertyTable(*h, f);
            got.push_back(std::stoi(f[PROP_DEVICE_BASE_ID]));
        }
        EXPECT_EQ(c.order, got) << c.locations.front();
    }
}

TEST_F(ControllerDiscovery, StatusWordsMakeFailedControllersWithoutAnyCommand) {
    struct Case {
        const char* word;
        const char* status;
        const char* lockupCode;   // null: none published
    } cases[] = {
        {"OFFLINE", "ATTR_VALUE_STATUS_OFFLINE", nullptr},
        {"POWEROFF", "ATTR_VALUE_STATUS_POWEROFF", nullptr},
        {"BAD_DRIVER", "ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT", nullptr},
        {"MISSING_NODE", "ATTR_VALUE_STATUS_MISSING_NODE", nullptr},
        {"FAILED", "ATTR_VALUE_STATUS_LOCKED_UP", nullptr},
        {"FAILED:", "ATTR_VALUE_STATUS_LOCKED_UP", nullptr},
        {"FAILED:1A", "ATTR_VALUE_STATUS_LOCKED_UP", "26"},
        {"FAILED:0000001F", "ATTR_VALUE_STATUS_LOCKED_UP", "31"},
        {"FAIL", "ATTR_VALUE_STATUS_UNKNOWN", nullptr},
        {"", "ATTR_VALUE_STATUS_UNKNOWN", nullptr},
    };
    for (const Case& c : cases) {
        sim.Controllers().ClearHistory();
        std::unique_ptr<Core::Device> child = Healthy({{PROP_CONTROLLER_STATUS, c.word}});
        ASSERT_TRUE(child) << c.word;
        EXPECT_NE(nullptr, dynamic_cast<Schema::FailedArrayController*>(child.get())) << c.word;
        EXPECT_EQ(c.status, child->getValueFor(AC::ATTR_NAME_STATUS)) << c.word;
        EXPECT_EQ(c.lockupCode != nullptr, child->hasAttribute(AC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE)) << c.word;
        if (c.lockupCode) {
            EXPECT_EQ(c.lockupCode, child->getValueFor(AC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE)) << c.word;
        }
        EXPECT_EQ(0u, Sent()) << c.word;
        // A failed controller still gets the placement attributes.
        EXPECT_EQ("UNKNOWN", child->getValueFor(AC::ATTR_NAME_SLOT)) << c.word;
    }
}

TEST_F(ControllerDiscovery, RootGetsHealthyAndFailedControllersInSlotOrderButNoUnlistedBoard) {
    DiscoverControllers();
    std::vector<DiscoverySim::DevicePtr> children = Children(root);
    ASSERT_EQ(2u, children.size());
    // Both locations are UNKNOWN: the single pass exchanges them.
    EXPECT_NE(nullptr, dynamic_cast<Schema::FailedArrayController*>(children[0].get()));
    EXPECT_EQ("ATTR_VALUE_STATUS_COMMUNICATION_FAILED", children[0]->getValueFor(AC::ATTR_NAME_STATUS));
    EXPECT_NE(nullptr, dynamic_cast<Schema::ArrayController*>(children[1].get()));
    EXPECT_EQ("5", children[1]->getValueFor(AC::ATTR_NAME_SLOT));
    // An adapter of a board the table lacks leaves no trace, whatever its status.
    for (const char* status : {"OK", "OFFLINE"})
        EXPECT_EQ(nullptr, DiscoverArrayController::discoverAdapter(
                               WithField(WithField(adapters[0], PROP_PCI_SUBSYSTEM_IDS, "fe580fff"), PROP_CONTROLLER_STATUS, status)));
}

TEST_F(ControllerDiscovery, IdentityIsStableAndFollowsLocationAddressAndKey) {
    DiscoverControllers();
    std::vector<DiscoverySim::DevicePtr> first = Children(root);
    DiscoverControllers();
    std::vector<DiscoverySim::DevicePtr> second = Children(root);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].get(), second[i].get()) << "an equal child keeps its place";

    PropertyTable f;
    toPropertyTable(adapters[0], f);
    const std::string same = Discovery::controllerIdentityText(f);
    f[PROP_SLOT_INFO] = "  " + f[PROP_SLOT_INFO] + " ";
    EXPECT_EQ(same, Discovery::controllerIdentityText(f)) << "the location is trimmed";
    for (int field : {PROP_SLOT_INFO, PROP_PCI_ADDRESS, PROP_DEVICE_BASE_ID}) {
        toPropertyTable(adapters[0], f);
        f[field] += "9";
        EXPECT_NE(same, Discovery::controllerIdentityText(f)) << field;
    }
    // Keys that differ only past byte 255 share their identity.
    toPropertyTable(adapters[0], f);
    f[PROP_DEVICE_BASE_ID] = std::string(300, 'k');
    const std::string longKey = Discovery::controllerIdentityText(f);
    f[PROP_DEVICE_BASE_ID] += "x";
    EXPECT_EQ(longKey, Discovery::controllerIdentityText(f));
}

TEST_F(ControllerDiscovery, LocationFormsAndPciAddress) {
    struct Case {
        const char* location;
        std::vector<std::pair<const char*, const char*>> published;
        std::vector<const char*> absent;
    } cases[] = {
        {"S:3", {{AC::ATTR_NAME_SLOT, "5"}}, {AC::ATTR_NAME_BLADE_SLOT, AC::ATTR_NAME_CABINET}},
        {"T:4:2", {{AC::ATTR_NAME_BLADE_SLOT, "4"}, {AC::ATTR_NAME_SLOT, "2"}}, {AC::ATTR_NAME_CABINET}},
        {"C:1:2:3:UNKNOWN:5:6",
         {{AC::ATTR_NAME_CABINET, "1"}, {AC::ATTR_NAME_CELL, "2"}, {AC::ATTR_NAME_IO_CABINET, "3"},
          {AC::ATTR_NAME_IO_BAY, "-1"}, {AC::ATTR_NAME_IO_CHASSIS, "5"}, {AC::ATTR_NAME_SLOT, "6"}},
         {AC::ATTR_NAME_BLADE_SLOT}},
        {"M:1:2:3:4:5",
         {{AC::ATTR_NAME_ROOT_PORT, "1"}, {AC::ATTR_NAME_SLOT, "2"}, {AC::ATTR_NAME_CABINET, "3"},
          {AC::ATTR_NAME_BLADE, "4"}, {AC::ATTR_NAME_MEZZ_INFO, "5"}},
         {}},
        {"UNKNOWN", {{AC::ATTR_NAME_SLOT, "5"}},
         {AC::ATTR_NAME_BLADE_SLOT, AC::ATTR_NAME_CABINET, AC::ATTR_NAME_CELL, AC::ATTR_NAME_ROOT_PORT, AC::ATTR_NAME_MEZZ_INFO}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Core::Device> child = Healthy({{PROP_SLOT_INFO, c.location}});
        ASSERT_NE(nullptr, dynamic_cast<Schema::ArrayController*>(child.get())) << c.location;
        for (const auto& p : c.published)
            EXPECT_EQ(p.second, child->getValueFor(p.first)) << c.location << " " << p.first;
        for (const char* name : c.absent)
            EXPECT_FALSE(child->hasAttribute(name)) << c.location << " " << name;
    }
    std::unique_ptr<Core::Device> pci = Healthy({{PROP_PCI_ADDRESS, "000A050F03"}});
    EXPECT_EQ("10", pci->getValueFor(AC::ATTR_NAME_PCI_DOMAIN));
    EXPECT_EQ("5", pci->getValueFor(AC::ATTR_NAME_PCI_BUS));
    EXPECT_EQ("15", pci->getValueFor(AC::ATTR_NAME_PCI_DEVICE));
    EXPECT_EQ("3", pci->getValueFor(AC::ATTR_NAME_PCI_FUNCTION));
    std::unique_ptr<Core::Device> shortAddress = Healthy({{PROP_PCI_ADDRESS, "00000500"}});
    for (const char* name : {AC::ATTR_NAME_PCI_DOMAIN, AC::ATTR_NAME_PCI_BUS, AC::ATTR_NAME_PCI_DEVICE, AC::ATTR_NAME_PCI_FUNCTION})
        EXPECT_FALSE(shortAddress->hasAttribute(name)) << name;
}

// The adapter handle holds the driver name in field 12 and its version in
// field 13; reading them the other way round would swap the two attributes.
TEST_F(ControllerDiscovery, DriverNameAndVersionAreNotSwapped) {
    std::unique_ptr<Core::Device> child = Healthy({{12, "qrdv"}, {13, "7.1.2"}});
    EXPECT_EQ("qrdv", child->getValueFor(AC::ATTR_NAME_DRIVER_NAME));
    EXPECT_EQ("7.1.2", child->getValueFor(AC::ATTR_NAME_DRIVER_VERSION));
    std::unique_ptr<Core::Device> failed = Healthy({{12, "qrdv"}, {13, "7.1.2"}, {PROP_CONTROLLER_STATUS, "OFFLINE"}});
    EXPECT_EQ("qrdv", failed->getValueFor(AC::ATTR_NAME_DRIVER_NAME));
    EXPECT_EQ("7.1.2", failed->getValueFor(AC::ATTR_NAME_DRIVER_VERSION));
}

TEST_F(ControllerDiscovery, IdentityAttributesAndProductName) {
    std::unique_ptr<Core::Device> child = Healthy({{PROP_OS_DESCRIPTION, "Adapter: VEK"}});
    EXPECT_EQ("Adapter: VEK", child->getValueFor(AC::ATTR_NAME_MARKETING_NAME)) << "no model name: the description";
    EXPECT_EQ(AC::ATTR_VALUE_BUS_TYPE_PCI, child->getValueFor(AC::ATTR_NAME_BUS_TYPE));
    EXPECT_FALSE(child->getValueFor(AC::ATTR_NAME_CONTROLLER_NAME).empty());
    EXPECT_FALSE(Healthy({{PROP_OS_DESCRIPTION, ""}})->hasAttribute(AC::ATTR_NAME_MARKETING_NAME));

    struct Bypass {
        const char* field;
        const char* supports;
        const char* enables;
    } bypass[] = {
        {"YES", AC::ATTR_VALUE_DRIVER_SUPPORTS_DORVEX_TRUE, AC::ATTR_VALUE_DRIVER_ENABLES_DORVEX_FALSE},
        {"YES:ENABLED", AC::ATTR_VALUE_DRIVER_SUPPORTS_DORVEX_TRUE, AC::ATTR_VALUE_DRIVER_ENABLES_DORVEX_TRUE},
        {"", AC::ATTR_VALUE_DRIVER_SUPPORTS_DORVEX_FALSE, AC::ATTR_VALUE_DRIVER_ENABLES_DORVEX_FALSE},
    };
    for (const Bypass& b : bypass) {
        std::unique_ptr<Core::Device> c = Healthy({{PROP_DRIVER_IO_BYPASS, b.field}});
        EXPECT_EQ(b.supports, c->getValueFor(AC::ATTR_NAME_DRIVER_SUPPORTS_DORVEX)) << b.field;
        EXPECT_EQ(b.enables, c->getValueFor(AC::ATTR_NAME_DRIVER_ENABLES_DORVEX)) << b.field;
    }
}

// One healthy controller whose identify data has this structure length and
// PCI slot; with feature pages the identify data reports them valid.
std::string OneController(unsigned int fixedLength, unsigned int slot, bool featurePages) {
    return std::string(R"({"controllers": [{"serial": "F1", "productId": "VEK RAID 8i", "driver": "qrdv", "transport": "ciss",)") +
           R"("slot": )" + std::to_string(slot) + R"(, "identify": {"fixedLength": )" + std::to_string(fixedLength) +
           (featurePages ? R"(, "yetMoreFlags": 1048576, "evenMoreFlags": 2147483648)" : "") +
           R"(}, "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"}}]})";
}

// The slot of an "S:" location comes from the identify data unless that
// field holds its all-ones value; the structure length picks the field.
TEST(ControllerSlot, IdentifySlotUnlessAllOnesFromTheFieldTheLengthPicks) {
    struct Case {
        unsigned int fixedLength, slot;
        const char* published;
    } cases[] = {
        {453, 5, "5"},
        {453, 255, "3"},     // bPCISlot all ones: the location's slot
        {454, 255, "255"},   // wExtendedPCISlot: 255 is a slot like any other
        {454, 7, "7"},
    };
    for (const Case& c : cases) {
        Sim::Host host(DiscoverySim::ScenarioOf(OneController(c.fixedLength, c.slot, false)));
        host.Install();
        const std::vector<std::string> adapters = DiscoverySim::Test::Adapters();
        ASSERT_EQ(1u, adapters.size());
        std::unique_ptr<Core::Device> child(
            DiscoverArrayController::discoverAdapter(DiscoverySim::Test::WithField(adapters[0], PROP_SLOT_INFO, "S:3")));
        ASSERT_NE(nullptr, dynamic_cast<Schema::ArrayController*>(child.get())) << c.fixedLength << " " << c.slot;
        EXPECT_EQ(c.published, child->getValueFor(AC::ATTR_NAME_SLOT)) << c.fixedLength << " " << c.slot;
    }
}

// Feature pages are sensed twice, each time as every other reader senses
// them: every page and subpage at once (block FFFF0000h).
TEST(ControllerFeaturePages, SensedTwiceForEveryPage) {
    for (bool pages : {true, false}) {
        Sim::Host host(DiscoverySim::ScenarioOf(OneController(512, 5, pages)));
        host.Install();
        const std::vector<std::string> adapters = DiscoverySim::Test::Adapters();
        ASSERT_EQ(1u, adapters.size());
        host.Controllers().ClearHistory();
        std::unique_ptr<Core::Device> child(DiscoverArrayController::discoverAdapter(adapters[0]));
        ASSERT_NE(nullptr, dynamic_cast<Schema::ArrayController*>(child.get())) << pages;
        std::vector<std::vector<std::uint8_t> > senses;
        for (const Sim::Command& c : host.Controllers().History())
            if (c.cdb.size() > 6 && c.cdb[0] == 0x26 && c.cdb[6] == 0x61)
                senses.push_back(std::vector<std::uint8_t>(c.cdb.begin() + 2, c.cdb.begin() + 6));
        if (!pages) {
            EXPECT_TRUE(senses.empty());
            continue;
        }
        ASSERT_EQ(2u, senses.size());
        for (const std::vector<std::uint8_t>& block : senses)
            EXPECT_EQ(std::vector<std::uint8_t>({0xFF, 0xFF, 0x00, 0x00}), block);
    }
}

} // namespace
