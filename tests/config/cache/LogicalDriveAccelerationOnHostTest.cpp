/*
 * Switches an array between bypass mode and independent caching on a simulated controller, and
 * checks both the commands sent and what the next discovery shows. switchArray() performs the
 * operation on array 0, flagsSent() reads the flag bytes of the 51h blocks, and disabledBits()
 * reads the cache map of the last C0h. These two depend on the record of sent commands, so they
 * are used before rediscover(), which starts that record afresh and renews the tree that modeOf()
 * and inEffect() read. Logical drives 0 and 1 belong to array 0; drive 2 does not and has to keep
 * its cache.
 */
#include "tests/config/CacheHostFixture.h"

#include "config/ConfigModNames.h"
#include "config/cache/WriteManageLogicalDriveAcceleration.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG LC;
typedef Core::DeviceOperation D;

const char* const kOperation = Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION;
const char* const kBypass = AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH;
const char* const kIndependent = AR::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT;

class Acceleration : public CacheHost::OnHost {
protected:
    Acceleration() : OnHost("acceleration.json") {}

    // Counts through the arrays in finder order and gives an empty pointer past the last one.
    // modeOf() uses the pointer directly, so it needs an index that exists.
    CacheHost::DevicePtr array(unsigned int index) const {
        Core::DeviceList arrays = arrayFinder(controller());
        Core::DeviceList::iterator a = arrays.begin();
        for (unsigned int i = 0; i < index && a != arrays.end(); ++i)
            ++a;
        return a == arrays.end() ? CacheHost::DevicePtr() : *a;
    }
    std::string modeOf(unsigned int index) const { return array(index)->getValueFor(AR::ATTR_NAME_ACCELERATION_MODE); }
    // Tells which accelerator serves the drive, bypass or controller cache, while
    // ATTR_NAME_ARRAY_ACCELERATOR tells whether the cache is enabled for it.
    std::string inEffect(const char* number) const { return logicalDrive(number)->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR); }

    Core::OperationReturn switchArray(const Arguments& arguments) {
        CacheHost::DevicePtr a = array(0);
        Common::shared_ptr<Core::DeviceOperation> op = a->getOperation(kOperation);
        // A function with a return value cannot use ASSERT_, so a missing operation is recorded
        // here and returned as a failure before op is used.
        EXPECT_TRUE(op.get());
        if (!op.get())
            return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        for (const auto& arg : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                arg.first, Core::DeviceOperation::NamedValue(arg.second.first, Core::AttributeValue(arg.second.second))));
        return a->perform(op);
    }
    // The 51h blocks sent, their flag bytes in order.
    std::vector<unsigned int> flagsSent() const {
        std::vector<unsigned int> out;
        // Blocks shorter than the structure are left out, since the flag field is read through the
        // full layout.
        for (const CacheHost::Sent& s : sent)
            if (s.opcode == 0x51 && s.data.size() >= LC::structureSize)
                out.push_back(static_cast<unsigned int>(Payload::Typed<LC>(s.data.data(), s.data.size()).value(LC::bMoreUnitFlags)));
        return out;
    }
    // The cache-disabled bits of logical drives 0 to 2 in the last C0h.
    std::string disabledBits() const {
        // Character n stands for drive n, so the text runs from the lowest bit up: a map byte of
        // 03h gives "110", drives 0 and 1 disabled and drive 2 cached. "none" keeps a missing C0h
        // apart from a map with no bit set, "000".
        const std::vector<std::uint8_t> set = last(0xC0);
        if (set.size() != 512)
            return "none";
        Payload::Typed<CS> s(set.data(), set.size());
        // The first byte holds drives 0 to 7, enough for the three looked at. It is found through
        // the extended offset, so this helper does not suit the legacy map.
        const unsigned int map = set[s.value(CS::wOffsetToExtendedCacheDisabledMap)];
        std::string out;
        for (unsigned int n = 0; n < 3; ++n)
            out += (map >> n) & 1u ? '1' : '0';
        return out;
    }
};

TEST_F(Acceleration, OfferedOnTheSsdArrayOnly) {
    start();
    ASSERT_TRUE(controller()->hasAttributeAndIs(AC::ATTR_NAME_IO_BYPASS_SUPPORTED, "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE"));
    EXPECT_TRUE(array(0)->hasOperation(kOperation));
    EXPECT_FALSE(array(1)->hasOperation(kOperation));
    EXPECT_EQ(kIndependent, modeOf(0));
}

TEST_F(Acceleration, BypassAndBackSurviveIntoTheNextRun) {
    start();
    // No mode given: the opposite of the current one.
    Core::OperationReturn ret = switchArray({});
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    // The cache of both drives is marked off before the blocks get 08h|20h.
    EXPECT_EQ("110", disabledBits());
    // 08h + 20h is 28h, once for each of the array's two drives.
    EXPECT_EQ(std::vector<unsigned int>({0x28, 0x28}), flagsSent());
    rediscover();
    EXPECT_EQ(kBypass, modeOf(0));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS, inEffect("0"));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS, inEffect("1"));
    EXPECT_EQ(LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, logicalDrive("2")->getValueFor(LD::ATTR_NAME_ARRAY_ACCELERATOR));

    // Asking for the mode it has sends nothing.
    const std::string before = stateText();
    ASSERT_TRUE(switchArray({{D::ACTION_SET, {AR::ATTR_NAME_ACCELERATION_MODE, kBypass}}}));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());

    // Back to independent with the cache on: bits cleared, both drives cached.
    rediscover();
    ret = switchArray({{D::ACTION_SET, {AR::ATTR_NAME_ACCELERATION_MODE, kIndependent}},
                       {D::ACTION_SET, {LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED}}});
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ(std::vector<unsigned int>({0x00, 0x00}), flagsSent());
    EXPECT_EQ("000", disabledBits());
    rediscover();
    EXPECT_EQ(kIndependent, modeOf(0));
    EXPECT_EQ(LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, logicalDrive("0")->getValueFor(LD::ATTR_NAME_ARRAY_ACCELERATOR));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE, inEffect("1"));
}

TEST_F(Acceleration, IndependentOnIndependentWritesOnlyTheCacheState) {
    start();
    // The mode stays the same, yet this is not the no-op that bypass on bypass is: the cache state
    // is still written, because a request for independent mode also decides whether the drives are
    // cached.
    ASSERT_TRUE(switchArray({{D::ACTION_SET, {AR::ATTR_NAME_ACCELERATION_MODE, kIndependent}}}));
    EXPECT_TRUE(flagsSent().empty());
    // Without the accelerator argument the array's drives lose the cache.
    EXPECT_EQ("110", disabledBits());
    rediscover();
    EXPECT_EQ(LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED, logicalDrive("0")->getValueFor(LD::ATTR_NAME_ARRAY_ACCELERATOR));
    EXPECT_EQ(LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, logicalDrive("2")->getValueFor(LD::ATTR_NAME_ARRAY_ACCELERATOR));
}

TEST_F(Acceleration, UnknownModeSendsNothing) {
    start();
    const std::string before = stateText();
    // An unknown mode is refused and not treated like a missing one, which would switch to the
    // opposite mode.
    const Core::OperationReturn ret = switchArray({{D::ACTION_SET, {AR::ATTR_NAME_ACCELERATION_MODE, "ATTR_VALUE_ACCELERATION_MODE_FASTER"}}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(AR::ATTR_NAME_ACCELERATION_MODE, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
}

// A failed cache-state update or configuration sense is no success.
TEST_F(Acceleration, AFailedCacheStateUpdateOrConfigurationSenseIsNotReportedAsSuccess) {
    struct Case {
        const char* name;
        std::uint8_t opcode;
        bool write;
    };
    // The last member picks the list the opcode goes into: C0h fails as a write, 50h as a read.
    const Case cases[] = {{"cache state set", 0xC0, true}, {"configuration sense", 0x50, false}};
    for (const Case& c : cases) {
        start();
        // Failing from now on: the tree was read before.
        Sim::Controller& model = sim->Model().controllers[0];
        (c.write ? model.failingWrites : model.failingReads).push_back(c.opcode);
        sent.clear();
        const Core::OperationReturn ret = switchArray({});
        EXPECT_FALSE(ret) << c.name;
        // The failure is reported at the end: the rewrite still runs.
        if (c.write) {
            EXPECT_FALSE(flagsSent().empty()) << c.name;
        }
    }
}

TEST_F(Acceleration, CacheStateIgnoresNumbersPastTheMap) {
    for (bool legacy : {true, false}) {
        cache().legacyMap = legacy;
        start();
        // Legacy: 32 bits; extended: the default 64 logical drives.
        Common::list<unsigned short> drives;
        drives.push_back(1);
        // The first number past each map. 64 would be bit 0 of byte 8, the byte just after the
        // extended map, which is checked below to stay 0. In the legacy map, shifting a 32-bit
        // value by 32 is undefined in C++, and a shift that wrapped would hit bit 0 and disable
        // drive 0.
        drives.push_back(legacy ? 32 : 64);
        drives.push_back(legacy ? 40 : 700);
        // Passing false takes the cache from the listed drives; drives 0 and 2 are not listed and
        // keep theirs.
        ASSERT_TRUE(Operations::WriteManageLogicalDriveAcceleration::UpdateControllerCacheState(controller(), false, drives));
        const std::vector<std::uint8_t> set = last(0xC0);
        ASSERT_EQ(512u, set.size());
        Payload::Typed<CS> s(set.data(), set.size());
        if (legacy) {
            // Drives 0 and 2 cached, drive 1 and every unused number disabled.
            EXPECT_EQ(0xFFFFFFFAu, s.value(CS::dwCacheDisabledMap));
        } else {
            const std::size_t at = s.value(CS::wOffsetToExtendedCacheDisabledMap);
            EXPECT_EQ(0u, s.value(CS::dwCacheDisabledMap));
            // FAh is 1111 1010: bits 0 and 2 are clear for the two cached drives.
            EXPECT_EQ(0xFAu, set[at]);
            for (std::size_t i = 1; i < 8; ++i)
                EXPECT_EQ(0xFFu, set[at + i]) << i;
            // The byte after the map is left as the controller sent it.
            EXPECT_EQ(0u, set[at + 8]);
        }
    }
}

} // namespace
