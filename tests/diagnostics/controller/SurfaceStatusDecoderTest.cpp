// The surface status decoder on the simulated host's controller (logical
// drives 0, 1 and 32, two physical drives): index entries per present
// drive, drives counted by port, the extended arrays the fixed length
// admits, and device-given offsets past the payload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
// Checks which arrays of the surface status are published and which drives get index entries in
// them. Tests patch single words of the simulated payload through words, at offsets taken from the
// layout type so that they follow the structure, and then print the result through decode. Index
// entries are reduced to a string by indexes, and deviceNumbers builds the matching string from
// the discovered drives. Tests that run several cases call SetUp again before each patch.
typedef Payload::Layout::_SURFACE_STATUS SS;

// The fixed-length test counts how many of these members appear, so its expected numbers depend on
// this list being kept in step with the decoder.
const char* const kExtendedArrays[] = {
    "wExtendedSurfaceAnalysisStatus", "dwExtendedSurfaceAnalysisPassTime", "dwExtendedSurfaceAnalysisPassCount",
    "wExtendedControllerResets", "dwExtendedBlocksReassigned", "qwExtendedInconsistentBlock", "qwExtendedCurrentBlock",
    "dwVolumeParityInconsistenciesRepaired", "dwDriveParityInconsistenciesRepaired",
    "dwExtendedInitializationPercentComplete"};

class SurfaceStatusDecoder : public DiagnosticReads::ControllerTree {
protected:
    SurfaceStatusDecoder() : DiagnosticReads::ControllerTree("cache-status-diagnostics.json") {}

    // Assigns the whole patch list, so a second call drops the words set by the first.
    void words(const std::vector<Sim::RecordWord>& patch) {
        editController([&](Sim::Controller& c) { c.surfaceWords = patch; });
    }
    // Each call uses a new reader, so nothing a reader keeps from one decode reaches the next. The
    // cast to a reference throws std::bad_cast if the controller is not a BMICDevice.
    std::vector<std::string> decode() {
        Operations::ReadDeviceDiagnosticInfo reader;
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetSenseSurfaceStatus(dynamic_cast<BMICDevice&>(*controller), parent);
        });
    }
    // The index values below a member, blank-separated.
    static std::string indexes(const std::vector<std::string>& lines, const std::string& name) {
        // The search runs from the end because META_VALUE= also contains VALUE=; the 6 skips that
        // text. Entries for drives 0, 1 and 32 give "0 1 32". A missing member and one without
        // entries both give an empty string.
        std::string out;
        for (const std::string& line : DiagnosticReads::memberLines(lines, name))
            if (line.compare(0, 5, "INDEX") == 0)
                out += (out.empty() ? "" : " ") + line.substr(line.rfind("VALUE=") + 6);
        return out;
    }
    // Joins the numbers in the order findDown returns the drives. Comparing the result with
    // indexes therefore checks the order of the decoder's entries as well as their values.
    std::string deviceNumbers() {
        std::string out;
        Core::DeviceList drives;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drives);
        for (const DiscoveryTree::DevicePtr& d : drives)
            out += (out.empty() ? "" : " ") + d->getValueFor(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
        return out;
    }
};

TEST_F(SurfaceStatusDecoder, PresentDrivesGetIndexEntriesInTheArraysThatHoldThem) {
    const std::vector<std::string> lines = decode();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=SURFACE_STATUS SIZE=7168", lines[0]);
    EXPECT_EQ("0 1", indexes(lines, "pdwInconsistentBlock"));
    EXPECT_EQ("0 1", indexes(lines, "pdwSurfaceAnalysisPassTime"));
    EXPECT_EQ(deviceNumbers(), indexes(lines, "pdwBigCurrentBlock"));
    // The controller's 64 logical units: drive 32 appears in the extended arrays only.
    const std::vector<std::string> passTime = DiagnosticReads::memberLines(lines, "dwExtendedSurfaceAnalysisPassTime");
    ASSERT_FALSE(passTime.empty());
    // SIZE counts elements here, not bytes: 64 double words take 256 bytes.
    EXPECT_NE(std::string::npos, passTime[0].find(" SIZE=64 TYPE=DWORD []"));
    EXPECT_EQ("0 1 32", indexes(lines, "dwExtendedSurfaceAnalysisPassTime"));
    EXPECT_EQ("", indexes(lines, "wExtendedSurfaceAnalysisStatus"));
    EXPECT_EQ("0 1 32", indexes(lines, "dwExtendedInitializationPercentComplete"));
}

TEST_F(SurfaceStatusDecoder, DrivesCountedByPortAreRenumberedByTheControllersDrivesPerPort) {
    // The attribute has to be in place before the decode, which uses it to number the drives.
    controller->Receive(Core::Attribute(AC::ATTR_NAME_DRIVES_PER_PORT, Core::AttributeValue(std::string("16"))));
    const std::vector<std::string> lines = decode();
    // Indexes 0 to 6 keep their numbers; 7 would be 16.
    for (const std::string& line : DiagnosticReads::memberLines(lines, "pdwCurrentBlock"))
        if (line.compare(0, 5, "INDEX") == 0) {
            // The number in the association and the entry's value must agree, so renumbering one
            // without the other fails here.
            const std::string value = line.substr(line.rfind("VALUE=") + 6);
            EXPECT_NE(std::string::npos, line.find("DEVICE_NUMBER=" + value)) << line;
        }
    // The loop alone would pass with no entries; this comparison demands one for each discovered
    // drive.
    EXPECT_EQ(deviceNumbers(), indexes(lines, "pdwCurrentBlock"));
}

TEST_F(SurfaceStatusDecoder, TheFixedLengthAdmitsTheExtendedArraysWhoseOffsetFieldsItCovers) {
    // Only the fixed length changes between cases, not the arrays or their offsets. The counts are
    // cumulative: 1420 admits seven arrays, and 1446 adds three more.
    const struct {
        std::uint32_t fixed;
        std::size_t extended;   // extended member nodes
    } cases[] = {{1394, 0}, {1420, 7}, {1446, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed);
        SetUp();
        words({{SS::dwFixedStructureLength.offset, c.fixed}});
        const std::vector<std::string> lines = decode();
        std::size_t extended = 0;
        // An array counts once when its member node is present, with or without index entries.
        for (const char* name : kExtendedArrays)
            extended += DiagnosticReads::memberLines(lines, name).empty() ? 0 : 1;
        EXPECT_EQ(c.extended, extended);
    }
}

TEST_F(SurfaceStatusDecoder, AnExtendedArrayPastThePayloadIsLeftOutAndTheOthersStay) {
    // The array takes 64 * 4 = 256 bytes. From 6912 it ends exactly at 7168 and is kept; from 6913
    // it would end one byte past the payload and is left out. For 0xFFFFFFF0 the end wraps to 0xF0
    // in 32-bit arithmetic, which would look as if it lay inside, so the bounds check has to hold
    // without that wrap.
    const struct {
        std::uint32_t offset;
        bool published;
    } cases[] = {{7168 - 64 * 4, true}, {7168 - 64 * 4 + 1, false}, {0xFFFFFFF0u, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        SetUp();
        words({{SS::dwOffsetToExtendedSurfaceAnalysisPassTime.offset, c.offset}});
        const std::vector<std::string> lines = decode();
        EXPECT_EQ(c.published, !DiagnosticReads::memberLines(lines, "dwExtendedSurfaceAnalysisPassTime").empty());
        // A bad offset costs only its own array; the neighbour with an intact offset must still be
        // printed.
        EXPECT_FALSE(DiagnosticReads::memberLines(lines, "dwExtendedSurfaceAnalysisPassCount").empty());
    }
    // A claimed count beyond the payload leaves out every array it sizes.
    SetUp();
    // 0xFFFF claims 65535 elements, which exceed 7168 bytes even at one byte each, although the
    // arrays' offsets are unchanged.
    words({{SS::wMaximumLogicalDevicesSupported.offset, 0xFFFF}});
    const std::vector<std::string> lines = decode();
    EXPECT_TRUE(DiagnosticReads::memberLines(lines, "qwExtendedInconsistentBlock").empty());
}

TEST_F(SurfaceStatusDecoder, AFailedSenseLeavesItsStatusesAndNothingOfThePayload) {
    std::string error;
    // Refuses opcode 70h; the error text is filled in by the call and shown if the change itself
    // fails.
    ASSERT_TRUE(sim.ChangeController(0, [](Sim::Controller& c) {
        c.failingReads = {0x70};
        return Sim::Touched::Contents;
    }, error)) << error;
    const std::vector<std::string> lines = decode();
    // The structure line and five statuses make six lines, which leaves no room for a member.
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("STRUCTURE NAME=SURFACE_STATUS", lines[0]);
}

} // namespace
