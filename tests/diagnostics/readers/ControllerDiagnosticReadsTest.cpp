// Controller diagnostic operations on a discovered tree of the simulated
// host: the performance monitoring switch and its refusals, the link error
// counters phy by phy, and the SSD caching statistics of both pair members.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/operations/ReadArrayControllerManufacturingData.h"
#include "diagnostics/operations/ReadLinkErrors.h"
#include "diagnostics/operations/ReadPMSData.h"
#include "diagnostics/operations/ReadSSDCacheStats.h"
#include "diagnostics/operations/WriteSetPMSState.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"
#include "tests/diagnostics/ControllerTree.h"

namespace {

using DiscoveryTree::DevicePtr;
namespace AC = Interface::StorageMod::ArrayController;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace DL = Interface::DiagnosticMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;

// Fixture on the tree discovered from diagnostic-controller.json. The tests work on two levels:
// set() and Clear() alter attributes of the discovered controller, which the filters look at,
// while sim and editController alter the simulated host, which answers the operations.
class ControllerDiagnosticReads : public DiagnosticReads::ControllerTree {
protected:
    ControllerDiagnosticReads() : DiagnosticReads::ControllerTree("diagnostic-controller.json") {}
    // Takes a one-based number: logicalDriveNumber() counts from zero, so logicalDrive(4) finds
    // the drive whose own number is 3. The result is null when no drive matches.
    DevicePtr logicalDrive(unsigned int number) {
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, found);
        // The cast rests on the search above, which collects nothing but devices of the logical
        // drive type.
        for (const DevicePtr& d : found)
            if (static_cast<Schema::LogicalDrive&>(*d).logicalDriveNumber() + 1u == number)
                return d;
        return DevicePtr();
    }
    Core::OperationReturn switchMonitoring(const char* state) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetPMSState());
        // A null state leaves the argument out altogether, which is a different case from an empty
        // or wrong value.
        if (state != nullptr)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(DA::ATTR_NAME_PMS_STATE, Core::AttributeValue(std::string(state)))));
        return controller->perform(op);
    }
    // Writes to the discovered device and leaves the simulated controller as it is. A value set
    // here stays until it is overwritten or cleared, so table rows that need an attribute to be
    // absent call Clear first.
    void set(const char* name, const std::string& value) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    // Counts frames in the history since the last ClearHistory. A command whose CDB does not
    // decode as a BMIC frame is passed over and does not disturb the count.
    std::size_t sent(std::uint8_t opcode) {
        std::size_t n = 0;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(c.cdb, frame) && frame.opcode == opcode)
                ++n;
        }
        return n;
    }

};

TEST_F(ControllerDiagnosticReads, MonitoringStartsStopsAndNamesAStartWhileItRuns) {
    // The four steps build on each other through the simulator's state: off to on, on again, on to
    // off, off again. The model is looked at after the two real changes, so a success that changed
    // nothing would be caught.
    ASSERT_TRUE(static_cast<bool>(switchMonitoring(DA::ATTR_VALUE_PMS_STATE_ENABLED)));
    EXPECT_TRUE(sim.Model().FindController("DG-MAIN")->performanceMonitoring);

    const Core::OperationReturn again = switchMonitoring(DA::ATTR_VALUE_PMS_STATE_ENABLED);
    EXPECT_FALSE(static_cast<bool>(again));
    EXPECT_EQ(DA::ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED,
              again.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));

    ASSERT_TRUE(static_cast<bool>(switchMonitoring(DA::ATTR_VALUE_PMS_STATE_DISABLED)));
    EXPECT_FALSE(sim.Model().FindController("DG-MAIN")->performanceMonitoring);
    // Stopping what does not run: the command's own failure only.
    const Core::OperationReturn stopped = switchMonitoring(DA::ATTR_VALUE_PMS_STATE_DISABLED);
    EXPECT_FALSE(static_cast<bool>(stopped));
    EXPECT_FALSE(stopped.hasAttribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
}

TEST_F(ControllerDiagnosticReads, AMissingOrMiscasedStateSendsNothing) {
    // The second row is the enabled state with its last word in lower case. It has to be refused
    // as invalid, so states are compared with regard to case.
    const struct {
        const char* state;
        const char* status;
    } cases[] = {{nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
                 {"ATTR_VALUE_PMS_STATE_enabled", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID}};
    sim.Controllers().ClearHistory();
    for (const auto& c : cases) {
        const Core::OperationReturn result = switchMonitoring(c.state);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(DA::ATTR_NAME_PMS_STATE, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    }
    // The sum of two unsigned counts is zero only when neither opcode went out, so both refusals
    // came before either command.
    EXPECT_EQ(0u, sent(0xA7) + sent(0xA9));
}

TEST_F(ControllerDiagnosticReads, TheSwitchIsOfferedOnListedFamiliesWithConfiguredLogicalDrives) {
    const char* const notConfigured =
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
    // The count is text and its leading number decides: "  2" gives 2 and "4x" gives 4, while "x4"
    // has no number in front and is treated like "0" or an absent count. The last row has a good
    // count, so its refusal comes from the family.
    const struct {
        const char* family;
        const char* count;   // nullptr: no count attribute
        const char* reason;  // nullptr: available
    } cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BEXWITH, "3", nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, "  2", nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, "4x", nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, "x4", notConfigured},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, "0", notConfigured},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, nullptr, notConfigured},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER", "3", Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + (c.count ? c.count : "none"));
        set(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, c.family);
        // The row without a count would otherwise inherit the "0" of the row before it and pass
        // for the wrong reason.
        controller->Clear(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT);
        if (c.count != nullptr)
            set(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, c.count);
        const Core::FilterReturn verdict = Operations::WriteSetPMSState().pFilter()->apply(controller);
        EXPECT_EQ(c.reason == nullptr, static_cast<bool>(verdict));
        // An available verdict need not carry the reason attribute, so hasAttribute is asked first
        // and a missing one compares as "".
        EXPECT_EQ(c.reason ? c.reason : "", verdict.hasAttribute(Reason::ATTR_NAME_UNAVAILABLE_REASON)
                                                ? verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON)
                                                : std::string());
    }
}

// The switch refuses while an activation is only pending; the sample read,
// which asks for no firmware family, stays available then.
TEST_F(ControllerDiagnosticReads, TheSampleReadStaysOfferedWhileAnActivationIsPendingAndTheSwitchDoesNot) {
    const char* const active = "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE";
    const char* const notApplicable = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    // Delaying stops neither operation, pending stops the switch, and flushing stops both. The
    // last row has no activation at all and shows that an unlisted family costs the switch its
    // offer but not the sample read.
    const struct {
        const char* family;
        const char* activation;  // nullptr: no activation status
        const char* switchReason;  // nullptr: available
        const char* sampleReason;
    } cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BEXWITH, nullptr, nullptr, nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BEXWITH, AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING, nullptr, nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BEXWITH, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, active, nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BEXWITH, AC::ATTR_VALUE_OFA_STATUS_FLUSHING, active, active},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER", nullptr, notApplicable, nullptr},
    };
    set(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "3");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + (c.activation ? c.activation : "none"));
        set(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, c.family);
        // The last row expects no activation status; it would otherwise keep the flushing of the
        // row before it, and the sample read would be refused.
        controller->Clear(AC::ATTR_NAME_OFA_STATUS);
        if (c.activation != nullptr)
            set(AC::ATTR_NAME_OFA_STATUS, c.activation);
        const std::pair<const char*, Core::FilterReturn> verdicts[] = {
            {c.switchReason, Operations::WriteSetPMSState().pFilter()->apply(controller)},
            {c.sampleReason, Operations::ReadPMSData().pFilter()->apply(controller)},
        };
        for (const auto& v : verdicts) {
            EXPECT_EQ(v.first == nullptr, static_cast<bool>(v.second));
            // For an available verdict this relies on getValueFor giving an empty string when no
            // reason was set.
            EXPECT_EQ(v.first ? v.first : "", v.second.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
        }
    }
}

TEST_F(ControllerDiagnosticReads, LinkErrorsAreReadForEveryCountedPhyAndAFailedPhyMarksTheReturn) {
    const Core::OperationReturn result = controller->perform(
        Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadLinkErrors()));
    // 0Fh and F0h internal, FF00h external: 16 phys.
    EXPECT_EQ("16", result.getValueFor("ATTR_NAME_PHY_COUNT"));
    // One failed phy, number 3, is enough for an overall failure, yet the counters of the other 15
    // are published in the same return. The status alone therefore does not tell that counters are
    // missing.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    for (unsigned int phy = 0; phy < 16; ++phy) {
        const std::string n = Conversion::toString(phy);
        EXPECT_EQ(phy != 3, result.hasAttribute("INVALID_DWORD_COUNT_PHY_" + n)) << phy;
        EXPECT_EQ(phy != 3, result.hasAttribute("PHY_RESET_PROBLEM_COUNT_PHY_" + n)) << phy;
    }
    // 4294967295 is 2^32 - 1, the largest unsigned 32-bit value, so a counter handled as a signed
    // one would show up as -1 here. Phy 12 lies in the external mask FF00h, which covers bits 8 to
    // 15.
    EXPECT_EQ("4294967295", result.getValueFor("INVALID_DWORD_COUNT_PHY_12"));
    EXPECT_EQ("2", result.getValueFor("RUNNING_DISPARITY_ERROR_COUNT_PHY_12"));
    EXPECT_EQ("3", result.getValueFor("LOSS_OF_DWORD_SYNC_COUNT_PHY_12"));
    EXPECT_EQ("4", result.getValueFor("PHY_RESET_PROBLEM_COUNT_PHY_12"));
    // A counter of zero that was really read is published, unlike the zeros of a refused request
    // in the next test.
    EXPECT_EQ("0", result.getValueFor("INVALID_DWORD_COUNT_PHY_0"));
    EXPECT_FALSE(result.hasAttribute("INVALID_DWORD_COUNT_PHY_16"));
}

// A phy request the controller answers with a check condition carries no
// counters back: it fails, rather than publishing the zeros it was sent with.
TEST_F(ControllerDiagnosticReads, ALinkErrorRequestRefusedWithACheckConditionPublishesNoZeroCounters) {
    // With 68h among the failing writes no phy request succeeds. The phy count still has to come
    // out as 16, because it does not depend on these requests.
    editController([](Sim::Controller& c) { c.failingWrites = {0x68}; });
    const Core::OperationReturn result = controller->perform(
        Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadLinkErrors()));
    EXPECT_EQ("16", result.getValueFor("ATTR_NAME_PHY_COUNT"));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    for (unsigned int phy = 0; phy < 16; ++phy) {
        const std::string n = Conversion::toString(phy);
        EXPECT_FALSE(result.hasAttribute("INVALID_DWORD_COUNT_PHY_" + n)) << phy;
        EXPECT_FALSE(result.hasAttribute("PHY_RESET_PROBLEM_COUNT_PHY_" + n)) << phy;
    }
}

TEST_F(ControllerDiagnosticReads, TheLinkErrorFilterRefusesWhatIsNoController) {
    DevicePtr drive = logicalDrive(1);
    ASSERT_TRUE(drive.get());
    const Core::FilterReturn verdict = Operations::ReadLinkErrors().pFilter()->apply(drive);
    EXPECT_FALSE(static_cast<bool>(verdict));
    EXPECT_EQ("The operation can only be registered to array controllers.",
              verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    EXPECT_TRUE(static_cast<bool>(Operations::ReadLinkErrors().pFilter()->apply(controller)));
}

TEST_F(ControllerDiagnosticReads, BothPairMembersReportTheCachingDrivesExtendedBlock) {
    set(AC::ATTR_NAME_SSD_CACHING_ENABLED, "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE");
    EXPECT_TRUE(static_cast<bool>(Operations::ReadSSDCacheStats().pFilter()->apply(logicalDrive(4))));
    // Drives 1 and 4 form the pair, and the same figures are expected whichever of them is asked.
    for (unsigned int number : {1u, 4u}) {
        SCOPED_TRACE(number);
        DevicePtr drive = logicalDrive(number);
        ASSERT_TRUE(drive.get());
        const Core::OperationReturn r =
            drive->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadSSDCacheStats()));
        ASSERT_TRUE(static_cast<bool>(r));
        // 3 hits and a total of 1 miss give the rate 3 / (3 + 1) = 75 %. Adding the misses up
        // instead would give at least 1 + 9 = 10 and a rate of at most 3 / 13, about 23 %, so
        // these numbers tell the two ways apart.
        EXPECT_EQ("3", r.getValueFor(DL::ATTR_NAME_READ_CACHE_HITS));
        EXPECT_EQ("1", r.getValueFor(DL::ATTR_NAME_READ_CACHE_MISSES_DO_LOAD));
        EXPECT_EQ("9", r.getValueFor(DL::ATTR_NAME_READ_CACHE_MISSES_LOCKED));
        // Indicator 99: the block's own totals, not the sums.
        EXPECT_EQ("1", r.getValueFor(DL::ATTR_NAME_READ_CACHE_MISSES_TOTAL));
        EXPECT_EQ("75.000000", r.getValueFor(DL::ATTR_NAME_READ_CACHE_HIT_RATE));
        // The write side follows the same rule: there are 10 locked misses, yet the block's own
        // total is 0, and that total is what is published.
        EXPECT_EQ("10", r.getValueFor(DL::ATTR_NAME_WRITE_CACHE_MISSES_LOCKED));
        EXPECT_EQ("0", r.getValueFor(DL::ATTR_NAME_WRITE_CACHE_MISSES_TOTAL));
        // No hits and no total: no rate.
        EXPECT_FALSE(r.hasAttribute(DL::ATTR_NAME_WRITE_CACHE_HIT_RATE));
    }
}

TEST_F(ControllerDiagnosticReads, AStatisticsReadIsRefusedOffPairsAndWithoutSsdCaching) {
    set(AC::ATTR_NAME_SSD_CACHING_ENABLED, "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE");
    // Caching is switched on for the controller first, so drive 2 is refused for standing outside
    // a pair and not for the missing feature.
    DevicePtr plain = logicalDrive(2);
    ASSERT_TRUE(plain.get());
    Core::FilterReturn verdict = Operations::ReadSSDCacheStats().pFilter()->apply(plain);
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    // Drive 4 is offered the read as long as the attribute is set, as the test before shows. With
    // it cleared, the reason is that the feature is not supported, where the unpaired drive got
    // not applicable.
    controller->Clear(AC::ATTR_NAME_SSD_CACHING_ENABLED);
    verdict = Operations::ReadSSDCacheStats().pFilter()->apply(logicalDrive(4));
    EXPECT_EQ(Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED,
              verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
}

TEST_F(ControllerDiagnosticReads, TheManufacturingRecordIsReadInTheControllersLayout) {
    const struct {
        const char* format;   // nullptr: no format attribute
        // Expected in the frame's unit field above its low eight bits: 0 for the default layout, 1
        // for OEM1, and 255 when the controller has no format attribute.
        unsigned int unitByte;
        bool succeeds;
        // Expected attributes by name. The serial number keeps its padding: three letters and 12
        // NULs make 15 characters, built with an explicit count because a plain literal would end
        // at the first NUL.
        std::vector<std::pair<const char*, std::string>> fields;
    } cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT, 0, true,
         {{DA::ATTR_NAME_MANUFACTURING_WWID, "0123456789ABCDEF"},
          {DA::ATTR_NAME_MANUFACTURING_SERIAL_NUMBER, std::string("DGM") + std::string(12, '\0')},
          {DA::ATTR_NAME_MANUFACTURING_BOARD_REVISION, "3"}}},
        {AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1, 1, true,
         {{DA::ATTR_NAME_MANUFACTURING_1_WWID, "5FE57AD1"},
          {DA::ATTR_NAME_MANUFACTURING_1_CARD_NAME, "VEK RAID 8i"},
          {DA::ATTR_NAME_MANUFACTURING_1_DATA_WIDTH, "64"}}},
        // Sent with 255 in the unit byte, then failed bare.
        {nullptr, 255, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitByte);
        controller->Clear(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT);
        if (c.format != nullptr)
            set(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT, c.format);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = controller->perform(
            Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadArrayControllerManufacturingData()));
        EXPECT_EQ(c.succeeds, static_cast<bool>(result));
        for (const auto& field : c.fields)
            EXPECT_EQ(field.second, result.getValueFor(field.first)) << field.first;
        // This has an effect on the failing row: no attribute whose name contains MANUFACTURING
        // may be left in a failed return. For a successful row the condition is true at once.
        for (Core::AttributeSource::const_iterator a = result.beginAttribute(); a != result.endAttribute(); ++a)
            EXPECT_TRUE(c.succeeds || a->first.find("MANUFACTURING") == std::string::npos) << a->first;
        ASSERT_EQ(1u, sent(0x82));
        for (const Sim::Command& command : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(command.cdb, frame) && frame.opcode == 0x82) {
                EXPECT_EQ(c.unitByte, static_cast<unsigned int>(frame.unit >> 8));
            }
        }
    }
}

// Three families keep the record; any other, or none, is refused before the
// activation test is asked.
TEST_F(ControllerDiagnosticReads, TheManufacturingRecordIsOfferedOnThreeFamiliesAndWhileNoActivationRuns) {
    const char* const unsupported =
        Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED;
    const char* const active = "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE";
    // A pending activation stops the monitoring switch tested above but not this read; flushing
    // stops both. The OMBRIX row with flushing expects the family's reason, which fixes the order
    // of the two checks.
    const struct {
        const char* family;  // nullptr: no family attribute
        const char* ofa;     // nullptr: no activation status
        const char* reason;  // nullptr: available
    } cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, nullptr, nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, nullptr, nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, nullptr},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI, AC::ATTR_VALUE_OFA_STATUS_FLUSHING, active},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, nullptr, unsupported},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, AC::ATTR_VALUE_OFA_STATUS_FLUSHING, unsupported},
        {nullptr, AC::ATTR_VALUE_OFA_STATUS_FLUSHING, unsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family ? c.family : "no family") + " " + (c.ofa ? c.ofa : "no activation"));
        // Rows differ in which of the two attributes they have. Without the clearing, the last row
        // would run with the OMBRIX family of the row before, be refused just the same and prove
        // nothing about a missing family.
        controller->Clear(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
        controller->Clear(AC::ATTR_NAME_OFA_STATUS);
        if (c.family != nullptr)
            set(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, c.family);
        if (c.ofa != nullptr)
            set(AC::ATTR_NAME_OFA_STATUS, c.ofa);
        const Core::FilterReturn verdict =
            Operations::ReadArrayControllerManufacturingData().pFilter()->apply(controller);
        EXPECT_EQ(c.reason == nullptr, static_cast<bool>(verdict));
        EXPECT_EQ(c.reason ? c.reason : "", verdict.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    }
}

} // namespace
