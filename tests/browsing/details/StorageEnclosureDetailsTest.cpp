// The storage enclosure page on fixture enclosures: kinds, location by the
// master device's ports, hardware rows, subcomponent revisions and paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/core/SALGlobals.h"
#include "tests/browsing/DetailPageFixture.h"

namespace {

using namespace DetailPageFixture;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
namespace Types = DeviceFixtures::Types;
typedef std::vector<std::string> Titles;

const char* const INTERNAL = "ATTR_VALUE_LOCATION_INTERNAL";
const char* const REVISIONS = "STR_SUBCOMPONENT_FIRMWARE_REVISION_LEVELS";
const char* const ACTIVE = "ATTR_VALUE_IS_PATH_ACTIVE_TRUE";

SAL::DetailPage page(const DevicePtr& enclosure) { return SAL::_SALGetStorageEnclosureDetails(enclosure, 3); }

class EnclosurePage : public ::testing::Test {
protected:
    void SetUp() override {
        SAL::SALGlobals.m_deviceManager.ClearMasterDevice();
        controller = make(Types::CONTROLLER, {{"ATTR_NAME_SLOT", "1"}, {"ATTR_NAME_CONTROLLER_NAME", "VKC"}}, DetailPageFixture::root());
        SAL::SALGlobals.m_deviceManager.RegisterDevice(id(controller), controller);
    }
    void TearDown() override { SAL::SALGlobals.m_deviceManager.ClearMasterDevice(); }
    DevicePtr enclosure(const Attributes& attributes) { return make(Types::ENCLOSURE, attributes, controller); }
    DevicePtr controller;
};

TEST_F(EnclosurePage, FiveKindsGiveLabelIconAndHardwareTitle) {
    const struct {
        const char* what;
        Attributes attributes;
        const char* label;
        const char* icon;
        const char* title;
    } cases[] = {
        {"external without names", {}, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "ICON_STORAGE_ENCLOSURE_EXTERNAL", "STR_STORAGE_ENCLOSURE_DETAILS"},
        {"external, generic marketing name passed over",
         {{"ATTR_NAME_MARKETING_NAME", "Storage Enclosure"}, {"ATTR_NAME_PRODUCT_ID", "VK12"}}, "VK12",
         "ICON_STORAGE_ENCLOSURE_EXTERNAL", "STR_STORAGE_ENCLOSURE_DETAILS"},
        {"internal cage", {{"ATTR_NAME_LOCATION", INTERNAL}, {"ATTR_NAME_SERIAL_NUMBER", ""}}, "STR_INTERNAL_DRIVE_CAGE",
         "ICON_STORAGE_ENCLOSURE_BACKPLANE", "STR_INTERNAL_DRIVE_CAGE_DETAILS"},
        {"internal with a product id only", {{"ATTR_NAME_LOCATION", INTERNAL}, {"ATTR_NAME_PRODUCT_ID", ""}}, "STR_INTERNAL_DRIVE_CAGE",
         "ICON_STORAGE_ENCLOSURE_BACKPLANE", "STR_HARDWARE_INFORMATION"},
        {"internal with a serial only", {{"ATTR_NAME_LOCATION", INTERNAL}, {"ATTR_NAME_SERIAL_NUMBER", "S1"}}, "STR_INTERNAL_DRIVE_CAGE",
         "ICON_STORAGE_ENCLOSURE_BACKPLANE", "STR_HARDWARE_INFORMATION"},
        {"internal with name and serial",
         {{"ATTR_NAME_LOCATION", INTERNAL}, {"ATTR_NAME_MARKETING_NAME", "storage enclosure"}, {"ATTR_NAME_SERIAL_NUMBER", "S1"}},
         "storage enclosure", "ICON_STORAGE_ENCLOSURE_EXTERNAL", "STR_HARDWARE_INFORMATION"},
    };
    for (const auto& c : cases) {
        const SAL::DetailPage full = page(enclosure(c.attributes));
        EXPECT_EQ(Rows({{"LABEL", c.label}, {"LOCATION", ""}, {"ICON", c.icon}, {"DEVICE_TYPE", "TypeStorageEnclosure"}}),
                  section(full, "L0"))
            << c.what;
        EXPECT_EQ(Titles({"L0", c.title, "ATTR_NAME_LOCATION"}), titles(full)) << c.what;
    }
    expectLevelRule(SAL::_SALGetStorageEnclosureDetails, enclosure({}), "enclosure");
}

TEST_F(EnclosurePage, LocationByTheMasterDevicesPorts) {
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "1I"}, {"ATTR_NAME_PORT_IS_BOOT_CONNECTOR", "ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE"}},
         controller);
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "2I"}}, controller);
    // A later port of the same name is not met first.
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "2I"}, {"ATTR_NAME_PORT_IS_BOOT_CONNECTOR", "ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE"}},
         controller);
    const struct {
        Attributes attributes;
        const char* location;
    } cases[] = {
        {{{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}}, "STR_STORAGE_ENCLOSURE_PORT_BOX_BOOT|1I|1"},
        {{{"ATTR_NAME_PORT", "1I"}}, "STR_STORAGE_ENCLOSURE_PORT_BOOT|1I"},
        {{{"ATTR_NAME_PORT", "2I"}, {"ATTR_NAME_BOX", "1"}}, "STR_STORAGE_ENCLOSURE_PORT_BOX|2I|1"},
        {{{"ATTR_NAME_PORT", "1i"}, {"ATTR_NAME_BOX", "1"}}, "STR_STORAGE_ENCLOSURE_PORT_BOX|1i|1"},
        {{{"ATTR_NAME_PORT", "2E"}}, "STR_STORAGE_ENCLOSURE_PORT|2E"},
        {{{"ATTR_NAME_BOX", "1"}}, ""},
    };
    ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(controller)));
    for (const auto& c : cases)
        EXPECT_EQ(c.location, value(SAL::_SALGetStorageEnclosureDetails(enclosure(c.attributes), 0), "L0", "LOCATION")) << c.location;
    // Without the controller as master no port is found: the non-boot forms.
    SAL::SALGlobals.m_deviceManager.ClearMasterDevice();
    EXPECT_EQ("STR_STORAGE_ENCLOSURE_PORT_BOX|1I|1",
              value(SAL::_SALGetStorageEnclosureDetails(enclosure(cases[0].attributes), 0), "L0", "LOCATION"));
}

TEST_F(EnclosurePage, HardwareRowsAndDriveBays) {
    const DevicePtr shelf = enclosure({{"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_OK"},
                                       {"ATTR_NAME_PRODUCT_ID", "VK-J"},
                                       {"ATTR_NAME_SERIAL_NUMBER", "SH1"},
                                       {"ATTR_NAME_FIRMWARE_REVISION", "2.10"},
                                       {"ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION", "7"}});
    make("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_DRIVE_BAYS", "8"}}, shelf);
    make("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_DRIVE_BAYS", " +6xy"}}, shelf);
    make("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_DRIVE_BAYS", "none"}}, shelf);
    std::vector<std::string> keys;
    for (const auto& row : section(page(shelf), "STR_STORAGE_ENCLOSURE_DETAILS"))
        keys.push_back(row.first);
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_FAN_STATUS", "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_SERIAL_NUMBER",
                                        "ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_DRIVE_BAYS", "ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION"}),
              keys);
    EXPECT_EQ("14", value(page(shelf), "STR_STORAGE_ENCLOSURE_DETAILS", "ATTR_NAME_DRIVE_BAYS"));
    // The enclosure's own count stands in place of the cages' total.
    DeviceFixtures::set(shelf, "ATTR_NAME_DRIVE_BAYS", "24");
    EXPECT_EQ("24", value(page(shelf), "STR_STORAGE_ENCLOSURE_DETAILS", "ATTR_NAME_DRIVE_BAYS"));
    EXPECT_FALSE(hasKey(section(page(enclosure({})), "STR_STORAGE_ENCLOSURE_DETAILS"), "ATTR_NAME_DRIVE_BAYS"));
}

TEST_F(EnclosurePage, FirstEnclosureProcessorOnly) {
    const DevicePtr shelf = enclosure({});
    const DevicePtr cage = make("ATTR_VALUE_TYPE_DRIVE_CAGE", {}, shelf);
    make(Types::SEP, {{"ATTR_NAME_POWER_SUPPLY_VERSION", "0.9"}, {"ATTR_NAME_SEP_VERSION", "1.02"}, {"ATTR_NAME_VENDOR_ID", "VEK"}},
         cage);
    make(Types::SEP, {{"ATTR_NAME_SEP_VERSION", "9.99"}}, shelf);
    const Rows revisions = section(page(shelf), REVISIONS);
    ASSERT_EQ(2u, revisions.size());
    EXPECT_EQ("ATTR_NAME_SEP_VERSION", revisions[0].first);
    EXPECT_EQ("ATTR_NAME_POWER_SUPPLY_VERSION", revisions[1].first);
    EXPECT_EQ(Titles({"L0", "STR_STORAGE_ENCLOSURE_DETAILS", REVISIONS, "ATTR_NAME_LOCATION"}), titles(page(shelf)));
    const DevicePtr bare = enclosure({});
    make(Types::SEP, {}, bare);
    EXPECT_EQ(Rows(), section(page(bare), REVISIONS));
    EXPECT_EQ(4u, page(bare).size());
}

TEST_F(EnclosurePage, AttachmentAndPathRows) {
    const DevicePtr shelf = enclosure({{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}});
    shelf->Receive(Core::Attribute(
        "ATTR_NAME_MULTI_DOMAIN_PATHS",
        paths({{{"ATTR_NAME_PORT", "2I"}, {"ATTR_NAME_BOX", "1"}},
               {{"ATTR_NAME_PORT", "1|I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_MULTI_DOMAIN_STATUS", "S"}, {"ATTR_NAME_IS_PATH_ACTIVE", ACTIVE}},
               {{"ATTR_NAME_PORT", "3I"}, {"ATTR_NAME_IS_PATH_ACTIVE", ACTIVE}},
               {{"ATTR_NAME_BOX", "2"}, {"ATTR_NAME_IS_PATH_ACTIVE", ACTIVE}}})));
    const Rows rows = section(page(shelf), "ATTR_NAME_LOCATION");
    ASSERT_EQ(5u, rows.size());
    EXPECT_EQ("ATTR_NAME_PORT", rows[0].first);
    EXPECT_EQ("ATTR_NAME_BOX", rows[1].first);
    EXPECT_EQ(Rows({{"GUI_NAME_REDUNDANT_PATH", "STR_PORT_BOX_NOBAY|2I|1"},
                    {"GUI_NAME_ACTIVE_PATH", "STR_PORT_BOX_NOBAY_STATUS|1&#x7C;I|1|S"},
                    {"", "STR_STORAGE_ENCLOSURE_BOX|2"}}),
              Rows(rows.begin() + 2, rows.end()));
    // Without a box: the SCSI address rows; a plain text as paths gives none.
    const DevicePtr scsi = enclosure({{"ATTR_NAME_SCSI_ID", "4"}, {"ATTR_NAME_PORT", "1I"}});
    scsi->Receive(Core::Attribute("ATTR_NAME_MULTI_DOMAIN_PATHS", Core::AttributeValue(std::string("plain"))));
    const Rows scsiRows = section(page(scsi), "ATTR_NAME_LOCATION");
    ASSERT_EQ(1u, scsiRows.size());
    EXPECT_EQ("ATTR_NAME_SCSI_ID", scsiRows[0].first);
}

// The name, the location's port and box and a path status go in as stored;
// only a path's port and box take their display form.
TEST_F(EnclosurePage, NameLocationAndPathStatusAsStored) {
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "1<I"}}, controller);
    ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(controller)));
    const DevicePtr shelf = enclosure({{"ATTR_NAME_PRODUCT_ID", "VK|12"}, {"ATTR_NAME_PORT", "1<I"}, {"ATTR_NAME_BOX", "<1>"}});
    shelf->Receive(Core::Attribute(
        "ATTR_NAME_MULTI_DOMAIN_PATHS",
        paths({{{"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_MULTI_DOMAIN_STATUS", "S|x"}, {"ATTR_NAME_IS_PATH_ACTIVE", ACTIVE}},
               {{"ATTR_NAME_PORT", "2|I"}, {"ATTR_NAME_BOX", "<2>"}, {"ATTR_NAME_MULTI_DOMAIN_STATUS", "T/y"}}})));
    const SAL::DetailPage full = page(shelf);
    EXPECT_EQ("VK|12", value(full, "L0", "LABEL"));
    EXPECT_EQ("STR_STORAGE_ENCLOSURE_PORT_BOX|1<I|<1>", value(full, "L0", "LOCATION"));
    EXPECT_EQ("STR_STORAGE_ENCLOSURE_BOX_STATUS|1|S|x", value(full, "ATTR_NAME_LOCATION", "GUI_NAME_ACTIVE_PATH"));
    EXPECT_EQ("STR_PORT_BOX_NOBAY_STATUS|2&#x7C;I|&lt;2&gt;|T/y", value(full, "ATTR_NAME_LOCATION", "GUI_NAME_REDUNDANT_PATH"));
}

} // namespace
