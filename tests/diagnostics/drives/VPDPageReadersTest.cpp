// The unit serial number and device identification page readers on the
// simulated controller's own pages: lengths up to and past the page, the
// protocol/association matrix, the word tables and failed inquiries.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "command/SCSIDevice.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace {

typedef std::vector<std::string> Lines;

using DiagnosticReads::hex;

// A page 83h of these descriptors: {byte 0, byte 1, identifier}.
struct Descriptor {
    unsigned char codeSetAndProtocol;
    unsigned char typeAndAssociation;
    std::vector<unsigned char> identifier;
};
std::string identificationPage(const std::vector<Descriptor>& descriptors) {
    std::vector<unsigned char> page = {0x0C, 0x83, 0x00, 0x00};
    for (const Descriptor& d : descriptors) {
        page.insert(page.end(), {d.codeSetAndProtocol, d.typeAndAssociation, 0x00,
                                 static_cast<unsigned char>(d.identifier.size())});
        page.insert(page.end(), d.identifier.begin(), d.identifier.end());
    }
    page[3] = static_cast<unsigned char>(page.size() - 4);
    return hex(page);
}

class VPDPageReaders : public DiagnosticReads::ControllerTree {
protected:
    VPDPageReaders() : DiagnosticReads::ControllerTree("controller-diagnostic-visit.json") {}

    Lines page80() {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetVPDPage80(dynamic_cast<SCSIDevice&>(*controller), parent);
        });
    }
    Lines page83() {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetVPDPage83(dynamic_cast<SCSIDevice&>(*controller), parent);
        });
    }
    // One member's value in each instance, in page order.
    Lines values(const std::string& member) {
        Lines out;
        for (const std::string& line : page83())
            if (line.find("      MEMBER NAME=" + member + " ") == 0)
                out.push_back(line.substr(line.find(" VALUE=") + 7));
        return out;
    }

    Operations::ReadDeviceDiagnosticInfo reader;
};

TEST_F(VPDPageReaders, SerialNumberAsThePageGivesIt) {
    EXPECT_EQ(Lines({"STRUCTURE NAME=VPD_PAGE_80", "  MEMBER NAME=bProductSerialNumber SIZE=7 TYPE=char [] VALUE=DV-MAIN"}),
              page80());
    const std::string blanks20 = "0C800014" + hex(std::vector<unsigned char>(12, ' ')) + hex({'D', 'V', '0', '0', 0, 'X', '1', '2'});
    const struct {
        std::string page;
        std::string member;
    } cases[] = {
        {"0C800000", "  MEMBER NAME=bProductSerialNumber SIZE=0 TYPE=char [] VALUE="},
        {blanks20, "  MEMBER NAME=bProductSerialNumber SIZE=20 TYPE=char [] VALUE=            DV00\\0X12"},
        // Claims 8 bytes, sends 2: the rest reads as NUL from the cleared buffer.
        {"0C8000084142", "  MEMBER NAME=bProductSerialNumber SIZE=8 TYPE=char [] VALUE=AB\\0\\0\\0\\0\\0\\0"},
        {"0C9900024142", "  MEMBER NAME=bProductSerialNumber SIZE=2 TYPE=char [] VALUE=AB"},
    };
    for (const auto& c : cases) {
        editController([&](Sim::Controller& s) { s.vpd80 = c.page; });
        EXPECT_EQ(Lines({"STRUCTURE NAME=VPD_PAGE_80", c.member}), page80());
    }
    // A length past the page keeps the 251 bytes the page holds.
    editController([](Sim::Controller& s) { s.vpd80 = "0C8000FF" + hex(std::vector<unsigned char>(251, 'S')); });
    const Lines longest = page80();
    ASSERT_EQ(2u, longest.size());
    EXPECT_EQ("  MEMBER NAME=bProductSerialNumber SIZE=255 TYPE=char [] VALUE=" + std::string(251, 'S'), longest[1]);
}

TEST_F(VPDPageReaders, EveryDescriptorAnInstanceOfEightMembers) {
    editController([](Sim::Controller& s) {
        s.vpd83 = identificationPage({{0x61, 0x93, {0x0A, 0xFF}},          // SAS, PIV, target port, NAA
                          {0x02, 0x08, {'V', 'E', 'K', 0x01}}}); // ASCII, no PIV
    });
    const Lines lines = page83();
    ASSERT_EQ(20u, lines.size());
    EXPECT_EQ("STRUCTURE NAME=VPD_PAGE_83", lines[0]);
    EXPECT_EQ("  MEMBER_STRUCTURE NAME=Device Identification Entries TYPE=DEVICE_IDENTIFICATION []", lines[1]);
    EXPECT_EQ(Lines({"    MEMBER_STRUCTURE_INSTANCE OFFSET=0", "      MEMBER NAME=bCodeSet SIZE=1 TYPE=BYTE VALUE=Binary",
                     "      MEMBER NAME=bProtocolIdentifier SIZE=1 TYPE=char [] VALUE=SAS",
                     "      MEMBER NAME=bIdentifierType SIZE=1 TYPE=char [] VALUE=Name Identifier",
                     "      MEMBER NAME=bAssociation SIZE=1 TYPE=char [] VALUE=Port",
                     "      MEMBER NAME=bIdentifierLength SIZE=1 TYPE=BYTE VALUE=0x02",
                     "      MEMBER NAME=bIdentifier SIZE=1 TYPE=char [] VALUE=0AFF",
                     "      MEMBER NAME=bIdentifier (Hex) SIZE=124 TYPE=BYTE [] VALUE=0x0A 0xFF",
                     "      MEMBER NAME=bIdentifier (as String) SIZE=1 TYPE=char [] VALUE=.."}),
              Lines(lines.begin() + 2, lines.begin() + 11));
    EXPECT_EQ("      MEMBER NAME=bIdentifier (as String) SIZE=1 TYPE=char [] VALUE=VEK.", lines[19]);
    EXPECT_EQ("      MEMBER NAME=bCodeSet SIZE=1 TYPE=BYTE VALUE=ASCII", lines[12]);
}

TEST_F(VPDPageReaders, WordTablesAndTheProtocolOnlyForAPortOrTarget) {
    // Byte 1: PIV in bit 7, association in bits 5-4, type in bits 3-0.
    editController([](Sim::Controller& s) {
        s.vpd83 = identificationPage({{0x63, 0x13, {1}},    // PIV 0, port: N/A; code set 3
                          {0x61, 0xA5, {2}},    // PIV 1, target, type 5
                          {0x93, 0x96, {3}},    // PIV 1, port, protocol 9, type 6
                          {0x61, 0x87, {4}},    // PIV 1, device: N/A; type 7
                          {0x68, 0xB8, {}}});   // PIV 1, reserved association; type 8; code set 8
    });
    EXPECT_EQ(Lines({"N/A", "SAS", "Reserved", "N/A", "N/A"}), values("bProtocolIdentifier"));
    EXPECT_EQ(Lines({"Reserved", "Binary", "Reserved", "Binary", "Reserved"}), values("bCodeSet"));
    EXPECT_EQ(Lines({"Name Identifier", "Port Relative", "MD5", "Reserved", "Reserved"}), values("bIdentifierType"));
    EXPECT_EQ(Lines({"Port", "SCSI Target", "Port", "Physical/Logical Device", "Reserved"}), values("bAssociation"));
    EXPECT_EQ(Lines({"0x01", "0x01", "0x01", "0x01", "0x00"}), values("bIdentifierLength"));
    EXPECT_EQ("", values("bIdentifier (Hex)").back());
}

TEST_F(VPDPageReaders, PagesWithoutDescriptorsAndFailedInquiries) {
    // Page length 7 holds no whole descriptor.
    editController([](Sim::Controller& s) { s.vpd83 = "0C83000701030003AABBCC"; });
    EXPECT_EQ(Lines({"STRUCTURE NAME=VPD_PAGE_83",
                     "  MEMBER_STRUCTURE NAME=Device Identification Entries TYPE=DEVICE_IDENTIFICATION []"}),
              page83());
    // An identifier claimed past the bytes received reads the zeroed page
    // buffer up to its end (157 bytes, 149 after the descriptor's header).
    editController([](Sim::Controller& s) { s.vpd83 = "0C83000C010300FF0102030405060708"; });
    std::string identifier = "0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08";
    for (int i = 8; i < 149; ++i) identifier += " 0x00";
    EXPECT_EQ(Lines({identifier}), values("bIdentifier (Hex)"));

    editController([](Sim::Controller& s) { s.lowLevelFailingReads = {}; s.vpd80.reset(); s.inquiry = false; });
    const Lines refused = page80();
    ASSERT_EQ(6u, refused.size());
    EXPECT_EQ("STRUCTURE NAME=VPD_PAGE_80", refused[0]);
    EXPECT_EQ("  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05", refused[3]);
}

} // namespace
