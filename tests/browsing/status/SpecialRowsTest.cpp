// Boot volume, surface analysis and stripe size rows of detail pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/status/SALDisplayValue.h"
#include "tests/common/DeviceFixtures.h"

namespace {

namespace SAL = VEKSAL_PRIVATE;
namespace Types = DeviceFixtures::Types;
using DeviceFixtures::make;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef std::vector<std::pair<std::string, std::string> > Rows;

const std::string ID = "600508B1001C0123456789ABCDEF0001";

Rows rowsOf(const SAL::DetailSection& section) {
    Rows rows;
    for (const auto& row : section.second)
        rows.push_back({row.first, row.second});
    return rows;
}

// A controller with an array and logical drive, a remote volume and a drive.
struct Controller {
    Controller() {
        controller = make(Types::CONTROLLER, {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", ID}}, DeviceFixtures::root());
        array = make(Types::ARRAY, {}, controller);
    }
    Rows boot(const std::string& name = "ATTR_NAME_BOOT_VOLUME_PRIMARY") {
        SAL::DetailSection section("S", SAL::DetailRows());
        SAL::_DisplayBootVolumeAttr(name, controller, section);
        return rowsOf(section);
    }
    DevicePtr controller;
    DevicePtr array;
};

TEST(BootVolumeRow, FoundVolumeDriveOrNothingWithTheDeviceTextsAsStored) {
    const std::string primary = "ATTR_NAME_BOOT_VOLUME_PRIMARY";
    {
        Controller c;
        make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "OTHER"}, {"ATTR_NAME_DRIVE_NUMBER", "3"}}, c.array);
        make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", ID}, {"ATTR_NAME_DRIVE_NUMBER", "0"}}, c.array);
        EXPECT_EQ(Rows({{primary, "STR_BOOT_LD_TEMPLATE|1|" + ID}}), c.boot());
        EXPECT_EQ(Rows(), c.boot("ATTR_NAME_BOOT_VOLUME_SECONDARY"));
        EXPECT_EQ(Rows(), c.boot("ATTR_NAME_STATUS"));
    }
    {
        Controller c;
        make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", ID}, {"ATTR_NAME_DRIVE_NUMBER", "65535"}}, c.array);
        EXPECT_EQ(Rows({{primary, "STR_BOOT_LD_TEMPLATE|0|" + ID}}), c.boot());
    }
    {
        Controller c;
        make("ATTR_VALUE_TYPE_REMOTE_VOLUME", {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", ID}, {"ATTR_NAME_DRIVE_NUMBER", "6"}},
             c.controller);
        make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_DRIVE_UNIQUE_ID_LONG", ID}, {"ATTR_NAME_PORT", "1I"}}, c.controller);
        EXPECT_EQ(Rows({{primary, "STR_BOOT_LD_TEMPLATE|7|" + ID}}), c.boot());
    }
    // Port and box each end in ":" when present; the bay follows when present.
    const struct {
        DeviceFixtures::Attributes location;
        const char* text;
    } drives[] = {
        {{{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BAY", "4"}}, "1I:4"},
        {{{"ATTR_NAME_PORT", "2E"}, {"ATTR_NAME_BOX", "1|x"}, {"ATTR_NAME_BAY", "<7>"}}, "2E:1|x:<7>"},
        {{{"ATTR_NAME_PORT", "2E"}, {"ATTR_NAME_BOX", "1"}}, "2E:1:"},
        {{{"ATTR_NAME_PORT", "1I"}}, "1I:"},
        {{{"ATTR_NAME_BAY", "4"}}, "4"},
        {{}, ""},
    };
    for (const auto& d : drives) {
        Controller c;
        DeviceFixtures::Attributes attributes = d.location;
        attributes.push_back({"ATTR_NAME_DRIVE_UNIQUE_ID_LONG", ID});
        make(Types::PHYSICAL_DRIVE, attributes, c.controller);
        EXPECT_EQ(Rows({{primary, "STR_BOOT_PD_TEMPLATE|" + std::string(d.text) + "|" + ID}}), c.boot()) << d.text;
    }
    {
        Controller c;
        EXPECT_EQ(Rows({{primary, "STR_BOOT_UNKNOWN_TEMPLATE|" + ID}}), c.boot());
        DeviceFixtures::set(c.controller, primary, "00000000000000000000000000000000");
        EXPECT_EQ(Rows({{primary, "STR_NONE"}}), c.boot());
        DeviceFixtures::set(c.controller, primary, "A|<B>");
        EXPECT_EQ(Rows({{primary, "STR_BOOT_UNKNOWN_TEMPLATE|A|<B>"}}), c.boot());
    }
}

TEST(SurfaceAnalysisRows, PriorityAndDelay) {
    const struct {
        const char* what;
        DeviceFixtures::Attributes attributes;
        Rows rows;
    } cases[] = {
        {"off, delay 0",
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"},
          {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"}},
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED"},
          {"STR_SURFACE_SCAN_DELAY", "STR_UNITS_SECONDS|0"}}},
        {"off, delay 3",
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "3"},
          {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"}},
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE"},
          {"STR_SURFACE_SCAN_DELAY", "STR_UNITS_SECONDS|3"}}},
        {"off, delay as stored",
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "3|<s>"},
          {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"}},
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE"},
          {"STR_SURFACE_SCAN_DELAY", "STR_UNITS_SECONDS|3|<s>"}}},
        {"aggressive",
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"},
          {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE"}},
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH"},
          {"STR_SURFACE_SCAN_DELAY", "STR_NOT_APPLICABLE"}}},
        {"no mode", {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "3"}}, {}},
    };
    for (const auto& c : cases) {
        SAL::DetailSection section("S", SAL::DetailRows());
        SAL::_DisplaySurfaceAnalysisDelay(make(Types::CONTROLLER, c.attributes), section);
        EXPECT_EQ(c.rows, rowsOf(section)) << c.what;
    }
}

TEST(StripeSizeRow, KiBOrWholeMiB) {
    const struct {
        DeviceFixtures::Attributes attributes;
        Rows rows;
    } cases[] = {
        {{{"ATTR_NAME_RAID", "5"}, {"ATTR_NAME_STRIPE_SIZE_KB", "256"}, {"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME_KB", "1024"}},
         {{"ATTR_NAME_STRIPE_SIZE_KB", "<0strip> / <1stripe>|[STR_KIB|256]|[STR_MIB|1]"}}},
        {{{"ATTR_NAME_RAID", "0"}, {"ATTR_NAME_STRIPE_SIZE_KB", "0"}},
         {{"ATTR_NAME_STRIPE_SIZE_KB", "<0strip> / <1stripe>|[STR_MIB|0]|[STR_MIB|0]"}}},
        {{{"ATTR_NAME_STRIPE_SIZE_KB", "256"}}, {}},
    };
    for (const auto& c : cases) {
        SAL::DetailSection section("S", SAL::DetailRows());
        SAL::_DisplayFullStripeSize(make(Types::LOGICAL_DRIVE, c.attributes), section);
        EXPECT_EQ(c.rows, rowsOf(section));
    }
}

} // namespace
