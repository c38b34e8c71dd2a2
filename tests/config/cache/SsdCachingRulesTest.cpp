// The SSD caching rules that need no controller: the caching figures and
// the limits they give, a caching volume's strip, the data volume size
// check, the filters and the trees of the caching operations.

#include <gtest/gtest.h>

#include "config/cache/SsdCachingArguments.h"
#include "config/cache/SsdCachingNames.h"
#include "config/cache/WriteCreateCachingArray.h"
#include "config/cache/WriteCreateCachingLogicalDrive.h"
#include "config/cache/WriteDeleteSSDCaching.h"
#include "config/cache/WriteManageSSDCaching.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/root/WriteSetCapabilityMask.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
using FilterTrees::Expected;
using FilterTrees::expectVerdict;
using Operations::WriteCreateCachingLogicalDrive;
using Operations::WriteCreateLogicalDrive;

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Dev = Interface::ZELTMod::Device;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef WriteCreateCachingLogicalDrive::Algorithm Algorithm;
const Algorithm kHashing = SetSSDCacheConfigCreate::CACHING_ALGORITHM_HASHING;
const Algorithm kHashing2 = SetSSDCacheConfigCreate::CACHING_ALGORITHM_HASHING2;

// A controller whose figures are read into the caching tables: memory, and
// algorithm blocks as (block, type, bytes per line, header, caching bits,
// data bits).
struct Block {
    // Goes into the attribute name, so block 0 is read from the ATTR_NAME_SSD_CACHING_ALGO0_
    // attributes. It does not choose the algorithm; the type does.
    int block;
    const char* type;
    // Divides the memory left after the header: 1000 bytes at 10 a line give 100 lines.
    const char* bytesPerLine;
    // Taken off the memory before the lines are counted.
    const char* header;
    // Width that bounds the caching volume: 10 bits with lines of 128 blocks allow 128 << 10
    // blocks.
    const char* cachingBits;
    // Width that bounds the data volume in the same way: 20 bits with lines of 128 blocks allow
    // 128 << 20 blocks.
    const char* dataBits;
};
// Puts the figures on a controller as attributes and has them read into tables that belong to
// WriteCreateLogicalDrive, not to this object. Some queries take no controller at all, so they
// answer for the Figures built last; build one right before asking.
struct Figures : FilterTrees::Tree {
    Figures(const char* memory, std::initializer_list<Block> blocks, Settings more = {}) {
        FilterTrees::apply(controller, {{AC::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE, memory}});
        for (const Block& b : blocks) {
            const std::string stem = "ATTR_NAME_SSD_CACHING_ALGO" + std::to_string(b.block) + "_";
            const std::pair<std::string, const char*> values[] = {{stem + "TYPE", b.type},
                                                                  {stem + "BYTES_PER_CACHE_LINE", b.bytesPerLine},
                                                                  {stem + "FIXED_HEADER_SIZE", b.header},
                                                                  {stem + "RUZEVAVIVOL_BITS", b.cachingBits},
                                                                  {stem + "MAXDATAVOL_BITS", b.dataBits}};
            // The names are assembled at run time from the block number, so they are given to the
            // controller one by one instead of through a Settings list.
            for (const auto& v : values)
                controller->Receive(Core::Attribute(v.first, Core::AttributeValue(std::string(v.second))));
        }
        // Has to come before the update below, so that the extra settings, such as the supported
        // line sizes, are in place when the tables are filled.
        FilterTrees::apply(controller, more);
        WriteCreateLogicalDrive::UpdateCachingInfo(controller);
    }
};

TEST(SsdCachingFigures, BlocksLandInTheRowTheirTypeNames) {
    struct Case {
        const char* what;
        Block block;
        Algorithm asked;
        unsigned long long lines;
    };
    // The memory is 1000 throughout. At 10 bytes a line that gives 100 lines; at 20, hashing still
    // reckons with 50 and gets 1000 / 50 = 20. Hashing 2 has no such floor, so 0 bytes a line must
    // yield 0 lines rather than a division by zero.
    const Case cases[] = {
        {"block 0 of type 3 fills the regional row", {0, "3", "10", "0", "8", "8"}, SetSSDCacheConfigCreate::CACHING_ALGORITHM_REGIONAL, 100},
        {"a type 0 block is ignored", {0, "0", "10", "0", "8", "8"}, kHashing2, 0},
        {"a type of 7 fills the second row", {1, "7", "10", "0", "8", "8"}, kHashing2, 100},
        {"hashing counts fewer than 50 bytes a line as 50", {0, "1", "20", "0", "8", "8"}, kHashing, 20},
        {"hashing counts no bytes a line as 50", {0, "1", "0", "0", "8", "8"}, kHashing, 20},
        {"hashing 2 with no bytes a line has no lines", {0, "2", "0", "0", "8", "8"}, kHashing2, 0},
        {"memory equal to the header leaves no lines", {0, "2", "10", "1000", "8", "8"}, kHashing2, 0},
    };
    for (const Case& c : cases) {
        // The tables outlive the loop body. The third case leaves 100 lines for hashing 2 and
        // later cases expect 0 there, so building the figures has to replace what was stored
        // before.
        Figures f("1000", {c.block});
        EXPECT_EQ(c.lines, WriteCreateLogicalDrive::RuzEvaviLinesByAlgorithm(c.asked)) << c.what;
    }
}

TEST(SsdCachingFigures, TheCachingVolumeLimitIsTheSmallerOfMemoryAndBitWidth) {
    struct Case {
        const char* what;
        const char* cachingBits;
        const char* memory;
        Settings lines;
        unsigned long long perBits;
        unsigned long long limit64;
    };
    // 1000000 bytes at 100 a line are 10000 lines, or 10000 * 128 = 1280000 blocks with 64 KiB
    // lines. Ten bits give 131072 blocks, or 262144 with 128 KiB lines, so there the width
    // decides; with 64 bits the memory does.
    const Case cases[] = {
        {"64 bits with 256 KiB lines", "64", "1000000", {{AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED, "ATTR_VALUE_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED_TRUE"}},
         512ull * 0x00FFFFFFFFFFFFFFull, 10000ull * 128},
        {"0 bits allow nothing", "0", "1000000", {}, 0, 0},
        {"10 bits of 64 KiB lines", "10", "1000000", {}, 128ull << 10, 128ull << 10},
        {"128 KiB lines double the line", "10", "1000000", {{AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED, "ATTR_VALUE_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED_TRUE"}},
         256ull << 10, 256ull << 10},
    };
    for (const Case& c : cases) {
        Figures f(c.memory, {{0, "2", "100", "0", c.cachingBits, "20"}}, c.lines);
        // The limit by width alone takes no line size: it follows the largest line the controller
        // supports, so support for 128 KiB lines doubles it.
        EXPECT_EQ(c.perBits, WriteCreateLogicalDrive::RuzEvaviVolumeSizeBlocksPerBitReport(f.controller, kHashing2)) << c.what;
        // The combined limit counts the memory's share with the line asked for, here 64 KiB or 128
        // blocks.
        EXPECT_EQ(c.limit64, WriteCreateLogicalDrive::RuzEvaviVolumeSizeBlocks(f.controller, kHashing2, 64)) << c.what;
    }
}

TEST(SsdCachingFigures, AlgorithmsWithFewerThan64LinesCacheNothing) {
    // 63 and 64 lines of 100 bytes after a 0-byte header.
    for (const auto& c : std::vector<std::pair<const char*, unsigned long long> >{{"6300", 0}, {"6400", 128ull << 20}}) {
        // Version 2 selects hashing 2, the algorithm that the type 2 block describes; the figures
        // and the selected algorithm have to match for the result to mean anything.
        Figures f(c.first, {{0, "2", "100", "0", "30", "20"}}, {{AC::ATTR_NAME_SSD_CACHING_VERSION, "2"}});
        // The algorithm list is static, so it is set for this controller before the query instead
        // of being left as an earlier test had it.
        WriteCreateCachingLogicalDrive::UpdateAlgorithmList(f.controller);
        EXPECT_EQ(c.second, WriteCreateCachingLogicalDrive::RuzEvavidDataVolumePossibleBlocks(f.controller)) << c.first;
    }
}

namespace {

// Sets the acoustic debug switch the way callers do: through the root's
// capability-mask operation.
void setAcousticDebug(bool on) {
    // A root made for this call is enough, because the switch itself is a static member and
    // outlives the root.
    Schema::DevicePtr root = Schema::ModRoot::Create();
    Common::shared_ptr<Core::DeviceOperation> mask(new Operations::WriteSetCapabilityMask());
    mask->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue("ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG",
                                          Core::AttributeValue(std::string(
                                              on ? "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE"
                                                 : "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_DISABLE")))));
    // An ASSERT in a helper leaves the helper only; the calling test records the failure and runs
    // on.
    ASSERT_TRUE(root->perform(mask));
    // Reads the static switch directly, so a mask that was accepted but not applied is noticed
    // here and not as a puzzling algorithm list later.
    ASSERT_EQ(Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAcousticDebug, on);
}

} // namespace

TEST(SsdCachingFigures, TheVersionChoosesTheAlgorithmsAndTheAcousticDebugSwitchAddsTwo) {
    struct Case {
        const char* version;
        bool debug;
        std::vector<Algorithm> list;
        Algorithm defaulted;
    };
    const Algorithm simple = SetSSDCacheConfigCreate::CACHING_ALGORITHM_SIMPLE;
    const Algorithm regional = SetSSDCacheConfigCreate::CACHING_ALGORITHM_REGIONAL;
    // The list and the default are separate decisions: with no version, or with version 3, the
    // list holds hashing while the default is hashing 2. The debug switch appends two algorithms
    // to the list and leaves the default alone.
    const Case cases[] = {
        {"2", false, {kHashing2}, kHashing2}, {"1", false, {kHashing}, kHashing},   {"", false, {kHashing}, kHashing2},
        {"3", false, {kHashing}, kHashing2},  {"2", true, {kHashing2, simple, regional}, kHashing2},
        {"1", true, {kHashing, simple, regional}, kHashing},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree t;
        // An empty version means that the attribute is not set at all, which differs from setting
        // it to an empty value.
        if (*c.version)
            FilterTrees::apply(t.controller, {{AC::ATTR_NAME_SSD_CACHING_VERSION, c.version}});
        setAcousticDebug(c.debug);
        WriteCreateCachingLogicalDrive::UpdateAlgorithmList(t.controller);
        // Switched off before the first check, because the setting is shared by the whole process
        // and would otherwise lengthen the lists seen by later tests.
        setAcousticDebug(false);
        // Copied into a vector for the comparison, which also covers the order: the version's own
        // algorithm comes first, then simple, then regional.
        EXPECT_EQ(c.list, std::vector<Algorithm>(WriteCreateCachingLogicalDrive::m_supportedAlgorithms.begin(),
                                                 WriteCreateCachingLogicalDrive::m_supportedAlgorithms.end()))
            << c.version << c.debug;
        EXPECT_EQ(c.defaulted, SsdCachingArguments::defaultAlgorithm(t.controller)) << c.version;
    }
}

TEST(SsdCachingArguments, CommandLimitsAreReadAsAByteAndRefusedAbove64) {
    // The byte wraps before the limit applies: "300" is 44, "-200" is 56, "-1" is 255.
    const std::pair<const char*, int> cases[] = {{"0", 0},     {"64", 64},   {" 7", 7},   {"+12", 12},
                                                 {"65", -1},   {"300", 44},  {"256", 0},  {"-200", 56},
                                                 {"-1", -1},   {"99999999999999999999", -1}, {"", 0}};
    // A second value of -1 stands for a refusal, since no accepted limit is negative. Leading
    // blanks, a plus sign and an empty text are accepted, the last as 0.
    for (const auto& c : cases) {
        // 0xAA is 170, which none of the cases expects, so an accepted text that left the limit
        // unwritten would be noticed.
        unsigned char limit = 0xAA;
        const bool taken = SsdCachingArguments::commandLimit(c.first, limit);
        EXPECT_EQ(c.second >= 0, taken) << c.first;
        // The limit is compared only after acceptance; what it holds after a refusal is left open.
        if (taken) {
            EXPECT_EQ(c.second, limit) << c.first;
        }
    }
}

// A create operation whose strip rule can be asked with its arguments.
struct StripProbe : WriteCreateCachingLogicalDrive {
    // Sets an argument without going through a device's offer, so the rule can be asked with a
    // line size, or with a data volume, that no tree would have offered.
    void argument(const char* name, const std::string& value) {
        SetArgument(Argument(ACTION_SET, NamedValue(name, Core::AttributeValue(value))));
    }
};

TEST(SsdCachingStrip, TheStripFollowsTheLineOrTheSafeStripe) {
    const char* lines = AC::ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED;
    struct Case {
        const char* what;
        const char* raid;
        std::initializer_list<unsigned int> drives;
        Settings controller;
        const char* line;
        bool computed;
        std::uint64_t blocks;
    };
    // Without a line the strip grows by doubling: 256 KiB on three data drives makes 768 KiB, and
    // 512 KiB would exceed the 1024 maximum. With a line, RAID 5 of five drives splits 256 KiB
    // over four data drives into 64 KiB, or 128 blocks, whereas RAID 0 takes the whole line as its
    // strip, 512 blocks.
    const Case cases[] = {
        {"RAID 5 doubles the 16 KiB strip to 256 KiB", LD::ATTR_VALUE_RAID_5, {1, 2, 3, 4},
         {{AC::ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB, "16"}, {AC::ATTR_NAME_SSD_CACHING_MAX_STRIPE_SIZE_KB, "1024"},
          {AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, "2048"}},
         nullptr, true, 512},
        {"RAID 5 of 5 drives shares a 256 KiB line", LD::ATTR_VALUE_RAID_5, {1, 2, 3, 4, 5}, {{lines, "ATTR_VALUE_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED_TRUE"}}, "256", true, 128},
        {"RAID 1 of 2 drives with 64 KiB lines", LD::ATTR_VALUE_RAID_1, {1, 2}, {{lines, "ATTR_VALUE_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED_TRUE"}}, "64", true, 128},
        {"RAID 0 of 4 drives with 256 KiB lines", LD::ATTR_VALUE_RAID_0, {1, 2, 3, 4}, {{lines, "ATTR_VALUE_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED_TRUE"}}, "256", true, 512},
        {"RAID 6 keeps the strip it has", LD::ATTR_VALUE_RAID_6, {1, 2, 3, 4}, {}, nullptr, true, 77},
        {"RAID 5 of one drive has no data drive beside parity", LD::ATTR_VALUE_RAID_5, {1}, {}, nullptr, false, 77},
        {"a level with no data drives per stripe divides by nothing", LD::ATTR_VALUE_RAID_5, {1}, {{lines, "ATTR_VALUE_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED_TRUE"}}, "64", false, 77},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree t;
        FilterTrees::apply(t.controller, c.controller);
        Schema::DevicePtr a = t.array(0, c.drives);
        // The block size turns KiB into blocks: 256 KiB are 512 blocks of 512 bytes. The last
        // check of this test shows that the calculation fails without it.
        FilterTrees::apply(a, {{SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512"}});
        StripProbe probe;
        if (c.line)
            probe.argument(LD::ATTR_NAME_CACHE_LINE_SIZE_KB, c.line);
        WriteCreateLogicalDrive::ConfigPtr block(1024);
        // A mark that the calculation would not produce, as it is no power of two. Where 77 is
        // expected, the strip must have been left untouched, both when RAID 6 succeeds and when a
        // case fails.
        Payload::typed(block).set(Payload::Layout::_LOGICAL_DRIVE_CONFIG::wDistributionBlocks, 77);
        // The return value and the strip are checked separately, since true does not imply that
        // the strip was changed.
        EXPECT_EQ(c.computed, probe.CalcStripSizeForCachingVolume(t.controller, c.raid, block, dynamic_cast<Schema::Array&>(*a), 1)) << c.what;
        EXPECT_EQ(c.blocks, Payload::typed(block).value(Payload::Layout::_LOGICAL_DRIVE_CONFIG::wDistributionBlocks)) << c.what;
    }
    // The same setup with two drives and RAID 1, but the array has no block size, so KiB cannot be
    // turned into blocks.
    FilterTrees::Tree t;
    Schema::DevicePtr a = t.array(0, {1, 2});
    WriteCreateLogicalDrive::ConfigPtr block(1024);
    StripProbe probe;
    EXPECT_FALSE(probe.CalcStripSizeForCachingVolume(t.controller, LD::ATTR_VALUE_RAID_1, block, dynamic_cast<Schema::Array&>(*a), 1))
        << "no block size";
}

TEST(SsdCachingDataVolume, TheLimitShrinksWithTheRequestedLine) {
    // Largest cacheable: 128 << 20 blocks of 512 bytes = 64 GiB = 67108864 KiB.
    Figures f("6400", {{0, "2", "100", "0", "30", "20"}},
              {{AC::ATTR_NAME_SSD_CACHING_VERSION, "2"},
               {AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED, "ATTR_VALUE_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED_TRUE"}});
    // Needed after the figures and before the sizes are checked, because the algorithm list is
    // shared by the class and may still be that of another controller.
    WriteCreateCachingLogicalDrive::UpdateAlgorithmList(f.controller);
    // A 256 KiB line is 512 blocks, and 20 bits of them are 512 << 20 blocks, that is 256 GiB or
    // 268435456 KiB. A quarter of it, 67108864 KiB, is the limit for 64 KiB lines.
    const unsigned long long limitKiB = (512ull << 20) * 512 / 1024;
    Schema::DevicePtr a = f.array(0, {1, 2});
    struct Case {
        const char* what;
        const char* line;
        unsigned long long sizeKiB;
        const char* status;
        const char* argument;
    };
    // The limit is proportional to the line: whole at 256 KiB, half at 128 and a quarter at 64,
    // with 1 KiB more refused. The two bad lines go with a size of 1 KiB, which would fit, so the
    // refusal must come from the line itself.
    const Case cases[] = {
        {"the whole limit at 256 KiB", "256", limitKiB, Status::ATTR_VALUE_STATUS_SUCCESS, ""},
        {"above the limit at 256 KiB", "256", limitKiB + 1, Status::ATTR_VALUE_STATUS_FAILURE, ""},
        {"a quarter at 64 KiB", "64", limitKiB / 4, Status::ATTR_VALUE_STATUS_SUCCESS, ""},
        {"above a quarter at 64 KiB", "64", limitKiB / 4 + 1, Status::ATTR_VALUE_STATUS_FAILURE, ""},
        {"without a line, as 64 KiB", nullptr, limitKiB / 4 + 1, Status::ATTR_VALUE_STATUS_FAILURE, ""},
        {"half at 128 KiB", "128", limitKiB / 2, Status::ATTR_VALUE_STATUS_SUCCESS, ""},
        {"a line of 0", "0", 1, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_CACHE_LINE_SIZE_KB},
        {"a line above the largest", "512", 1, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_CACHE_LINE_SIZE_KB},
    };
    for (const Case& c : cases) {
        Schema::DevicePtr ld = f.logicalDrive(a, {{LD::ATTR_NAME_BLOCK_SIZE, "512"}});
        // Here the size is given in KiB, so a limit can be exceeded by exactly one unit.
        ld->Receive(Core::Attribute(LD::ATTR_NAME_VOLUME_SIZE_KB, Core::AttributeValue(std::to_string(c.sizeKiB))));
        StripProbe probe;
        if (c.line)
            probe.argument(LD::ATTR_NAME_CACHE_LINE_SIZE_KB, c.line);
        const Core::OperationReturn r = probe.HasValidDataVolumeSize(ld);
        EXPECT_EQ(c.status, r.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.argument, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        // The reason is looked at for failures alone; an invalid argument is reported by its name,
        // which has been compared above.
        if (std::string(c.status) == Status::ATTR_VALUE_STATUS_FAILURE) {
            EXPECT_EQ(CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_DATA_VOLUME_TOO_LARGE,
                      r.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << c.what;
        }
    }
    // On the caching array the data volume is named; a name of no logical
    // drive has no size to check.
    StripProbe missing;
    // Asked on the array without naming a data volume: the argument is reported as missing, not as
    // invalid.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, missing.HasValidDataVolumeSize(a).getValueFor(Status::ATTR_NAME_STATUS));
    StripProbe unknown;
    unknown.argument(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE, "LD:none");
    const Core::OperationReturn r = unknown.HasValidDataVolumeSize(a);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, r.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
}

// A controller cache the caching filters accept.
const Settings kCacheReady = {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}, {AC::ATTR_NAME_BATTERY_PACK_COUNT, "1"}};

// Asks the operation's own filter for its verdict on a device without performing anything.
Core::FilterReturn filterOf(const Core::DeviceOperation& operation, const Schema::DevicePtr& device) {
    return operation.pFilter()->apply(device);
}

TEST(SsdCachingVolumeFilter, LaterStepsReplaceTheFirstRefusal) {
    const char* unsupported = AC::ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE;
    WriteCreateCachingLogicalDrive operation;
    {
        FilterTrees::Tree t;
        // Both conditions are refusals in their own right. The verdict must name the two caching
        // arrays, which shows that a later step overwrites the reason set by an earlier one.
        FilterTrees::apply(t.controller, {{AC::ATTR_NAME_SSD_CACHING_SUPPORTED, unsupported}, {AC::ATTR_NAME_CACHE_ARRAY_COUNT, "2"}});
        expectVerdict(filterOf(operation, t.array(0, {1})),
                      {Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_MULTIPLE_CACHE_ARRAYS,
                       "The array controller currently has more than one Lunvale array", "Delete one or more Lunvales on this controller"},
                      "two caching arrays");
    }
    // Past the controller's own checks, an orphan replaces the array's and
    // the data volume's refusals.
    {
        FilterTrees::Tree t;
        // Without a usable cache the controller's checks would refuse first, and the orphan would
        // not show in the verdict.
        FilterTrees::apply(t.controller, kCacheReady);
        Schema::DevicePtr a = t.array(0, {1});
        Schema::DevicePtr data = t.logicalDrive(a, {});
        // This is what makes an orphan: a volume of cache type, in good state, that belongs to no
        // pair. It sits on another array than the devices asked about, so the filter has to search
        // the whole controller.
        t.logicalDrive(t.array(1, {2}), {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE},
                                         {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK},
                                         {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}});
        for (const Schema::DevicePtr& on : {a, data})
            expectVerdict(filterOf(operation, on),
                          {CLD::ATTR_VALUE_UNAVAILABLE_REASON_ORPHANED_CACHE_VOLUME, "Orphaned cache volume exists and should be deleted.", ""},
                          on == a ? "on a data array" : "on a data volume");
    }
}

TEST(SsdCachingVolumeFilter, OnTheCachingArrayADataVolumeMustFitTheCachingFigures) {
    struct Case {
        const char* what;
        const char* blocks;
        const char* memory;
        bool cacheable;
    };
    // With 64 lines of hashing 2 the largest cacheable volume is 128 << 20
    // blocks; with 63 lines none is.
    const Case cases[] = {
        {"0x2000000 blocks", "33554432", "6400", true},         {"0x1FFFFFF blocks", "33554431", "6400", false},
        {"the largest cacheable", "134217728", "6400", true},   {"above the largest cacheable", "134217729", "6400", false},
        {"63 lines cache nothing", "33554432", "6300", false},
    };
    for (const Case& c : cases) {
        Figures f(c.memory, {{0, "2", "100", "0", "30", "20"}}, {{AC::ATTR_NAME_SSD_CACHING_VERSION, "2"}});
        FilterTrees::apply(f.controller, kCacheReady);
        // The data volume lies on a different array from the one asked about; the attributes other
        // than its size are chosen so that the size decides.
        f.logicalDrive(f.array(0, {1}), {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK},
                                         {LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE},
                                         {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
                                         {LD::ATTR_NAME_USEABLE_BLOCKS, c.blocks}});
        Schema::DevicePtr cache = f.array(1, {2});
        FilterTrees::apply(cache, {{SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE}});
        WriteCreateCachingLogicalDrive operation;
        // The filter is asked on the caching array, so it has to find a volume to cache among
        // those of the controller.
        const Core::FilterReturn verdict = filterOf(operation, cache);
        // A cacheable volume moves the verdict on to the caching array's own
        // checks.
        EXPECT_EQ(c.cacheable, FilterTrees::reasonOf(verdict) != CLD::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES) << c.what;
        if (!c.cacheable) {
            EXPECT_EQ("No data volumes found to cache - may be too big or too small to cache", FilterTrees::commentOf(verdict)) << c.what;
        }
    }
}

TEST(SsdCachingArrayTree, SsdsAreOfferedByInterfaceInTheTreeOrder) {
    struct Case {
        const char* what;
        bool fourK;
        std::vector<std::string> groups;
    };
    // Support for 4K caching volumes adds the SAS 4K group at the end; the NVMe 4K group is
    // offered with or without it.
    const Case cases[] = {
        {"without 4K caching volumes", false,
         {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K}},
        {"with 4K caching volumes", true,
         {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K,
          PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K}},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree t;
        FilterTrees::apply(t.controller, {{AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY, "16"}});
        if (c.fourK)
            FilterTrees::apply(t.controller, {{AC::ATTR_NAME_SSD_CACHING_4K_CACHE_VOLS_SUPPORTED,
                                               "ATTR_VALUE_SSD_CACHING_4K_CACHE_VOLS_SUPPORTED_TRUE"}});
        const Schema::PhysicalDrive::EnDriveType unassigned = Schema::PhysicalDrive::EnDriveType(0);
        // The SATA drive comes before the SAS drives here although the SAS group is expected
        // first, so the order must come from the tree and not from the drives. The SAS and NVMe
        // hard drives are present to show that they open no group.
        const std::pair<const char*, const char*> drives[] = {
            {PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_STATUS_OK},   {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_STATUS_FAILED},
            {PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, PD::ATTR_VALUE_STATUS_OK}, {PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K, PD::ATTR_VALUE_STATUS_OK},
            {PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_STATUS_OK},        {PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_STATUS_OK},
            {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
        };
        unsigned short n = 0;
        for (const auto& d : drives) {
            Schema::DevicePtr pd = t.drive(++n, unassigned, {{PD::ATTR_NAME_INTERFACE, d.first}, {PD::ATTR_NAME_STATUS, d.second},
                                                            {PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}});
        }
        Operations::WriteCreateCachingArray operation;
        Common::shared_ptr<Core::Capability> root = operation.getCapabilityPtr(t.controller);
        // The walk below takes the first child without a further check, so there must be exactly
        // one.
        ASSERT_EQ(1u, root->size()) << c.what;
        // Three levels are walked: the root's only child, below it one node per interface, and
        // below that the node for the drive ids.
        Common::shared_ptr<Core::Capability> interfaces = *root->beginChild();
        std::vector<std::string> groups;
        bool first = true;
        for (Core::Capability::ChildIterator i = interfaces->beginChild(); i != interfaces->endChild(); ++i) {
            groups.push_back((*i)->getValueFor(SA::ATTR_NAME_INTERFACE));
            // Just the first group may be the default; the flag is cleared after one round, so a
            // second default would fail.
            EXPECT_EQ(first, (*i)->hasAttributeAndIs(CAP::ATTR_NAME_DEFAULT_VALUE, CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE)) << c.what;
            first = false;
            Common::shared_ptr<Core::Capability> ids = *(*i)->beginChild();
            EXPECT_EQ("1", ids->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM)) << c.what;
            // The maximum is the drives per array set on the controller above.
            EXPECT_EQ("16", ids->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM)) << c.what;
        }
        EXPECT_EQ(c.groups, groups) << c.what;
    }
}

TEST(SsdCachingParameters, TheFilterAndTreeFollowThePairAndTheVersion) {
    struct Case {
        const char* what;
        const char* version;
        Settings drive;
        // A null reason stands for acceptance, as with the flushing pair.
        Expected verdict;
        std::vector<std::string> policies;
    };
    // A caching volume that is still flushing and set to write-back. The same settings serve the
    // refusal for version 1 and the accepted case, so the version alone makes the difference.
    const Settings cachedGood = {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN},
                                 {LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING},
                                 {LD::ATTR_NAME_CACHE_WRITE_POLICY, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK}};
    const std::vector<std::string> both = {LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH};
    // The filter and the tree are judged independently: a drive without a pair and a degraded pair
    // are refused, yet their trees still offer both policies. Version 1 alone shortens the tree,
    // to write-through.
    const Case cases[] = {
        {"version 1", "1", cachedGood, {Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, "The SSD Caching version is 1 - cannot change the write policy", ""},
         {LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH}},
        {"no pair", "2", {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE}},
         {CLD::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME, "The volume is not a primary or cache LUN", ""}, both},
        {"a degraded pair", "2", {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN},
                                  {LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_LIMITED}},
         {Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "The cache state is not good and is not flushing", ""}, both},
        {"a flushing pair", "2", cachedGood, {nullptr, "", ""}, both},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree t;
        FilterTrees::apply(t.controller, {{AC::ATTR_NAME_SSD_CACHING_VERSION, c.version}});
        Schema::DevicePtr ld = t.logicalDrive(t.array(0, {1}), c.drive);
        Operations::WriteManageSSDCaching operation;
        expectVerdict(filterOf(operation, ld), c.verdict, c.what);
        // The child is kept in its own shared pointer, because the root it comes from is a
        // temporary that ends with this statement.
        Common::shared_ptr<Core::Capability> policies = *operation.getCapabilityPtr(ld)->beginChild();
        std::vector<std::string> offered;
        for (Core::Capability::ChildIterator i = policies->beginChild(); i != policies->endChild(); ++i) {
            const std::string value = (*i)->getValueFor(LD::ATTR_NAME_CACHE_WRITE_POLICY);
            offered.push_back(value);
            // Write-through is the default whatever the pair uses now, so the default and the
            // current value can fall on different entries.
            EXPECT_EQ(value == LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH,
                      (*i)->hasAttributeAndIs(CAP::ATTR_NAME_DEFAULT_VALUE, CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE)) << c.what;
            // A drive without a policy gives an empty value, which matches no entry, so none may
            // be marked as current. The same holds for version 1, where the drive's write-back is
            // not offered.
            EXPECT_EQ(value == ld->getValueFor(LD::ATTR_NAME_CACHE_WRITE_POLICY),
                      (*i)->hasAttributeAndIs(CAP::ATTR_NAME_CURRENT_VALUE, CAP::ATTR_VALUE_CURRENT_VALUE_TRUE)) << c.what;
        }
        EXPECT_EQ(c.policies, offered) << c.what;
    }
}

TEST(SsdCachingDeletion, AWriteBackCacheIsDissolvedOnlyOnceItsPairFailed) {
    struct Case {
        const char* what;
        Settings drive;
        const char* reason;
    };
    const char* wb = LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK;
    // A null reason means that the dissolution is allowed. A write-back cache may hold data the
    // primary does not have yet, so it is refused while the state is good, and allowed once the
    // cache is offline or the pair failed at power-up. Write-through needs no state at all.
    const Case cases[] = {
        {"no caching", {}, CLD::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHED_PRIMARY_VOLUME},
        {"write through", {{LD::ATTR_NAME_CACHE_LUN, "2"}, {LD::ATTR_NAME_CACHE_WRITE_POLICY, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH}}, nullptr},
        {"write back, good", {{LD::ATTR_NAME_CACHE_LUN, "2"}, {LD::ATTR_NAME_CACHE_WRITE_POLICY, wb}, {LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_GOOD}},
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK},
        {"write back, cache offline", {{LD::ATTR_NAME_CACHE_LUN, "2"}, {LD::ATTR_NAME_CACHE_WRITE_POLICY, wb},
                                       {LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE}}, nullptr},
        {"write back, failed at power-up", {{LD::ATTR_NAME_CACHE_LUN, "2"}, {LD::ATTR_NAME_CACHE_WRITE_POLICY, wb},
                                            {LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP}}, nullptr},
    };
    Operations::WriteDeleteSSDCaching operation;
    for (const Case& c : cases) {
        FilterTrees::Tree t;
        expectVerdict(filterOf(operation, t.logicalDrive(t.array(0, {1}), c.drive)), {c.reason, "", ""}, c.what);
    }
    FilterTrees::Tree t;
    // The destroy types are asked for on a bare controller, which shows that they do not depend on
    // a pair.
    Common::shared_ptr<Core::Capability> types = *operation.getCapabilityPtr(t.controller)->beginChild();
    std::vector<std::string> offered;
    for (Core::Capability::ChildIterator i = types->beginChild(); i != types->endChild(); ++i)
        offered.push_back((*i)->getValueFor(LD::ATTR_NAME_CACHE_DESTROY_TYPE));
    // The order counts too: forced is listed before safe.
    EXPECT_EQ(std::vector<std::string>({LD::ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED, LD::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE}), offered);
}

} // namespace
