#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/operations/root/WriteStorageReenumerate.h"
#include "storage/registration/KindTypes.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/SchemaDevice.h"

namespace {

namespace SM = Interface::StorageMod;
namespace DV = Interface::StorageMod::Device;
typedef Core::DeviceOperation Op;
typedef std::pair<std::string, std::string> Child;  // (type, text)

using namespace Registration::Kinds;

// What each (device, discovery) reports, what ran, and what fails.
std::map<std::pair<std::string, std::string>, std::vector<Child> > topology;
std::vector<std::string> journal;
std::set<std::string> failing;  // "operation@device"

VEK_SCHEMA_VISITOR(Node)

// A deletable device of a chosen type; all nodes share one operation list.
class Node : public Schema::SchemaDevice<Node, VisitorNode>, public DeviceOperationRegistry<Node> {
public:
    Node(const std::string& type, const std::string& text) : m_text(text) { publishType(type.c_str()); }
    std::string toStringImpl() const override { return m_text; }
    bool operator==(const Core::Device& other) const override {
        const Node* same = sameKind(other);
        return same != nullptr && same->m_text == m_text;
    }
    void Set(const std::string& name, const std::string& value) { Receive(Core::Attribute(name, Core::AttributeValue(value))); }

private:
    std::string m_text;
};

// Reports the scripted children of the device and journals its run.
class Scripted : public Op {
public:
    Scripted(const std::string& name, unsigned int type, EnTypeModifier modifier) : Op(modifier), m_name(name), m_type(type) {}
    Core::OperationReturn visit(Core::Device& device) override {
        const std::string key = m_name + "@" + device.toString();
        journal.push_back(key);
        Schema::DevicePtr self = device.getDevicePtr();
        for (const Child& c : topology[std::make_pair(device.toString(), m_name)])
            publish(*self, Schema::DevicePtr(new Node(c.first, c.second)));
        return failing.count(key) ? Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE") : Core::OperationReturn();
    }

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return m_type; }

private:
    std::string m_name;
    unsigned int m_type;
};

void install() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Core::OperationList& list = DeviceOperationRegistry<Node>::sm_operations;
    list.push_back(Common::shared_ptr<Op>(new Scripted("OPERATION_READ_NODE", Op::TYPE_READ, Op::TYPE_MODIFIER_DEFAULT)));
    for (const char* name : {"OPERATION_DISCOVER_ARRAYS", "OPERATION_DISCOVER_PHYSICAL_DRIVES", "OPERATION_DISCOVER_LOGICAL_DRIVES"})
        list.push_back(Common::shared_ptr<Op>(new Scripted(name, Op::TYPE_DISCOVER, Op::TYPE_MODIFIER_DEFAULT)));
    // Offered on every node, so that the physical scope can perform it by name.
    list.push_back(
        Common::shared_ptr<Op>(new Scripted("OPERATION_DISCOVER_STORAGE_ENCLOSURES", Op::TYPE_WRITE, Op::TYPE_MODIFIER_DEFAULT)));
}

class StorageReenumerate : public ::testing::Test {
protected:
    void SetUp() override {
        install();
        topology.clear();
        journal.clear();
        failing.clear();
        // A controller with drives D1 and D2, enclosure E1 and array A with
        // logical drives L1 and L2.
        topology[{"C", "OPERATION_DISCOVER_PHYSICAL_DRIVES"}] = {{PD, "D1"}, {PD, "D2"}};
        topology[{"C", "OPERATION_DISCOVER_ARRAYS"}] = {{ARR, "A"}};
        topology[{"A", "OPERATION_DISCOVER_LOGICAL_DRIVES"}] = {{LD, "L1"}, {LD, "L2"}};
        topology[{"C", "OPERATION_DISCOVER_STORAGE_ENCLOSURES"}] = {{ENCL, "E1"}};
        root = Schema::ModRoot::Create();
        controller = Schema::DevicePtr(new Node(CTRL, "C"));
        static_cast<Node&>(*controller).Set(SM::ArrayController::ATTR_NAME_STATUS, SM::ArrayController::ATTR_VALUE_STATUS_OK);
        root->receive(controller);
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
        ASSERT_TRUE(controller->hasOperation("OPERATION_DISCOVER_STORAGE_ENCLOSURES"));
        controller->perform(controller->getOperation("OPERATION_DISCOVER_STORAGE_ENCLOSURES"));
        journal.clear();
    }

    std::string perform(Schema::DevicePtr device, const char* scope) {
        Common::shared_ptr<Op> op(new Operations::WriteStorageReenumerate());
        if (scope)
            op->SetArgument(Op::Argument(Op::ACTION_SET,
                                         Op::NamedValue(DV::ATTR_NAME_REENUMERATE_TYPE, Core::AttributeValue(std::string(scope)))));
        return device->perform(op).getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS);
    }
    std::vector<std::string> children(Schema::DevicePtr device) {
        std::vector<std::string> names;
        for (Core::DeviceList::iterator c = device->beginChild(); c != device->endChild(); ++c)
            names.push_back((*c)->toString());
        std::sort(names.begin(), names.end());
        return names;
    }
    Schema::DevicePtr child(Schema::DevicePtr device, const std::string& text) {
        for (Core::DeviceList::iterator c = device->beginChild(); c != device->endChild(); ++c)
            if ((*c)->toString() == text)
                return *c;
        return Schema::DevicePtr();
    }
    bool ran(const std::string& entry) { return std::find(journal.begin(), journal.end(), entry) != journal.end(); }

    Schema::DevicePtr root, controller;
};

} // namespace

TEST_F(StorageReenumerate, ScopesOnAPulledDriveAndAChangedArray) {
    struct Case {
        const char* scope;
        std::vector<std::string> controllerChildren;
        bool drivesRediscovered;
    } cases[] = {
        {DV::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL, {"A", "B", "D1", "D2", "E1"}, false},
        {nullptr, {"A", "B", "D1"}, true},
        {DV::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT, {"A", "B", "D1"}, true},
        {"attr_value_reenumerate_type_logical", {"A", "B", "D1"}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // D2 pulled, L2 gone, L3 and array B new.
        topology[{"C", "OPERATION_DISCOVER_PHYSICAL_DRIVES"}] = {{PD, "D1"}};
        topology[{"C", "OPERATION_DISCOVER_ARRAYS"}] = {{ARR, "A"}, {ARR, "B"}};
        topology[{"A", "OPERATION_DISCOVER_LOGICAL_DRIVES"}] = {{LD, "L1"}, {LD, "L3"}};
        const std::string label = c.scope ? c.scope : "(none)";
        EXPECT_EQ(perform(controller, c.scope), "ATTR_VALUE_STATUS_SUCCESS") << label;
        EXPECT_EQ(children(controller), c.controllerChildren) << label;
        EXPECT_EQ(children(child(controller, "A")), (std::vector<std::string>{"L1", "L3"})) << label;
        EXPECT_EQ(ran("OPERATION_DISCOVER_PHYSICAL_DRIVES@C"), c.drivesRediscovered) << label;
        // Children of the controller are read even in the logical scope.
        EXPECT_TRUE(ran("OPERATION_READ_NODE@D1")) << label;
    }
}

TEST_F(StorageReenumerate, AFailedReturnFailsTheScope) {
    failing.insert("OPERATION_READ_NODE@L1");
    EXPECT_EQ(perform(controller, DV::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL), "ATTR_VALUE_STATUS_FAILURE");
    SetUp();
    failing.insert("OPERATION_READ_NODE@D1");
    EXPECT_EQ(perform(controller, nullptr), "ATTR_VALUE_STATUS_FAILURE");
}

TEST_F(StorageReenumerate, PhysicalScope) {
    // Success: the controller refreshed, the enclosures rediscovered and re-enumerated.
    topology[{"C", "OPERATION_DISCOVER_STORAGE_ENCLOSURES"}] = {{ENCL, "E1"}, {ENCL, "E2"}};
    EXPECT_EQ(perform(controller, DV::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL), "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_TRUE(ran("OPERATION_READ_NODE@C"));
    EXPECT_FALSE(ran("OPERATION_DISCOVER_PHYSICAL_DRIVES@C"));
    EXPECT_TRUE(ran("OPERATION_READ_NODE@E1"));
    EXPECT_TRUE(ran("OPERATION_READ_NODE@E2"));

    // A failing first enclosure: the second is still re-enumerated.
    journal.clear();
    failing.insert("OPERATION_READ_NODE@E1");
    EXPECT_EQ(perform(controller, DV::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_TRUE(ran("OPERATION_READ_NODE@E2"));

    // A failing discovery stops before any enclosure.
    journal.clear();
    failing.clear();
    failing.insert("OPERATION_DISCOVER_STORAGE_ENCLOSURES@C");
    EXPECT_EQ(perform(controller, DV::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_FALSE(ran("OPERATION_READ_NODE@E1"));
    EXPECT_FALSE(ran("OPERATION_READ_NODE@E2"));

    // A failing refresh: the rebuild still runs in full.
    journal.clear();
    failing.clear();
    failing.insert("OPERATION_READ_NODE@C");
    EXPECT_EQ(perform(controller, DV::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_TRUE(ran("OPERATION_DISCOVER_STORAGE_ENCLOSURES@C"));
    EXPECT_TRUE(ran("OPERATION_READ_NODE@E2"));
}

TEST_F(StorageReenumerate, RebuildWithoutTheDiscoveryReenumeratesTheEnclosuresBelow) {
    Operations::WriteStorageReenumerate op;
    EXPECT_TRUE(op.rebuild(controller, ENCL, "OPERATION_NOT_OFFERED"));
    EXPECT_FALSE(ran("OPERATION_DISCOVER_STORAGE_ENCLOSURES@C"));
    EXPECT_TRUE(ran("OPERATION_READ_NODE@E1"));
    EXPECT_TRUE(op.rebuild(child(controller, "D1"), ENCL, "OPERATION_NOT_OFFERED"));
    EXPECT_TRUE(isListOK(Common::list<Core::OperationReturn>()));
}

TEST_F(StorageReenumerate, FilterAndCapability) {
    Operations::WriteStorageReenumerate op;
    Node& node = static_cast<Node&>(*controller);
    const char* const REASON = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    struct Case {
        const char* status;
        bool available;
    } cases[] = {{"ATTR_VALUE_STATUS_OK", true}, {"ATTR_VALUE_STATUS_NOT_OK", false}, {"attr_value_status_ok", false}, {nullptr, false}};
    for (const Case& c : cases) {
        node.Clear(SM::ArrayController::ATTR_NAME_STATUS);
        if (c.status)
            node.Set(SM::ArrayController::ATTR_NAME_STATUS, c.status);
        // Judged on a device below the controller too.
        for (Schema::DevicePtr device : {controller, child(controller, "D1")}) {
            const Core::FilterReturn verdict = op.pFilter()->apply(device);
            EXPECT_EQ(bool(verdict), c.available) << (c.status ? c.status : "(none)");
            EXPECT_EQ(verdict.getValueFor(REASON), c.available ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK");
            EXPECT_EQ(verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT),
                      c.available ? "" : "Controller attr ATTR_NAME_STATUS is not OK");
        }
    }
    EXPECT_FALSE(op.pFilter()->apply(root));

    EXPECT_EQ((*op.getCapabilityPtr(controller)->beginChild())->size(), 3u);
    Common::shared_ptr<Core::Capability> drive = *op.getCapabilityPtr(child(controller, "D1"))->beginChild();
    ASSERT_EQ(drive->size(), 1u);
    EXPECT_TRUE(drive->findInstanceAttribute(DV::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT).get());
}
