/*
 * Performs the controller parameter writes against an emulated controller and checks both the
 * bytes sent and what a new discovery reads back. A test may edit the scenario, then calls
 * start(), performs an operation with arguments built by with(), and looks up the recorded
 * commands by opcode through count() and last(). Opcode 0x64 senses the parameter block and 0x63
 * writes it back, while 0x60 carries the surface scan delay and count and 0x62 the MNP delay. The
 * record in sent grows until it is cleared, so counts cover everything since the last clear.
 * Attributes of controller() show written values only after rediscover(), which is why the
 * read-back checks follow it.
 */
#include "tests/config/settings/ParameterHostFixture.h"

#include <algorithm>

#include "config/settings/ControllerParameterNames.h"
#include "config/settings/ReadBMICData.h"
#include "config/settings/WriteManageTasks.h"
#include "config/settings/WritePCIeRelaxedOrdering.h"
#include "foundation/Conversion.h"
#include "sim/emulator/controller/PendingParameters.h"
#include "storage/schema/Tasks.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace T = Interface::StorageMod::Tasks;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Core::DeviceOperation D;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Payload::Layout::_SURFACE_DELAY SD;
typedef Payload::Layout::_MNP_DELAY MD;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef std::vector<std::pair<Core::DeviceOperation::EnAction, std::pair<std::string, std::string> > > Arguments;

// These three are performed by name. The relaxed ordering, task and BMIC operations are built as
// objects in the tests that need them and handed over directly.
const char* const kBasic = CAC::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
const char* const kAdvanced = CAC::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS;
const char* const kExpander = CAC::OPERATION_WRITE_MANAGE_EXPANDER_MINIMUM_SCAN_DURATION;

// Turns name and value pairs into set arguments, keeping their order, which the failure messages
// rely on when they print arguments[0]. The texts are copied into std::string, so neither pointer
// of a pair may be null.
Arguments with(std::initializer_list<std::pair<const char*, const char*> > pairs) {
    Arguments out;
    for (const auto& p : pairs)
        out.push_back({D::ACTION_SET, {p.first, p.second}});
    return out;
}

// Adds readers for the payloads of sent commands, so that the tests compare plain numbers instead
// of picking bytes apart.
class ParametersOnHost : public ParameterHost::OnHost {
protected:
    // Reads a little-endian number by walking from the highest byte down: for the bytes 2C 01 and
    // width 2, v is first 0x01 and then 0x012C, which is 300. at() throws when the block is too
    // short, so an empty result from last(), meaning that no such command was sent, fails the test
    // instead of reading past the end. A width above 8 would lose the upper bytes.
    std::uint64_t parameterAt(const std::vector<std::uint8_t>& block, std::size_t offset, std::size_t width) const {
        std::uint64_t v = 0;
        for (std::size_t i = width; i > 0; --i)
            v = (v << 8) | block.at(offset + i - 1);
        return v;
    }
    // Gives the delay of the latest 0x60 command. When none was sent it gives 0xFFFFFFFF, which a
    // two-byte delay can't hold, so a missing command never passes for a delay of 0.
    std::uint64_t delaySent() const {
        const std::vector<std::uint8_t> d = last(0x60);
        return d.empty() ? 0xFFFFFFFF : Payload::Typed<SD>(d.data(), d.size()).value(SD::wDelay);
    }
    // Like delaySent(), with the same marker for a missing command; a one-byte count can't reach
    // it either.
    std::uint64_t countSent() const {
        const std::vector<std::uint8_t> d = last(0x60);
        return d.empty() ? 0xFFFFFFFF : Payload::Typed<SD>(d.data(), d.size()).value(SD::bParallelScanCount);
    }
};

TEST_F(ParametersOnHost, RebuildPriorityAndPromptTimeOutChangeOnlyTheirBytesAndShowInTheNextRun) {
    // A block with texts, clock and reserved bytes the operation never governs.
    std::vector<std::uint8_t> block(CP::structureSize, 0);
    // Neighbouring bytes get different values (1, 8, 15 and so on, modulo 256), so a byte that is
    // zeroed or shifted by an operation shows up in the comparison. An all-zero block would hide
    // both.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7 + 1);
    Payload::Typed<CP> p(block.data(), block.size());
    // The pattern has also overwritten the length field, so it gets its proper value back. This
    // goes through p into block and must happen before block is copied into the scenario.
    p.set(CP::dwTotalStructureLength, CP::structureSize);
    scenario.controllers[0].parameters = block;
    start();
    Core::OperationReturn ret = perform(kBasic, with({{AC::ATTR_NAME_REBUILD_PRIORITY, AC::ATTR_VALUE_REBUILD_PRIORITY_HIGH},
                                                     {AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "30"}}));
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    ASSERT_EQ(1u, count(0x63));
    EXPECT_EQ(0u, count(0x60));
    const std::vector<std::uint8_t> set = last(0x63);
    // The sizes must agree before the loop, since it indexes both blocks with the same i.
    ASSERT_EQ(sensed.size(), set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        // Just the two bytes named by the arguments may differ from what was sensed; their new
        // values are checked after the loop.
        if (i == CP::bRebuildPriority.offset || i == CP::bPOSTPromptTimeout.offset)
            continue;
        EXPECT_EQ(sensed[i], set[i]) << "byte " << i;
    }
    EXPECT_EQ(0x76u, set[CP::bRebuildPriority.offset]);
    EXPECT_EQ(30u, set[CP::bPOSTPromptTimeout.offset]);
    // The other writers of the block touch only their own bytes too.
    Common::shared_ptr<Core::DeviceOperation> relaxed(new Operations::WritePCIeRelaxedOrdering());
    const struct {
        // A null name selects the relaxed object above, which is performed directly and not by
        // name.
        const char* operation;
        Arguments arguments;
        // Offsets of the bytes that the writer may change. A two-byte member needs both of its
        // offsets here, or its high byte would be reported as a stray change.
        std::vector<std::size_t> governed;
    } writers[] = {
        {kAdvanced, with({{AC::ATTR_NAME_QUEUE_DEPTH, AC::ATTR_VALUE_QUEUE_DEPTH_8}, {AC::ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS, "x"}}),
         {CP::wQueueDepth.offset, CP::wQueueDepth.offset + 1, CP::bDriveConfigurationFlags.offset}},
        {kExpander, with({{AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, "0"}}),
         {CP::wExpanderSpinupMinDuration.offset, CP::wExpanderSpinupMinDuration.offset + 1}},
        {nullptr, with({{CAC::ATTR_NAME_PCIE_RELAXED_ORDERING, CAC::ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE}}),
         {CP::bPCIeRelaxedOrderingPending.offset}},
    };
    for (const auto& w : writers) {
        // Without this, last(0x63) could return the block of the previous writer if the current
        // one sent none.
        sent.clear();
        ASSERT_TRUE(w.operation ? perform(w.operation, w.arguments) : perform(relaxed, w.arguments));
        const std::vector<std::uint8_t> after = last(0x63);
        ASSERT_EQ(sensed.size(), after.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (std::find(w.governed.begin(), w.governed.end(), i) == w.governed.end()) {
                EXPECT_EQ(sensed[i], after[i]) << (w.operation ? w.operation : "relaxed ordering") << " byte " << i;
            }
        }
    }
    rediscover();
    EXPECT_EQ(AC::ATTR_VALUE_REBUILD_PRIORITY_HIGH, attribute(AC::ATTR_NAME_REBUILD_PRIORITY));
    EXPECT_EQ("30", attribute(AC::ATTR_NAME_POST_PROMPT_TIMEOUT));
}

// The code written for a priority depends on whether the controller supports rapid rebuild.
// RAPID_MEDIUM_HIGH, for instance, is 0x4C with the support and 0x40 without it, whereas HIGH is
// 0x76 in both cases. The last row is a value the operation doesn't know: it is accepted, and
// becomes 0x76 or 0x40.
TEST_F(ParametersOnHost, RebuildCodesFollowTheRapidRebuildColumn) {
    start();
    const struct {
        const char* value;
        std::uint8_t rapid, plain;
    } rows[] = {
        {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, 0x76, 0x40}, {AC::ATTR_VALUE_REBUILD_PRIORITY_HIGH, 0x76, 0x76},
        {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH, 0x4C, 0x40}, {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM, 0x48, 0x40},
        {AC::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, 0x48, 0x40},   {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW, 0x40, 0x40},
        {AC::ATTR_VALUE_REBUILD_PRIORITY_LOW, 0x00, 0x00},      {"ATTR_VALUE_REBUILD_PRIORITY_SOMETIMES", 0x76, 0x40},
    };
    for (bool rapid : {true, false}) {
        // The support is switched on the discovered controller itself, so no new discovery may
        // come between this and the rows, or it could replace the value.
        controller()->Receive(Core::Attribute(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED,
                                              Core::AttributeValue(std::string(rapid ? "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"
                                                                                     : "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_FALSE"))));
        for (const auto& row : rows) {
            ASSERT_TRUE(perform(kBasic, with({{AC::ATTR_NAME_REBUILD_PRIORITY, row.value}}))) << row.value;
            EXPECT_EQ(rapid ? row.rapid : row.plain, last(0x63).at(CP::bRebuildPriority.offset)) << row.value << " rapid " << rapid;
        }
    }
}

// The plain delay is sent tenfold and the extended one as given, both with a limit of 300: 7
// becomes 70, while 45 would be 450 and becomes 300. With both present, the extended 120 is sent
// and the 7 is ignored. The scan count is kept within 1 to 4, so 0 becomes 1 and 9 becomes 4.
TEST_F(ParametersOnHost, SurfaceDelaysAreCutToTheirLimitsAndTheExtendedOneWins) {
    start();
    const struct {
        Arguments arguments;
        // A row with just a delay expects a count of 0. A row with just a count expects a delay of
        // 30, even though the row before it sent 120: there is no rediscover() between rows, so
        // the controller still shows the delay found by start().
        std::uint64_t delay, count;
    } cases[] = {
        {with({{AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "301"}}), 300, 0},
        {with({{AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "45"}}), 300, 0},
        {with({{AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "7"}}), 70, 0},
        {with({{AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "7"}, {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "120"}}), 120, 0},
        {with({{AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, "0"}}), 30, 1},
        {with({{AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, "9"}}), 30, 4},
    };
    for (const auto& c : cases) {
        sent.clear();
        ASSERT_TRUE(perform(kBasic, c.arguments));
        EXPECT_EQ(0u, count(0x63)) << "no block argument, no set";
        EXPECT_EQ(c.delay, delaySent());
        EXPECT_EQ(c.count, countSent());
    }
    // The rows above ended with a delay of 30, so 7 is written again to give the read-back a value
    // of its own.
    ASSERT_TRUE(perform(kBasic, with({{AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "7"}})));
    rediscover();
    EXPECT_EQ("7", attribute(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY));
    EXPECT_EQ("70", attribute(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED));
    // Only the count repeats the delay now in force.
    ASSERT_TRUE(perform(kBasic, with({{AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, "2"}})));
    // Now 70 is repeated and not 30, because the rediscover() above has brought the new delay into
    // the controller's attributes.
    EXPECT_EQ(70u, delaySent());
    rediscover();
    EXPECT_EQ("2", attribute(AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT));
}

// One call changes several members of the block and also the MNP delay, which travels in its own
// 0x62 command. The delay has a limit of 1440, so 2000 is sent, and later read back, as 1440.
TEST_F(ParametersOnHost, AdvancedSettingsAndTheMnpDelayShowInTheNextRun) {
    start();
    ASSERT_TRUE(controller()->hasOperation(kAdvanced));
    Core::OperationReturn ret = perform(kAdvanced, with({{AC::ATTR_NAME_ELEVATOR_SORT, ""},
                                                        {AC::ATTR_NAME_QUEUE_DEPTH, "ATTR_VALUE_QUEUE_DEPTH_7"},
                                                        {AC::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, AC::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE},
                                                        {AC::ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE, "255"},
                                                        {AC::ATTR_NAME_MNP_DELAY, "2000"}}));
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    const std::vector<std::uint8_t> set = last(0x63);
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(1u, set[CP::bElevatorState.offset]);
    // The queue depth text ending in 7 is written as 0xFFFF and not as 7.
    EXPECT_EQ(0xFFFFu, parameterAt(set, CP::wQueueDepth.offset, 2));
    // The bit works in reverse: turning coalescing off sets 0x80. Other bits share this byte, so
    // the write has to merge into the sensed value, which the next check on 0x04 confirms.
    EXPECT_EQ(0x80u, set[CP::bControllerConfigurationFlags.offset] & 0x80);
    EXPECT_EQ(0x04u, set[CP::bControllerConfigurationFlags.offset] & 0x04) << "the repair bit stays as sensed";
    EXPECT_EQ(255u, set[CP::bDcacheErrorHandling.offset]);
    EXPECT_EQ(1440u, parameterAt(last(0x62), MD::wDelay.offset, 2));
    rediscover();
    EXPECT_EQ("1440", attribute(AC::ATTR_NAME_MNP_DELAY));
    EXPECT_EQ(AC::ATTR_VALUE_ELEVATOR_SORT_DISABLED, attribute(AC::ATTR_NAME_ELEVATOR_SORT));
    EXPECT_EQ("ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE", attribute(AC::ATTR_NAME_FIRMWARE_REQUEST_COALESCING));

    // A delay alone senses and sends only the delay; no digits read as 0.
    sent.clear();
    ASSERT_TRUE(perform(kAdvanced, with({{AC::ATTR_NAME_MNP_DELAY, "abc"}})));
    EXPECT_EQ(0u, count(0x63));
    EXPECT_EQ(0u, parameterAt(last(0x62), MD::wDelay.offset, 2));
    sent.clear();
    // A leading blank doesn't stop the number from being read, unlike the letters above, which
    // give 0.
    ASSERT_TRUE(perform(kAdvanced, with({{AC::ATTR_NAME_MNP_DELAY, " 15"}})));
    EXPECT_EQ(15u, parameterAt(last(0x62), MD::wDelay.offset, 2));
}

// The minimum duration may run from 0 up to and including the controller's scan time-out. Both
// ends are tried here, and 121, one past the end, is refused in
// RefusedArgumentsSetNothingAndLeaveTheStateAlone.
TEST_F(ParametersOnHost, ExpanderDurationUpToTheTimeOut) {
    start();
    ASSERT_TRUE(controller()->hasOperation(kExpander));
    // The upper value in the loop depends on this time-out. If the scenario's value changes, the
    // loop and the tests that use 120 and 121 must change with it.
    ASSERT_EQ("120", attribute(AC::ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS));
    for (const char* value : {"0", "120"}) {
        ASSERT_TRUE(perform(kExpander, with({{AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, value}}))) << value;
        EXPECT_EQ(Common::toWord(value), parameterAt(last(0x63), CP::wExpanderSpinupMinDuration.offset, 2));
    }
    rediscover();
    EXPECT_EQ("120", attribute(AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS));
    sent.clear();
    Core::OperationReturn missing = perform(kExpander, {});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, missing.getValueFor(Status::ATTR_NAME_STATUS));
    // A missing argument is found before the block is even sensed, so not a single command goes
    // out.
    EXPECT_TRUE(sent.empty());
}

// Numbers are first reduced to the width of their member and then held to its limit, if it has
// one. A time-out of 300 becomes 300 - 256 = 44, and -1 becomes 255. A surface delay of 65537
// wraps to 1 and is sent tenfold as 10, while 70000 wraps to 4464 and ends at the limit of 300. A
// scan count of 256 wraps to 0 and is raised to 1.
TEST_F(ParametersOnHost, NumbersOutsideTheirRangeAreCutToTheirMemberNotRefused) {
    start();
    const struct {
        const char* operation;
        Arguments arguments;
        int opcode;
        // Place and width of the member inside the payload of the row's opcode, not always inside
        // the parameter block: the 0x60 and 0x62 rows use offsets of SD and MD.
        std::size_t offset, width;
        std::uint64_t written;
    } cases[] = {
        {kBasic, with({{AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "300"}}), 0x63, CP::bPOSTPromptTimeout.offset, 1, 44},
        {kBasic, with({{AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "-1"}}), 0x63, CP::bPOSTPromptTimeout.offset, 1, 255},
        {kBasic, with({{AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "abc"}}), 0x63, CP::bPOSTPromptTimeout.offset, 1, 0},
        {kBasic, with({{AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "70000"}}), 0x60, SD::wDelay.offset, 2, 300},
        {kBasic, with({{AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "65537"}}), 0x60, SD::wDelay.offset, 2, 10},
        {kBasic, with({{AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "-5"}}), 0x60, SD::wDelay.offset, 2, 300},
        {kBasic, with({{AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, "258"}}), 0x60, SD::bParallelScanCount.offset, 1, 2},
        {kBasic, with({{AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, "256"}}), 0x60, SD::bParallelScanCount.offset, 1, 1},
        {kAdvanced, with({{AC::ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE, "300"}}), 0x63, CP::bDcacheErrorHandling.offset, 1, 44},
        {kAdvanced, with({{AC::ATTR_NAME_MNP_DELAY, "-1"}}), 0x62, MD::wDelay.offset, 2, 1440},
        {kAdvanced, with({{AC::ATTR_NAME_MNP_DELAY, "65636"}}), 0x62, MD::wDelay.offset, 2, 100},
        {kExpander, with({{AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, "65656"}}), 0x63,
         CP::wExpanderSpinupMinDuration.offset, 2, 120},
    };
    for (const auto& c : cases) {
        sent.clear();
        Core::OperationReturn ret = perform(c.operation, c.arguments);
        ASSERT_TRUE(ret) << c.arguments[0].second.first << "=" << c.arguments[0].second.second << ": "
                         << ret.getValueFor(Status::ATTR_NAME_STATUS);
        EXPECT_EQ(c.written, parameterAt(last(c.opcode), c.offset, c.width))
            << c.arguments[0].second.first << "=" << c.arguments[0].second.second;
    }
}

TEST_F(ParametersOnHost, RefusedArgumentsSetNothingAndLeaveTheStateAlone) {
    start();
    // Writes a time-out first, so that the state compared at the end already holds a successful
    // change that a refused call must not undo.
    ASSERT_TRUE(perform(kBasic, with({{AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "20"}})));
    rediscover();
    const std::string before = stateText();
    // A duration past the time-out is refused before anything is sent.
    sent.clear();
    Core::OperationReturn ret = perform(kExpander, with({{AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, "121"}}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sent.empty());
    // The drive write cache is refused where per-class policies rule, once the
    // block is sensed, with the rebuild priority and a delay given beside it.
    controller()->Receive(Core::Attribute(AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT,
                                          Core::AttributeValue(std::string("ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE"))));
    sent.clear();
    ret = perform(kBasic, with({{AC::ATTR_NAME_REBUILD_PRIORITY, AC::ATTR_VALUE_REBUILD_PRIORITY_LOW},
                                {AC::ATTR_NAME_DRIVE_WRITE_CACHE, AC::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED},
                                {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "7"}}));
    // The answer names the argument at fault, not the first one in the list.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(AC::ATTR_NAME_DRIVE_WRITE_CACHE, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_EQ(1u, count(0x64));
    // The refusal covers the whole call: the rebuild priority and the delay would be valid alone,
    // yet neither the block nor the separate delay command is sent.
    EXPECT_EQ(0u, count(0x63));
    EXPECT_EQ(0u, count(0x60));
    EXPECT_EQ(before, stateText());
}

// A switch the controller doesn't support is skipped with success, not refused. If it is the only
// argument, the block is sensed but nothing is left to write, so no 0x63 follows.
TEST_F(ParametersOnHost, UnsupportedSwitchesAloneSendNoSet) {
    start();
    ASSERT_FALSE(controller()->hasAttributeAndIsTrue(AC::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED));
    ASSERT_TRUE(perform(kBasic, with({{AC::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT, AC::ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE}})));
    EXPECT_EQ(1u, count(0x64));
    EXPECT_EQ(0u, count(0x63));
    controller()->Clear(AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED);
    ASSERT_TRUE(perform(kAdvanced, with({{AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING,
                                          AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250}})));
    // sent hasn't been cleared since start(), so this zero covers both calls above.
    EXPECT_EQ(0u, count(0x63));
    // With the support the spare search writes bit 9 so that the value reads back.
    controller()->Receive(Core::Attribute(AC::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED,
                                          Core::AttributeValue(std::string("ATTR_VALUE_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED_TRUE"))));
    // The bit is inverted: FALSE sets 0x200 and TRUE clears it. FALSE comes first so that the TRUE
    // row has a set bit to clear.
    const std::pair<const char*, std::uint64_t> spares[] = {{AC::ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE, 0x200},
                                                            {AC::ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE, 0}};
    for (const auto& s : spares) {
        ASSERT_TRUE(perform(kBasic, with({{AC::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT, s.first}})));
        const std::uint64_t flags = parameterAt(last(0x63), CP::dwMoreNVRAMFlags.offset, 4);
        EXPECT_EQ(s.second, flags & 0x200) << s.first;
        EXPECT_EQ(0x20u, flags & ~std::uint64_t(0x200)) << "the other bits stay";
    }
}

// The write touches just the pending byte. The current byte, and the attribute read from it, stay
// disabled through a rediscovery and change only after the emulated controller has rebooted.
TEST_F(ParametersOnHost, RelaxedOrderingIsPendingUntilTheReboot) {
    start();
    ASSERT_EQ(AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_DISABLED, attribute(AC::ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT));
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WritePCIeRelaxedOrdering());
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, perform(op, {}).getValueFor(Status::ATTR_NAME_STATUS));
    // Holds without a clear because start() leaves sent empty, and it shows that the argument is
    // checked before the block is sensed.
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(perform(op, with({{CAC::ATTR_NAME_PCIE_RELAXED_ORDERING, CAC::ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE}})));
    EXPECT_EQ(1u, last(0x63).at(CP::bPCIeRelaxedOrderingPending.offset));
    EXPECT_EQ(0u, last(0x63).at(CP::bPCIeRelaxedOrderingCurrent.offset));
    rediscover();
    EXPECT_EQ(AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_PENDING_ENABLED, attribute(AC::ATTR_NAME_PCIE_RELAXED_ORDERING_PENDING));
    EXPECT_EQ(AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_DISABLED, attribute(AC::ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT));
    std::string error;
    ASSERT_TRUE(Sim::RebootNow(*sim, 0, error)) << error;
    // The reboot happens in the emulator; the attributes on the host follow only with this new
    // discovery.
    rediscover();
    EXPECT_EQ(AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_ENABLED, attribute(AC::ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT));
}

// Starting a scan sends the extended delay, cut as in the basic operation: 70000 wraps to 4464 and
// is limited to 300, and 65556 wraps to 20. Stopping sends a delay of 0 whatever delay is given,
// here 50. A start without a delay is refused as a missing argument, and nothing is sent.
TEST_F(ParametersOnHost, SurfaceScanTaskStartsWithADelayOrStops) {
    start();
    DevicePtr task(new Schema::Tasks("TASK:1", "surface scan"));
    // This attribute makes the task a surface scan for the operation; the task created further
    // down doesn't get it and is ignored.
    task->Receive(Core::Attribute(T::ATTR_NAME_TASK_TYPE, Core::AttributeValue(std::string(T::ATTR_VALUE_TASK_TYPE_SURFACE_SCAN))));
    controller()->receive(task);
    const struct {
        Arguments arguments;
        const char* status;
        std::uint64_t delay;
    } cases[] = {
        {with({{T::ATTR_NAME_MANAGE_TASK_ACTION, T::ATTR_VALUE_MANAGE_TASK_ACTION_START}, {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "301"}}),
         Status::ATTR_VALUE_STATUS_SUCCESS, 300},
        {with({{T::ATTR_NAME_MANAGE_TASK_ACTION, T::ATTR_VALUE_MANAGE_TASK_ACTION_START}, {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "abc"}}),
         Status::ATTR_VALUE_STATUS_SUCCESS, 0},
        {with({{T::ATTR_NAME_MANAGE_TASK_ACTION, T::ATTR_VALUE_MANAGE_TASK_ACTION_STOP}, {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "50"}}),
         Status::ATTR_VALUE_STATUS_SUCCESS, 0},
        {with({{T::ATTR_NAME_MANAGE_TASK_ACTION, T::ATTR_VALUE_MANAGE_TASK_ACTION_START}}), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, 0},
        {with({{T::ATTR_NAME_MANAGE_TASK_ACTION, T::ATTR_VALUE_MANAGE_TASK_ACTION_START}, {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "70000"}}),
         Status::ATTR_VALUE_STATUS_SUCCESS, 300},
        {with({{T::ATTR_NAME_MANAGE_TASK_ACTION, T::ATTR_VALUE_MANAGE_TASK_ACTION_START}, {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "65836"}}),
         Status::ATTR_VALUE_STATUS_SUCCESS, 300},
        {with({{T::ATTR_NAME_MANAGE_TASK_ACTION, T::ATTR_VALUE_MANAGE_TASK_ACTION_START}, {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "65556"}}),
         Status::ATTR_VALUE_STATUS_SUCCESS, 20},
    };
    for (const auto& c : cases) {
        sent.clear();
        // A new operation for each row, so that no argument of an earlier row remains set.
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteManageTasks());
        for (const auto& a : c.arguments)
            op->SetArgument(D::Argument(a.first, D::NamedValue(a.second.first, Core::AttributeValue(a.second.second))));
        Core::OperationReturn ret = task->perform(op);
        EXPECT_EQ(c.status, ret.getValueFor(Status::ATTR_NAME_STATUS));
        const bool sends = std::string(c.status) == Status::ATTR_VALUE_STATUS_SUCCESS;
        ASSERT_EQ(sends ? 1u : 0u, count(0x60));
        // After a refusal there is no 0x60 payload to look at.
        if (!sends)
            continue;
        const std::vector<std::uint8_t> d = last(0x60);
        EXPECT_EQ(c.delay, delaySent());
        // The task sends a count of 1 in every successful row, stop included, unlike the basic
        // operation, which sends 0 when just a delay is given.
        EXPECT_EQ(1u, countSent());
        // Everything from the reserved member to the end of the payload must be zero. The
        // assertion ends the test at the first wrong byte, which avoids a long list of failures.
        for (std::size_t i = SD::reserved.offset; i < d.size(); ++i)
            ASSERT_EQ(0u, d[i]) << "byte " << i;
    }
    // A task of another type does nothing.
    DevicePtr other(new Schema::Tasks("TASK:2", "other"));
    controller()->receive(other);
    sent.clear();
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteManageTasks());
    EXPECT_TRUE(other->perform(op));
    EXPECT_TRUE(sent.empty());
    // The operation also offers no capability for such a task, so the pointer is null.
    EXPECT_FALSE(Operations::WriteManageTasks().getCapabilityPtr(other).get());
}

// An action other than start or stop is no error: the call reports success, names no argument and
// sends nothing. It doesn't ask for a delay either, as a start would.
TEST_F(ParametersOnHost, AnyOtherTaskActionSendsNothingWithSuccess) {
    start();
    DevicePtr task(new Schema::Tasks("TASK:1", "surface scan"));
    task->Receive(Core::Attribute(T::ATTR_NAME_TASK_TYPE, Core::AttributeValue(std::string(T::ATTR_VALUE_TASK_TYPE_SURFACE_SCAN))));
    controller()->receive(task);
    sent.clear();
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteManageTasks());
    op->SetArgument(D::Argument(D::ACTION_SET, D::NamedValue(T::ATTR_NAME_MANAGE_TASK_ACTION,
                                                             Core::AttributeValue(std::string("ATTR_VALUE_MANAGE_TASK_ACTION_PAUSE")))));
    Core::OperationReturn ret = task->perform(op);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_FALSE(ret.hasAttribute(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sent.empty());
}

TEST_F(ParametersOnHost, RawIdentifyIsTheFirstHalfInUpperCaseHex) {
    // Slot 10 is chosen for its hex form 0A, which shows both the leading zero and the upper-case
    // letter. It has to be set before start().
    scenario.controllers[0].slot = 10;
    start();
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadBMICData());
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, perform(op, {}).getValueFor(Status::ATTR_NAME_STATUS));
    Core::OperationReturn ret = perform(op, with({{"ATTR_NAME_BMIC_COMMAND", ""}}));
    ASSERT_TRUE(ret);
    const std::string hex = ret.getValueFor("ATTR_NAME_BMIC_DATA");
    // Two digits for each byte, so 1024 characters stand for 512 bytes.
    ASSERT_EQ(1024u, hex.size());
    EXPECT_EQ(std::string::npos, hex.find_first_not_of("0123456789ABCDEF"));
    // Offsets count bytes and the text has two characters for each, hence the factor 2. The next
    // check takes six characters, the first three bytes of its member.
    EXPECT_EQ("0A", hex.substr(2 * Payload::Layout::_IDENTIFY_CONTROLLER::bPCISlot.offset, 2));
    EXPECT_EQ("56454B", hex.substr(2 * Payload::Layout::_IDENTIFY_CONTROLLER::sVendorID.offset, 6));
}

} // namespace
