// The diagnostic read of drives an adapter shows directly: no command, the
// identity attributes as text members in their fixed order with the
// interface prefix dropped, and the SSD wear summary after them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/schema/StorageModDeviceNames.h"
#include "tests/diagnostics/DeviceVisit.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

using DiagnosticReads::Lines;
namespace PD = Interface::StorageMod::PhysicalDrive;

class DirectDriveDiagnosticVisit : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    DirectDriveDiagnosticVisit() : DiscoveryTree::ControllerDiscoveryTree("diagnostic-reads.json") {}

    void SetUp() override {
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        rescan();
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, drives);
        ASSERT_FALSE(drives.empty());
    }
    // The member names and values of the drive's info structure, then the
    // names of the root's other children.
    static Lines summary(const Lines& visit) {
        Lines out;
        for (const std::string& line : DiagnosticReads::childLines(visit, "STRUCTURE NAME=PHYSICAL_DRIVE_INFO"))
            if (line.compare(0, 12, "MEMBER NAME=") == 0)
                out.push_back(line.substr(12, line.find(' ', 12) - 12));
        for (const std::string& line : DiagnosticReads::topLines(visit))
            if (line != "STRUCTURE NAME=PHYSICAL_DRIVE_INFO")
                out.push_back("then " + line.substr(0, line.find(" SIZE=")));
        return out;
    }
    static std::string member(const Lines& visit, const std::string& name) {
        for (const std::string& line : DiagnosticReads::childLines(visit, "STRUCTURE NAME=PHYSICAL_DRIVE_INFO"))
            if (line.compare(0, 13 + name.size(), "MEMBER NAME=" + name + " ") == 0)
                return line.substr(13 + name.size());
        return "(missing)";
    }

    Core::DeviceList drives;
};

TEST_F(DirectDriveDiagnosticVisit, SolidStateDriveGetsItsIdentityThenItsWearSummary) {
    Core::Device& drive = *drives.front();
    ASSERT_EQ(PD::ATTR_VALUE_INTERFACE_SATA_SSD, drive.getValueFor(PD::ATTR_NAME_INTERFACE));
    const Lines visit = DiagnosticReads::visitLines(drive);
    const Lines shown = summary(visit);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ("Interface", shown.front());
    EXPECT_EQ("SIZE=8 TYPE=char [] VALUE=SATA_SSD", member(visit, "Interface"));
    // Members keep the table's order; the wear summary comes last.
    const Lines order = {"Interface", "WWID", "DriveModel", "SerialNumber", "FirmwareRevision", "TotalBlocks",
                         "MarketingBlocks", "LogicalBlockSize", "CurrentTemperature", "SupportedLogPageList"};
    std::size_t at = 0;
    for (std::size_t i = 0; i < shown.size() && shown[i].compare(0, 5, "then ") != 0; ++i) {
        while (at < order.size() && order[at] != shown[i])
            ++at;
        EXPECT_LT(at, order.size()) << shown[i] << " out of order";
    }
    EXPECT_EQ(0u, shown.back().find("then STRUCTURE NAME=")) << shown.back();
}

TEST_F(DirectDriveDiagnosticVisit, ADiskShowsItsInterfaceAndBlockSizeWithoutWearSummary) {
    Core::Device& drive = *drives.front();
    drive.Receive(Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(std::string(PD::ATTR_VALUE_INTERFACE_SAS))));
    drive.Receive(Core::Attribute(PD::ATTR_NAME_BLOCK_SIZE, Core::AttributeValue(std::string("4096"))));
    Lines visit = DiagnosticReads::visitLines(drive);
    EXPECT_EQ("SIZE=3 TYPE=char [] VALUE=SAS", member(visit, "Interface"));
    EXPECT_EQ("SIZE=4 TYPE=char [] VALUE=4096", member(visit, "LogicalBlockSize"));
    EXPECT_EQ(Lines{"STRUCTURE NAME=PHYSICAL_DRIVE_INFO"}, DiagnosticReads::topLines(visit));
}

} // namespace
