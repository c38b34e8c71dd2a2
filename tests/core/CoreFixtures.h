#ifndef VEK_TESTS_CORE_COREFIXTURES_H
#define VEK_TESTS_CORE_COREFIXTURES_H

// Small device kinds, operations and creators that drive the device model in
// tests. Every kind keeps its own static operation list, as the schema does.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Device.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationRegistry.h"
#include "foundation/Containers.h"
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"

namespace Fixture {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

// The order in which operations ran: "operation@device".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// A kind's own operation list.
template <class Kind>
class Registry : public Core::OperationRegistry {
public:
    Core::OperationList::iterator beginRegisteredOperation() const override { return sm_operations.begin(); }
    Core::OperationList::iterator endRegisteredOperation() const override { return sm_operations.end(); }
    void RegisterOperation(Common::shared_ptr<Core::DeviceOperation> operation) override {
        sm_operations.push_back(operation);
    }
    static Core::OperationList sm_operations;
};

template <class Kind>
Core::OperationList Registry<Kind>::sm_operations;

// A device kind identified by its id text. Tag only tells kinds apart.
template <int Tag>
class Kind : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Kind<Tag> >,
             public Registry<Kind<Tag> > {
public:
    explicit Kind(const std::string& id = std::string()) : m_id(id) {}
    Kind(const Kind& other)
        : Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Kind<Tag> >(other), Registry<Kind<Tag> >(other),
          m_id(other.m_id), updates(other.updates) {}

    std::string toStringImpl() const override { return m_id; }
    bool operator==(const Core::Device& other) const override {
        const Kind* same = dynamic_cast<const Kind*>(&other);
        return same != nullptr && same->m_id == m_id;
    }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override {
        return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }
    void UpdateWith(DevicePtr fresh) override {
        if (fresh.get() != nullptr)
            ++updates;
    }

    std::string m_id;
    int updates = 0;
};

typedef Kind<1> Controller;
typedef Kind<2> Drive;
typedef Kind<3> Volume;

// A root that knows its own owning pointer, as the module root does.
class Root : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Root>, public Registry<Root> {
public:
    static DevicePtr make(const std::string& id = "root") {
        Root* root = new Root(id);
        DevicePtr owner(root);
        root->m_self = owner;
        live().push_back(root);
        return owner;
    }
    // Gives every root back to its other owners (call at the end of a test).
    static void releaseAll() {
        std::vector<Root*> roots;
        roots.swap(live());
        for (Root* r : roots) {
            DevicePtr self = r->m_self;
            r->m_self = DevicePtr();
        }
    }

    Root(const Root& other)
        : Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Root>(other), Registry<Root>(other),
          m_id(other.m_id) {}

    std::string toStringImpl() const override { return m_id; }
    bool operator==(const Core::Device& other) const override {
        const Root* same = dynamic_cast<const Root*>(&other);
        return same != nullptr && same->m_id == m_id;
    }
    DevicePtr getDevicePtr() const override { return m_self; }
    DevicePtr cloneImpl() const override {
        Root* copy = new Root(*this);
        DevicePtr owner(copy);
        copy->m_self = owner;
        live().push_back(copy);
        return owner;
    }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override {
        return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }

private:
    explicit Root(const std::string& id) : m_id(id) {}
    static std::vector<Root*>& live() {
        static std::vector<Root*> roots;
        return roots;
    }

    std::string m_id;
    mutable DevicePtr m_self;
};

// A filter whose verdict a test decides.
class ScriptedFilter : public Core::Filter {
public:
    typedef std::function<Core::FilterReturn(DevicePtr)> Rule;
    explicit ScriptedFilter(Rule rule) : m_rule(rule) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override { return m_rule(device); }

private:
    Rule m_rule;
};

// An operation whose name, kind, modifier, visit and filter a test decides.
class ScriptedOperation : public Core::DeviceOperation {
public:
    typedef std::function<Core::OperationReturn(ScriptedOperation&, Core::Device&)> Action;

    ScriptedOperation(const std::string& name, unsigned int type, unsigned int modifier, Action action = Action(),
                      ScriptedFilter::Rule rule = ScriptedFilter::Rule())
        : Core::DeviceOperation(static_cast<EnTypeModifier>(modifier)), m_name(name), m_type(type), m_action(action),
          m_rule(rule) {}
    ~ScriptedOperation() override {}

    Core::OperationReturn visit(Core::Device& device) override {
        journal().push_back(m_name + "@" + device.toString());
        lastContext = getOperationContext();
        return m_action ? m_action(*this, device) : Core::OperationReturn();
    }

    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return m_type; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override {
        if (!m_rule)
            return Core::DeviceOperation::pFilterImpl();
        return Common::shared_ptr<Core::Filter>(new ScriptedFilter(m_rule));
    }

    Common::shared_ptr<Core::OperationContext> lastContext;

private:
    std::string m_name;
    unsigned int m_type;
    Action m_action;
    ScriptedFilter::Rule m_rule;
};

// Makes operations through a function, one new instance per call.
class Creator : public DeviceOperationCreatorBase {
public:
    typedef std::function<OperationPtr()> Make;
    explicit Creator(Make make) : m_make(make) {}
    OperationPtr createOperationPtr() override { return m_make(); }

private:
    Make m_make;
};

inline Common::shared_ptr<DeviceOperationCreatorBase> creator(Creator::Make make) {
    return Common::shared_ptr<DeviceOperationCreatorBase>(new Creator(make));
}

// Attaches a new operation straight to a kind's list.
template <class K>
ScriptedOperation* attach(const std::string& name, unsigned int type, unsigned int modifier,
                          ScriptedOperation::Action action = ScriptedOperation::Action(),
                          ScriptedFilter::Rule rule = ScriptedFilter::Rule()) {
    ScriptedOperation* op = new ScriptedOperation(name, type, modifier, action, rule);
    K::sm_operations.push_back(OperationPtr(op));
    return op;
}

// Captures what the debug log writes at the given levels.
class LogCapture {
public:
    explicit LogCapture(int mask) : m_stream(new Common::OutputStreamToBuffer()) {
        Common::DebugLogger::RegisterDebugOutputStream(mask, Common::shared_ptr<Common::OutputStream>(m_stream));
    }
    ~LogCapture() { Common::DebugLogger::UnRegisterAllDebugOutputStreams(); }

    // The messages without their time stamps, one per line.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        std::string text = *m_stream->buffer();
        std::string::size_type start = 0;
        while (start < text.size()) {
            std::string::size_type end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            std::string::size_type stamp = line.find("] ");
            if (!line.empty() && line[0] == '[' && stamp != std::string::npos)
                line = line.substr(stamp + 2);
            out.push_back(line);
            start = end + 1;
        }
        return out;
    }

private:
    Common::OutputStreamToBuffer* m_stream;
};

// The identity texts of the device's children, in order.
inline std::vector<std::string> childIds(const DevicePtr& device) {
    std::vector<std::string> ids;
    for (Core::DeviceList::iterator i = device->beginChild(); i != device->endChild(); ++i)
        ids.push_back((*i)->toString());
    return ids;
}

// Clears the journal and the kinds' operation lists around each test.
inline void resetKinds() {
    journal().clear();
    Controller::sm_operations.clear();
    Drive::sm_operations.clear();
    Volume::sm_operations.clear();
    Root::sm_operations.clear();
}

// Fresh operation lists for the kinds before each test; the roots a test
// made (and so their trees) are dropped after it.
class KindsTest : public ::testing::Test {
protected:
    void SetUp() override { resetKinds(); }
    void TearDown() override { Root::releaseAll(); }
};

} // namespace Fixture

#endif
