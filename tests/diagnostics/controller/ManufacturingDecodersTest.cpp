// The hand-built structures of the controller's diagnostic read: the total
// board power from its attribute and the OEM1 manufacturing data from the
// manufacturing-data read on the simulated host.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/root/WriteStorageReenumerate.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace {

typedef std::vector<std::string> Lines;
namespace AC = Interface::StorageMod::ArrayController;

class ManufacturingDecoders : public DiagnosticReads::ControllerTree {
protected:
    ManufacturingDecoders() : DiagnosticReads::ControllerTree("status-decoders-diagnostics.json") {}

    // The manufacturing read is offered by family: the controller's own
    // scan, with its family known, registers it.
    void SetUp() override {
        DiagnosticReads::ControllerTree::SetUp();
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
    }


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
    controller->Clear(AC::ATTR_NAME_POWER_CONSUMPTION);
    EXPECT_EQ(Lines({"STRUCTURE NAME=TOTAL_BOARD_POWER"}), power());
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
    EXPECT_EQ(2, std::distance(parent->beginChild(), parent->endChild()));
}

TEST_F(ManufacturingDecoders, OemOneFieldsInAttributeOrderCutAtTheirFirstNul) {
    ASSERT_TRUE(controller->hasOperation(Interface::DiagnosticMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA));
    set(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT, AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1);
    EXPECT_EQ(Lines({"STRUCTURE NAME=CONTROLLER_MANUFACTURING_DATA",
                     "  MEMBER NAME=Card Name SIZE=11 TYPE=char [] VALUE=VEK RAID 8i",
                     "  MEMBER NAME=Card SKU SIZE=6 TYPE=char [] VALUE=SKU-8I",
                     "  MEMBER NAME=Data Width SIZE=2 TYPE=char [] VALUE=12",
                     "  MEMBER NAME=Manufacturer SIZE=3 TYPE=char [] VALUE=VEK",
                     "  MEMBER NAME=Model SIZE=4 TYPE=char [] VALUE=VK8I",
                     "  MEMBER NAME=Part Number SIZE=7 TYPE=char [] VALUE=PN-EM-1",
                     "  MEMBER NAME=WWID SIZE=8 TYPE=char [] VALUE=5FE57AD1"}),
              manufacturing());

    // A record the controller marks unusable: the structure without members.
    editController([](Sim::Controller& c) { c.manufacturing->oem1FirstByte = 1; });
    EXPECT_EQ(Lines({"STRUCTURE NAME=CONTROLLER_MANUFACTURING_DATA"}), manufacturing());
}

TEST_F(ManufacturingDecoders, NothingForAnotherFormatOrAFailedRead) {
    set(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT, AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT);
    EXPECT_TRUE(manufacturing().empty());
    controller->Clear(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT);
    EXPECT_TRUE(manufacturing().empty());
    set(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT, AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1);
    editController([](Sim::Controller& c) { c.failingReads = {0x82}; });
    EXPECT_TRUE(manufacturing().empty());
}

// The manufacturing read is performed by name only: a rescan of the
// controller sends no such read, so one the controller refuses fails no
// return of the rescan, while the read itself stays offered.
TEST_F(ManufacturingDecoders, ARescanNeverSendsTheManufacturingRead) {
    const char* const read = Interface::DiagnosticMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA;
    editController([](Sim::Controller& c) { c.failingReads = {0x82}; });
    const Common::list<Core::OperationReturn> returns = controller->Reenumerate(Core::Device::ReenumeratePredicate());
    EXPECT_TRUE(isListOK(returns));
    ASSERT_TRUE(controller->hasOperation(read));
    EXPECT_FALSE(controller->perform(controller->getOperation(read)));
}

} // namespace
