/*
 * Drives cache operations against a simulated controller and judges them by three things: the
 * returned status, the bytes of the commands sent, and the attributes shown after rediscover(). A
 * test first shapes cache() where it needs to, then calls start(), performs the operation and
 * reads the payload with last(). C0h carries the cache settings, 63h the controller parameters and
 * C2h the flush or disable request. Refused requests are checked with count() or sent, and by
 * comparing stateText() from before and after. The sizes checked here are shares of a cache of
 * 1000, so one percent is 10.
 */
#include "tests/config/CacheHostFixture.h"

#include "config/cache/CacheOperationNames.h"
#include "config/cache/WriteManageLogicalDriveAcceleration.h"
#include "config/cache/WriteManageArrayAccelerator.h"
#include "config/cache/WriteManageDriveWriteCachePolicy.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Core::DeviceOperation D;

const char* const kAccelerator = CAC::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR;

class CacheOperations : public CacheHost::OnHost {
protected:
    // The accelerator operation takes its drives as unique ids, not as numbers, so the tests
    // translate "0" or "1" through the current tree. The number must belong to a drive of the
    // scenario, since the pointer is used directly.
    std::string uniqueIdOf(const char* number) const {
        return logicalDrive(number)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    }
    std::string acceleratorOf(const char* number) const { return logicalDrive(number)->getValueFor(LD::ATTR_NAME_ARRAY_ACCELERATOR); }
};

// The argument gives the read share alone and the write share is the rest: 25 gives read 250 and
// write 1000 - 250 = 750.
TEST_F(CacheOperations, ReadShareSetsBothSizesAndTheNextRunShowsTheRatio) {
    start();
    // Starting from another ratio than the requested one makes the 25_75 at the end proof of a
    // change. The text names the read share first, then the write share.
    ASSERT_EQ("ATTR_VALUE_CACHE_RATIO_50_50", controller()->getValueFor(AC::ATTR_NAME_CACHE_RATIO));
    Core::OperationReturn ret = perform(kAccelerator, {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "25"}}});
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    const std::vector<std::uint8_t> set = last(0xC0);
    ASSERT_FALSE(set.empty());
    Payload::Typed<CS> s(set.data(), set.size());
    EXPECT_EQ(750u, s.value(CS::wWriteCacheSize));
    EXPECT_EQ(250u, s.value(CS::wReadCacheSize));
    rediscover();
    EXPECT_EQ("ATTR_VALUE_CACHE_RATIO_25_75", controller()->getValueFor(AC::ATTR_NAME_CACHE_RATIO));
}

TEST_F(CacheOperations, RefusedRequestsSendNothingAndLeaveTheStateAlone) {
    start();
    // A first change, so that the state file holds a saved status.
    ASSERT_TRUE(perform(kAccelerator, {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "50"}}}));
    // Besides reading the saved status back, this has to leave the earlier C0h out of the record,
    // or the zero counts in the loop would fail.
    rediscover();
    struct Case {
        const char* name;
        Arguments arguments;
        // The argument name the refusal has to report, so that a case cannot pass by failing on
        // something else.
        const char* argument;
    };
    const Case cases[] = {
        {"read above 100", {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "101"}}}, AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT},
        {"ratio without prefix", {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO, "25_75"}}}, AC::ATTR_NAME_CACHE_RATIO},
        {"unknown no-battery value", {{D::ACTION_SET, {LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE, "ATTR_VALUE_MAYBE"}}},
         LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE},
    };
    for (const Case& c : cases) {
        const std::string before = stateText();
        const Core::OperationReturn ret = perform(kAccelerator, c.arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS)) << c.name;
        EXPECT_EQ(c.argument, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.name;
        EXPECT_EQ(0u, count(0xC0) + count(0x63)) << c.name;
        EXPECT_EQ(before, stateText()) << c.name;
    }
}

// Reading stops at the first character that is not a digit: "25abc" gives 25. Leading zeros do not
// switch to octal, where 0025 would be 21. "x5" has no number at its start, so it counts as 0 and
// is accepted as read 0 and write 1000.
TEST_F(CacheOperations, TheReadShareIsReadAsADecimalNumberAndTextWithoutOneGivesZero) {
    const struct {
        const char* read;
        unsigned int writeSize;
        unsigned int readSize;
    } cases[] = {
        {"25abc", 750, 250},
        {"0025", 750, 250},
        {"x5", 1000, 0},
        {"", 1000, 0},
    };
    for (const auto& c : cases) {
        start();
        const Core::OperationReturn ret = perform(kAccelerator, {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT, c.read}}});
        ASSERT_TRUE(ret) << c.read << " " << ret.getValueFor(Status::ATTR_NAME_STATUS);
        const std::vector<std::uint8_t> set = last(0xC0);
        ASSERT_EQ(512u, set.size()) << c.read;
        Payload::Typed<CS> s(set.data(), set.size());
        EXPECT_EQ(c.writeSize, s.value(CS::wWriteCacheSize)) << c.read;
        EXPECT_EQ(c.readSize, s.value(CS::wReadCacheSize)) << c.read;
    }
}

TEST_F(CacheOperations, ARatioWithoutSeparatorTakesBothSharesFromTheWholeRest) {
    start();
    // "25" alone: read 25 and write 25, so the write size is 250 of 1000.
    const Core::OperationReturn ret = perform(kAccelerator, {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_25"}}});
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    const std::vector<std::uint8_t> set = last(0xC0);
    ASSERT_EQ(512u, set.size());
    Payload::Typed<CS> s(set.data(), set.size());
    EXPECT_EQ(250u, s.value(CS::wWriteCacheSize));
    // The read size is what the write share leaves, 1000 - 250 = 750, and not the 250 that its own
    // share of 25 would give.
    EXPECT_EQ(750u, s.value(CS::wReadCacheSize));
}

// A share above 100 is not refused before the sense: the write share meets
// the maximum after it, and a read share above 100 leaves the write share
// to decide.
TEST_F(CacheOperations, ARatioShareAbove100IsJudgedByTheWriteMaximumAfterTheSense) {
    // 150_0 has a write share of 0, which is within the maximum, so the write size is 0 and the
    // read size the full 1000 rather than 1500. 0_150 asks for a write share of 150 and fails with
    // the cache ratio reason; its sizes are not looked at.
    const struct {
        const char* ratio;
        bool done;
        unsigned int writeSize;
        unsigned int readSize;
    } cases[] = {
        {"ATTR_VALUE_CACHE_RATIO_150_0", true, 0, 1000},
        {"ATTR_VALUE_CACHE_RATIO_0_150", false, 0, 0},
    };
    for (const auto& c : cases) {
        start();
        // Drops what start() sent, so that a C1h found below comes from the operation itself.
        sent.clear();
        const Core::OperationReturn ret = perform(kAccelerator, {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO, c.ratio}}});
        EXPECT_LE(1u, count(0xC1)) << c.ratio << ": the sense ran";
        if (!c.done) {
            EXPECT_EQ(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON))
                << c.ratio;
            EXPECT_EQ(0u, count(0xC0)) << c.ratio;
            continue;
        }
        ASSERT_TRUE(ret) << c.ratio << " " << ret.getValueFor(Status::ATTR_NAME_STATUS);
        const std::vector<std::uint8_t> set = last(0xC0);
        ASSERT_EQ(512u, set.size()) << c.ratio;
        Payload::Typed<CS> s(set.data(), set.size());
        EXPECT_EQ(c.writeSize, s.value(CS::wWriteCacheSize)) << c.ratio;
        EXPECT_EQ(c.readSize, s.value(CS::wReadCacheSize)) << c.ratio;
    }
}

// A write share below 0 or no number at all has no write size to give
// (the size it would compute is undefined): refused before anything is sent.
TEST_F(CacheOperations, AWriteShareBelowZeroOrNotANumberIsRefusedRatherThanGivingAnUndefinedSize) {
    // NaN compares false with every number, so a plain share < 0 lets it pass and it needs a check
    // that catches it as well. Converting NaN, or a value such as -100, to an unsigned integer is
    // undefined in C++.
    for (const char* ratio : {"ATTR_VALUE_CACHE_RATIO_50_-10", "ATTR_VALUE_CACHE_RATIO_50_nan"}) {
        start();
        sent.clear();
        const Core::OperationReturn ret = perform(kAccelerator, {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO, ratio}}});
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS)) << ratio;
        EXPECT_EQ(AC::ATTR_NAME_CACHE_RATIO, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << ratio;
        // Stronger than a zero count of C0h: not even a sense may go out.
        EXPECT_TRUE(sent.empty()) << ratio;
    }
}

// ACTION_SET with unique ids gives the full list of cached drives: drive 0 is named and stays
// cached, drive 1 is not named and loses the cache.
TEST_F(CacheOperations, AbsoluteDriveListKeepsOnlyTheNamedDriveAndTheNextRunShowsIt) {
    // Runs once for each form of the map. start() must bring the cache back to its initial state,
    // since the first round ends with drive 1 disabled and the check below wants it enabled.
    for (bool legacy : {false, true}) {
        cache().legacyMap = legacy;
        start();
        ASSERT_EQ(LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, acceleratorOf("1"));
        const Core::OperationReturn ret =
            perform(kAccelerator, {{D::ACTION_SET, {Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, uniqueIdOf("0")}}});
        ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
        const std::vector<std::uint8_t> set = last(0xC0);
        ASSERT_EQ(512u, set.size());
        Payload::Typed<CS> s(set.data(), set.size());
        EXPECT_EQ(0u, s.value(CS::bDisableFlag));
        if (legacy) {
            // Drive 0 cached, every other bit of the inverted map set.
            EXPECT_EQ(0xFFFFFFFEu, s.value(CS::dwCacheDisabledMap));
        } else {
            // With the extended map the 32-bit field stays 0 and the bits sit at the offset the
            // payload itself gives. In both forms a set bit means not cached: FEh is 1111 1110,
            // with bit 0 clear for drive 0.
            EXPECT_EQ(0u, s.value(CS::dwCacheDisabledMap));
            EXPECT_EQ(0xFEu, set[s.value(CS::wOffsetToExtendedCacheDisabledMap)]);
        }
        rediscover();
        EXPECT_EQ(LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, acceleratorOf("0")) << legacy;
        EXPECT_EQ(LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED, acceleratorOf("1")) << legacy;
    }
}

TEST_F(CacheOperations, RemovingEveryDriveDisablesTheWholeCache) {
    start();
    // ACTION_REMOVE takes drives out of the current set, and when none is left the global flag is
    // set along with the bits.
    const Core::OperationReturn ret =
        perform(kAccelerator, {{D::ACTION_REMOVE, {Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, uniqueIdOf("0")}},
                               {D::ACTION_REMOVE, {Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, uniqueIdOf("1")}}});
    ASSERT_TRUE(ret);
    const std::vector<std::uint8_t> set = last(0xC0);
    ASSERT_EQ(512u, set.size());
    Payload::Typed<CS> s(set.data(), set.size());
    EXPECT_EQ(1u, s.value(CS::bDisableFlag));
    const std::size_t at = s.value(CS::wOffsetToExtendedCacheDisabledMap);
    // 64 logical drives at one bit each make 8 bytes, and the bits of numbers without a drive are
    // set too.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(0xFFu, set[at + i]) << i;
}

TEST_F(CacheOperations, ExtendedMapOutsideThePayloadIsRefusedBeforeAnySet) {
    // The map would need bytes 265 to 764, but the payload ends at byte 511.
    cache().maxLogicalDrives = 4000;  // 500 bytes from offset 265
    start();
    const std::string before = stateText();
    const Core::OperationReturn ret =
        perform(kAccelerator, {{D::ACTION_SET, {Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, uniqueIdOf("0")}}});
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_FAILED, ret.getValueFor(Status::ATTR_NAME_STATUS));
    // The static update is also called on its own, so that the refusal holds for callers that do
    // not come through the operation.
    Common::list<unsigned short> drives;
    drives.push_back(0);
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_FAILED,
              Operations::WriteManageLogicalDriveAcceleration::UpdateControllerCacheState(controller(), false, drives).getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(0u, count(0xC0));
    EXPECT_EQ(before, stateText());
}

TEST_F(CacheOperations, RatioRoundsToTheStepAndTheWriteLimit) {
    struct Case {
        std::uint8_t write;
        std::uint16_t unbacked;  // of 1000: the battery-backed share caps the write share
        bool disabled;
        int expectedWrite;       // -1: no command
    };
    // 27 comes down to the step at 25. With 800 of 1000 unbacked, 200 are left for writes, so 30
    // is cut to 20. 25 is already on a step and a disabled cache is left alone, so neither of
    // these sends a command.
    const Case cases[] = {{27, 0, false, 25}, {30, 800, false, 20}, {25, 0, false, -1}, {27, 0, true, -1}};
    for (const Case& c : cases) {
        cache().writePercent = c.write;
        cache().readPercent = static_cast<std::uint8_t>(100 - c.write);
        cache().nonBatteryMemory = c.unbacked;
        cache().disableFlag = c.disabled;
        start();
        CacheHost::DevicePtr ctrl = controller();
        Core::OperationReturn ret;
        Operations::WriteManageArrayAccelerator::AdjustCacheRatioToIncrement(ctrl, dynamic_cast<BMICDevice&>(*ctrl), ret);
        EXPECT_TRUE(ret);
        if (c.expectedWrite < 0) {
            // int() prints 27 as a number, where a std::uint8_t would go to the stream as a
            // character. The zero count relies on start() to begin a fresh record, since the
            // earlier cases did send C0h.
            EXPECT_EQ(0u, count(0xC0)) << int(c.write);
            continue;
        }
        const std::vector<std::uint8_t> set = last(0xC0);
        ASSERT_EQ(512u, set.size());
        Payload::Typed<CS> s(set.data(), set.size());
        EXPECT_EQ(static_cast<std::uint64_t>(c.expectedWrite * 10), s.value(CS::wWriteCacheSize)) << int(c.write);
        EXPECT_EQ(static_cast<std::uint64_t>(1000 - c.expectedWrite * 10), s.value(CS::wReadCacheSize)) << int(c.write);
    }
}

TEST_F(CacheOperations, ARefusedBypassThresholdComesAfterTheCacheSettingsAreWritten) {
    start();
    controller()->Receive(Core::Attribute(AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED,
                                          Core::AttributeValue("ATTR_VALUE_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED_TRUE")));
    for (const char* bad : {"0", "66", "many"}) {
        // The loop does not restart, so the C0h commands of earlier rounds are still counted.
        // Comparing with the count from before shows that this round sent one as well.
        const std::size_t cacheSets = count(0xC0);
        const Core::OperationReturn ret =
            perform(kAccelerator, {{D::ACTION_SET, {AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "25"}},
                                   {D::ACTION_SET, {CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, bad}}});
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS)) << bad;
        EXPECT_EQ(CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << bad;
        // The cache part is in force; the controller parameters are untouched.
        ASSERT_LT(cacheSets, count(0xC0)) << bad;
        const std::vector<std::uint8_t> set = last(0xC0);
        Payload::Typed<CS> s(set.data(), set.size());
        EXPECT_EQ(750u, s.value(CS::wWriteCacheSize)) << bad;
        EXPECT_EQ(0u, count(0x64) + count(0x63)) << bad;
    }
    ASSERT_TRUE(perform(kAccelerator, {{D::ACTION_SET, {CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, "12"}}}));
    const std::vector<std::uint8_t> parameters = last(0x63);
    ASSERT_EQ(512u, parameters.size());
    EXPECT_EQ(12u, Payload::Typed<CP>(parameters.data(), parameters.size()).value(CP::dwBigBlockCacheLineBypassLimit));
    // The policy bytes travel unchanged with the limit.
    EXPECT_EQ(0x21, parameters[CP::bDriveWriteCachePolicy.offset + 5]);
}

TEST_F(CacheOperations, AnUnknownDriveWriteCacheActionKeepsItsSensedFieldAndTheOthersAreWritten) {
    start();
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteManageDriveWriteCachePolicy());
    ASSERT_TRUE(perform(op, {{D::ACTION_SET, {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED, CAC::ATTR_VALUE_ACTION_DISABLE}}}));
    // The byte holds three fields of two bits: configured in bits 0-1, unconfigured in bits 2-3
    // and HBA in bits 4-5, with 0 for default, 1 for enable and 2 for disable. 29h is 10 10 01:
    // HBA disable, unconfigured disable, configured enable.
    ASSERT_EQ(0x29, last(0x63).at(CP::bDriveWriteCachePolicy.offset));
    // The next operation has to find the disable on the controller, because an unknown action
    // keeps what was sensed.
    rediscover();
    sent.clear();
    // Unconfigured keeps its disable (2), HBA goes from disable to enable.
    const Core::OperationReturn ret = perform(op, {{D::ACTION_SET, {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED, "ATTR_VALUE_ACTION_SOMETIMES"}},
                                                   {D::ACTION_SET, {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA, CAC::ATTR_VALUE_ACTION_ENABLE}}});
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    const std::vector<std::uint8_t> parameters = last(0x63);
    ASSERT_EQ(512u, parameters.size());
    // 19h is 01 10 01: just the HBA field has moved, from 2 to 1.
    for (unsigned int i = 0; i < 6; ++i)
        EXPECT_EQ(0x19, parameters[CP::bDriveWriteCachePolicy.offset + i]) << i;
}

TEST_F(CacheOperations, DriveWriteCachePolicyWritesOneByteToAllSixEntries) {
    start();
    // Offered only where the feature page says so; performed here directly.
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteManageDriveWriteCachePolicy());
    const std::string before = stateText();
    // With no argument at all the refusal names the configured policy, and it comes before any
    // command is sent.
    Core::OperationReturn ret = perform(op, {});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());

    ASSERT_TRUE(perform(op, {{D::ACTION_SET, {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED, CAC::ATTR_VALUE_ACTION_DISABLE}}}));
    std::vector<std::uint8_t> parameters = last(0x63);
    ASSERT_EQ(512u, parameters.size());
    // The unconfigured field goes from 0 to 2 in bits 2-3, which adds 08h to the 21h the
    // controller had and gives 29h.
    for (unsigned int i = 0; i < 6; ++i)
        EXPECT_EQ(0x29, parameters[CP::bDriveWriteCachePolicy.offset + i]) << i;
    // The 63h block carries more than the policy, so the bypass limit must come through unchanged.
    EXPECT_EQ(40u, Payload::Typed<CP>(parameters.data(), parameters.size()).value(CP::dwBigBlockCacheLineBypassLimit));

    // Unchanged without its support writes the default.
    rediscover();
    // Starts from the saved 29h: the configured field falls from 1 to 0 and the other two keep
    // their 2, which gives 28h.
    ASSERT_TRUE(perform(op, {{D::ACTION_SET, {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED, CAC::ATTR_VALUE_ACTION_UNCHANGED}}}));
    parameters = last(0x63);
    ASSERT_EQ(512u, parameters.size());
    EXPECT_EQ(0x28, parameters[CP::bDriveWriteCachePolicy.offset]);
}

TEST_F(CacheOperations, FlushAndDisableSendTheFlagAndTheNextRunShowsTheDisable) {
    start();
    const char* const op = CAC::OPERATION_WRITE_FLUSH_DISABLE_CACHE;
    const Core::OperationReturn missing = perform(op, {});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, missing.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(0u, count(0xC2));

    // A value other than the disable flag is sent as a flush, so the unknown one gives the same
    // 512 zero bytes.
    for (const char* flag : {CAC::ATTR_VALUE_CACHE_FLAG_FLUSH, "ATTR_VALUE_CACHE_FLAG_SOMETHING"}) {
        const std::string before = stateText();
        ASSERT_TRUE(perform(op, {{D::ACTION_SET, {CAC::ATTR_NAME_CACHE_FLAG, flag}}}));
        EXPECT_EQ(std::vector<std::uint8_t>(512, 0), last(0xC2)) << flag;
        EXPECT_EQ(before, stateText()) << flag;
    }
    ASSERT_TRUE(perform(op, {{D::ACTION_SET, {CAC::ATTR_NAME_CACHE_FLAG, CAC::ATTR_VALUE_CACHE_FLAG_DISABLE}}}));
    std::vector<std::uint8_t> expected(512, 0);
    // Byte 0 is the disable switch. Comparing the whole block also pins its size and the zeros
    // behind that byte.
    expected[0] = 1;
    EXPECT_EQ(expected, last(0xC2));
    rediscover();
    EXPECT_EQ("ATTR_VALUE_CACHE_STATE_DISABLE_CODE_BY_COMMAND_0XC2", controller()->getValueFor(AC::ATTR_NAME_CACHE_STATE_DISABLE_CODE));
}

} // namespace
