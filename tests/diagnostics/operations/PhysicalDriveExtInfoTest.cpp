// The physical drive extended information read on the drives an adapter
// shows directly: which log each figure comes from, the rated-workload
// fallback, the caps, the SAS page sets, and what stays unpublished.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "diagnostics/operations/ReadPhysicalDriveExtInfo.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PublishedNames.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

using DiscoveryTree::DevicePtr;
namespace DP = Interface::DiagnosticMod::PhysicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;

const char* const kAbsent = "<absent>";
const char* const kFigures[] = {
    DP::ATTR_NAME_WLL_POWER_ON_HOURS,      DP::ATTR_NAME_WLL_SSD_UTILIZATION,
    DP::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR, DP::ATTR_NAME_WLL_TOTAL_LBA_READ,
    DP::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN,   DP::ATTR_NAME_INDUSTRY_STANDARD_POWER_ON_HOURS,
    DP::ATTR_NAME_INDUSTRY_STANDARD_SSD_UTILIZATION,
};

class PhysicalDriveExtInfo : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    PhysicalDriveExtInfo() : DiscoveryTree::ControllerDiscoveryTree("diagnostic-reads.json") {}

    void SetUp() override {
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        rescan();
    }
    DevicePtr drive(const std::string& serial) {
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, found);
        for (const DevicePtr& d : found)
            if (Common::Trim(d->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER)) == serial)
                return d;
        return DevicePtr();
    }
    // The seven figures after one read, absent ones marked.
    std::vector<std::string> figuresAfterRead(const std::string& serial) {
        DevicePtr d = drive(serial);
        EXPECT_TRUE(d.get()) << serial;
        if (!d)
            return {};
        EXPECT_TRUE(d->hasOperation(DP::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO));
        const Core::OperationReturn result = d->perform(d->getOperation(DP::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO));
        EXPECT_TRUE(static_cast<bool>(result));
        std::vector<std::string> out;
        for (const char* name : kFigures)
            out.push_back(d->hasAttribute(name) ? d->getValueFor(name) : std::string(kAbsent));
        return out;
    }
};

TEST_F(PhysicalDriveExtInfo, EachDriveReportsTheFiguresItsLogsHold) {
    const std::string _ = kAbsent;
    const struct {
        const char* serial;
        std::vector<std::string> figures;
    } cases[] = {
        // SATA, vendor log listed: its five figures, then the standard pair;
        // the solid-state byte 150 is capped to 100.
        {"SAB6", {"1000", "150.000000", "0", "5000000000", "7000000000", "1000", "100"}},
        // SATA, statistics only: the general page, the model table's workload,
        // no utilisation.
        {"SA04", {"500", _, "180", "300", "400", "500", "12"}},
        // SATA listing neither log, firmware not the maker's: nothing.
        {"SANO", {_, _, _, _, _, _, _}},
        // Maker firmware, vendor log only: the second model row; no statistics.
        {"SAQR", {"20", "12.340000", "55", "0", "0", _, _}},
        // SAS, every page listed: the vendor page, and the media and
        // background-scan pages telling the same wear (42 %, 2000 hours).
        {"SS36", {"2000", "42.500000", "100", "937703088", "468851544", "2000.000000", "42"}},
        // SAS listing 11h and 15h only: the standard pair, 150 uncapped, 90 minutes.
        {"SS11", {_, _, _, _, _, "1.500000", "150"}},
        // SAS listing 11h without 15h: neither is read.
        {"SSHF", {_, _, _, _, _, _, _}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(c.figures, figuresAfterRead(c.serial));
    }
}

TEST(PhysicalDriveExtInfoModels, TheModelTableMatchesAnywhereInTheModelInRowOrder) {
    const std::pair<const char*, unsigned short> cases[] = {
        {"ST3000NC002", 180}, {"XX ST3000DM001 YY", 55}, {"ST3000DM001ST3000NC002", 180}, {"VK480SSD", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        Schema::PhysicalDrive drive("PD", 1, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
        if (c.first != nullptr)
            drive.Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_MODEL, Core::AttributeValue(std::string(c.first))));
        unsigned short rated = 99;
        Operations::ReadPhysicalDriveExtInfo::GetMaxWorkloadForDevice(drive, rated);
        EXPECT_EQ(c.second, rated) << (c.first ? c.first : "no model");
    }
}

} // namespace
