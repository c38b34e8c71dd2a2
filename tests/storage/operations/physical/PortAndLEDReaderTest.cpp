// The port reader's protocol texts and allowed-protocol attributes, and the
// identify-LED answer over hand-built sense maintenance payloads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "storage/operations/physical/PhysicalReaderNames.h"
#include "storage/operations/physical/ReadDeviceLEDInfo.h"
#include "storage/operations/physical/ReadPortInfo.h"
#include "storage/schema/Port.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PT = Interface::StorageMod::Port;
// The tests below call the reader's static functions, so they need no controller, commands or
// discovered tree.
typedef Operations::ReadPortInfo Reader;

TEST(PortReader, ProtocolCodesThreeFourAndPastSevenAreUnknownFoundCodesPastElevenToo) {
    // The text is the caller's prefix plus a name chosen by the code. Codes 3 and 4 are gaps
    // inside the table, 8 is the first code past its end, and 255 is the largest value a byte can
    // hold.
    const std::pair<unsigned int, const char*> protocols[] = {
        {0, "AUTODETECT"}, {1, "UBM_SAS_SATA"}, {2, "SGPIO"}, {3, "UNKNOWN"}, {4, "UNKNOWN"},
        {5, "UBM_PCIE"},   {6, "VPP"},          {7, "DIRECT_ATTACH"}, {8, "UNKNOWN"}, {255, "UNKNOWN"},
    };
    for (const auto& p : protocols)
        EXPECT_EQ(std::string("ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_") + p.second,
                  Reader::protocolText("ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_", p.first));
    // The same codes serve another attribute by changing the prefix, and the result must equal the
    // constant that the schema declares.
    EXPECT_EQ(AC::ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH,
              Reader::protocolText("ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_", 7));
    // Found connectors have a code table of their own. Code 4 is unknown as a protocol but named
    // here, and direct attach is 11 instead of 7. Code 12 is the first one past the end.
    EXPECT_EQ("ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_I2C_QRX_TRIVEX_CARRIER", Reader::foundConnectorText(4));
    EXPECT_EQ("ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_DIRECT_ATTACH", Reader::foundConnectorText(11));
    EXPECT_EQ("ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_UNKNOWN", Reader::foundConnectorText(12));
}

// One row of input for publishAllowed and what it must publish. The texts in the last line are
// full attribute values, or a marker when the attribute must be missing.
struct AllowedCase {
    // Bit n of allowed permits protocol code n: 0x85 sets bits 0, 2 and 7, for autodetect, SGPIO
    // and direct attach. In widths, bits 0, 1 and 2 permit link widths 1, 2 and 4, so 0x05 permits
    // 1 and 4. A phys of 0 means the port has no phy count at all.
    unsigned int allowed, widths, phys, width, nextWidth;
    const char* current;
    std::vector<std::string> supported;   // protocol attributes published true
    const char *width1, *width2, *width4, *targets, *pending;
};

TEST(PortReader, AllowedByteAndLinkWidthsGiveSupportAndTargetCounts) {
    const std::string none = "<none>";
    // Target counts are phys divided by width, rounded down: 8 / 2 gives 4 and 8 / 3 gives 2. Row
    // two lacks bit 7, so widths and counts are left out although its other inputs would give
    // them. A quotient of 16 has no published count, and a width of 0 or a missing phy count gives
    // none. With SGPIO as the current protocol, only the pending count appears.
    const AllowedCase cases[] = {
        {0x85, 0x05, 8, 2, 2, AC::ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH,
         {PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED, PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED,
          PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED},
         PT::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_TRUE, PT::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE,
         PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_TRUE, AC::ATTR_VALUE_CURRENT_TARGET_COUNT_4, AC::ATTR_VALUE_PENDING_TARGET_COUNT_4},
        {0x07, 0x07, 8, 2, 2, AC::ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH,
         {PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED, PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED,
          PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED},
         "<none>", "<none>", "<none>", "<none>", "<none>"},
        {0x80, 0x00, 8, 3, 0, AC::ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH,
         {PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED}, PT::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE,
         PT::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE, PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE,
         AC::ATTR_VALUE_CURRENT_TARGET_COUNT_2, "<none>"},
        {0x80, 0x00, 16, 1, 0, AC::ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH,
         {PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED}, PT::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE,
         PT::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE, PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE, "<none>", "<none>"},
        {0x80, 0x00, 8, 2, 2, "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_SGPIO",
         {PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED}, PT::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE,
         PT::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE, PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE, "<none>",
         AC::ATTR_VALUE_PENDING_TARGET_COUNT_4},
        {0x80, 0x00, 0, 2, 2, AC::ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH,
         {PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED}, PT::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE,
         PT::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE, PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE, "<none>", "<none>"},
    };
    // Codes 3 and 4 have no protocol name, so they have no support attribute here either.
    const char* const protocols[] = {PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED,
                                     PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED,
                                     PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED,
                                     PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_PCIE_SUPPORTED,
                                     PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_VPP_SUPPORTED,
                                     PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED};
    for (const AllowedCase& c : cases) {
        // A new port for each row, so nothing published for one row can satisfy a check in the
        // next.
        Schema::Port port("P", 0);
        if (c.phys != 0)
            port.Receive(Core::Attribute(PT::ATTR_NAME_PORT_PHY_COUNT, Core::AttributeValue(static_cast<unsigned char>(c.phys))));
        port.Receive(Core::Attribute(AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL, Core::AttributeValue(std::string(c.current))));
        // Direct attach at the next reboot in all rows, so a missing pending count comes from the
        // other inputs of the row.
        port.Receive(Core::Attribute(AC::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL,
                                     Core::AttributeValue(std::string(AC::ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH))));
        // Must follow the Receive calls, since the target counts depend on the phy count and
        // protocols already on the port.
        Reader::publishAllowed(port, c.allowed, c.widths, c.width, c.nextWidth);
        const auto value = [&](const char* name) { return port.hasAttribute(name) ? port.getValueFor(name) : none; };
        for (const char* name : protocols) {
            const bool on = std::find(c.supported.begin(), c.supported.end(), name) != c.supported.end();
            // ATTR_NAME is nine characters long, so swapping them for ATTR_VALUE and adding the
            // suffix turns an attribute's name into its value text. A protocol that is not allowed
            // must be published as _FALSE, not left out.
            EXPECT_EQ(std::string(name).replace(0, 9, "ATTR_VALUE") + (on ? "_TRUE" : "_FALSE"), value(name)) << c.allowed;
        }
        EXPECT_EQ(c.width1, value(PT::ATTR_NAME_PORT_LINK_WIDTH_1_SUPPORTED)) << c.allowed;
        EXPECT_EQ(c.width2, value(PT::ATTR_NAME_PORT_LINK_WIDTH_2_SUPPORTED)) << c.allowed;
        EXPECT_EQ(c.width4, value(PT::ATTR_NAME_PORT_LINK_WIDTH_4_SUPPORTED)) << c.allowed;
        EXPECT_EQ(c.targets, value(AC::ATTR_NAME_CURRENT_TARGET_COUNT)) << c.allowed << "/" << c.phys << "/" << c.width;
        EXPECT_EQ(c.pending, value(AC::ATTR_NAME_PENDING_TARGET_COUNT)) << c.allowed << "/" << c.phys;
    }
}

typedef Payload::Layout::_MAINTENANCE_OPERATION M;

// One answer to build and what must be read from it. A number in flagged may lie beyond units, to
// check that such a flag is ignored.
struct LEDCase {
    unsigned int units;
    std::vector<unsigned int> flagged;
    unsigned int duration, elapsed;
    const char *count, *numbers, *elapsedText;
};

TEST(DeviceLEDReader, FlaggedDrivesAreCountedInTheirViewAndFlagsBeyondTheAnswerAreNot) {
    // 128 and more drives read their flags from the extended offset.
    const unsigned int extendedAt = 512;
    // Row one has an elapsed time of 7 but no duration, so the elapsed time is left out; row three
    // has a duration, so even an elapsed time of 0 is published. Row three also flags drive 64
    // where 64 drives end at number 63, so it is not counted.
    const LEDCase cases[] = {
        {64, {}, 0, 7, "0", "<none>", "<none>"},
        {64, {3, 17}, 60, 15, "2", "3,17", "15"},
        {64, {63, 64}, 60, 0, "1", "63", "0"},
        {128, {0, 127}, 1, 1, "2", "0,127", "1"},
        {256, {5, 200, 255}, 1, 1, "3", "5,200,255", "1"},
    };
    for (const LEDCase& c : cases) {
        // The extended area starts at 512 and takes 256 flags, 768 bytes in all, so the flag of
        // drive 255 is the last byte.
        std::vector<unsigned char> payload(extendedAt + 256, 0);
        Payload::Typed<M> p(payload.data(), payload.size());
        p.set(M::dwDuration, c.duration);
        p.set(M::dwElapsed, c.elapsed);
        // Set for the small rows too, where the flags must still be found at byte 8.
        p.set(M::wOffsetToExtendedMaintenanceFlags, extendedAt);
        // The switch comes above 128: the row with exactly 128 drives still has its flags from
        // byte 8 on, and the one with 256 has them from byte 512.
        const unsigned int at = c.units > 128 ? extendedAt : 8;
        // Drive 17 gets 0x80 and the others 0x01, so a reader that looked at the lowest bit alone
        // would miss it.
        for (unsigned int n : c.flagged)
            payload[at + n] = n == 17 ? 0x80 : 0x01;
        Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        Operations::ReadDeviceLEDInfo::publishLEDs(payload.data(), static_cast<unsigned int>(payload.size()), c.units, result);
        const auto value = [&](const char* name) { return result.hasAttribute(name) ? result.getValueFor(name) : "<none>"; };
        // The original duration is published even when it is 0, unlike the elapsed time.
        EXPECT_EQ(std::to_string(c.duration), value("ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"));
        EXPECT_EQ(c.elapsedText, value("ATTR_NAME_IDENTIFY_ELAPSED_DURATION")) << c.units;
        EXPECT_EQ(c.count, value("ATTR_NAME_NUM_DEVICES_IDENTIFYING")) << c.units;
        EXPECT_EQ(c.numbers, value("ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS")) << c.units;
    }
}

// The offset leaves ten flag bytes, 590 to 599, while 256 drives are asked for. Reading them all
// would reach byte 845, so the reader has to stop at the end of the payload and still report what
// it found.
TEST(DeviceLEDReader, AnExtendedOffsetPastTheAnswerReadsOnlyTheBytesInside) {
    std::vector<unsigned char> payload(600, 0);
    Payload::Typed<M> p(payload.data(), payload.size());
    p.set(M::wOffsetToExtendedMaintenanceFlags, 590);
    // Drive numbers count from the offset: byte 595 is drive 5 and byte 599, the last one inside,
    // is drive 9.
    payload[595] = 1;
    payload[599] = 1;
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Operations::ReadDeviceLEDInfo::publishLEDs(payload.data(), static_cast<unsigned int>(payload.size()), 256, result);
    EXPECT_EQ("2", result.getValueFor("ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
    EXPECT_EQ("5,9", result.getValueFor("ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS"));
}

} // namespace
