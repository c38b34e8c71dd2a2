// The cache module, backup power, SSD caching, power mode, reboot status,
// disabled configuration, surface, parameter and product name publishers on
// fixture payloads.

#include <gtest/gtest.h>

#include "tests/controllerinfo/ControllerInfoFixtures.h"

namespace {

using namespace Fixtures;
namespace AC = Interface::StorageMod::ArrayController;

// A controller whose cache operations are supported on a hardware RAID.
Common::shared_ptr<Schema::ArrayController> CachingController() {
    // The RAID kind is received here as an ordinary attribute before publishing, because
    // publishAcceleratorInfo takes its decision from what the controller already holds. A test
    // that needs a software RAID receives the same name again, which replaces this value.
    auto c = Bare("", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH);
    c->Receive(Core::Attribute(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED,
                               Core::AttributeValue(std::string(AC::ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE))));
    c->Receive(Core::Attribute(AC::ATTR_NAME_IS_SOFTWARE_RAID,
                               Core::AttributeValue(std::string(AC::ATTR_VALUE_IS_SOFTWARE_RAID_FALSE))));
    return c;
}

// Rows pair a raw status word and disable code with the four cache texts they must give. An absent
// attribute reads as the empty text, so "" in a row covers an attribute that was not published as
// well as an empty one.
TEST(CacheModuleStatus, StatusStateAndDisableCode) {
    struct Case {
        std::uint32_t status;
        std::uint16_t code;
        const char* disabled;
        const char* disableCode;   // "" when absent
        const char* cacheStatus;
        const char* state;         // "" when absent
        bool controllerNotOk;
    };
    // Status and disable code act separately. Status 0x3 with code 1 reads as disabled with a low
    // battery code, yet its cache status stays OK and it has no state. Code 33 still has a text of
    // its own, while 34 falls to the unknown or deprecated one. Status 0x2 with code 0 has no code
    // to explain it and becomes wrong board, which also turns the controller's own status to not
    // OK, as 0x80009 does.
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
        // A fresh controller for each row keeps attributes published for one row from being read
        // in the next, which matters most for the rows that expect no state.
        auto c = CachingController();
        RACI::CacheStatus cs = Cache();
        Cs(cs).set(CS::dwStatus, k.status);
        Cs(cs).set(CS::wCacheDisableCode, k.code);
        Cs(cs).set(CS::bBoardPresent, 1);
        RACI::publishAcceleratorInfo(*c, cs, Identify(), RACI::Subsystem::Raw(2048), Pages({}), false);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_DISABLED), k.disabled) << k.status << "/" << k.code;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_STATE_DISABLE_CODE), k.disableCode) << k.code;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_STATUS), k.cacheStatus) << k.status << "/" << k.code;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_STATE), k.state) << k.status << "/" << k.code;
        // This compares two booleans: whether the controller status is NOT_OK, and whether the row
        // wants that. A row with false therefore passes both when no status was published and when
        // some other status was.
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_STATUS) == "ATTR_VALUE_STATUS_NOT_OK", k.controllerNotOk) << k.code;
    }
}

// Status 0x2 is the word that gives wrong board in the table above when the disable code is 0.
// Here a logical drive count, a feature byte and a detailed status byte are added, and together
// they must lead to the dirty cache state instead. The second half checks what a software RAID
// leaves out.
TEST(CacheModuleStatus, DirtyCacheOverridesWrongBoardAndSoftwareRaidNeedsABoard) {
    auto c = CachingController();
    // The count is text with a leading blank and a plus sign, so this case also covers a number
    // that is not written as bare digits.
    c->Receive(Core::Attribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, Core::AttributeValue(std::string(" +3"))));
    RACI::Identify id = Identify();
    // 0x06 sets bits 1 and 2 of element 3 and leaves the other elements as the fixture gives them.
    Id(id).setAt(ID::pbFeaturesSupported, 3, 0x06);
    RACI::CacheStatus cs = Cache();
    Cs(cs).set(CS::dwStatus, 0x2);
    Cs(cs).setAt(CS::bDetailedNobriskHardwareStatus, 2, 0x01);
    RACI::publishAcceleratorInfo(*c, cs, id, RACI::Subsystem::Raw(2048), Pages({}), false);
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CACHE_STATE), "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_OSTREL_CACHE");
    // This is stricter than the comparison in the table test: the controller must have no status
    // at all, where the wrong board rows mark it not OK.
    EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_STATUS));

    auto software = CachingController();
    // Receiving the name a second time replaces the FALSE set by CachingController, so this must
    // come before the publish call.
    software->Receive(Core::Attribute(AC::ATTR_NAME_IS_SOFTWARE_RAID,
                                      Core::AttributeValue(std::string(AC::ATTR_VALUE_IS_SOFTWARE_RAID_TRUE))));
    RACI::publishAcceleratorInfo(*software, Cache(), Identify(), RACI::Subsystem::Raw(2048), Pages({}), false);
    EXPECT_FALSE(software->hasAttribute(AC::ATTR_NAME_CACHE_DISABLED));
    EXPECT_FALSE(software->hasAttribute(AC::ATTR_NAME_CACHE_STATUS));
    // The software RAID loses the disabled flag and the cache status, but the transformation cache
    // size is still published, as "0". Leaving early before that attribute would break this line.
    EXPECT_EQ(software->getValueFor(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE), "0");
}

TEST(CacheModuleStatus, Batteries) {
    struct Case {
        std::uint32_t fixed;
        std::uint16_t count, status, installed, failed;
        const char* battery;
    };
    // The first two rows differ only in the reported structure length, and going from 228 to 229
    // alone turns not fully charged into OK, so both sides of that boundary are needed. In the
    // last row the status and installed masks agree on 0x0003, and the nonzero failed mask still
    // makes the result failed.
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
        // The pack count comes out as 2 in all three rows, so it depends neither on the length
        // boundary nor on failed batteries.
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_BATTERY_PACK_COUNT), "2");
        if (k.failed != 0) {
            // A list value reads as the empty text through getValueFor, so its elements have to be
            // reached through getPublicValueFor.
            const Common::list<Core::AttributeValue> failed =
                c->getPublicValueFor(AC::ATTR_NAME_BATTERY_FAILED_LIST);
            std::vector<std::string> bits;
            for (const Core::AttributeValue& v : failed)
                bits.push_back(v.text());
            // 0x8005 is 0x8000 + 0x4 + 0x1, so bits 15, 2 and 0 are set. The list holds bit
            // numbers counted from zero as decimal text, lowest first, and the comparison fails if
            // that order changes.
            EXPECT_EQ(bits, (std::vector<std::string>{"0", "2", "15"}));
        }
    }
}

TEST(BackupPower, StatusAndErrors) {
    // The error word is a set of bits, but one text is published for it. 0x0006 has two bits set
    // and still gives the single region error, 0x0100 has no text of its own and gives unknown,
    // and zero is published as no error instead of being left out.
    const std::pair<std::uint16_t, const char*> errors[] = {
        {0x0006, "ATTR_VALUE_BACKUP_HARDWARE_ERROR_REGION_ERROR"},
        {0x0100, "ATTR_VALUE_BACKUP_HARDWARE_ERROR_UNKNOWN_ERROR"},
        {0x0080, "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_ERASE_ERROR"},
        {0x0000, "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NO_ERROR"}};
    for (const auto& e : errors) {
        auto c = Bare();
        // The support flag has to be on the controller before publishGreenBackupInfo runs; the
        // last part of this test shows the same call without it.
        c->Receive(Core::Attribute(AC::ATTR_NAME_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED,
                                   Core::AttributeValue(std::string("ATTR_VALUE_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED_TRUE"))));
        RACI::CacheStatus cs = Cache();
        Cs(cs).set(CS::bBackupPowerStatus, 3);
        Cs(cs).set(CS::wTotalNumberOfBackups, 12);
        Cs(cs).set(CS::wBackupHardwareError, e.first);
        Cs(cs).set(CS::bGreenBackupFlags, 0x01);
        RACI::publishGreenBackupInfo(*c, cs);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_BACKUP_POWER_STATUS), "ATTR_VALUE_BACKUP_POWER_STATUS_CHARGED");
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS), "12");
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_BACKUP_HARDWARE_ERROR), e.second);
        EXPECT_TRUE(c->hasAttributeAndIsTrue(AC::ATTR_NAME_GREEN_BACKUP_PRESERVATION_ENABLE));
        // Flag byte 0x01 must give enable as true and set as false. The check needs the attribute
        // to be present with a false value, so leaving it out when the bit is clear would fail
        // here.
        EXPECT_TRUE(c->hasAttributeAndIsFalse(AC::ATTR_NAME_GREEN_BACKUP_PRESERVATION_SET));
    }
    // Without the support flag every backup attribute goes.
    auto unsupported = Bare();
    RACI::publishGreenBackupInfo(*unsupported, Cache());
    EXPECT_FALSE(unsupported->hasAttribute(AC::ATTR_NAME_BACKUP_POWER_STATUS));
}

TEST(DisabledConfiguration, LaterChecksWin) {
    struct Case {
        std::uint8_t swapped, moreSwapped;
        std::uint16_t yetMore;
        const char* status;
    };
    // One status attribute is fed from three flag fields, so a later match replaces an earlier
    // one. The nonzero values have two bits set each, which tests the order within a field as
    // well. The fourth row reuses 0x84 and 0x48, which give their own texts when alone, and adds
    // 0x1008, whose text must win over both.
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
        // Holds for the flagged rows and for the all-zero row alike: none of these flags may bring
        // up the attribute about a missing cache.
        EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE));
    }
}

TEST(SurfaceStatus, ParallelScanNeedsTheLength) {
    // The parallel scan limit is in the payload both times, so the reported length alone decides
    // whether it is believed: 1447 is one byte short and 1448 is enough.
    const std::pair<std::uint32_t, bool> lengths[] = {{1447, false}, {1448, true}};
    for (const auto& l : lengths) {
        auto c = Bare();
        RACI::SurfaceStatus s = RACI::SurfaceStatus::Raw(7168);
        Payload::typed(s).set(Payload::Layout::_SURFACE_STATUS::wSurfaceDelay, 35);
        Payload::typed(s).set(Payload::Layout::_SURFACE_STATUS::dwFixedStructureLength, l.first);
        Payload::typed(s).set(Payload::Layout::_SURFACE_STATUS::bMaxParallelScanLimit, 4);
        RACI::publishSurfaceStatusInfo(*c, Identify(), s);
        // A delay of 35 comes out as 3 here, which fits whole tens with the rest dropped, and
        // unchanged as 35 in the extended attribute. A multiple of ten would not show the dropped
        // part.
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY), "3");
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED), "35");
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED), l.second);
        EXPECT_EQ(c->hasAttribute(AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT), l.second);
    }
}

TEST(ProductName, ByRowAndByFallback) {
    // Adding or removing a row in the name list means changing this number too.
    EXPECT_EQ(RACI::controllerMarketingNameList().size(), 84u);
    auto known = Bare("ATTR_VALUE_CONTROLLER_NAME_MDL001");
    EXPECT_EQ(RACI::ArrayControllerMarketingNameFor(known.get()), "Vekro SA-110");
    // The function takes a raw pointer. The temporary controller lives until the end of the full
    // expression, so the pointer stays valid during the call.
    EXPECT_EQ(RACI::ArrayControllerMarketingNameFor(Bare().get()), "Dravin");
    auto composed = Bare("ATTR_VALUE_CONTROLLER_NAME_UNLISTED");
    // For a name that is not in the list, vendor and product are trimmed and joined with one
    // blank: " ACME " and " R8" become "ACME R8".
    composed->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_VENDOR_ID, Core::AttributeValue(std::string(" ACME "))));
    composed->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_PRODUCT_ID, Core::AttributeValue(std::string(" R8"))));
    EXPECT_EQ(RACI::ArrayControllerMarketingNameFor(composed.get()), "ACME R8");
    // A product without a vendor is not enough to compose a name, so the result is the same
    // default as for a controller with no name.
    auto noVendor = Bare("ATTR_VALUE_CONTROLLER_NAME_UNLISTED");
    noVendor->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_PRODUCT_ID, Core::AttributeValue(std::string("R8"))));
    EXPECT_EQ(RACI::ArrayControllerMarketingNameFor(noVendor.get()), "Dravin");
}

} // namespace
