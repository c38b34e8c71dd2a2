// The logical drive's hand decodes over hand-built payloads: identify and
// configuration flags, RAID level and drive maps, cache-unit members, the
// status tables and maps, extended windows and the mirror pairs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "diagnostics/readers/LogicalDriveDiagnosticNames.h"
#include "tests/diagnostics/readers/LogicalDriveDecoderFixture.h"

namespace {

using namespace DiagnosticReads;
namespace LDD = Operations::LogicalDriveDecoders;
// Expected lists are written as Lines({...}) with round brackets because the preprocessor splits
// macro arguments at commas that only braces enclose, so a bare braced list would break EXPECT_EQ.
typedef std::vector<std::string> Lines;
// Edits take each field's byte position from the offset member of these layout types, so a test
// keeps writing the right byte if the layout moves a field.
typedef Payload::Layout::_IDENTIFY_LOGICAL_DRIVE ID;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG CFG;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS ST;
typedef Payload::Layout::_MIRROR_DRIVE_PAIR_INFO MP;

// Each helper builds a zero-filled payload, lets the test's edit set bytes, runs the generic
// decoder and then the hand decode. That order matters: the hand decode works on the structure
// node the generic pass has filled, and the tests look its members up there by name. The member
// map is the state the helpers share; googletest builds a fresh fixture for each test, so nothing
// carries over between tests.
class LogicalDriveDecoders : public ::testing::Test {
protected:
    // A configuration of size bytes after edit, decoded on a controller of
    // that many physical drives.
    template <class Edit>
    Operations::DiagnosticNode config(Edit edit, unsigned short units = 64, unsigned int size = 1024) {
        LDD::ConfigPayload payload = payloadOf<LDD::ConfigPayload>(size);
        edit(payload.bytes());
        // This runs after edit, since the generic decoder reads the member values from the bytes
        // as they stand at this point.
        Operations::DiagnosticNode s = structureOf(reader, "LOGICAL_DRIVE_CONFIG", payload.bytes(), size);
        UnitLimits controller(32, units);
        // The map is cleared so that drives from an earlier config() call in the same test cannot
        // pass for members found by this one.
        members = LDD::MemberDriveMap();
        LDD::configuration(s, payload, controller, members);
        LDD::cacheUnit(s, payload);
        return s;
    }
    // Unlike config(), this leaves the member map as it is. A test that expects remap counts must
    // mark its drives with member() first, and those marks stay in force for later status() calls
    // in the same test.
    template <class Edit>
    Operations::DiagnosticNode status(Edit edit, unsigned short units = 64, unsigned int size = 3584) {
        LDD::StatusPayload payload = payloadOf<LDD::StatusPayload>(size);
        edit(payload.bytes());
        Operations::DiagnosticNode s = structureOf(reader, "LOGICAL_DRIVE_STATUS", payload.bytes(), size);
        UnitLimits controller(32, units);
        LDD::status(s, payload, controller, members);
        return s;
    }
    // The RAID level is passed in as text because it decides how a partner word is shown. The
    // member map is again taken as the test left it, so without a member() call beforehand there
    // is no drive to list.
    template <class Edit>
    Operations::DiagnosticNode pairs(const char* raid, Edit edit, unsigned short units = 64, unsigned int size = 1536) {
        LDD::PairPayload payload = payloadOf<LDD::PairPayload>(size);
        edit(payload.bytes());
        Operations::DiagnosticNode s = structureOf(reader, "MIRROR_DRIVE_PAIR_INFO", payload.bytes(), size);
        UnitLimits controller(32, units);
        LDD::mirrorPairs(s, payload, raid, controller, members);
        return s;
    }
    // Marks drive n as bit n % 8 of byte n / 8, lowest bit first: drive 5 sets 0x20 in byte 0. The
    // map covers drives 0 to 127, so n must stay below 128.
    void member(unsigned int n) { members[n / 8] = static_cast<unsigned char>(members[n / 8] | 1u << (n % 8)); }

    Operations::ReadDeviceDiagnosticInfo reader;
    // Starts with no members, so tests that never call config() or member() decode against an
    // empty set.
    LDD::MemberDriveMap members = {};
};

// The same flag byte goes through both decoders. The meaning texts agree for both values, and the
// one difference is the INFORMATIONAL status that identify adds when boot support is disabled.
TEST_F(LogicalDriveDecoders, BootSupportOfIdentifyCarriesAStatusThatOfTheConfigurationNone) {
    for (unsigned char flag : {0x00, 0x01}) {
        LDD::IdentifyPayload id = payloadOf<LDD::IdentifyPayload>(512);
        id.bytes()[ID::bBIOSDisableFlag.offset] = flag;
        Operations::DiagnosticNode s = structureOf(reader, "IDENTIFY_LOGICAL_DRIVE", id.bytes(), 512);
        LDD::identify(s, id);
        Operations::DiagnosticNode c = config([&](unsigned char* p) { p[CFG::bBIOSDisableFlag.offset] = flag; });
        if (flag == 0) {
            EXPECT_EQ(children(s, "bBIOSDisableFlag"), Lines({"0 ATTR_VALUE_BOOT_SUPPORT_ENABLED"}));
            EXPECT_EQ(children(c, "bBIOSDisableFlag"), Lines({"0 ATTR_VALUE_BOOT_SUPPORT_ENABLED"}));
        } else {
            EXPECT_EQ(children(s, "bBIOSDisableFlag"), Lines({"0 ATTR_VALUE_BOOT_SUPPORT_DISABLED INFORMATIONAL"}));
            EXPECT_EQ(children(c, "bBIOSDisableFlag"), Lines({"0 ATTR_VALUE_BOOT_SUPPORT_DISABLED"}));
        }
    }
}

// The byte mixes two polarities. In bits 0 to 4 a set bit means disabled, while in bits 5 and 7 a
// set bit means enabled and brings a WARNING. Bit 6 gives no node whether it is clear or set,
// which is why the lists jump from 5 to 7.
TEST_F(LogicalDriveDecoders, SurfaceAnalysisBitsReadAsFeaturesOffAndProtectionsOn) {
    EXPECT_EQ(children(config([](unsigned char* p) { p[CFG::bSurfaceAnalysisControl.offset] = 0x00; }),
                       "bSurfaceAnalysisControl"),
              Lines({"0 ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_ENABLED",
                     "1 ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_ENABLED", "2 ATTR_VALUE_SURFACE_ANALYSIS_ENABLED",
                     "3 ATTR_VALUE_QUICK_REBUILD_ENABLED",
                     "4 ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_ENABLED",
                     "5 ATTR_VALUE_READ_PROTECT_DISABLED", "7 ATTR_VALUE_WRITE_PROTECT_DISABLED"}));
    EXPECT_EQ(children(config([](unsigned char* p) { p[CFG::bSurfaceAnalysisControl.offset] = 0xFF; }),
                       "bSurfaceAnalysisControl"),
              Lines({"0 ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_DISABLED",
                     "1 ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_DISABLED", "2 ATTR_VALUE_SURFACE_ANALYSIS_DISABLED",
                     "3 ATTR_VALUE_QUICK_REBUILD_DISABLED",
                     "4 ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_DISABLED",
                     "5 ATTR_VALUE_READ_PROTECT_ENABLED WARNING", "7 ATTR_VALUE_WRITE_PROTECT_ENABLED WARNING"}));
}

// The level follows from three fields together, so each row sets all of them. Mode 6 with
// distribution 2 is a triple mirror, RAID 1 when 2 drives are consumed and RAID 10 when 3 are;
// with distribution 1 no name is given. Mode 0x0102 is stored as bytes 02 01 and reads as mode 2,
// where 1 consumed drive gives RAID 1 and 2 give RAID 10. The unknown mode 9 leaves the text
// empty.
TEST_F(LogicalDriveDecoders, RaidLevelNamesTripleMirrorsAndReadsTheLowByteOfTheMode) {
    const struct {
        unsigned int mode, distribution, consumed;
        const char* raid;
    } cases[] = {
        {6, 2, 2, "ATTR_VALUE_RAID_1TRIPLE"}, {6, 2, 3, "ATTR_VALUE_RAID_10TRIPLE"}, {6, 1, 2, ""},
        {0x0102, 0, 1, "ATTR_VALUE_RAID_1"},  {0x0102, 0, 2, "ATTR_VALUE_RAID_10"},  {3, 7, 1, "ATTR_VALUE_RAID_50"},
        {9, 2, 1, ""},
    };
    for (const auto& c : cases) {
        Operations::DiagnosticNode s = config([&](unsigned char* p) {
            put(p, CFG::wFaultToleranceMode.offset, c.mode, 2);
            p[CFG::bDataDistributionMode.offset] = static_cast<unsigned char>(c.distribution);
            put(p, CFG::wDrivesConsumedForFaultTolerance.offset, c.consumed, 2);
        });
        // own() returns an empty string when the member has neither meaning, status nor
        // association, so the "" rows assert that no level was attached.
        EXPECT_EQ(own(s, "wFaultToleranceMode"), c.raid) << c.mode << "/" << c.consumed;
    }
}

// An unlisted distribution mode still gets a text, UNKNOWN, unlike an unlisted RAID mode, which
// gets none.
TEST_F(LogicalDriveDecoders, ConfigurationEnumerationsAndTheLockUpFlag) {
    Operations::DiagnosticNode s = config([](unsigned char* p) {
        p[CFG::bDataDistributionMode.offset] = 9;
        p[CFG::bDriveTypeMixFlag.offset] = 4;
        // 0xFE sets every bit except bit 0, which shows that the seven upper bits produce no nodes
        // and that a clear bit 0 is left out rather than reported as good.
        p[CFG::bConfigurationFlags.offset] = 0xFE;
    });
    EXPECT_EQ(own(s, "bDataDistributionMode"), "ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN");
    EXPECT_EQ(own(s, "bDriveTypeMixFlag"), "ATTR_VALUE_DRIVE_TYPE_MIXING_SSD_ONLY");
    EXPECT_TRUE(children(s, "bConfigurationFlags").empty());
    s = config([](unsigned char* p) {
        p[CFG::bDataDistributionMode.offset] = 10;
        p[CFG::bConfigurationFlags.offset] = 0x01;
    });
    EXPECT_EQ(own(s, "bDataDistributionMode"), "ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING");
    // The second edit does not touch this field, so this is the text for value 0; the 4 written by
    // the first edit is gone because each config() call starts from a new payload.
    EXPECT_EQ(own(s, "bDriveTypeMixFlag"), "ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED");
    EXPECT_EQ(children(s, "bConfigurationFlags"), Lines({"0 ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP CRITICAL"}));
}

// A drive number is 8 times the byte index plus the bit index: 0x05 in byte 0 gives drives 0 and
// 2, 0x80 in byte 15 gives 15 * 8 + 7 = 127, and 0x01 in byte 1 gives 8.
TEST_F(LogicalDriveDecoders, DriveAndSpareMapsNameTheirDrivesAndFillTheMembers) {
    Operations::DiagnosticNode s = config([](unsigned char* p) {
        p[CFG::pbBigDriveAssignmentMap.offset] = 0x05;
        p[CFG::pbBigDriveAssignmentMap.offset + 15] = 0x80;
        p[CFG::pbBigSpareAssignmentMap.offset + 1] = 0x01;
    });
    EXPECT_EQ(children(s, "pbBigDriveAssignmentMap"), Lines({"0 @0", "2 @2", "127 @127"}));
    EXPECT_EQ(children(s, "pbBigSpareAssignmentMap"), Lines({"8 @8"}));
    // Data drives and spares end up in the same member map: 0, 2 and 127 come from the first map,
    // 8 from the second. Drive 1 lies between two set bits and must stay out.
    for (unsigned int n : {0u, 2u, 8u, 127u})
        EXPECT_TRUE(LDD::isMember(members, n)) << n;
    EXPECT_FALSE(LDD::isMember(members, 1));
}

TEST_F(LogicalDriveDecoders, ExtendedConfigurationMapsAbove128DrivesInsideThePayloadOnly) {
    // Both maps hold the same bits in every call; only the two offset words vary, so a changed
    // result comes from the offsets or the drive count and not from the map contents.
    auto maps = [](unsigned int dataAt, unsigned int spareAt) {
        return [=](unsigned char* p) {
            put(p, CFG::wOffsetToExtendedDriveAssignmentMap.offset, dataAt, 2);
            put(p, CFG::wOffsetToExtendedSpareAssignmentMap.offset, spareAt, 2);
            p[300] = 0x01;
            p[300 + 24] = 0x80;   // drive 199
            p[400 + 17] = 0x02;   // drive 137
        };
    };
    // At exactly 128 drives the extended maps are not built, even though the offsets point at
    // valid bytes; they start above that count.
    Operations::DiagnosticNode s = config(maps(300, 400), 128);
    EXPECT_EQ(extended(s, "bExtendedDriveAssignmentMap"), "");
    s = config(maps(300, 400), 200);
    // The size text here is 200 for 200 drives, whereas the extended status maps further down show
    // 30 for 240 drives.
    EXPECT_EQ(extended(s, "bExtendedDriveAssignmentMap"), "BYTE [] 200 300");
    EXPECT_EQ(children(s, "bExtendedDriveAssignmentMap"), Lines({"0 @0", "199 @199"}));
    EXPECT_EQ(extended(s, "bExtendedSpareAssignmentMap"), "BYTE [] 200 400");
    EXPECT_EQ(children(s, "bExtendedSpareAssignmentMap"), Lines({"137 @137"}));
    EXPECT_FALSE(LDD::isMember(members, 0));   // the extended maps leave the members alone
    // A window reaching past the received bytes is left out, the other stays.
    s = config(maps(1000, 400), 200);
    EXPECT_EQ(extended(s, "bExtendedDriveAssignmentMap"), "");
    EXPECT_EQ(extended(s, "bExtendedSpareAssignmentMap"), "BYTE [] 200 400");
}

// The flag and state bytes give one node for each recognised set bit, the two code bytes a single
// meaning on the member itself. The full-string comparisons would fail if any of them gained a
// status.
TEST_F(LogicalDriveDecoders, CacheUnitBitsStateAndCodesCarryNoStatus) {
    const struct {
        unsigned char bits, state, algorithm, policy;
        Lines bitNodes, stateNodes;
        const char* algorithmText;
        const char* policyText;
    } cases[] = {
        {0x05, 0x80, 0, 3, {"0 ATTR_VALUE_LU_CACHE_FLAGS_CACHE_LU", "2 ATTR_VALUE_LU_CACHE_FLAGS_DIRTY_DATA"},
         {"7 ATTR_VALUE_LU_CACHE_STATE_CONFIG_FAILED"}, "", "ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_SAFE"},
        {0xF8, 0x00, 5, 6, {}, {}, "", ""},
        {0x00, 0xFF, 4, 5, {},
         {"0 ATTR_VALUE_LU_CACHE_STATE_GOOD", "1 ATTR_VALUE_LU_CACHE_STATE_LIMITED",
          "2 ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE", "3 ATTR_VALUE_LU_CACHE_STATE_PRIMARY_LUN_OFFLINE",
          "4 ATTR_VALUE_LU_CACHE_STATE_DESTROYED", "5 ATTR_VALUE_LU_CACHE_STATE_FLUSHING",
          "6 ATTR_VALUE_LU_CACHE_STATE_CONFIGURING", "7 ATTR_VALUE_LU_CACHE_STATE_CONFIG_FAILED"},
         "ATTR_VALUE_LU_CACHING_ALGORITHM_SIMPLE_LRU", "ATTR_VALUE_LU_CACHE_WRITE_POLICY_WRITE_THROUGH_NO_LOADS"},
    };
    for (const auto& c : cases) {
        Operations::DiagnosticNode s = config([&](unsigned char* p) {
            p[CFG::bLUCacheBits.offset] = c.bits;
            p[CFG::bLUCacheState.offset] = c.state;
            p[CFG::bLUCacheCachingAlgorithm.offset] = c.algorithm;
            p[CFG::bLUCacheWritePolicy.offset] = c.policy;
        });
        EXPECT_EQ(children(s, "bLUCacheBits"), c.bitNodes);
        EXPECT_EQ(children(s, "bLUCacheState"), c.stateNodes);
        EXPECT_EQ(own(s, "bLUCacheCachingAlgorithm"), c.algorithmText);
        EXPECT_EQ(own(s, "bLUCacheWritePolicy"), c.policyText);
    }
}

// The meaning of this member is the code number itself, so code 1 reads "1 CRITICAL". The
// severities carry their own leading space so that codes without a status compare as the bare
// number.
TEST_F(LogicalDriveDecoders, UnitStatusCodesAndTheRebuildingDrive) {
    const char* const severity[] = {"",         " CRITICAL", "",         " WARNING",       " WARNING",
                                    " WARNING",  " WARNING",  " WARNING",  " CRITICAL",      " CRITICAL",
                                    " INFORMATIONAL", " INFORMATIONAL", " INFORMATIONAL", " CRITICAL",
                                    " INFORMATIONAL", " INFORMATIONAL", ""};
    // The bound matches the 17 entries of the severity table; extending one without the other
    // would read past the array.
    for (unsigned int code = 0; code <= 16; ++code) {
        Operations::DiagnosticNode s = status([&](unsigned char* p) {
            p[ST::bUnitStatus.offset] = static_cast<unsigned char>(code);
            // The rebuilding drive is 7 in every round, yet the association appears for code 5
            // alone, since under any other status the byte is not treated as a live drive number.
            p[ST::bDriveRebuilding.offset] = 7;
        });
        EXPECT_EQ(own(s, "bUnitStatus"), std::to_string(code) + severity[code]) << code;
        EXPECT_EQ(own(s, "bDriveRebuilding"), code == 5 ? "@7" : "") << code;
    }
}

// The two halves feed opposite inputs to the same fields: recognised spare bits against
// unrecognised ones, and a replacement list with and without active spares.
TEST_F(LogicalDriveDecoders, SpareStateMediaCacheAndExpandFailure) {
    Operations::DiagnosticNode s = status([](unsigned char* p) {
        p[ST::bSpareStatus.offset] = 0x0A;
        // The value 5 marks spares 0 and 2 as active, and this selects which entries of the
        // replacement array count. Entry 1 holds drive 9 but its bit is clear, so the result is "0
        // @3" and "2 @4" without a node for it.
        put(p, ST::dwActiveSpareMap.offset, 5, 4);
        p[ST::bSpareToReplaceMap.offset] = 3;
        p[ST::bSpareToReplaceMap.offset + 1] = 9;
        p[ST::bSpareToReplaceMap.offset + 2] = 4;
        // The value 2 leaves bit 0 clear and reads as not ready; a plain nonzero test would turn
        // it into ready.
        p[ST::bMediaExchanged.offset] = 2;
        p[ST::bCacheFailure.offset] = 1;
        p[ST::bExpandFailure.offset] = 0x85;
    });
    EXPECT_EQ(children(s, "bSpareStatus"), Lines({"1 ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILDING WARNING",
                                                   "3 ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_FAILED CRITICAL"}));
    EXPECT_EQ(children(s, "bSpareToReplaceMap"), Lines({"0 @3", "2 @4"}));
    EXPECT_EQ(children(s, "bMediaExchanged"), Lines({"0 ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE"}));
    EXPECT_EQ(children(s, "bCacheFailure"), Lines({"0 ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_TRUE CRITICAL"}));
    EXPECT_EQ(own(s, "bExpandFailure"), "ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR CRITICAL");

    s = status([](unsigned char* p) {
        p[ST::bSpareStatus.offset] = 0xC0;
        // No active spare bit is set this time, so the drive number 3 in entry 0 must not show up
        // as a replacement.
        p[ST::bSpareToReplaceMap.offset] = 3;
        p[ST::bMediaExchanged.offset] = 1;
        p[ST::bExpandFailure.offset] = 1;
    });
    EXPECT_TRUE(children(s, "bSpareStatus").empty());
    EXPECT_TRUE(children(s, "bSpareToReplaceMap").empty());
    EXPECT_EQ(children(s, "bMediaExchanged"), Lines({"0 ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE INFORMATIONAL"}));
    EXPECT_EQ(children(s, "bCacheFailure"), Lines({"0 ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_FALSE"}));
    EXPECT_EQ(own(s, "bExpandFailure"), "ATTR_VALUE_EXPAND_FAILURE_REASON_ANY CRITICAL");
    // An untouched payload has a failure code of 0, which gets the SUCCESS text and no status,
    // while the nonzero codes tried above are CRITICAL.
    EXPECT_EQ(own(status([](unsigned char*) {}), "bExpandFailure"), "ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS");
}

// The first payload sets the bits that have nodes, the second only those above them: 0xE0 is bits
// 5 to 7 of the unit flags and 0xC0 bits 6 and 7 of the encryption flags. The encryption nodes are
// checked by number alone, one for each of the six bits in 0x3F.
TEST_F(LogicalDriveDecoders, StatusFlagBytes) {
    Operations::DiagnosticNode s = status([](unsigned char* p) {
        p[ST::bUnitFlags.offset] = 0x1F;
        p[ST::bEncryptionFlags.offset] = 0x3F;
        p[ST::bRedundantCablingFlags.offset] = 0x07;
    });
    EXPECT_EQ(children(s, "bUnitFlags"),
              Lines({"0 ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_READ_ERROR CRITICAL",
                     "1 ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_WRITE_ERROR CRITICAL",
                     "2 ATTR_VALUE_UNIT_FLAGS_FAILED_DURING_PREVIOUS_POWER_CYCLE WARNING",
                     "3 ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_EXPANSION",
                     "4 ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_REBUILD"}));
    EXPECT_EQ(children(s, "bEncryptionFlags").size(), 6u);
    EXPECT_EQ(children(s, "bRedundantCablingFlags"),
              Lines({"0 ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT",
                     "1 ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY WARNING",
                     "2 ATTR_VALUE_REDUNDANT_CABLING_FLAGS_PATH_REDUNDANCY_CHECK_DISABLED WARNING"}));
    s = status([](unsigned char* p) {
        p[ST::bUnitFlags.offset] = 0xE0;
        p[ST::bEncryptionFlags.offset] = 0xC0;
    });
    EXPECT_TRUE(children(s, "bUnitFlags").empty());
    EXPECT_TRUE(children(s, "bEncryptionFlags").empty());
}

// Failure, spare and path maps list whatever bits are set, member or not, as drive 127 shows. The
// remap counts instead walk the member map: each of the members 0, 1 and 5 gets a node, and a
// nonzero count adds a WARNING.
TEST_F(LogicalDriveDecoders, BigMapsRemapCountsOfMembersAndSparesToReplace) {
    for (unsigned int n : {0u, 1u, 5u})
        member(n);
    Operations::DiagnosticNode s = status([](unsigned char* p) {
        p[ST::pbBigDriveFailureMap.offset] = 0x01;
        p[ST::pbBigDriveFailureMap.offset + 15] = 0x80;
        put(p, ST::pwBigRemapCount.offset + 2 * 1, 3, 2);
        put(p, ST::pwBigRemapCount.offset + 2 * 9, 4, 2);   // not a member
        p[ST::pbBigActiveSpareMap.offset] = 0x08;
        // Entry 3 counts because the active spare map above is 0x08, bit 3. The node is named
        // after the spare and linked to the drive it replaces, hence "3 @7".
        p[ST::pbBigSpareToReplaceMap.offset + 3] = 7;
        p[ST::pbBigRedundantPathFailureMap.offset + 1] = 0x01;
    });
    EXPECT_EQ(children(s, "pbBigDriveFailureMap"), Lines({"0 @0", "127 @127"}));
    EXPECT_EQ(children(s, "pwBigRemapCount"), Lines({"0 @0", "1 WARNING @1", "5 @5"}));
    EXPECT_EQ(children(s, "pbBigActiveSpareMap"), Lines({"3 @3"}));
    EXPECT_EQ(children(s, "pbBigSpareToReplaceMap"), Lines({"3 @7"}));
    EXPECT_EQ(children(s, "pbBigRedundantPathFailureMap"), Lines({"8 @8"}));
    EXPECT_TRUE(children(s, "pbBigReplacementDriveMap").empty());
}

// The 16-bit field governs both associations, and only under unit status 5. With 4 in both fields
// both link to drive 4. With 300 the byte field still holds 4 but gets no link, as that drive
// number does not fit a byte. 65535 stands for no drive, and status 3 suppresses both links.
TEST_F(LogicalDriveDecoders, RebuildAssociationsFollowTheSixteenBitDriveWhileRecovering) {
    const struct {
        unsigned int unit, extended;
        const char* big;
        const char* wide;
    } cases[] = {{5, 4, "@4", "@4"}, {5, 300, "", "@300"}, {5, 65535, "", ""}, {3, 4, "", ""}};
    for (const auto& c : cases) {
        Operations::DiagnosticNode s = status([&](unsigned char* p) {
            p[ST::bUnitStatus.offset] = static_cast<unsigned char>(c.unit);
            p[ST::bBigDriveRebuilding.offset] = 4;
            put(p, ST::wExtendedDriveRebuilding.offset, c.extended, 2);
        });
        EXPECT_EQ(own(s, "bBigDriveRebuilding"), c.big) << c.extended;
        EXPECT_EQ(own(s, "wExtendedDriveRebuilding"), c.wide) << c.extended;
    }
}

// Extended status maps at 2000.. (maps) and 2400.. (word arrays).
void extendedStatus(unsigned char* p) {
    const unsigned int maps[] = {ST::wOffsetToExtendedDriveFailureMap.offset, ST::wOffsetToExtendedReplacementDriveMap.offset,
                                 ST::wOffsetToExtendedActiveSpareMap.offset, ST::wOffsetToExtendedReplacedMarkedOKMap.offset,
                                 ST::wOffsetToExtendedRedundantPathFailureMap.offset};
    // Steps of 40 bytes leave room for the largest map used here, 32 bytes, so no map runs into
    // the next. The word arrays take 2 bytes a drive: at 250 drives they end at 2900 and 3460,
    // clear of each other and within 3584.
    for (unsigned int i = 0; i < 5; ++i)
        put(p, maps[i], 2000 + 40 * i, 2);
    put(p, ST::wOffsetToExtendedSpareToReplaceMap.offset, 2400, 2);
    put(p, ST::wOffsetToExtendedRemapCount.offset, 2960, 2);
    p[2000 + 31] = 0x80;                  // failure: drive 255
    p[2080 + 16] = 0x02;                  // active spare: drive 129
    // This word only counts because the line above sets bit 129 of the extended active spare map,
    // byte 16 times 8 plus bit 1.
    put(p, 2400 + 2 * 129, 300, 2);       // spare 129 replaces drive 300
    put(p, 2960 + 2 * 1, 2, 2);           // remap count of member 1
    put(p, 2960 + 2 * 130, 5, 2);
    put(p, 2960 + 2 * 200, 5, 2);
}

// The same payload is decoded for 128, 240 and 250 drives, so the differences come from the
// controller's limit alone. A map takes one bit a drive, 240 / 8 = 30 bytes, while the word arrays
// show the number of entries, 240.
TEST_F(LogicalDriveDecoders, ExtendedStatusMapsAndArraysBeyond128Drives) {
    member(1);
    EXPECT_EQ(extended(status(extendedStatus, 128), "bExtendedDriveFailureMap"), "");
    Operations::DiagnosticNode s = status(extendedStatus, 240);
    EXPECT_EQ(extended(s, "bExtendedDriveFailureMap"), "BYTE [] 30 2000");
    EXPECT_EQ(extended(s, "bExtendedReplacementDriveMap"), "BYTE [] 30 2040");
    EXPECT_EQ(extended(s, "bExtendedActiveSpareMap"), "BYTE [] 30 2080");
    EXPECT_EQ(extended(s, "bExtendedReplacedMarkedOKMap"), "BYTE [] 30 2120");
    EXPECT_EQ(extended(s, "wExtendedSpareToReplaceMap"), "WORD [] 240 2400");
    EXPECT_EQ(extended(s, "wExtendedRemapCount"), "WORD [] 240 2960");
    EXPECT_EQ(extended(s, "bExtendedRedundantPathFailureMap"), "BYTE [] 30 2160");
    EXPECT_EQ(children(s, "bExtendedActiveSpareMap"), Lines({"129 @129"}));
    EXPECT_EQ(children(s, "wExtendedSpareToReplaceMap"), Lines({"129 @300"}));
    // Entries from 128 on never count: the members hold drives 0 to 127.
    EXPECT_EQ(children(s, "wExtendedRemapCount"), Lines({"1 WARNING @1"}));
    // 250 drives: 32-byte maps whose positions up to 255 are walked.
    s = status(extendedStatus, 250);
    EXPECT_EQ(extended(s, "bExtendedDriveFailureMap"), "BYTE [] 32 2000");
    EXPECT_EQ(children(s, "bExtendedDriveFailureMap"), Lines({"255 @255"}));
}

TEST_F(LogicalDriveDecoders, ExtendedStatusWindowsPastThePayloadAreLeftOut) {
    Operations::DiagnosticNode s = status(
        [](unsigned char* p) {
            // The common offsets must be written first, because the two puts that follow replace a
            // pair of them; in the reverse order the good values would win.
            extendedStatus(p);
            put(p, ST::wOffsetToExtendedDriveFailureMap.offset, 3570, 2);   // 3570 + 30 > 3584
            put(p, ST::wOffsetToExtendedRemapCount.offset, 3200, 2);        // 3200 + 480 > 3584
        },
        240);
    EXPECT_EQ(extended(s, "bExtendedDriveFailureMap"), "");
    EXPECT_EQ(extended(s, "wExtendedRemapCount"), "");
    EXPECT_EQ(extended(s, "bExtendedReplacementDriveMap"), "BYTE [] 30 2040");
    EXPECT_EQ(extended(s, "wExtendedSpareToReplaceMap"), "WORD [] 240 2400");
}

// An offset word of 0 points into the structure's fixed head, where no map
// can lie: the head's bytes are never read as drive links.
TEST_F(LogicalDriveDecoders, ExtendedStatusWindowsAtOffsetZeroLinkNoDriveRatherThanReadingTheHead) {
    // With drive 0 a member and 240 drives on the controller, the extended decodes have something
    // to show, so the empty results below come from the zero offsets and not from a missing
    // precondition.
    member(0);
    Operations::DiagnosticNode s = status([](unsigned char* p) { p[ST::bUnitStatus.offset] = 0x05; }, 240);
    // The bit maps are checked through their children, which are empty for a member left out as
    // well as for one without links. The two word arrays must be absent as members altogether.
    for (const char* map : {"bExtendedDriveFailureMap", "bExtendedReplacementDriveMap", "bExtendedActiveSpareMap",
                            "bExtendedReplacedMarkedOKMap", "bExtendedRedundantPathFailureMap"})
        EXPECT_EQ(children(s, map), Lines({})) << map;
    EXPECT_EQ(extended(s, "wExtendedSpareToReplaceMap"), "");
    EXPECT_EQ(extended(s, "wExtendedRemapCount"), "");
}

// Drives are walked through the member map, so 0, 1 and 5 appear and word 130 does not. The
// partner itself need not be a member: drive 5 points at drive 2, which is not in the map.
TEST_F(LogicalDriveDecoders, MirrorPairsOfRaid1AndGroupsOfOtherLevels) {
    for (unsigned int n : {0u, 1u, 5u})
        member(n);
    auto words = [](unsigned char* p) {
        put(p, MP::pwPairedDrive.offset, 1, 2);
        put(p, MP::pwPairedDrive.offset + 2, 0, 2);
        // Byte 10 is word 5, the entry of member 5.
        put(p, MP::pwPairedDrive.offset + 10, 2, 2);
        put(p, MP::pwPairedDrive.offset + 2 * 130, 9, 2);   // drive 130 is never walked
    };
    EXPECT_EQ(children(pairs(Interface::StorageMod::LogicalDrive::ATTR_VALUE_RAID_1, words), "pwPairedDrive"),
              Lines({"0 partner@1 @0", "1 partner@0 @1", "5 partner@2 @5"}));
    // For these levels the same word is shown as a plain number instead of a link to a partner
    // drive, so word 0 reads "0 1 @0" and not "0 partner@1 @0".
    for (const char* grouped : {Interface::StorageMod::LogicalDrive::ATTR_VALUE_RAID_50,
                                Interface::StorageMod::LogicalDrive::ATTR_VALUE_RAID_1ZUR})
        EXPECT_EQ(children(pairs(grouped, words), "pwPairedDrive"), Lines({"0 1 @0", "1 0 @1", "5 2 @5"})) << grouped;
}

// The extended array depends on three things: the drives-per-unit word must exceed 512, the window
// must fit the payload, and the controller's drive count decides which array supplies the
// partners.
TEST_F(LogicalDriveDecoders, ExtendedPartnersAboveTheDrivesPerUnitGate) {
    member(0);
    member(1);
    auto withGate = [](unsigned int gate, unsigned int offset) {
        return [=](unsigned char* p) {
            put(p, MP::pwPairedDrive.offset, 1, 2);
            put(p, MP::wMaximumPhysicalDrivesPerLogicalUnit.offset, gate, 2);
            put(p, MP::wOffsetToExtendedPairedDrive.offset, offset, 2);
            put(p, 600, 7, 2);   // extended word 0
        };
    };
    const char* raid50 = Interface::StorageMod::LogicalDrive::ATTR_VALUE_RAID_50;
    EXPECT_EQ(extended(pairs(raid50, withGate(512, 600), 256), "wExtendedPairedDrive"), "");
    Operations::DiagnosticNode s = pairs(raid50, withGate(513, 600), 256);
    EXPECT_EQ(extended(s, "wExtendedPairedDrive"), "WORD [] 256 600");
    // The basic array says 1 for drive 0 and the extended one 7, which tells the two sources
    // apart. Word 1 at 602 was never written, so drive 1 gets partner 0. Even for RAID 50 these
    // entries are links, unlike those of the basic member.
    EXPECT_EQ(children(s, "wExtendedPairedDrive"), Lines({"0 partner@7 @0", "1 partner@0 @1"}));
    // Up to 128 drives the basic array stands in, the offset word still shown.
    s = pairs(raid50, withGate(513, 600), 128);
    EXPECT_EQ(extended(s, "wExtendedPairedDrive"), "WORD [] 256 600");
    EXPECT_EQ(children(s, "wExtendedPairedDrive"), Lines({"0 partner@1 @0", "1 partner@0 @1"}));
    // A window past the bytes received is left out.
    EXPECT_EQ(extended(pairs(raid50, withGate(513, 1200), 256), "wExtendedPairedDrive"), "");
}

// Triple mirrors have no pairs although they are mirrors, and the empty text, which is what an
// unrecognised fault tolerance mode yields, counts as no pairs too.
TEST_F(LogicalDriveDecoders, OnlyMirroredAndGroupedLevelsHavePairs) {
    namespace SLD = Interface::StorageMod::LogicalDrive;
    for (const char* raid : {SLD::ATTR_VALUE_RAID_1, SLD::ATTR_VALUE_RAID_10, SLD::ATTR_VALUE_RAID_1ZUR,
                             SLD::ATTR_VALUE_RAID_10ZUR, SLD::ATTR_VALUE_RAID_50, SLD::ATTR_VALUE_RAID_60})
        EXPECT_TRUE(LDD::hasMirrorPairs(raid)) << raid;
    for (const char* raid : {SLD::ATTR_VALUE_RAID_5, SLD::ATTR_VALUE_RAID_6, SLD::ATTR_VALUE_RAID_1TRIPLE, ""})
        EXPECT_FALSE(LDD::hasMirrorPairs(raid)) << raid;
}

} // namespace
