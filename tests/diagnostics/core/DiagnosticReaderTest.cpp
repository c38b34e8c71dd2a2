// The diagnostic reader on a discovered host of two controllers: its root
// node per device, its availability while firmware activates, the drive
// status fields hidden per controller, and device numbers recounted per
// port.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/FilterExtendedDrivemapController.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "tests/diagnostics/DiagnosticTreePrinter.h"
#include "tests/diagnostics/TwoControllersFixture.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;
using DiscoverySim::DevicePtr;
typedef std::vector<std::string> Lines;

class DiagnosticReader : public TwoControllers::Test {
protected:
    // The drive status members the reader shows for the drive.
    Lines Shown(Operations::ReadDeviceDiagnosticInfo& reader, DevicePtr drive) {
        std::vector<unsigned char> status(3072, 0);
        Operations::DiagnosticNode node = DiagnosticTree::Structure("PHYSICAL_DRIVE_STATUS");
        reader.ProcessStructure("PHYSICAL_DRIVE_STATUS", status.data(), 3072, node, drive);
        Lines names;
        const Lines lines = DiagnosticTree::Lines(node);
        for (const char* hideable : kHideable)
            for (const std::string& line : lines)
                if (line.find(std::string("NAME=") + hideable + " ") != std::string::npos)
                    names.push_back(hideable);
        return names;
    }
    static constexpr const char* kHideable[] = {"sEncryptionKeyName", "bEncryptionFlags", "wDriveEncryptionFlags",
                                                "bDriveAuthentication", "bTrivexCarrierAuthentication",
                                                "bTrivexCarrierApplicationVersion",
                                                "bTrivexCarrierBootloaderVersion"};
};

TEST_F(DiagnosticReader, EachDeviceGetsItsRootWithTypeAndUniqueId) {
    const Core::OperationReturn result = Run<Operations::ReadDeviceDiagnosticInfo>(drives[0]);
    ASSERT_TRUE(result);
    const Operations::DiagnosticNode root =
        static_cast<Operations::DiagnosticNode>(result.getPublicValueFor(Tree::ATTR_NAME_DIAGNOSTIC_DATA));
    // The root's own line; the drive's structures follow below it.
    const Lines lines = DiagnosticTree::Lines(root);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("DIAGNOSTIC_DATA ASSOCIATION={UNIQUE_ID=" +
                  drives[0]->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID) +
                  "} TYPE=ATTR_VALUE_TYPE_PHYSICAL_DRIVE",
              lines[0]);
    EXPECT_EQ("OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", Operations::ReadDeviceDiagnosticInfo().name());
}

TEST_F(DiagnosticReader, RefusedOnlyWhileTheControllerActivatesFirmware) {
    Common::shared_ptr<Core::Filter> filter = Operations::ReadDeviceDiagnosticInfo().pFilter();
    EXPECT_TRUE(filter->apply(drives[0]));
    const auto status = [&](const char* value) {
        controllers[0]->Receive(Core::Attribute(AC::ATTR_NAME_OFA_STATUS, Core::AttributeValue(std::string(value))));
    };
    status(AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_TRUE(filter->apply(drives[0]));
    status(AC::ATTR_VALUE_OFA_STATUS_FLUSHING);
    const Core::FilterReturn refused = filter->apply(drives[0]);
    EXPECT_FALSE(refused);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE",
              refused.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
    EXPECT_TRUE(filter->apply(drives[1])) << "the other controller's drive";
}

// One reader serves both controllers' drives: each keeps its own fields.
// A list decided by the first drive decoded would hide the encryption fields
// from a controller that has them, or show them where they mean nothing.
TEST_F(DiagnosticReader, EncryptionFieldsAreNotWronglyHiddenOrShownByWhicheverControllerWasReadFirst) {
    SetTrue(controllers[0], AC::ATTR_NAME_ENCRYPTION_SUPPORTED);
    SetTrue(controllers[0], AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT);
    SetTrue(controllers[1], AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT);
    Operations::ReadDeviceDiagnosticInfo reader;
    const Lines all(std::begin(kHideable), std::end(kHideable));
    EXPECT_EQ(all, Shown(reader, drives[0]));
    EXPECT_EQ(Lines(all.begin() + 3, all.end()), Shown(reader, drives[1]));
    EXPECT_EQ(all, Shown(reader, drives[0])) << "the first controller's list still holds";
    EXPECT_EQ(all, Shown(reader, DevicePtr())) << "no device: nothing hidden";

    Operations::ReadDeviceDiagnosticInfo reversed;
    EXPECT_EQ(Lines(all.begin() + 3, all.end()), Shown(reversed, drives[1]));
    EXPECT_EQ(all, Shown(reversed, drives[0])) << "the encryption controller read second keeps its fields";
}

TEST_F(DiagnosticReader, DeviceNumbersRecountedPerPortOnlyWhereTheControllerSaysSo) {
    EXPECT_EQ(20, Operations::shiftedDeviceNumber(20, drives[0]));
    const auto perPort = [&](const char* p) {
        controllers[0]->Receive(Core::Attribute(AC::ATTR_NAME_DRIVES_PER_PORT, Core::AttributeValue(std::string(p))));
    };
    const struct {
        const char* perPort;
        unsigned short n, shifted;
    } cases[] = {{"8", 9, 10}, {"16", 7, 16}, {"4", 20, 14}, {"8", 6, 6}, {"many", 20, 6}};
    for (const auto& c : cases) {
        perPort(c.perPort);
        EXPECT_EQ(c.shifted, Operations::shiftedDeviceNumber(c.n, drives[0])) << c.perPort << " " << c.n;
    }
    EXPECT_EQ("20", Operations::deviceNumberAssociationBig(20)[PD::ATTR_NAME_DEVICE_NUMBER].text());
    EXPECT_EQ("6", Operations::deviceNumberAssociationSmall(20, drives[0])[PD::ATTR_NAME_DEVICE_NUMBER].text());
    EXPECT_EQ("20", Operations::deviceNumberAssociationSmall(20, drives[1])[PD::ATTR_NAME_DEVICE_NUMBER].text());
}

// The controller at or below: the root judges its first controller, a
// drive finds none (the search does not look upward).
TEST_F(DiagnosticReader, ExtendedDriveMapsAreJudgedOnTheControllerAtOrBelow) {
    const Schema::ArrayController* first = dynamic_cast<const Schema::ArrayController*>(controllers[0].get());
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->extendedDrivemapSupport()) << "the simulated controller reports none";
    FilterExtendedDrivemapController filter;
    EXPECT_FALSE(filter.apply(controllers[0]));
    EXPECT_FALSE(filter.apply(root));
    const Core::FilterReturn below = filter.apply(drives[0]);
    EXPECT_FALSE(below);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED",
              below.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
}

// One of two controllers reads extended drive maps: the one the tree
// lists first, so that the root judges it.
class ExtendedDriveMaps : public DiscoverySim::Test {
protected:
    ExtendedDriveMaps()
        : DiscoverySim::Test(TwoControllers::host(R"("extendedDriveMaps": true, )")) {}
};

TEST_F(ExtendedDriveMaps, AControllerThatReportsThemIsAccepted) {
    DiscoverControllers();
    const std::vector<DevicePtr> controllers = Below(root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    ASSERT_EQ(2u, controllers.size());
    FilterExtendedDrivemapController filter;
    int reporting = 0;
    for (DevicePtr c : controllers) {
        const Schema::ArrayController* controller = dynamic_cast<const Schema::ArrayController*>(c.get());
        ASSERT_TRUE(controller);
        reporting += controller->extendedDrivemapSupport() ? 1 : 0;
        EXPECT_EQ(controller->extendedDrivemapSupport(), static_cast<bool>(filter.apply(c)));
    }
    EXPECT_EQ(1, reporting) << "only the controller whose identify reports them";
    ASSERT_TRUE(dynamic_cast<const Schema::ArrayController&>(*controllers[0]).extendedDrivemapSupport());
    EXPECT_TRUE(filter.apply(root)) << "the root judges its first controller";
}

} // namespace
