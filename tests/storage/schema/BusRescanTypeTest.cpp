#include <gtest/gtest.h>

#include <string>

#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "storage/schema/WriteBusRescanType.h"

namespace {

namespace MR = Interface::StorageMod::ModRoot;
using Operations::WriteBusRescanType;

class BusRescan : public ::testing::Test {
protected:
    void SetUp() override {
        Operations::s_allowBusScans = true;
        Operations::s_allowDiscoveryBusScans = true;
        log = Common::shared_ptr<Common::OutputStreamToBuffer>(new Common::OutputStreamToBuffer());
        Common::DebugLogger::RegisterDebugOutputStream(1, log);
        root = Schema::ModRoot::Create();
    }
    void TearDown() override {
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
        Operations::s_allowBusScans = true;
        Operations::s_allowDiscoveryBusScans = true;
    }
    Core::OperationReturn run(const char* value) {
        Common::shared_ptr<Core::DeviceOperation> op(new WriteBusRescanType());
        if (value != nullptr)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(MR::ATTR_NAME_BUS_RESCAN_TYPE, Core::AttributeValue(std::string(value)))));
        return root->perform(op);
    }
    // The value the capability tree marks current.
    std::string current() {
        WriteBusRescanType op;
        Common::shared_ptr<Core::Capability> caps = op.getCapabilityPtr(root);
        Common::shared_ptr<Core::Capability> type = *caps->beginChild();
        std::string found;
        for (Core::Capability::ChildIterator i = type->beginChild(); i != type->endChild(); ++i)
            if ((*i)->hasAttributeAndIs(Interface::ZELTMod::Capability::ATTR_NAME_CURRENT_VALUE,
                                        Interface::ZELTMod::Capability::ATTR_VALUE_CURRENT_VALUE_TRUE))
                found += (*i)->getValueFor(MR::ATTR_NAME_BUS_RESCAN_TYPE);
        return found;
    }
    std::string logged() { return log->c_str(); }

    Common::shared_ptr<Common::OutputStreamToBuffer> log;
    Schema::DevicePtr root;
};

TEST_F(BusRescan, SwitchesFollowTheArgument) {
    EXPECT_TRUE(WriteBusRescanType::isBusScanAllowed());
    EXPECT_TRUE(WriteBusRescanType::isDiscoveryBusScanAllowed());
    EXPECT_EQ(MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, current());

    EXPECT_TRUE(static_cast<bool>(run(MR::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED)));
    EXPECT_TRUE(WriteBusRescanType::isBusScanAllowed());
    EXPECT_FALSE(WriteBusRescanType::isDiscoveryBusScanAllowed());
    EXPECT_EQ(MR::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED, current());
    EXPECT_NE(std::string::npos,
              logged().find("Rescan flags updated. AllowBusScans: Enabled, AllowDiscoveryBusScans: Disabled"));

    EXPECT_TRUE(static_cast<bool>(run(MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED)));
    EXPECT_FALSE(WriteBusRescanType::isBusScanAllowed());
    EXPECT_EQ(MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, current());
}

TEST_F(BusRescan, BadOrMissingArgument) {
    Core::OperationReturn invalid = run("ATTR_VALUE_BUS_RESCAN_TYPE_SOMETIMES");
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", invalid.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS));
    EXPECT_EQ(MR::ATTR_NAME_BUS_RESCAN_TYPE, invalid.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(WriteBusRescanType::isBusScanAllowed() && WriteBusRescanType::isDiscoveryBusScanAllowed());
    EXPECT_NE(std::string::npos, logged().find("AllowBusScans: Enabled, AllowDiscoveryBusScans: Enabled"));

    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    log = Common::shared_ptr<Common::OutputStreamToBuffer>(new Common::OutputStreamToBuffer());
    Common::DebugLogger::RegisterDebugOutputStream(1, log);
    Core::OperationReturn missing = run(nullptr);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", missing.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS));
    EXPECT_EQ(std::string::npos, logged().find("Rescan flags updated"));
}

} // namespace
