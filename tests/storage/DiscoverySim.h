#ifndef VEK_TESTS_STORAGE_DISCOVERYSIM_H
#define VEK_TESTS_STORAGE_DISCOVERYSIM_H

// A simulated host from a scenario text and a root over it, with the
// discover and association operations performed one at a time, as a
// re-enumeration performs them, and the devices they leave found by kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ReadCommandCache.h"
#include "command/StorageAdapterIterator.h"
#include "core/DeviceOperation.h"
#include "foundation/DebugLogger.h"
#include "sim/host/Host.h"
#include "storage/discovery/DiscoverArrayController.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ModRoot.h"
#include "system/SysModUtils.h"
#include "tests/command/FreshCommandCache.h"

namespace DiscoverySim {

inline Sim::Scenario ScenarioOf(const std::string& json) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(json, s, error)) << error;
    return s;
}

typedef Common::shared_ptr<Core::Device> DevicePtr;

class Test : public ::testing::Test {
public:
    explicit Test(const std::string& json) : sim(ScenarioOf(json)) {}

    void SetUp() override {
        sim.Install();
        ResetCommandCache();
        sim.Controllers().ClearHistory();
    }
    void TearDown() override { ResetCommandCache(); }

    // The array controller adapters the host reports, in its order.
    static std::vector<std::string> Adapters() {
        StorageAdapterIterator adapters;
        std::vector<std::string> out;
        for (Common::list<std::string>::iterator h = adapters.m_controllers.begin(); h != adapters.m_controllers.end(); ++h)
            out.push_back(*h);
        return out;
    }
    // A handle with one of its fields replaced.
    static std::string WithField(const std::string& handle, int field, const std::string& value) {
        Core::SysMod::PropertyTable fields;
        Core::SysMod::toPropertyTable(handle, fields);
        fields[field] = value;
        return Core::SysMod::toDeviceInfo(fields);
    }

    // A flag attribute set true: its name's value with _TRUE.
    static void SetTrue(DevicePtr device, const char* name) {
        const std::string text(name);
        device->Receive(Core::Attribute(name, Core::AttributeValue("ATTR_VALUE_" + text.substr(10) + "_TRUE")));
    }

    template <class Op>
    static Core::OperationReturn Run(DevicePtr device) {
        Common::shared_ptr<Core::DeviceOperation> op(new Op());
        return device->perform(op);
    }

    static std::vector<DevicePtr> Below(DevicePtr device, const std::string& type) {
        Core::DeviceList found;
        Schema::findDown(device, Interface::ZELTMod::Device::ATTR_NAME_TYPE, type, found);
        return std::vector<DevicePtr>(found.begin(), found.end());
    }
    static std::vector<DevicePtr> Children(DevicePtr device) {
        std::vector<DevicePtr> out;
        for (Core::DeviceList::iterator c = device->beginChild(); c != device->endChild(); ++c)
            out.push_back(*c);
        return out;
    }

    // The root with its controllers discovered.
    DevicePtr DiscoverControllers() {
        Run<Operations::DiscoverArrayController>(root);
        return root;
    }
    DevicePtr FirstController() {
        std::vector<DevicePtr> c = Below(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        return c.empty() ? DevicePtr() : c.front();
    }

    std::size_t Sent() { return sim.Controllers().History().size(); }

    Sim::Host sim;
    DevicePtr root = Schema::ModRoot::Create();
};

// The host's first controller discovered, the commands the discovery sent
// cleared from the history.
class ControllerTest : public Test {
public:
    using Test::Test;

    void SetUp() override {
        Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        sim.Controllers().ClearHistory();
    }

    DevicePtr controller;
};

} // namespace DiscoverySim

#endif
