#ifndef VEK_TESTS_CLI_FACADEFIXTURES_H
#define VEK_TESTS_CLI_FACADEFIXTURES_H

// Hand-built trees for the keyword facade: associations between devices,
// devices that offer a test operation with a chosen capability tree and
// answer, capability nodes, and a facade whose printing a test reads.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cli/console/CError.h"
#include "cli/facade/CMFacade.h"
#include "core/Capability.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "foundation/OutputStream.h"
#include "tests/common/DeviceFixtures.h"

namespace FacadeFixtures {

using namespace DeviceFixtures;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
namespace Caps = Interface::ZELTMod::Capability;

// The device holds the association of that name with the members, in order.
inline void associate(const DevicePtr& device, const std::string& name, std::initializer_list<DevicePtr> members) {
    Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(name));
    for (const DevicePtr& member : members)
        association->receive(member);
    device->receive(association);
}

// A write operation of a fixed name with a fixed capability tree.
class NamedOperation : public Core::DeviceOperation {
public:
    NamedOperation(const std::string& name, CapabilityPtr tree)
        : DeviceOperation(TYPE_MODIFIER_NONE), m_name(name), m_tree(tree) {}

    CapabilityPtr getCapabilityPtr(Common::shared_ptr<Core::Device>) override { return m_tree; }

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }

private:
    std::string m_name;
    CapabilityPtr m_tree;
};

// An operation that answers a fixed status and counts its runs.
class StubOperation : public NamedOperation {
public:
    StubOperation(const std::string& name, CapabilityPtr tree, const std::string& status)
        : NamedOperation(name, tree), m_status(status) {}

    Core::OperationReturn visit(Core::Device&) override {
        ++runs;
        return Core::OperationReturn(m_status);
    }

    int runs = 0;

private:
    std::string m_status;
};

typedef Common::shared_ptr<StubOperation> StubPtr;

// A stand-in that offers one operation object.
class OfferingDevice : public DeviceFixtures::Device {
public:
    OfferingDevice(const std::string& type, StubPtr operation)
        : DeviceFixtures::Device(type, type + ":offering"), m_operation(operation) {}

    bool hasOperation(const std::string& name) override { return m_operation && m_operation->name() == name; }
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) override {
        return hasOperation(name) ? m_operation : Common::shared_ptr<Core::DeviceOperation>();
    }

private:
    StubPtr m_operation;
};

inline StubPtr stub(const std::string& name, CapabilityPtr tree = CapabilityPtr(new Core::Capability()),
                    const std::string& status = Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS) {
    return StubPtr(new StubOperation(name, tree, status));
}

inline DevicePtr offering(const std::string& type, StubPtr operation, const Attributes& attributes = {},
                          const DevicePtr& parent = DevicePtr()) {
    DevicePtr device(new OfferingDevice(type, operation));
    for (const auto& attribute : attributes)
        set(device, attribute.first, attribute.second);
    if (parent)
        parent->receive(device);
    return device;
}

// Capability nodes. A class takes its instances through Subscribe, so each
// instance holds its value under the class's attribute name.
inline CapabilityPtr capRoot() { return CapabilityPtr(new Core::Capability()); }

inline CapabilityPtr classOf(const std::string& attribute, bool open = false, const Attributes& extra = {}) {
    CapabilityPtr node(new CapabilityClass(
        Core::AttributeValue(attribute), Core::AttributeValue(Caps::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(Caps::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(Caps::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(open ? Caps::ATTR_VALUE_INSTANCE_RANGE_OPEN : Caps::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    for (const auto& attribute : extra)
        node->Receive(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
    return node;
}

inline CapabilityPtr instance(const std::string& value, bool isDefault = false, bool isCurrent = false) {
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, isCurrent));
}

inline void set(const CapabilityPtr& node, const std::string& name, const std::string& value) {
    node->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}
using DeviceFixtures::set;

// Adds the child below the parent and returns the child.
inline CapabilityPtr add(const CapabilityPtr& parent, const CapabilityPtr& child) {
    parent->Subscribe(child);
    return child;
}

// The failure block of a failed return that carries no display text.
inline const std::string kGenericFailure =
    "\nError: This command did not complete properly. Please check your configuration \n"
    "       for possible hardware or configuration problems. Use the \"show\" command \n"
    "       on devices to show additional details about the configuration.\n\n";

// A facade on a printer into a buffer; the command's error code starts at 0.
class FacadeTest : public ::testing::Test {
protected:
    FacadeTest() : printer(&out), facade(printer) { CError::m_nErrorCode = 0; }
    ~FacadeTest() override { CError::m_nErrorCode = 0; }

    std::string printed() { return *out.buffer(); }

    Common::OutputStreamToBuffer out;
    CLIPrinter printer;
    CMFacade facade;
};

} // namespace FacadeFixtures

#endif
