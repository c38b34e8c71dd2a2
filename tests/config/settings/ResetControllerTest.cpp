// The controller reset on the simulated host: the driver names it is offered
// for, the reset codes handed to the driver, the argument checks and a
// refused driver request.

#include <gtest/gtest.h>

#include <string>

#include "config/settings/ResetControllerNames.h"
#include "config/settings/WriteResetController.h"
#include "core/Filter.h"
#include "storage/discovery/DiscoverArrayController.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;

// One controller with one drive. The tests reach it as controllers[0] in the model, and the filter
// test puts its own driver names on the discovered device.
const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [{"port": "2I", "box": 0, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"}]}]})";

// The table below uses this same pointer in its rows, which lets the test recognise the reason by
// address.
const char* const kNotSupported =
    Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_RESET_CONTROLLER_NOT_SUPPORTED;

void set(DevicePtr device, const char* name, const std::string& value) {
    device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// Discovers the controller anew for each test, so driver names, activation states and recorded
// resets do not carry over from one test to the next.
class ResetController : public DiscoverySim::Test {
protected:
    ResetController() : DiscoverySim::Test(kHost) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
    }

    // Performs a new operation on each call, so an earlier argument cannot linger. A null type
    // leaves the argument out, while an empty string is passed as an argument with an empty value;
    // the two end in different statuses.
    Core::OperationReturn Reset(const char* type) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteResetController());
        if (type != nullptr)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(AC::ATTR_NAME_RESET_CONTROLLER_TYPE,
                                                  Core::AttributeValue(std::string(type)))));
        return controller->perform(op);
    }

    DevicePtr controller;
};

// The driver name is judged before the activation: with an activation pending, "qkvraid" is
// refused for the activation but "unlisted" for lack of support.
TEST_F(ResetController, OfferedOnlyForTheListedDriversWhichWinOverAnActivation) {
    Common::shared_ptr<Core::Filter> filter = Operations::WriteResetController().pFilter();
    struct Case {
        const char* driver;   // null: no driver name
        const char* ofa;      // null: no activation
        const char* reason;   // null: available
    };
    // Names must match exactly: "korpqi" is accepted, while the same name in capitals or with a
    // trailing space is refused.
    const Case cases[] = {
        {"korpqi", nullptr, nullptr},
        {"vexhba.sys", nullptr, nullptr},
        {"korDVMD.sys", nullptr, nullptr},
        {"KORPQI", nullptr, kNotSupported},
        {"korpqi ", nullptr, kNotSupported},
        {nullptr, nullptr, kNotSupported},
        {"qkvraid", "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE"},
        {"unlisted", "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", kNotSupported},
    };
    for (const Case& c : cases) {
        // All cases share one controller, so both attributes are cleared first. Otherwise the row
        // without a driver would still carry "korpqi " from the row before it.
        controller->Clear(AC::ATTR_NAME_DRIVER_NAME);
        controller->Clear(AC::ATTR_NAME_OFA_STATUS);
        if (c.driver != nullptr)
            set(controller, AC::ATTR_NAME_DRIVER_NAME, c.driver);
        if (c.ofa != nullptr)
            set(controller, AC::ATTR_NAME_OFA_STATUS, c.ofa);
        const Core::FilterReturn verdict = filter->apply(controller);
        const std::string label = std::string(c.driver ? c.driver : "(none)") + (c.ofa ? " with activation" : "");
        if (c.reason == nullptr) {
            EXPECT_TRUE(verdict) << label;
            // An available operation has no reason or comment to compare.
            continue;
        }
        EXPECT_FALSE(verdict) << label;
        EXPECT_EQ(c.reason, verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON)) << label;
        // This compares addresses, not text. It works because the rows hold kNotSupported itself;
        // the activation row holds another pointer and skips the comment check.
        if (c.reason == kNotSupported) {
            EXPECT_EQ("This controller does not support the reset controller operation.",
                      verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT))
                << label;
        }
    }
}

// The simulator keeps the accepted resets in order, so the newest entry belongs to the type just
// requested.
TEST_F(ResetController, EachTypeSendsItsCodeOnce) {
    const struct {
        const char* type;
        std::uint8_t code;
    } cases[] = {{AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_FULL, 3},
                 {AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP, 1},
                 {AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_DRIVERSOFT, 2}};
    std::size_t taken = 0;
    for (const auto& c : cases) {
        EXPECT_TRUE(Reset(c.type)) << c.type;
        // The count must grow by exactly one per request, to 1, 2 and then 3. The check is fatal
        // because back() on an empty list is undefined.
        ASSERT_EQ(++taken, sim.Resets().size()) << c.type;
        EXPECT_EQ(c.code, sim.Resets().back().kind) << c.type;
    }
}

// Only a missing argument is an error. A type in the wrong case, such as one ending in "iop", or
// an empty one is accepted with success and no reset follows.
TEST_F(ResetController, AMissingTypeIsReportedAndAnyOtherTypeSendsNothingWithSuccess) {
    const struct {
        const char* type;
        const char* status;
    } cases[] = {{nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
                 {"ATTR_VALUE_RESET_CONTROLLER_TYPE_iop", Status::ATTR_VALUE_STATUS_SUCCESS},
                 {"", Status::ATTR_VALUE_STATUS_SUCCESS}};
    for (const auto& c : cases) {
        const Core::OperationReturn result = Reset(c.type);
        const std::string label = c.type ? c.type : "(missing)";
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << label;
        // The result names the argument only when it is missing; for the two success rows the name
        // is empty.
        EXPECT_EQ(c.type ? "" : AC::ATTR_NAME_RESET_CONTROLLER_TYPE, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << label;
    }
    // One check after the loop covers all three requests, since recorded resets add up.
    EXPECT_TRUE(sim.Resets().empty());
}

TEST_F(ResetController, ARefusedDriverRequestIsAFailureNotReportedAsSuccess) {
    // The type requested next is a valid one, so the failure can only come from the driver
    // refusing the request.
    sim.Model().controllers[0].resetFails = true;
    const Core::OperationReturn result = Reset(AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP);
    EXPECT_FALSE(result);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    // A refused request is not recorded as a reset.
    EXPECT_TRUE(sim.Resets().empty());
}

TEST(ResetControllerCapability, ThreeTypesTheFirstDefaultNoneCurrent) {
    Operations::WriteResetController op;
    // A null device is enough to build the choices; with no controller to read from, none of them
    // is marked current.
    Common::shared_ptr<Core::Capability> root = op.getCapabilityPtr(Common::shared_ptr<Core::Device>());
    ASSERT_EQ(1u, root->size());
    Common::shared_ptr<Core::Capability> type = root->findChildCapabilityClass(AC::ATTR_NAME_RESET_CONTROLLER_TYPE, false);
    ASSERT_TRUE(type.get());
    // Fatal, because the loop below uses its counter as an index into the three entries of order.
    ASSERT_EQ(3u, type->size());
    const char* const order[] = {AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP, AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_DRIVERSOFT,
                                 AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_FULL};
    namespace Caps = Interface::ZELTMod::Capability;
    std::size_t i = 0;
    for (Core::Capability::ChildIterator c = type->beginChild(); c != type->endChild(); ++c, ++i) {
        // Looking a value up by name must give the very object found at that position, which fixes
        // the order of the choices as well as their presence.
        EXPECT_EQ(type->findInstanceAttribute(order[i]), *c) << i;
        // The default flag belongs to the first entry, the IOP reset, and to no other.
        EXPECT_EQ(i == 0, (*c)->hasAttributeAndIs(Caps::ATTR_NAME_DEFAULT_VALUE, Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE)) << i;
        EXPECT_FALSE((*c)->hasAttribute(Caps::ATTR_NAME_CURRENT_VALUE)) << i;
    }
}

} // namespace
