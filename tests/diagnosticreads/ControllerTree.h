/*
 * Set-up runs in a fixed order: the base fixture first, then a rescan, then a search down from
 * root for nodes of the array controller type, whose front match is kept in controller for the
 * tests.
 */
#ifndef VEK_TESTS_DIAGNOSTICREADS_CONTROLLERTREE_H
#define VEK_TESTS_DIAGNOSTICREADS_CONTROLLERTREE_H

// A scenario's tree discovered on the simulated host, with its first array
// controller at hand.

#include <string>

#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"
#include "tests/discovery/DiscoveryTree.h"

namespace DiagnosticReads {

class ControllerTree : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    explicit ControllerTree(const std::string& scenario) : DiscoveryTree::ControllerDiscoveryTree(scenario) {}

    void SetUp() override {
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        rescan();
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, found);
        // A fatal check, because front() on an empty list is undefined.
        ASSERT_FALSE(found.empty());
        controller = found.front();
    }

    DiscoveryTree::DevicePtr controller;
};

} // namespace DiagnosticReads

#endif
