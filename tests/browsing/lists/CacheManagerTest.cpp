// A controller's cache as browsing devices: the cache manager and controller
// cache pseudo ids, the cache and caching-array lists, the cache filter and
// the two pseudo devices' pages.

#include <gtest/gtest.h>

#include "browsing/lists/SALCacheManager.h"
#include "tests/browsing/DetailPageFixture.h"
#include "tests/browsing/FilterText.h"

namespace {

using namespace BrowsingTree;
using FilterText::filterText;
using FilterText::idsText;
namespace SAL = VEKSAL_PRIVATE;

const char* const CACHE_ARRAY = "ATTR_VALUE_ARRAY_TYPE_CACHE";

void set(const DevicePtr& device, const char* name, const std::string& value) {
    device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// Controller A: data array A1 with drive PD:A3, caching array A2 with the
// caching logical drive LD:C and the drives PD:A1 and PD:A2.
class CacheLists : public Tree {
protected:
    void SetUp() override {
        Tree::SetUp();
        set(a2, "ATTR_NAME_ARRAY_TYPE", CACHE_ARRAY);
        set(a1, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA");
        cachingDrive = add(a2, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:C", {});
        set(cachingDrive, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE");
        for (const DevicePtr& drive : drives)
            set(drive, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA");
        DetailPageFixture::associate(drives[0], "ASSOCIATION_DATA_DRIVE", {a2});
        DetailPageFixture::associate(drives[1], "ASSOCIATION_DATA_DRIVE", {a2});
        DetailPageFixture::associate(drives[2], "ASSOCIATION_DATA_DRIVE", {a1});
    }
    void TearDown() override {
        SALGlobals.m_selectedDeviceIds.clear();
        Tree::TearDown();
    }
    static void select(const std::vector<std::string>& ids) {
        SALGlobals.m_selectedDeviceIds.clear();
        for (const std::string& selected : ids)
            SALGlobals.m_selectedDeviceIds.push_back(selected);
    }
    static std::string listed(SAL::SALDeviceLister list) {
        Common::vector<std::string> ids;
        list(ids);
        return idsText(ids);
    }
    DevicePtr cachingDrive;
};

TEST_F(CacheLists, CacheManagerOfTheOneSelectedCachingController) {
    const std::string x = id(a);
    select({x});
    EXPECT_EQ(x + ":CM", idsText(VEKSAL::SALEnumerateDevices("TypeCacheManager")));
    EXPECT_EQ(a.get(), manager().GetDevicePtr(x + ":CM").get());
    EXPECT_EQ(a.get(), manager().GetDevicePtr(x + ":CC").get());
    // The cache manager itself lists itself again, without a second suffix.
    select({x + ":CM"});
    EXPECT_EQ(x + ":CM", listed(SAL::_SALEnumerateControllerCacheManagers));
    select({x, id(b)});
    EXPECT_EQ("", listed(SAL::_SALEnumerateControllerCacheManagers));
    select({id(a1)});
    EXPECT_EQ("", listed(SAL::_SALEnumerateControllerCacheManagers));
}

TEST_F(CacheLists, ControllerWithoutCacheOperationsHasNoCacheManager) {
    set(b, "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE");
    select({id(b)});
    EXPECT_EQ("", listed(SAL::_SALEnumerateControllerCacheManagers));
    EXPECT_EQ(nullptr, manager().GetDevicePtr(id(b) + ":CM").get());
}

TEST_F(CacheLists, CachesOfTheSelectedCacheManager) {
    const std::string x = id(a);
    select({x});
    listed(SAL::_SALEnumerateControllerCacheManagers);
    select({x + ":CM"});
    EXPECT_EQ(x + ":CC LD:C PD:A1 PD:A2", idsText(VEKSAL::SALEnumerateDevices("TypeCache")));
    EXPECT_EQ(cachingDrive.get(), manager().GetDevicePtr("LD:C").get());
    // Controller B has no caching array: its controller cache alone.
    select({id(b)});
    listed(SAL::_SALEnumerateControllerCacheManagers);
    select({id(b) + ":CM"});
    EXPECT_EQ(id(b) + ":CC", listed(SAL::_SALEnumerateCaches));
}

TEST_F(CacheLists, CacheListOfAControllerOrItsCacheListsItsMembersAfterTheFormedId) {
    const std::string x = id(a);
    select({x});
    listed(SAL::_SALEnumerateControllerCacheManagers);
    const std::string formed = x.substr(0, x.size() - 3) + ":CC";
    struct Case {
        std::string selected;
        std::string expected;
    };
    for (const Case& c : {Case{x, formed + " LD:C PD:A1 PD:A2"},
                          Case{x + ":CC", x + ":CC LD:C PD:A1 PD:A2"},
                          // Not a controller, or no device at all: the formed id alone.
                          Case{id(a1), id(a1).substr(0, id(a1).size() - 3) + ":CC"},
                          Case{"NO:SUCH", "NO:S:CC"},
                          Case{"ABC", ":CC"},
                          Case{"AB", ""}}) {
        select({c.selected});
        EXPECT_EQ(c.expected, listed(SAL::_SALEnumerateCaches)) << c.selected;
    }
    select({});
    EXPECT_EQ("", listed(SAL::_SALEnumerateCaches));
}

TEST_F(CacheLists, CachoraMembersAndCachingArraysOfTheSelectedController) {
    select({id(a)});
    EXPECT_EQ("LD:C PD:A1 PD:A2", listed(SAL::_SALEnumerateCachoras));
    EXPECT_EQ("AR:A2", idsText(VEKSAL::SALEnumerateDevices("TypeCachoraArray")));
    select({id(a1)});
    EXPECT_EQ("", listed(SAL::_SALEnumerateCachoras));
    EXPECT_EQ("", listed(SAL::_SALEnumerateCachoraArrays));
}

TEST_F(CacheLists, CacheFilterGroupsByArrayControllerCacheFirst) {
    const std::string x = id(a);
    select({x});
    listed(SAL::_SALEnumerateControllerCacheManagers);
    select({x + ":CM"});
    Common::vector<std::string> ids;
    SAL::_SALEnumerateCaches(ids);
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeCache"), ids),
              "STR_SHOW\n  STR_ALL\n    STR_ARRAY\n      " + x + ":CC\n        None:\n      AR:A2\n        None: LD:C PD:A1 PD:A2\n");
}

TEST_F(CacheLists, CacheFilterCountsOtherDevicesUnderTheEmptyKeyAndSkipsUnknownIds) {
    set(drives[2], "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE");
    DetailPageFixture::associate(drives[2], "ASSOCIATION_SPARE_DRIVE", {a2, a1});
    manager().RegisterDevice("LD:C", cachingDrive);
    Common::vector<std::string> ids;
    for (const std::string& listedId : {std::string("AR:A3"), std::string("NO:SUCH"), std::string("PD:A3"),
                                        std::string("LD:C"), std::string("AR:A1")})
        ids.push_back(listedId);
    VEKSAL::Filter filter;
    SAL::_SALSortCacheFilters(ids, filter);
    EXPECT_EQ(filterText(filter, ids), "STR_SHOW\n  STR_ALL\n    STR_ARRAY\n"
                                       "      \n        None: AR:A3 AR:A1\n"
                                       "      AR:A2\n        None: PD:A3 LD:C\n");
    VEKSAL::Filter empty;
    SAL::_SALSortCacheFilters(Common::vector<std::string>(), empty);
    EXPECT_EQ("STR_SHOW\n", filterText(empty, ids));
}

TEST_F(CacheLists, CachoraFilterIsTheConfiguredDriveFilterOfTheMembers) {
    select({id(a)});
    VEKSAL::Filter filter;
    SAL::_SALGetCachoraFilters(filter);
    std::vector<std::string> entries;
    for (const VEKSAL::Filter::Entry& entry : filter.entries)
        entries.push_back(entry.first);
    EXPECT_EQ((std::vector<std::string>{"STR_ALL", "STR_LOGICAL_VIEW", "STR_PHYSICAL_VIEW"}), entries);
}

// The pages read only the controller, no registration.
std::vector<std::string> keys(const SAL::DetailPage& page, const std::string& title) {
    std::vector<std::string> found;
    for (const auto& row : DetailPageFixture::section(page, title))
        found.push_back(row.first);
    return found;
}

DevicePtr controller(const DeviceFixtures::Attributes& attributes) {
    return DeviceFixtures::make(DeviceFixtures::Types::CONTROLLER, attributes);
}

TEST(CachePages, CacheManagerPageIsItsHeaderAtEveryLevel) {
    const DevicePtr c = controller({{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}});
    EXPECT_TRUE(SAL::_SALGetCacheManagerDetails(c, -1).empty());
    for (int level : {0, 5})
        EXPECT_EQ("L0\n  LABEL = STR_DEVICE_NAME_CACHE_MANAGER\n  ICON = ICON_CACHE_MANAGER\n"
                  "  DEVICE_TYPE = TypeCacheManager\n",
                  FilterText::pageText(SAL::_SALGetCacheManagerDetails(c, level)));
}

TEST(CachePages, ControllerCachePageAddsItsTwoSectionsFromLevelThree) {
    const DevicePtr bare = controller({});
    EXPECT_TRUE(SAL::_SALGetControllerCacheDetails(bare, -1).empty());
    EXPECT_EQ("L0\n  LABEL = STR_DEVICE_NAME_CONTROLLER_CACHE\n  ICON = ICON_CONTROLLER_CACHE\n"
              "  DEVICE_TYPE = TypeControllerCache\n",
              FilterText::pageText(SAL::_SALGetControllerCacheDetails(bare, 2)));
    EXPECT_EQ("L0\n  LABEL = STR_DEVICE_NAME_CONTROLLER_CACHE\n  ICON = ICON_CONTROLLER_CACHE\n"
              "  DEVICE_TYPE = TypeControllerCache\nSTR_CONTROLLER_CACHE_DETAILS\nSTR_CACHING_SETTINGS\n",
              FilterText::pageText(SAL::_SALGetControllerCacheDetails(bare, 3)));
    const DevicePtr full = controller({{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
                                       {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"},
                                       {"ATTR_NAME_CACHE_SIZE_TOTAL_KB", "2097152"}});
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_CACHE_STATUS", "ATTR_NAME_CACHE_SIZE_TOTAL_KB", "ATTR_NAME_BATTERY_STATUS"}),
              keys(SAL::_SALGetControllerCacheDetails(full, 3), "STR_CONTROLLER_CACHE_DETAILS"));
}

TEST(CachePages, CachingSettingsByCacheKind) {
    const DeviceFixtures::Attributes sizes = {{"ATTR_NAME_CACHE_SIZE_READ_KB", "1024"},
                                              {"ATTR_NAME_CACHE_SIZE_WRITE_KB", "3072"},
                                              {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_25_75"},
                                              {"GUI_ATTR_NAME_CACHE_BACKUP_TYPE", "GUI_VALUE_CACHE_BACKUP_TYPE_BATTERY"},
                                              {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"}};
    const struct {
        DeviceFixtures::Attributes extra;
        const char* rows;
    } cases[] = {
        // Split cache: sizes and the backup source as stored, no ratio.
        {{{"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE"}},
         "ATTR_NAME_CACHE_SIZE_READ_KB ATTR_NAME_CACHE_SIZE_WRITE_KB "
         "STR_WRITE_CACHE_BACKUP_POWER_SOURCE=GUI_VALUE_CACHE_BACKUP_TYPE_BATTERY"},
        {{{"ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", "0"}}, ""},
        {{{"ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", "1"}},
         "ATTR_NAME_CACHE_RATIO=STR_READ_WRITE|25|75 ATTR_NAME_CACHE_SIZE_READ_KB ATTR_NAME_CACHE_SIZE_WRITE_KB"},
        {{{"ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", "1"},
          {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}},
         "ATTR_NAME_CACHE_RATIO=STR_READ_WRITE|25|75"},
        {{{"ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", "1"}, {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_95_0"},
          {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}},
         "ATTR_NAME_CACHE_RATIO=STR_READ_WRITE|100|0"},
        {{{"ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", "1"}, {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_"},
          {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}},
         ""},
        {{{"ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", "1"}, {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}}, ""},
    };
    for (const auto& c : cases) {
        DevicePtr device = controller(sizes);
        for (const auto& attribute : c.extra)
            DeviceFixtures::set(device, attribute.first, attribute.second);
        std::string rows;
        for (const auto& row : DetailPageFixture::section(SAL::_SALGetControllerCacheDetails(device, 3), "STR_CACHING_SETTINGS")) {
            const bool raw = row.first == "ATTR_NAME_CACHE_RATIO" || row.first == "STR_WRITE_CACHE_BACKUP_POWER_SOURCE";
            rows += (rows.empty() ? "" : " ") + row.first + (raw ? "=" + row.second : "");
        }
        EXPECT_EQ(c.rows, rows);
    }
}

TEST(CachePages, BypassThresholdCountsUnitsOfSixteenKiB) {
    const char* const supported = "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED";
    const char* const size = "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE";
    const DevicePtr with = controller({{supported, "ATTR_VALUE_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED_TRUE"},
                                       {size, "64"}});
    const SAL::DetailPage page = SAL::_SALGetControllerCacheDetails(with, 3);
    EXPECT_EQ("STR_KIB|1024", DetailPageFixture::value(page, "STR_CACHING_SETTINGS", size));
    EXPECT_EQ((std::vector<std::string>{supported, size}), keys(page, "STR_CACHING_SETTINGS"));
    const DevicePtr without = controller({{supported, "ATTR_VALUE_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED_TRUE"}});
    EXPECT_EQ((std::vector<std::string>{supported}), keys(SAL::_SALGetControllerCacheDetails(without, 3), "STR_CACHING_SETTINGS"));
}

} // namespace
