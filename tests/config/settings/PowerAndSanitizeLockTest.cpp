// Power and survival mode and the sanitize lock on the simulated host: the
// bytes the controller receives, the checks made before anything is sent,
// the offered values with their defaults, and the refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/settings/PowerSettingNames.h"
#include "config/settings/ResetControllerNames.h"
#include "config/settings/WriteResetController.h"
#include "config/settings/WriteSetPowerMode.h"
#include "config/settings/WriteSetSanitizeLock.h"
#include "core/Filter.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Caps = Interface::ZELTMod::Capability;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;

const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "power": {"boardPower": 11000, "operational": 2, "configured": 2, "warnings": 8, "thresholds": 0, "defaultMode": 2},
   "controllerParameters": {"sanitizePolicy": 17, "postPromptTimeout": 15},
   "drives": [{"port": "2I", "box": 0, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"}]}]})";

void set(DevicePtr device, const char* name, const std::string& value) {
    device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

typedef std::vector<std::pair<const char*, std::string>> Arguments;

class ControllerSettings : public DiscoverySim::ControllerTest {
protected:
    ControllerSettings() : DiscoverySim::ControllerTest(kHost) {}

    Core::OperationReturn Perform(Core::DeviceOperation* raw, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(raw);
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return controller->perform(op);
    }

    // The controller frames written (CDB byte 0 27h) since the set-up.
    std::vector<std::vector<std::uint8_t>> Writes() {
        std::vector<std::vector<std::uint8_t>> out;
        for (const Sim::Command& c : sim.Controllers().History())
            if (!c.cdb.empty() && c.cdb[0] == 0x27)
                out.push_back(c.cdb);
        return out;
    }

    std::vector<std::uint8_t> SenseParameters() {
        SenseControllerCommand<SenseControllerParametersTrait> sense;
        Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
        EXPECT_TRUE(DeviceCommandReturn::executeCommand(sense, static_cast<BMICDevice&>(
                                                                   static_cast<Schema::ArrayController&>(*controller)),
                                                        ret));
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(sense.payload().get());
        return std::vector<std::uint8_t>(bytes, bytes + Payload::Layout::_CONTROLLER_PARAMETERS::structureSize);
    }

    static std::uint32_t Address(const std::vector<std::uint8_t>& cdb) {
        return static_cast<std::uint32_t>(cdb[2]) << 24 | cdb[3] << 16 | cdb[4] << 8 | cdb[5];
    }

    const Sim::PowerFields& Power() { return *sim.Model().controllers[0].power; }
};

// --- Power and survival mode -------------------------------------------------

TEST_F(ControllerSettings, PowerModeAndSurvivalGoToTheirAddresses) {
    EXPECT_TRUE(Perform(new Operations::WriteSetPowerMode(), {{ATTR_NAME_POWER_MODE_ARGUMENT, AC::ATTR_VALUE_POWER_MODE_PERFORMANT}}));
    std::vector<std::vector<std::uint8_t>> writes = Writes();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(0xEE, writes[0][6]);
    EXPECT_EQ(0u, Address(writes[0]));
    EXPECT_EQ(4u, Power().configured);   // the payload's 04 00 00 00
    EXPECT_EQ(4u, Power().operational);
    EXPECT_EQ(8u, Power().warnings);     // the warning map stays the scenario's

    sim.Controllers().ClearHistory();
    EXPECT_TRUE(Perform(new Operations::WriteSetPowerMode(), {{AC::ATTR_NAME_SURVIVAL_MODE_ENABLED, AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE}}));
    writes = Writes();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(2u, Address(writes[0]));
    EXPECT_EQ(2u, Power().thresholds & 2u);   // the payload's 01
    EXPECT_TRUE(Perform(new Operations::WriteSetPowerMode(), {{AC::ATTR_NAME_SURVIVAL_MODE_ENABLED, AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_FALSE}}));
    EXPECT_EQ(0u, Power().thresholds & 2u);

    sim.Controllers().ClearHistory();
    EXPECT_TRUE(Perform(new Operations::WriteSetPowerMode(), {}));
    EXPECT_TRUE(Writes().empty());
}

TEST_F(ControllerSettings, AnUnknownPowerTextIsSentBalanced) {
    EXPECT_TRUE(Perform(new Operations::WriteSetPowerMode(), {{ATTR_NAME_POWER_MODE_ARGUMENT, "ATTR_VALUE_POWER_MODE_TURBO"}}));
    EXPECT_EQ(2u, Power().configured);
    EXPECT_EQ(1u, Writes().size());
}

TEST_F(ControllerSettings, ABadSurvivalValueKeepsThePowerModeSentBeforeIt) {
    const Core::OperationReturn result = Perform(new Operations::WriteSetPowerMode(),
                                                 {{ATTR_NAME_POWER_MODE_ARGUMENT, AC::ATTR_VALUE_POWER_MODE_LOW},
                                                  {AC::ATTR_NAME_SURVIVAL_MODE_ENABLED, "ATTR_VALUE_SURVIVAL_MODE_ENABLED_MAYBE"}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(AC::ATTR_NAME_SURVIVAL_MODE_ENABLED, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    // The power mode went out first and stays; no survival request follows.
    const std::vector<std::vector<std::uint8_t>> writes = Writes();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(0u, Address(writes[0]));
    EXPECT_EQ(1u, Power().configured);
}

TEST_F(ControllerSettings, ARefusedPowerModeStopsTheSurvivalMode) {
    sim.Model().controllers[0].power.reset();   // the controller refuses EEh
    const Core::OperationReturn result = Perform(new Operations::WriteSetPowerMode(),
                                                 {{ATTR_NAME_POWER_MODE_ARGUMENT, AC::ATTR_VALUE_POWER_MODE_LOW},
                                                  {AC::ATTR_NAME_SURVIVAL_MODE_ENABLED, AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE}});
    EXPECT_FALSE(result);
    EXPECT_EQ(1u, Writes().size());
}

TEST_F(ControllerSettings, PowerModeOfferedOnlyWhenSupportedAndNotActivating) {
    Common::shared_ptr<Core::Filter> filter = Operations::WriteSetPowerMode().pFilter();
    set(controller, AC::ATTR_NAME_POWER_MODE_LOW_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_TRUE);
    Core::FilterReturn verdict = filter->apply(controller);
    EXPECT_FALSE(verdict);
    EXPECT_EQ(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_POWER_MODE_NOT_SUPPORTED,
              verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    set(controller, AC::ATTR_NAME_POWER_MODE_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE);
    EXPECT_TRUE(filter->apply(controller));
    set(controller, AC::ATTR_NAME_OFA_STATUS, "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING");
    verdict = filter->apply(controller);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
}

// The instances of one argument, in order, as "value:default:current"
// texts; `values` are the values that may be offered.
std::vector<std::string> Offered(Common::shared_ptr<Core::Capability> root, const char* argument,
                                 const std::vector<std::string>& values) {
    std::vector<std::string> out;
    Common::shared_ptr<Core::Capability> cls = root->findChildCapabilityClass(argument, false);
    if (!cls.get())
        return out;
    for (Core::Capability::ChildIterator c = cls->beginChild(); c != cls->endChild(); ++c) {
        std::string value = "?";
        for (const std::string& v : values)
            if (cls->findInstanceAttribute(v) == *c)
                value = v;
        out.push_back(value + ":" +
                      ((*c)->hasAttributeAndIs(Caps::ATTR_NAME_DEFAULT_VALUE, Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? "d" : "") +
                      ":" + ((*c)->hasAttributeAndIs(Caps::ATTR_NAME_CURRENT_VALUE, Caps::ATTR_VALUE_CURRENT_VALUE_TRUE) ? "c" : ""));
    }
    return out;
}

const std::vector<std::string> kPowerValues = {AC::ATTR_VALUE_POWER_MODE_LOW, AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED,
                                               AC::ATTR_VALUE_POWER_MODE_PERFORMANT};
const std::vector<std::string> kSurvivalValues = {AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE,
                                                  AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_FALSE};
const std::vector<std::string> kLockValues = {AC::ATTR_VALUE_SANITIZE_LOCK_FREEZE, AC::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE,
                                              AC::ATTR_VALUE_SANITIZE_LOCK_NONE};

TEST_F(ControllerSettings, PowerCapabilityDefaultsToBalancedAndSurvivalOn) {
    Operations::WriteSetPowerMode op;
    EXPECT_EQ(0u, op.getCapabilityPtr(controller)->size());
    set(controller, AC::ATTR_NAME_SURVIVAL_MODE_SUPPORTED, AC::ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_TRUE);
    set(controller, AC::ATTR_NAME_SURVIVAL_MODE_CONFIGURABLE, AC::ATTR_VALUE_SURVIVAL_MODE_CONFIGURABLE_TRUE);
    set(controller, AC::ATTR_NAME_SURVIVAL_MODE_ENABLED, AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_FALSE);
    Common::shared_ptr<Core::Capability> root = op.getCapabilityPtr(controller);
    EXPECT_EQ(1u, root->size());
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE:d:", "ATTR_VALUE_SURVIVAL_MODE_ENABLED_FALSE::c"}),
              Offered(root, AC::ATTR_NAME_SURVIVAL_MODE_ENABLED, kSurvivalValues));

    set(controller, AC::ATTR_NAME_POWER_MODE_OPERATIONAL, AC::ATTR_VALUE_POWER_MODE_PERFORMANT);
    set(controller, AC::ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED_SUPPORTED_TRUE);
    set(controller, AC::ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_TRUE);
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_POWER_MODE_LOW_AUTOMATED:d:", "ATTR_VALUE_POWER_MODE_PERFORMANT::c"}),
              Offered(op.getCapabilityPtr(controller), ATTR_NAME_POWER_MODE_ARGUMENT, kPowerValues));
    set(controller, AC::ATTR_NAME_POWER_MODE_DEFAULT, AC::ATTR_VALUE_POWER_MODE_PERFORMANT);
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_POWER_MODE_LOW_AUTOMATED::", "ATTR_VALUE_POWER_MODE_PERFORMANT:d:c"}),
              Offered(op.getCapabilityPtr(controller), ATTR_NAME_POWER_MODE_ARGUMENT, kPowerValues));
}

// --- Sanitize lock -----------------------------------------------------------

TEST_F(ControllerSettings, SanitizeLockRewritesOnlyTheRequestBits) {
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE");
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_TRUE");
    const std::size_t at = Payload::Layout::_CONTROLLER_PARAMETERS::bSanitizePolicy.offset;
    std::vector<std::uint8_t> expected = SenseParameters();
    ASSERT_EQ(0x11, expected[at]);
    const struct {
        const char* lock;
        std::uint8_t byte;
    } steps[] = {{AC::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE, 0x21}, {AC::ATTR_VALUE_SANITIZE_LOCK_NONE, 0x01},
                 {AC::ATTR_VALUE_SANITIZE_LOCK_FREEZE, 0x11}};
    for (const auto& s : steps) {
        EXPECT_TRUE(Perform(new Operations::WriteSetSanitizeLock(), {{AC::ATTR_NAME_SANITIZE_LOCK, s.lock}})) << s.lock;
        expected[at] = s.byte;
        EXPECT_EQ(expected, sim.Model().controllers[0].parameters) << s.lock;
    }
}

TEST_F(ControllerSettings, AResetAppliesTheRequestedLock) {
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_TRUE");
    const std::size_t at = Payload::Layout::_CONTROLLER_PARAMETERS::bSanitizePolicy.offset;
    ASSERT_TRUE(Perform(new Operations::WriteSetSanitizeLock(), {{AC::ATTR_NAME_SANITIZE_LOCK, AC::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE}}));
    // A driver soft reset does not reboot the controller; a full reset does.
    ASSERT_TRUE(Perform(new Operations::WriteResetController(),
                        {{AC::ATTR_NAME_RESET_CONTROLLER_TYPE, AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_DRIVERSOFT}}));
    EXPECT_EQ(0x21, sim.Model().controllers[0].parameters[at]);
    ASSERT_TRUE(Perform(new Operations::WriteResetController(),
                        {{AC::ATTR_NAME_RESET_CONTROLLER_TYPE, AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_FULL}}));
    EXPECT_EQ(0x22, sim.Model().controllers[0].parameters[at]);
}

TEST_F(ControllerSettings, RefusedSanitizeLocksWriteNothing) {
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE");
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_FALSE");
    const struct {
        const char* lock;   // null: no argument
        const char* status;
        std::size_t senses;   // a value is judged only after the parameters are sensed
    } cases[] = {{nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, 0},
                 {AC::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 1},
                 {"ATTR_VALUE_SANITIZE_LOCK_freeze", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 1}};
    for (const auto& c : cases) {
        Arguments arguments;
        if (c.lock != nullptr)
            arguments.push_back({AC::ATTR_NAME_SANITIZE_LOCK, c.lock});
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Perform(new Operations::WriteSetSanitizeLock(), arguments);
        const std::string label = c.lock ? c.lock : "(missing)";
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << label;
        EXPECT_EQ(AC::ATTR_NAME_SANITIZE_LOCK, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << label;
        std::size_t senses = 0;
        for (const Sim::Command& command : sim.Controllers().History())
            senses += command.cdb.size() > 6 && command.cdb[0] == 0x26 && command.cdb[6] == 0x64;
        EXPECT_EQ(c.senses, senses) << label;
    }
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(sim.Model().controllers[0].parameters.empty());
}

TEST_F(ControllerSettings, SanitizeLockFilterAndOfferedValues) {
    Common::shared_ptr<Core::Filter> filter = Operations::WriteSetSanitizeLock().pFilter();
    set(controller, AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OK");
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_FALSE");
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_FALSE");
    const Core::FilterReturn verdict = filter->apply(controller);
    EXPECT_FALSE(verdict);
    EXPECT_EQ(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SANITIZE_LOCK_NOT_SUPPORTED,
              verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    EXPECT_EQ("The controller does not support freeze or anti-freeze",
              verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));

    Operations::WriteSetSanitizeLock op;
    EXPECT_EQ(0u, op.getCapabilityPtr(controller)->size());   // freeze not supported
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE");
    EXPECT_TRUE(filter->apply(controller));
    set(controller, AC::ATTR_NAME_SANITIZE_LOCK, AC::ATTR_VALUE_SANITIZE_LOCK_FREEZE);
    set(controller, AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "QRX");
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_SANITIZE_LOCK_FREEZE::c", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE:d:",
                                        "ATTR_VALUE_SANITIZE_LOCK_NONE::"}),
              Offered(op.getCapabilityPtr(controller), AC::ATTR_NAME_SANITIZE_LOCK, kLockValues));
    // A pending request wins over the applied lock; other vendors default to none.
    set(controller, AC::ATTR_NAME_PENDING_SANITIZE_LOCK, AC::ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE);
    set(controller, AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "QRXX");
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_SANITIZE_LOCK_FREEZE::", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE::c",
                                        "ATTR_VALUE_SANITIZE_LOCK_NONE:d:"}),
              Offered(op.getCapabilityPtr(controller), AC::ATTR_NAME_SANITIZE_LOCK, kLockValues));
}

} // namespace
