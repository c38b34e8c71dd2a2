// The monitor and performance status and subsystem information decoders
// on the simulated host's controller: generic members, the HBA-mode
// revision texts, and failed senses.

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

class ControllerStatusDecoders : public DiagnosticReads::ControllerTree {
protected:
    ControllerStatusDecoders() : DiagnosticReads::ControllerTree("controller-status-diagnostics.json") {}

    void change(const std::function<void(Sim::Controller&)>& edit) {
        editController(edit);
    }
    Lines mnp() {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetSenseMNPStatus(dynamic_cast<BMICDevice&>(*controller), parent);
        });
    }
    Lines subsystem() {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetSenseSubsystemInformation(dynamic_cast<BMICDevice&>(*controller), parent);
        });
    }
    static std::string meaning(const Lines& lines, const std::string& member) {
        const Lines found = DiagnosticReads::memberLines(lines, member);
        if (found.empty())
            return "<none>";
        const std::size_t at = found[0].find("META_VALUE=(");
        return at == std::string::npos ? "<no pair>" : found[0].substr(at + 12, found[0].find(") ", at) - at - 12);
    }

    Operations::ReadDeviceDiagnosticInfo reader;
};

TEST_F(ControllerStatusDecoders, MonitorAndPerformanceStatusInItsGenericFormOnly) {
    const Lines lines = mnp();
    EXPECT_EQ(Lines({"STRUCTURE NAME=MNP_STATUS SIZE=16",
                     "  MEMBER NAME=wCurrentDrive OFFSET=0 SIZE=2 TYPE=WORD VALUE=0x0000",
                     "  MEMBER NAME=wTimerRemaining OFFSET=2 SIZE=2 TYPE=WORD VALUE=0x0000",
                     "  MEMBER NAME=wMNPDelay OFFSET=4 SIZE=2 TYPE=WORD VALUE=0x003C",
                     "  MEMBER NAME=wMNPStatus OFFSET=6 SIZE=2 TYPE=WORD VALUE=0x0000"}),
              lines);
}

TEST_F(ControllerStatusDecoders, HbaRevisionsAreTextsUpToTheirFirstNul) {
    Lines lines = subsystem();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0u, lines[0].find("STRUCTURE NAME=SUBSYSTEM_PARAMETERS SIZE="));
    EXPECT_EQ("OSTREL_HBA_FIRMWARE_REV,1.50", meaning(lines, "sHBAFirmwareRev"));
    EXPECT_EQ("OSTREL_HBA_MODE_OPTION_ROM_REV,OR 2.1 ", meaning(lines, "sHBAModeOptionROMRev"));
    EXPECT_NE(std::string::npos, DiagnosticReads::memberLines(lines, "sHBAFirmwareRev")[0].find("VALUE=0x31 0x2E 0x35 0x30 0x00"));

    // No NUL: all 16 bytes and nothing of the next field; an empty field still gets its pair.
    change([](Sim::Controller& c) {
        c.hbaFirmwareRevision = "ABCDEFGHIJKLMNOP";
        c.hbaOptionRomRevision = "";
    });
    lines = subsystem();
    EXPECT_EQ("OSTREL_HBA_FIRMWARE_REV,ABCDEFGHIJKLMNOP", meaning(lines, "sHBAFirmwareRev"));
    EXPECT_EQ("OSTREL_HBA_MODE_OPTION_ROM_REV,", meaning(lines, "sHBAModeOptionROMRev"));
}

TEST_F(ControllerStatusDecoders, FailedSensesLeaveTheirStatusesAndNothingOfThePayload) {
    change([](Sim::Controller& c) { c.failingReads = {0x72, 0x66}; });
    const Lines status = mnp();
    ASSERT_EQ(6u, status.size());
    EXPECT_EQ("STRUCTURE NAME=MNP_STATUS", status[0]);
    const Lines information = subsystem();
    ASSERT_EQ(6u, information.size());
    EXPECT_EQ("STRUCTURE NAME=SUBSYSTEM_PARAMETERS", information[0]);
}

TEST_F(ControllerStatusDecoders, EachCallAppendsAfterWhatTheParentHolds) {
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("ROOT");
    BMICDevice& bmic = dynamic_cast<BMICDevice&>(*controller);
    reader.GetSenseMNPStatus(bmic, parent);
    reader.GetSenseSubsystemInformation(bmic, parent);
    reader.GetSenseMNPStatus(bmic, parent);
    Lines structures;
    for (const std::string& line : DiagnosticTree::Lines(parent))
        if (line.compare(0, 11, "  STRUCTURE") == 0)
            structures.push_back(line.substr(2, line.find(" SIZE") - 2));
    EXPECT_EQ(Lines({"STRUCTURE NAME=MNP_STATUS", "STRUCTURE NAME=SUBSYSTEM_PARAMETERS", "STRUCTURE NAME=MNP_STATUS"}),
              structures);
}

} // namespace
