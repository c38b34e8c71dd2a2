// Pause and resume of background activity on the simulated host: the
// controller commands with the hot-plug flag, the CSMI request to an
// enclosure processor behind a CSMI adapter, the filter's refusals and the
// argument checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "flash/FlashModNames.h"
#include "flash/WriteBackgroundActivity.h"
#include "storage/discovery/DiscoverHostBusAdapter.h"
#include "storage/discovery/DiscoverSEP.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/storage/DiscoverySim.h"
#include "tests/storage/SchemaTrees.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace FAC = Interface::FlashMod::ArrayController;
namespace FSEP = Interface::FlashMod::SEP;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;

// C1 is the controller the pause commands go to. HB1 is a csmi adapter whose expander and one
// enclosure give discovery a processor to find. Pause() looks controllers up by these serials, so
// renaming one here breaks the tests that read its state.
const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [{"port": "2I", "box": 0, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"}]},
  {"serial": "HB1", "productId": "VEK SAS 8i HBA", "firmware": "1.2", "driver": "mpt2sas", "transport": "csmi",
   "pci": {"vendor": 65111, "device": 31234, "subvendor": 65112, "subdevice": 12289, "address": "0000:07:00.0"},
   "csmiNode": 0, "expander": {},
   "enclosures": [{"port": "1I", "box": 1, "bays": 8, "vendor": "VEK", "model": "VEK BP 8SFF", "serial": "BP01", "firmware": "1.04"}],
   "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1172123568, "interface": "SAS", "model": "VK600SAS", "serial": "AD01"}]}]})";

class BackgroundActivity : public DiscoverySim::Test {
protected:
    BackgroundActivity() : DiscoverySim::Test(kHost) {}

    // A null argument is left out of the operation altogether, which is how the tests tell a
    // missing argument from a given one. Each call builds a new operation, so no argument carries
    // over from one perform to the next.
    static Common::shared_ptr<Core::DeviceOperation> Op(const char* state, const char* hotplug = nullptr) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteBackgroundActivity());
        auto set = [&](const char* name, const char* value) {
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(name, Core::AttributeValue(std::string(value)))));
        };
        if (state != nullptr)
            set(FAC::ATTR_NAME_BACKGROUND_ACTIVITY_STATE, state);
        if (hotplug != nullptr)
            set(FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, hotplug);
        return op;
    }
    // The controller frames sent since the history was cleared: opcode and address.
    std::vector<std::pair<int, unsigned int>> Frames() {
        std::vector<std::pair<int, unsigned int>> out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(c.cdb, frame))
                out.push_back({frame.opcode, frame.address});
        }
        return out;
    }
    // The result of the lookup is dereferenced at once, so the serial must be one that kHost
    // defines.
    const Sim::BackgroundPause& Pause(const char* serial) { return sim.Model().FindController(serial)->background; }
};

TEST_F(BackgroundActivity, ControllerPauseCarriesTheHotplugFlagAndResumeFollows) {
    DiscoverControllers();
    DevicePtr controller = FirstController();
    ASSERT_TRUE(controller.get());
    struct Case {
        const char* state;
        const char* hotplug;
        std::pair<int, unsigned int> sent;
        bool paused;
        bool held;
    };
    // The rows run in order on one controller and build on each other. Row 2 pauses a controller
    // that is already paused and must drop the held flag that row 1 set; row 4 resumes one that
    // row 3 has already resumed. Opcode 0x98 pauses and 0x99 resumes. The address is 1 when the
    // hot-plug argument is left out and 0 when it is FALSE.
    const Case cases[] = {
        {FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE, nullptr, {0x98, 1}, true, true},
        {FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE, {0x98, 0}, true, false},
        {FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE, nullptr, {0x99, 1}, false, false},
        {FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE, {0x99, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + (c.hotplug ? c.hotplug : "(no hot-plug argument)"));
        // Frames() reads the whole history, so without this the frames of earlier rows would be
        // counted again.
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = controller->perform(Op(c.state, c.hotplug));
        EXPECT_TRUE(result);
        // Comparing the whole vector also checks the count: exactly one frame per operation, with
        // nothing sent before or after it.
        EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{c.sent}), Frames());
        EXPECT_EQ(c.paused, Pause("C1").paused) << "kept in the state";
        // After a resume nothing is held, even in row 3, where the frame still carries address 1.
        EXPECT_EQ(c.held, Pause("C1").hotplugHeld);
    }
}

TEST_F(BackgroundActivity, AMissingStateSendsNothingAnUnknownOneNothingOnAControllerAPauseOnASep) {
    DiscoverControllers();
    DevicePtr controller = FirstController();
    ASSERT_TRUE(controller.get());
    // The discoveries must run from the top down, since each one is run on a device that the one
    // before it found: the adapter below the root, the box below the adapter, the processor below
    // the box.
    ASSERT_TRUE(Run<Operations::DiscoverHostBusAdapter>(root));
    DevicePtr adapter = Below(root, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA).front();
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(adapter));
    DevicePtr box = Below(adapter, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE).front();
    ASSERT_TRUE(Run<Operations::DiscoverSEP>(box));
    std::vector<DevicePtr> seps = Below(box, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP);
    // The count is asserted because seps.front() is used from here on, and front() of an empty
    // vector is undefined.
    ASSERT_EQ(1u, seps.size());
    // Both kinds of device must answer a missing state alike: the status says an argument is
    // missing, the state argument is named, and neither simulated target changes.
    for (DevicePtr device : {controller, seps.front()}) {
        sim.Controllers().ClearHistory();
        const Core::OperationReturn missing = device->perform(Op(nullptr));
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, missing.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(FAC::ATTR_NAME_BACKGROUND_ACTIVITY_STATE, missing.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
        // The raw history is checked here rather than Frames(), so a command that does not decode
        // as a frame would fail the test too.
        EXPECT_TRUE(sim.Controllers().History().empty());
        EXPECT_TRUE(Pause("HB1").devices.empty());
        EXPECT_FALSE(Pause("C1").paused);
    }

    // An unknown state succeeds: the controller is sent nothing, the
    // processor takes it as a pause.
    const char* const unknownState = "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_disable";
    sim.Controllers().ClearHistory();
    EXPECT_TRUE(controller->perform(Op(unknownState)));
    EXPECT_TRUE(sim.Controllers().History().empty());
    EXPECT_FALSE(Pause("C1").paused);
    EXPECT_TRUE(seps.front()->perform(Op(unknownState)));
    // A pause through the adapter is kept as an entry per device under HB1, not in the paused flag
    // that is read for C1.
    EXPECT_EQ(1u, Pause("HB1").devices.size());
    // This resume empties the list again, so that the count of 1 further down can only come from
    // the explicit disable.
    EXPECT_TRUE(seps.front()->perform(Op(FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE)));
    EXPECT_TRUE(Pause("HB1").devices.empty());

    // The processor behind the CSMI adapter takes the CSMI request; the state
    // file keeps it paused until it is resumed.
    EXPECT_TRUE(seps.front()->perform(Op(FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE)));
    EXPECT_EQ(1u, Pause("HB1").devices.size());
    // The history was last cleared before the unknown states were tried, so this covers every
    // operation on the processor since then as well as the unknown state on the controller.
    EXPECT_TRUE(sim.Controllers().History().empty()) << "no controller command";
    EXPECT_TRUE(seps.front()->perform(Op(FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE)));
    EXPECT_TRUE(Pause("HB1").devices.empty());
}

// The tree is built by hand and no host is simulated, so the verdicts depend only on the types,
// parents and attributes set here.
TEST(BackgroundActivityFilter, ControllersByStatusAndActivationOthersOnlyBehindACsmiAdapter) {
    namespace HBA = Interface::StorageMod::HostBusAdapter;
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller();
    auto set = [](DevicePtr d, const char* name, const char* value) {
        d->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    };
    set(controller, AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK);
    // This processor has the same type as the accepted one below the CSMI adapter. It differs in
    // its parent, an array controller, and that is what gets it refused.
    DevicePtr raidSep = tree.add(Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, "SEP:R", controller);
    DevicePtr csmi = tree.add(HBA::ATTR_VALUE_TYPE_HBA, "HBA:C");
    set(csmi, HBA::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA);
    DevicePtr csmiSep = tree.add(Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, "SEP:C", csmi);
    DevicePtr csmiDrive =
        tree.add(Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, "ND:C", csmi);
    // This adapter is given no adapter type here, so the processor below it shows that sitting
    // under a host bus adapter is not enough.
    DevicePtr other = tree.add(HBA::ATTR_VALUE_TYPE_HBA, "HBA:O");
    DevicePtr otherSep = tree.add(Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, "SEP:O", other);

    // The operation is a temporary that is gone after this statement, so the filter is kept in a
    // shared pointer for the checks that follow.
    Common::shared_ptr<Core::Filter> filter = Operations::WriteBackgroundActivity().pFilter();
    EXPECT_TRUE(filter->apply(controller));
    EXPECT_TRUE(filter->apply(csmiSep));
    EXPECT_TRUE(filter->apply(csmiDrive));
    for (DevicePtr refused : {raidSep, otherSep}) {
        const Core::FilterReturn verdict = filter->apply(refused);
        EXPECT_FALSE(verdict);
        EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    }
    set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    // The controller status is still OK at this point, so the pending activation is the only new
    // ground for a refusal.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE",
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    set(controller, AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_NOT_OK");
    // The pending activation is still set, so two reasons now apply at once and the answer shows
    // which test runs first.
    EXPECT_EQ(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK,
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON))
        << "the status test comes first";
}

TEST(BackgroundActivityCapability, TheHotplugArgumentOnlyOnControllers) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller();
    DevicePtr sep = tree.add(Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, "SEP:1");
    Operations::WriteBackgroundActivity op;
    Common::shared_ptr<Core::Capability> onController = op.getCapabilityPtr(controller);
    // The two children are the state and the hot-plug flag. The size is checked as well as the
    // names, so an argument added later will fail here.
    ASSERT_EQ(2u, onController->size());
    Common::shared_ptr<Core::Capability> state = onController->findChildCapabilityClass(FAC::ATTR_NAME_BACKGROUND_ACTIVITY_STATE, false);
    ASSERT_TRUE(state.get());
    EXPECT_EQ(2u, state->size());
    Common::shared_ptr<Core::Capability> hotplug = onController->findChildCapabilityClass(FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, false);
    ASSERT_TRUE(hotplug.get());
    Common::shared_ptr<Core::Capability> yes = hotplug->findInstanceAttribute(FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE);
    ASSERT_TRUE(yes.get());
    // The default offered here agrees with what is sent: leaving the argument out puts address 1
    // in the frame, as the controller test expects.
    EXPECT_TRUE(yes->hasAttributeAndIs(Interface::ZELTMod::Capability::ATTR_NAME_DEFAULT_VALUE,
                                       Interface::ZELTMod::Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE));
    // The one argument left for a processor is the state; the hot-plug flag is not offered there.
    EXPECT_EQ(1u, op.getCapabilityPtr(sep)->size());
}

} // namespace
