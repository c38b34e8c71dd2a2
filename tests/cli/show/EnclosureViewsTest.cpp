// The enclosure-processor, expander and backplane views of the show
// operation over hand-built trees, read from what they print.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/CShowOp.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;

const std::string kName = "VK Test in Slot 1";
const char* const kSuccess = Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS;
// Given to a stub to make its operation run and report failure.
const char* const kFailure = Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;

// A stand-in that offers a set of operations by name; stand-ins of one
// type and key are one device to their parent.
class OfferingMany : public DeviceFixtures::Device {
public:
    OfferingMany(const std::string& type, std::map<std::string, StubPtr> operations, const std::string& key = "many")
        : DeviceFixtures::Device(type, type + ":" + key), m_operations(operations) {}

    bool hasOperation(const std::string& name) override { return m_operations.count(name) != 0; }
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) override {
        // The lookup by index would insert an empty entry for an unknown name and make
        // hasOperation() true from then on. Asking hasOperation() first prevents that; an unknown
        // name gets an empty pointer.
        return hasOperation(name) ? m_operations[name] : StubPtr();
    }

private:
    std::map<std::string, StubPtr> m_operations;
};

// A controller whose re-enumeration counts itself and drops the children
// of the device it was given, if any.
class Reenumerating : public DeviceFixtures::Device {
public:
    Reenumerating() : DeviceFixtures::Device(Types::CONTROLLER, "controller:reenumerating") {}

    // The predicate is ignored and the returned list is empty. The run is counted before children
    // are dropped, so the count holds whether or not a device was given.
    Core::OperationReturnList Reenumerate(const ReenumeratePredicate&) override {
        ++runs;
        if (dropBelow)
            ClearChildrenFor(dropBelow);
        return Core::OperationReturnList();
    }

    int runs = 0;
    // Empty by default, in which case a re-enumeration just counts. The device itself stays; what
    // lies below it is removed and becomes invalid, though a test may still hold pointers to it.
    DevicePtr dropBelow;
};

// The tests hang processors and enclosures below a controller that records its re-enumerations,
// run a view and compare the text from take(). The stubs count their runs as well, so a test can
// tell a read that was skipped from one that ran and printed nothing.
class EnclosureViewsTest : public FacadeTest {
protected:
    CShowOp op(bool detail) {
        CShowOp show(detail, printer, false, false, false, true, false, false, false, false, false, false);
        show.printedController = kName;
        return show;
    }
    // Returned under its own type and not as a plain DevicePtr, so that tests can read runs and
    // set dropBelow. The attributes yield the name kName, which op() enters as already printed.
    Common::shared_ptr<Reenumerating> controller() {
        Common::shared_ptr<Reenumerating> device(new Reenumerating());
        for (const auto& attribute : Attributes{{"ATTR_NAME_CONTROLLER_NAME", "VKT"},
                                                {"ATTR_NAME_MARKETING_NAME", "VK Test"},
                                                {"ATTR_NAME_SLOT", "1"}})
            set(device, attribute.first, attribute.second);
        root()->receive(device);
        return device;
    }
    // Builds a processor that offers just the given operations. Device number 248 is set before
    // the extras, so an extra can replace it, and the device joins its parent once its attributes
    // are complete. Two processors of one type below the same parent need different keys.
    DevicePtr processor(const DevicePtr& parent, std::map<std::string, StubPtr> operations, const Attributes& extra,
                        const std::string& type = Types::SEP, const std::string& key = "many") {
        DevicePtr device(new OfferingMany(type, operations, key));
        set(device, "ATTR_NAME_DEVICE_NUMBER", "248");
        for (const auto& attribute : extra)
            set(device, attribute.first, attribute.second);
        parent->receive(device);
        return device;
    }
    std::string take() {
        const std::string all = printed();
        const std::string text = all.substr(m_taken);
        m_taken = all.size();
        return text;
    }

private:
    std::size_t m_taken = 0;
};

TEST_F(EnclosureViewsTest, ProcessorSummaries) {
    DevicePtr ctrl = controller();
    // The active path's port takes the place of the plain one: 2I is shown and not 1I. An active
    // path box without a plain box shows no box at all. "Configurable" needs just one of the two
    // write operations and is printed once when both are offered. The WWID label stays even when
    // its value is missing.
    struct Case {
        const char* what;
        Attributes attributes;
        std::map<std::string, StubPtr> operations;
        const char* expected;
    } cases[] = {
        {"bare", {}, {}, "\n   SEP () 248  (WWID: )\n"},
        {"active port over port, box without plain box",
         {{"ATTR_NAME_WWID", "5000A1"},
          {"ATTR_NAME_PORT", "1I"},
          {"ATTR_NAME_ACTIVE_PATH_PORT", "2I"},
          {"ATTR_NAME_ACTIVE_PATH_BOX", "3"}},
         {},
         "\n   SEP () 248  (WWID: 5000A1, Port: 2I)\n"},
        {"zoning write only",
         {{"ATTR_NAME_BOX", "1"}},
         {{"OPERATION_WRITE_SET_SEP_ZONING", stub("OPERATION_WRITE_SET_SEP_ZONING")}},
         "\n   SEP () 248  (WWID: , Box: 1, Configurable)\n"},
        {"both writes",
         {},
         {{"OPERATION_WRITE_SET_SEP_ZONING", stub("OPERATION_WRITE_SET_SEP_ZONING")},
          {"OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE", stub("OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE")}},
         "\n   SEP () 248  (WWID: , Configurable)\n"},
    };
    CShowOp show = op(false);
    for (const Case& c : cases) {
        DevicePtr sep = processor(ctrl, c.operations, c.attributes);
        // The name is taken from the processor's own controller, so no controller heading gets in
        // front of the compared line.
        show.setPrintedController(CLIStringMapper::ctrlName(sep));
        show.ShowSEP(sep);
        EXPECT_EQ(take(), c.expected) << c.what;
    }
}

TEST_F(EnclosureViewsTest, ProcessorDetailRunsItsReads) {
    DevicePtr ctrl = controller();
    DevicePtr enclosure = make(Types::ENCLOSURE,
                               {{"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"},
                                {"ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION", "2.10"}},
                               ctrl);
    const Attributes facts = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                              {"ATTR_NAME_FIRMWARE_REVISION", "1.30"},
                              {"ATTR_NAME_ASIC_REVISION", "B"},
                              {"ATTR_NAME_WWID", "5000A1"},
                              {"ATTR_NAME_PORT", "1I"},
                              {"ATTR_NAME_BOX", "1"},
                              {"ATTR_NAME_ACTIVE_PATH_BOX", "2"},
                              {"ATTR_NAME_VENDOR_ID", "VEKTRA"},
                              {"ATTR_NAME_CURRENT_CONFIGURATION_MODE", "Mode 1"},
                              {"ATTR_NAME_NVRAM_CONFIGURATION_MODE", "Mode 2"},
                              {"ATTR_NAME_BPM_VERSION", "0.7"},
                              {"ATTR_NAME_POWER_CONVERTER_BOX_VERSION", "0.9"},
                              {"ATTR_NAME_ENABLE_SEP_ZONING", "on"},
                              {"ATTR_NAME_IO_MODULE_SERIAL_NUMBER", "IOM1"},
                              {"ATTR_NAME_BACKPLANE_1_SYSTEM_SKU", "SKU7"}};
    // The read fails although both mode attributes are present in the facts. Their lines must
    // therefore depend on the result of the read and not on the attributes being there.
    StubPtr mode = stub("OPERATION_READ_SEP_CONFIGURATION_MODE", capRoot(), kFailure);
    StubPtr zoning = stub("OPERATION_READ_SEP_ZONING");
    StubPtr info = stub("OPERATION_READ_SEP_INFO");
    DevicePtr sep = processor(enclosure,
                              {{"OPERATION_READ_SEP_CONFIGURATION_MODE", mode},
                               {"OPERATION_READ_SEP_ZONING", zoning},
                               {"OPERATION_READ_SEP_INFO", info}},
                              facts);
    op(true).ShowSEP(sep);
    const std::string prefix = "      ";
    // The failed mode read drops its two lines; the zoning line follows
    // the controller's re-enumeration.
    EXPECT_EQ(take(), "\n   Enclosure SEP (Vendor ID VEKTRA, ) 248 \n" + prefix + "Device Number: 248\n" + prefix +
                          "Status: OK\n" + prefix + "Firmware Version: 1.30\n" + prefix + "Hardware Revision: B\n" +
                          prefix + "WWID: 5000A1\n" + prefix + "Port: 1I\n" + prefix + "Box: 2\n" + prefix +
                          "Vendor ID: VEKTRA\n" + prefix + "Backplane Module (BPM): 0.7\n" + prefix +
                          "Power Convertor Box: 0.9\n" + prefix + "Trivex Carrier Application Firmware Version: 2.10\n" +
                          prefix + "SEP Zoning: on\n" + prefix + "IO Module Serial Number: IOM1\n" + prefix +
                          "Backplane 1 System SKU: SKU7\n");
    // Each read runs exactly once, the failed one included: it is not repeated, and it does not
    // keep the later reads from running.
    EXPECT_EQ(mode->runs, 1);
    EXPECT_EQ(zoning->runs, 1);
    EXPECT_EQ(info->runs, 1);
}

TEST_F(EnclosureViewsTest, ExpanderDetailAndRemovedProcessor) {
    Common::shared_ptr<Reenumerating> ctrl = controller();
    DevicePtr expander = processor(ctrl, {},
                                   {{"ATTR_NAME_ASIC_REVISION", "B"}, {"ATTR_NAME_FIRMWARE_REVISION", "1.30"},
                                    {"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"}},
                                   "ATTR_VALUE_TYPE_EXPANDER");
    op(true).ShowSEP(expander);
    // An expander gets a shorter view than a processor: the ASIC revision and the backplane flag
    // are set but print no line.
    EXPECT_EQ(take(), "\n   Expander 248 \n      Device Number: 248\n      Firmware Version: 1.30\n");
    // The expander offers no zoning read, and its view leaves the controller alone.
    EXPECT_EQ(ctrl->runs, 0);

    StubPtr info = stub("OPERATION_READ_SEP_INFO");
    // The processor is placed below the enclosure that the controller will clear. Its zoning read
    // leads to the re-enumeration, which removes the processor in the middle of its own view; the
    // pointer held here keeps the object usable.
    ctrl->dropBelow = make(Types::ENCLOSURE, {}, ctrl);
    DevicePtr sep = processor(ctrl->dropBelow,
                              {{"OPERATION_READ_SEP_ZONING", stub("OPERATION_READ_SEP_ZONING")},
                               {"OPERATION_READ_SEP_INFO", info}},
                              {{"ATTR_NAME_ENABLE_SEP_ZONING", "on"}});
    op(true).ShowSEP(sep);
    EXPECT_EQ(ctrl->runs, 1);
    ASSERT_FALSE(sep->isValid());
    // The zoning line still follows the re-enumeration that removed the
    // processor; the information read on it then does nothing.
    const std::string text = take();
    const std::string zoning = "      SEP Zoning: on\n";
    // The length is checked first because the subtraction in the next line is unsigned and would
    // wrap around for a shorter text.
    ASSERT_GE(text.size(), zoning.size()) << text;
    EXPECT_EQ(text.substr(text.size() - zoning.size()), zoning) << text;
    EXPECT_EQ(info->runs, 0);
}

// The first processor's zoning read re-enumerates the controller, which
// removes the enclosure with its subtree, or only what lies below it. The
// later processor is still re-enumerated, read and shown, and the drive
// sections follow: a search below the enclosure now finds no drive.
TEST_F(EnclosureViewsTest, EnclosureDetailGoesOnAfterAReenumerationRemovedItsDevices) {
    for (const bool wholeEnclosure : {true, false}) {
        Common::shared_ptr<Reenumerating> ctrl = controller();
        DevicePtr enclosure = make(Types::ENCLOSURE, {{"ATTR_NAME_PORT", "1E"}, {"ATTR_NAME_BOX", "1"}}, ctrl);
        processor(enclosure, {{"OPERATION_READ_SEP_ZONING", stub("OPERATION_READ_SEP_ZONING")}},
                  {{"ATTR_NAME_ENABLE_SEP_ZONING", "on"}});
        StubPtr info = stub("OPERATION_READ_SEP_INFO");
        // The key "later" makes this a second device beside the first processor, and number 249
        // lets its lines be found in the output. It offers the information read alone, so the one
        // counted re-enumeration is due to the first processor.
        DevicePtr later =
            processor(enclosure, {{"OPERATION_READ_SEP_INFO", info}}, {{"ATTR_NAME_DEVICE_NUMBER", "249"}}, Types::SEP, "later");
        make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_PORT", "1E"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "1"}}, enclosure);
        // Clearing below the controller removes the enclosure too; clearing below the enclosure
        // leaves it valid but empty. The explicit DevicePtr gives both branches of the choice the
        // same type.
        ctrl->dropBelow = wholeEnclosure ? DevicePtr(ctrl) : enclosure;
        op(true).ShowEnclosure(enclosure);
        // The controller holds no pointer to itself past the view.
        ctrl->dropBelow = DevicePtr();
        const std::string text = take();
        EXPECT_EQ(ctrl->runs, 1) << wholeEnclosure;
        ASSERT_FALSE(later->isValid());
        // The later processor is invalid by the time its turn comes, so its read does not run, yet
        // its stored device number is still printed after the zoning line of the first.
        EXPECT_EQ(info->runs, 0) << wholeEnclosure;
        const std::size_t zoning = text.find("      SEP Zoning: on\n");
        const std::size_t shown = text.find("      Device Number: 249\n");
        EXPECT_NE(zoning, std::string::npos) << text;
        EXPECT_NE(shown, std::string::npos) << text;
        EXPECT_LT(zoning, shown) << text;
        const std::string tail = "\n   Physical Drives\n      None attached\n\n";
        ASSERT_GE(text.size(), tail.size()) << text;
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    }
}

TEST_F(EnclosureViewsTest, BackplaneGathersItsConnectors) {
    DevicePtr ctrl = controller();
    // Two enclosures share box 1 and a UBM controller and differ by port; they stand for one
    // backplane with two connectors. The third, in box 2 and without such a controller, has to
    // stay out, so its port 3I must not appear.
    const Attributes ubm = {{"ATTR_NAME_BOX", "1"},
                            {"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"},
                            {"ATTR_NAME_BACKPLANE_PIC_TYPE", "ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM"},
                            {"ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION", "1.05"}};
    DevicePtr first = make(Types::ENCLOSURE, ubm, ctrl);
    set(first, "ATTR_NAME_PORT", "1I");
    set(first, "ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL");
    set(first, "ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME", "VK UBM 8");
    DevicePtr second = make(Types::ENCLOSURE, ubm, ctrl);
    set(second, "ATTR_NAME_PORT", "2I");
    make(Types::ENCLOSURE, {{"ATTR_NAME_BOX", "2"}, {"ATTR_NAME_PORT", "3I"}}, ctrl);
    DevicePtr cage = make("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_DRIVE_BAYS", "4"}}, first);
    make("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_DRIVE_BAYS", "4"}}, second);
    const Attributes disk = {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "1"},
                             {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}};
    make(Types::PHYSICAL_DRIVE, disk, cage);
    // Starts from the same facts as the first drive and is then moved to bay 2 and marked as
    // unsupported but exposed to the host. The view is expected to leave it out.
    DevicePtr exposed = make(Types::PHYSICAL_DRIVE, disk, cage);
    set(exposed, "ATTR_NAME_BAY", "2");
    set(exposed, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID");
    set(exposed, "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");

    op(false).ShowBackPlane(first);
    const std::string heading = take();
    ASSERT_EQ(heading.substr(0, 2), "\n\n");
    // The summary is two line ends and a single line of heading: the next line end after them is
    // the last character.
    EXPECT_EQ(heading.find('\n', 2), heading.size() - 1) << heading;

    op(true).ShowBackPlane(first);
    const std::string text = take();
    // The detail view opens with the same heading, so its length from the summary run is used to
    // cut it off. Both views have to be asked for the same enclosure for this to fit.
    const std::string body = text.substr(heading.size());
    // The values come from both connectors: 4 + 4 = 8 bays and ports 1I and 2I. The image version
    // 1.05 is the same on both and is listed once. Location and product name are set on the first
    // alone.
    EXPECT_EQ(body.substr(0, body.find("\n   Physical Drives")),
              "      Drive Bays: 8\n      Ports: 1I,2I\n      PIC Image Versions: 1.05\n      Box: 1\n"
              "      Location: Internal\n      Product Name: VK UBM 8\n")
        << text;
    const std::string drives = body.substr(body.find("\n   Physical Drives\n"));
    EXPECT_NE(drives.find("physicaldrive 1I:1:1 "), std::string::npos) << drives;
    EXPECT_EQ(drives.find("1I:1:2"), std::string::npos) << drives;
    EXPECT_NE(drives.find("\n      None attached\n\n"), std::string::npos) << drives;

    // Without a UBM controller of its own nothing is gathered.
    DevicePtr plain = make(Types::ENCLOSURE, {{"ATTR_NAME_BOX", "9"}}, ctrl);
    op(true).ShowBackPlane(plain);
    const std::string bare = take();
    EXPECT_NE(bare.find("\n      Ports: \n      PIC Image Versions: \n      Box: 9\n\n   Physical Drives\n\n"),
              std::string::npos)
        << bare;

    // Without a parent the backplane searches from itself.
    DevicePtr alone = make(Types::ENCLOSURE, ubm);
    set(alone, "ATTR_NAME_PORT", "5I");
    op(true).ShowBackPlane(alone);
    // With no parent there are no siblings to look through, so the port list holds the backplane's
    // own 5I and nothing else.
    EXPECT_NE(take().find("      Ports: 5I\n"), std::string::npos);
}

} // namespace
