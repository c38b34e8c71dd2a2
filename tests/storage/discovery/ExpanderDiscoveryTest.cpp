/*
 * Checks where expander discovery hangs each expander, under the controller or under a box, and
 * which attributes and identify commands result. A shared fixture discovers the controller from a
 * JSON scenario and finds the enclosures only when a test first asks for a box. Tests change the
 * simulator's model or the controller's flags, run the discovery on the controller or on a box,
 * and then read the children and, in some cases, the command history. The history has to be
 * cleared just before the run that is being measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "sim/emulator/Emulator.h"
#include "storage/discovery/DiscoverExpander.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/schema/Expander.h"
#include "storage/schema/StorageEnclosure.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace EX = Interface::StorageMod::Expander;
namespace SE = Interface::StorageMod::StorageEnclosure;
typedef DiscoverySim::DevicePtr DevicePtr;

// Boxes 1I:1 (box index 0) and 2E:2 (box index 1); expanders 20 and 21 of
// no box, 22 of box index 1 with two paths, the second active.
std::string Scenario() {
    // Expander 20 gives no box and 21 gives box 255, and both end up under the controller. The
    // active path of 22 is its second, whose connector name is blank; the long-name test depends
    // on that.
    return R"({"controllers": [
  {"serial": "X1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000, "model": "M", "serial": "D0"}],
   "enclosures": [
     {"port": "1I", "box": 1, "bays": 4, "vendor": "VEK", "model": "ZB-8 Backplane", "firmware": "2.02", "processor": false},
     {"port": "2E", "box": 2, "bays": 4, "vendor": "VEK", "model": "VJ12 IOM", "firmware": "1.00", "processor": false}],
   "expanders": [
     {"index": 20, "vendor": "VEK", "product": "XP-36 Expander", "firmware": "1.02", "port": "1I",
      "wwid": "123456789ABCDEF0"},
     {"index": 21, "vendor": "VEK", "product": "XP-36 Expander", "firmware": "1.02", "port": "??", "box": 255},
     {"index": 22, "vendor": "VEK", "product": "XP-24 Expander", "firmware": "3.00", "port": "2E", "box": 2, "boxIndex": 1,
      "paths": [{"port": "2E", "box": 2, "connector": "EXT-A"}, {"port": "3E", "box": 7, "connector": "  "}],
      "activePath": 1}]}]})";
}

class ExpanderSim : public DiscoverySim::Test {
protected:
    explicit ExpanderSim(const std::string& json) : DiscoverySim::Test(json) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
    }
    // Enclosure discovery runs only while the controller has no enclosures, so later calls send
    // nothing new and return the same devices. The failure check is EXPECT because ASSERT returns
    // without a value and cannot be used in a function that returns one. An empty pointer means no
    // box has this index.
    DevicePtr Box(const std::string& boxIndex) {
        if (Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE).empty()) {
            EXPECT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
        }
        for (const DevicePtr& e : Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
            if (e->getValueFor(SE::ATTR_NAME_BOX_INDEX) == boxIndex)
                return e;
        return DevicePtr();
    }
    // Keeps the order of the children and skips those of other types, so the lists the tests
    // compare hold expanders only.
    std::vector<DevicePtr> ExpandersBelow(DevicePtr parent) {
        std::vector<DevicePtr> out;
        for (const DevicePtr& c : Children(parent))
            if (dynamic_cast<Schema::Expander*>(c.get()))
                out.push_back(c);
        return out;
    }
    std::vector<std::string> Numbers(DevicePtr parent) {
        std::vector<std::string> out;
        for (const DevicePtr& x : ExpandersBelow(parent))
            out.push_back(x->getValueFor(EX::ATTR_NAME_DEVICE_NUMBER));
        return out;
    }
    // The identify commands sent since the last clear, by device number.
    std::vector<int> Identified() {
        std::vector<int> out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame f;
            // Only read frames with opcode 0x15 count. The device number is split over two fields:
            // its low byte is taken from bit 24 of the address upwards, its high byte from bits 8
            // to 15 of the unit. Address 0x14000000 with unit 0 gives 20.
            if (Sim::BmicFrame::Decode(c.cdb, f) && !f.write && f.opcode == 0x15)
                out.push_back(static_cast<int>((f.address >> 24) | (f.unit & 0xFF00)));
        }
        return out;
    }
    // The entry stays in the model, so each later bus parameters read in the same test fails as
    // well.
    void FailBusParameters() { sim.Model().controllers[0].failingReads.push_back(0x65); }

    DevicePtr controller;
};

class Expanders : public ExpanderSim {
protected:
    Expanders() : ExpanderSim(Scenario()) {}
};

TEST_F(Expanders, BoxlessUnderTheControllerOthersUnderTheirBox) {
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(controller));
    EXPECT_EQ(std::vector<std::string>({"20", "21"}), Numbers(controller));
    DevicePtr box = Box("1");
    ASSERT_TRUE(box.get());
    // Without the bus parameters there is no list of expanders for the box. 22 is still found
    // through its own box index of 1, and the run still reports success.
    FailBusParameters();
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box)) << "a failed bus parameters read is not reported";
    EXPECT_EQ(std::vector<std::string>({"22"}), Numbers(box));
    // No run has visited box 0, so an expander here would mean that the visit to box 1 had put it
    // in the wrong place.
    EXPECT_TRUE(Numbers(Box("0")).empty());

    // A second pass updates the children and adds none.
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(controller));
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    EXPECT_EQ(std::vector<std::string>({"20", "21"}), Numbers(controller));
    EXPECT_EQ(std::vector<std::string>({"22"}), Numbers(box));
}

// Here the bus parameters can be read but list no expanders, and the result is the same as when
// the read fails.
TEST_F(Expanders, AnEmptyListMatchesByBoxIndex) {
    DevicePtr box = Box("1");
    ASSERT_TRUE(box.get());
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    EXPECT_EQ(std::vector<std::string>({"22"}), Numbers(box));
}

TEST_F(Expanders, Attributes) {
    SetTrue(controller, AC::ATTR_NAME_MULTI_PATH_SUPPORTED);
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(controller));
    std::vector<DevicePtr> boxless = ExpandersBelow(controller);
    ASSERT_EQ(2u, boxless.size());
    DevicePtr first = boxless[0];
    EXPECT_EQ("1I", first->getValueFor(EX::ATTR_NAME_PORT));
    EXPECT_FALSE(first->hasAttribute(EX::ATTR_NAME_BOX)) << "box 0";
    EXPECT_EQ(std::string("VEK     "), first->getValueFor(EX::ATTR_NAME_VENDOR_ID));
    EXPECT_EQ(std::string("XP-36 Expander  "), first->getValueFor(EX::ATTR_NAME_PRODUCT_ID)) << "from the serial field";
    EXPECT_EQ(std::string("1.02\0\0\0\0", 8), first->getValueFor(EX::ATTR_NAME_FIRMWARE_REVISION)) << "as it stands";
    EXPECT_EQ("123456789ABCDEF0", first->getValueFor(EX::ATTR_NAME_WWID));
    EXPECT_EQ("ATTR_VALUE_PORT_UNKNOWN", boxless[1]->getValueFor(EX::ATTR_NAME_PORT));
    EXPECT_FALSE(boxless[1]->hasAttribute(EX::ATTR_NAME_BOX)) << "box 255";

    DevicePtr box = Box("1");
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    DevicePtr third = ExpandersBelow(box).front();
    EXPECT_EQ("2", third->getValueFor(EX::ATTR_NAME_BOX));
    EXPECT_EQ("2E", third->getValueFor(EX::ATTR_NAME_PORT));
    // Active path 1 is the second entry, 3E at box 7. It is published beside the expander's own
    // port and box, 2E and 2, and does not replace them.
    EXPECT_EQ("3E", third->getValueFor(EX::ATTR_NAME_ACTIVE_PATH_PORT));
    EXPECT_EQ("7", third->getValueFor(EX::ATTR_NAME_ACTIVE_PATH_BOX));
}

// With long names on, the blank name of path 1 is used for neither port attribute. The box number
// of the path does not depend on the name, so 7 is still published.
TEST_F(Expanders, LongConnectorNamesOfTheActivePath) {
    SetTrue(controller, AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    SetTrue(controller, AC::ATTR_NAME_MULTI_PATH_SUPPORTED);
    DevicePtr box = Box("1");
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    DevicePtr third = ExpandersBelow(box).front();
    EXPECT_EQ("2E", third->getValueFor(EX::ATTR_NAME_PORT)) << "an all-blank long name gives the physical port";
    EXPECT_FALSE(third->hasAttribute(EX::ATTR_NAME_ACTIVE_PATH_PORT)) << "the blank name is not published";
    EXPECT_EQ("7", third->getValueFor(EX::ATTR_NAME_ACTIVE_PATH_BOX));
}

// The scenario still marks path 1 as active, but without the multi-path flag on the controller
// neither of its attributes appears.
TEST_F(Expanders, NoMultiPathNoActivePath) {
    DevicePtr box = Box("1");
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    DevicePtr third = ExpandersBelow(box).front();
    EXPECT_FALSE(third->hasAttribute(EX::ATTR_NAME_ACTIVE_PATH_PORT));
    EXPECT_FALSE(third->hasAttribute(EX::ATTR_NAME_ACTIVE_PATH_BOX));
}

TEST_F(Expanders, TheSecondFailingIdentifyEndsTheWalk) {
    sim.Model().controllers[0].expanders[1].identifyFails = true;
    // Makes 22 boxless too, so the controller would take it if the walk got that far. Its absence
    // then shows that the walk ended at 21, while 20, found before the failure, is kept.
    sim.Model().controllers[0].expanders[2].boxIndex = 255;
    sim.Controllers().ClearHistory();
    EXPECT_FALSE(Run<Operations::DiscoverExpander>(controller));
    EXPECT_EQ(std::vector<std::string>({"20"}), Numbers(controller));
    EXPECT_EQ(std::vector<int>({20, 21}), Identified()) << "the third is not looked at";
}

TEST_F(Expanders, Filter) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverExpander());
    const char* const reason = "ATTR_NAME_UNAVAILABLE_REASON";
    EXPECT_TRUE(op->pFilter()->apply(controller));
    DevicePtr box = Box("1");
    EXPECT_TRUE(op->pFilter()->apply(box));
    box->Clear(SE::ATTR_NAME_BOX_INDEX);
    Core::FilterReturn verdict = op->pFilter()->apply(box);
    EXPECT_FALSE(verdict);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", verdict.getValueFor(reason));
    controller->Receive(Core::Attribute(AC::ATTR_NAME_OFA_STATUS, Core::AttributeValue(std::string(AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING))));
    // The pending state is set on the controller alone, yet it blocks the box as well. The box
    // still has no index at this point, so getting this reason instead of "not applicable" shows
    // that the pending state takes precedence.
    for (DevicePtr device : {controller, box}) {
        verdict = op->pFilter()->apply(device);
        EXPECT_FALSE(verdict);
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", verdict.getValueFor(reason));
    }
}

// With no expanders in the model the run succeeds and sends no identify at all.
TEST_F(Expanders, NoExpanderNoCommand) {
    sim.Model().controllers[0].expanders.clear();
    sim.Controllers().ClearHistory();
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(controller));
    EXPECT_TRUE(Numbers(controller).empty());
    EXPECT_TRUE(Identified().empty());
}

// Box index 0 lists the third expander: it goes there whatever its box
// index, and the other two get no identify in that visit.
class ListedExpanders : public ExpanderSim {
protected:
    ListedExpanders() : ExpanderSim(Scenario()) {}
};

TEST_F(ListedExpanders, OnlyListedOnesAreIdentified) {
    sim.Model().controllers[0].enclosures[0].expanderNumbers = {22};
    DevicePtr box = Box("0");
    ASSERT_TRUE(box.get());
    // Cleared after Box, whose enclosure discovery may send commands of its own, so that the
    // history covers the expander run alone.
    sim.Controllers().ClearHistory();
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    EXPECT_EQ(std::vector<std::string>({"22"}), Numbers(box));
    EXPECT_EQ(std::vector<int>({22}), Identified());
}

TEST_F(ListedExpanders, CountsAboveTheListClampTo16) {
    // 99 matches no expander in the scenario, so only the position of 22 decides the result. At
    // position 16 it lies past the 16 entries that count; moved to position 15, the last one, it
    // is found. The second run reads the changed list without the box being discovered again.
    std::vector<std::uint16_t> numbers(17, 99);
    numbers[16] = 22;   // past the list's 16 entries
    sim.Model().controllers[0].enclosures[0].expanderNumbers = numbers;
    DevicePtr box = Box("0");
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    EXPECT_TRUE(Numbers(box).empty());
    sim.Model().controllers[0].enclosures[0].expanderNumbers[15] = 22;
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    EXPECT_EQ(std::vector<std::string>({"22"}), Numbers(box));
}

// An active path number above 7 selects no path: no long connector name,
// no active path attributes.
class ActivePathBeyondEight : public ExpanderSim {
protected:
    ActivePathBeyondEight() : ExpanderSim(Scenario()) {}
};

TEST_F(ActivePathBeyondEight, SelectsNoPath) {
    // With path 1 active the same flags would publish box 7, so the missing box below is due to
    // the number 200. The port falls back to the physical 2E.
    sim.Model().controllers[0].expanders[2].activePath = 200;
    SetTrue(controller, AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    SetTrue(controller, AC::ATTR_NAME_MULTI_PATH_SUPPORTED);
    DevicePtr box = Box("1");
    ASSERT_TRUE(Run<Operations::DiscoverExpander>(box));
    DevicePtr third = ExpandersBelow(box).front();
    EXPECT_EQ("2E", third->getValueFor(EX::ATTR_NAME_PORT));
    EXPECT_FALSE(third->hasAttribute(EX::ATTR_NAME_ACTIVE_PATH_PORT));
    EXPECT_FALSE(third->hasAttribute(EX::ATTR_NAME_ACTIVE_PATH_BOX));
}

} // namespace
