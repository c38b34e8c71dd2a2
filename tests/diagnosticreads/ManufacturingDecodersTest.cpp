// The hand-built structures of the controller's diagnostic read: the total
// board power from its attribute and the OEM1 manufacturing data from the
// manufacturing-data read on the simulated host.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/ControllerInfoNames.h"
#include "tests/diagnosticreads/ControllerTree.h"
#include "tests/diagnosticreads/DecodedStructure.h"

namespace {

typedef std::vector<std::string> Lines;
namespace AC = Interface::StorageMod::ArrayController;

class ManufacturingDecoders : public DiagnosticReads::ControllerTree {
protected:
    ManufacturingDecoders() : DiagnosticReads::ControllerTree("status-decoders-diagnostics.json") {}


    // Changes the discovered device itself, so the next decoder call works on the new text without
    // another rescan.
    void set(const char* name, const std::string& value) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    Lines power() {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetTotalBoardPowerData(*controller, parent);
        });
    }
    Lines manufacturing() {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetManufacturingDataOEM(*controller, parent);
        });
    }

    Operations::ReadDeviceDiagnosticInfo reader;
};

TEST_F(ManufacturingDecoders, TotalBoardPowerIsTheWholeTextOfItsAttribute) {
    // Without the attribute the structure is still appended, but bare. An empty text is a
    // different case: it gives a member of size 0, as the third case below shows.
    controller->Clear(AC::ATTR_NAME_POWER_CONSUMPTION);
    EXPECT_EQ(Lines({"STRUCTURE NAME=TOTAL_BOARD_POWER"}), power());
    // SIZE is the text's length without a terminator: "25" gives 2 and "" gives 0. The last
    // literal is written in two pieces because "\05" would be one octal escape, and its explicit
    // length of 3 keeps the zero byte, which the printer shows as \0 between the 7 and the 5.
    const struct {
        std::string value;
        std::string member;
    } cases[] = {
        {"25", "  MEMBER NAME=PowerConsumption SIZE=2 TYPE=char [] VALUE=25"},
        {"0", "  MEMBER NAME=PowerConsumption SIZE=1 TYPE=char [] VALUE=0"},
        {"", "  MEMBER NAME=PowerConsumption SIZE=0 TYPE=char [] VALUE="},
        {std::string("7\0" "5", 3), "  MEMBER NAME=PowerConsumption SIZE=3 TYPE=char [] VALUE=7\\05"},
    };
    for (const auto& c : cases) {
        set(AC::ATTR_NAME_POWER_CONSUMPTION, c.value);
        EXPECT_EQ(Lines({"STRUCTURE NAME=TOTAL_BOARD_POWER", c.member}), power());
    }
    // Each call appends a structure of its own.
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("ROOT");
    reader.GetTotalBoardPowerData(*controller, parent);
    reader.GetTotalBoardPowerData(*controller, parent);
    // Counted on one shared parent, since power() makes a fresh parent for each call and would
    // show one structure each time.
    EXPECT_EQ(2, std::distance(parent->beginChild(), parent->endChild()));
}

// Empty means that not even the structure's own line was appended, unlike the board power decoder,
// which leaves a bare structure when its attribute is absent.
TEST_F(ManufacturingDecoders, NothingForAnotherFormatOrAFailedRead) {
    set(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT, AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT);
    EXPECT_TRUE(manufacturing().empty());
    controller->Clear(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT);
    EXPECT_TRUE(manufacturing().empty());
    set(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT, AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1);
    // The OEM1 format is already in place, so the format no longer accounts for an empty result;
    // the failing read 0x82 has to.
    editController([](Sim::Controller& c) { c.failingReads = {0x82}; });
    EXPECT_TRUE(manufacturing().empty());
}

} // namespace
