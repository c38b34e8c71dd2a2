// The drive and volume states the controller health checks read, as the
// readers publish them on a re-enumerated simulated host.

#include <gtest/gtest.h>

#include <string>

#include "core/DeviceFinder.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// The test's expectations rest on these values. The drive in bay 1 carries featureFlags 1 and must
// come out as self-encrypting, the one in bay 2 carries extraFlags 64 and must come out as an
// unsupported member, and unitStatus 28 must read as a locked volume. Changing one of them means
// changing the matching check below.
const char* const kHost = R"({"controllers": [{"productId": "VEK RAID 4", "serial": "VK4D00000001", "firmware": "6.00",
    "slot": 1, "transport": "ciss", "driver": "qrdv", "pci": {"vendor": "0xFE57", "device": "0x7A01", "subvendor": "0xFE57",
    "subdevice": "0x401E", "address": "0000:21:00.0"}, "identify": {"yetMoreFlags": 5242880, "evenMoreFlags": 2147483648, "fixedLength": 512,
    "totalLength": 1024},
    "featurePages": [{"page": 6, "subpage": 1, "data": "001000"}],
    "enclosures": [{"port": "1I", "box": 1, "bays": 4}],
    "drives": [{"port": "1I", "box": 1, "bay": 1, "interface": "SAS", "blocks": 1172123568, "serial": "HD1D0001",
                "options": {"featureFlags": 1}},
               {"port": "1I", "box": 1, "bay": 2, "interface": "SAS", "blocks": 1172123568, "serial": "HD1D0002",
                "options": {"extraFlags": 64}}],
    "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"],
                "logicalDrives": [{"number": 1, "raid": "1", "blocks": 1172000000, "unitStatus": 28}]}]}]})";

class HealthAttributes : public TempDirTest {
protected:
    // Scenario() is static because it runs while the members are still being built. The scenario
    // goes into sim here, and nothing is discovered until SetUp.
    HealthAttributes() : sim(Scenario()) {}
    static Sim::Scenario Scenario() {
        Sim::Scenario s;
        std::string error;
        // An ASSERT cannot be used in a function that returns a value, so a parse error is
        // recorded as a failure and the half-filled scenario is still returned.
        EXPECT_TRUE(Sim::Scenario::Parse(kHost, s, error)) << error;
        return s;
    }
    void SetUp() override {
        TempDirTest::SetUp();
        // The simulated host has to be in place before the tree is built, because enumeration
        // reads its devices from it.
        sim.Install();
        root = DiscoveryTree::reenumeratedRoot();
    }
    DevicePtr find(const char* name, const std::string& value) { return Schema::findFirstDown(root, name, value); }
    // The drive in a bay of box 1.
    DevicePtr bay(const std::string& number) {
        // Type and bay number are the whole search; port and box are not compared. That is enough
        // here because kHost has a single box, so a bay number names one drive.
        Core::DeviceFinder finder(root);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                            PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(PD::ATTR_NAME_BAY, number));
        Core::DeviceList found;
        finder.find(found, Core::DeviceFinder::DOWN);
        // An empty pointer stands for no match, so the test asserts on get() before it uses a
        // drive.
        return found.empty() ? DevicePtr() : *found.begin();
    }

    Sim::Host sim;
    DevicePtr root;
};

TEST_F(HealthAttributes, SedFeatureUnsupportedMemberAndLockedVolume) {
    DevicePtr sed = bay("1");
    DevicePtr member = bay("2");
    ASSERT_TRUE(sed.get() && member.get());
    DevicePtr controller = find(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    ASSERT_TRUE(controller.get());
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SED_INFO_SUPPORTED));
    // The extended identify structure carries the slot in its own field.
    EXPECT_EQ("1", controller->getValueFor(AC::ATTR_NAME_SLOT));
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_FEATURE_SED_TRUE, sed->getValueFor(PD::ATTR_NAME_DRIVE_FEATURE_SED));
    // Bay 2 has no featureFlags in its options. The attribute must then be missing altogether, not
    // present with a false value.
    EXPECT_FALSE(member->hasAttribute(PD::ATTR_NAME_DRIVE_FEATURE_SED));
    EXPECT_EQ(PD::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE, member->getValueFor(PD::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER));
    DevicePtr volume = find(Interface::ZELTMod::Device::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    ASSERT_TRUE(volume.get());
    EXPECT_EQ("ATTR_VALUE_STATUS_SED_LOCKED", volume->getValueFor(LD::ATTR_NAME_STATUS));
}

} // namespace
