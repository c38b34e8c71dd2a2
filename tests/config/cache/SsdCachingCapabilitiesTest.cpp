// The choices for a new SSD caching volume on the simulated controller:
// levels by caching version and RAID flags, sizes from the data volume, and
// the refused creations that leave no caching volume behind.

#include "tests/config/cache/SsdCachingFixture.h"

#include <iterator>

#include "config/cache/WriteCreateCachingLogicalDrive.h"
#include "core/CapabilityFinder.h"

namespace SsdCachingHost {
namespace {

namespace CAP = Interface::ZELTMod::Capability;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// Each test edits the scenario first and then starts the simulated host, directly or through
// levels().
class SsdCachingCapabilities : public OnHost {
protected:
    // Calls the set-up of TempDirTest directly, which bypasses any that OnHost defines, so a test
    // must call start() itself before it looks up a device.
    void SetUp() override { TempDirTest::SetUp(); }
    // Takes effect at the next start(), so it has to be called before levels().
    void features(const char* hex) { scenario.controllers[0].identify.features = hex; }

    // The levels offered for data volume `number` on the caching array of
    // the bays, each with whether it has a write policy class and which
    // policies it offers.
    std::vector<std::string> levels(const char* number, std::initializer_list<const char*> bays) {
        // The host is started again on each call, so the flags just set are the ones discovered.
        start();
        createCachingArray(bays);
        CapabilityPtr root = Operations::WriteCreateCachingLogicalDrive::getCapabilityPtrStatic(logicalDrive(number));
        std::vector<std::string> seen;
        CapabilityPtr raid = Core::CapabilityFinder(root).findAttributeName(LD::ATTR_NAME_RAID);
        // No RAID class means no level is offered, and the caller gets an empty list instead of a
        // null access.
        if (raid.get() == nullptr)
            return seen;
        for (Core::Capability::ChildIterator l = raid->beginChild(); l != raid->endChild(); ++l) {
            std::string entry = (*l)->getValueFor(LD::ATTR_NAME_RAID);
            // The search begins at the level, so the policies found belong to that level and not
            // to a sibling.
            CapabilityPtr policies = Core::CapabilityFinder(*l).findAttributeName(LD::ATTR_NAME_CACHE_WRITE_POLICY);
            // The 30 characters cut off are the prefix ATTR_VALUE_CACHE_WRITE_POLICY_, which
            // leaves "WRITEBACK" or "WRITETHROUGH". Without a policy class the entry is the level
            // name alone.
            if (policies.get() != nullptr)
                for (Core::Capability::ChildIterator p = policies->beginChild(); p != policies->endChild(); ++p)
                    entry += " " + (*p)->getValueFor(LD::ATTR_NAME_CACHE_WRITE_POLICY).substr(30);
            seen.push_back(entry);
        }
        return seen;
    }
};

// Identify byte 6: SSD caching, RAID 1/10, RAID 5/50, RAID 6/60 and RAID 5
// write-back bits; byte 7 the caching version.
TEST_F(SsdCachingCapabilities, LevelsAndPoliciesFollowTheVersionAndTheRaidFlags) {
    struct Case {
        const char* what;
        const char* features;
        std::vector<std::string> levels;
    };
    // Bytes are counted from zero, two digits each, so in the first row byte 6 is 1F and byte 7 is
    // 01. Clearing the RAID 5/50 bit (04) turns 1F into 1B, clearing RAID 5 write-back (10) gives
    // 0F, and clearing both gives 0B. Either bit alone is enough for RAID 5 to appear, each
    // bringing one policy.
    const Case cases[] = {
        {"version 1: RAID 0 alone, no policy", "0000000000001F01000000", {"ATTR_VALUE_RAID_0"}},
        {"version 2, every flag", "0000000000001F02000000",
         {"ATTR_VALUE_RAID_0 WRITEBACK WRITETHROUGH", "ATTR_VALUE_RAID_5 WRITEBACK WRITETHROUGH"}},
        {"RAID 5 write-back without RAID 5/50", "0000000000001B02000000",
         {"ATTR_VALUE_RAID_0 WRITEBACK WRITETHROUGH", "ATTR_VALUE_RAID_5 WRITEBACK"}},
        {"RAID 5/50 without write-back", "0000000000000F02000000",
         {"ATTR_VALUE_RAID_0 WRITEBACK WRITETHROUGH", "ATTR_VALUE_RAID_5 WRITETHROUGH"}},
        {"neither RAID 5 flag", "0000000000000B02000000", {"ATTR_VALUE_RAID_0 WRITEBACK WRITETHROUGH"}},
    };
    for (const Case& c : cases) {
        features(c.features);
        // Three bays are used, and neither RAID 1 nor RAID 6 is expected on them even with every
        // flag set.
        EXPECT_EQ(c.levels, levels("0", {"3", "4", "5"})) << c.what;
    }
}

TEST_F(SsdCachingCapabilities, TheSizeDefaultsToATenthRaisedToTheFloor) {
    struct Case {
        const char* what;
        const char* number;
        const char* defaultBlocks;
        const char* maximum;
    };
    // A tenth of 400,000,000 is 40,000,000, above the floor of 33,554,432, and is kept. A tenth of
    // 100,000,000 is 10,000,000 and is raised to the floor. The second maximum is the data
    // volume's own size; the first is well below its volume's size, so something else limits it.
    const Case cases[] = {
        {"400,000,000 blocks", "0", "40000000", "199993440"},
        {"100,000,000 blocks", "2", "33554432", "100000000"},
    };
    for (const Case& c : cases) {
        start();
        createCachingArray({"3", "4"});
        CapabilityPtr root = Operations::WriteCreateCachingLogicalDrive::getCapabilityPtrStatic(logicalDrive(c.number));
        // The default level is the last one offered (RAID 1), its default
        // line the first.
        CapabilityPtr raid = Core::CapabilityFinder(root).findAttributeName(LD::ATTR_NAME_RAID);
        // The level is taken from just before the end of the children, which is valid only when
        // there is at least one.
        ASSERT_TRUE(raid.get() != nullptr && raid->size() != 0) << c.what;
        CapabilityPtr level = *std::prev(raid->endChild());
        EXPECT_EQ(LD::ATTR_VALUE_RAID_1, level->getValueFor(LD::ATTR_NAME_RAID)) << c.what;
        CapabilityPtr line = *Core::CapabilityFinder(level).findAttributeName(LD::ATTR_NAME_CACHE_LINE_SIZE_KB)->beginChild();
        CapabilityPtr sizes = Core::CapabilityFinder(line).findAttributeName(LD::ATTR_NAME_USEABLE_BLOCKS);
        ASSERT_TRUE(sizes.get() != nullptr) << c.what;
        EXPECT_EQ("33554432", sizes->getValueFor(CAP::ATTR_NAME_MINIMUM_VALUE)) << c.what;
        EXPECT_EQ(c.maximum, sizes->getValueFor(CAP::ATTR_NAME_MAXIMUM_VALUE)) << c.what;
        // The first child of the size class carries the default, while the range is stored on the
        // class itself.
        EXPECT_EQ(c.defaultBlocks, (*sizes->beginChild())->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS)) << c.what;
    }
}

TEST_F(SsdCachingCapabilities, ARefusedCreationLeavesNoCachingVolume) {
    struct Case {
        const char* what;
        const char* argument;
        const char* value;
        const char* refused;
    };
    // The size is one block below the floor. The write limit of 321 is 256 + 65, so it would pass
    // as 65 if it were narrowed to a byte before being checked.
    const Case cases[] = {
        {"a size below the floor", LD::ATTR_NAME_USEABLE_BLOCKS, "33554431", LD::ATTR_NAME_USEABLE_BLOCKS},
        {"a line of 128 KiB", LD::ATTR_NAME_CACHE_LINE_SIZE_KB, "128", LD::ATTR_NAME_CACHE_LINE_SIZE_KB},
        {"a write limit of 321 (65 as a byte)", LD::ATTR_NAME_MAX_LU_WRITE_COMMANDS, "321", LD::ATTR_NAME_MAX_LU_WRITE_COMMANDS},
    };
    for (const Case& c : cases) {
        start();
        DevicePtr cachingArray = createCachingArray({"3", "4"});
        OperationPtr create = cachingArray->getOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE);
        set(create, LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE, logicalDrive("0")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID));
        set(create, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1);
        // The cases about another argument get a valid size, so that the size cannot be the cause
        // of the refusal. Converting to std::string compares the text and not the pointers.
        if (std::string(c.argument) != LD::ATTR_NAME_USEABLE_BLOCKS)
            set(create, LD::ATTR_NAME_USEABLE_BLOCKS, "40000000");
        set(create, c.argument, c.value);
        const Core::OperationReturn refused = cachingArray->perform(create);
        EXPECT_FALSE(static_cast<bool>(refused)) << c.what;
        // The refusal must come before any command goes out to the controller.
        EXPECT_TRUE(sent.empty()) << c.what;
        // Discovery is repeated so that the checks below read the simulated controller's state and
        // not the tree from before the attempt.
        rediscover();
        EXPECT_TRUE(logicalDrive("3").get() == nullptr) << c.what;
        // The data volume must not be left marked as cached by a volume that was never created.
        EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE, logicalDrive("0")->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION)) << c.what;
    }
}

// Puts a caching volume on the controller without naming any data volume that it caches. That one
// volume blocks creation for both data volumes, so the reason is checked on each.
TEST_F(SsdCachingCapabilities, AnOrphanedCachingVolumeRefusesEveryCreation) {
    Sim::Array orphan;
    orphan.id = "B";
    orphan.caching = true;
    orphan.drives = {"1I:1:3", "1I:1:4"};
    Sim::LogicalDrive volume;
    volume.number = 4;
    volume.raid = "1";
    volume.blocks = 40000000;
    orphan.logicalDrives.push_back(volume);
    // The array has to be in the scenario before start(), since discovery is what finds the
    // orphan.
    scenario.controllers[0].arrays.push_back(orphan);
    start();
    for (const char* number : {"0", "2"}) {
        DevicePtr data = logicalDrive(number);
        // Stops the test here if no reason is recorded, because the next check dereferences it.
        ASSERT_TRUE(data->hasUnavailableOperationReason(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE)) << number;
        EXPECT_EQ(Interface::ConfigMod::LogicalDrive::ATTR_VALUE_UNAVAILABLE_REASON_ORPHANED_CACHE_VOLUME,
                  data->getUnavailableOperationReason(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE)
                      ->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"))
            << number;
    }
}

} // namespace
} // namespace SsdCachingHost
