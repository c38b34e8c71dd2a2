// The cache configuration status decoder on the simulated host's
// controller: per-drive accelerator bits in both maps, sizes by the
// multiplier, flags, disable codes, NVRAM and backup states, a hostile
// extended-map offset and a failed sense, against the tree printer.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "tests/diagnostics/DecodedStructure.h"
#include "tests/diagnostics/ControllerTree.h"

namespace {

using DiscoveryTree::DevicePtr;
namespace AC = Interface::StorageMod::ArrayController;

// Runs the cache status decoder against a simulated controller and checks the printed tree line by
// line. A test edits the simulated cache fields with change(), or a controller attribute directly,
// then calls decode() and picks one member's lines out of the result with member(). The first of
// those lines is the member itself and the rest are its bit nodes, so expected counts are one
// higher than the number of bits. Table tests call SetUp() again before each row, and the edit has
// to come after that call and before decode().
class CacheConfigStatusDecoder : public DiagnosticReads::ControllerTree {
protected:
    CacheConfigStatusDecoder() : DiagnosticReads::ControllerTree("cache-status-diagnostics.json") {}

    // Keeps the cache fields from the first call only. Tests call this again inside their loops,
    // and the saved copy must stay the scenario's own values rather than those of an earlier row.
    void SetUp() override {
        DiagnosticReads::ControllerTree::SetUp();
        if (!baseline)
            baseline = sim.Model().controllers[0].cache;
    }
    // The scenario's cache fields with one case's edit.
    void change(const std::function<void(Sim::CacheStatusFields&)>& edit) {
        // Restores the saved fields before the edit, so two calls to change() do not add up. The
        // scenario must define cache fields, because the optional is dereferenced without a check.
        editController([&](Sim::Controller& c) {
            c.cache = baseline;
            edit(*c.cache);
        });
    }
    // Uses a new reader for each call, so no reader state carries over between two decodes in one
    // test. The cast to a reference throws std::bad_cast if the controller is not a BMICDevice.
    std::vector<std::string> decode() {
        Operations::ReadDeviceDiagnosticInfo reader;
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetSenseControllerCacheConfigStatus(dynamic_cast<BMICDevice&>(*controller), parent);
        });
    }
    static std::vector<std::string> member(const std::vector<std::string>& lines, const std::string& name) {
        return DiagnosticReads::memberLines(lines, name);
    }
    // Returns the bracketed pair with both brackets, or an empty string when the line has no meta
    // value. The prefix is 11 characters long, so in "META_VALUE=(A,1)" the pair starts at 11, the
    // closing bracket is at 15, and 15 - 0 - 10 gives the 5 characters of "(A,1)".
    static std::string meta(const std::string& line) {
        const std::size_t at = line.find("META_VALUE=");
        if (at == std::string::npos)
            return "";
        return line.substr(at + 11, line.find(')', at) - at - 10);
    }

    std::optional<Sim::CacheStatusFields> baseline;
};

TEST_F(CacheConfigStatusDecoder, EachLogicalDriveGetsItsAcceleratorStateInTheMapsThatHoldIt) {
    const std::vector<std::string> lines = decode();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=CACHE_CONFIG_STATUS SIZE=512", lines[0]);
    const std::vector<std::string> legacy = member(lines, "dwCacheDisabledMap");
    ASSERT_EQ(3u, legacy.size()) << "drives 0 and 1; drive 32 lies beyond the 32-bit map";
    EXPECT_EQ("BIT_POSITION ASSOCIATION={DRIVE_NUMBER=0,TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} "
              "META_VALUE=(ARRAY_ACCELERATOR,ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED) VALUE=0",
              legacy[1]);
    EXPECT_EQ("(ARRAY_ACCELERATOR,ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED)", meta(legacy[2]));
    const std::vector<std::string> extended = member(lines, "bExtendedCacheDisabledMap");
    // The member line plus drives 0, 1 and 32. In the bytes below, 0x02 in byte 0 is bit 1, drive
    // 1, and 0x01 in byte 4 is bit 4 * 8 + 0 = 32, drive 32; drive 0 has a clear bit and still
    // gets a node.
    ASSERT_EQ(4u, extended.size());
    EXPECT_EQ("MEMBER NAME=bExtendedCacheDisabledMap OFFSET=" + std::to_string(Payload::Layout::_CACHE_CONFIG_STATUS::reserved1.offset) +
                  " SIZE=64 TYPE=BYTE [] VALUE=0x02 0x00 0x00 0x00 0x01 0x00 0x00 0x00",
              extended[0].substr(2));
    EXPECT_NE(std::string::npos, extended[3].find("DRIVE_NUMBER=32"));
    EXPECT_EQ("(ARRAY_ACCELERATOR,ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED)", meta(extended[3]));
}

TEST_F(CacheConfigStatusDecoder, SizesFlagsAndCodesCarryTheirMeaningsAndSeverities) {
    // The two size factors fit a multiplier of 2 << factor: factor 0 gives 2, so 1024 comes from a
    // stored 512, and factor 10 gives 2048, so 3145728 comes from a stored 1536. An expected ""
    // means that the member must carry no meta value. A row that lists only a STATUS leaves the
    // meta value unchecked.
    const struct {
        const char* what;
        std::function<void(Sim::CacheStatusFields&)> edit;
        const char* memberName;
        std::vector<std::string> expected;   // meta values of the member and its bits, then statuses
    } cases[] = {
        {"factor 0 doubles", [](Sim::CacheStatusFields&) {}, "wReadCacheSize", {"(CACHE_SIZE_READ,1024)"}},
        {"factor 10 multiplies by 2048", [](Sim::CacheStatusFields& f) { f.shiftFactor = 10; }, "wWriteCacheSize",
         {"(CACHE_SIZE_WRITE,3145728)"}},
        {"available memory shares the total's name", [](Sim::CacheStatusFields&) {}, "wNonBatteryBackedMemorySize",
         {"(CACHE_SIZE_TOTAL_NON_BBBWC,32)"}},
        {"a disabled board", [](Sim::CacheStatusFields& f) { f.disableFlag = true; }, "bDisableFlag",
         {"(CACHE_BOARD,ATTR_VALUE_CACHE_BOARD_DISABLED)", "STATUS=ATTR_VALUE_STATUS_INFORMATIONAL"}},
        {"NVRAM checksum", [](Sim::CacheStatusFields& f) { f.nvramLoadStatus = 0xFF; }, "bNVRAMLoadStatus",
         {"(NVRAM_LOAD_STATUS,ATTR_VALUE_NVRAM_LOAD_STATUS_CHECKSUM_ERROR)", "STATUS=ATTR_VALUE_STATUS_WARNING"}},
        {"NVRAM failure", [](Sim::CacheStatusFields& f) { f.nvramLoadStatus = 0x01; }, "bNVRAMLoadStatus",
         {"(NVRAM_LOAD_STATUS,ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE)", "STATUS=ATTR_VALUE_STATUS_CRITICAL"}},
        {"NVRAM loaded", [](Sim::CacheStatusFields&) {}, "bNVRAMLoadStatus", {""}},
        {"disable code 0 while permanently disabled",
         [](Sim::CacheStatusFields& f) { f.status = 4; f.disableCode = 0; }, "wCacheDisableCode",
         {"STATUS=ATTR_VALUE_STATUS_CRITICAL"}},
        {"disable code 34", [](Sim::CacheStatusFields& f) { f.status = 2; f.disableCode = 34; }, "wCacheDisableCode",
         {"STATUS=ATTR_VALUE_STATUS_WARNING"}},
        {"a code while enabled keeps its generic form", [](Sim::CacheStatusFields& f) { f.disableCode = 8; },
         "wCacheDisableCode", {""}},
        {"backup type 3", [](Sim::CacheStatusFields&) {}, "bRequiredBackupPowerType",
         {"(REQUIRED_BACKUP_POWER_TYPE,ATTR_VALUE_REQUIRED_BACKUP_POWER_TYPE_QRX_VOLTRANE)"}},
        {"backup type 255", [](Sim::CacheStatusFields& f) { f.requiredBackupPowerType = 255; },
         "bRequiredBackupPowerType", {"(REQUIRED_BACKUP_POWER_TYPE,ATTR_VALUE_REQUIRED_BACKUP_POWER_TYPE_UNKNOWN)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        change(c.edit);
        const std::vector<std::string> node = member(decode(), c.memberName);
        ASSERT_FALSE(node.empty());
        // Both kinds of expectation are looked up in the member's own line. A status may stand
        // anywhere in it, while a meta value must match exactly, so "" fails as soon as the
        // decoder adds a meaning.
        for (const std::string& e : c.expected) {
            if (e.compare(0, 7, "STATUS=") == 0)
                EXPECT_NE(std::string::npos, node[0].find(e)) << node[0];
            else
                EXPECT_EQ(e, meta(node[0])) << node[0];
        }
    }
}

TEST_F(CacheConfigStatusDecoder, OnlyTheListedStatusBitsGetNodes) {
    // Together the rows fix the set of bits with a node. Bit 18 alone gives none, and 0xBFF00000
    // covers bits 20 to 29 and 31 and gives none either. That rules out 12 of the 32 bits and
    // leaves the 20 of the first row: 0 to 17, 19 and 30. Clear bits get no node.
    const struct {
        std::uint32_t status;
        std::size_t bits;
    } cases[] = {{0xFFFFFFFFu, 20}, {1u << 18, 0}, {0xBFF00000u, 0}, {1u << 30, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        SetUp();
        change([&](Sim::CacheStatusFields& f) { f.status = c.status; });
        EXPECT_EQ(c.bits + 1, member(decode(), "dwStatus").size());
    }
}

TEST_F(CacheConfigStatusDecoder, BackupBitsOnlyWhereTheControllerReportsBackupStatus) {
    controller->Clear(AC::ATTR_NAME_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED);
    std::vector<std::string> lines = decode();
    // A count of 1 is the bare member line: without the attribute the raw value is still printed,
    // but none of its bits are.
    EXPECT_EQ(1u, member(lines, "wBackupHardwareError").size());
    EXPECT_EQ(1u, member(lines, "bGreenBackupFlags").size());

    // Only the exact text counts: another text ending in _TRUE does not.
    controller->Receive(Core::Attribute(AC::ATTR_NAME_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED,
                                        Core::AttributeValue(std::string("attr_value_backup_power_and_green_backup_status_supported_TRUE"))));
    lines = decode();
    EXPECT_EQ(1u, member(lines, "wBackupHardwareError").size());
    EXPECT_EQ(1u, member(lines, "bGreenBackupFlags").size());

    controller->Receive(Core::Attribute(AC::ATTR_NAME_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED,
                                        Core::AttributeValue(std::string("ATTR_VALUE_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED_TRUE"))));
    lines = decode();
    // FFFFh: bits 0 to 7 and 15.
    const std::vector<std::string> errors = member(lines, "wBackupHardwareError");
    ASSERT_EQ(10u, errors.size());
    EXPECT_NE(std::string::npos, errors[9].find("VALUE=15"));
    const std::vector<std::string> green = member(lines, "bGreenBackupFlags");
    // Unlike the error bits, a green backup flag is listed in both states, so the clear bit has a
    // node with BIT_VALUE=0 as well.
    ASSERT_EQ(3u, green.size());
    EXPECT_NE(std::string::npos, green[1].find("BIT_VALUE=1 META_VALUE=(GREEN_BACKUP_FLAGS,ATTR_VALUE_GREEN_BACKUP_FLAGS_PRESERVATION_ENABLED)"));
    EXPECT_NE(std::string::npos, green[2].find("BIT_VALUE=0 META_VALUE=(GREEN_BACKUP_FLAGS,ATTR_VALUE_GREEN_BACKUP_FLAGS_PRESERVATION_NOT_SET)"));
}

TEST_F(CacheConfigStatusDecoder, AnExtendedMapPastThePayloadIsLeftOut) {
    // The extended map takes 8 bytes of the 512-byte payload. Offset 504 ends exactly at 512 and
    // is still decoded, 505 would end at 513 and is dropped, and 0xFFFF covers the largest 16-bit
    // offset.
    const struct {
        std::uint16_t offset;
        std::size_t nodes;   // the member line and its drive bits; 0: left out
    } cases[] = {{504, 4}, {505, 0}, {0xFFFF, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        SetUp();
        change([&](Sim::CacheStatusFields& f) { f.extendedMapOffset = c.offset; });
        const std::vector<std::string> lines = decode();
        EXPECT_EQ(c.nodes, member(lines, "bExtendedCacheDisabledMap").size());
        // A bad extended offset must not cost the 32-bit map its entries, which stay the member
        // line and drives 0 and 1.
        EXPECT_EQ(3u, member(lines, "dwCacheDisabledMap").size());
    }
}

TEST_F(CacheConfigStatusDecoder, AFailedSenseLeavesTheFiveStatusesAndNoMember) {
    std::string error;
    // Makes the simulated controller fail reads of 0xC1, which the decoder needs for this
    // structure.
    ASSERT_TRUE(sim.ChangeController(0, [](Sim::Controller& c) {
        c.failingReads = {0xC1};
        return Sim::Touched::Contents;
    }, error)) << error;
    const std::vector<std::string> lines = decode();
    ASSERT_EQ(6u, lines.size());
    // The structure line has no SIZE here, unlike after a successful read, because there is no
    // payload to describe.
    EXPECT_EQ("STRUCTURE NAME=CACHE_CONFIG_STATUS", lines[0]);
    EXPECT_NE(std::string::npos, lines[1].find("NAME=wCommandStatus"));
    EXPECT_NE(std::string::npos, lines[5].find("NAME=bASCQ"));
}

} // namespace
