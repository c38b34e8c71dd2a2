// Tape drive Quick Boot Restore mode on the simulated host: the mode page
// sent, the other drives switched off before one is switched on, and the
// availability of each switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigModule.h"
#include "config/settings/PowerSettingNames.h"
#include "config/settings/QBRMode.h"
#include "core/Filter.h"
#include "storage/discovery/DiscoverTapeDrive.h"
#include "storage/schema/TapeDrive.h"
#include "tests/config/settings/QuickBootRestoreHost.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace TD = Interface::StorageMod::TapeDrive;
namespace CTD = Interface::ConfigMod::TapeDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace ZReason = Interface::ZELTMod::UnavailableOperationReason;
using DiscoverySim::DevicePtr;

using QuickBootRestoreHost::kHost;

// Each test works on two records of a tape's mode: the attribute published on the device, set with
// Mode(), and the flag kept by the simulated drive, set through sim.Model(). Neither setter
// updates the other, so a test that needs both to agree sets both.
class QuickBootRestore : public DiscoverySim::Test {
protected:
    QuickBootRestore() : DiscoverySim::Test(kHost) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        Interface::ConfigMod::InitializeModule();
        // Registration comes before discovery, so the tape type already has the disable operation
        // when the tape devices are created.
        Core::Device::RegisterOperation(TD::ATTR_VALUE_TYPE_TAPE_DRIVE, CTD::OPERATION_WRITE_DISABLE_QBR_MODE);
        DevicePtr controller = DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        ASSERT_TRUE(Run<Operations::DiscoverTapeDrive>(controller));
        for (const DevicePtr& c : Children(controller))
            if (dynamic_cast<Schema::TapeDrive*>(c.get()))
                tapes.push_back(c);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can index tapes[0]
        // to tapes[2] without checking.
        ASSERT_EQ(3u, tapes.size());
        // Drops whatever discovery sent, so that Sent() counts only the commands of the operation
        // under test.
        sim.Controllers().ClearHistory();
    }

    // As the drive's discovery would publish it; its operations are judged again.
    static void Mode(DevicePtr tape, const char* mode) {
        tape->Receive(Core::Attribute(TD::ATTR_NAME_QBR_MODE, Core::AttributeValue(std::string(mode))));
        tape->Refresh();
    }
    // The parameter list lengths of the MODE SELECT(6) commands sent; the
    // lists themselves show in the drives' kept modes.
    std::vector<std::string> Sent() {
        // In a six-byte command, byte 0 is the opcode and byte 4 the parameter list length, so an
        // eight-byte list is recorded as "8". The empty check comes first because byte 0 is read
        // next.
        std::vector<std::string> out;
        for (const Sim::Command& c : sim.Controllers().History())
            if (!c.cdb.empty() && c.cdb[0] == 0x15)
                out.push_back(std::to_string(c.cdb[4]));
        return out;
    }
    const Sim::PhysicalDrive& Drive(std::size_t i) { return sim.Model().controllers[0].drives[i]; }

    std::vector<DevicePtr> tapes;
};

TEST_F(QuickBootRestore, EnablingOneDriveFirstSwitchesTheOthersOff) {
    Mode(tapes[0], TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED);
    Mode(tapes[1], TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED);
    Mode(tapes[2], TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED);
    // The model flags are raised too, so the final checks on drives 1 and 2 see a change and not
    // just their starting value.
    sim.Model().controllers[0].drives[1].quickBootRestore = true;
    sim.Model().controllers[0].drives[2].quickBootRestore = true;
    Common::shared_ptr<Core::DeviceOperation> enable(new Operations::WriteEnableQBRMode());
    EXPECT_TRUE(tapes[0]->perform(enable));
    // Two switch-offs and one switch-on make three commands of equal length; the drive checks
    // below tell which drive ended in which mode.
    EXPECT_EQ((std::vector<std::string>{"8", "8", "8"}), Sent()) << "three eight-byte lists";
    EXPECT_TRUE(Drive(0).quickBootRestore);
    // 0x05 is the SCSI device type of a CD-ROM. With value_or(0) a missing type fails the
    // comparison like a wrong one.
    EXPECT_EQ(0x05, Drive(0).deviceType.value_or(0));
    EXPECT_FALSE(Drive(1).quickBootRestore);
    EXPECT_FALSE(Drive(2).quickBootRestore);
}

TEST_F(QuickBootRestore, DisablingSendsOnlyItsOwnPage) {
    // The drive is put into the restoring state after discovery and without Mode(), so the
    // published mode is not brought up to date; the operation must send its page all the same.
    sim.Model().controllers[0].drives[0].quickBootRestore = true;
    sim.Model().controllers[0].drives[0].deviceType = 0x05;
    Common::shared_ptr<Core::DeviceOperation> disable(new Operations::WriteDisableQBRMode());
    EXPECT_TRUE(tapes[0]->perform(disable));
    EXPECT_EQ(1u, Sent().size());
    EXPECT_FALSE(Drive(0).quickBootRestore);
    // Switching off removes the type override entirely instead of storing a tape type in it.
    EXPECT_FALSE(Drive(0).deviceType.has_value());
}

TEST_F(QuickBootRestore, AFailedDisableStopsBeforeTheDriveBeingEnabled) {
    Mode(tapes[0], TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED);
    // Publishing tape 1 as enabled gives the operation a drive to switch off before it may touch
    // tape 0.
    Mode(tapes[1], TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED);
    sim.Controllers().ResetConditions();
    // The pending unit attentions make the operation fail, and tape 0 must then be left as it was.
    sim.Model().controllers[0].unitAttentions = 100;
    Common::shared_ptr<Core::DeviceOperation> enable(new Operations::WriteEnableQBRMode());
    EXPECT_FALSE(tapes[0]->perform(enable));
    EXPECT_FALSE(Drive(0).quickBootRestore);
}

TEST(QuickBootRestoreFilters, EachSwitchIsOfferedOnlyFromItsOppositeMode) {
    // A missing attribute, the explicit unsupported value and an unknown text all give the same
    // reason for both switches, so only the two supported modes ever offer one.
    const struct {
        const char* mode;   // null: no attribute
        const char* enable;   // reason, null: available
        const char* disable;
    } cases[] = {
        {nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED},
        {TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_IS_DISABLED},
        {TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_IS_ENABLED, nullptr},
        {TD::ATTR_VALUE_QBR_MODE_NOT_SUPPORTED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED},
        {"ATTR_VALUE_QBR_MODE_SOMETHING", Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        // The tape is built by hand with no controller or simulated host, so the verdicts rest on
        // the mode attribute alone.
        DevicePtr tape(new Schema::TapeDrive("h", 64));
        if (c.mode != nullptr)
            tape->Receive(Core::Attribute(TD::ATTR_NAME_QBR_MODE, Core::AttributeValue(std::string(c.mode))));
        const std::string label = c.mode ? c.mode : "(none)";
        // The temporary operation lives until the end of the statement, and the verdict is held by
        // value beyond it.
        const Core::FilterReturn enable = Operations::WriteEnableQBRMode().pFilter()->apply(tape);
        const Core::FilterReturn disable = Operations::WriteDisableQBRMode().pFilter()->apply(tape);
        EXPECT_EQ(c.enable == nullptr, static_cast<bool>(enable)) << label;
        EXPECT_EQ(c.disable == nullptr, static_cast<bool>(disable)) << label;
        if (c.enable != nullptr) {
            EXPECT_EQ(c.enable, enable.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON)) << label;
        }
        if (c.disable != nullptr) {
            EXPECT_EQ(c.disable, disable.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON)) << label;
        }
    }
}

} // namespace
