#ifndef VEK_TESTS_BROWSING_OPERATIONCATALOGUETREE_H
#define VEK_TESTS_BROWSING_OPERATIONCATALOGUETREE_H

// The built tree of BrowsingTree with test operations of the names the
// operation catalogues look at. A device offers an operation when it
// carries the operation's name as an attribute "offered"; a test gives an
// operation on a device the capability it should show.

#include <map>

#include "browsing/operations/SALOperationAPI.h"
#include "core/Capability.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/browsing/TestKindOperations.h"

namespace OperationCatalogueTree {

using namespace BrowsingTree;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// Capabilities by operation name and device id; an empty one otherwise.
inline std::map<std::string, CapabilityPtr>& capabilities() {
    static std::map<std::string, CapabilityPtr> table;
    return table;
}

class Capable : public Recording {
public:
    using Recording::Recording;
    CapabilityPtr getCapabilityPtr(Common::shared_ptr<Core::Device> device) override {
        std::map<std::string, CapabilityPtr>::iterator found = capabilities().find(name() + " " + id(*device));
        return found == capabilities().end() ? CapabilityPtr(new Core::Capability()) : found->second;
    }
    static std::string id(const Core::Device& device) {
        return device.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    }
};

inline const char* const kWrites[] = {
    "OPERATION_WRITE_SET_PORT_MODE", "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", "OPERATION_WRITE_SET_HBA_MODE",
    "OPERATION_WRITE_SET_PORT_PHY_LIMIT", "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL",
    "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "OPERATION_WRITE_RECOVER_CACHE_MODULE",
    "OPERATION_WRITE_CREATE_CACHING_ARRAY", "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
    "OPERATION_WRITE_SET_ENCRYPTION_LOGIN", "OPERATION_WRITE_RESET_CONTROLLER", "OPERATION_WRITE_CLEAR_CONFIGURATION",
    "OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY", "OPERATION_WRITE_EXPAND_ARRAY",
    "OPERATION_WRITE_MOVE_ARRAY", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
    "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION", "OPERATION_WRITE_ERASE_DRIVE",
    "OPERATION_WRITE_STOP_DRIVE_ERASE", "OPERATION_WRITE_ENABLE_ERASED_DRIVE", "OPERATION_WRITE_HEAL_ARRAY"};
inline const char* const kReads[] = {"OPERATION_READ_STORAGE_SYSTEM_INFO", "OPERATION_READ_SCSI_COMMAND",
                                     "OPERATION_READ_DEBUG_LOG", "OPERATION_READ_PMS_DATA"};

class Catalogue : public Tree {
protected:
    void SetUp() override {
        process();
        for (const char* name : kWrites)
            standIns.add(new Capable(name, Core::DeviceOperation::TYPE_WRITE));
        for (const char* name : kReads)
            standIns.add(new Capable(name, Core::DeviceOperation::TYPE_READ));
        Tree::SetUp();
        capabilities().clear();
    }
    void TearDown() override {
        capabilities().clear();
        SALGlobals.m_selectedDeviceIds.clear();
        Tree::TearDown();
        standIns.removeAll();
    }
    static void set(const DevicePtr& device, const std::string& name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    // The device offers the operations from now on.
    static void offer(const DevicePtr& device, std::initializer_list<const char*> names) {
        for (const char* name : names)
            set(device, name, "offered");
        device->RefreshOperations();
    }
    // Read operations are registered by a re-enumeration only.
    void reenumerate() {
        VEKSAL_PRIVATE::gLastRescanTime = 0;
        manager().Rescan();
        VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable.clear();
    }
    static void withdraw(const DevicePtr& device, const char* name) {
        device->Clear(name);
        device->RefreshOperations();
    }
    static void give(const char* operation, const DevicePtr& device, CapabilityPtr capability) {
        capabilities()[std::string(operation) + " " + id(device)] = capability;
    }
    // The selection of the layer, as the operation API left it.
    static void selectIds(const std::vector<std::string>& ids) {
        SALGlobals.m_selectedDeviceIds.clear();
        for (const std::string& id : ids)
            SALGlobals.m_selectedDeviceIds.push_back(id);
    }
    static std::vector<std::string> names(const Common::vector<VEKSAL::Operation>& operations) {
        std::vector<std::string> out;
        for (const VEKSAL::Operation& operation : operations)
            out.push_back(operation.name);
        return out;
    }
    // An argument node setting the attribute, with one value node per value.
    static CapabilityPtr argument(const std::string& attribute, const std::vector<std::string>& values) {
        CapabilityPtr node(new CapabilityClass(Core::AttributeValue(attribute), Core::AttributeValue(std::string("x")),
                                               Core::AttributeValue(std::string("x")), Core::AttributeValue(std::string("x")),
                                               Core::AttributeValue(std::string("x"))));
        for (const std::string& value : values) {
            CapabilityPtr instance(new CapabilityInstance(Core::AttributeValue(value), false, false));
            instance->Receive(Core::Attribute(attribute, Core::AttributeValue(value)));
            node->Subscribe(instance);
        }
        return node;
    }
    static CapabilityPtr caps(std::initializer_list<CapabilityPtr> children) {
        CapabilityPtr capability(new Core::Capability());
        for (const CapabilityPtr& child : children)
            capability->Subscribe(child);
        return capability;
    }

    TestKindOperations standIns;
};

} // namespace OperationCatalogueTree

#endif
