// The backplane discovery protocol reader and decoder: the three settings
// in order with their connectors per port, the protocol texts, the frames,
// counts past the table, and failed reads at each position.

#include <gtest/gtest.h>

#include "tests/diagnostics/controller/StatusDecoderFixture.h"

namespace {

using DiagnosticReads::Lines;

const char kPerPort[] = "  MEMBER_STRUCTURE NAME=Connector Structure decoded per Port";

class BackplaneDiscoveryProtocol : public DiagnosticReads::StatusDecoders {
protected:
    Lines protocols() {
        return decode([&](Operations::DiagnosticNode parent) { reader.GetBackplaceDiscoveryProtocol(*controller, parent); });
    }
    // The structure nodes' own lines.
    static Lines structures(const Lines& lines) {
        Lines out;
        for (const std::string& line : lines)
            if (line.compare(0, 9, "STRUCTURE") == 0)
                out.push_back(line);
        return out;
    }
    // Each per-port node's entries, settings one after the other.
    static Lines ports(const Lines& lines) {
        Lines out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(kPerPort) != 0)
                continue;
            out.push_back(lines[i].substr(2));
            for (std::size_t j = i + 1; j < lines.size() && lines[j].compare(0, 4, "    ") == 0; ++j)
                out.push_back(lines[j].substr(4));
        }
        return out;
    }
    void entries(const std::string& current, const std::string& nextReboot, const std::string& defaults) {
        change([&](Sim::Controller& c) {
            c.backplaneProtocols.current = current;
            c.backplaneProtocols.nextReboot = nextReboot;
            c.backplaneProtocols.defaults = defaults;
        });
    }
};

TEST_F(BackplaneDiscoveryProtocol, ThreeSettingsWithTheirConnectorsPerPort) {
    const Lines lines = protocols();
    EXPECT_EQ(Lines({"STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_CURRENT SIZE=98",
                     "STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_PENDING_NEXT_REBOOT SIZE=98",
                     "STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_DEFAULT SIZE=98"}),
              structures(lines));
    EXPECT_EQ(Lines({"MEMBER_STRUCTURE NAME=Connector Structure decoded per Port OFFSET=0 SIZE=1 TYPE=CONNECTOR_STRUCTURE []",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=0",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=1",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=AutoDetect with SAS/SATA fallback   ",
                     "  MEMBER NAME=bFoundProtocol SIZE=1 TYPE=char [] VALUE=Direct SGPIO",
                     "  MEMBER NAME=bLinkWidth SIZE=1 TYPE=BYTE VALUE=2",
                     "  MEMBER NAME=bSupportsClockRouting SIZE=1 TYPE=BYTE VALUE=3",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=6",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=2",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=UBM(I2C) with SAS/SATA fallback   ",
                     "  MEMBER NAME=bFoundProtocol SIZE=1 TYPE=char [] VALUE=Not Connected",
                     "  MEMBER NAME=bLinkWidth SIZE=1 TYPE=BYTE VALUE=4",
                     "  MEMBER NAME=bSupportsClockRouting SIZE=1 TYPE=BYTE VALUE=0",
                     // The pending and default settings name only the configured protocol.
                     "MEMBER_STRUCTURE NAME=Connector Structure decoded per Port OFFSET=0 SIZE=1 TYPE=CONNECTOR_STRUCTURE []",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=0",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=1",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=Direct Attach",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=6",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=2",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=SGPIO",
                     "MEMBER_STRUCTURE NAME=Connector Structure decoded per Port OFFSET=0 SIZE=1 TYPE=CONNECTOR_STRUCTURE []",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=0",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=1",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=AutoDetect with SAS/SATA fallback   ",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=6",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=2",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=AutoDetect with SAS/SATA fallback   "}),
              ports(lines));
    const std::vector<std::vector<std::uint8_t> > frames = sent(0x83);
    ASSERT_EQ(3u, frames.size());
    const unsigned char addresses[] = {0, 1, 3};
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ((std::vector<std::uint8_t>{0x26, 0, 0, 0, 0, addresses[i], 0x83, 0, 98, 0}), frames[i]);
}

TEST_F(BackplaneDiscoveryProtocol, CodesOutsideTheTablesAreUnknownAndBytesStayNumbers) {
    entries("03FF0AFF0000", "050000000000", "080000000000");
    EXPECT_EQ(Lines({"MEMBER_STRUCTURE NAME=Connector Structure decoded per Port OFFSET=0 SIZE=1 TYPE=CONNECTOR_STRUCTURE []",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=0",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=1",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=Unknown",
                     "  MEMBER NAME=bFoundProtocol SIZE=1 TYPE=char [] VALUE=Unknown",
                     "  MEMBER NAME=bLinkWidth SIZE=1 TYPE=BYTE VALUE=10",
                     "  MEMBER NAME=bSupportsClockRouting SIZE=1 TYPE=BYTE VALUE=255",
                     "MEMBER_STRUCTURE NAME=Connector Structure decoded per Port OFFSET=0 SIZE=1 TYPE=CONNECTOR_STRUCTURE []",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=0",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=1",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=Unknown",
                     "MEMBER_STRUCTURE NAME=Connector Structure decoded per Port OFFSET=0 SIZE=1 TYPE=CONNECTOR_STRUCTURE []",
                     "MEMBER_STRUCTURE_INSTANCE OFFSET=0",
                     "  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=1",
                     "  MEMBER NAME=bDiscoveryProtocol SIZE=1 TYPE=char [] VALUE=Unknown"}),
              ports(protocols()));
}

// A count beyond the 16 entries the table holds stops at the sixteenth.
TEST_F(BackplaneDiscoveryProtocol, ConnectorCountsPastTheTableStopAtItsEnd) {
    Common::copy_ptr<PayloadStructure::_BP_DISCOVERY_PROTOCOL_DATA> payload =
        Common::copy_ptr<PayloadStructure::_BP_DISCOVERY_PROTOCOL_DATA>::Raw(98);
    payload.bytes()[0] = 200;
    const Lines lines = DiagnosticReads::decodedLines([&](Operations::DiagnosticNode p) {
        reader.DecodeBackplaneDiscoveryProtocolStruct(p, payload, *controller,
                                                      static_cast<Operations::ReadDeviceDiagnosticInfo::eProtoTypes>(7));
    });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME= SIZE=98", lines[0]) << "no setting of that type";
    const Lines entries = ports(lines);
    ASSERT_EQ(1u + 16u * 3u, entries.size());
    EXPECT_EQ("  MEMBER NAME=Port SIZE=1 TYPE=char [] VALUE=16", entries.end()[-2]);
    EXPECT_EQ("MEMBER_STRUCTURE_INSTANCE OFFSET=90", entries.end()[-3]);

    payload.bytes()[0] = 0;
    const Lines none = ports(DiagnosticReads::decodedLines([&](Operations::DiagnosticNode p) {
        reader.DecodeBackplaneDiscoveryProtocolStruct(p, payload, *controller,
                                                      Operations::ReadDeviceDiagnosticInfo::BP_PROTOCOL_CURRENT);
    }));
    EXPECT_EQ(1u, none.size()) << "no connectors: the per-port node alone";
}

// After a failed read the later ones are not sent and repeat its block.
TEST_F(BackplaneDiscoveryProtocol, AFailedReadStandsForItselfAndTheReadsAfterIt) {
    const struct {
        const char* current;
        const char* nextReboot;
        const char* defaults;
        Lines structures;
        std::size_t sent;
    } cases[] = {
        {"", "000000000000", "000000000000",
         {"STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_DATA", "STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_DATA",
          "STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_DATA"},
         1},
        {"000000000000", "", "000000000000",
         {"STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_CURRENT SIZE=98", "STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_DATA",
          "STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_DATA"},
         2},
        {"000000000000", "000000000000", "",
         {"STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_CURRENT SIZE=98",
          "STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_PENDING_NEXT_REBOOT SIZE=98",
          "STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_DATA"},
         3},
    };
    for (const auto& c : cases) {
        entries(c.current, c.nextReboot, c.defaults);
        const Lines lines = protocols();
        EXPECT_EQ(c.structures, structures(lines)) << c.sent;
        EXPECT_EQ(c.sent, sent(0x83).size());
        // Every block carries the statuses of the read that failed.
        const Lines blocks = structureLines(lines, "BACKPLANE_DISCOVERY_PROTOCOL_DATA");
        EXPECT_EQ(6u * (4u - c.sent), blocks.size());
        for (std::size_t at = 0; at < blocks.size(); at += 6)
            EXPECT_EQ("  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0001", blocks[at + 1]);
    }
}

// A read lost by the transport: three blocks of its low-level status.
TEST_F(BackplaneDiscoveryProtocol, ALostReadRepeatsItsTransportStatus) {
    change([](Sim::Controller& c) { c.lockedUp = true; });
    Lines expected;
    for (int i = 0; i < 3; ++i) {
        expected.push_back("STRUCTURE NAME=BACKPLANE_DISCOVERY_PROTOCOL_DATA");
        expected.push_back("  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x0000006E");
    }
    EXPECT_EQ(expected, protocols());
}

} // namespace
