// The defaults a deletion restores on a controller whose cache is mostly not
// battery backed: the write share stays within what the backed memory holds.

#include "tests/config/CacheHostFixture.h"

#include "command/PayloadStructures.h"
#include "config/change/WriteDeleteLogicalDrive.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;

class ResetDefaults : public CacheHost::OnHost {};

TEST_F(ResetDefaults, DefaultRatioKeepsToTheBackedShare) {
    // One logical drive, 777 of 1000 units without battery.
    scenario.controllers[0].arrays[0].logicalDrives.pop_back();
    cache().nonBatteryMemory = 777;
    cache().writePercent = 10;
    cache().readPercent = 90;
    cache().writeCache = 100;
    cache().readCache = 900;
    start();
    ASSERT_EQ("1", controller()->getValueFor(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT));
    Operations::WriteDeleteLogicalDrive::ResetDefaults(controller(), true);
    const std::vector<std::uint8_t> set = last(0xC0);
    ASSERT_EQ(512u, set.size());
    Payload::Typed<CS> s(set.data(), set.size());
    EXPECT_EQ(200u, s.value(CS::wWriteCacheSize));
    EXPECT_EQ(800u, s.value(CS::wReadCacheSize));
    rediscover();
    EXPECT_EQ("ATTR_VALUE_CACHE_RATIO_80_20", controller()->getValueFor(AC::ATTR_NAME_CACHE_RATIO));
}

} // namespace
