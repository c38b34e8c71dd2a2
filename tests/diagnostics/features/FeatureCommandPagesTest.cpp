// The subpages of feature pages C, D, E and 0x10 on the simulated host, one
// table per subpage as the earlier pages': the length gates of each, the
// unknown-bit ranges, E.7's sixteen port bytes, E.8's decorated OEM id,
// PLDM's flag word behind the whole enabled byte, and subpages cut off by
// the buffer's end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/features/FeatureCommandPageNames.h"
#include "sim/scenario/Scenario.h"
#include "tests/diagnostics/features/FeaturePageFixture.h"

namespace {

using namespace FeaturePageFixture;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;

// Builds feature pages from hex text, has them read back through the diagnostic reader, and checks
// how each subpage is decoded. The table tests hand their rows to run(): a title, the pages, the
// expected summary lines, and optionally one member with entries expected under it. A summary line
// is the structure's name followed by its decoded members, each with its number of entries. Tests
// that need entry positions, the printed tree or value types call readPages() and inspect the
// result themselves. The last test stands apart: it needs no page and guards the list of meaning
// names.
class CommandPages : public SubpageCases {};

// F serves PLDM's qwFlags. F1 serves bFlags1 of page C and of E.5, and also E.6's bOFASupport,
// whose entries carry the FLAG1 name too.
const char* const F = "ATTR_NAME_FLAG";
const char* const F1 = "ATTR_NAME_FLAG1";

// A filler subpage that puts the next one's header at that offset.
Sim::FeaturePage fillTo(std::size_t offset) { return P(15, 1, std::string((offset - 8) * 2, '0')); }

// A flag byte is decoded only when the declared length reaches it. The four sit at body offsets 0,
// 1, 3 and 7, so lengths 1, 2, 4 and 8 each add one, while 3 and 7 add nothing. The counts are
// those of the bits that have a meaning: three, seven, seven and one. The other bits give no entry
// on this subpage, set or clear, so bFlags1 counts three for 0xFF and for 0x00 alike.
TEST_F(CommandPages, Misc) {
    const std::string S = "SENSE_FEATURE_PAGE_C_MISC_SUB_PAGE_1";
    const std::string ones(16, 'F');
    const char* F2 = "ATTR_NAME_FLAG2";
    // Rows with nullptr list no entries even where the counts show that there are some, so they
    // rest on the summary line alone.
    run({{"absent", {P(15, 1, "FF")}, {}, nullptr, {}},
         {"length 0", {P(12, 1, ones, 0)}, {S}, nullptr, {}},
         {"length 1: bFlags1 0xFF, its undefined bits silent", {P(12, 1, ones, 1)}, {S + " bFlags1=3"}, "bFlags1",
          {E(0, 1, F1, "ATTR_VALUE_FLAG1_DIAGNOSTIC_MODE_ENABLED"),
           E(1, 1, F1, "ATTR_VALUE_FLAG1_32_MB_EXPAND_FIX_SUPPORTED"),
           E(4, 1, F1, "ATTR_VALUE_FLAG1_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_SUPPORTED")}},
         {"length 2", {P(12, 1, ones, 2)}, {S + " bFlags1=3 bFlags2=7"}, nullptr, {}},
         {"length 3", {P(12, 1, ones, 3)}, {S + " bFlags1=3 bFlags2=7"}, nullptr, {}},
         {"length 4", {P(12, 1, ones, 4)}, {S + " bFlags1=3 bFlags2=7 bFlags3=7"}, nullptr, {}},
         {"length 7", {P(12, 1, ones, 7)}, {S + " bFlags1=3 bFlags2=7 bFlags3=7"}, nullptr, {}},
         {"length 8", {P(12, 1, ones, 8)}, {S + " bFlags1=3 bFlags2=7 bFlags3=7 bFlags4=1"}, "bFlags4",
          {E(0, 1, "ATTR_NAME_FLAG4", "ATTR_VALUE_FLAG4_PERSISTENT_EVENT_LOG_SUPPORTED_TRUE")}},
         {"bFlags1 0x00", {P(12, 1, "0000000000000000")}, {S + " bFlags1=3 bFlags2=7 bFlags3=7 bFlags4=1"}, "bFlags1",
          {E(0, 0, F1, "ATTR_VALUE_FLAG1_DIAGNOSTIC_MODE_DISABLED"),
           E(1, 0, F1, "ATTR_VALUE_FLAG1_32_MB_EXPAND_FIX_NOT_SUPPORTED"),
           E(4, 0, F1, "ATTR_VALUE_FLAG1_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_NOT_SUPPORTED")}},
         {"bFlags2 0x04: the set bit 2 is silent", {P(12, 1, "0004000000000000")},
          {S + " bFlags1=3 bFlags2=7 bFlags3=7 bFlags4=1"}, "bFlags2",
          {E(0, 0, F2, "ATTR_VALUE_FLAG2_VOD_NOT_SUPPORTED"), E(1, 0, F2, "ATTR_VALUE_FLAG2_ACE_NOT_SUPPORTED"),
           E(3, 0, F2, "ATTR_VALUE_FLAG2_MOVE_LUN_NOT_SUPPORTED"),
           E(4, 0, F2, "ATTR_VALUE_FLAG2_LUN_PROFILING_NOT_SUPPORTED"),
           E(5, 0, F2, "ATTR_VALUE_FLAG2_SIGNED_FIRMWARE_REQUIRED_FALSE"),
           E(6, 0, F2, "ATTR_VALUE_FLAG2_SUPPORTS_SETTING_DCACHE_ERROR_HANDLING_FALSE"),
           E(7, 0, F2, "ATTR_VALUE_FLAG2_SUPPORTS_SETTING_ICACHE_ERROR_HANDLING_FALSE")}},
         {"bFlags3 0x81: bit 0 is silent", {P(12, 1, "0000008100000000")},
          {S + " bFlags1=3 bFlags2=7 bFlags3=7 bFlags4=1"}, "bFlags3",
          {E(6, 0, "ATTR_NAME_FLAG3", "ATTR_VALUE_FLAG3_CONTROLLER_SHOULD_BE_FLASHED_ONCE_FALSE"),
           E(7, 1, "ATTR_NAME_FLAG3", "ATTR_VALUE_FLAG3_DEBUG_TOKEN_SUPPORTED_TRUE")}},
         {"bFlags4 0xFE", {P(12, 1, "00000000000000FE")}, {S + " bFlags1=3 bFlags2=7 bFlags3=7 bFlags4=1"}, "bFlags4",
          {E(0, 0, "ATTR_NAME_FLAG4", "ATTR_VALUE_FLAG4_PERSISTENT_EVENT_LOG_SUPPORTED_FALSE")}}});
}

// Unlike on page C, an undefined bit that is set gets an entry of its own here: 0x41 has bits 0
// and 6 set, so the two known entries are joined by one for unknown bit 6 and the count goes from
// 2 to 3. A clear undefined bit gives nothing.
TEST_F(CommandPages, NVMe) {
    const std::string S = "SENSE_FEATURE_PAGE_D_NVME_SUB_PAGE_1";
    const char* N = "ATTR_NAME_NVME_FLAG";
    run({{"absent", {P(14, 1, "00")}, {}, nullptr, {}},
         {"length 0", {P(13, 1, "FFFFFFFF", 0)}, {S}, nullptr, {}},
         {"0x00", {P(13, 1, "00000000")}, {S + " bNVMeFlags=2"}, "bNVMeFlags",
          {E(0, 0, N, "ATTR_VALUE_NVME_FLAG_NVME_NOT_SUPPORTED"),
           E(1, 0, N, "ATTR_VALUE_NVME_FLAG_NVME_CONFIGURATION_NOT_SUPPORTED")}},
         {"0x03, reserved and strip size dumped only", {P(13, 1, "03FFFFFF")}, {S + " bNVMeFlags=2"}, "bNVMeFlags",
          {E(0, 1, N, "ATTR_VALUE_NVME_FLAG_NVME_SUPPORTED"),
           E(1, 1, N, "ATTR_VALUE_NVME_FLAG_NVME_CONFIGURATION_SUPPORTED")}},
         {"0x41", {P(13, 1, "41000000")}, {S + " bNVMeFlags=3"}, "bNVMeFlags",
          {E(0, 1, N, "ATTR_VALUE_NVME_FLAG_NVME_SUPPORTED"),
           E(1, 0, N, "ATTR_VALUE_NVME_FLAG_NVME_CONFIGURATION_NOT_SUPPORTED"), U(6)}}});
}

// The double word starts at the second body byte, so length 1 leaves it out. Length 2 covers only
// its first byte but decodes it whole: all ones give 32 entries, bit 0 plus 31 unknown bits. The
// byte before it, 0xFF or 0x9A here, adds no entry. The word is little-endian: 01 00 00 80 is
// 0x80000001, hence bit 0 and unknown bit 31.
TEST_F(CommandPages, PerformDeviceManagement) {
    const std::string S = "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_2_PERFORM_DEVICE_MGMT";
    const char* D = "ATTR_NAME_SUPPORTED_DETAIL_BITS";
    run({{"length 1", {P(14, 2, "FFFFFFFFFF", 1)}, {S}, nullptr, {}},
         {"length 2", {P(14, 2, "FFFFFFFFFF", 2)}, {S + " dwDetailBitsSupported=32"}, nullptr, {}},
         {"0", {P(14, 2, "9A00000000")}, {S + " dwDetailBitsSupported=1"}, "dwDetailBitsSupported",
          {E(0, 0, D, "ATTR_VALUE_SUPPORTED_DETAIL_BITS_REQUERY_NOT_SUPPORTED")}},
         {"bits 0 and 31", {P(14, 2, "FF01000080")}, {S + " dwDetailBitsSupported=2"}, "dwDetailBitsSupported",
          {E(0, 1, D, "ATTR_VALUE_SUPPORTED_DETAIL_BITS_REQUERY_SUPPORTED"), U(31)}}});
}

// Length 2 opens the whole group, although it reaches no further than the subcommand byte. In that
// row 0xE0 gives five known entries plus bits 5 to 7, so 8, and 0x05 gives two plus bit 2, so 3.
// The reserved bytes have no known meanings: 0x81 reports bits 0 and 7, and the 0xFF after it adds
// nothing. When they are zero they have no entries, and the member drops out of the summary.
TEST_F(CommandPages, OutOfBandMessaging) {
    const std::string S = "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_3_OOB_COMMAND";
    const char* Sc = "ATTR_NAME_SUBCOMMAND_SUPPORTED";
    const char* I = "ATTR_NAME_INTERFACES_ENABLED";
    run({{"length 1", {P(14, 3, "FFFFFFFFFF", 1)}, {S}, nullptr, {}},
         {"length 2 decodes all three bytes", {P(14, 3, "00E00581FF", 2)},
          {S + " bSubcommandsSupported=8 bInterfacesEnabled=3 reserved=2"}, "reserved", {U(0), U(7)}},
         {"all 0", {P(14, 3, "0000000000")}, {S + " bSubcommandsSupported=5 bInterfacesEnabled=2"},
          "bInterfacesEnabled",
          {E(0, 0, I, "ATTR_VALUE_INTERFACES_ENABED_PBSI_DISABLED"),
           E(1, 0, I, "ATTR_VALUE_INTERFACES_ENABED_MCTP_DISABLED")}},
         {"subcommands 0x1F", {P(14, 3, "001F000000")}, {S + " bSubcommandsSupported=5 bInterfacesEnabled=2"},
          "bSubcommandsSupported",
          {E(0, 1, Sc, "ATTR_VALUE_SUBCOMMAND_SUPPORTED_PBSI_SET_SUPPORTED"),
           E(1, 1, Sc, "ATTR_VALUE_SUBCOMMAND_SUPPORTED_PBSI_GET_SUPPORTED"),
           E(2, 1, Sc, "ATTR_VALUE_SUBCOMMAND_SUPPORTED_MCTP_GET_SUPPORTED"),
           E(3, 1, Sc, "ATTR_VALUE_SUBCOMMAND_SUPPORTED_MCTP_SET_SUPPORTED"),
           E(4, 1, Sc, "ATTR_VALUE_SUBCOMMAND_SUPPORTED_SWITCH_OOB_MESSAGING_INTERFACE")}},
         {"subcommands 0xE0", {P(14, 3, "00E0000000")}, {S + " bSubcommandsSupported=8 bInterfacesEnabled=2"},
          "bSubcommandsSupported",
          {E(4, 0, Sc, "ATTR_VALUE_SUBCOMMAND_SUPPORTED_SWITCH_OOB_MESSAGING_INTERFACE_NOT_SUPPORTED"), U(5), U(6),
           U(7)}},
         {"interfaces 5", {P(14, 3, "0000050000")}, {S + " bSubcommandsSupported=5 bInterfacesEnabled=3"},
          "bInterfacesEnabled",
          {E(0, 1, I, "ATTR_VALUE_INTERFACES_ENABED_PBSI_ENABLED"),
           E(1, 0, I, "ATTR_VALUE_INTERFACES_ENABED_MCTP_DISABLED"), U(2)}}});
}

// The four bytes form a little-endian number. Bits 0 and 1 have meanings and give an entry whether
// set or clear; a set bit such as 2 or 15 adds an unknown one. So 04 80 00 00, which is 0x8004,
// makes 2 + 2 = 4 entries. In 02 00 01 00 bit 16 is set as well, yet the count stays at 2.
TEST_F(CommandPages, IdentifyController) {
    const std::string S = "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_4_ID_CONTROLLER";
    const char* I = "ATTR_NAME_ID_CONTROLLER_FLAG";
    const std::string hashNot = E(0, 0, I, "ATTR_VALUE_ID_CONTROLLER_FLAG_BOARD_CONFIG_HASH_NOT_SUPPORTED");
    const std::string rebootNot = E(1, 0, I, "ATTR_VALUE_ID_CONTROLLER_FLAG_REBOOT_REASONS_FIELD_NOT_SUPPORTED");
    run({{"length 0", {P(14, 4, "03000000", 0)}, {S}, nullptr, {}},
         {"length 1 reads all four bytes", {P(14, 4, "03000000", 1)}, {S + " bFlags1=2"}, "bFlags1",
          {E(0, 1, I, "ATTR_VALUE_ID_CONTROLLER_FLAG_BOARD_CONFIG_HASH_SUPPORTED"),
           E(1, 1, I, "ATTR_VALUE_ID_CONTROLLER_FLAG_REBOOT_REASONS_FIELD_SUPPORTED")}},
         {"0", {P(14, 4, "00000000")}, {S + " bFlags1=2"}, "bFlags1", {hashNot, rebootNot}},
         {"0x8004", {P(14, 4, "04800000")}, {S + " bFlags1=4"}, "bFlags1", {hashNot, rebootNot, U(2), U(15)}},
         {"bits 16 to 31 are not examined", {P(14, 4, "0000FFFF")}, {S + " bFlags1=2"}, "bFlags1",
          {hashNot, rebootNot}},
         {"0x10002", {P(14, 4, "02000100")}, {S + " bFlags1=2"}, "bFlags1",
          {hashNot, E(1, 1, I, "ATTR_VALUE_ID_CONTROLLER_FLAG_REBOOT_REASONS_FIELD_SUPPORTED")}}});
}

// E.5's flags are the first body byte and E.6's support byte is the second, which is why E.6 still
// shows nothing at length 1. Both have three known bits, and each set bit from 3 to 7 adds an
// entry: 0xF8 gives 3 + 5 = 8. Bits are decoded without regard to each other, so E.6's value 2
// reads as enabled though not supported.
TEST_F(CommandPages, ControllerParametersAndOnlineActivation) {
    const std::string S5 = "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_5_CONTROLLER_PARAMETERS";
    const std::string S6 = "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_6_OFA";
    run({{"E.5 length 0", {P(14, 5, "FF", 0)}, {S5}, nullptr, {}},
         {"E.5 0x05", {P(14, 5, "05")}, {S5 + " bFlags1=3"}, "bFlags1",
          {E(0, 1, F1, "ATTR_VALUE_FLAG1_CONNECTOR_MODE_CHANGE_AT_RUNTIME_SUPPORTED"),
           E(1, 0, F1, "ATTR_VALUE_FLAG1_CONTROLLER_DRIVER_EVENT_NOTIFICATION_NOT_SUPPORTED"),
           E(2, 1, F1, "ATTR_VALUE_FLAG1_CONTROLLER_PCIE_RELAXED_ORDERING_SUPPORTED")}},
         {"E.5 0xF8", {P(14, 5, "F8")}, {S5 + " bFlags1=8"}, "bFlags1",
          {E(2, 0, F1, "ATTR_VALUE_FLAG1_CONTROLLER_PCIE_RELAXED_ORDERING_NOT_SUPPORTED"), U(3), U(4), U(5), U(6),
           U(7)}},
         {"E.6 length 1", {P(14, 6, "00FF00", 1)}, {S6}, nullptr, {}},
         {"E.6 0", {P(14, 6, "FF00FF", 2)}, {S6 + " bOFASupport=3"}, "bOFASupport",
          {E(0, 0, F1, "ATTR_VALUE_FLAG1_OFA_NOT_SUPPORTED"), E(1, 0, F1, "ATTR_VALUE_FLAG1_OFA_NOT_ENABLED"),
           E(2, 0, F1, "ATTR_VALUE_FLAG1_OFA_KSR_NOT_SUPPORTED")}},
         {"E.6 7", {P(14, 6, "000700")}, {S6 + " bOFASupport=3"}, "bOFASupport",
          {E(0, 1, F1, "ATTR_VALUE_FLAG1_OFA_SUPPORTED"), E(1, 1, F1, "ATTR_VALUE_FLAG1_OFA_ENABLED"),
           E(2, 1, F1, "ATTR_VALUE_FLAG1_OFA_KSR_SUPPORTED")}},
         {"E.6 2", {P(14, 6, "000200")}, {S6 + " bOFASupport=3"}, "bOFASupport",
          {E(0, 0, F1, "ATTR_VALUE_FLAG1_OFA_NOT_SUPPORTED"), E(1, 1, F1, "ATTR_VALUE_FLAG1_OFA_ENABLED"),
           E(2, 0, F1, "ATTR_VALUE_FLAG1_OFA_KSR_NOT_SUPPORTED")}},
         {"E.6 0xF8", {P(14, 6, "00F800")}, {S6 + " bOFASupport=8"}, "bOFASupport", {U(3), U(4), U(5), U(6), U(7)}}});
}

// Each port byte gives five known entries, for bits 0, 1, 2, 6 and 7, and the sixteen ports
// together stand under one member, hence 80. Bits 3 to 5 add an entry each when set, so one port
// at 0xFF makes 83. Length 0 removes only the ports; the three bytes behind them are decoded
// regardless. bFlags, unlike its neighbours, is silent about its unknown bits: 0xFE still counts
// one.
TEST_F(CommandPages, BackplaneDiscoveryProtocol) {
    const std::string S = "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_7_BP_DISCOVERY_PROTOCOL";
    const char* B = "ATTR_NAME_BP_DISCOVERY_PROTOCOL";
    const char* Sc = "ATTR_NAME_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND";
    const char* L = "ATTR_NAME_PORT_LINK";
    // Sixteen port bytes with the last one given, then the three flag bytes.
    const auto page = [](const std::string& last, const std::string& tail, int length = -1) {
        // Fifteen zero bytes come first, so last has to be exactly two hex digits and tail six, or
        // the bytes behind would shift. The body is then 19 bytes long.
        return P(14, 7, std::string(30, '0') + last + tail, length);
    };
    // The counts when no unknown bit is set: 16 times 5, then 4, 1 and 3. Setting a known bit
    // changes an entry's wording and not the count, so the 0x40 row expects them too.
    const std::string zero = " bAllowedProtocols=80 bSupportedSubCommands=4 bFlags=1 bLinkWidthSupport=3";
    run({{"all 0", {page("00", "000000")}, {S + zero}, "bLinkWidthSupport",
          {E(0, 0, L, "ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE"),
           E(1, 0, L, "ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE"),
           E(2, 0, L, "ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE")}},
         {"length 0 spares the three flag bytes", {page("FF", "000000", 0)},
          {S + " bSupportedSubCommands=4 bFlags=1 bLinkWidthSupport=3"}, "bFlags",
          {E(0, 0, "ATTR_NAME_SUPPORTED_BACKPLANES_FOR_DIRECT_ATTACH",
             "ATTR_VALUE_SUPPORTED_BACKPLANES_FOR_DIRECT_ATTACH_FALSE")}},
         {"a port byte 0xFF", {page("FF", "000000")},
          {S + " bAllowedProtocols=83 bSupportedSubCommands=4 bFlags=1 bLinkWidthSupport=3"}, "bAllowedProtocols",
          {E(0, 1, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED"),
           E(1, 1, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED"),
           E(2, 1, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED"), U(3), U(4), U(5),
           E(6, 1, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_VPP_SUPPORTED"),
           E(7, 1, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED")}},
         {"a port byte 0x40", {page("40", "000000")}, {S + zero}, "bAllowedProtocols",
          {E(0, 0, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_NOT_SUPPORTED"),
           E(1, 0, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_NOT_SUPPORTED"),
           E(2, 0, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_NOT_SUPPORTED"),
           E(6, 1, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_VPP_SUPPORTED"),
           E(7, 0, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_NOT_SUPPORTED")}},
         {"bFlags 0xFE", {page("00", "00FE00")}, {S + zero}, "bFlags",
          {E(0, 0, "ATTR_NAME_SUPPORTED_BACKPLANES_FOR_DIRECT_ATTACH",
             "ATTR_VALUE_SUPPORTED_BACKPLANES_FOR_DIRECT_ATTACH_FALSE")}},
         {"subcommands 0xF5", {page("00", "F50000")},
          {S + " bAllowedProtocols=80 bSupportedSubCommands=8 bFlags=1 bLinkWidthSupport=3"}, "bSupportedSubCommands",
          {E(0, 1, Sc, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_CURRENT_SUPPORTED"),
           E(1, 0, Sc, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_NEXT_REBOOT_NOT_SUPPORTED"),
           E(2, 1, Sc, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_SET_NEXT_REBOOT_SUPPORTED"),
           E(3, 0, Sc, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_DEFAULTS_NOT_SUPPORTED"), U(4), U(5),
           U(6), U(7)}},
         {"link widths 0x0C", {page("00", "00000C")},
          {S + " bAllowedProtocols=80 bSupportedSubCommands=4 bFlags=1 bLinkWidthSupport=4"}, "bLinkWidthSupport",
          {E(0, 0, L, "ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE"),
           E(1, 0, L, "ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE"),
           E(2, 1, L, "ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_TRUE"), U(3)}}});
}

// An element's unknown bits stand in its own group, between bits 2 and 6;
// nothing in an entry names the element.
TEST_F(CommandPages, PortGroupsStandInElementOrder) {
    const char* B = "ATTR_NAME_BP_DISCOVERY_PROTOCOL";
    // Only the third port byte is set, to 0x08, which is bit 3. Ports 0 and 1 take entries 0 to 9,
    // port 2 starts at 10, its bit 2 is entry 12, and the unknown bit moves bit 6 from 13 to 14.
    const Lines two = Entries(readPages({P(14, 7, "0000080000000000000000000000000000000000000000")}), "bAllowedProtocols");
    // The 80 known entries plus one. Stopping here on a mismatch keeps the fixed indexes below
    // inside the list.
    ASSERT_EQ(81u, two.size());
    EXPECT_EQ(E(2, 0, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_NOT_SUPPORTED"), two[12]);
    EXPECT_EQ(U(3), two[13]);
    EXPECT_EQ(E(6, 0, B, "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_VPP_NOT_SUPPORTED"), two[14]);

    const Lines three = Entries(readPages({P(14, 7, "000000383838000000000000000000000000000000000000")}),
                                "bAllowedProtocols");
    ASSERT_EQ(89u, three.size());
    std::vector<std::size_t> unknown;
    // An unknown bit's entry is told from a known one by its STATUS= text; only its position is
    // kept, as the entry itself can't say which port it belongs to.
    for (std::size_t i = 0; i < three.size(); ++i)
        if (three[i].find("STATUS=") != std::string::npos)
            unknown.push_back(i);
    // Groups 0 to 2 hold 15 entries; groups 3 to 5 eight each.
    EXPECT_EQ(std::vector<std::size_t>({18, 19, 20, 26, 27, 28, 34, 35, 36}), unknown);
}

// E.8's meaning is a pair in the member's own map, with no child; the
// structure carries the display name over the registry's size.
TEST_F(CommandPages, ManufacturingDataDecoratesTheOEMId) {
    // SIZE=5 is the id byte plus the four bytes before it, in line with OFFSET=4 in the member
    // lines.
    const std::string head = "  STRUCTURE NAME=SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_8_MANUFACTURING_DATA_COMMAND SIZE=5";
    // The last row declares length 0 although the byte 0x01 is there: the member and its value are
    // still printed, and only META_VALUE is missing. 0x02 and 0xFF, being neither 0 nor 1, both
    // take the UNKNOWN meaning.
    const struct {
        const char* hex;
        int length;
        const char* line;
    } cases[] = {
        {"00", -1, "MEMBER META_VALUE=(MANUFACTURING_DATA_OEM_ID,ATTR_VALUE_MANUFACTURING_DATA_OEM_ID_DEFAULT) "
                   "NAME=bOEMID OFFSET=4 SIZE=1 TYPE=BYTE VALUE=0x00"},
        {"01", -1, "MEMBER META_VALUE=(MANUFACTURING_DATA_OEM_ID,ATTR_VALUE_MANUFACTURING_DATA_OEM_ID_1) "
                   "NAME=bOEMID OFFSET=4 SIZE=1 TYPE=BYTE VALUE=0x01"},
        {"02", -1, "MEMBER META_VALUE=(MANUFACTURING_DATA_OEM_ID,ATTR_VALUE_MANUFACTURING_DATA_OEM_ID_UNKNOWN) "
                   "NAME=bOEMID OFFSET=4 SIZE=1 TYPE=BYTE VALUE=0x02"},
        {"FF", -1, "MEMBER META_VALUE=(MANUFACTURING_DATA_OEM_ID,ATTR_VALUE_MANUFACTURING_DATA_OEM_ID_UNKNOWN) "
                   "NAME=bOEMID OFFSET=4 SIZE=1 TYPE=BYTE VALUE=0xFF"},
        {"01", 0, "MEMBER NAME=bOEMID OFFSET=4 SIZE=1 TYPE=BYTE VALUE=0x01"},
    };
    for (const auto& c : cases) {
        const Lines lines = DiagnosticTree::Lines(readPages({P(14, 8, c.hex, c.length)}));
        // The size comes first because index 1 and back() rely on it. That bOEMID is the last line
        // also shows that no child is printed beneath it.
        ASSERT_EQ(8u, lines.size()) << c.hex;
        EXPECT_EQ(head, lines[1]);
        EXPECT_EQ(std::string("    ") + c.line, lines.back()) << c.hex << " length " << c.length;
    }
}

// Body byte 0 holds the enabled flag, and the eight bytes after it hold a little-endian word with
// meanings for bits 0 to 18, hence 19 entries. Higher bits are silent even when all are set.
// Length 2 covers just the word's first byte but opens all of it: with 04 in the third byte, bit
// 18 is found set. In the enabled byte only bit 0 counts, so 0x02 reads as disabled, and the flags
// are decoded all the same.
TEST_F(CommandPages, PLDM) {
    const std::string S = "SENSE_FEATURE_PAGE_10_PLDM_SUB_PAGE_1";
    const char* N = "ATTR_NAME_PLDM_ENABLED";
    const std::string enabled = E(0, 1, N, "ATTR_VALUE_PLDM_ENABLED_TRUE");
    const std::string disabled = E(0, 0, N, "ATTR_VALUE_PLDM_ENABLED_FALSE");
    const std::string ones(16, 'F');
    // The entries listed in a row needn't be complete: some rows name only bits 17 and 18, or 18
    // alone, and leave the rest to the count of 19.
    run({{"absent", {P(16, 2, "01")}, {}, nullptr, {}},
         {"length 0", {P(16, 1, "01" + ones, 0)}, {S}, nullptr, {}},
         {"length 1", {P(16, 1, "01" + ones, 1)}, {S + " bPLDMEnabled=1"}, "bPLDMEnabled", {enabled}},
         {"enabled byte 0", {P(16, 1, "00" + ones)}, {S + " bPLDMEnabled=1"}, "bPLDMEnabled", {disabled}},
         {"flags 0", {P(16, 1, "01" + std::string(16, '0'))}, {S + " bPLDMEnabled=1 qwFlags=19"}, "qwFlags",
          {E(0, 0, F, "ATTR_VALUE_FLAG_BASIC_READ_DISABLED"), E(1, 0, F, "ATTR_VALUE_FLAG_STORAGE_CONTROLLER_COLLECTION_DISABLED"),
           E(2, 0, F, "ATTR_VALUE_FLAG_STORAGE_DEVICE_REGISTRY_ALERTS_DISABLED"),
           E(3, 0, F, "ATTR_VALUE_FLAG_DELETE_VOLUME_DISABLED"), E(4, 0, F, "ATTR_VALUE_FLAG_CREATE_VOLUME_DISABLED"),
           E(5, 0, F, "ATTR_VALUE_FLAG_SECURE_ERASE_DISABLED"),
           E(6, 0, F, "ATTR_VALUE_FLAG_PATCH_VOLUME_CACHE_POLICY_DISABLED"),
           E(7, 0, F, "ATTR_VALUE_FLAG_SPARE_MANAGEMENT_DISABLED"), E(8, 0, F, "ATTR_VALUE_FLAG_CONTROLLER_RATES_DISABLED"),
           E(9, 0, F, "ATTR_VALUE_FLAG_RESET_TO_DEFAULT_DISABLED"),
           E(10, 0, F, "ATTR_VALUE_FLAG_CHASSIS_FABRIC_SUPPORT_DISABLED"),
           E(11, 0, F, "ATTR_VALUE_FLAG_UBM_FIRMWARE_UPDATE_DISABLED"),
           E(12, 0, F, "ATTR_VALUE_FLAG_DRIVE_FIRMWARE_UPDATE_DISABLED"),
           E(13, 0, F, "ATTR_VALUE_FLAG_HBA_DRIVES_AS_VOLUMES_DISABLED"),
           E(14, 0, F, "ATTR_VALUE_FLAG_REDFISH_RESOURCE_EVENTS_DISABLED"),
           E(15, 0, F, "ATTR_VALUE_FLAG_ASYNC_SENSOR_EVENTS_DISABLED"), E(16, 0, F, "ATTR_VALUE_FLAG_SMBUS_SUPPORT_DISABLED"),
           E(17, 0, F, "ATTR_VALUE_FLAG_REDFISH_METRICS_DISABLED"),
           E(18, 0, F, "ATTR_VALUE_FLAG_PRIVELEGE_TOKEN_DISABLED")}},
         {"enabled byte 2: bit 0 clear, the flags still decoded", {P(16, 1, "02" + ones)},
          {S + " bPLDMEnabled=1 qwFlags=19"}, "qwFlags",
          {E(17, 1, F, "ATTR_VALUE_FLAG_REDFISH_METRICS_ENABLED"), E(18, 1, F, "ATTR_VALUE_FLAG_PRIVELEGE_TOKEN_ENABLED")}},
         {"only bits 19 to 63 set", {P(16, 1, "01" "0000F8FFFFFFFFFF")}, {S + " bPLDMEnabled=1 qwFlags=19"}, "qwFlags",
          {E(18, 0, F, "ATTR_VALUE_FLAG_PRIVELEGE_TOKEN_DISABLED")}},
         {"length 2 reads bytes 5 to 7", {P(16, 1, "01" "000004" "0000000000", 2)}, {S + " bPLDMEnabled=1 qwFlags=19"},
          "qwFlags", {E(18, 1, F, "ATTR_VALUE_FLAG_PRIVELEGE_TOKEN_ENABLED")}}});
    // A row can name one member only, and the 0x02 row above names qwFlags, so the enabled byte's
    // own entry is checked here.
    EXPECT_EQ(disabled, Entries(readPages({P(16, 1, "02" + ones)}), "bPLDMEnabled").front());
}

// Near the buffer's end a member not wholly inside gets neither its node
// nor entries; the members before it are decoded as usual.
TEST_F(CommandPages, SubpagesCutOffByTheBufferEnd) {
    // PLDM at 500: its flag word would reach byte 512.
    const Operations::DiagnosticNode pldm = readPages({fillTo(500), P(16, 1, "01FFFFFFFFFFFFFF", 9)});
    // The buffer's bytes are numbered 0 to 511. The header takes 500 to 503, the enabled byte is
    // 504, and the flag word would fill 505 to 512, one too many. The body has 8 bytes so that it
    // ends with the buffer, while the declared length of 9 rules out the length gate as the reason
    // for the missing member.
    EXPECT_EQ(Lines({"SENSE_FEATURE_PAGE_10_PLDM_SUB_PAGE_1 bPLDMEnabled=1"}), Summary(pldm));
    // A summary leaves out members without entries, so it can't tell whether the node itself was
    // made; the printed tree can.
    for (const std::string& line : DiagnosticTree::Lines(pldm))
        EXPECT_EQ(std::string::npos, line.find("NAME=qwFlags")) << line;

    // E.7 at 490: the link width byte would be byte 512.
    EXPECT_EQ(Lines({"SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_7_BP_DISCOVERY_PROTOCOL bAllowedProtocols=80 "
                     "bSupportedSubCommands=4 bFlags=1"}),
              Summary(readPages({fillTo(490), P(14, 7, std::string(36, '0'), 19)})));

    // E.3 at 504: its reserved pair would reach byte 512; the two flag
    // bytes before it are decoded.
    EXPECT_EQ(Lines({"SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_3_OOB_COMMAND bSubcommandsSupported=8 bInterfacesEnabled=3"}),
              Summary(readPages({fillTo(504), P(14, 3, "00E00581", 5)})));

    // E.2 at 504: its double word would reach byte 513.
    EXPECT_EQ(Lines({"SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_2_PERFORM_DEVICE_MGMT"}),
              Summary(readPages({fillTo(504), P(14, 2, "FF010000", 5)})));
}

// E.2's bit 0 keeps its position as a 32-bit number, its unknown bits and
// every other page's entries as an 8-bit one.
TEST_F(CommandPages, DetailBitZeroHoldsAThirtyTwoBitPosition) {
    // Bits 0 and 31 are set, which puts both kinds of entry under one member: the known one first,
    // the unknown one second.
    const Operations::DiagnosticNode root = readPages({P(14, 2, "FF01000080")});
    const Operations::DiagnosticNode structure = *root->beginChild();
    const Operations::DiagnosticNode member =
        Operations::ReadDeviceDiagnosticInfo::findComposite(structure, "dwDetailBitsSupported");
    std::vector<Operations::DiagnosticMap> entries;
    for (Core::AttributeComposite::ChildList::const_iterator c = member->beginChild(); c != member->endChild(); ++c)
        entries.push_back(Operations::diagnosticMapOf(**c));
    ASSERT_EQ(2u, entries.size());
    // The value is requested by its exact type and the pointer checked before use, which makes the
    // width part of the test and not just the number.
    const std::uint32_t* wide = entries[0].find(Tree::ATTR_NAME_VALUE)->second.any().get<std::uint32_t>();
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(0u, *wide);
    const unsigned char* narrow = entries[1].find(Tree::ATTR_NAME_VALUE)->second.any().get<unsigned char>();
    ASSERT_NE(nullptr, narrow);
    EXPECT_EQ(31, *narrow);
}

// Recorded when the list was written from the subpage tables: a meaning
// lost, added or renamed must change these on purpose.
TEST(FeatureCommandPageNames, HoldTheRecordedMeanings) {
    std::string joined;
    std::size_t count = 0;
// The list macro applies this to its names one after another; each adds its constant's text and is
// counted. The newline goes between texts, not before the first: without it, the texts AB and C
// would join to the same string as A and BC. Both statements bring their own semicolon, so the
// list can be expanded below as a bare line.
#define VEK_COLLECT(N) \
    joined += (joined.empty() ? "" : "\n") + std::string(Interface::DiagnosticMod::ArrayController::N); \
    ++count;
    VEK_DIAGNOSTIC_COMMAND_PAGE_MEANINGS(VEK_COLLECT)
#undef VEK_COLLECT
    EXPECT_EQ(153u, count);
    // The count alone would miss a renamed meaning; the digest covers the texts and also their
    // order, so moving a name within the list changes it too. Adding or removing a name means
    // updating both numbers.
    EXPECT_EQ("63ede8d317892a34", Sim::Digest(joined));
}

} // namespace
