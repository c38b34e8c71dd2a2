#ifndef VEK_TESTS_DIAGNOSTICS_CONTROLLERTREE_H
#define VEK_TESTS_DIAGNOSTICS_CONTROLLERTREE_H

// A scenario's tree discovered on the simulated host, with its first array
// controller at hand.

#include <functional>
#include <string>

#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace DiagnosticReads {

class ControllerTree : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    explicit ControllerTree(const std::string& scenario) : DiscoveryTree::ControllerDiscoveryTree(scenario) {}

    void SetUp() override {
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        findController();
    }

    // A new tree on the host as it stands, for scenario edits that change
    // what discovery learns (unit counts, flags).
    void rediscover() {
        SetCommandCacheState(false);
        root = Schema::ModRoot::Create();
        VEKCOMMON::EnableSupportedControllers(root);
        findController();
    }

    // Edits the first controller of the simulated host's model.
    void editController(const std::function<void(Sim::Controller&)>& edit) {
        std::string error;
        ASSERT_TRUE(sim.ChangeController(0, [&](Sim::Controller& c) {
            edit(c);
            return Sim::Touched::Contents;
        }, error)) << error;
    }

    void findController() {
        rescan();
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, found);
        ASSERT_FALSE(found.empty());
        controller = found.front();
    }

    DiscoveryTree::DevicePtr controller;
};

} // namespace DiagnosticReads

#endif
