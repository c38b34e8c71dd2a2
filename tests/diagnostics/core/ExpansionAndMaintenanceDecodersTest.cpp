// The expansion ability and maintenance decoders on the simulated host's
// controller: support flag bits, capability entries of the listed logical
// drives, the blink and load test flags of each device, the extended
// arrays with the offsets and counts a controller may claim, and failures.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace {

typedef std::vector<std::string> Lines;

class ExpansionAndMaintenanceDecoders : public DiagnosticReads::ControllerTree {
protected:
    ExpansionAndMaintenanceDecoders() : DiagnosticReads::ControllerTree("status-decoders-diagnostics.json") {}

    // Edits the controller, then discovers again so the unit counts follow.
    void change(const std::function<void(Sim::Controller&)>& edit) {
        editController(edit);
        rediscover();
    }
    Lines expansion(Common::CompoundList drives) {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetSenseExpansionAbility(dynamic_cast<BMICDevice&>(*controller), parent, drives);
        });
    }
    Lines expansion() { return expansion(Common::CompoundList("0*-*5*-*33", false)); }
    Lines maintenance() {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetSenseMaintenance(dynamic_cast<BMICDevice&>(*controller), parent);
        });
    }
    static Lines children(const Lines& lines, const std::string& member) {
        Lines found = DiagnosticReads::memberLines(lines, member);
        if (!found.empty())
            found.erase(found.begin());
        return found;
    }

    Operations::ReadDeviceDiagnosticInfo reader;
};

const char kTransformation[] = "META_VALUE=(TRANSFORMATION_CAPABILITY_STATUS,ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_";
std::string entry(unsigned int n, const std::string& code, bool noted) {
    return "INDEX ASSOCIATION={DRIVE_NUMBER=" + std::to_string(n) + ",TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} " +
           kTransformation + code + ")" + (noted ? " STATUS=ATTR_VALUE_STATUS_INFORMATIONAL" : "") +
           " VALUE=" + std::to_string(n);
}

TEST_F(ExpansionAndMaintenanceDecoders, SupportFlagsGiveSixBitsWhateverTheWordHolds) {
    const struct {
        unsigned int flags;
        Lines bits;
    } cases[] = {
        {0, {"BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_NOT_SUPPORTED) STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=0",
             "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_NOT_SUPPORTED) STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=1",
             "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_NOT_SUPPORTED) STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=2",
             "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_NOT_SUPPORTED) STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=3",
             "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_NOT_APPLICABLE) VALUE=4",
             "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_TRANSFORMATION_USING_DRIVES_NOT_SUPPORTED) VALUE=5"}},
        {0xFFFFFFFFu,
         {"BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_SUPPORTED) VALUE=0",
          "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_SUPPORTED) VALUE=1",
          "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_SUPPORTED) VALUE=2",
          "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_SUPPORTED) VALUE=3",
          "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_APPLICABLE) VALUE=4",
          "BIT_POSITION META_VALUE=(SUPPORT_FLAG,ATTR_VALUE_SUPPORT_FLAG_TRANSFORMATION_USING_DRIVES_SUPPORTED) VALUE=5"}},
    };
    for (const auto& c : cases) {
        change([&](Sim::Controller& s) { s.expansion->flags = c.flags; });
        EXPECT_EQ(c.bits, children(expansion(), "dwSupportFlags")) << c.flags;
    }
}

TEST_F(ExpansionAndMaintenanceDecoders, ListedLogicalDrivesGetTheirCapabilityInBothArrays) {
    const Lines lines = expansion();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=SENSE_EXPANSION_ABILITY SIZE=512", lines[0]);
    // Drive 33 has no place in the 32-entry base array.
    EXPECT_EQ(Lines({entry(0, "OK", false), entry(5, "NO_RESERVED_SECTORS", true)}),
              children(lines, "pbTransformationCapabilityStatus"));
    const Lines extended = DiagnosticReads::memberLines(lines, "bExtendedTransformationCapabilityStatus");
    ASSERT_EQ(4u, extended.size());
    EXPECT_EQ(0u, extended[0].find("  MEMBER NAME=bExtendedTransformationCapabilityStatus OFFSET=512 SIZE=64 TYPE=BYTE [] "
                                   "VALUE=0x00 0x00 0x00 0x00 0x00 0x03"));
    // A code above 3 reads as OK, noted.
    EXPECT_EQ(Lines({entry(0, "OK", false), entry(5, "NO_RESERVED_SECTORS", true), entry(33, "OK", true)}),
              children(lines, "bExtendedTransformationCapabilityStatus"));

    // Only plain decimal numbers name a drive; an empty list still gives the bits and the extended member.
    const Lines none = expansion(Common::CompoundList("05*-* 5*-*+5", false));
    EXPECT_TRUE(children(none, "pbTransformationCapabilityStatus").empty());
    EXPECT_TRUE(children(none, "bExtendedTransformationCapabilityStatus").empty());
    EXPECT_EQ(6u, children(none, "dwSupportFlags").size());
    EXPECT_EQ(1u, DiagnosticReads::memberLines(expansion(Common::CompoundList(false)), "bExtendedTransformationCapabilityStatus").size());
}

TEST_F(ExpansionAndMaintenanceDecoders, ExtendedCodesOnlyWhereTheClaimsFitBothTheStructureAndThePayload) {
    // 512 + 64 bytes arrive; the controller reports 64 logical drives.
    const struct {
        std::optional<std::uint16_t> offset;
        std::optional<std::uint32_t> total;
        bool published;
    } cases[] = {
        {std::nullopt, std::nullopt, true},
        {0, std::nullopt, false},              // no extended part
        {512, 575u, false},                    // offset + maximum one past the total length
        {500, 564u, true},                     // equal to it
        {600, 0xFFFFFFFFu, false},             // past what was received, whatever the total claims
        {0xFFFF, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        change([&](Sim::Controller& s) {
            s.expansion->codesOffset = c.offset;
            s.expansion->totalLength = c.total;
        });
        const Lines lines = expansion();
        EXPECT_EQ(c.published, !DiagnosticReads::memberLines(lines, "bExtendedTransformationCapabilityStatus").empty())
            << (c.offset ? *c.offset : -1);
        EXPECT_EQ(2u, children(lines, "pbTransformationCapabilityStatus").size());
    }
}

TEST_F(ExpansionAndMaintenanceDecoders, BlinkAndLoadTestFlagsPerDevice) {
    change([](Sim::Controller& c) {
        c.maintenance.duration = 0xFFFFFFFFu;   // a blink that does not run out in the test
        c.maintenance.flags.assign(256, 0);
        c.maintenance.flags[3] = 0x01;
        c.maintenance.flags[9] = 0xF8;           // undecoded bits only
        c.maintenance.flags[127] = 0x01;
        c.loadTests.assign(256, 0);
        c.loadTests[3] = 0x06;
        c.loadTests[7] = 0x04;
    });
    const Lines lines = maintenance();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=MAINTENANCE_OPERATION SIZE=512", lines[0]);
    const std::string blink = "BIT_POSITION META_VALUE=(MAINTENANCE_FLAGS,ATTR_VALUE_MAINTENANCE_FLAGS_BLINKING) VALUE=0";
    const std::string testA =
        "BIT_POSITION META_VALUE=(MAINTENANCE_FLAGS,ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING) VALUE=1";
    const std::string testB =
        "BIT_POSITION META_VALUE=(MAINTENANCE_FLAGS,ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING) VALUE=2";
    EXPECT_EQ(Lines({"INDEX ASSOCIATION={DEVICE_NUMBER=3} VALUE=3", "  " + blink, "  " + testA, "  " + testB,
                     "INDEX ASSOCIATION={DEVICE_NUMBER=7} VALUE=7", "  " + testB,
                     "INDEX ASSOCIATION={DEVICE_NUMBER=9} VALUE=9",
                     "INDEX ASSOCIATION={DEVICE_NUMBER=127} VALUE=127", "  " + blink}),
              children(lines, "pbMaintenanceFlags"));
    EXPECT_TRUE(DiagnosticReads::memberLines(lines, "bExtendedMaintenanceFlags").empty());
}

TEST_F(ExpansionAndMaintenanceDecoders, ExtendedFlagsBeyond128UnitsInsideThePayloadOnly) {
    const struct {
        std::uint16_t units;
        std::optional<std::uint16_t> offset;
        std::string member;   // the extended member's line up to its value, empty when left out
    } cases[] = {
        {128, std::nullopt, ""},
        {129, std::nullopt, "  MEMBER NAME=bExtendedMaintenanceFlags OFFSET=512 SIZE=129 TYPE=BYTE []"},
        {200, std::nullopt, "  MEMBER NAME=bExtendedMaintenanceFlags OFFSET=512 SIZE=200 TYPE=BYTE []"},
        {200, 0, "  MEMBER NAME=bExtendedMaintenanceFlags OFFSET=0 SIZE=200 TYPE=BYTE []"},
        {200, 512 + 1, ""},      // one byte past the 712 received
        {200, 0xFFFF, ""},
    };
    for (const auto& c : cases) {
        change([&](Sim::Controller& s) {
            s.maxPhysicalUnits = c.units;
            s.maintenanceFlagsOffset = c.offset;
            s.loadTests.assign(151, 0);
            s.loadTests[150] = 0x02;
        });
        const Lines lines = maintenance();
        const Lines member = DiagnosticReads::memberLines(lines, "bExtendedMaintenanceFlags");
        if (c.member.empty()) {
            EXPECT_TRUE(member.empty()) << c.units;
        } else {
            ASSERT_FALSE(member.empty()) << c.units;
            EXPECT_EQ(0u, member[0].find(c.member)) << member[0];
            const std::string value = member[0].substr(member[0].find("VALUE=") + 6);
            EXPECT_EQ(c.units * 5u - 1, value.size());
        }
        // The base array repeats device 150 on a controller that has it.
        const Lines base = children(lines, "pbMaintenanceFlags");
        EXPECT_EQ(c.units > 150 ? 2u : 0u, base.size()) << c.units;
    }
    change([](Sim::Controller& s) {
        s.maxPhysicalUnits = 256;
        s.maintenanceFlagsOffset.reset();
        s.loadTests.assign(256, 0);
        s.loadTests[255] = 0x04;
        s.loadTests[150] = 0x02;
    });
    const Lines entries = {"INDEX ASSOCIATION={DEVICE_NUMBER=150} VALUE=150",
                           "  BIT_POSITION META_VALUE=(MAINTENANCE_FLAGS,ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING) VALUE=1",
                           "INDEX ASSOCIATION={DEVICE_NUMBER=255} VALUE=255",
                           "  BIT_POSITION META_VALUE=(MAINTENANCE_FLAGS,ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING) VALUE=2"};
    const Lines both = maintenance();
    EXPECT_EQ(entries, children(both, "bExtendedMaintenanceFlags"));
    EXPECT_EQ(entries, children(both, "pbMaintenanceFlags"));
}

TEST_F(ExpansionAndMaintenanceDecoders, FailedSensesLeaveOneOrFiveErrors) {
    change([](Sim::Controller& c) { c.failingReads = {0x59, 0x17}; });
    for (const Lines& lines : {expansion(), maintenance()}) {
        ASSERT_EQ(6u, lines.size());
        EXPECT_EQ(0u, lines[1].find("  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x"));
        EXPECT_EQ("  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02", lines[2]);
        EXPECT_EQ("  ERROR NAME=bASC TYPE=BYTE VALUE=0x44", lines[4]);
    }
    change([](Sim::Controller& c) {
        c.failingReads.clear();
        c.lowLevelFailingReads = {0x59, 0x17};
    });
    for (const Lines& lines : {expansion(), maintenance()}) {
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(0u, lines[1].find("  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x")) << lines[1];
    }
}

} // namespace
