// The cache module, backup power, SSD caching, power mode, reboot status,
// disabled configuration, surface, subsystem information, parameter and
// product name publishers on fixture payloads.

#include <gtest/gtest.h>

#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Port.h"
#include "tests/storage/operations/controller/ControllerInfoFixtures.h"

namespace {

using namespace Fixtures;
namespace AC = Interface::StorageMod::ArrayController;

// A controller whose cache operations are supported on a hardware RAID.
Common::shared_ptr<Schema::ArrayController> CachingController() {
    // Each call gives a new controller, so attributes published in one case cannot show up in the
    // next.
    auto c = Bare("", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH);
    c->Receive(Core::Attribute(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED,
                               Core::AttributeValue(std::string(AC::ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE))));
    // The software RAID flag is given as an explicit FALSE; a test that needs the other kind sends
    // the attribute again with TRUE.
    c->Receive(Core::Attribute(AC::ATTR_NAME_IS_SOFTWARE_RAID,
                               Core::AttributeValue(std::string(AC::ATTR_VALUE_IS_SOFTWARE_RAID_FALSE))));
    return c;
}

TEST(CacheModuleStatus, StatusStateAndDisableCode) {
    struct Case {
        std::uint32_t status;
        std::uint16_t code;
        const char* disabled;
        const char* disableCode;   // "" when absent
        const char* cacheStatus;
        const char* state;         // "" when absent
        // True when the controller's own status has to become NOT_OK as well, which only the wrong
        // board and the incompatible module do.
        bool controllerNotOk;
    };
    // Bit 1 of the status means disabled, and bit 2 turns temporarily into permanently, as 2h and
    // 6h show. Bit 0 decides the cache status first: 3h is still reported as disabled with its
    // code, but with status OK and no state. Code 33 is the last one listed with a text of its
    // own, 34 gives the unknown text, and code 0 with the cache disabled means a wrong board.
    const Case cases[] = {
        {0x1, 0, "ATTR_VALUE_CACHE_DISABLED_FALSE", "", "ATTR_VALUE_CACHE_STATUS_OK", "", false},
        {0x2, 1, "ATTR_VALUE_CACHE_DISABLED_TRUE", "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_BATTERIES",
         "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES", false},
        {0x6, 1, "ATTR_VALUE_CACHE_DISABLED_TRUE", "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_BATTERIES",
         "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES", false},
        {0x3, 1, "ATTR_VALUE_CACHE_DISABLED_TRUE", "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_BATTERIES",
         "ATTR_VALUE_CACHE_STATUS_OK", "", false},
        {0x2, 33, "ATTR_VALUE_CACHE_DISABLED_TRUE", "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CABLE_TO_BACKUP_SOURCE_ERROR",
         "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", "ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR", false},
        {0x2, 34, "ATTR_VALUE_CACHE_DISABLED_TRUE", "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED",
         "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", "ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX", false},
        {0x2, 0, "ATTR_VALUE_CACHE_DISABLED_TRUE", "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BOARD",
         "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", "ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD", true},
        {0x80009, 0, "ATTR_VALUE_CACHE_DISABLED_FALSE", "", "ATTR_VALUE_CACHE_STATUS_OK",
         "ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE", true},
    };
    for (const Case& k : cases) {
        // A new controller for each row means that an empty value shows the attribute was not
        // published, not that an older one was removed.
        auto c = CachingController();
        RACI::CacheStatus cs = Cache();
        Cs(cs).set(CS::dwStatus, k.status);
        Cs(cs).set(CS::wCacheDisableCode, k.code);
        Cs(cs).set(CS::bBoardPresent, 1);
        // The subsystem block has no field set and there are no feature pages, so the expected
        // texts come from the cache status and the controller's own flags.
        RACI::publishAcceleratorInfo(*c, cs, Identify(), RACI::Subsystem::Raw(2048), Pages({}), false);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_DISABLED), k.disabled) << k.status << "/" << k.code;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_STATE_DISABLE_CODE), k.disableCode) << k.code;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_STATUS), k.cacheStatus) << k.status << "/" << k.code;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_STATE), k.state) << k.status << "/" << k.code;
        // A missing status counts as not bad here, so rows with false accept both an absent
        // attribute and any other text.
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_STATUS) == "ATTR_VALUE_STATUS_NOT_OK", k.controllerNotOk) << k.code;
    }
}

TEST(CacheModuleStatus, DirtyCacheOverridesWrongBoardAndSoftwareRaidNeedsABoard) {
    auto c = CachingController();
    // The count of three is written with a leading blank and a plus sign, and the dirty cache
    // state is expected all the same.
    c->Receive(Core::Attribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, Core::AttributeValue(std::string(" +3"))));
    RACI::Identify id = Identify();
    Id(id).setAt(ID::pbFeaturesSupported, 3, 0x06);
    RACI::CacheStatus cs = Cache();
    // On its own, status 2h with disable code 0 gives the wrong board state of the table above.
    // The detail bit set next is what changes the answer.
    Cs(cs).set(CS::dwStatus, 0x2);
    Cs(cs).setAt(CS::bDetailedNobriskHardwareStatus, 2, 0x01);
    RACI::publishAcceleratorInfo(*c, cs, id, RACI::Subsystem::Raw(2048), Pages({}), false);
    // The dirty cache takes the place of the wrong board, and with it goes the NOT_OK status that
    // a wrong board would have put on the controller.
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_STATE), "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_OSTREL_CACHE");
    EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_STATUS));

    auto software = CachingController();
    software->Receive(Core::Attribute(AC::ATTR_NAME_IS_SOFTWARE_RAID,
                                      Core::AttributeValue(std::string(AC::ATTR_VALUE_IS_SOFTWARE_RAID_TRUE))));
    // The board present flag is not set, and for software RAID this means that neither the
    // disabled flag nor the cache status is published.
    RACI::publishAcceleratorInfo(*software, Cache(), Identify(), RACI::Subsystem::Raw(2048), Pages({}), false);
    EXPECT_FALSE(software->hasAttribute(AC::ATTR_NAME_CACHE_DISABLED));
    EXPECT_FALSE(software->hasAttribute(AC::ATTR_NAME_CACHE_STATUS));
    // The transformation cache size is published even without a board, as 0.
    EXPECT_EQ(software->getValueFor(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE), "0");
}

TEST(CacheModuleStatus, Batteries) {
    struct Case {
        std::uint32_t fixed;
        std::uint16_t count, status, installed, failed;
        const char* battery;
    };
    // The first two rows differ only in the structure length, 228 against 229, which decides
    // whether the installed mask counts. With it, status 0001h covers the one installed battery
    // and is OK; without it, one charged battery is short of the count of 2. In the third row a
    // failed battery outweighs a status in which both installed ones are charged.
    const Case cases[] = {
        {228, 2, 0x0001, 0x0001, 0, "ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED"},
        {229, 2, 0x0001, 0x0001, 0, "ATTR_VALUE_BATTERY_STATUS_OK"},
        {229, 2, 0x0003, 0x0003, 0x8005, "ATTR_VALUE_BATTERY_STATUS_FAILED"},
    };
    for (const Case& k : cases) {
        auto c = CachingController();
        RACI::CacheStatus cs = Cache();
        Cs(cs).set(CS::dwStatus, 0x1);
        Cs(cs).set(CS::bBoardPresent, 1);
        Cs(cs).set(CS::dwFixedStructureLength, k.fixed);
        Cs(cs).set(CS::wBatteryCount, k.count);
        Cs(cs).set(CS::wBatteryStatus, k.status);
        Cs(cs).set(CS::wInstalledBatteries, k.installed);
        Cs(cs).set(CS::wFailedBatteries, k.failed);
        RACI::publishAcceleratorInfo(*c, cs, Identify(), RACI::Subsystem::Raw(2048), Pages({}), false);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_BATTERY_STATUS), k.battery) << k.fixed << "/" << k.failed;
        // The pack count follows wBatteryCount and not the installed mask, so it is 2 even where
        // the mask shows one battery.
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_BATTERY_PACK_COUNT), "2");
        if (k.failed != 0) {
            const Common::list<Core::AttributeValue> failed =
                c->getPublicValueFor(AC::ATTR_NAME_BATTERY_FAILED_LIST);
            std::vector<std::string> bits;
            for (const Core::AttributeValue& v : failed)
                bits.push_back(v.text());
            // The failed mask is listed as bit numbers counted from zero, lowest first: 8005h has
            // bits 0, 2 and 15. Bits beyond the battery count of 2 are listed too.
            EXPECT_EQ(bits, (std::vector<std::string>{"0", "2", "15"}));
        }
    }
}

TEST(BackupPower, StatusAndErrors) {
    // Only one error text is published even when several bits are set, as 0006h shows with bits 1
    // and 2. A bit without a text, 0100h, gives the unknown error, and zero is published as no
    // error instead of being left out.
    const std::pair<std::uint16_t, const char*> errors[] = {
        {0x0006, "ATTR_VALUE_BACKUP_HARDWARE_ERROR_REGION_ERROR"},
        {0x0100, "ATTR_VALUE_BACKUP_HARDWARE_ERROR_UNKNOWN_ERROR"},
        {0x0080, "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_ERASE_ERROR"},
        {0x0000, "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NO_ERROR"}};
    for (const auto& e : errors) {
        auto c = Bare();
        // The publisher looks at this flag before it reads the cache status; the last case, which
        // lacks it, gets no backup attributes.
        c->Receive(Core::Attribute(AC::ATTR_NAME_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED,
                                   Core::AttributeValue(std::string("ATTR_VALUE_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED_TRUE"))));
        RACI::CacheStatus cs = Cache();
        Cs(cs).set(CS::bBackupPowerStatus, 3);
        Cs(cs).set(CS::wTotalNumberOfBackups, 12);
        Cs(cs).set(CS::wBackupHardwareError, e.first);
        // Bit 0 alone is set, so preservation is enabled but not set. The second flag has to be
        // published as FALSE, absence is not enough.
        Cs(cs).set(CS::bGreenBackupFlags, 0x01);
        RACI::publishGreenBackupInfo(*c, cs);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_BACKUP_POWER_STATUS), "ATTR_VALUE_BACKUP_POWER_STATUS_CHARGED");
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS), "12");
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_BACKUP_HARDWARE_ERROR), e.second);
        EXPECT_TRUE(c->hasAttributeAndIsTrue(AC::ATTR_NAME_GREEN_BACKUP_PRESERVATION_ENABLE));
        EXPECT_TRUE(c->hasAttributeAndIsFalse(AC::ATTR_NAME_GREEN_BACKUP_PRESERVATION_SET));
    }
    // Without the support flag every backup attribute goes.
    auto unsupported = Bare();
    RACI::publishGreenBackupInfo(*unsupported, Cache());
    EXPECT_FALSE(unsupported->hasAttribute(AC::ATTR_NAME_BACKUP_POWER_STATUS));
}

TEST(DisabledConfiguration, LaterChecksWin) {
    struct Case {
        // Three flag fields of the identify data, in the order in which the publisher checks them.
        std::uint8_t swapped, moreSwapped;
        std::uint16_t yetMore;
        const char* status;
    };
    // The first three rows each set two bits within one field, so that two conditions compete and
    // the later one gives the status. The fourth sets bits in all three fields, and the last field
    // decides. Without any bit the status is OK, not absent.
    const Case cases[] = {
        {0x84, 0, 0, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE"},
        {0x60, 0, 0, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED"},
        {0, 0x48, 0, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED"},
        {0x84, 0x48, 0x1008, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES"},
        {0, 0, 0, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK"},
    };
    for (const Case& k : cases) {
        auto c = Bare();
        RACI::Identify id = Identify();
        Id(id).set(ID::bSwappedCableFlags, k.swapped);
        Id(id).set(ID::bMoreSwappedCableFlags, k.moreSwapped);
        Id(id).set(ID::wYetMoreSwappedCableFlags, k.yetMore);
        RACI::publishDisabledConfigInfo(*c, id);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS), k.status);
        // None of these flag combinations may bring up the RAID 5 without cache attribute.
        EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE));
    }
}

TEST(SurfaceStatus, ParallelScanNeedsTheLength) {
    // The limit field counts only when the structure is long enough to contain it: 1447 is one
    // byte too short and 1448 is the first length accepted.
    const std::pair<std::uint32_t, bool> lengths[] = {{1447, false}, {1448, true}};
    for (const auto& l : lengths) {
        auto c = Bare();
        RACI::SurfaceStatus s = RACI::SurfaceStatus::Raw(7168);
        // One delay gives two values: the extended one is the raw 35, the plain one is 3, which
        // fits a whole division by ten that drops the rest.
        Payload::typed(s).set(Payload::Layout::_SURFACE_STATUS::wSurfaceDelay, 35);
        Payload::typed(s).set(Payload::Layout::_SURFACE_STATUS::dwFixedStructureLength, l.first);
        // The limit is set in both rows, so only the stated length can account for the difference.
        Payload::typed(s).set(Payload::Layout::_SURFACE_STATUS::bMaxParallelScanLimit, 4);
        RACI::publishSurfaceStatusInfo(*c, Identify(), s);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY), "3");
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED), "35");
        // Support and the scan count go together: with the short structure the count must be
        // absent, not 0.
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED), l.second);
        EXPECT_EQ(c->hasAttribute(AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT), l.second);
    }
}

TEST(ProductName, ByRowAndByFallback) {
    // This pins the size of the name table, so adding or removing a row has to change this number
    // too.
    EXPECT_EQ(RACI::controllerMarketingNameList().size(), 84u);
    auto known = Bare("ATTR_VALUE_CONTROLLER_NAME_MDL001");
    EXPECT_EQ(RACI::ArrayControllerMarketingNameFor(known.get()), "Vekro SA-110");
    // Without a controller name there is nothing to look up, and the fixed fallback name is
    // returned.
    EXPECT_EQ(RACI::ArrayControllerMarketingNameFor(Bare().get()), "Dravin");
    auto composed = Bare("ATTR_VALUE_CONTROLLER_NAME_UNLISTED");
    // For a name that is not in the table, the vendor and product ids are stripped of outer blanks
    // and joined by one: " ACME " and " R8" give "ACME R8".
    composed->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_VENDOR_ID, Core::AttributeValue(std::string(" ACME "))));
    composed->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_PRODUCT_ID, Core::AttributeValue(std::string(" R8"))));
    EXPECT_EQ(RACI::ArrayControllerMarketingNameFor(composed.get()), "ACME R8");
    auto noVendor = Bare("ATTR_VALUE_CONTROLLER_NAME_UNLISTED");
    // The product id alone is not enough to compose a name; without a vendor the fixed fallback is
    // used.
    noVendor->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_PRODUCT_ID, Core::AttributeValue(std::string("R8"))));
    EXPECT_EQ(RACI::ArrayControllerMarketingNameFor(noVendor.get()), "Dravin");
}

// SSD caching from the identify bytes (no feature pages) and from page 1/2;
// the controller has no host, so the cache RAM sense adds nothing.
TEST(SSDCaching, IdentifyAndPageFlags) {
    struct Case {
        const char* name;
        bool fromPage;
        // The number the identify data holds; version_ further down is the text expected after
        // publishing.
        std::uint8_t byte6, version;                 // identify bytes 6 and 7
        unsigned short length;                        // page length
        std::vector<unsigned char> page;              // bytes after the header
        const char* version_;                         // published version
        bool raid1, raid5, raid6, writeBack, configurable, line64, line128, line256;
        const char* strips[4];                        // "" absent
    };
    // After the flags and the version byte 7 come values stored low byte first: 00 01 00 00 is 256
    // and 10 00 00 00 is 16, the two strip limits expected below. The final 06h has bits 1 and 2
    // set, matching the 128 KB and 256 KB lines without the 64 KB one.
    const std::vector<unsigned char> limits = {0xA2, 0, 7,   0x00, 0x01, 0, 0,  0x10, 0, 0, 0,
                                               0x00, 0x04, 0, 0,  0x40, 0, 0, 0,  0x06};
    // The identify rows share feature byte 1Fh, and only version 2 turns the RAID and write-back
    // flags on. In the row with length 2 the third byte, 9, is outside the stated length, so
    // version 0 is published and the limits keep their defaults of 64, 8, 64 and 64. The full page
    // brings its own strip limits and leaves the stripe limits absent.
    const Case cases[] = {
        {"identify v1", false, 0x1F, 1, 0, {}, "1", false, false, false, false, false, true, false, false,
         {"64", "8", "64", "64"}},
        {"identify v2", false, 0x1F, 2, 0, {}, "2", true, true, true, true, false, true, false, false,
         {"64", "8", "64", "64"}},
        {"page L2", true, 0, 0, 2, {0x20, 0, 9}, "0", false, false, false, false, false, true, false, false,
         {"64", "8", "64", "64"}},
        {"page L20", true, 0, 0, 20, limits, "7", true, false, false, false, true, false, true, true,
         {"256", "16", "", ""}},
    };
    for (const Case& k : cases) {
        auto c = Bare();
        RACI::Identify id = Identify();
        Id(id).setAt(ID::pbFeaturesSupported, 6, k.byte6);
        Id(id).setAt(ID::pbFeaturesSupported, 7, k.version);
        // The last argument says whether the feature pages were answered at all. When it is true
        // the page is the only source, and the identify bytes are 0 in those rows to make this
        // visible.
        RACI::publishLUCacheSupport(*c, id, k.fromPage ? Pages({{1, 2, k.length, k.page}}) : Pages({}), k.fromPage);
        EXPECT_TRUE(c->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_SUPPORTED)) << k.name;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION), k.version_) << k.name;
        const std::pair<const char*, bool> flags[] = {
            {AC::ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED, k.raid1},
            {AC::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED, k.raid5},
            {AC::ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED, k.raid6},
            {AC::ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED, k.writeBack},
            {AC::ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED, k.configurable},
            {AC::ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED, k.line64},
            {AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED, k.line128},
            {AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED, k.line256},
            {AC::ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED, false}};
        // Each flag has to be published as TRUE or FALSE, so an attribute that is missing fails
        // one of the two checks. The 4K data volumes flag is FALSE in all four rows.
        for (const auto& f : flags) {
            EXPECT_EQ(c->hasAttributeAndIsTrue(f.first), f.second) << k.name << " " << f.first;
            EXPECT_EQ(c->hasAttributeAndIsFalse(f.first), !f.second) << k.name << " " << f.first;
        }
        // The names stand in the same order as the strips of a row: largest and smallest strip,
        // then largest and smallest stripe.
        const char* const limitNames[] = {AC::ATTR_NAME_SSD_CACHING_MAX_STRIP_SIZE_KB, AC::ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB,
                                          AC::ATTR_NAME_SSD_CACHING_MAX_STRIPE_SIZE_KB, AC::ATTR_NAME_SSD_CACHING_MIN_STRIPE_SIZE_KB};
        for (unsigned int i = 0; i < 4; ++i)
            EXPECT_EQ(c->getValueFor(limitNames[i]), k.strips[i]) << k.name << " " << limitNames[i];
    }
}

TEST(SSDCaching, UnsupportedCases) {
    // Not in Dravin mode: nothing at all, not even the support flag.
    auto other = Bare();
    // The controller mode is read from the identify data by InitializeSupport, so that call has to
    // come before the publisher. Feature byte 1Fh would mean support in the usual mode, which
    // leaves the mode as the reason for the missing flag.
    RACI::Identify mode = Extended(512);
    Id(mode).set(ID::bCurrentControllerMode, 3);
    Id(mode).setAt(ID::pbFeaturesSupported, 6, 0x1F);
    other->InitializeSupport(mode, Pages({}), false);
    // Stops the test if the mode was not taken over, since the check that follows would then say
    // nothing about the mode.
    ASSERT_FALSE(other->isDravinMode());
    RACI::publishLUCacheSupport(*other, mode, Pages({}), false);
    EXPECT_FALSE(other->hasAttribute(AC::ATTR_NAME_SSD_CACHING_SUPPORTED));
    // Feature pages answered but page 1/2 absent or empty: no fallback to identify.
    for (unsigned short length : {0, 99}) {
        // The 99 is no page length, it only selects the second variant. With 0 the page 1/2 is
        // there but empty; with 99 only page 1/1 is there. The identify byte claims support in
        // both, and it must be ignored.
        auto c = Bare();
        RACI::Identify id = Identify();
        Id(id).setAt(ID::pbFeaturesSupported, 6, 0x1F);
        RACI::publishLUCacheSupport(*c, id, length == 0 ? Pages({{1, 2, 0, {0x20}}}) : Pages({{1, 1, 1, {0x20}}}), true);
        EXPECT_TRUE(c->hasAttributeAndIsFalse(AC::ATTR_NAME_SSD_CACHING_SUPPORTED)) << length;
        EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_SSD_CACHING_VERSION)) << length;
    }
    // The capability switch off: FALSE only, earlier attributes stay.
    auto c = Bare();
    // This version stands for an earlier run, to show that switching the capability off does not
    // clear it.
    c->Receive(Core::Attribute(AC::ATTR_NAME_SSD_CACHING_VERSION, Core::AttributeValue(std::string("2"))));
    // The switch is one static shared by the whole process. It is turned back on straight after
    // the call, before anything is checked, so that later tests find it on.
    bool& on = Interface::StorageMod::GlobalCapabilityMaskClass::m_CachoraSupport;
    on = false;
    // The page would announce support and a version, so the FALSE below can come only from the
    // switch.
    RACI::publishLUCacheSupport(*c, Identify(), Pages({{1, 2, 3, {0x3E, 0, 2}}}), true);
    on = true;
    EXPECT_TRUE(c->hasAttributeAndIsFalse(AC::ATTR_NAME_SSD_CACHING_SUPPORTED));
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION), "2");
    EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED));
}

// The status attribute holds several values. They are returned in the order they were published,
// so comparing with a vector checks order and number as well.
std::vector<std::string> rebootList(const Schema::ArrayController& c) {
    std::vector<std::string> out;
    const Common::list<Core::AttributeValue> values = c.getPublicValueFor(AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS);
    for (const Core::AttributeValue& v : values)
        out.push_back(v.text());
    return out;
}

// Puts an attribute in place as if another publisher had set it before.
void give(Schema::ArrayController& c, const char* name, const std::string& value) {
    c.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

TEST(RebootStatus, ReasonsInListOrder) {
    struct Case {
        const char* name;
        bool supported;
        std::uint32_t word;
        const char* warning;   // "" none
        bool backplane;
        std::vector<std::string> list;
        bool cold;
    };
    // Bit 31 of the word asks for a cold reboot, and alone it gives the unknown reason. Without
    // the support flag the word is ignored completely. 45h sets bits 0, 2 and 6 and gives three
    // reasons. A power warning with a reason replaces the plain power mode entry, and it can ask
    // for a cold reboot without bit 31. With 7Fh the power mode of bit 2 comes after the backplane
    // of bit 3, so the list does not follow the bit numbers.
    const Case cases[] = {
        {"nothing", false, 0, "", false, {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED}, false},
        {"cold only", true, 0x80000000u, "", false, {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_UNKNOWN}, true},
        {"word unsupported", false, 0x80000045u, "", false, {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED}, false},
        {"bits 0 2 6", true, 0x45, "", false,
         {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_FW_UPDATE, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE,
          AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_PCIE_RELAXED_ORDERING},
         false},
        {"performance warning", true, 0x04, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE", false,
         {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_PERFORMANCE}, true},
        {"no-reason warning", true, 0, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON", false,
         {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE}, false},
        {"backplane once", true, 0x08, "", true, {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_BACKPLANE_DISCOVERY_PROTOCOL},
         false},
        {"all bits", true, 0x7F, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS", false,
         {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_FW_UPDATE, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_CPLD_UPDATE,
          AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_BACKPLANE_DISCOVERY_PROTOCOL,
          AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_OOB_MESSAGING_CHANGE,
          AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_UNLOCKED_SED_WITH_RIS,
          AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_SAVINGS,
          AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_PCIE_RELAXED_ORDERING},
         false},
    };
    // The three attributes are given only where the row asks for them, so the other rows also
    // cover how the publisher behaves when they are absent.
    for (const Case& k : cases) {
        auto c = Bare();
        if (k.supported)
            give(*c, AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS, "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_TRUE");
        if (*k.warning)
            give(*c, AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT, k.warning);
        if (k.backplane)
            give(*c, AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL,
                 "ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE");
        RACI::Identify id = Identify();
        Id(id).set(ID::dwRebootReasons, k.word);
        RACI::publishRebootStatus(*c, id);
        EXPECT_EQ(rebootList(*c), k.list) << k.name;
        // The cold flag is separate from the reasons: the row with all seven reasons has neither
        // bit 31 nor a cold warning, and a warm reboot is enough.
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED), k.cold) << k.name;
    }
}

// The port-mode reason comes from a port of the controller, never from the
// controller's own attributes.
TEST(RebootStatus, PortModeReasonComesFromAPort) {
    const char* const changed = Interface::StorageMod::Port::ATTR_NAME_PORT_MODE_CHANGED;
    const std::string changedTrue = "ATTR_VALUE_PORT_MODE_CHANGED_TRUE";
    struct Case {
        bool onPort, onController, runtimeChange;
        bool reason;
    };
    // Only the first row gives a reason. In the second the attribute sits on the controller and is
    // not looked at, and in the third the port has changed but the controller can change the mode
    // at run time, so no reboot is needed.
    const Case cases[] = {{true, false, false, true}, {false, true, false, false}, {true, false, true, false}};
    for (const Case& k : cases) {
        auto c = Bare();
        give(*c, AC::ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED,
             k.runtimeChange ? "ATTR_VALUE_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED_TRUE"
                             : "ATTR_VALUE_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED_FALSE");
        if (k.onController)
            give(*c, changed, changedTrue);
        // An unchanged port is added first, so the search has to go past the first port to find
        // the changed one.
        Schema::DevicePtr quiet(new Schema::Port("", 0));
        c->receive(quiet);
        Schema::DevicePtr port(new Schema::Port("", 1));
        if (k.onPort)
            port->Receive(Core::Attribute(changed, Core::AttributeValue(changedTrue)));
        c->receive(port);
        RACI::publishRebootStatus(*c, Identify());
        const std::vector<std::string> expected = {k.reason ? AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_PORT_MODE_CHANGE
                                                            : AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED};
        EXPECT_EQ(rebootList(*c), expected) << k.onPort << k.onController << k.runtimeChange;
    }
}

typedef Payload::Layout::_SUBSYSTEM_PARAMETERS SP;
typedef Payload::Layout::_ADDITIONAL_PHYSICAL_PORT_INFO PI;

TEST(SubsystemInformation, SerialNumbersWorldWideNameDriverAndPortCounts) {
    auto c = Bare();
    give(*c, AC::ATTR_NAME_DRIVER_NAME, "korpqi");
    RACI::Subsystem s = RACI::Subsystem::Raw(2048);
    // Eight bytes are published as 16 upper-case hex digits, with no separators.
    const unsigned char wwn[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    Payload::typed(s).setBytes(SP::bPortName, wwn, sizeof(wwn));
    Payload::typed(s).setText(SP::sChassisSerialNumber, "A");
    // Blanks alone still count as a serial number: the attribute exists, and its value is empty
    // after the blanks are removed.
    Payload::typed(s).setText(SP::sCacheSerialNumber, std::string(32, ' '));
    Payload::typed(s).setText(SP::sDriverVersion, "7.2");
    Payload::typed(s).set(SP::bInternalPortCount, 200);
    Payload::typed(s).set(SP::bExternalPortCount, 100);
    RACI::publishSubsystemSystemInfo(*c, s);
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_WWN_PORT), "123456789ABCDEF0");
    // The field is 32 characters wide and comes back at full width, so the one letter is followed
    // by 31 zero characters. Comparing with a plain "A" would fail.
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_HOST_SERIAL_NUMBER), "A" + std::string(31, '\0'));
    // The controller serial number was never filled in, so it is not published, unlike the cache
    // serial number of blanks.
    EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_CONTROLLER_SERIAL_NUMBER));
    EXPECT_TRUE(c->hasAttribute(AC::ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER));
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER), "");
    // The version appears because the driver name is korpqi; the second controller has the same
    // version text with another driver and gets nothing.
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_DRIVER_VERSION), "7.2");
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_PORTS_INTERNAL), "200");
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_PORTS_EXTERNAL), "100");
    // The total is kept in eight bits: 200 + 100 = 300, and 300 - 256 = 44. The two separate
    // counts are not affected.
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_PORTS), "44");

    // A zero name, 31 blanks before the one letter and another driver
    // publish none of the three.
    auto other = Bare();
    give(*other, AC::ATTR_NAME_DRIVER_NAME, "nvme");
    RACI::Subsystem quiet = RACI::Subsystem::Raw(2048);
    // Here the field starts with blanks and has its only letter in the last place, which is not
    // enough for a host serial number.
    Payload::typed(quiet).setText(SP::sChassisSerialNumber, std::string(31, ' ') + "Z");
    Payload::typed(quiet).setText(SP::sDriverVersion, "7.2");
    RACI::publishSubsystemSystemInfo(*other, quiet);
    EXPECT_FALSE(other->hasAttribute(AC::ATTR_NAME_WWN_PORT));
    EXPECT_FALSE(other->hasAttribute(AC::ATTR_NAME_HOST_SERIAL_NUMBER));
    EXPECT_FALSE(other->hasAttribute(AC::ATTR_NAME_DRIVER_VERSION));
}

// The controller has no host: the cache status sense fails, so no backup
// power type is published.
TEST(SubsystemInformation, TemperaturesByFamilyWhenTheCacheStatusFails) {
    struct Case {
        const char* family;
        const char* controller;
        const char* cache;
        const char* capacitor;   // "" absent
    };
    // The three readings are the same in each row and the firmware family decides which are
    // published: all three, then without the capacitor, then the controller's alone, and none for
    // an empty family.
    const Case cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, "40", "41", "29"},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, "40", "41", ""},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL, "40", "", ""},
        {"", "", "", ""},
    };
    for (const Case& k : cases) {
        auto c = Bare("", k.family);
        RACI::Subsystem s = RACI::Subsystem::Raw(2048);
        Payload::typed(s).set(SP::bControllerTemperature, 40);
        Payload::typed(s).set(SP::bCacheModuleTemperature, 41);
        Payload::typed(s).set(SP::bSupercapTemperature, 29);
        RACI::publishSubsystemSystemInfo(*c, s);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CONTROLLER_TEMPERATURE), k.controller) << k.family;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_MODULE_TEMPERATURE), k.cache) << k.family;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_SUPERCAP_TEMPERATURE), k.capacitor) << k.family;
        // The backup power type depends on the cache status sense, while the temperatures above
        // come from the subsystem block and are published in spite of its failure.
        EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_BACKUP_POWER_TYPE)) << k.family;
    }
}

// With mixed-mode support the existing ports alone give the three modes;
// without it RAID always, and HBA from the controller's HBA-mode support.
TEST(SubsystemInformation, PortConnectionModes) {
    struct Case {
        const char* name;
        bool mixedSupported, hbaSupported;
        std::vector<unsigned char> internal;   // bConnModeSupport of each internal port
        bool raid, hba, mixed;
    };
    // In a port's byte, 01h stands for RAID, and 06h adds HBA and mixed. With mixed-mode support
    // the ports are combined, so two RAID ports give RAID only and no ports give nothing. In the
    // last row the port says 06h, yet without mixed-mode support it is ignored and RAID is
    // published.
    const Case cases[] = {
        {"mixed, 01 and 06", true, true, {0x01, 0x06}, true, true, true},
        {"mixed, RAID ports only", true, true, {0x01, 0x01}, true, false, false},
        {"mixed, no ports", true, true, {}, false, false, false},
        {"no mixed, HBA", false, true, {0x01}, true, true, false},
        {"no mixed, no HBA", false, false, {0x06}, true, false, false},
    };
    for (const Case& k : cases) {
        auto c = Bare();
        give(*c, AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED,
             k.mixedSupported ? "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE" : "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_FALSE");
        give(*c, AC::ATTR_NAME_HBA_MODE_SUPPORTED,
             k.hbaSupported ? "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE" : "ATTR_VALUE_HBA_MODE_SUPPORTED_FALSE");
        RACI::Subsystem s = RACI::Subsystem::Raw(2048);
        // The count has to match the entries filled in below, because only the ports it covers are
        // taken into account. In the row without ports it is 0 and no entry is written.
        Payload::typed(s).set(SP::bInternalPortCount, k.internal.size());
        for (std::size_t i = 0; i < k.internal.size(); ++i)
            Payload::typed(s).at(SP::additionalInternalPortInfo, static_cast<unsigned int>(i)).set(PI::bConnModeSupport,
                                                                                              k.internal[i]);
        RACI::publishSubsystemSystemInfo(*c, s);
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_RAID), k.raid) << k.name;
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_HBA), k.hba) << k.name;
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_MIXED), k.mixed) << k.name;
    }
}

} // namespace
