// Each decoded subpage on the simulated host, one table per subpage: the
// subpages of the answer, the members that get entries behind their length
// gates, and a member's last entries as the printer shows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/diagnostics/features/FeaturePageFixture.h"

namespace {

using namespace FeaturePageFixture;

// Drives the controller's feature page decoding through tables of cases, one test per subpage or
// related pair of subpages. For each row, the inherited run() replaces the FP-CASE controller's
// subpages, reads them into a fresh root, and compares the whole tree's Summary() and, where a
// member is named, the tail of its entries. The summary's counts cover the entries that the tail
// leaves out, so the two must be changed together. Rows share no pages, and a failed expectation
// does not stop the rows after it.
class FeatureSubpages : public SubpageCases {};

// Name half of the META_VALUE pair, shared by the members whose entries print it. E() passes it
// through shortName(), so the expected lines hold the shortened form. Members that print another
// name declare their own constant in the test.
const char* const F = "ATTR_NAME_FLAG";

// Shows the counting rule the other tables build on: a named bit gets an entry whether set or
// clear, an unnamed bit usually only when set. For 0x41, bits 0 and 6 are set, so bits 0 to 4 give
// five entries and bit 6 an unknown one, six in all. For 0xFF the count is 5 + 3 = 8, of which the
// last four are compared.
TEST_F(FeatureSubpages, Cache) {
    // A std::string rather than a char pointer, because the rows append the member counts to it
    // with +.
    const std::string S = "SENSE_FEATURE_PAGE_1_CACHE_SUBPAGE_1";
    // Page 15 has no decoder, so the first row expects an empty summary. A subpage of length 0 is
    // different: its structure is still added, but the byte 0xFF behind it gets no entries.
    run({{"absent", {P(15, 1, "FF")}, {}, nullptr, {}},
         {"length 0", {P(1, 1, "FF", 0)}, {S}, nullptr, {}},
         {"0x41", {P(1, 1, "41")}, {S + " bFlags=6"}, "bFlags",
          {E(0, 1, F, "ATTR_VALUE_FLAG_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE"),
           E(1, 0, F, "ATTR_VALUE_FLAG_SPLITCACHE_CONFIGURATION_NOT_SUPPORTED"),
           E(2, 0, F, "ATTR_VALUE_FLAG_CACHE_OPERATIONS_NOT_SUPPORTED"),
           E(3, 0, F, "ATTR_VALUE_FLAG_WRITE_CACHE_BYPASS_THRESHOLD_NOT_SUPPORTED"),
           E(4, 0, F, "ATTR_VALUE_FLAG_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_NOT_SUPPORTED"), U(6)}},
         {"0xFF", {P(1, 1, "FF")}, {S + " bFlags=8"}, "bFlags",
          {E(4, 1, F, "ATTR_VALUE_FLAG_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED"), U(5), U(6), U(7)}}});
}

// All eight bits of bFlags are named here, so its count stays 8 for 0x00 and 0xFF alike. Only the
// line sizes can show unknown bits: 0x18 sets bits 3 and 4, which adds two entries to the three
// named ones.
TEST_F(FeatureSubpages, LUCache) {
    const std::string S = "SENSE_FEATURE_PAGE_1_CACHE_SUBPAGE_2_LU_CACHE";
    const char* L = "ATTR_NAME_SSD_CACHE_LINE_SIZE";
    // bFlags, an undecoded byte, the version, four sizes, the line sizes.
    const auto page = [](const std::string& flags, const std::string& lines, int length) {
        // The bytes add up to 1 + 2 + 16 + 1 = 20, which puts the line sizes at offset 19. A
        // length of 20 is therefore the smallest that covers them. The hex always holds all 20
        // bytes, so a shorter length tests the gate and not missing data.
        return P(1, 2, flags + "0007" + std::string(32, '9') + lines, length);
    };
    // The first row expects subpage 1's structure alone: an absent subpage 2 leaves no empty
    // composite behind. In the length 19 row the line sizes byte is 0xFF, so decoding it by
    // mistake would show up in the summary.
    run({{"only subpage 1", {P(1, 1, "00")}, {"SENSE_FEATURE_PAGE_1_CACHE_SUBPAGE_1 bFlags=5"}, nullptr, {}},
         {"length 0", {page("FF", "FF", 0)}, {S}, nullptr, {}},
         {"length 19: the line sizes lie past it", {page("FF", "FF", 19)}, {S + " bFlags=8"}, "bFlags",
          {E(6, 1, F, "ATTR_VALUE_FLAG_SSD_CACHING_MAX_MIN_STRIP_REPORTING_SUPPORTED"),
           E(7, 1, F, "ATTR_VALUE_FLAG_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED")}},
         {"line sizes 0x18", {page("00", "18", 20)}, {S + " bFlags=8 bSupportedCacheLineSizes=5"},
          "bSupportedCacheLineSizes",
          {E(0, 0, L, "ATTR_VALUE_SSD_CACHE_LINE_SIZE_64_KB_NOT_SUPPORTED"),
           E(1, 0, L, "ATTR_VALUE_SSD_CACHE_LINE_SIZE_128_KB_NOT_SUPPORTED"),
           E(2, 0, L, "ATTR_VALUE_SSD_CACHE_LINE_SIZE_256_KB_NOT_SUPPORTED"), U(3), U(4)}},
         {"line sizes 0x01", {page("00", "01", 20)}, {S + " bFlags=8 bSupportedCacheLineSizes=3"},
          "bSupportedCacheLineSizes",
          {E(0, 1, L, "ATTR_VALUE_SSD_CACHE_LINE_SIZE_64_KB_SUPPORTED"),
           E(1, 0, L, "ATTR_VALUE_SSD_CACHE_LINE_SIZE_128_KB_NOT_SUPPORTED"),
           E(2, 0, L, "ATTR_VALUE_SSD_CACHE_LINE_SIZE_256_KB_NOT_SUPPORTED")}},
         {"flags clear", {page("00", "00", 20)}, {S + " bFlags=8 bSupportedCacheLineSizes=3"}, "bFlags",
          {E(0, 0, F, "ATTR_VALUE_FLAG_SSD_CACHING_RAID_0_NOT_SUPPORTED"),
           E(1, 0, F, "ATTR_VALUE_FLAG_SSD_CACHING_RAID_1_AND_10_NOT_SUPPORTED"),
           E(2, 0, F, "ATTR_VALUE_FLAG_SSD_CACHING_RAID_5_AND_50_NOT_SUPPORTED"),
           E(3, 0, F, "ATTR_VALUE_FLAG_SSD_CACHING_RAID_6_AND_60_NOT_SUPPORTED"),
           E(4, 0, F, "ATTR_VALUE_FLAG_SSD_CACHING_RAID_5_WRITEBACK_NOT_SUPPORTED"),
           E(5, 0, F, "ATTR_VALUE_FLAG_SSD_CACHING_NOT_SUPPORTED"),
           E(6, 0, F, "ATTR_VALUE_FLAG_SSD_CACHING_MAX_MIN_STRIP_REPORTING_NOT_SUPPORTED"),
           E(7, 0, F, "ATTR_VALUE_FLAG_SSD_CACHING_CONFIG_CACHE_LINE_NOT_SUPPORTED")}}});
}

// The payload is bFlags, bFlags2, the spares byte, a byte without entries, then the RAID level
// double word at offset 4, low byte first. The bytes 01 05 00 00 thus read as 0x00000501, which
// sets bits 0, 8 and 10; 00 08 00 80 read as 0x80000800, bits 11 and 31. The eleven named levels
// are bits 0 to 10, so that last value gives 11 + 2 = 13 entries.
TEST_F(FeatureSubpages, RAID) {
    const std::string S = "SENSE_FEATURE_PAGE_2_RAID_SUB_PAGE_1";
    const char* R = "ATTR_NAME_RAID_LEVEL_SUPPORT_MAP";
    const char* Sp = "ATTR_NAME_FLAG_FOR_SPARES";
    // The first three rows and the length 5 row step the length over the member offsets, so each
    // expects one more member than the one before. Bit 1 of the spares byte stays silent even when
    // set, which is why 0xFF gives seven entries there and not eight.
    run({{"length 1", {P(2, 1, "80FF020001050000", 1)}, {S + " bFlags=8"}, "bFlags",
          {E(6, 0, F, "ATTR_VALUE_FLAG_SPLIT_MIRROR_NOT_SUPPORTED"),
           E(7, 1, F, "ATTR_VALUE_FLAG_ONLINE_SPLIT_MIRROR_SUPPORTED")}},
         {"length 2", {P(2, 1, "80FF020001050000", 2)}, {S + " bFlags=8 bFlags2=8"}, "bFlags2",
          {E(7, 1, "ATTR_NAME_FLAG2", "ATTR_VALUE_FLAG2_RAID_1_1N_10_WITH_MIX_DRIVE_TYPES_SUPPORTED")}},
         {"length 4: spares 0x02, bit 1 has no entry", {P(2, 1, "80FF020001050000", 4)},
          {S + " bFlags=8 bFlags2=8 bFlagsForSpares=2"}, "bFlagsForSpares",
          {E(0, 0, Sp, "ATTR_VALUE_FLAG_FOR_SPARES_ROAMING_SPARES_NOT_SUPPORTED"),
           E(2, 0, Sp, "ATTR_VALUE_FLAG_FOR_SPARES_PREDICTIVE_SPARE_REBUILD_NOT_SUPPORTED")}},
         {"spares 0xFF", {P(2, 1, "0000FF0000000000")}, {S + " bFlags=8 bFlags2=8 bFlagsForSpares=7 dwRAIDLevelSupportBitmap=11"},
          "bFlagsForSpares",
          {E(0, 1, Sp, "ATTR_VALUE_FLAG_FOR_SPARES_ROAMING_SPARES_SUPPORTED"),
           E(2, 1, Sp, "ATTR_VALUE_FLAG_FOR_SPARES_PREDICTIVE_SPARE_REBUILD_SUPPORTED"), U(3), U(4), U(5), U(6), U(7)}},
         // The double word's gate looks at its first byte only: its other
         // bytes are read although the length does not count them.
         {"length 5: bits 0, 8 and 10", {P(2, 1, "0000000001050000", 5)},
          {S + " bFlags=8 bFlags2=8 bFlagsForSpares=2 dwRAIDLevelSupportBitmap=11"}, "dwRAIDLevelSupportBitmap",
          {E(0, 1, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_0_SUPPORTED"),
           E(1, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_1_NOT_SUPPORTED"),
           E(2, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_4_NOT_SUPPORTED"),
           E(3, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_5_NOT_SUPPORTED"),
           E(4, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_6_NOT_SUPPORTED"),
           E(5, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_51_NOT_SUPPORTED"),
           E(6, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_40_NOT_SUPPORTED"),
           E(7, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_50_NOT_SUPPORTED"),
           E(8, 1, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_60_SUPPORTED"),
           E(9, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_RAID_10_NOT_SUPPORTED"),
           E(10, 1, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_N_WAY_MIRRORING_SUPPORTED")}},
         {"bits 11 and 31", {P(2, 1, "0000000000080080")},
          {S + " bFlags=8 bFlags2=8 bFlagsForSpares=2 dwRAIDLevelSupportBitmap=13"}, "dwRAIDLevelSupportBitmap",
          {E(10, 0, R, "ATTR_VALUE_RAID_LEVEL_SUPPORT_MAP_N_WAY_MIRRORING_NOT_SUPPORTED"), U(11), U(31)}}});
}

// Both halves of the key must match: subpage 2 of page 3 adds nothing, although page 3 has a
// decoder for subpage 1. With one named bit, 0x00 gives a single entry, while 0xFE gives that
// entry for the clear bit 0 plus seven unknown ones.
TEST_F(FeatureSubpages, Backup) {
    const std::string S = "SENSE_FEATURE_PAGE_3_BACKUP_SUB_PAGE_1";
    run({{"absent", {P(15, 1, "01")}, {}, nullptr, {}},
         {"subpage 2 of page 3", {P(3, 2, "01")}, {}, nullptr, {}},
         {"length 0", {P(3, 1, "FF", 0)}, {S}, nullptr, {}},
         {"0x00", {P(3, 1, "00")}, {S + " bFlags=1"}, "bFlags",
          {E(0, 0, F, "ATTR_VALUE_FLAG_NO_BATTERY_WRITE_CACHE_NOT_SUPPORTED")}},
         {"0xFE", {P(3, 1, "FE")}, {S + " bFlags=8"}, "bFlags",
          {E(0, 0, F, "ATTR_VALUE_FLAG_NO_BATTERY_WRITE_CACHE_NOT_SUPPORTED"), U(1), U(2), U(3), U(4), U(5), U(6),
           U(7)}}});
}

// In 80F000FE the members with entries are bytes 0, 1 and 3; byte 2 adds none, so length 3 shows
// the same members as length 2 would need to cover. bMonitoringFlags has four named bits: 0xF0
// gives 4 + 4 = 8 entries, 0x0F just 4. bFlags2 has one, so 0xFE gives 1 + 7 = 8.
TEST_F(FeatureSubpages, Background) {
    const std::string S = "SENSE_FEATURE_PAGE_4_BACKGROUND_SUB_PAGE_1";
    const char* M = "ATTR_NAME_MONITORING_FLAG";
    // The last row states a length of 500 for four bytes of hex. A length larger than the members
    // need opens all the gates and adds no further entries.
    run({{"length 1", {P(4, 1, "80F000FE", 1)}, {S + " bFlags1=8"}, "bFlags1",
          {E(6, 0, "ATTR_NAME_FLAG1", "ATTR_VALUE_FLAG1_RESYNC_ROLLBACK_NOT_SUPPORTED"),
           E(7, 1, "ATTR_NAME_FLAG1", "ATTR_VALUE_FLAG1_PHYSICAL_DRIVE_ERASE_SUPPORTED")}},
         {"length 3", {P(4, 1, "80F000FE", 3)}, {S + " bFlags1=8 bMonitoringFlags=8"}, "bMonitoringFlags",
          {E(0, 0, M, "ATTR_VALUE_MONITORING_FLAG_PERIODIC_SAMPLING_NOT_SUPPORTED"),
           E(1, 0, M, "ATTR_VALUE_MONITORING_FLAG_BMIC_SENSOR_NOT_SUPPORTED"),
           E(2, 0, M, "ATTR_VALUE_MONITORING_FLAG_PERIODIC_TIMERS_DETAIL_NOT_SUPPORTED"),
           E(3, 0, M, "ATTR_VALUE_MONITORING_FLAG_PERIODIC_TIMERS_CONFIGURATION_NOT_SUPPORTED"), U(4), U(5), U(6),
           U(7)}},
         {"length 4", {P(4, 1, "80F000FE", 4)}, {S + " bFlags1=8 bMonitoringFlags=8 bFlags2=8"}, "bFlags2",
          {E(0, 0, "ATTR_NAME_FLAG2", "ATTR_VALUE_LICENSE_FLAG2_ALL_RAID_RPI_NOT_SUPPORTED"), U(1), U(2), U(3), U(4),
           U(5), U(6), U(7)}},
         {"0x01 in bFlags2", {P(4, 1, "000F0001", 500)}, {S + " bFlags1=8 bMonitoringFlags=4 bFlags2=1"}, "bFlags2",
          {E(0, 1, "ATTR_NAME_FLAG2", "ATTR_VALUE_LICENSE_FLAG2_ALL_RAID_RPI_SUPPORTED")}}});
}

// Three bits are named in both support bytes. The bytes behind the stated length are 0xFF, so a
// gate that opened too early would change the counts. In 0008FF the third byte is inside the
// length and still has to stay without entries, while 0x08 in the second gives 3 + 1 = 4.
TEST_F(FeatureSubpages, BackgroundErase) {
    const std::string S = "SENSE_FEATURE_PAGE_4_BACKGROUND_SUB_PAGE_2_ERASE";
    const char* W = "ATTR_NAME_WRITE_ERASE_SUPPORT";
    const char* Z = "ATTR_NAME_SANITIZE_ERASE_SUPPORT";
    run({{"length 0", {P(4, 2, "FFFFFF", 0)}, {S}, nullptr, {}},
         {"length 1: write erase 0x05", {P(4, 2, "05FFFF", 1)}, {S + " bWriteEraseSupport=3"}, "bWriteEraseSupport",
          {E(0, 1, W, "ATTR_VALUE_WRITE_ERASE_SUPPORT_PHYSICAL_DRIVE_ERASE_ON_RAID_CONNECTOR_SUPPORTED"),
           E(1, 0, W, "ATTR_VALUE_WRITE_ERASE_SUPPORT_PHYSICAL_DRIVE_ERASE_ON_HBA_CONNECTOR_NOT_SUPPORTED"),
           E(2, 1, W, "ATTR_VALUE_WRITE_ERASE_SUPPORT_PHYSICAL_DRIVE_ERASE_ON_MIXED_CONNECTOR_SUPPORTED")}},
         {"length 3: sanitize 0x08, the lock byte is left alone", {P(4, 2, "0008FF")},
          {S + " bWriteEraseSupport=3 bSanitizeEraseSupport=4"}, "bSanitizeEraseSupport",
          {E(0, 0, Z, "ATTR_VALUE_SANITIZE_ERASE_SUPPORT_SANITIZE_ERASE_ON_RAID_CONNECTOR_NOT_SUPPORTED"),
           E(1, 0, Z, "ATTR_VALUE_SANITIZE_ERASE_SUPPORT_SANITIZE_ERASE_ON_HBA_CONNECTOR_NOT_SUPPORTED"),
           E(2, 0, Z, "ATTR_VALUE_SANITIZE_ERASE_SUPPORT_SANITIZE_ERASE_ON_MIXED_CONNECTOR_NOT_SUPPORTED"), U(3)}}});
}

// The rate bitmap does not follow the usual gate: it sits at offset 3 but appears as soon as the
// length reaches 2. Its named bits are 2, 3 and 4, so 0x1C sets exactly those. Its unknown bits
// also differ: 0x03 lists bits 0 and 1 after the named ones, out of numeric order, and 0xE0 adds
// nothing. A decoder that walked all eight bits in order would break these rows.
TEST_F(FeatureSubpages, Connectivity) {
    const std::string S = "SENSE_FEATURE_PAGE_5_CONNECTIVITY_SUB_PAGE_1";
    const char* H = "ATTR_NAME_MAX_PHY_RATE_SUPPORT_MAP";
    run({{"length 1", {P(5, 1, "FFF0FF1C", 1)}, {S + " bFlags=8"}, "bFlags",
          {E(7, 1, F, "ATTR_VALUE_FLAG_SAT_PASS_THROUGH_WRITE_SUPPORTED")}},
         // The rate bitmap, the fourth byte, is decoded with the second.
         {"length 2", {P(5, 1, "FFF0FF1C", 2)}, {S + " bFlags=8 bFlags2=8 bSupportedHighRateBitmap=3"},
          "bSupportedHighRateBitmap",
          {E(2, 1, H, "ATTR_VALUE_MAX_PHY_RATE_SUPPORT_MAP_6_GBPS_SUPPORTED"),
           E(3, 1, H, "ATTR_VALUE_MAX_PHY_RATE_SUPPORT_MAP_12_GBPS_SUPPORTED"),
           E(4, 1, H, "ATTR_VALUE_MAX_PHY_RATE_SUPPORT_MAP_24_GBPS_SUPPORTED")}},
         {"bFlags2 0xF0", {P(5, 1, "00F00000")}, {S + " bFlags=8 bFlags2=8 bSupportedHighRateBitmap=3"}, "bFlags2",
          {E(3, 0, "ATTR_NAME_FLAG2", "ATTR_VALUE_FLAG2_CONTROLLER_GLOBAL_SEP_UNMASK_NOT_SUPPORTED"), U(4), U(5),
           U(6), U(7)}},
         {"rates 0x03: the unknown positions after the named ones", {P(5, 1, "00000003")},
          {S + " bFlags=8 bFlags2=4 bSupportedHighRateBitmap=5"}, "bSupportedHighRateBitmap",
          {E(2, 0, H, "ATTR_VALUE_MAX_PHY_RATE_SUPPORT_MAP_6_GBPS_NOT_SUPPORTED"),
           E(3, 0, H, "ATTR_VALUE_MAX_PHY_RATE_SUPPORT_MAP_12_GBPS_NOT_SUPPORTED"),
           E(4, 0, H, "ATTR_VALUE_MAX_PHY_RATE_SUPPORT_MAP_24_GBPS_NOT_SUPPORTED"), U(0), U(1)}},
         {"rates 0xE0: bits 5 to 7 get no entry", {P(5, 1, "000000E0")},
          {S + " bFlags=8 bFlags2=4 bSupportedHighRateBitmap=3"}, nullptr, {}}});
}

// Three adjacent flag bytes, each opened by one more byte of length. The third has two named bits,
// so 0x06 gives a clear bit 0, a set bit 1 and an unknown bit 2. The earlier bytes keep their
// eight entries as the length grows.
TEST_F(FeatureSubpages, Drive) {
    const std::string S = "SENSE_FEATURE_PAGE_6_DRIVE_SUB_PAGE_1";
    const char* D = "ATTR_NAME_FLAG3";
    run({{"length 1", {P(6, 1, "80FF06", 1)}, {S + " bFlags1=8"}, "bFlags1",
          {E(7, 1, "ATTR_NAME_FLAG1", "ATTR_VALUE_FLAG1_DEFERRED_CODE_LOAD_DRIVE_FW_UPDATES_SUPPORTED")}},
         {"length 2", {P(6, 1, "80FF06", 2)}, {S + " bFlags1=8 bFlags2=8"}, "bFlags2",
          {E(7, 1, "ATTR_NAME_FLAG2", "ATTR_VALUE_FLAG2_EXTENDED_DRIVE_DATA_SUPPORTED")}},
         {"length 3: bFlags3 0x06", {P(6, 1, "80FF06")}, {S + " bFlags1=8 bFlags2=8 bFlags3=3"}, "bFlags3",
          {E(0, 0, D, "ATTR_VALUE_VENDOR_FLAG3_DRIVE_AND_CARRIER_AUTHENTICATION_NOT_SUPPORTED"),
           E(1, 1, D, "ATTR_VALUE_VENDOR_FLAG3_DWC_UNCHANGED_SUPPORTED"), U(2)}}});
}

// Bits 0 to 6 are named, which leaves bit 7 as the sole unknown position. 0x05 therefore gives
// seven entries, all compared, and 0x80 gives eight, with the seven named bits clear.
TEST_F(FeatureSubpages, Encryption) {
    const std::string S = "SENSE_FEATURE_PAGE_7_ENCRYPTION_SUB_PAGE_1";
    const char* N = "ATTR_NAME_FLAG1";
    run({{"length 0", {P(7, 1, "FF", 0)}, {S}, nullptr, {}},
         {"0x05", {P(7, 1, "05")}, {S + " bFlags1=7"}, "bFlags1",
          {E(0, 1, N, "ATTR_VALUE_FLAG1_ENCRYPTION_SUPPORTED"),
           E(1, 0, N, "ATTR_VALUE_FLAG1_ENCRYPTION_KEY_MANAGER_MODE_CONVERSION_NOT_SUPPORTED"),
           E(2, 1, N, "ATTR_VALUE_FLAG1_ENCRYPTION_AND_SSD_PATHORA_MIXING_SUPPORTED"),
           E(3, 0, N, "ATTR_VALUE_FLAG1_ENCRYPTION_AND_CACHORA_MIXING_NOT_SUPPORTED"),
           E(4, 0, N, "ATTR_VALUE_FLAG1_ENCRYPTION_DYNAMIC_ROLES_AND_SERVICES_NOT_SUPPORTED"),
           E(5, 0, N, "ATTR_VALUE_FLAG1_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_NOT_SUPPORTED"),
           E(6, 0, N, "ATTR_VALUE_FLAG1_ENCRYPTION_FEATURE_DISABLEMENT_NOT_SUPPORTED")}},
         {"0x80", {P(7, 1, "80")}, {S + " bFlags1=8"}, "bFlags1",
          {E(6, 0, N, "ATTR_VALUE_FLAG1_ENCRYPTION_FEATURE_DISABLEMENT_NOT_SUPPORTED"), U(7)}}});
}

// Subpage 2 is shown only when the answer also holds subpage 1. Presence is enough: a subpage 1 of
// length 0 still lets subpage 2 be decoded. The output keeps subpage 1 first even when the buffer
// has them the other way round.
TEST_F(FeatureSubpages, IO) {
    const std::string S1 = "SENSE_FEATURE_PAGE_8_IO_SUB_PAGE_1";
    const std::string S2 = "SENSE_FEATURE_PAGE_8_IO_SUB_PAGE_2";
    // 0x10 sets just bit 4, which has no name and is not reported as unknown either. The five
    // entries are bits 0 to 3 and 5, all clear.
    const Sim::FeaturePage io = P(8, 1, "10");
    // Ten bytes, of which the first four are the support members: 0x05, 0xF0, 0xFF and 0xFF. Each
    // has four named bits, so the first gives 4 entries and the others 8. The six bytes after them
    // add none, even at the full length of 10.
    const auto aio = [](int length) { return P(8, 2, "05F0FFFF" + std::string(12, 'F'), length); };
    run({{"subpage 2 without subpage 1", {aio(10)}, {}, nullptr, {}},
         {"subpage 1 alone, bit 4 has no entry", {io}, {S1 + " bFlags=5"}, "bFlags",
          {E(0, 0, F, "ATTR_VALUE_FLAG_FLEXIBLE_LATENCY_SCHEDULER_NOT_SUPPORTED"),
           E(1, 0, F, "ATTR_VALUE_FLAG_IO_BYPASS_NOT_SUPPORTED"),
           E(2, 0, F, "ATTR_VALUE_FLAG_WRITE_VERIFY_SWITCH_NOT_SUPPORTED"),
           E(3, 0, F, "ATTR_VALUE_FLAG_IO_ACCEL_ADVANCED_WRITES_NOT_SUPPORTED"),
           E(5, 0, F, "ATTR_VALUE_FLAG_CBE_ON_NVME_NOT_SUPPORTED")}},
         {"bFlags 0xFF", {P(8, 1, "FF")}, {S1 + " bFlags=7"}, "bFlags",
          {E(5, 1, F, "ATTR_VALUE_FLAG_CBE_ON_NVME_SUPPORTED"), U(6), U(7)}},
         {"subpage 1 empty, subpage 2 first in the buffer", {aio(10), P(8, 1, "FF", 0)},
          {S1, S2 + " bFWAIOReadSupport=4 bDriverAIOReadSupport=8 bFWAIOWriteSupport=8 bDriverAIOWriteSupport=8"},
          "bFWAIOReadSupport",
          {E(0, 1, F, "ATTR_VALUE_FLAG_RAID_0_SUPPORTED"), E(1, 0, F, "ATTR_VALUE_FLAG_RAID_1_10_1N_NOT_SUPPORTED"),
           E(2, 1, F, "ATTR_VALUE_FLAG_RAID_5_50_SUPPORTED"), E(3, 0, F, "ATTR_VALUE_FLAG_RAID_6_60_NOT_SUPPORTED")}},
         {"driver reads 0xF0", {io, aio(2)}, {S1 + " bFlags=5", S2 + " bFWAIOReadSupport=4 bDriverAIOReadSupport=8"},
          "bDriverAIOReadSupport",
          {E(0, 0, F, "ATTR_VALUE_FLAG_RAID_0_NOT_SUPPORTED"), E(1, 0, F, "ATTR_VALUE_FLAG_RAID_1_10_1N_NOT_SUPPORTED"),
           E(2, 0, F, "ATTR_VALUE_FLAG_RAID_5_50_NOT_SUPPORTED"), E(3, 0, F, "ATTR_VALUE_FLAG_RAID_6_60_NOT_SUPPORTED"),
           U(4), U(5), U(6), U(7)}},
         {"subpage 2 length 1", {io, aio(1)}, {S1 + " bFlags=5", S2 + " bFWAIOReadSupport=4"}, nullptr, {}},
         {"subpage 2 length 3", {io, aio(3)},
          {S1 + " bFlags=5", S2 + " bFWAIOReadSupport=4 bDriverAIOReadSupport=8 bFWAIOWriteSupport=8"}, nullptr, {}},
         {"subpage 2 length 0", {io, aio(0)}, {S1 + " bFlags=5", S2}, nullptr, {}}});
}

// Each member has its own rule for low and high bits. The mode byte names bits 0 to 2, so 0x18
// gives 3 + 2 = 5 entries. The sub-command byte names bit 3 alone and ignores bits 0 to 2, so 0x07
// gives one entry for the clear bit 3, and 0xFF gives 1 + 4 = 5.
TEST_F(FeatureSubpages, PowerManagement) {
    const std::string S = "SENSE_FEATURE_PAGE_9_POWER_MANAGEMENT_SUB_PAGE_1";
    const char* W = "ATTR_NAME_POWER_MODE_SUPPORT_MAP";
    const char* V = "ATTR_NAME_SURVIVAL_MODE_FLAG";
    // The bytes 18 01 07 stay the same in the first three rows while the length grows from 1 to 3,
    // so a changed summary comes from the length gates and not from the data.
    run({{"length 1: modes 0x18", {P(9, 1, "180107", 1)}, {S + " bPowerModeSupportBitmap=5"},
          "bPowerModeSupportBitmap",
          {E(0, 0, W, "ATTR_VALUE_POWER_MODE_SUPPORT_MAP_MAX_PERFORMANCE_NOT_SUPPORTED"),
           E(1, 0, W, "ATTR_VALUE_POWER_MODE_SUPPORT_MAP_MIN_POWER_NOT_SUPPORTED"),
           E(2, 0, W, "ATTR_VALUE_POWER_MODE_SUPPORT_MAP_BALANCED_NOT_SUPPORTED"), U(3), U(4)}},
         {"length 2: survival 0x01", {P(9, 1, "180107", 2)},
          {S + " bPowerModeSupportBitmap=5 bSurvivalModeFlag=3"}, "bSurvivalModeFlag",
          {E(0, 1, V, "ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_SUPPORTED"),
           E(1, 0, V, "ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_NOT_CONFIGURABLE"),
           E(2, 0, V, "ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_NOT_ALWAYS_ENABLED")}},
         {"length 3: sub-commands 0x07, bits 0 to 2 have no entry", {P(9, 1, "180107")},
          {S + " bPowerModeSupportBitmap=5 bSurvivalModeFlag=3 bPowerModeSubCommandSupportBitmap=1"},
          "bPowerModeSubCommandSupportBitmap",
          {E(3, 0, "ATTR_NAME_POWER_MODE_SUB_CMD_GET_DEFAULT_MODE_FLAG",
             "ATTR_VALUE_POWER_MODE_SUB_CMD_GET_DEFAULT_MODE_FLAG_NOT_ENABLED")}},
         {"sub-commands 0xFF", {P(9, 1, "0000FF")},
          {S + " bPowerModeSupportBitmap=3 bSurvivalModeFlag=3 bPowerModeSubCommandSupportBitmap=5"},
          "bPowerModeSubCommandSupportBitmap",
          {E(3, 1, "ATTR_NAME_POWER_MODE_SUB_CMD_GET_DEFAULT_MODE_FLAG",
             "ATTR_VALUE_POWER_MODE_SUB_CMD_GET_DEFAULT_MODE_FLAG_ENABLED"),
           U(4), U(5), U(6), U(7)}}});
}

// Unlike the two IO subpages, these two pages do not depend on each other: page 11 is decoded with
// page 10 absent. When both are present, page 10 comes first in the tree although the buffer has
// page 11 first.
TEST_F(FeatureSubpages, SoftwareRAIDAndTurmalek) {
    const std::string A = "SENSE_FEATURE_PAGE_A_SOFTWARE_RAID_SUB_PAGE_1";
    const std::string B = "SENSE_FEATURE_PAGE_B_TURMALEK_SUB_PAGE_1";
    const char* N = "ATTR_NAME_FLAG1";
    // Both structures have a member named bFlags1, and Entries() collects from all members of that
    // name. The row with both pages therefore expects one entry from each structure in a single
    // list, in tree order. In the last row the empty hex gives length 0, which leaves both
    // structures without entries.
    run({{"software RAID 0x00", {P(10, 1, "00")}, {A + " bFlags1=1"}, "bFlags1",
          {E(0, 0, N, "ATTR_VALUE_FLAG1_CONTROLLER_IS_NOT_SOFTWARE_RAID")}},
         {"software RAID 0xFE", {P(10, 1, "FE")}, {A + " bFlags1=8"}, "bFlags1",
          {E(0, 0, N, "ATTR_VALUE_FLAG1_CONTROLLER_IS_NOT_SOFTWARE_RAID"), U(1), U(2), U(3), U(4), U(5), U(6), U(7)}},
         {"Turmalek 0x81 without software RAID", {P(11, 1, "81")}, {B + " bFlags1=2"}, "bFlags1",
          {E(0, 1, N, "ATTR_VALUE_FLAG1_SMR_VIRTUALIZATION_SUPPORTED"), U(7)}},
         {"Turmalek 0x00 and software RAID 0x01", {P(11, 1, "00"), P(10, 1, "01")}, {A + " bFlags1=1", B + " bFlags1=1"},
          "bFlags1",
          {E(0, 1, N, "ATTR_VALUE_FLAG1_CONTROLLER_IS_SOFTWARE_RAID"),
           E(0, 0, N, "ATTR_VALUE_FLAG1_SMR_VIRTUALIZATION_NOT_SUPPORTED")}},
         {"both length 0", {P(10, 1, ""), P(11, 1, "")}, {A, B}, nullptr, {}}});
}

} // namespace
