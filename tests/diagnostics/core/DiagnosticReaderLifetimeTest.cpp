// The end of a diagnostic reader's life: deleting it through any of its
// interfaces frees the one object, the devices it read and its hidden
// member lists are released, and the value formatters outlive it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/payload/TypeProxyFactory.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/diagnostics/DiagnosticTreePrinter.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using DiscoverySim::DevicePtr;
typedef Operations::ReadDeviceDiagnosticInfo Reader;

template <class Base>
std::function<void()> deleteThrough() {
    return [] {
        Base* base = new Reader();
        delete base;
    };
}

// Under ASan a delete through a base without the whole object's
// destructor, or a second free, stops the test.
TEST(DiagnosticReaderLifetime, DeletingThroughAnyInterfaceFreesTheWholeObjectOnce) {
    const std::vector<std::function<void()>> deletes = {
        deleteThrough<Reader>(),
        deleteThrough<Schema::VisitorArray>(),
        deleteThrough<Schema::VisitorArrayController>(),
        deleteThrough<Schema::VisitorExternalArrayController>(),
        deleteThrough<Schema::VisitorDriveCage>(),
        deleteThrough<Schema::VisitorExpander>(),
        deleteThrough<Schema::VisitorHostBusAdapter>(),
        deleteThrough<Schema::VisitorLogicalDrive>(),
        deleteThrough<Schema::VisitorPhysicalDrive>(),
        deleteThrough<Schema::VisitorNonDravinPhysicalDrive>(),
        deleteThrough<Schema::VisitorSEP>(),
        deleteThrough<Schema::VisitorStorageEnclosure>(),
        deleteThrough<Schema::VisitorTapeDrive>(),
        deleteThrough<Core::VisitorDevice>(),
        deleteThrough<Core::AttributePublisher>(),
        deleteThrough<Core::DevicePublisher>(),
        deleteThrough<Core::DeviceOperation>(),
        deleteThrough<Core::AttributeCompositePublisher>(),
    };
    for (const auto& remove : deletes)
        remove();
    // The last shared owner deletes through the operation base.
    Common::shared_ptr<Core::DeviceOperation> owner(new Reader());
    Common::shared_ptr<Core::DeviceOperation> second = owner;
    owner = Common::shared_ptr<Core::DeviceOperation>();
    EXPECT_EQ(1u, second.use_count());
}

class DiagnosticReaderRelease : public DiscoverySim::Test {
protected:
    DiagnosticReaderRelease()
        : DiscoverySim::Test(R"({"controllers": [{"serial": "LT-MAIN", "productId": "VEK RAID 8i", "firmware": "2.10",
            "slot": 1, "driver": "qrdv", "transport": "ciss",
            "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
            "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "LT01"}]}]})") {}
};

TEST_F(DiagnosticReaderRelease, DevicesReadAndHiddenListsBuiltAreReleasedWithTheReader) {
    DiscoverControllers();
    const std::vector<DevicePtr> controllers = Below(root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    ASSERT_EQ(1u, controllers.size());
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controllers[0]));
    const DevicePtr drive = Below(controllers[0], Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE).front();
    const unsigned int held = drive.use_count();
    {
        Common::shared_ptr<Core::DeviceOperation> reader(new Reader());
        ASSERT_TRUE(drive->perform(reader));
        // Builds the hidden list of the drive's controller and of no controller.
        Reader& direct = dynamic_cast<Reader&>(*reader);
        EXPECT_TRUE(direct.IsInBlacklist("CONTROLLER_PARAMETERS", "sVELMPassword", drive));
        EXPECT_TRUE(direct.IsInBlacklist("CONTROLLER_PARAMETERS", "sVELMPassword", DevicePtr()));
        EXPECT_EQ(held, drive.use_count()) << "the visit keeps no reference";
    }
    EXPECT_EQ(held, drive.use_count());
}

TEST(DiagnosticReaderFormatters, StayRegisteredAfterTheLastReaderAndAreNotRegisteredAgain) {
    { Reader first; }
    TypeProxyFactory factory;
    const char* const kTypes[] = {"BYTE", "WORD", "DWORD", "QWORD", "BYTE []", "WORD []", "DWORD []", "QWORD []",
                                  "char", "char []", "RESERVED", "RESERVED []"};
    std::vector<Common::shared_ptr<TypeProxy>> registered;
    for (const char* type : kTypes) {
        registered.push_back(factory.find(type));
        EXPECT_TRUE(registered.back().get() != nullptr) << type;
    }
    { Reader later; }
    for (std::size_t i = 0; i < registered.size(); ++i)
        EXPECT_EQ(registered[i].get(), factory.find(kTypes[i]).get()) << kTypes[i];
}

} // namespace
