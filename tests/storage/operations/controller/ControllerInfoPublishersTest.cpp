// The controller information publishers on fixture payloads: validity of
// the identify data's later words, feature-page flags and their lengths,
// the cache figures and ratio, the RAID capability tree and the drive count.

#include <gtest/gtest.h>

#include "tests/storage/operations/controller/ControllerInfoFixtures.h"

namespace {

using namespace Fixtures;
namespace AC = Interface::StorageMod::ArrayController;
namespace LDN = Interface::StorageMod::LogicalDrive;

TEST(ControllerInfoValidity, FixedLengthBoundaries) {
    struct Case {
        std::uint32_t yetMore, fixed;
        bool evenMore, extra, pages;
    };
    const Case cases[] = {
        {1u << 20, 268, false, false, false}, {1u << 20, 269, true, false, true},
        {1u << 20, 286, true, false, true},   {1u << 20, 287, true, true, true},
        {0, 287, false, false, false},
    };
    for (const Case& c : cases) {
        RACI::Identify id = Identify();
        Id(id).set(ID::dwYetMoreControllerFlags, c.yetMore);
        Id(id).set(ID::dwFixedStructureLength, c.fixed);
        Id(id).set(ID::dwEvenMoreControllerFlags, 0x80000000u);
        EXPECT_EQ(RACI::isEvenMoreControllerFlagsValid(id), c.evenMore) << c.fixed;
        EXPECT_EQ(RACI::isExtraControllerFlagsValid(id), c.extra) << c.fixed;
        EXPECT_EQ(RACI::isSenseFeatureSupported(id), c.pages) << c.fixed;
    }
}

TEST(ControllerInfoValidity, CacheOperationsSupport) {
    RACI::CacheStatus board = Cache();
    Cs(board).set(CS::bBoardPresent, 1);
    // The page decides alone with feature pages; a zero length counts as absent.
    EXPECT_TRUE(RACI::areCacheOperationsSupported(Identify(), Cache(), Pages({{1, 1, 1, {0x04}}}), true));
    EXPECT_FALSE(RACI::areCacheOperationsSupported(Identify(), board, Pages({{1, 1, 0, {0x04}}}), true));
    EXPECT_FALSE(RACI::areCacheOperationsSupported(Identify(), board, Pages({}), true));
    // Without pages: the extra flags' bit 7 when valid, else the board.
    RACI::Identify refusing = Extended(287);
    Id(refusing).set(ID::dwExtraControllerFlags, 0x80);
    EXPECT_FALSE(RACI::areCacheOperationsSupported(refusing, board, Pages({}), false));
    RACI::Identify short286 = Extended(286);
    Id(short286).set(ID::dwExtraControllerFlags, 0x80);
    EXPECT_TRUE(RACI::areCacheOperationsSupported(short286, board, Pages({}), false));
    EXPECT_FALSE(RACI::areCacheOperationsSupported(short286, Cache(), Pages({}), false));
}

TEST(ControllerInfoFlags, PageLengthsDecide) {
    auto c = Bare();
    RACI::Identify id = Identify();
    Id(id).set(ID::dwYetMoreControllerFlags, 1u << 26);
    // Length 0 reads as absent, even where the identify bit would say yes.
    RACI::publishSoftwareRAIDInfo(*c, id, Pages({{0x0A, 1, 0, {0x01}}}), true);
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_IS_SOFTWARE_RAID), "ATTR_VALUE_IS_SOFTWARE_RAID_FALSE");
    RACI::publishSoftwareRAIDInfo(*c, id, Pages({}), false);
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_IS_SOFTWARE_RAID), "ATTR_VALUE_IS_SOFTWARE_RAID_TRUE");
    // The requery page needs two bytes.
    RACI::publishCommandInfo(*c, id, Pages({{0x0E, 2, 1, {0, 0x01}}}), true);
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_REQUERY_COMMAND_SUPPORTED), "ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_FALSE");
    RACI::publishCommandInfo(*c, id, Pages({{0x0E, 2, 2, {0, 0x01}}}), true);
    EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_REQUERY_COMMAND_SUPPORTED), "ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_TRUE");
    // The reboot-reasons flag needs a length other than zero, not the four
    // bytes of its flag word.
    RACI::publishIdentifyControllerSupportInfo(*c, id, Pages({{0x0E, 4, 1, {0x02}}}), true);
    EXPECT_TRUE(c->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS));
    RACI::publishIdentifyControllerSupportInfo(*c, id, Pages({{0x0E, 4, 0, {0x02}}}), true);
    EXPECT_TRUE(c->hasAttributeAndIsFalse(AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS));
}

TEST(ControllerInfoFlags, RequeryByFamilyAndVersion) {
    const std::pair<const char*, bool> versions[] = {{"4.50", true}, {"4.49", false}, {"", false}};
    for (const auto& v : versions) {
        auto c = Bare("ATTR_VALUE_CONTROLLER_NAME_MDL080", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH);
        if (*v.first)
            c->Receive(Core::Attribute(AC::ATTR_NAME_FIRMWARE_VERSION, Core::AttributeValue(std::string(v.first))));
        RACI::publishCommandInfo(*c, Identify(), Pages({}), false);
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_REQUERY_COMMAND_SUPPORTED), v.second) << v.first;
    }
}

TEST(ControllerInfoFlags, RaidSupportFieldsNeedTheirLength) {
    // bFlags, bFlags2, bFlagsForSpares, a reserved byte, the level bitmap.
    const std::vector<unsigned char> all = {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::pair<unsigned short, std::vector<bool> > cases[] = {
        // roaming spares, N-way mirroring, RAID 6, clear configuration
        {2, {false, false, false, true}},
        {4, {true, false, false, true}},
        {5, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        auto ctl = Bare();
        RACI::publishRAIDSupport(*ctl, Identify(), Pages({{2, 1, c.first, all}}), true);
        EXPECT_EQ(ctl->hasAttributeAndIsTrue(AC::ATTR_NAME_ROAMING_SPARES_SUPPORTED), c.second[0]) << c.first;
        EXPECT_EQ(ctl->hasAttributeAndIsTrue(AC::ATTR_NAME_NWAY_MIRRORING_SUPPORTED), c.second[1]) << c.first;
        EXPECT_EQ(ctl->hasAttributeAndIsTrue(AC::ATTR_NAME_IS_RQX_SUPPORTED), c.second[2]) << c.first;
        EXPECT_EQ(ctl->hasAttributeAndIsTrue(AC::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED), c.second[3]) << c.first;
    }
    // RAID 6 from identify: 0xC0 to 0xC9.
    const std::pair<unsigned char, bool> raid6[] = {{0xBF, false}, {0xC0, true}, {0xC9, true}, {0xCA, false}};
    for (const auto& r : raid6) {
        auto ctl = Bare();
        RACI::Identify id = Identify();
        Id(id).set(ID::bRAID6Support, r.first);
        RACI::publishRAIDSupport(*ctl, id, Pages({}), false);
        EXPECT_EQ(ctl->hasAttributeAndIsTrue(AC::ATTR_NAME_IS_RQX_SUPPORTED), r.second) << int(r.first);
        EXPECT_TRUE(ctl->hasAttributeAndIsFalse(AC::ATTR_NAME_4K_RAID_SUPPORTED));
    }
}

TEST(ControllerInfoFlags, FirmwareVersionForms) {
    struct Case {
        const char* name;
        const char* ram;
        std::uint32_t fixed;
        const char* pendingField;
        const char* version;
        const char* pending;   // "" absent
    };
    const Case cases[] = {
        {"ATTR_VALUE_CONTROLLER_NAME_MDL080", "8.32", 455, "9.00", "8.32", "8.32"},
        {"ATTR_VALUE_CONTROLLER_NAME_MDL080", "8.32", 456, "9.00", "8.32", "9.00"},
        {"ATTR_VALUE_CONTROLLER_NAME_MDL080", "8.32", 456, "   ", "8.32", ""},
    };
    for (const Case& c : cases) {
        auto ctl = Bare(c.name);
        RACI::Identify id = Identify();
        Id(id).setText(ID::sRAMFirmwareRev, c.ram);
        Id(id).setText(ID::sROMFirmwareRev, c.ram);
        Id(id).set(ID::dwFixedStructureLength, c.fixed);
        Id(id).setText(ID::sPendingFirmwareVersion, c.pendingField);
        RACI::publishFirmwareVersion(*ctl, c.name, id);
        EXPECT_EQ(ctl->getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION), c.version);
        EXPECT_EQ(ctl->getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION_PENDING), c.pending) << c.fixed;
    }
}

TEST(ControllerInfoCache, ReadWritePercentages) {
    struct Case {
        unsigned char read, write;
        unsigned short r, w, t;
        unsigned char expectRead, expectWrite;
    };
    const Case cases[] = {
        {30, 70, 0, 0, 0, 30, 70},          // the shares as they stand
        {0, 0, 0, 0, 1024, 100, 0},         // no split sizes
        {0, 0, 256, 768, 1024, 25, 75},
        {0, 0, 100, 700, 1024, 10, 70},
        {0, 0, 256, 768, 0, 100, 0},        // no total to share out
    };
    for (const Case& c : cases) {
        RACI::CacheStatus status = Cache();
        Cs(status).set(CS::bPercentReadCache, c.read);
        Cs(status).set(CS::bPercentWriteCache, c.write);
        Cs(status).set(CS::wReadCacheSize, c.r);
        Cs(status).set(CS::wWriteCacheSize, c.w);
        Cs(status).set(CS::wTotalMemorySize, c.t);
        unsigned char r = 1, w = 1;
        RACI::GetReadWriteCachePercent(status, r, w);
        EXPECT_EQ(r, c.expectRead) << c.r << "/" << c.w << "/" << c.t;
        EXPECT_EQ(w, c.expectWrite) << c.r << "/" << c.w << "/" << c.t;
    }
}

// Sizes of 42,949,673 KiB and more: the share is worked out without the
// product wrapping at 32 bits, which would give a plainly wrong share.
TEST(ControllerInfoCache, LargeCacheSharesDoNotWrapTheirProduct) {
    RACI::CacheStatus status = Cache();
    Cs(status).set(CS::wReadCacheSize, 0x6000);
    Cs(status).set(CS::wWriteCacheSize, 0x2000);
    Cs(status).set(CS::wTotalMemorySize, 0x8000);
    Cs(status).set(CS::bMemorySizeShiftFactor, 12);
    unsigned char r = 1, w = 1;
    RACI::GetReadWriteCachePercent(status, r, w);
    EXPECT_EQ(r, 75);
    EXPECT_EQ(w, 25);
}

TEST(ControllerInfoCache, CurrentAndDefaultRatio) {
    struct Case {
        unsigned char read, write, logical;
        unsigned short total, nonBacked;
        unsigned char defaultWrite;
        const char* current;
        const char* defaults;
    };
    const Case cases[] = {
        {28, 72, 1, 1024, 0, 0, "ATTR_VALUE_CACHE_RATIO_30_70", "ATTR_VALUE_CACHE_RATIO_50_50"},
        {30, 70, 0, 1024, 0, 27, "ATTR_VALUE_CACHE_RATIO_75_25", "ATTR_VALUE_CACHE_RATIO_75_25"},
        {0, 0, 2, 1024, 1024, 0, "ATTR_VALUE_CACHE_RATIO_100_0", "ATTR_VALUE_CACHE_RATIO_100_0"},
    };
    for (const Case& c : cases) {
        auto ctl = Bare();
        RACI::Identify id = Identify();
        Id(id).set(ID::bConfiguredLogicalDrives, c.logical);
        RACI::CacheStatus status = Cache();
        Cs(status).set(CS::bPercentReadCache, c.read);
        Cs(status).set(CS::bPercentWriteCache, c.write);
        Cs(status).set(CS::wTotalMemorySize, c.total);
        Cs(status).set(CS::wNonBatteryBackedMemorySize, c.nonBacked);
        Cs(status).set(CS::bDefaultPercentWriteCache, c.defaultWrite);
        RACI::publishCacheRatioInfo(*ctl, id, status);
        EXPECT_EQ(ctl->getValueFor(AC::ATTR_NAME_CACHE_RATIO), c.current);
        EXPECT_EQ(ctl->getValueFor(AC::ATTR_NAME_DEFAULT_CACHE_RATIO), c.defaults);
    }
}

// The read share is 100 less the write share as an unsigned number; the write share stays as the controller gives it.
TEST(ControllerInfoCache, ADefaultWriteShareAboveAHundredWrapsTheReadShare) {
    auto ctl = Bare();
    RACI::CacheStatus status = Cache();
    Cs(status).set(CS::wTotalMemorySize, 1024);
    Cs(status).set(CS::bDefaultPercentWriteCache, 150);
    RACI::publishCacheRatioInfo(*ctl, Identify(), status);
    EXPECT_EQ(ctl->getValueFor(AC::ATTR_NAME_DEFAULT_CACHE_RATIO), "ATTR_VALUE_CACHE_RATIO_4294967246_150");
}

// Sizes are shifted as unsigned 32-bit numbers; an unbacked part above the
// total is published as read and leaves no backed part instead of wrapping it.
TEST(ControllerInfoCache, SizesWrapAt32BitsAndAnUnbackedPartAboveTheTotalDoesNotWrapTheBackedPart) {
    auto ctl = Bare();
    RACI::CacheStatus status = Cache();
    Cs(status).set(CS::wTotalMemorySize, 0x8001);
    Cs(status).set(CS::bMemorySizeShiftFactor, 20);   // past 32 bits
    Cs(status).set(CS::wNonBatteryBackedMemorySize, 1);
    RACI::publishCacheSizeInfo(*ctl, status, Identify(), Pages({}), false, false);
    EXPECT_EQ(ctl->getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL_KB"), "1048576");

    auto over = Bare();
    RACI::CacheStatus larger = Cache();
    Cs(larger).set(CS::wTotalMemorySize, 100);
    Cs(larger).set(CS::wNonBatteryBackedMemorySize, 200);
    RACI::publishCacheSizeInfo(*over, larger, Identify(), Pages({}), false, false);
    EXPECT_EQ(over->getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC_KB"), "0");
    EXPECT_EQ(over->getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC_KB"), "200");
    EXPECT_TRUE(over->hasAttributeAndIsFalse(AC::ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED));
    EXPECT_TRUE(over->hasAttributeAndIsFalse(AC::ATTR_NAME_CACHE_HAS_BBWC));
    // The total is not the unbacked size, so the default ratio stays at its start.
    EXPECT_EQ(over->getValueFor(AC::ATTR_NAME_DEFAULT_CACHE_RATIO), "ATTR_VALUE_CACHE_RATIO_50_50");
}

TEST(ControllerInfoCache, WriteCachePolicies) {
    const unsigned char sas[6] = {0x0B, 0, 0, 0, 0, 0x3C};
    EXPECT_EQ(RACI::DecodeDWCPolicy("ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED", sas), "ATTR_VALUE_DWC_POLICY_DWC_UNCHANGED");
    EXPECT_EQ(RACI::DecodeDWCPolicy("ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED", sas), "ATTR_VALUE_DWC_POLICY_DWC_DISABLE");
    EXPECT_EQ(RACI::DecodeDWCPolicy("ATTR_NAME_DWC_POLICY_SAS_HDD_HBA", sas), "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT");
    for (const char* name : {"ATTR_NAME_DWC_POLICY_NVME_SSD_CONFIGURED", "ATTR_NAME_DWC_POLICY_NVME_SSD_UNCONFIGURED",
                             "ATTR_NAME_DWC_POLICY_NVME_SSD_HBA"})
        EXPECT_EQ(RACI::DecodeDWCPolicy(name, sas), "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT") << name;
}

// The strip sizes in blocks of one level, and the default among them.
std::vector<unsigned int> Strips(const Common::shared_ptr<Core::Capability>& root, const char* level, std::string& def) {
    std::vector<unsigned int> sizes;
    Common::shared_ptr<Core::Capability> raid = root->findChildCapabilityClass(LDN::ATTR_NAME_RAID, false);
    if (!raid.get())
        return sizes;
    Common::shared_ptr<Core::Capability> instance = raid->findInstanceAttribute(level);
    if (!instance.get())
        return sizes;
    Common::shared_ptr<Core::Capability> blocks = instance->findChildCapabilityClass(LDN::ATTR_NAME_STRIPE_SIZE, false);
    // An instance under a class holds its value under the class's name.
    const char* value = LDN::ATTR_NAME_STRIPE_SIZE;
    for (Core::Capability::ChildIterator i = blocks->beginChild(); i != blocks->endChild(); ++i) {
        sizes.push_back(static_cast<unsigned int>(std::stoul((*i)->getValueFor(value))));
        if ((*i)->hasAttributeAndIsTrue(Interface::ZELTMod::Capability::ATTR_NAME_DEFAULT_VALUE))
            def = (*i)->getValueFor(value);
    }
    return sizes;
}

TEST(ControllerInfoCapability, StripTrees) {
    struct Case {
        const char* family;
        std::uint16_t max01;
        std::uint16_t min01;   // 0: not supported
        const char* level;
        std::vector<unsigned int> sizes;
    };
    const Case cases[] = {
        {"", 0, 0, LDN::ATTR_VALUE_RAID_0, {16, 32, 64, 128, 256, 512}},
        {"", 0, 0, LDN::ATTR_VALUE_RAID_50, {16, 32, 64, 128}},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, 4096, 0, LDN::ATTR_VALUE_RAID_0, {16, 32, 64, 128, 256, 512, 1024, 2048}},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, 1024, 0, LDN::ATTR_VALUE_RAID_1, {16, 32, 64, 128, 256, 512, 1024}},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN, 4096, 0, LDN::ATTR_VALUE_RAID_10, {16, 32, 64, 128, 256, 512}},
        {"", 0, 8, LDN::ATTR_VALUE_RAID_0, {8, 16, 32, 64, 128, 256, 512}},
    };
    for (const Case& c : cases) {
        Common::shared_ptr<Schema::ArrayController> ctl = Bare("", c.family);
        if (c.max01)
            ctl->Receive(Core::Attribute(AC::ATTR_NAME_RAID_01_STRIPE_SIZE, Core::AttributeValue(c.max01)));
        if (c.min01) {
            ctl->Receive(Core::Attribute(AC::ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED,
                                         Core::AttributeValue(std::string("ATTR_VALUE_MIN_STRIP_SIZE_SUPPORTED_TRUE"))));
            ctl->Receive(Core::Attribute(AC::ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE, Core::AttributeValue(c.min01)));
        }
        std::string def;
        Schema::DevicePtr device(ctl);
        EXPECT_EQ(Strips(RACI::getRaidCapabilityPtr(device), c.level, def), c.sizes) << c.family << " " << c.level;
    }
    Schema::DevicePtr plain(Bare());
    std::string def;
    Strips(RACI::getRaidCapabilityPtr(plain), LDN::ATTR_VALUE_RAID_0, def);
    EXPECT_EQ(def, "256");
}

TEST(ControllerInfoCapability, AZeroMinimumCountsAsSixteen) {
    Common::shared_ptr<Core::Capability> raid(new Core::Capability());
    RACI::publishStripInfo(raid, LDN::ATTR_VALUE_RAID_0, 0, 64, "32");
    Common::shared_ptr<Core::Capability> level = raid->findInstanceAttribute(LDN::ATTR_VALUE_RAID_0);
    ASSERT_TRUE(level.get() != nullptr);
    Common::shared_ptr<Core::Capability> blocks = level->findChildCapabilityClass(LDN::ATTR_NAME_STRIPE_SIZE, false);
    std::size_t n = 0;
    for (Core::Capability::ChildIterator i = blocks->beginChild(); i != blocks->endChild(); ++i)
        ++n;
    EXPECT_EQ(n, 3u);   // 16, 32, 64
}

TEST(ControllerInfoIdentify, ExtendedDriveMapPastThePayloadReadsEmpty) {
    Common::shared_ptr<Schema::ArrayController> ctl(new Schema::ArrayController("none", false, 32, 256, "S"));
    RACI::Identify id = Identify();
    Id(id).set(ID::wOffsetToExtendedDrivePresentMap, 1000);   // 32 bytes from 1000 pass 1024
    Id(id).set(ID::wOffsetToExtendedExternalDriveMap, 600);
    id.bytes()[600] = 0x0F;
    RACI().publishIdentifyInfo(*ctl, id, Pages({}), false);
    EXPECT_EQ(ctl->getValueFor(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT), "4");
}

} // namespace
