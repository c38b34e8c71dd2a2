// The report tree of the controller-discovery host: every controller the
// diagnostic read serves becomes a device node with its sections, in the
// order of the device tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/generator/PropertyFactory.h"
#include "reports/generator/ReportGenerator.h"
#include "tests/storage/discovery/DiscoveryTree.h"
#include "tests/reports/generator/ReportTreeLines.h"

namespace {

typedef std::vector<std::string> Lines;
using VEKSDL_PRIVATE::PropertyPtr;

// Keeps just the text of each progress call, in order of arrival, so that a test can look for a
// device's name among them.
class Reporter : public VEKSDL_PRIVATE::KDXStateReporter {
public:
    bool ProgressReportingCallback(int, int, int, const std::string&, int, int, const std::string& text) override {
        texts.push_back(text);
        return true;
    }
    Lines texts;
};

class ReportDevicesOnHost : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    // The device nodes of the report, as "deviceType marketingName".
    Lines devices(bool ssd, VEKSDL_PRIVATE::KDXStateReporter* reporter = nullptr) {
        VEKSDL_PRIVATE::CReportGenerator generator;
        long time = 0;
        // The elapsed time is an output the tests ignore; what matters is the tree the run leaves
        // behind in the factory.
        generator.GenerateReport(reporter, root, "", false, ssd, time);
        Lines found;
        // The generator does not return its tree, so it is fetched as the factory's current root.
        // The name must stay empty, since a named call would start a new, empty tree.
        collect(VEKSDL_PRIVATE::PropertyFactory::pRoot(""), found);
        return found;
    }
    // Lists a device before its descendants and also descends through nodes that are not devices,
    // so nesting shows only as order: Array A is followed by its logical drives 1 and 2.
    static void collect(const PropertyPtr& node, Lines& found) {
        if (node->name() == "Device")
            found.push_back(node->getAttribute("deviceType") + " " + node->getAttribute("marketingName"));
        for (VEKSDL_PRIVATE::ChildPosition c = node->beginChild(); c != node->endChild(); ++c)
            collect(*c, found);
    }
};

// Both lists are compared whole, so a missing, extra or moved device fails the test. In the wear
// report the enclosure at port 2E stays although its two hard drives drop out, and arrays, logical
// drives, SEPs, expanders and the tape drive are gone too.
TEST_F(ReportDevicesOnHost, EveryReportedDeviceInReportOrder) {
    // Arrays first below a controller, then its children by port: 1I, 3I,
    // then the external 2E; ports and cages have no node.
    const Lines full = {
        "ArrayController Dravin in Embedded Slot",
        "ArrayController Korrid Controller in slot UNKNOWN",
        "ArrayController Dravin in slot 2",
        "Array SAS Array A",
        "LogicalDrive Logical Drive 1",
        "LogicalDrive Logical Drive 2",
        "Array SATA SSD Array B",
        "LogicalDrive Logical Drive 3",
        "StorageEnclosure Vektrix 8-Bay SFF Drive Backplane at Port 1I : Box 1",
        "PhysicalDrive Physical Drive (600 GB SAS HDD) 1I:1:1",
        "PhysicalDrive Physical Drive (600 GB SAS HDD) 1I:1:2",
        "PhysicalDrive Physical Drive (600 GB SAS HDD) 1I:1:3",
        "PhysicalDrive Physical Drive (600 GB SAS HDD) 1I:1:4",
        "SEP Enclosure SEP (VEK VEK BP 8SFF)",
        "PhysicalDrive Physical Drive (480 GB SATA SSD) 3I:1",
        "PhysicalDrive Physical Drive (480 GB SATA SSD) 3I:2",
        "PhysicalDrive Physical Drive (480 GB SATA SSD) 3I:3",
        "PhysicalDrive Physical Drive (480 GB SATA SSD) 3I:4",
        "TapeDrive Tape Drive 3I:5",
        "StorageEnclosure Vektrix 12-Bay SAS Storage Enclosure at Port 2E : Box 2",
        "PhysicalDrive Physical Drive (600 GB SAS HDD) 2E:2:1",
        "PhysicalDrive Physical Drive (600 GB SAS HDD) 2E:2:2",
        "SEP Enclosure SEP (VEK VEK JB 12LFF)",
        "Expander Enclosure Expander",
        "SEP VEK ZB-8 Backplane Enclosure Processor",
        "Expander Expander",
        "HBA Host Bus Adapter",
        "StorageEnclosure Vektrix 8-Bay SFF Drive Backplane at Box 1",
        "NonDravinPhysicalDrive 600 GB SAS HDD (SN: HB01)",
        "NonDravinPhysicalDrive 480 GB SATA SSD (SN: HB02)",
        "SEP Enclosure SEP (VEK BP 8SFF)",
        "HBA Standard NVM Express Controller",
        "NonDravinPhysicalDrive 1.6 TB NVMe SSD (SN: CD-NVME)",
    };
    EXPECT_EQ(full, devices(false));
    // The SSD wear report: controllers, listed enclosures and every SSD.
    const Lines ssd = {
        "ArrayController Dravin in Embedded Slot",
        "ArrayController Korrid Controller in slot UNKNOWN",
        "ArrayController Dravin in slot 2",
        "StorageEnclosure Vektrix 8-Bay SFF Drive Backplane at Port 1I : Box 1",
        "PhysicalDrive Physical Drive (480 GB SATA SSD) 3I:1",
        "PhysicalDrive Physical Drive (480 GB SATA SSD) 3I:2",
        "PhysicalDrive Physical Drive (480 GB SATA SSD) 3I:3",
        "PhysicalDrive Physical Drive (480 GB SATA SSD) 3I:4",
        "StorageEnclosure Vektrix 12-Bay SAS Storage Enclosure at Port 2E : Box 2",
        "HBA Host Bus Adapter",
        "StorageEnclosure Vektrix 8-Bay SFF Drive Backplane at Box 1",
        "NonDravinPhysicalDrive 480 GB SATA SSD (SN: HB02)",
        "HBA Standard NVM Express Controller",
        "NonDravinPhysicalDrive 1.6 TB NVMe SSD (SN: CD-NVME)",
    };
    // A second run over the same discovery tree, after the full report above. Nodes left over from
    // the first run would appear here as extra lines.
    EXPECT_EQ(ssd, devices(true));
}

// Looks inside the first device node rather than at the flat list: its children must open with
// Errors followed by a MetaStructure that carries an id, and the progress texts must include the
// controller's name.
TEST_F(ReportDevicesOnHost, ControllersBecomeDeviceNodesWithSections) {
    Reporter reporter;
    const Lines found = devices(false, &reporter);
    ASSERT_FALSE(found.empty());
    for (const std::string& line : found)
        EXPECT_FALSE(line.empty());
    // A find result of 0 means the line begins with the type, so the first device reported is an
    // array controller.
    EXPECT_EQ(0u, found.front().find("ArrayController "));

    // Still the tree that devices() has just generated, because the empty name returns the current
    // root without replacing it.
    const PropertyPtr tree = VEKSDL_PRIVATE::PropertyFactory::pRoot("");
    PropertyPtr first;
    // Searches only the root's direct children and stops at the first device; an empty pointer
    // afterwards means there was none.
    for (VEKSDL_PRIVATE::ChildPosition c = tree->beginChild(); c != tree->endChild() && !first; ++c)
        if ((*c)->name() == "Device")
            first = *c;
    ASSERT_TRUE(first);
    // Errors first, then the converted sections.
    VEKSDL_PRIVATE::ChildPosition section = first->beginChild();
    // Stops the test here if the device has no children, since the next line dereferences the
    // position. The same guard is repeated after the step to the second child.
    ASSERT_NE(section, first->endChild());
    EXPECT_EQ("Errors", (*section)->name());
    ++section;
    ASSERT_NE(section, first->endChild());
    EXPECT_EQ("MetaStructure", (*section)->name());
    EXPECT_FALSE((*section)->getAttribute("id").empty());
    // The controller's own progress report names it.
    bool named = false;
    // The texts lack the device type, so it is put in front before comparing: "Dravin in Embedded
    // Slot" matches the first line, "ArrayController Dravin in Embedded Slot". One match among the
    // texts is enough.
    for (const std::string& text : reporter.texts)
        named = named || found.front() == "ArrayController " + text;
    EXPECT_TRUE(named);
}

} // namespace
