#ifndef VEK_TESTS_BROWSING_PORTHANDLERTREE_H
#define VEK_TESTS_BROWSING_PORTHANDLERTREE_H

// A controller of the test kind below the browsing layer's root, with three
// ports and three drives. Stand-in operations carry the names of the port
// and erase operations: offered on a device when it holds the operation's
// name as an attribute with the text "offered", with the capability a test
// gives them, recording each run with its arguments, and answering as the
// device's "<operation>.return" attribute says ("nostatus", "fail",
// "fail:<reason>", "status:<status>"; success otherwise).

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "browsing/operations/SALOperationAPI.h"
#include "browsing/operations/SALOperationHandler.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "foundation/host/Clock.h"
#include "tests/browsing/OperationText.h"
#include "tests/browsing/BrowsingScenarioFixture.h"
#include "tests/browsing/TestKindOperations.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace PortHandlerTree {

typedef Schema::DevicePtr DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

inline const char* const PORT_MODE = "OPERATION_WRITE_SET_PORT_MODE";
inline const char* const PHY_LIMIT = "OPERATION_WRITE_SET_PORT_PHY_LIMIT";
inline const char* const PROTOCOL = "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL";
inline const char* const ERASE = "OPERATION_WRITE_ERASE_DRIVE";
inline const char* const STOP = "OPERATION_WRITE_STOP_DRIVE_ERASE";
inline const char* const ENABLE = "OPERATION_WRITE_ENABLE_ERASED_DRIVE";

// "<operation> <device id>[ <argument>=<value>...]", in order of running.
inline std::vector<std::string>& performed() {
    static std::vector<std::string> log;
    return log;
}

// (device id, operation) -> the capability the operation offers there.
inline std::map<std::string, CapabilityPtr>& capabilities() {
    static std::map<std::string, CapabilityPtr> held;
    return held;
}

// A device whose validity a test takes away with the attribute "gone".
class Fading : public TestKinds::Plain {
public:
    using Plain::Plain;
    bool isValid() const override { return !hasAttribute("gone") && Plain::isValid(); }
};

class Offered : public Core::Filter {
public:
    explicit Offered(const std::string& name) : m_name(name) {}

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (!device->hasAttributeAndIs(m_name, "offered"))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }

private:
    std::string m_name;
};

class Scripted : public Core::DeviceOperation {
public:
    explicit Scripted(const char* name) : Core::DeviceOperation(TYPE_MODIFIER_TOP_DOWN), m_name(name) {}

    CapabilityPtr getCapabilityPtr(Common::shared_ptr<Core::Device> device) override {
        auto found = capabilities().find(key(*device));
        return found != capabilities().end() ? found->second->clone() : CapabilityPtr(new Core::Capability());
    }
    Core::OperationReturn visit(Core::Device& device) override {
        std::string entry = m_name + " " + device.getValueFor("ATTR_NAME_UNIQUE_ID");
        for (ArgumentList::const_iterator i = beginArgument(); i != endArgument(); ++i)
            entry += " " + i->second.first + "=" + i->second.second.text();
        performed().push_back(entry);
        const std::string answer = device.getValueFor(m_name + ".return");
        if (answer == "nostatus") {
            Core::OperationReturn ret;
            ret.Clear("ATTR_NAME_STATUS");
            return ret;
        }
        if (answer.compare(0, 7, "status:") == 0)
            return Core::OperationReturn(answer.substr(7));
        if (answer.compare(0, 4, "fail") != 0)
            return Core::OperationReturn();
        Core::OperationReturn ret("ATTR_VALUE_STATUS_FAILURE");
        if (answer.size() > 5)
            ret.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON", Core::AttributeValue(answer.substr(5))));
        return ret;
    }
    std::string key(const Core::Device& device) const { return device.getValueFor("ATTR_NAME_UNIQUE_ID") + " " + m_name; }

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override { return Common::shared_ptr<Core::Filter>(new Offered(m_name)); }

private:
    std::string m_name;
};

// One offered value: its text and marks.
struct Value {
    const char* text;
    bool current;
    bool isDefault;
};

// A capability root with one argument class of the values; an instance
// may carry classes of its own below it.
inline CapabilityPtr argumentClass(const std::string& argument, const std::vector<Value>& values) {
    CapabilityPtr cls(new CapabilityClass(Core::AttributeValue(argument),
                                          Core::AttributeValue(std::string("ATTR_VALUE_INSTANCE_TYPE_STRING")),
                                          Core::AttributeValue(std::string("ATTR_VALUE_CARDINALITY_SINGLE")),
                                          Core::AttributeValue(std::string("ATTR_VALUE_ACTION_ABSOLUTE")),
                                          Core::AttributeValue(std::string("ATTR_VALUE_INSTANCE_RANGE_CLOSED"))));
    for (const Value& v : values)
        cls->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(std::string(v.text)), v.isDefault, v.current)));
    return cls;
}

inline CapabilityPtr rootOf(std::initializer_list<CapabilityPtr> classes) {
    CapabilityPtr root(new Core::Capability());
    for (const CapabilityPtr& cls : classes)
        root->Subscribe(cls);
    return root;
}

// The instance of the class holding the text.
inline CapabilityPtr instanceOf(const CapabilityPtr& cls, const std::string& argument, const std::string& text) {
    for (auto i = cls->beginChild(); i != cls->endChild(); ++i)
        if ((*i)->getValueFor(argument) == text)
            return *i;
    return CapabilityPtr();
}

// The tree of the host now installed: the simulated clock stepped past the
// rescan interval, whatever an earlier test's host left, and the top level
// enumerated afresh.
inline void enumerateAfresh() {
    Common::Host::clock().SleepMilliseconds(3000);
    VEKSAL_PRIVATE::gLastRescanTime = 0;
    VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable.clear();
    VEKSAL_PRIVATE::SALGlobals.m_deviceManager.Rescan();
    VEKSAL::SALClearDeviceSelection(false);
}

using BrowsingScenarioFixture::pairs;

class Tree : public BrowsingScenarioFixture::Fixture {
protected:
    void SetUp() override {
        BrowsingScenarioFixture::Fixture::SetUp();
        for (const char* name : {PORT_MODE, PHY_LIMIT, PROTOCOL, ERASE, STOP, ENABLE})
            standIns.add(new Scripted(name));
        VEKSAL::SALCancelOperation();
        performed().clear();
        capabilities().clear();
        const std::string tag = "-" + std::to_string(::getpid());
        controller = add(manager().root(), "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:ports" + tag);
        for (const char* id : {"1I", "2I", "3I"}) {
            DevicePtr port = add(controller, "ATTR_VALUE_TYPE_PORT", std::string("PT:") + id + tag);
            set(port, "ATTR_NAME_PORT_ID", id);
            set(port, "ATTR_NAME_PORT_NAME", std::string("Port ") + id);
            ports.push_back(port);
        }
        adapter = add(manager().root(), "ATTR_VALUE_TYPE_HBA", "HBA:ports" + tag);
        for (const char* id : {"PD:E1", "PD:E2", "PD:E3"})
            drives.push_back(add(controller, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", id + tag));
        VEKSAL_PRIVATE::gLastRescanTime = 0;
        manager().Rescan();
        VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable.clear();
        selectController();
    }
    void TearDown() override {
        BrowsingScenarioFixture::Fixture::TearDown();
        manager().root()->clear(controller);
        manager().root()->clear(adapter);
        capabilities().clear();
        standIns.removeAll();
    }

    static DevicePtr add(const DevicePtr& parent, const char* type, const std::string& text) {
        DevicePtr device(new Fading(type, text));
        parent->receive(device);
        return device;
    }
    static void set(const DevicePtr& device, const std::string& name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    static void offer(const DevicePtr& device, const char* operation, CapabilityPtr capability) {
        set(device, operation, "offered");
        capabilities()[id(device) + " " + operation] = capability;
        device->RefreshOperations();
    }
    static void answer(const DevicePtr& device, const char* operation, const std::string& how) {
        set(device, std::string(operation) + ".return", how);
    }
    static std::string id(const DevicePtr& device) { return device->getValueFor("ATTR_NAME_UNIQUE_ID"); }

    void selectController() { select(id(controller)); }
    // A master device that is no array controller.
    void selectAdapter() { select(id(adapter)); }

    // The operation's page as the layer keeps it.
    VEKSAL::DetailsPtr page(const std::string& operation) {
        VEKSAL::SALSelectOperation(operation);
        VEKSAL::SALGetOperationDetails(operation);
        return VEKSAL_PRIVATE::SALGlobals.m_operationDetails;
    }
    // The operation's main control on its page.
    VEKSAL::OperationControl mainControl(const std::string& operation) {
        VEKSAL::DetailsPtr built = page(operation);
        EXPECT_EQ(built->controls.size(), 1u) << operation;
        return built->controls.empty() ? VEKSAL::OperationControl() : built->controls[0];
    }
    // The handler's execution with the pairs, past the page's checks.
    VEKSAL::DetailsPtr execute(const std::string& operation, VEKSAL::NameValueList parameters) {
        const VEKSAL::DetailsPtr& kept = VEKSAL_PRIVATE::SALGlobals.m_operationDetails;
        if (!kept.get() || kept->operationName != operation)
            page(operation);
        parameters.push_back(VEKSAL::NameValue("Confirmed", "Yes"));
        return VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler(operation)->ExecuteOperation(parameters);
    }

    TestKindOperations standIns;
    DevicePtr controller;
    DevicePtr adapter;
    std::vector<DevicePtr> ports;
    std::vector<DevicePtr> drives;
};

// A control's attributes as "NAME=value;" each.
inline std::string attributesOf(const VEKSAL::OperationControl& control) {
    std::string out;
    for (const VEKSAL::NameValue& pair : control.attributes)
        out += pair.first + "=" + pair.second + ";";
    return out;
}

inline std::string joined(const Common::vector<std::string>& values) {
    std::string out;
    for (const std::string& value : values)
        out += (out.empty() ? "" : ",") + value;
    return out;
}

inline std::string buttonsOf(const VEKSAL::DetailsPtr& details) {
    std::string out;
    for (const VEKSAL::OperationButton& button : details->buttons)
        out += button.label + "/" + button.action + (button.isDefault ? "*" : "") + ";";
    return out;
}

} // namespace PortHandlerTree

#endif
