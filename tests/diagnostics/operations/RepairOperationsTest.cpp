// The diagnostic repair operations on the simulated host: drive rescan,
// cache module recovery, logical drive refresh and drive failing, the
// commands they send and what the next run sees, and their filters.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/DeviceAssociation.h"
#include "core/Filter.h"
#include "diagnostics/operations/WriteFailPhysicalDrive.h"
#include "diagnostics/operations/WriteRecoverCacheModule.h"
#include "diagnostics/operations/WriteRefreshLogicalDrives.h"
#include "diagnostics/operations/WriteRescanPhysicalDrives.h"
#include "sim/state/SavedState.h"
#include "storage/discovery/DiscoverArray.h"
#include "storage/discovery/DiscoverLogicalDrive.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/discovery/DriveMembershipAssociations.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
namespace ConfigReasons = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;
// Runs the repair operations and their filters against one simulated controller that has a
// two-drive array, a failed logical drive and a failed cache module. Host() builds the scenario,
// and the fixture's helpers discover devices, make chosen opcodes fail and read back the frames
// sent. Most tests clear the command history after discovery, run an operation, then compare the
// opcodes in order and look at the simulator's model for the effect. Filter tests instead put
// attributes on the discovered devices, and since these stay there, each step builds on the ones
// before it. The last test carries the model over to a second host through a state file.
typedef std::vector<int> Opcodes;

// The extra text is inserted inside the controller object, right after its arrays, so it must be
// empty or begin with a comma. Drive D1 has index 258, which is 0x0102: its two bytes differ, so a
// swapped byte order cannot go unnoticed.
std::string Host(const std::string& extra) {
    return R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [
     {"port": "2I", "box": 0, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"},
     {"port": "2I", "box": 0, "bay": 2, "blocks": 2000000, "model": "M", "serial": "D1", "index": 258}],
   "arrays": [{"id": "A", "drives": ["2I:0:1", "2I:0:2"], "logicalDrives": [
     {"number": 1, "raid": "1", "blocks": 1000, "status": "Failed"},
     {"number": 2, "raid": "1", "blocks": 1000}]}])" +
           extra + "}]}";
}

class Repair : public DiscoverySim::ControllerTest {
protected:
    // The default argument lets the test framework construct the fixture and gives the tests a
    // failed module to recover.
    explicit Repair(const std::string& extra = R"(, "cacheModuleFailed": true)") : DiscoverySim::ControllerTest(Host(extra)) {}

    // The controller frames sent since the history was cleared.
    Opcodes Sent() {
        Opcodes out;
        // Commands that do not decode as a BMIC frame are skipped, so the expected lists hold BMIC
        // opcodes only.
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(c.cdb, frame))
                out.push_back(frame.opcode);
        }
        return out;
    }
    // Like Sent(), but keeps the whole frames for tests that check the address, the length or the
    // direction.
    std::vector<Sim::BmicFrame> Frames() {
        std::vector<Sim::BmicFrame> out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(c.cdb, frame))
                out.push_back(frame);
        }
        return out;
    }
    // Replaces the list of failing opcodes instead of adding to it: after {0x51}, a call with
    // {0x54} lets 0x51 succeed again. The assertion inside ends only this helper, not the calling
    // test.
    void FailWrites(std::vector<std::uint8_t> opcodes) {
        std::string error;
        ASSERT_TRUE(sim.ChangeController(0, [&](Sim::Controller& c) {
            c.failingWrites = opcodes;
            return Sim::Touched::Contents;
        }, error)) << error;
    }
    // Discovers the array and then the logical drives below it, which needs the array to exist
    // first. The history is cleared last so that discovery commands do not appear in Sent().
    // Taking the first array relies on the scenario having one.
    DevicePtr Array() {
        EXPECT_TRUE(Run<Operations::DiscoverArray>(controller));
        DevicePtr array = Below(controller, AR::ATTR_VALUE_TYPE_ARRAY).front();
        EXPECT_TRUE(Run<Operations::DiscoverLogicalDrive>(array));
        sim.Controllers().ClearHistory();
        return array;
    }
    // Puts the attribute straight on the discovered device, so a filter can be shown states that
    // the scenario does not produce.
    static void Set(DevicePtr device, const char* name, const char* value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
};

TEST_F(Repair, RescanResumesAfterAFailedPauseAndReportsTheFailedCommandInsteadOfSuccess) {
    EXPECT_TRUE(Run<Operations::WriteRescanPhysicalDrives>(controller));
    const std::vector<Sim::BmicFrame> frames = Frames();
    // A pause and a resume: 0x98 with address 1, then 0x99 with address 0. The model is checked as
    // well, since a controller left paused would be the lasting harm of a lost resume.
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(0x98, frames[0].opcode);
    EXPECT_EQ(1u, frames[0].address);
    EXPECT_EQ(0x99, frames[1].opcode);
    EXPECT_EQ(0u, frames[1].address);
    EXPECT_FALSE(sim.Model().controllers[0].background.paused) << "resumed";

    // Each command fails in turn. If the pause fails, the resume must still go out; if only the
    // resume fails, the good pause before it must not hide the error.
    for (std::uint8_t failing : {0x98, 0x99}) {
        SCOPED_TRACE(failing);
        FailWrites({failing});
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Run<Operations::WriteRescanPhysicalDrives>(controller);
        EXPECT_EQ((Opcodes{0x98, 0x99}), Sent()) << "the resume is sent after a failed pause";
        EXPECT_FALSE(result) << "a refused rescan is not reported done";
        EXPECT_EQ("4", result.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY)) << "hardware error";
    }
}

TEST_F(Repair, RecoverSendsOneCommandAndTheModuleStaysRecovered) {
    EXPECT_TRUE(Run<Operations::WriteRecoverCacheModule>(controller));
    EXPECT_EQ((Opcodes{0xC3}), Sent());
    EXPECT_TRUE(sim.Model().controllers[0].cacheModuleRecovered);

    // The second run still sends its command, so it is the controller that refuses, not the
    // operation. The sense key 5 also tells this refusal from the forced write failures in other
    // tests, which give 4.
    sim.Controllers().ClearHistory();
    const Core::OperationReturn again = Run<Operations::WriteRecoverCacheModule>(controller);
    EXPECT_EQ((Opcodes{0xC3}), Sent());
    EXPECT_FALSE(again) << "nothing left to recover";
    EXPECT_EQ("5", again.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY)) << "illegal request";
}

TEST_F(Repair, RecoverIsOfferedOnlyWhenTheFirmwareAllowsItAndNoActivationRuns) {
    // The filter is held by a shared pointer, so it outlives the temporary operation it came from.
    Common::shared_ptr<Core::Filter> filter = Operations::WriteRecoverCacheModule().pFilter();
    // The discovered controller does not yet carry the firmware attribute, and absence counts as
    // not applicable. The steps below use the same controller, so their order matters.
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    Set(controller, AC::ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE, "ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_FALSE");
    EXPECT_FALSE(filter->apply(controller));
    Set(controller, AC::ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE, AC::ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE);
    EXPECT_TRUE(filter->apply(controller));
    // The firmware attribute is still TRUE from the step before, so the activation status alone
    // causes this refusal.
    Set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE",
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    Common::shared_ptr<Core::Filter> rescan = Operations::WriteRescanPhysicalDrives().pFilter();
    EXPECT_FALSE(rescan->apply(controller));
    // Rescan is refused while the activation is pending but offered again when it is delaying, so
    // it is the particular status that blocks it, not the mere presence of one.
    Set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING);
    EXPECT_TRUE(rescan->apply(controller));
}

TEST_F(Repair, FailingSendsTheDriveNumberLowByteFirstAndTheNextRunSeesTheDriveFailed) {
    ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
    DevicePtr target;
    // Looks for drive number 258, the one whose low and high bytes differ. Sent the wrong way
    // round it would read as 0x0201, or 513, and drive 2I:0:2 would not be marked failed.
    for (const DevicePtr& d : Below(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        if (dynamic_cast<const Schema::PhysicalDrive&>(*d).physicalDriveNumber() == 0x0102)
            target = d;
    ASSERT_TRUE(target.get());
    EXPECT_TRUE(Operations::WriteFailPhysicalDrive().pFilter()->apply(target)) << "every drive is offered it";
    sim.Controllers().ClearHistory();
    EXPECT_TRUE(Run<Operations::WriteFailPhysicalDrive>(target));
    const std::vector<Sim::BmicFrame> frames = Frames();
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(0xF1, frames[0].opcode);
    EXPECT_TRUE(frames[0].write);
    EXPECT_EQ(512u, frames[0].length);
    // The simulated controller reads the number from bytes 0 and 1 (02 01).
    EXPECT_EQ("Failed", sim.Model().controllers[0].FindDrive("2I:0:2")->state);
    // The other member of the array must be untouched.
    EXPECT_EQ("OK", sim.Model().controllers[0].FindDrive("2I:0:1")->state);

    // The drive is already failed in the model by now, so this part looks only at the result: a
    // refused write must come back as a failure with its sense key.
    FailWrites({0xF1});
    const Core::OperationReturn refused = Run<Operations::WriteFailPhysicalDrive>(target);
    EXPECT_FALSE(refused);
    EXPECT_EQ("4", refused.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY));
}

TEST_F(Repair, AnUnknownDriveNumberIsRefusedAndChangesNothing) {
    // The command is built by hand because the operation takes its number from a discovered drive.
    // Bytes 77 00, low byte first, make 119, which matches no drive here.
    std::vector<std::uint8_t> payload(512, 0);
    payload[0] = 0x77;
    Sim::BmicFrame frame;
    frame.write = true;
    frame.opcode = 0xF1;
    frame.length = 512;
    Sim::Command command;
    command.controller = 0;
    command.cdb = frame.Encode();
    command.direction = Sim::Direction::Out;
    // The command only points to the payload, so the vector has to stay alive until Execute()
    // returns.
    command.data = payload.data();
    command.dataLength = 512;
    // Comparing the whole configuration as text catches a change to any part of it, not just to
    // the drives.
    const std::string before = Sim::ConfigurationToJson(sim.Model().controllers[0]).dump();
    const Sim::Answer answer = sim.Execute(command);
    EXPECT_NE(0, answer.scsiStatus);
    // Must be an assertion that stops the test, because the next line reads the third sense byte.
    // Its low four bits hold the sense key in fixed-format sense data; 5 is illegal request.
    ASSERT_GE(answer.sense.size(), 3u);
    EXPECT_EQ(5, answer.sense[2] & 0x0F);
    EXPECT_EQ(before, Sim::ConfigurationToJson(sim.Model().controllers[0]).dump());
}

TEST_F(Repair, RefreshWritesEachConfigurationBackUnchanged) {
    DevicePtr array = Array();
    const std::string before = Sim::ConfigurationToJson(sim.Model().controllers[0]).dump();
    EXPECT_TRUE(Run<Operations::WriteRefreshLogicalDrives>(array));
    // Both logical drives begin with 0x50 and 0x12. The failed drive 1 then gets 0x51 alone, while
    // drive 2 gets 0x54 followed by 0x52.
    EXPECT_EQ((Opcodes{0x50, 0x12, 0x51, 0x50, 0x12, 0x54, 0x52}), Sent()) << "the failed drive first";
    EXPECT_EQ(before, Sim::ConfigurationToJson(sim.Model().controllers[0]).dump()) << "the same bytes";

    // The first failed command stops the walk.
    FailWrites({0x51});
    sim.Controllers().ClearHistory();
    const Core::OperationReturn result = Run<Operations::WriteRefreshLogicalDrives>(array);
    EXPECT_FALSE(result);
    EXPECT_EQ((Opcodes{0x50, 0x12, 0x51}), Sent());
    // This also lifts the failure of 0x51, so the walk gets past the first drive and stops at the
    // second, before 0x52.
    FailWrites({0x54});
    sim.Controllers().ClearHistory();
    EXPECT_FALSE(Run<Operations::WriteRefreshLogicalDrives>(array));
    EXPECT_EQ((Opcodes{0x50, 0x12, 0x51, 0x50, 0x12, 0x54}), Sent()) << "no bypass after a failed change";
}

TEST_F(Repair, RefreshRefusalsWithReasonCommentAndAdvice) {
    DevicePtr array = Array();
    // The association links the array to physical drives, so both must have been discovered before
    // it runs. Without it there would be no data drive to mark as failed in the last case.
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
    ASSERT_TRUE(Run<Operations::AssociationArrayPhysicalDrive>(array));
    Common::shared_ptr<Core::DeviceAssociation> data = array->getAssociation(AR::ASSOCIATION_DATA_DRIVE);
    ASSERT_TRUE(data.get() && data->beginDevice() != data->endDevice());
    DevicePtr dataDrive = *data->beginDevice();
    Common::shared_ptr<Core::Filter> filter = Operations::WriteRefreshLogicalDrives().pFilter();
    const char* const noCache = "There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist";

    // The prepare step runs just before the filter and changes the shared devices, so a case
    // inherits all that earlier cases have set. Reordering the rows would change their meaning.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        DevicePtr device;
        const char* reason;   // null: available
        const char* comment;
        const char* advice;
    };
    // The rows walk through the filter's checks one at a time. The failed-drive array status from
    // the fourth row stays set, which lets later rows reach the cache check. "0" is refused but
    // "00" passes, so the size is compared as text. That "00" then stays in place, and the last
    // row is refused for its data drive alone.
    const Case cases[] = {
        {"not an array", [] {}, controller, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "", ""},
        {"no array status", [] {}, array, ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK, "", ""},
        {"status OK", [&] { Set(array, AR::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OK"); }, array,
         ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK, "", ""},
        {"no cache size", [&] { Set(array, AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE); }, array,
         ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO, noCache, "Repair or add a cache board"},
        {"cache size 0", [&] { Set(controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"); }, array,
         ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO, noCache, "Repair or add a cache board"},
        {"cache size 00 passes", [&] { Set(controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "00"); }, array, nullptr, "", ""},
        {"a failed data drive", [&] { Set(dataDrive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED); }, array,
         ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const Core::FilterReturn verdict = filter->apply(c.device);
        // An available verdict must also have empty reason, comment and advice, so no text is left
        // over from a refusal in an earlier row.
        EXPECT_EQ(c.reason == nullptr, static_cast<bool>(verdict));
        EXPECT_EQ(c.reason ? c.reason : "", verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
        EXPECT_EQ(c.comment, verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
        EXPECT_EQ(c.advice, verdict.getValueFor(Core::FilterReturn::ATTR_NAME_FIX_ADVICE));
    }
}

TEST_F(Repair, TheNextRunSeesTheFailedDriveAndTheRecoveredModule) {
    // The process id keeps test processes running at the same time from sharing a file. Any file
    // left under that name is removed first, so the host does not start from an old state.
    const std::string path = ::testing::TempDir() + "/repair-state-" + std::to_string(::getpid()) + ".json";
    std::remove(path.c_str());
    std::string error;
    // Attached before the operations run, so that what they change reaches the file.
    ASSERT_TRUE(sim.AttachState(path, error)) << error;
    ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
    for (const DevicePtr& d : Below(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        if (dynamic_cast<const Schema::PhysicalDrive&>(*d).physicalDriveNumber() == 0x0102) {
            // Nothing here checks that the drive was found; if it were not, the check for "Failed"
            // on the second host would show it.
            EXPECT_TRUE(Run<Operations::WriteFailPhysicalDrive>(d));
        }
    EXPECT_TRUE(Run<Operations::WriteRecoverCacheModule>(controller));
    EXPECT_TRUE(Run<Operations::WriteRescanPhysicalDrives>(controller));

    // Built from the original scenario, in which no drive is failed and the module is not yet
    // recovered. The states checked below can therefore only have come from the file.
    Sim::Host next(DiscoverySim::ScenarioOf(Host(R"(, "cacheModuleFailed": true)")));
    ASSERT_TRUE(next.AttachState(path, error)) << error;
    const Sim::Controller& c = next.Model().controllers[0];
    EXPECT_EQ("Failed", c.FindDrive("2I:0:2")->state);
    EXPECT_TRUE(c.cacheModuleRecovered);
    EXPECT_FALSE(c.background.paused) << "the rescan resumed";
    std::remove(path.c_str());
}

} // namespace
