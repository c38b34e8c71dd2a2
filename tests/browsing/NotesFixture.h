#ifndef VEK_TESTS_BROWSING_NOTESFIXTURE_H
#define VEK_TESTS_BROWSING_NOTESFIXTURE_H

// The notes of an operation page built from fixture devices, controls and
// capabilities, with the layer started on the browsing scenario; the notes
// read back as "TYPE text text;" per message.

#include <string>
#include <utility>
#include <vector>

#include "browsing/operations/SALOperationHandler.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "tests/browsing/OperationText.h"
#include "tests/browsing/BrowsingScenarioFixture.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace NotesFixture {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef std::vector<std::pair<std::string, std::string> > Pairs;

inline const char* const kController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
inline const char* const kArray = "ATTR_VALUE_TYPE_ARRAY";
inline const char* const kLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
inline const char* const kPhysicalDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
inline const char* const kMultiPath = "ATTR_NAME_MULTI_PATH_SUPPORTED";

inline void set(const DevicePtr& device, const Pairs& attributes) {
    for (const std::pair<std::string, std::string>& a : attributes)
        device->Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
}

// Where a test's top devices hang: below the root, so that they are
// found as their children's parents.
inline DevicePtr& holder() {
    static DevicePtr held;
    return held;
}

// A device of the type under the parent (none: a top device), registered
// in the layer's device manager under a unique id of its own.
inline DevicePtr orphan(const std::string& type, const Pairs& attributes = {}, const DevicePtr& parent = DevicePtr()) {
    static int count = 0;
    const std::string id = "NOTES:" + std::to_string(++count);
    DevicePtr made = TestKinds::plain(type, id);
    set(made, attributes);
    made->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", Core::AttributeValue(id)));
    if (parent.get())
        parent->receive(made);
    VEKSAL_PRIVATE::SALGlobals.m_deviceManager.RegisterDevice(id, made);
    return made;
}

inline DevicePtr device(const std::string& type, const Pairs& attributes = {}, const DevicePtr& parent = DevicePtr()) {
    return orphan(type, attributes, parent.get() ? parent : holder());
}

inline std::string idOf(const DevicePtr& d) { return d->getValueFor("ATTR_NAME_UNIQUE_ID"); }

inline void associate(const DevicePtr& array, const char* name, const std::vector<DevicePtr>& members) {
    Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation(name));
    for (const DevicePtr& member : members)
        link->receive(member);
    array->receive(link);
}

inline VEKSAL::OperationControl control(const std::string& name, const Pairs& attributes = {},
                                        const std::vector<std::string>& values = {}) {
    VEKSAL::OperationControl made;
    made.name = name;
    for (const std::pair<std::string, std::string>& a : attributes)
        made.AddAttribute(a.first, a.second);
    for (const std::string& v : values)
        made.values.push_back(v);
    return made;
}

inline VEKSAL::OperationControl withChildren(VEKSAL::OperationControl parent, const std::string& value,
                                             const std::vector<VEKSAL::OperationControl>& children) {
    VEKSAL::OperationControls list;
    for (const VEKSAL::OperationControl& c : children)
        list.push_back(c);
    parent.AddValueControl(value, list);
    return parent;
}

// A selection control of the limits (empty texts are left out).
inline VEKSAL::OperationControl selection(const std::string& minimum, const std::string& maximum,
                                          const std::string& increment) {
    Pairs attributes;
    if (!minimum.empty())
        attributes.push_back({"MINIMUM_SELECTION", minimum});
    if (!maximum.empty())
        attributes.push_back({"MAXIMUM_SELECTION", maximum});
    if (!increment.empty())
        attributes.push_back({"INCREMENT", increment});
    return control("ATTR_NAME_DRIVE_SELECTION", attributes);
}

inline CapabilityPtr node(const Pairs& attributes, const std::vector<CapabilityPtr>& children = {}) {
    CapabilityPtr made(new Core::Capability());
    for (const std::pair<std::string, std::string>& a : attributes)
        made->Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
    for (const CapabilityPtr& child : children)
        made->Subscribe(child);
    return made;
}

class Fixture : public BrowsingScenarioFixture::Fixture {
protected:
    void SetUp() override {
        BrowsingScenarioFixture::Fixture::SetUp();
        holder() = TestKinds::plain("TEST_HOLDER", "holder");
        manager().root()->receive(holder());
    }
    void TearDown() override {
        manager().root()->clear(holder());
        holder() = DevicePtr();
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
        VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds.clear();
        BrowsingScenarioFixture::Fixture::TearDown();
    }

    // The notes of the operation on the device, over the controls and the
    // capability; the page held a stale message before.
    static std::string notes(const std::string& operation, const DevicePtr& on,
                             const std::vector<VEKSAL::OperationControl>& controls = {},
                             const CapabilityPtr& capability = CapabilityPtr()) {
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
        if (on.get())
            VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.push_back(idOf(on));
        VEKSAL::SALOperationHandler handler(operation);
        VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails(operation));
        for (const VEKSAL::OperationControl& c : controls)
            details->controls.push_back(c);
        details->messages.push_back(VEKSAL::OperationMessage("NOTE", "STALE"));
        handler.GetOperationNotes(details, capability);
        return OperationText::messages(details);
    }

    static void selectIds(const std::vector<DevicePtr>& devices) {
        Common::vector<std::string>& ids = VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds;
        ids.clear();
        for (const DevicePtr& d : devices)
            ids.push_back(d.get() ? idOf(d) : std::string("NOTES:none"));
    }
};

} // namespace NotesFixture

#endif
