// The diagnostic reads of the devices around the drives on the simulated
// host: tapes, enclosures with their processors and version forms,
// expanders, drive cages, external controllers and host bus adapters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"
#include "tests/diagnostics/DeviceVisit.h"

namespace {

using DiagnosticReads::Lines;
namespace AC = Interface::StorageMod::ArrayController;

// Checks which decoded structures the diagnostic reader yields for the devices around the drives
// of a simulated host. The tests find a device below the root by its type attribute, have it read,
// and compare the structure headings of the result, going down to member lines where the content
// matters. Some change the controller's firmware family or the simulated enclosure's descriptors
// first, because a read reflects the state at the time of the call. The last test calls the
// subcomponent decoder directly with made-up descriptors instead of visiting a device.
class PeripheryDiagnosticVisits : public DiagnosticReads::ControllerTree {
protected:
    PeripheryDiagnosticVisits() : DiagnosticReads::ControllerTree("periphery-diagnostics.json") {}

    // A type with no device gives an empty list, not a failure.
    Core::DeviceList all(const char* type) {
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, type, found);
        return found;
    }
    // Returns the first device of the type whose unique id ends in the given tail. The default
    // tail is empty and so matches the first device found. Further matches are not looked for.
    Core::Device& only(const char* type, const std::string& uniqueIdTail = std::string()) {
        for (Common::shared_ptr<Core::Device> d : all(type)) {
            const std::string id = d->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
            // The length test must come first: for an id shorter than the tail the unsigned
            // subtraction would wrap, and compare would throw for a position past the end.
            if (id.size() >= uniqueIdTail.size() && id.compare(id.size() - uniqueIdTail.size(), uniqueIdTail.size(), uniqueIdTail) == 0)
                return *d;
        }
        // ADD_FAILURE does not end the test, and a fatal assertion cannot be used in a function
        // that returns a value. The root is returned so that the caller still has a valid
        // reference.
        ADD_FAILURE() << "no " << type << " ending " << uniqueIdTail;
        return *root;
    }
    Lines visit(Core::Device& device) { return DiagnosticReads::outline(DiagnosticReads::visitLines(device)); }
    // Overwrites the attribute on the controller; the new family stays in force for the later
    // reads of the same test.
    void family(const char* value) {
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Core::AttributeValue(std::string(value))));
    }
};

const std::string kIdentify = "STRUCTURE NAME=PHYSICAL_DRIVE_STATUS";
const std::string kBus = "STRUCTURE NAME=SENSE_BUS_PARAMETERS";
const std::string kVersions = "STRUCTURE NAME=SUBCOMPONENT_VERSIONS";

TEST_F(PeripheryDiagnosticVisits, TapeGetsItsInquiryAndPagesUnlessTheFamilyForbids) {
    Core::Device& tape = only("ATTR_VALUE_TYPE_TAPE_DRIVE");
    // The order matters beyond the first comparison: the later check takes the first two elements
    // as what remains when the VPD pages are withheld.
    const Lines pages = {kIdentify, "STRUCTURE NAME=PASS_THROUGH_SPECIAL_INQUIRY", "STRUCTURE NAME=VPD_PAGE_80",
                         "STRUCTURE NAME=VPD_PAGE_83"};
    EXPECT_EQ(pages, visit(tape));
    family(AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR);
    EXPECT_EQ(Lines(pages.begin(), pages.begin() + 2), visit(tape));
}

TEST_F(PeripheryDiagnosticVisits, EnclosureVersionsFollowTheModelOfItsFirstProcessor) {
    // Three descriptors: the enclosure processor's version, then two of
    // the power supply, in subcomponent order.
    const Lines known = DiagnosticReads::visitLines(only("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "PDBP000100"));
    EXPECT_EQ((Lines{kBus, kVersions}), DiagnosticReads::outline(known));
    // Descriptors of one subcomponent share one member, and the numbering starts again at 1 for
    // the next subcomponent, hence (1) under SEP and (1), (2) under PowerSupply.
    EXPECT_EQ((Lines{"STRUCTURE NAME=SUBCOMPONENT_VERSIONS", "MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 2.00",
                     "MEMBER NAME=PowerSupply SIZE=1 TYPE=BYTE VALUE=(1) 1.10, (2) 1.12"}),
              DiagnosticReads::childLines(known, kVersions));
    // The same model in lower case is no known model.
    EXPECT_EQ(Lines{kBus}, visit(only("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "PDBP000310")));
    // The SES page form: the processor's revision first.
    const Lines pages = DiagnosticReads::visitLines(only("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "PDEN000220"));
    EXPECT_EQ((Lines{kBus, kVersions}), DiagnosticReads::outline(pages));
    const Lines versions = DiagnosticReads::childLines(pages, kVersions);
    // Element 0 is the structure heading, so two lines are needed before element 1 may be read.
    ASSERT_GE(versions.size(), 2u);
    // Position 0 makes this a prefix check: the revision text after the number is left open and
    // printed on failure.
    EXPECT_EQ(0u, versions[1].find("MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) ")) << versions[1];
}

TEST_F(PeripheryDiagnosticVisits, ProcessorsExpandersAndCagesReadThroughTheController) {
    for (Common::shared_ptr<Core::Device> sep : all("ATTR_VALUE_TYPE_SEP"))
        EXPECT_EQ(Lines{kIdentify}, visit(*sep)) << "identify by BMIC index, no revision read on this host";
    EXPECT_EQ(Lines{kIdentify}, visit(only("ATTR_VALUE_TYPE_EXPANDER")));
    const Core::DeviceList cages = all("ATTR_VALUE_TYPE_DRIVE_CAGE");
    // Without this check an empty list would let the loop pass with nothing compared.
    ASSERT_FALSE(cages.empty());
    for (Common::shared_ptr<Core::Device> cage : cages)
        EXPECT_EQ(Lines{kBus}, visit(*cage));
}

TEST_F(PeripheryDiagnosticVisits, ExternalControllerGetsIdentifyAndDeviceInfo) {
    Core::Device& external = only("ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER");
    Operations::ReadDeviceDiagnosticInfo reader;
    // The cast to a reference throws std::bad_cast if the device found is of another class, which
    // includes the root that a failed search returns.
    const Core::OperationReturn result = reader.visit(dynamic_cast<Schema::ExternalArrayController&>(external));
    ASSERT_TRUE(result);
    const Lines lines = DiagnosticTree::Lines(static_cast<Operations::DiagnosticNode>(
        result.getPublicValueFor(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_DIAGNOSTIC_DATA)));
    EXPECT_EQ((Lines{kIdentify, "STRUCTURE NAME=DEVICE_INFO"}), DiagnosticReads::outline(lines));
    Lines names;
    // The prefix "MEMBER NAME=" has 12 characters, so the name runs from there to the next space.
    // In "MEMBER NAME=VendorID SIZE=..." that space is at 20, and 20 - 12 gives the 8 characters
    // of VendorID.
    for (const std::string& line : DiagnosticReads::childLines(lines, "STRUCTURE NAME=DEVICE_INFO"))
        if (line.find("MEMBER NAME=") == 0)
            names.push_back(line.substr(12, line.find(' ', 12) - 12));
    ASSERT_FALSE(names.empty());
    EXPECT_EQ("VendorID", names.front());
}

TEST_F(PeripheryDiagnosticVisits, AdapterNamesItsType) {
    const Lines lines = DiagnosticReads::visitLines(only("ATTR_VALUE_TYPE_HBA"));
    EXPECT_EQ(Lines{"STRUCTURE NAME=HOST_BUS_ADAPTER_INFO"}, DiagnosticReads::outline(lines));
    const Lines info = DiagnosticReads::childLines(lines, "STRUCTURE NAME=HOST_BUS_ADAPTER_INFO");
    // The whole line is compared; its size of 10 is the length of "QR SAS HBA" without a
    // terminator.
    EXPECT_NE(info.end(), std::find(info.begin(), info.end(), "MEMBER NAME=AdapterType SIZE=10 TYPE=char [] VALUE=QR SAS HBA"))
        << testing::PrintToString(info);
}

TEST_F(PeripheryDiagnosticVisits, SubcomponentTextsNumberEachSubcomponentsVersionsInTableOrder) {
    typedef std::vector<Sim::EnclosureVersion> Versions;
    const auto v = [](std::uint8_t type, const char* version, bool valid = true) {
        Sim::EnclosureVersion e;
        e.valid = valid;
        e.type = type;
        e.version = version;
        return e;
    };
    // Twenty equal descriptors take the numbering past one digit and show that repeated versions
    // are not merged.
    Versions twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(v(1, "1.00"));
    struct Case {
        const char* what;
        Versions versions;
        Lines members;
    } cases[] = {
        {"no descriptor", {v(0, "1.00", false)}, {}},
        {"a descriptor after an untagged one is not read", {v(0, "2.00"), v(0, "1.00", false), v(6, "1.10")},
         {"SEP (1) 2.00"}},
        {"index 7 adds nothing", {v(7, "3.00"), v(2, "0.50")}, {"FanControlModule(FCM) (1) 0.50"}},
        {"a version without digits takes no number", {v(3, "    "), v(3, "4.01")}, {"HealthMonitorModule(HMM) (1) 4.01"}},
        {"twenty descriptors", twenty,
         {"BackplaneModule(BPM) (1) 1.00, (2) 1.00, (3) 1.00, (4) 1.00, (5) 1.00, (6) 1.00, (7) 1.00, (8) 1.00, "
          "(9) 1.00, (10) 1.00, (11) 1.00, (12) 1.00, (13) 1.00, (14) 1.00, (15) 1.00, (16) 1.00, (17) 1.00, "
          "(18) 1.00, (19) 1.00, (20) 1.00"}},
    };
    Core::DeviceList seps;
    // The search starts at the enclosure, not the root, so the processor found belongs to this
    // enclosure.
    Schema::findDown(Common::shared_ptr<Core::Device>(only("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "PDBP000100").getDevicePtr()),
                     Interface::ZELTMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_SEP", seps);
    ASSERT_FALSE(seps.empty());
    Operations::ReadDeviceDiagnosticInfo reader;
    for (const Case& c : cases) {
        // Replaces the full descriptor list, so no descriptor of the previous case is left over.
        editController([&](Sim::Controller& controller) { controller.enclosures[0].versions = c.versions; });
        Lines members;
        const Lines lines = DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetEnclosureSubcomponentVersions(dynamic_cast<SCSIDevice&>(*seps.front()), parent);
        });
        // Holds for the case without descriptors too: the structure heading is expected even when
        // no member follows.
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ("STRUCTURE NAME=SUBCOMPONENT_VERSIONS", lines[0]) << c.what;
        // Starts at 1 to skip the heading. Member lines are indented by two, so the name starts at
        // 14, and " VALUE=" has 7 characters: "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 2.00"
        // becomes "SEP (1) 2.00".
        for (std::size_t i = 1; i < lines.size(); ++i)
            members.push_back(lines[i].substr(14, lines[i].find(" SIZE=") - 14) + " " +
                              lines[i].substr(lines[i].find(" VALUE=") + 7));
        EXPECT_EQ(c.members, members) << c.what;
    }
}

} // namespace
