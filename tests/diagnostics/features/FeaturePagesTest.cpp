// The feature page read of a controller on the simulated host: one Sense
// Feature Pages command, the structure composites in dispatch order
// whatever the buffer's order, the first of two equal subpages, a failed
// read, the shape of one decoded subpage and the value types of its
// entries, and hostile buffers that must not be read past their end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Pair.h"
#include "sim/scenario/Scenario.h"
#include "tests/diagnostics/features/FeaturePageFixture.h"

namespace {

using namespace FeaturePageFixture;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;

class FeaturePages : public Host {};

std::vector<Operations::DiagnosticNode> children(const Operations::DiagnosticNode& node) {
    std::vector<Operations::DiagnosticNode> out;
    for (Core::AttributeComposite::ChildList::const_iterator c = node->beginChild(); c != node->endChild(); ++c)
        out.push_back(*c);
    return out;
}

TEST_F(FeaturePages, OneReadOfAllPagesFeedsEveryDecoderInDispatchOrder) {
    const DevicePtr full = controller("FP-FULL");
    ASSERT_TRUE(full.get());
    Operations::DiagnosticNode root =
        Operations::diagnosticNode(Tree::ATTR_NAME_DIAGNOSTIC_DATA, Operations::DiagnosticMap());
    Operations::ReadDeviceDiagnosticInfo().GetFeaturePagesData(*full, static_cast<Schema::ArrayController&>(*full), root);
    std::vector<Sim::BmicFrame> sent;
    for (const Sim::Command& c : sim.Controllers().History()) {
        Sim::BmicFrame frame;
        if (Sim::BmicFrame::Decode(c.cdb, frame))
            sent.push_back(frame);
    }
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0x61, sent[0].opcode);
    EXPECT_EQ(0xFFFF0000u, sent[0].address) << "every page and subpage";
    EXPECT_EQ(0, sent[0].unit);

    // The buffer holds 0x0F first, page 8's subpages swapped, pages C to
    // 0x10 out of order and a second 3.1 last; 0x0F has no decoder, and
    // E.8's OEM id is a decorated member without bit entries.
    EXPECT_EQ(Lines({"SENSE_FEATURE_PAGE_1_CACHE_SUBPAGE_1 bFlags=6",
                     "SENSE_FEATURE_PAGE_1_CACHE_SUBPAGE_2_LU_CACHE bFlags=8 bSupportedCacheLineSizes=5",
                     "SENSE_FEATURE_PAGE_2_RAID_SUB_PAGE_1 bFlags=8 bFlags2=8 bFlagsForSpares=7 "
                     "dwRAIDLevelSupportBitmap=11",
                     "SENSE_FEATURE_PAGE_3_BACKUP_SUB_PAGE_1 bFlags=2",
                     "SENSE_FEATURE_PAGE_4_BACKGROUND_SUB_PAGE_1 bFlags1=8 bMonitoringFlags=8 bFlags2=8",
                     "SENSE_FEATURE_PAGE_4_BACKGROUND_SUB_PAGE_2_ERASE bWriteEraseSupport=3 bSanitizeEraseSupport=4",
                     "SENSE_FEATURE_PAGE_5_CONNECTIVITY_SUB_PAGE_1 bFlags=8 bFlags2=8 bSupportedHighRateBitmap=3",
                     "SENSE_FEATURE_PAGE_6_DRIVE_SUB_PAGE_1 bFlags1=8 bFlags2=8 bFlags3=3",
                     "SENSE_FEATURE_PAGE_7_ENCRYPTION_SUB_PAGE_1 bFlags1=7",
                     "SENSE_FEATURE_PAGE_8_IO_SUB_PAGE_1 bFlags=5",
                     "SENSE_FEATURE_PAGE_8_IO_SUB_PAGE_2 bFWAIOReadSupport=4 bDriverAIOReadSupport=4 "
                     "bFWAIOWriteSupport=4 bDriverAIOWriteSupport=4",
                     "SENSE_FEATURE_PAGE_9_POWER_MANAGEMENT_SUB_PAGE_1 bPowerModeSupportBitmap=3 bSurvivalModeFlag=3 "
                     "bPowerModeSubCommandSupportBitmap=5",
                     "SENSE_FEATURE_PAGE_A_SOFTWARE_RAID_SUB_PAGE_1 bFlags1=2",
                     "SENSE_FEATURE_PAGE_B_TURMALEK_SUB_PAGE_1 bFlags1=8",
                     "SENSE_FEATURE_PAGE_C_MISC_SUB_PAGE_1 bFlags1=3 bFlags2=7 bFlags3=7 bFlags4=1",
                     "SENSE_FEATURE_PAGE_D_NVME_SUB_PAGE_1 bNVMeFlags=3",
                     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_2_PERFORM_DEVICE_MGMT dwDetailBitsSupported=2",
                     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_3_OOB_COMMAND bSubcommandsSupported=5 bInterfacesEnabled=3 "
                     "reserved=2",
                     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_4_ID_CONTROLLER bFlags1=4",
                     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_5_CONTROLLER_PARAMETERS bFlags1=3",
                     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_6_OFA bOFASupport=3",
                     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_7_BP_DISCOVERY_PROTOCOL bAllowedProtocols=81 "
                     "bSupportedSubCommands=8 bFlags=1 bLinkWidthSupport=4",
                     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_8_MANUFACTURING_DATA_COMMAND",
                     "SENSE_FEATURE_PAGE_10_PLDM_SUB_PAGE_1 bPLDMEnabled=1 qwFlags=19"}),
              Summary(root));
}

// Page 3.1 twice, 0x81 first and 0x01 after: the first is the one shown,
// with the member dump, then the defined bit and the unknown one.
TEST_F(FeaturePages, TheFirstOfTwoEqualSubpagesIsDecodedInFull) {
    const Lines lines = DiagnosticTree::Lines(readPages({{3, 1, "81", std::nullopt}, {3, 1, "01", std::nullopt}}));
    EXPECT_EQ(Lines({"DIAGNOSTIC_DATA",
                     "  STRUCTURE NAME=SENSE_FEATURE_PAGE_3_BACKUP_SUB_PAGE_1 SIZE=5",
                     "    MEMBER_STRUCTURE NAME=PageHeader OFFSET=0 SIZE=4 TYPE=SENSE_FEATURE_PAGE_HEADER",
                     "      MEMBER_STRUCTURE_INSTANCE OFFSET=0 SIZE=4",
                     "        MEMBER NAME=bPageCode OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x03",
                     "        MEMBER NAME=bSubPageCode OFFSET=1 SIZE=1 TYPE=BYTE VALUE=0x01",
                     "        MEMBER NAME=wPageLength OFFSET=2 SIZE=2 TYPE=WORD VALUE=0x0001",
                     "    MEMBER NAME=bFlags OFFSET=4 SIZE=1 TYPE=BYTE VALUE=0x81",
                     "      " + E(0, 1, "ATTR_NAME_FLAG", "ATTR_VALUE_FLAG_NO_BATTERY_WRITE_CACHE_SUPPORTED"),
                     "      " + U(7)}),
              lines);
}

// The keys' value types are part of the tree's format.
TEST_F(FeaturePages, EntriesHoldTheirValuesInTheirOwnTypes) {
    const Operations::DiagnosticNode root = readPages({{3, 1, "80", std::nullopt}});
    ASSERT_EQ(1u, children(root).size());
    const Operations::DiagnosticNode structure = children(root).front();
    const Operations::DiagnosticMap map = Operations::diagnosticMapOf(*structure);
    ASSERT_NE(nullptr, map.find(Tree::ATTR_NAME_NAME)->second.any().get<const char*>());
    EXPECT_STREQ("SENSE_FEATURE_PAGE_3_BACKUP_SUB_PAGE_1", *map.find(Tree::ATTR_NAME_NAME)->second.any().get<const char*>());

    const Operations::DiagnosticNode flags = Operations::ReadDeviceDiagnosticInfo::findComposite(structure, "bFlags");
    ASSERT_EQ(2u, children(flags).size());
    for (const Operations::DiagnosticNode& entry : children(flags)) {
        const Operations::DiagnosticMap bit = Operations::diagnosticMapOf(*entry);
        EXPECT_NE(nullptr, bit.find(Tree::ATTR_NAME_VALUE)->second.any().get<unsigned char>());
        EXPECT_NE(nullptr, bit.find(Tree::ATTR_NAME_BIT_VALUE)->second.any().get<int>());
        const auto* meaning =
            bit.find(Tree::ATTR_NAME_META_VALUE)->second.any().get<Common::pair<std::string, Core::AttributeValue> >();
        ASSERT_NE(nullptr, meaning);
        EXPECT_NE(nullptr, meaning->second.any().get<std::string>());
    }
    const Operations::DiagnosticMap unknown = Operations::diagnosticMapOf(*children(flags).back());
    ASSERT_NE(nullptr, unknown.find(Tree::ATTR_NAME_STATUS)->second.any().get<const char*>());
    const Operations::DiagnosticMap defined = Operations::diagnosticMapOf(*children(flags).front());
    EXPECT_TRUE(defined.find(Tree::ATTR_NAME_STATUS) == defined.end()) << "a defined bit has no status";
}

TEST_F(FeaturePages, AFailedReadOrAnEmptyBufferAddsNothing) {
    EXPECT_EQ(Lines({"DIAGNOSTIC_DATA"}), DiagnosticTree::Lines(read("FP-FAIL")));
    EXPECT_EQ(Lines({"DIAGNOSTIC_DATA"}), DiagnosticTree::Lines(read("FP-ZERO")));
    EXPECT_EQ(Lines({"DIAGNOSTIC_DATA"}), DiagnosticTree::Lines(readPages({}))) << "no subpage at all";
}

// Buffers whose lengths point past the 512 bytes: only what lies inside is
// dumped and decoded (the reads past the end would stop the sanitizer).
TEST_F(FeaturePages, HostileBuffersAreReadOnlyInsideTheirEnd) {
    // wTotalLength 65535; the RAID page at 504 claims 8 bytes, 4 remain:
    // its double word lies past the end, its three flag bytes inside.
    const Operations::DiagnosticNode longTotal = read("FP-LONG-TOTAL");
    EXPECT_EQ(Lines({"SENSE_FEATURE_PAGE_2_RAID_SUB_PAGE_1 bFlags=8 bFlags2=8 bFlagsForSpares=7"}), Summary(longTotal));
    for (const std::string& line : DiagnosticTree::Lines(longTotal))
        EXPECT_EQ(std::string::npos, line.find("NAME=dwRAIDLevelSupportBitmap")) << "not dumped either";

    // The backup page's flag byte is byte 511: decoded.
    EXPECT_EQ(Lines({E(0, 1, "ATTR_NAME_FLAG", "ATTR_VALUE_FLAG_NO_BATTERY_WRITE_CACHE_SUPPORTED"), U(7)}),
              Entries(read("FP-END-511"), "bFlags"));

    // The LU cache page at 500 claims 20 bytes: its flags are decoded, the
    // cache line sizes at 523 are not, and the dump stops at byte 511.
    const Operations::DiagnosticNode pastEnd = read("FP-PAST-END");
    EXPECT_EQ(Lines({"SENSE_FEATURE_PAGE_1_CACHE_SUBPAGE_2_LU_CACHE bFlags=8"}), Summary(pastEnd));
    Lines members;
    for (const std::string& line : DiagnosticTree::Lines(pastEnd))
        if (depth(line) == 2)
            members.push_back(field(line, "NAME") + "=" + field(line, "VALUE"));
    EXPECT_EQ(Lines({"PageHeader=", "bFlags=0xFF", "bLUCacheVersion=0x02", "dwMaxStripSize=0x00000001"}), members);

    // A page length past the buffer ends the walk: the page after it is lost.
    EXPECT_EQ(Lines({"SENSE_FEATURE_PAGE_3_BACKUP_SUB_PAGE_1 bFlags=1"}), Summary(read("FP-STEP-PAST")));
}

// Recorded when the list was generated from the subpage tables: a meaning
// lost, added or renamed must change these on purpose.
TEST(FeaturePageNames, HoldTheRecordedMeanings) {
    std::vector<std::string> names;
#define VEK_COLLECT(N) names.push_back(Interface::DiagnosticMod::ArrayController::N);
    VEK_DIAGNOSTIC_CONTROLLER_MEANINGS(VEK_COLLECT)
#undef VEK_COLLECT
    EXPECT_EQ(261u, names.size());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : "\n") + name;
    EXPECT_EQ("319794b8529df68d", Sim::Digest(joined));
}

} // namespace
