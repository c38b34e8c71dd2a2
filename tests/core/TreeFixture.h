#ifndef VEK_TESTS_CORE_TREEFIXTURE_H
#define VEK_TESTS_CORE_TREEFIXTURE_H

// Small device kinds for the finder, dump and event tests: a node kind with
// an identity text, and a root kind that finds its own owning pointer.

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistry.h"
#include "foundation/Cloneable.h"

namespace TreeFixture {

inline constexpr const char* NODE_TYPE = "ATTR_VALUE_TYPE_TEST_NODE";

inline Core::Attribute attr(const std::string& name, const Core::AttributeValue& value) {
    return Core::Attribute(name, value);
}

class Node : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Node>,
             public Core::OperationRegistry {
public:
    explicit Node(const std::string& id, const std::string& type = NODE_TYPE,
                  Core::OperationList* registry = &noOperations())
        : m_id(id), m_registry(registry) {
        Receive(attr(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(type)));
    }

    bool operator==(const Core::Device& other) const override {
        const Node* node = dynamic_cast<const Node*>(&other);
        return node != nullptr && node->m_id == m_id;
    }

    Core::OperationReturn performImpl(Core::VisitorDevice&) override {
        return Core::OperationReturn("ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
    }

    // A rediscovered node takes the fresh attributes only.
    void UpdateWith(Common::shared_ptr<Core::Device> fresh) override {
        if (dynamic_cast<Node*>(fresh.get()) != nullptr) Clear();
    }

    // The node's operations are those of the list it was made with.
    Core::OperationList::iterator beginRegisteredOperation() const override { return m_registry->begin(); }
    Core::OperationList::iterator endRegisteredOperation() const override { return m_registry->end(); }
    void RegisterOperation(Common::shared_ptr<Core::DeviceOperation> operation) override {
        m_registry->push_back(operation);
    }

    static Core::OperationList& noOperations() {
        static Core::OperationList list;
        return list;
    }

    std::string id() const { return m_id; }

protected:
    std::string toStringImpl() const override { return m_id; }

private:
    std::string m_id;
    Core::OperationList* m_registry;
};

inline Common::shared_ptr<Core::Device> node(const std::string& id, const std::string& type = NODE_TYPE) {
    return Common::shared_ptr<Core::Device>(new Node(id, type));
}

// A root: without a parent it still finds its own owning pointer. Every
// root (clones included) is owned by a list that a test empties at its end.
class Root : public Node {
public:
    explicit Root(const std::string& id, Core::OperationList* registry = &noOperations())
        : Node(id, Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, registry), m_self(nullptr) {}
    Root(const Root& other) : Node(other), m_self(nullptr) {}

    static Common::shared_ptr<Core::Device> make(const std::string& id,
                                                 Core::OperationList* registry = &noOperations()) {
        return own(new Root(id, registry));
    }

    Common::shared_ptr<Core::Device> getDevicePtr() const override {
        if (hasParent()) return Node::getDevicePtr();
        return m_self != nullptr ? *m_self : Common::shared_ptr<Core::Device>();
    }

    Common::shared_ptr<Core::Device> cloneImpl() const override { return own(new Root(*this)); }

    // Drops every root made so far (and so their trees).
    static void releaseAll() {
        Common::list<Common::shared_ptr<Core::Device> > dropped;
        {
            std::lock_guard<std::mutex> lock(ownersMutex());
            dropped = owners();
            owners().clear();
        }
    }

private:
    static Common::shared_ptr<Core::Device> own(Root* root) {
        std::lock_guard<std::mutex> lock(ownersMutex());
        owners().push_back(Common::shared_ptr<Core::Device>(root));
        root->m_self = &owners().back();
        return owners().back();
    }
    static Common::list<Common::shared_ptr<Core::Device> >& owners() {
        static Common::list<Common::shared_ptr<Core::Device> > list;
        return list;
    }
    static std::mutex& ownersMutex() {
        static std::mutex m;
        return m;
    }

    const Common::shared_ptr<Core::Device>* m_self;
};

// An event as "QUALIFIER id", with " name old>new" for an attribute change.
inline std::string eventLine(const Core::AttributeSource& event) {
    std::string q = event.getValueFor("ATTR_NAME_EVENT_QUALIFIER");
    q = q.substr(std::string("ATTR_VALUE_EVENT_QUALIFIER_").size());
    std::string line = q + " " + event.getValueFor("ATTR_NAME_UNIQUE_ID");
    if (event.hasAttribute("ATTR_NAME_ATTR_NAME"))
        line += " " + event.getValueFor("ATTR_NAME_ATTR_NAME") + " " + event.getValueFor("ATTR_NAME_OLD_VALUE") +
                ">" + event.getValueFor("ATTR_NAME_NEW_VALUE");
    return line;
}

// Drops the roots a test made.
class TreeTest : public ::testing::Test {
protected:
    void TearDown() override { Root::releaseAll(); }
};

} // namespace TreeFixture

#endif
