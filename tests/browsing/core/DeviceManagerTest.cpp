// The browsing layer's start-up on the simulated host: registration, the
// cloned root, its variables and the throttled top-level rescans. The layer
// is process-wide and starts once, so one test program holds these tests.

#include <gtest/gtest.h>

#include <string>

#include "browsing/core/SALGlobals.h"
#include "common/Logger.h"
#include "core/DeviceFinder.h"
#include "tests/browsing/BrowsingTree.h"

namespace {

using VEKSAL_PRIVATE::SALGlobals;

// Started once for the test program, with the other suites' tree.
class BrowsingLayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { log = BrowsingTree::process().log; }
    static BrowsingTree::Collect* log;
};

BrowsingTree::Collect* BrowsingLayer::log = nullptr;

TEST_F(BrowsingLayer, StartsOnceOnACloneOfTheRoot) {
    const std::string firstLog = BrowsingTree::process().startLog;
    EXPECT_NE(firstLog.find("SAL: Register Operations\r\n"), std::string::npos);
    EXPECT_NE(firstLog.find("SAL: Register supported controllers\r\n"), std::string::npos);
    EXPECT_EQ(firstLog.find("SAL: Enable offline operations"), std::string::npos);
    EXPECT_EQ(firstLog.find("SAL: Register Offline Operations"), std::string::npos);
    Common::shared_ptr<Core::Device> root = SALGlobals.m_deviceManager.root();
    ASSERT_TRUE(root.get());
    EXPECT_EQ(root->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID), "MR:0");
    EXPECT_NE(root.get(), Core::DeviceFactory().pRoot().get());
    EXPECT_EQ(SALGlobals.m_deviceManager.GetDevicePtr("MR:0").get(), root.get());
    EXPECT_EQ(SALGlobals.m_deviceManager.GetMasterDevice("MR:0"), "MR:0");

    log->text.clear();
    VEKSAL::SALInitialize("vek", true, true, true);  // a second start changes nothing
    EXPECT_EQ(SALGlobals.m_appName, "vekcli");
    EXPECT_FALSE(SALGlobals.m_offline);
    EXPECT_EQ(SALGlobals.m_deviceManager.root().get(), root.get());
    EXPECT_EQ(log->text, "");
}

TEST_F(BrowsingLayer, VariablesInTheirOrder) {
    Common::vector<Common::pair<std::string, std::string> > variables = VEKSAL::SALGetVariables();
    const char* const names[] = {"BuildType",     "Personality",        "ApplicationTitle",  "OperationMode",
                                 "Version",       "ShortVersion",       "ZELTAPIVersion",    "SystemName",
                                 "OSName",        "CachoraCachingSupport", "EncryptionSupport", "DiagnosticsSupport",
                                 "SASZoningSupport", "PerformanceAnalysisSupport", "SanitizeSupport"};
    ASSERT_EQ(variables.size(), 15u);
    for (unsigned int i = 0; i < 15; ++i)
        EXPECT_EQ(variables[i].first, names[i]);
    EXPECT_EQ(variables[3].second, "Online");
    EXPECT_EQ(variables[4].second, "5.30.6.0 2022-01-05");
    EXPECT_EQ(variables[5].second, "5.30.6.0");
    EXPECT_FALSE(variables[6].second.empty());
    EXPECT_EQ(variables[14].second, "YES");
}

TEST_F(BrowsingLayer, RegistrationsAndPseudoDevices) {
    VEKSAL_PRIVATE::_SALDeviceManager& manager = SALGlobals.m_deviceManager;
    Common::shared_ptr<Core::Device> root = manager.root();
    manager.RegisterPseudoDevice("MR:0:CM", "MR:0");
    EXPECT_EQ(manager.GetDevicePtr("MR:0:CM").get(), root.get());
    EXPECT_FALSE(manager.GetDevicePtr("unknown").get());
    EXPECT_EQ(manager.GetMasterDevice("unknown"), "");
    manager.RegisterDevice("copy", root);
    manager.RegisterDevice("copy", Core::DeviceFactory().pRoot());
    EXPECT_EQ(manager.GetDevicePtr("copy").get(), Core::DeviceFactory().pRoot().get());
}

TEST_F(BrowsingLayer, TopLevelRescansAtMostOnceInThreeSeconds) {
    VEKSAL_PRIVATE::_SALDeviceManager& manager = SALGlobals.m_deviceManager;
    // A rescan on the clock in force now, whatever host an earlier test left.
    VEKSAL_PRIVATE::gLastRescanTime = 0;
    manager.RescanTopLevelDevices();
    const std::time_t last = VEKSAL_PRIVATE::gLastRescanTime;
    log->text.clear();
    manager.RescanTopLevelDevices();
    EXPECT_EQ(log->text, "SAL: Reenumerate top level devices\r\n");
    EXPECT_EQ(VEKSAL_PRIVATE::gLastRescanTime, last);
    Common::Host::clock().SleepMilliseconds(3000);
    manager.RescanTopLevelDevices();
    EXPECT_GE(VEKSAL_PRIVATE::gLastRescanTime, last + 3);
}

} // namespace
