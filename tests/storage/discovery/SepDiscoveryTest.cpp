#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoverSEP.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/schema/SEP.h"
#include "storage/schema/StorageEnclosure.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SP = Interface::StorageMod::SEP;
namespace SE = Interface::StorageMod::StorageEnclosure;
typedef DiscoverySim::DevicePtr DevicePtr;

// Drives 0 and 1; the processors of the box 1I:1 (index 2, box index 0),
// of the backplane of no box (index 3) and of the box 2E:2 (index 4, box
// index 2, after an enclosure without processor at box index 1).
std::string Scenario() {
    return R"({"controllers": [
  {"serial": "S1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [
     {"port": "1I", "box": 1, "bay": 1, "blocks": 1000, "model": "M", "serial": "D0"},
     {"port": "2E", "box": 2, "bay": 1, "blocks": 1000, "model": "M", "serial": "D1"}],
   "enclosures": [
     {"port": "1I", "box": 1, "bays": 4, "vendor": "VEK", "model": "ZB-8 Backplane", "firmware": "2.02",
      "sasAddress": "0123456789ABCDEF"},
     {"port": "1I", "box": 0, "boxless": true, "vendor": "VEK", "model": "ZB-12 Backplane", "firmware": "1.10"},
     {"port": "2E", "box": 2, "bays": 4, "vendor": "VEK", "model": "UNKNOWN ENCL", "firmware": "0.01",
      "paths": [{"port": "2E", "box": 2, "connector": "EXT-A"}, {"port": "3E", "box": 7, "connector": "EXT-B"}],
      "activePath": 1}]}]})";
}

class Seps : public DiscoverySim::Test {
protected:
    Seps() : DiscoverySim::Test(Scenario()) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
    }
    void Flag(const char* name) { SetTrue(controller, name); }
    std::vector<DevicePtr> SepsBelow(DevicePtr parent) {
        std::vector<DevicePtr> out;
        for (const DevicePtr& c : Children(parent))
            if (dynamic_cast<Schema::SEP*>(c.get()))
                out.push_back(c);
        return out;
    }
    std::vector<std::string> Numbers(DevicePtr parent) {
        std::vector<std::string> out;
        for (const DevicePtr& s : SepsBelow(parent))
            out.push_back(s->getValueFor(SP::ATTR_NAME_DEVICE_NUMBER));
        return out;
    }
    DevicePtr Enclosure(const std::string& boxIndex) {
        for (const DevicePtr& e : Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
            if (e->getValueFor(SE::ATTR_NAME_BOX_INDEX) == boxIndex)
                return e;
        return DevicePtr();
    }

    DevicePtr controller;
};

TEST_F(Seps, EachProcessorGoesBelowItsBoxOrTheController) {
    ASSERT_TRUE(Run<Operations::DiscoverSEP>(controller));
    EXPECT_EQ(std::vector<std::string>({"3"}), Numbers(controller)) << "only the processor of no box";
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
    for (const char* box : {"0", "2"}) {
        ASSERT_TRUE(Enclosure(box).get()) << box;
        ASSERT_TRUE(Run<Operations::DiscoverSEP>(Enclosure(box))) << box;
    }
    EXPECT_EQ(std::vector<std::string>({"2"}), Numbers(Enclosure("0")));
    EXPECT_EQ(std::vector<std::string>({"4"}), Numbers(Enclosure("2")));

    DevicePtr sep = SepsBelow(Enclosure("0")).front();
    EXPECT_EQ("1I", sep->getValueFor(SP::ATTR_NAME_PORT));
    EXPECT_EQ("1", sep->getValueFor(SP::ATTR_NAME_BOX));
    EXPECT_EQ("VEK     ", sep->getValueFor(SP::ATTR_NAME_VENDOR_ID)) << "read up to the first NUL only";
    EXPECT_EQ(PRODUCT_ID_PN11, sep->getValueFor(SP::ATTR_NAME_PRODUCT_ID)) << "trailing blanks kept";
    EXPECT_EQ("2.02", sep->getValueFor(SP::ATTR_NAME_FIRMWARE_REVISION));
    EXPECT_EQ("0123456789ABCDEF", sep->getValueFor(SP::ATTR_NAME_WWID));
    EXPECT_EQ("VEK ZB-8 Backplane Enclosure Processor", sep->getValueFor(SP::ATTR_NAME_MARKETING_NAME));
    DevicePtr boxless = SepsBelow(controller).front();
    EXPECT_FALSE(boxless->hasAttribute(SP::ATTR_NAME_BOX)) << "box 0 shows no box";
    EXPECT_EQ("VEK ZB-12 Backplane Enclosure Processor", boxless->getValueFor(SP::ATTR_NAME_MARKETING_NAME));
    EXPECT_EQ("SEP", SepsBelow(Enclosure("2")).front()->getValueFor(SP::ATTR_NAME_MARKETING_NAME));
}
}

namespace {

// One box at box index 0 whose bus parameters list the given SEP numbers;
// its processor is device 1, a second processor of no box device 2.
std::string ListedScenario(const std::string& enclosure, const std::string& more = "") {
    return R"({"controllers": [
  {"serial": "S2", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000, "model": "M", "serial": "D0"}],
   "enclosures": [
     {"port": "1I", "box": 1, "bays": 4, "vendor": "VEK", "model": "ZB-8 Backplane", "firmware": "2.02" )" + enclosure + R"(},
     {"port": "1I", "box": 0, "boxless": true, "vendor": "VEK", "model": "ZB-4 Backplane", "firmware": "1.00" )" + more +
           R"(}]}]})";
}

class SepPlacement : public DiscoverySim::Test {
protected:
    explicit SepPlacement(const std::string& json) : DiscoverySim::Test(json) {}

    DevicePtr Box() {
        if (!FirstController())
            DiscoverControllers();
        DevicePtr controller = FirstController();
        EXPECT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
        std::vector<DevicePtr> boxes = Below(controller, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
        return boxes.empty() ? DevicePtr() : boxes.front();
    }
    std::vector<std::string> Seps(DevicePtr parent) {
        std::vector<std::string> out;
        for (const DevicePtr& c : Children(parent))
            if (dynamic_cast<Schema::SEP*>(c.get()))
                out.push_back(c->getValueFor(SP::ATTR_NAME_DEVICE_NUMBER));
        return out;
    }
};

struct ListedCase {
    const char* name;
    std::string enclosure, more;
    bool success;
    std::vector<std::string> below;
};

void PrintTo(const ListedCase& c, std::ostream* os) { *os << c.name; }

class SepLists : public SepPlacement, public ::testing::WithParamInterface<ListedCase> {
protected:
    SepLists() : SepPlacement(ListedScenario(GetParam().enclosure, GetParam().more)) {}
};

TEST_P(SepLists, ListedAndUnlistedModes) {
    DevicePtr box = Box();
    ASSERT_TRUE(box.get());
    EXPECT_EQ(GetParam().success, static_cast<bool>(Run<Operations::DiscoverSEP>(box)));
    EXPECT_EQ(GetParam().below, Seps(box));
}

const ListedCase kListedCases[] = {
    {"OwnProcessorListed", "", "", true, {"1"}},
    // Listed: the box takes what it lists, whatever their box index; a
    // failing identify is skipped.
    {"BothListed", R"(, "sepNumbers": [1, 2])", "", true, {"1", "2"}},
    {"ListedWithAFailingIdentify", R"(, "sepNumbers": [2, 1], "identifyFails": true)", "", true, {"2"}},
    // A number 0 or one no processor has: unlisted, with the box test.
    {"ZeroListed", R"(, "sepNumbers": [0])", "", true, {"1"}},
    {"UnknownListed", R"(, "sepNumbers": [1, 9])", "", true, {"1"}},
    {"NoneListed", R"(, "listsProcessor": false)", "", true, {"1"}},
    // Unlisted: a failing identify ends the scan with its failure.
    {"UnlistedFailure", R"(, "listsProcessor": false, "identifyFails": true)", "", false, {}},
    {"UnlistedFailureAfterTheBoxOwn", R"(, "listsProcessor": false)", R"(, "identifyFails": true)", false, {"1"}},
};

INSTANTIATE_TEST_SUITE_P(Seps, SepLists, ::testing::ValuesIn(kListedCases),
                         [](const ::testing::TestParamInfo<ListedCase>& info) { return std::string(info.param.name); });

class SepPaths : public SepPlacement {
protected:
    SepPaths()
        : SepPlacement(ListedScenario(R"(, "paths": [{"port": "1I", "box": 1, "connector": " CONN-A "},
                                                  {"port": "??", "box": 5, "connector": "CONN-B"}], "activePath": 1)")) {}
    DevicePtr Processor() {
        DevicePtr box = Box();
        EXPECT_TRUE(Run<Operations::DiscoverSEP>(box));
        std::vector<DevicePtr> seps = Below(box, SP::ATTR_VALUE_TYPE_SEP);
        return seps.empty() ? DevicePtr() : seps.front();
    }
    void Flag(const char* name) { SetTrue(FirstController(), name); }
};

TEST_F(SepPaths, PortAndActivePath) {
    DiscoverControllers();
    Flag("ATTR_NAME_MULTI_PATH_SUPPORTED");
    DevicePtr sep = Processor();
    ASSERT_TRUE(sep.get());
    EXPECT_EQ("1I", sep->getValueFor(SP::ATTR_NAME_PORT)) << "the short port without long names";
    EXPECT_EQ("??", sep->getValueFor(SP::ATTR_NAME_ACTIVE_PATH_PORT));
    EXPECT_EQ("5", sep->getValueFor(SP::ATTR_NAME_ACTIVE_PATH_BOX));

    Flag("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
    sep = Processor();
    EXPECT_EQ("CONN-B", sep->getValueFor(SP::ATTR_NAME_PORT)) << "the active path's long name";
    EXPECT_EQ("CONN-B", sep->getValueFor(SP::ATTR_NAME_ACTIVE_PATH_PORT));

    // The processor's own port "??" is the unknown port.
    sim.Model().controllers[0].enclosures[0].paths.clear();
    sim.Model().controllers[0].enclosures[0].port = "??";
    sim.Model().controllers[0].enclosures[0].activePath = 0;
    sep = Processor();
    EXPECT_EQ(SP::ATTR_VALUE_PORT_UNKNOWN, sep->getValueFor(SP::ATTR_NAME_PORT));
}

TEST_F(SepPaths, AnActivePathAbove7SelectsNoPath) {
    DiscoverControllers();
    Flag("ATTR_NAME_MULTI_PATH_SUPPORTED");
    Flag("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
    sim.Model().controllers[0].enclosures[0].activePath = 8;
    DevicePtr sep = Processor();
    ASSERT_TRUE(sep.get());
    EXPECT_EQ("1I", sep->getValueFor(SP::ATTR_NAME_PORT));
    EXPECT_FALSE(sep->hasAttribute(SP::ATTR_NAME_ACTIVE_PATH_PORT));
    EXPECT_FALSE(sep->hasAttribute(SP::ATTR_NAME_ACTIVE_PATH_BOX));
}

class SepVersions : public SepPlacement {
protected:
    SepVersions() : SepPlacement(ListedScenario("")) {}
    DevicePtr Processor(const std::string& model, const std::vector<Sim::EnclosureVersion>& versions,
                        const std::vector<std::uint8_t>& failing = {}) {
        Sim::Enclosure& e = sim.Model().controllers[0].enclosures[0];
        e.model = model;
        e.versions = versions;
        e.failingPages = failing;
        DevicePtr box = Box();
        for (const DevicePtr& s : Below(box, SP::ATTR_VALUE_TYPE_SEP))
            box->clear(s);
        EXPECT_TRUE(Run<Operations::DiscoverSEP>(box));
        std::vector<DevicePtr> seps = Below(box, SP::ATTR_VALUE_TYPE_SEP);
        return seps.empty() ? DevicePtr() : seps.front();
    }
};

TEST_F(SepVersions, FormsOfTheSubcomponentVersions) {
    static const char* const kForm1[] = {
        SP::ATTR_NAME_SEP_VERSION, SP::ATTR_NAME_BPM_VERSION, SP::ATTR_NAME_FCM_VERSION, SP::ATTR_NAME_HMM_VERSION,
        SP::ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION, SP::ATTR_NAME_OVRAK_VERSION, SP::ATTR_NAME_POWER_SUPPLY_VERSION};
    std::vector<Sim::EnclosureVersion> versions;
    for (std::uint8_t type : {0, 1, 2, 4, 5, 6})
        versions.push_back(Sim::EnclosureVersion{true, type, "1.0" + std::to_string(type)});
    DevicePtr sep = Processor("VJ24 IOM", versions);
    ASSERT_TRUE(sep.get());
    for (unsigned int i = 0; i < 7; ++i)
        EXPECT_EQ(i != 3, sep->hasAttribute(kForm1[i])) << kForm1[i];

    // An unlisted family gets none; nor does the form-1 data of another.
    sep = Processor("ZB-8 Backplane", versions);
    for (const char* name : kForm1)
        EXPECT_FALSE(sep->hasAttribute(name)) << name;

    // Form 2: the SEP version from the configuration page, then the
    // element descriptors.
    sep = Processor("VJ60-12G SASEncl", {});
    ASSERT_TRUE(sep.get());
    EXPECT_EQ("(1) ", sep->getValueFor(SP::ATTR_NAME_SEP_VERSION).substr(0, 4));
    sep = Processor("VJ60-12G SASEncl", {}, {0x07});
    EXPECT_EQ("(1) ", sep->getValueFor(SP::ATTR_NAME_SEP_VERSION).substr(0, 4)) << "kept when the descriptors fail";
    sep = Processor("VJ60-12G SASEncl", {}, {0x01});
    EXPECT_FALSE(sep->hasAttribute(SP::ATTR_NAME_SEP_VERSION));
    EXPECT_EQ("VEK VJ60 12Gb Disk Enclosure I/O Module", sep->getValueFor(SP::ATTR_NAME_MARKETING_NAME));
}

} // namespace
