// The controller debug log read on the simulated host: the length query,
// the pieces it fetches, what it publishes by log type, the clear, the
// argument checks, the offered arguments and the filter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Capability.h"
#include "core/Filter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/operations/ReadDebugLog.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/StorageModNames.h"
#include "tests/common/LowMemoryChild.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;

std::string Host(const std::string& token, const std::string& more = "") {
    return R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "debugToken": ")" +
           token + "\"" + more + "}]}";
}

// A token of n bytes counting up from 0.
std::string CountingToken(std::size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < n; ++i) {
        hex += digits[(i & 0xFF) >> 4];
        hex += digits[i & 0x0F];
    }
    return hex;
}

class DebugLog : public DiscoverySim::Test {
protected:
    explicit DebugLog(const std::string& token = "0A1BFF", const std::string& more = "")
        : DiscoverySim::Test(Host(token, more)) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        Set(AC::ATTR_NAME_DEBUG_TOKEN_SUPPORTED, "ATTR_VALUE_DEBUG_TOKEN_SUPPORTED_TRUE");
        sim.Controllers().ClearHistory();
    }
    void Set(const char* name, const char* value) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
    Core::OperationReturn Read(const char* logType, const char* clear = nullptr) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadDebugLog());
        if (logType != nullptr)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(DA::ATTR_NAME_LOG_TYPE, Core::AttributeValue(std::string(logType)))));
        if (clear != nullptr)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(DA::ATTR_NAME_CLEAR_LOG, Core::AttributeValue(std::string(clear)))));
        return controller->perform(op);
    }
    std::vector<Sim::BmicFrame> Frames() {
        std::vector<Sim::BmicFrame> out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(c.cdb, frame) && frame.opcode == 0x77)
                out.push_back(frame);
        }
        return out;
    }

    DevicePtr controller;
};

TEST_F(DebugLog, TokenIsAskedForItsLengthThenReadAndPublishedAsUpperCaseHex) {
    const Core::OperationReturn result = Read(DA::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN);
    ASSERT_TRUE(result);
    EXPECT_EQ("3", result.getValueFor(DA::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_EQ("0A1BFF", result.getValueFor(DA::ATTR_NAME_DEBUG_TOKEN));
    EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_TEXT));
    const std::vector<Sim::BmicFrame> frames = Frames();
    ASSERT_EQ(2u, frames.size());
    // Log type 4 in byte 1, the action in byte 9.
    EXPECT_EQ(0x0004, frames[0].unit);
    EXPECT_EQ(4u, frames[0].length);
    EXPECT_EQ(0x0104, frames[1].unit);
    EXPECT_EQ(0u, frames[1].address);
    EXPECT_EQ(3u, frames[1].length);
}

TEST_F(DebugLog, ArgumentsAreCheckedBeforeAnyCommand) {
    struct Case {
        const char* logType;
        const char* status;
    } const cases[] = {
        {nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"ATTR_VALUE_LOG_TYPE_debug_token", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"ATTR_VALUE_LOG_TYPE_OTHER", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        // Gated by support the controller does not report.
        {DA::ATTR_VALUE_LOG_TYPE_PERSISTENT_EVENT_LOG, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {DA::ATTR_VALUE_LOG_TYPE_VIRTUALIZATION_STATS, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logType == nullptr ? "none" : c.logType);
        const Core::OperationReturn result = Read(c.logType);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(DA::ATTR_NAME_LOG_TYPE, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_SIZE));
    }
    Set(AC::ATTR_NAME_DEBUG_TOKEN_SUPPORTED, "ATTR_VALUE_DEBUG_TOKEN_SUPPORTED_FALSE");
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
              Read(DA::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN).getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_TRUE(Frames().empty());
}

TEST_F(DebugLog, AnEmptyLogGivesOnlyItsSizeAndIsNotCleared) {
    const Core::OperationReturn result =
        Read(DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP, DA::ATTR_VALUE_CLEAR_LOG_TRUE);
    ASSERT_TRUE(result);
    EXPECT_EQ("0", result.getValueFor(DA::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_TEXT));
    ASSERT_EQ(1u, Frames().size()) << "the length query only";
}

TEST_F(DebugLog, AClearIsSentAfterTheReadForAnyLogTypeAskedTo) {
    ASSERT_TRUE(Read(DA::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN, DA::ATTR_VALUE_CLEAR_LOG_TRUE));
    const std::vector<Sim::BmicFrame> frames = Frames();
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(0x0204, frames[2].unit);
    // The controller emptied the token: the length query finds nothing to read.
    sim.Controllers().ClearHistory();
    ASSERT_TRUE(Read(DA::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN, DA::ATTR_VALUE_CLEAR_LOG_FALSE));
    EXPECT_EQ(1u, Frames().size());
}

TEST_F(DebugLog, ARefusedLengthQueryPublishesNothing) {
    std::string error;
    ASSERT_TRUE(sim.ChangeController(0, [](Sim::Controller& c) {
        c.failingReads = {0x77};
        return Sim::Touched::Contents;
    }, error)) << error;
    const Core::OperationReturn result = Read(DA::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_DEBUG_TOKEN));
}

class LongDebugLog : public DebugLog {
protected:
    LongDebugLog() : DebugLog(CountingToken(40000)) {}
};

TEST_F(LongDebugLog, IsFetchedInPiecesOfAtMostSixteenKiB) {
    const Core::OperationReturn result = Read(DA::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN);
    ASSERT_TRUE(result);
    EXPECT_EQ("40000", result.getValueFor(DA::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_EQ(CountingToken(40000), result.getValueFor(DA::ATTR_NAME_DEBUG_TOKEN));
    const std::vector<Sim::BmicFrame> frames = Frames();
    ASSERT_EQ(4u, frames.size());
    const std::uint32_t offsets[] = {0, 16384, 32768};
    const std::uint16_t lengths[] = {16384, 16384, 7232};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(offsets[i], frames[i + 1].address);
        EXPECT_EQ(lengths[i], frames[i + 1].length);
    }
}

// The controller claims a length of its own for every log.
class ClaimedLengthDebugLog : public DebugLog {
protected:
    explicit ClaimedLengthDebugLog(std::uint32_t claimed = 0x04000001)
        : DebugLog("0A1BFF", ", \"debugLogLength\": " + std::to_string(claimed)) {}
};

TEST_F(ClaimedLengthDebugLog, ALengthAboveSixtyFourMiBIsAskedForInPiecesLikeAnyOther) {
    // The length is the controller's word; here its first piece is refused.
    const Core::OperationReturn result = Read(DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP, DA::ATTR_VALUE_CLEAR_LOG_TRUE);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_TEXT));
    // The length query and the first piece; no clear.
    const std::vector<Sim::BmicFrame> frames = Frames();
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(0u, frames[1].address);
    EXPECT_EQ(16384u, frames[1].length);
}

// A length the host cannot hold.
class UnallocatableDebugLog : public ClaimedLengthDebugLog {
protected:
    UnallocatableDebugLog() : ClaimedLengthDebugLog(0xFFFFFFFFu) {}
};

TEST_F(UnallocatableDebugLog, AnUnallocatableLengthIsAFailureNotACrash) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    LowMemoryChild::ExpectHolds([this] {
        const Core::OperationReturn result = Read(DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP);
        // Nothing published and no piece asked for: the length query only.
        return result.getValueFor(Status::ATTR_NAME_STATUS) == Status::ATTR_VALUE_STATUS_FAILURE &&
               !result.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_SIZE) && !result.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_TEXT) &&
               Frames().size() == 1;
    });
}

// Every log type holds bytes of its own: the crash dump 16384 bytes of 'A'
// and one 'B', the PAL shim log 16384 bytes, the virtualization statistics
// 40000 digits, the persistent event log two records and a part.
class DebugLogTypes : public DebugLog {
protected:
    DebugLogTypes()
        : DebugLog("0A1BFF", R"(, "debugLogs": [
            {"type": 1, "hex": "41", "repeat": 16384}, {"type": 1, "hex": "42"},
            {"type": 2, "hex": "43", "repeat": 16384},
            {"type": 3, "hex": "30313233343536373839", "repeat": 4000},
            {"type": 5, "hex": "45", "repeat": 400}])") {}
    void SetUp() override {
        DebugLog::SetUp();
        Set(AC::ATTR_NAME_SMR_VIRTUALIZATION_SUPPORTED, "ATTR_VALUE_SMR_VIRTUALIZATION_SUPPORTED_TRUE");
        Set(AC::ATTR_NAME_PERSISTENT_EVENT_LOG_SUPPORTED, "ATTR_VALUE_PERSISTENT_EVENT_LOG_SUPPORTED_TRUE");
    }
};

TEST_F(DebugLogTypes, EachLogIsReadWholeInPiecesByOffsetAndPublishedByType) {
    std::string digits;
    for (int i = 0; i < 4000; ++i)
        digits += "0123456789";
    const struct {
        const char* type;
        const char* published;
        std::string text;
        std::vector<std::uint32_t> offsets;
    } cases[] = {
        {DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP, DA::ATTR_NAME_DEBUG_LOG_TEXT, std::string(16384, 'A') + "B", {0, 16384}},
        {DA::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG, DA::ATTR_NAME_DEBUG_LOG_TEXT, std::string(16384, 'C'), {0}},
        {DA::ATTR_VALUE_LOG_TYPE_VIRTUALIZATION_STATS, DA::ATTR_NAME_DEBUG_LOG_TEXT, digits, {0, 16384, 32768}},
        // Only whole records of 188 bytes.
        {DA::ATTR_VALUE_LOG_TYPE_PERSISTENT_EVENT_LOG, DA::ATTR_NAME_PERSISTENT_EVENT_LOG, std::string(376, 'E'), {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Read(c.type);
        ASSERT_TRUE(result);
        EXPECT_EQ(c.text, result.getValueFor(c.published));
        std::vector<std::uint32_t> offsets;
        for (const Sim::BmicFrame& f : Frames())
            if ((f.unit >> 8) == 1)
                offsets.push_back(f.address);
        EXPECT_EQ(c.offsets, offsets);
    }
    // The third piece of the statistics carries its own bytes: 32768 mod 10 is 8.
    EXPECT_EQ('8', Read(DA::ATTR_VALUE_LOG_TYPE_VIRTUALIZATION_STATS).getValueFor(DA::ATTR_NAME_DEBUG_LOG_TEXT)[32768]);
}

// A persistent event log shorter than one record.
class PartRecordDebugLog : public DebugLog {
protected:
    PartRecordDebugLog() : DebugLog("0A1BFF", R"(, "debugLogs": [{"type": 5, "hex": "45", "repeat": 100}])") {}
    void SetUp() override {
        DebugLog::SetUp();
        Set(AC::ATTR_NAME_PERSISTENT_EVENT_LOG_SUPPORTED, "ATTR_VALUE_PERSISTENT_EVENT_LOG_SUPPORTED_TRUE");
    }
};

TEST_F(PartRecordDebugLog, NoWholeRecordStillPublishesTheEmptyEventLogBesideItsSize) {
    const Core::OperationReturn result = Read(DA::ATTR_VALUE_LOG_TYPE_PERSISTENT_EVENT_LOG);
    ASSERT_TRUE(result);
    EXPECT_EQ("100", result.getValueFor(DA::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_TRUE(result.hasAttribute(DA::ATTR_NAME_PERSISTENT_EVENT_LOG));
    EXPECT_EQ("", result.getValueFor(DA::ATTR_NAME_PERSISTENT_EVENT_LOG));
}

TEST_F(DebugLogTypes, AClearedLogStaysEmptyAndTheOthersKeepTheirBytes) {
    ASSERT_TRUE(Read(DA::ATTR_VALUE_LOG_TYPE_VIRTUALIZATION_STATS, DA::ATTR_VALUE_CLEAR_LOG_TRUE));
    EXPECT_EQ(std::vector<std::uint8_t>{3}, sim.Model().controllers[0].clearedDebugLogs);
    const Core::OperationReturn again = Read(DA::ATTR_VALUE_LOG_TYPE_VIRTUALIZATION_STATS);
    ASSERT_TRUE(again);
    EXPECT_EQ("0", again.getValueFor(DA::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_FALSE(again.hasAttribute(DA::ATTR_NAME_DEBUG_LOG_TEXT));
    EXPECT_EQ("16385", Read(DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP).getValueFor(DA::ATTR_NAME_DEBUG_LOG_SIZE));
}

TEST_F(DebugLog, OffersTheLogsTheControllerSupportsAndTheClearBelowTwo) {
    Set(AC::ATTR_NAME_DEBUG_TOKEN_SUPPORTED, "ATTR_VALUE_DEBUG_TOKEN_SUPPORTED_FALSE");
    Operations::ReadDebugLog op;
    Common::shared_ptr<Core::Capability> root = op.getCapabilityPtr(controller);
    ASSERT_TRUE(root.get());
    Common::shared_ptr<Core::Capability> logType = root->findChildCapabilityClass(DA::ATTR_NAME_LOG_TYPE, false);
    ASSERT_TRUE(logType.get());
    EXPECT_EQ(1u, root->size()) << "the clear choice is not on the root";
    EXPECT_EQ(2u, logType->size());
    ASSERT_TRUE(logType->hasInstanceAttribute(DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP));
    ASSERT_TRUE(logType->hasInstanceAttribute(DA::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG));
    EXPECT_EQ(DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP, logType->getDefaultInstanceChild(DA::ATTR_NAME_LOG_TYPE));
    EXPECT_EQ(1u, logType->findInstanceAttribute(DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP)->size());
    EXPECT_EQ(0u, logType->findInstanceAttribute(DA::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG)->size());

    Set(AC::ATTR_NAME_DEBUG_TOKEN_SUPPORTED, "ATTR_VALUE_DEBUG_TOKEN_SUPPORTED_TRUE");
    root = op.getCapabilityPtr(controller);
    EXPECT_TRUE(root->findChildCapabilityClass(DA::ATTR_NAME_LOG_TYPE, false)
                    ->hasInstanceAttribute(DA::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN));
}

TEST_F(DebugLog, FilterRefusesFamiliesWithoutTheLogs) {
    Common::shared_ptr<Core::Filter> filter = Operations::ReadDebugLog().pFilter();
    Set(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL");
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    Set(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN);
    Set(AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_TRUE(filter->apply(controller)) << "an activation only pending is tolerated";
}

} // namespace
