#ifndef VEK_TESTS_DIAGNOSTICS_CONTROLLER_STATUSDECODERFIXTURE_H
#define VEK_TESTS_DIAGNOSTICS_CONTROLLER_STATUSDECODERFIXTURE_H

// The controller state decoders on the simulated host's controller: its
// scenario edited per case, what a decoder appends as printed lines, and
// the controller frames it sent.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace DiagnosticReads {

typedef std::vector<std::string> Lines;

class StatusDecoders : public ControllerTree {
protected:
    StatusDecoders() : ControllerTree("controller-state-diagnostics.json") {}

    void change(const std::function<void(Sim::Controller&)>& edit) { editController(edit); }
    BMICDevice& bmic() { return dynamic_cast<BMICDevice&>(*controller); }
    Lines decode(const std::function<void(Operations::DiagnosticNode)>& decoder) {
        sim.Controllers().ClearHistory();
        return decodedLines(decoder);
    }
    // The 10-byte frames sent since the last decode with that opcode.
    std::vector<std::vector<std::uint8_t> > sent(std::uint8_t opcode) {
        std::vector<std::vector<std::uint8_t> > frames;
        for (const Sim::Command& c : sim.Controllers().History())
            if (c.cdb.size() == 10 && c.cdb[6] == opcode)
                frames.push_back(c.cdb);
        return frames;
    }
    // The lines of the structure nodes named so, each with its children.
    static Lines structureLines(const Lines& lines, const std::string& name) {
        Lines out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find("STRUCTURE NAME=" + name) != 0)
                continue;
            out.push_back(lines[i]);
            for (std::size_t j = i + 1; j < lines.size() && lines[j].compare(0, 2, "  ") == 0; ++j)
                out.push_back(lines[j]);
        }
        return out;
    }

    Operations::ReadDeviceDiagnosticInfo reader;
};

// The five statuses of a check condition with hardware error 44h/00h.
inline Lines checkConditionBlock(const std::string& structure) {
    return Lines({"STRUCTURE NAME=" + structure, "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0001",
                  "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02", "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x04",
                  "  ERROR NAME=bASC TYPE=BYTE VALUE=0x44", "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00"});
}

} // namespace DiagnosticReads

#endif
