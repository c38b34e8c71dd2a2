// SMP requests passed through a simulated controller to a discovered
// expander: REPORT GENERAL counts the expander's phys, DISCOVER describes
// one, and a destination or function the expander does not know answers
// "unknown function".

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/Filter.h"
#include "storage/operations/commands/PassThroughCommands.h"
#include "storage/operations/commands/PassThroughNames.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

namespace DV = Interface::StorageMod::Device;
using DiscoveryTree::DevicePtr;
using Interface::SysMod::Command::SMPRequest;

const std::uint8_t kExpander[8] = {0x5F, 0xE5, 0x7A, 0xD1, 0x00, 0xEE, 0x0A, 0x01};

class ControllerSmp : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    ControllerSmp() : DiscoveryTree::ControllerDiscoveryTree("controller-smp.json") {}
    void SetUp() override {
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        rescan();
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         DiscoveryTree::SM::Expander::ATTR_VALUE_TYPE_EXPANDER, found);
        ASSERT_EQ(found.size(), 1u);
        expander = found.front();
    }

    // Sends the function (with the phy in request byte 9) to the address.
    bool send(const std::uint8_t (&address)[8], std::uint8_t function, std::uint8_t phy = 0) {
        std::memset(&request, 0, sizeof request);
        std::memcpy(request.sasAddress, address, 8);
        request.frameType = 0x40;
        request.function = function;
        requestBytes.assign(8, 0);
        requestBytes[5] = phy;
        request.requestBuffer = requestBytes.data();
        request.requestSize = static_cast<std::uint32_t>(requestBytes.size());
        response.assign(64, 0xEE);
        request.responseBuffer = response.data();
        request.responseSize = static_cast<std::uint32_t>(response.size());
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::SendSMPCommand());
        op->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(DV::ATTR_NAME_SMP_REQUEST, Core::AttributeValue(&request))));
        const Core::FilterReturn offered = op->pFilter()->apply(expander);
        if (!offered)
            ADD_FAILURE() << offered.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
        Core::OperationReturn result = expander->perform(op);
        if (!result)
            ADD_FAILURE() << result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS);
        return static_cast<bool>(result);
    }

    DevicePtr expander;
    SMPRequest request;
    std::vector<std::uint8_t> requestBytes, response;
};

} // namespace

TEST_F(ControllerSmp, ReportGeneralAndDiscoverReachTheExpander) {
    ASSERT_TRUE(send(kExpander, 0x00));
    EXPECT_EQ(request.frameType, 0x41);
    EXPECT_EQ(request.function, 0x00);
    EXPECT_EQ(request.functionResult, 0x00);
    // Two drives, the four-phy wide link up to the controller and one empty phy.
    const std::uint8_t phys = response[5];
    EXPECT_EQ(phys, 7);

    ASSERT_TRUE(send(kExpander, 0x10, 1));
    EXPECT_EQ(request.functionResult, 0x00);
    EXPECT_EQ(response[5], 1);         // the phy asked
    EXPECT_EQ(response[8] >> 4, 1);    // an end device
    EXPECT_EQ(response[11], 0x01);     // a SATA target
    EXPECT_EQ(std::memcmp(response.data() + 12, kExpander, 8), 0);

    ASSERT_TRUE(send(kExpander, 0x10, phys));
    EXPECT_EQ(request.functionResult, 0x10);   // no such phy
}

TEST_F(ControllerSmp, UnknownDestinationOrFunction) {
    const std::uint8_t nobody[8] = {0x5F, 0xE5, 0x7A, 0xD1, 0x00, 0xEE, 0x0B, 0x02};
    ASSERT_TRUE(send(nobody, 0x00));
    EXPECT_EQ(request.functionResult, 0x01);
    ASSERT_TRUE(send(kExpander, 0x91));
    EXPECT_EQ(request.functionResult, 0x01);
}
