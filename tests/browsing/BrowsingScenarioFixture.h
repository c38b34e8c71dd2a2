#ifndef VEK_TESTS_BROWSING_BROWSINGSCENARIOFIXTURE_H
#define VEK_TESTS_BROWSING_BROWSINGSCENARIOFIXTURE_H

// The browsing layer started on the simulated host of a scenario, with the
// scenario's state file in the test's own temporary directory; lists,
// filters and pages read back as indented text (tests/browsing/FilterText.h).

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationAPI.h"
#include "command/ReadCommandCache.h"
#include "sim/host/Host.h"
#include "tests/browsing/FilterText.h"
#include "tests/browsing/SessionState.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/TestData.h"
#include "tests/command/FreshCommandCache.h"

namespace BrowsingScenarioFixture {

inline Sim::Scenario load(const std::string& file) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Load(TestDataPath("../../sim/scenarios/" + file), s, error))
        << error;
    return s;
}

// The pairs of a submission.
inline VEKSAL::NameValueList pairs(std::initializer_list<VEKSAL::NameValue> list) {
    VEKSAL::NameValueList out;
    for (const VEKSAL::NameValue& pair : list)
        out.push_back(pair);
    return out;
}

class Fixture : public TempDirTest {
protected:
    explicit Fixture(const std::string& file = "browsing.json") : sim(load(file)) {}
    explicit Fixture(const Sim::Scenario& scenario) : sim(scenario) {}

    void SetUp() override {
        TempDirTest::SetUp();
        ResetCommandCache();
        // Controller locks of this test only: tests running beside it load
        // the same scenario.
        sim.SetLockDirectory(dir + "/");
        sim.Install();
        std::string error;
        ASSERT_TRUE(sim.AttachState(dir + "/state.json", error)) << error;
        VEKSAL::SALInitialize("vekcli", false, false, false);
        // This host's tree, whatever an earlier test's host left: no stamp
        // of an earlier test spares a controller its re-enumeration.
        VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable.clear();
        VEKSAL_PRIVATE::gLastRescanTime = 0;
        manager().Rescan();
        VEKSAL::SALClearDeviceSelection(false);
        ClearBrowsingSession();
    }
    void TearDown() override {
        VEKSAL::SALClearDeviceSelection(false);
        ClearBrowsingSession();
        manager().ClearMasterDevice();
        ResetCommandCache();
        TempDirTest::TearDown();
    }

    static VEKSAL_PRIVATE::_SALDeviceManager& manager() { return VEKSAL_PRIVATE::SALGlobals.m_deviceManager; }
    // The public list of the type under the current selection.
    static Common::vector<std::string> listed(const std::string& type) { return VEKSAL::SALEnumerateDevices(type); }
    static void select(const std::string& id) {
        VEKSAL::SALClearDeviceSelection(false);
        if (!id.empty()) {
            ASSERT_TRUE(VEKSAL::SALSelectDevice(id)) << id;
        }
    }
    static std::string filterOf(const std::string& type, const Common::vector<std::string>& ids) {
        return FilterText::filterText(VEKSAL::SALGetDeviceFilterInfo(type), ids);
    }
    // The page of the operation on the device, as a caller reaches it.
    static VEKSAL::DetailsPtr pageOn(const std::string& id, const std::string& operation) {
        select(id);
        VEKSAL::SALEnumerateOperations();
        VEKSAL::SALSelectOperation(operation);
        return VEKSAL::SALGetOperationDetails(operation);
    }
    // The listed controller of the serial number; empty when none is.
    static std::string controllerWithSerial(const std::string& serial) {
        for (const std::string& id : listed("TypeDravinController")) {
            Common::shared_ptr<Core::Device> device = manager().GetDevicePtr(id);
            if (device.get() && device->getValueFor("ATTR_NAME_CONTROLLER_SERIAL_NUMBER") == serial)
                return id;
        }
        return std::string();
    }
    // The text of the state file.
    std::string state() const { return read(dir + "/state.json"); }

    Sim::Host sim;
};

} // namespace BrowsingScenarioFixture

#endif
