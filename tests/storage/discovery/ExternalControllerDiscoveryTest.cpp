/*
 * Runs the discovery of external array controllers against a simulated controller and checks what
 * the children it adds then publish. A JSON scenario feeds the simulator, the fixture finds the
 * one controller in it, and each test runs the operation itself and reads the children back from
 * that controller. Tests for special cases change the simulator's model first, because the fixture
 * has not run the operation yet and an edit made after the run would not show in the children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoverExternalArrayController.h"
#include "storage/schema/ExternalArrayController.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace EC = Interface::StorageMod::ExternalArrayController;
typedef DiscoverySim::DevicePtr DevicePtr;

// Three external controllers: the first with two paths (the second
// active), a management address and two NAA descriptors; the second of
// unknown port with one NAA descriptor and its active path absent; the
// third of blank port whose identification page fails.
std::string Scenario() {
    return R"({"controllers": [
  {"serial": "E1", "productId": "VEK RAID 8e", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "externalControllers": [
     {"index": 40, "remoteBox": 3, "vendor": "VEK", "product": "VX-2000 Array", "firmware": "4.10", "port": "A1",
      "wwid": "5FE57AEE00000001", "paths": [{"port": "A1"}, {"port": "B2"}], "activePath": 1,
      "managementAddress": "1000000A", "naa": ["5FE57AEE000000AA", "5FE57AEE000000BB"]},
     {"index": 41, "remoteBox": 4, "vendor": "VEK", "product": "VX-2000 Array", "firmware": "4.10", "port": "??",
      "paths": [{"port": "A2"}], "activePath": 1, "naa": ["5FE57AEE000000CC"]},
     {"index": 42, "vendor": "VEK", "product": "VX-1000 Array", "firmware": "1.00", "port": "  ",
      "managementAddress": "01020304", "inquiryFails": true}]}]})";
}

class ExternalControllers : public DiscoverySim::Test {
protected:
    ExternalControllers() : DiscoverySim::Test(Scenario()) {}

    // The controller must be found before a test body runs; a fatal failure here makes GoogleTest
    // skip the body, so tests may use controller without a null check.
    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
    }
    // Keeps the controller's children that are external controllers, in child order. Tests index
    // the result, so found[0], found[1] and found[2] are taken to be indexes 40, 41 and 42 of the
    // scenario.
    std::vector<DevicePtr> Externals() {
        std::vector<DevicePtr> out;
        for (const DevicePtr& c : Children(controller))
            if (dynamic_cast<Schema::ExternalArrayController*>(c.get()))
                out.push_back(c);
        return out;
    }
    Sim::Controller& Model() { return sim.Model().controllers[0]; }

    DevicePtr controller;
};

TEST_F(ExternalControllers, IdentityPortsPathsAndAddresses) {
    ASSERT_TRUE(Run<Operations::DiscoverExternalArrayController>(controller));
    std::vector<DevicePtr> found = Externals();
    ASSERT_EQ(3u, found.size());

    DevicePtr first = found[0];
    EXPECT_EQ("40", first->getValueFor(EC::ATTR_NAME_DEVICE_NUMBER));
    // The texts come back with their padding: three letters filled to 8 characters here, and 13
    // characters filled to 16 for the product.
    EXPECT_EQ("VEK     ", first->getValueFor(EC::ATTR_NAME_VENDOR_ID));
    EXPECT_EQ("VX-2000 Array   ", first->getValueFor(EC::ATTR_NAME_PRODUCT_ID));
    EXPECT_EQ("4.10", first->getValueFor(EC::ATTR_NAME_FIRMWARE_REVISION));
    EXPECT_EQ("A1", first->getValueFor(EC::ATTR_NAME_CONTROLLER_PORT));
    EXPECT_EQ("5FE57AEE00000001", first->getValueFor(EC::ATTR_NAME_WWID));
    // activePath counts from zero, so 1 picks the second of the two paths, B2, although the
    // controller port is A1.
    EXPECT_EQ("B2", first->getValueFor(EC::ATTR_NAME_ACTIVE_PORT));
    // The four bytes are read last to first: 10 00 00 0A is taken as 0A, 00, 00, 10, which in
    // decimal is 10.0.0.16.
    EXPECT_EQ("10.0.0.16", first->getValueFor(EC::ATTR_NAME_TBM_ADDRESS));
    EXPECT_EQ("5FE57AEE000000BB", first->getValueFor(EC::ATTR_NAME_ENCLOSURE_ADDRESS)) << "the first NAA is skipped";
    EXPECT_EQ("3", first->getValueFor(EC::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX));

    DevicePtr second = found[1];
    EXPECT_EQ(EC::ATTR_VALUE_CONTROLLER_PORT_UNKNOWN, second->getValueFor(EC::ATTR_NAME_CONTROLLER_PORT));
    EXPECT_FALSE(second->hasAttribute(EC::ATTR_NAME_ACTIVE_PORT)) << "bit 1 of the present map is clear";
    EXPECT_FALSE(second->hasAttribute(EC::ATTR_NAME_ENCLOSURE_ADDRESS)) << "one NAA descriptor only";
    EXPECT_FALSE(second->hasAttribute(EC::ATTR_NAME_TBM_ADDRESS));
    EXPECT_EQ("4", second->getValueFor(EC::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX));

    DevicePtr third = found[2];
    EXPECT_FALSE(third->hasAttribute(EC::ATTR_NAME_CONTROLLER_PORT)) << "a blank port";
    EXPECT_FALSE(third->hasAttribute(EC::ATTR_NAME_TBM_ADDRESS)) << "the failed page leaves the addresses out";
    // The scenario gives this controller no remoteBox, yet the box index is still published, as 0,
    // unlike the port and address above, which are left out.
    EXPECT_EQ("0", third->getValueFor(EC::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX));

    // Again: the same three children.
    ASSERT_TRUE(Run<Operations::DiscoverExternalArrayController>(controller));
    EXPECT_EQ(3u, Externals().size());
}

TEST_F(ExternalControllers, AnEmptyPortGivesNoPort) {
    Model().externalControllers[0].port = "";
    ASSERT_TRUE(Run<Operations::DiscoverExternalArrayController>(controller));
    EXPECT_FALSE(Externals()[0]->hasAttribute(EC::ATTR_NAME_CONTROLLER_PORT));
}

TEST_F(ExternalControllers, AnActivePathAbove7SelectsNoPath) {
    Model().externalControllers[0].activePath = 200;
    ASSERT_TRUE(Run<Operations::DiscoverExternalArrayController>(controller));
    EXPECT_FALSE(Externals()[0]->hasAttribute(EC::ATTR_NAME_ACTIVE_PORT));
}

TEST_F(ExternalControllers, AFailedIdentifyEndsTheWalk) {
    // Only the middle controller fails, so the result shows both sides of it: 40, handled before
    // it, stays as a child, and 42, which comes after it, is not added.
    Model().externalControllers[1].identifyFails = true;
    EXPECT_FALSE(Run<Operations::DiscoverExternalArrayController>(controller));
    std::vector<DevicePtr> found = Externals();
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("40", found[0]->getValueFor(EC::ATTR_NAME_DEVICE_NUMBER));
}

TEST_F(ExternalControllers, NoneBehindTheControllerNoChild) {
    Model().externalControllers.clear();
    ASSERT_TRUE(Run<Operations::DiscoverExternalArrayController>(controller));
    EXPECT_TRUE(Externals().empty());
}

} // namespace
