#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/ControllerSupport.h"
#include "command/StorageAdapterIterator.h"
#include "foundation/Zip.h"
#include "storage/operations/root/WriteAllowedControllerDiscovery.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace D = Interface::SysMod::Discovery;
using Operations::WriteAllowedControllerDiscovery;
typedef WriteAllowedControllerDiscovery Admission;

const std::string MDL = "ATTR_VALUE_CONTROLLER_NAME_MDL";

class SupportedControllers : public ::testing::Test {
protected:
    void SetUp() override {
        Core::OperationList& operations = DeviceOperationRegistry<Schema::ModRoot>::sm_operations;
        operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteAllowedControllerDiscovery()));
        root = Schema::ModRoot::Create();
        root->RefreshOperations(); // offers the write operations at the next look-up
    }
    void TearDown() override {
        DeviceOperationRegistry<Schema::ModRoot>::sm_operations.clear();
        Admission::SetMask(MR::ATTR_VALUE_MASK_TYPE_DISABLED, {});
    }
    Schema::DevicePtr root;
};

TEST_F(SupportedControllers, ListIsFixedData) {
    std::string keys;
    std::set<std::string> distinct;
    for (unsigned int i = 0; i < VEKCOMMON::SupportedControllerCount; ++i) {
        keys += (i ? "\n" : "") + std::string(VEKCOMMON::SupportedControllerNames[i]);
        distinct.insert(VEKCOMMON::SupportedControllerNames[i]);
    }
    EXPECT_EQ(282u, VEKCOMMON::SupportedControllerCount);
    EXPECT_EQ(282u, distinct.size());
    EXPECT_EQ(0xC75BE16Du, Common::Compression::GenerateChecksum(reinterpret_cast<unsigned char*>(&keys[0]), keys.size()));
}

TEST_F(SupportedControllers, MaskAdmitsExactlyTheSupportedModels) {
    ASSERT_TRUE(root->hasOperation(MR::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY));
    VEKCOMMON::EnableSupportedControllers(root);
    VEKCOMMON::EnableSupportedControllers(root); // a second call leaves the same state
    EXPECT_EQ(MR::ATTR_VALUE_MASK_TYPE_ENABLED, Admission::s_maskType);
    EXPECT_EQ(282u, Admission::s_controllerMaskList.size());

    std::set<std::string> tableNames;
    for (const Admission::sControllerMap* row = Admission::staticControllerMap; row->vendorID != 0; ++row) {
        tableNames.insert(row->controllerName);
        EXPECT_TRUE(Admission::isControllerEnabled(row->controllerName)) << row->controllerName;
    }
    const int excludedNumbers[] = {1, 2, 3, 4, 33, 48, 54, 56, 61, 74, 84, 92, 100, 101, 102, 103, 105, 113};
    std::set<std::string> excluded;
    for (int n : excludedNumbers) {
        char name[64];
        std::snprintf(name, sizeof(name), "ATTR_VALUE_CONTROLLER_NAME_MDL%03d", n);
        excluded.insert(name);
        EXPECT_FALSE(Admission::isControllerEnabled(name)) << name;
    }
    Admission::controllerIDTostring("", "");
    unsigned int olderAdmitted = 0;
    for (Common::map<std::string, std::string>::const_iterator i = Admission::s_ControllerNameToOEMID.begin();
         i != Admission::s_ControllerNameToOEMID.end(); ++i) {
        if (tableNames.count(i->first))
            continue;
        const bool admitted = Admission::isControllerEnabled(i->first);
        EXPECT_NE(admitted, excluded.count(i->first) == 1) << i->first;
        olderAdmitted += admitted;
    }
    EXPECT_EQ(66u, olderAdmitted);
    for (const std::string& never : {MDL + "190", MDL + "205"})
        EXPECT_TRUE(Admission::isControllerEnabled(never)) << never;
    for (const std::string& refused : {std::string("ATTR_VALUE_CONTROLLER_NAME_GENERIC"), MDL + "104", MDL + "262",
                                       std::string("attr_value_controller_name_mdl120"), MDL + "1200"})
        EXPECT_FALSE(Admission::isControllerEnabled(refused)) << refused;
    EXPECT_TRUE(Admission::isControllerEnabled("ATTR_NAME_CONTROLLER_NAME_TEVRIN_HD_FVB"));

    // Adapter discovery takes the simulator's board as an array controller and
    // an excluded older model only as an unlisted adapter.
    D::StorageAdapterDriverWhiteList.insert(D::StorageAdapterDriverMap::value_type("qrdv", D::EnStorageAdapterType(0)));
    struct Case {
        const char* pci;
        const char* subsystem;
        int type;
    } adapters[] = {{"FE577A01", "FE580101", 0}, {"FE577A09", "FE574001", 9}};
    for (const Case& c : adapters) {
        std::string fields[28];
        fields[0] = c.pci;
        fields[1] = c.subsystem;
        fields[4] = "/dev/qrdv0";
        fields[11] = "qrdv";
        D::EnStorageAdapterType type = D::EnStorageAdapterType(-1);
        StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
        EXPECT_TRUE(predicate.CanDiscoverStorageAdapter(fields, type));
        EXPECT_EQ(c.type, static_cast<int>(type)) << c.subsystem;
    }
    D::StorageAdapterDriverWhiteList.clear();
}

TEST_F(SupportedControllers, DevicesWithoutTheOperationChangeNothing) {
    Schema::DevicePtr controller = TestKinds::plain("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:1");
    root->receive(controller);
    controller->RefreshOperations();
    VEKCOMMON::EnableSupportedControllers(controller);
    VEKCOMMON::EnableSupportedControllers(Schema::DevicePtr());
    DeviceOperationRegistry<Schema::ModRoot>::sm_operations.clear();
    Schema::DevicePtr bare = Schema::ModRoot::Create();
    bare->RefreshOperations();
    VEKCOMMON::EnableSupportedControllers(bare);
    EXPECT_EQ(MR::ATTR_VALUE_MASK_TYPE_DISABLED, Admission::s_maskType);
    EXPECT_EQ(0u, Admission::s_controllerMaskList.size());
    EXPECT_TRUE(Admission::isControllerEnabled(MDL + "001"));
}

} // namespace
