#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/storage/SchemaSim.h"

namespace {

using Schema::LogicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace A = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;

class Deletion : public SchemaSim::Tree {
protected:
    void SetUp() override {
        SchemaSim::Tree::SetUp();
        for (unsigned short n = 0; n < 2; ++n) {
            std::vector<std::uint8_t>& config = configuration(n);
            config[10] = 2;   // wAssignedDrives
            config[0] = static_cast<std::uint8_t>(0x10 + n);
        }
    }
    // The controller no longer holds logical drive n (its number less one).
    bool gone(unsigned short n) { return sim.Model().controllers[0].FindLogicalDrive(n + 1) == nullptr; }
    void set(Schema::DevicePtr d, const char* name, const std::string& value) {
        d->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    // Logical drive 2 in a caching array of its own, caching the given primary.
    Schema::DevicePtr addCacheDrive(const std::string& primary) {
        Schema::DevicePtr caching = addArray(1, {2});
        set(caching, A::ATTR_NAME_ARRAY_TYPE, A::ATTR_VALUE_ARRAY_TYPE_CACHE);
        Schema::DevicePtr cache = addDrive(caching, 2);
        set(cache, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
        set(cache, LD::ATTR_NAME_PRIMARY_LUN, primary);
        return cache;
    }
    void makePrimary(Schema::DevicePtr d, const std::string& cache) {
        set(d, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
        set(d, LD::ATTR_NAME_CACHE_LUN, cache);
    }
    // Controller frames sent since the last clear, as (write, opcode, unit).
    std::vector<std::tuple<bool, int, int> > frames() {
        std::vector<std::tuple<bool, int, int> > out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame f;
            if (Sim::BmicFrame::Decode(c.cdb, f))
                out.push_back(std::make_tuple(f.write, static_cast<int>(f.opcode), static_cast<int>(f.unit)));
        }
        return out;
    }
    std::vector<int> deletedUnits() {
        std::vector<int> units;
        for (const auto& f : frames())
            if (std::get<0>(f) && std::get<1>(f) == 0x51)
                units.push_back(std::get<2>(f));
        return units;
    }
    Core::OperationReturn deleteIn(Schema::DevicePtr scope) {
        return LogicalDrive::deleteLuns(*scope, access(), true, false);
    }
};

TEST_F(Deletion, HighestDataOffsetFirstAndConfigurationCleared) {
    set(drives[0], LD::ATTR_NAME_DATA_OFFSET, "100");
    set(drives[1], LD::ATTR_NAME_DATA_OFFSET, "5000");
    std::vector<std::uint8_t> mbr(512, 0);
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    storeBlock(0, 0, mbr);
    storeBlock(1, 0, mbr);
    set(drives[1], LD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");

    Core::OperationReturn result = deleteIn(array);
    EXPECT_TRUE(static_cast<bool>(result)) << result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS);
    EXPECT_EQ((std::vector<int>{1, 0}), deletedUnits());
    // An emptied configuration takes each logical drive out of the controller.
    for (unsigned short n = 0; n < 2; ++n)
        EXPECT_TRUE(gone(n)) << n;
}

TEST_F(Deletion, EmptyScopeSucceeds) {
    Schema::DevicePtr empty = addArray(3, {});
    sim.Controllers().ClearHistory();
    EXPECT_TRUE(static_cast<bool>(deleteIn(empty)));
    EXPECT_TRUE(deletedUnits().empty());
}

TEST_F(Deletion, PrimaryTakesItsCacheLogicalDriveFirst) {
    Schema::DevicePtr cache = addCacheDrive("0");
    makePrimary(drives[0], "2");
    sim.Controllers().ClearHistory();

    EXPECT_TRUE(static_cast<bool>(LogicalDrive::deleteLuns(*drives[0], access(), true, false)));
    std::vector<std::tuple<bool, int, int> > sent = frames();
    auto at = [&](bool write, int opcode, int unit) {
        for (std::size_t i = 0; i < sent.size(); ++i)
            if (sent[i] == std::make_tuple(write, opcode, unit))
                return static_cast<int>(i);
        return -1;
    };
    const int destroy = at(true, 0xC0, 1);
    const int cacheGone = at(true, 0x51, 2);
    const int primaryGone = at(true, 0x51, 0);
    ASSERT_GE(destroy, 0);
    EXPECT_LT(destroy, cacheGone);
    EXPECT_LT(cacheGone, primaryGone);
    // Forced destroy of logical drive 2: type 2 in the high word.
    bool found = false;
    for (const Sim::Command& c : sim.Controllers().History()) {
        Sim::BmicFrame f;
        if (Sim::BmicFrame::Decode(c.cdb, f) && f.write && f.opcode == 0xC0)
            found = found || f.address == ((2u << 16) | 2u);
    }
    EXPECT_TRUE(found);
}

TEST_F(Deletion, CachedPrimariesGoOnlyBehindTheirCacheDrives) {
    Schema::DevicePtr cache = addCacheDrive("9");
    makePrimary(drives[0], "2");
    sim.Controllers().ClearHistory();

    Core::OperationReturn refused = deleteIn(array);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", refused.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS));
    EXPECT_TRUE(frames().empty());

    set(cache, LD::ATTR_NAME_PRIMARY_LUN, "0");
    EXPECT_TRUE(static_cast<bool>(deleteIn(array)));
    std::vector<int> units = deletedUnits();
    ASSERT_EQ(3u, units.size());
    EXPECT_EQ(2, units[0]);   // the cache logical drive, in the clean-up pass
    EXPECT_EQ(0, units[1]);   // the matched primary before the others
    EXPECT_EQ(1, units[2]);
}

// A primary whose cache logical drive the walk does not reach is deleted
// too, not left on the controller under a success.
TEST_F(Deletion, PrimaryWithoutAFoundCacheDriveIsNotLeftBehindUnderASuccess) {
    Schema::DevicePtr cache = addCacheDrive("0");
    makePrimary(drives[0], "2");
    makePrimary(drives[1], "5");
    sim.Controllers().ClearHistory();

    EXPECT_TRUE(static_cast<bool>(deleteIn(array)));
    std::vector<int> units = deletedUnits();
    EXPECT_NE(units.end(), std::find(units.begin(), units.end(), 0));
    EXPECT_NE(units.end(), std::find(units.begin(), units.end(), 1));
    EXPECT_TRUE(gone(1));
}

TEST_F(Deletion, LastCacheDriveOfItsArrayResetsTheCacheSplit) {
    Schema::DevicePtr cache = addCacheDrive("0");
    auto resets = [&]() {
        int n = 0;
        for (const auto& f : frames())
            n += !std::get<0>(f) && std::get<1>(f) == 0xC1;
        return n;
    };
    sim.Controllers().ClearHistory();
    EXPECT_TRUE(static_cast<bool>(LogicalDrive::deleteLuns(*cache, access(), true, false)));
    EXPECT_EQ(1, resets());
    EXPECT_EQ((std::vector<int>{2}), deletedUnits());

    Schema::DevicePtr second = addDrive(cache->pParent(), 3);
    set(second, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
    sim.Controllers().ClearHistory();
    EXPECT_TRUE(static_cast<bool>(LogicalDrive::deleteLuns(*cache, access(), true, false)));
    EXPECT_EQ(0, resets());
}

TEST_F(Deletion, BootEntriesOfTheDeletedDriveAreCleared) {
    set(controller, AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED, AC::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE);
    set(drives[0], LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "00112233445566778899AABBCCDDEEFF");
    std::vector<std::uint8_t>& boot = parameters();
    const std::uint8_t id[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    std::memcpy(boot.data() + 156, id, 16);
    std::memcpy(boot.data() + 172, id, 16);
    boot[200] = 0x5A;
    sim.Controllers().ClearHistory();

    EXPECT_TRUE(static_cast<bool>(LogicalDrive::deleteLuns(*drives[0], access(), true, false)));
    int sets = 0;
    for (const auto& f : frames())
        sets += std::get<0>(f) && std::get<1>(f) == 0x63;
    EXPECT_EQ(1, sets);
    const std::vector<std::uint8_t>& after = parameters();
    EXPECT_EQ(std::vector<std::uint8_t>(32, 0), std::vector<std::uint8_t>(after.begin() + 156, after.begin() + 188));
    EXPECT_EQ(0x5A, after[200]);
}

TEST_F(Deletion, CacheSplitBackToDefault) {
    typedef Payload::Layout::_CACHE_CONFIG_STATUS C;
    std::vector<std::uint8_t>& status = cacheStatus();
    Payload::Typed<C> s(status.data(), status.size());
    s.set(C::wTotalMemorySize, 1000);
    s.set(C::bMemorySizeShiftFactor, 2);
    s.set(C::wReadCacheSize, 123);
    set(controller, AC::ATTR_NAME_CACHE_SIZE_TOTAL, "4000");
    set(controller, AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "1000");
    Core::OperationReturn result;
    Schema::Array::ResetCachePctsToDefault(array, result);
    EXPECT_TRUE(static_cast<bool>(result));
    Payload::Typed<C> after(cacheStatus().data(), 512);
    // Default 0/0 becomes 10/90, limited to the 75 % battery-backed share.
    EXPECT_EQ(750u, after.value(C::wWriteCacheSize));
    EXPECT_EQ(250u, after.value(C::wReadCacheSize));

    Payload::Typed<C> again(cacheStatus().data(), 512);
    again.set(C::bDefaultPercentReadCache, 0);
    again.set(C::bDefaultPercentWriteCache, 100);
    set(controller, AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "0");
    Schema::Array::ResetCachePctsToDefault(array, result);
    Payload::Typed<C> full(cacheStatus().data(), 512);
    EXPECT_EQ(1000u, full.value(C::wWriteCacheSize));
    EXPECT_EQ(0u, full.value(C::wReadCacheSize));
}

// A failed array of the sweep makes the whole deletion fail rather than
// report success.
TEST_F(Deletion, ControllerSweepReportsAFailedArrayNotSuccess) {
    addCacheDrive("0");
    configuration(2)[10] = 1;
    // The controller refuses to change logical drive 1's configuration.
    Sim::Handler set = sim.Controllers().BmicHandler(true, 0x51);
    sim.Controllers().RegisterBmic(true, 0x51, [set](Sim::Request& r, Sim::Answer& a) {
        if (r.frame.unit == 1) {
            Sim::CheckCondition(a, 0x05, 0x24, 0x00);
            return;
        }
        set(r, a);
    });
    sim.Controllers().ClearHistory();

    Core::OperationReturn result = deleteIn(controller);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS));
    // The other arrays were still tried: the cache logical drive went.
    EXPECT_TRUE(gone(2));
    EXPECT_EQ(2, configuration(1)[10]);
}

} // namespace
