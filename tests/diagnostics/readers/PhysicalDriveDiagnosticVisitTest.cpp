// The diagnostic read of drives behind a simulated controller: the order
// of the structures for a disk and an SSD, the statistics and error-log
// outcomes (success, cached values, other sense, transport failure), the
// controller family that forbids the SCSI pages, and the extended data
// gates.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DeviceVisit.h"

namespace {

using DiagnosticReads::Lines;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;

// These are the lines as outline() gives them, without the size that childLines() keeps. The
// variation has to stay last, because the cached form is spelled by appending "_CACHED" to the
// string.
const std::string kFactory = "STRUCTURE NAME=SENSE_MNP_STATISTICS VARIATION=ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY";
const std::string kReset = "STRUCTURE NAME=SENSE_MNP_STATISTICS VARIATION=ATTR_VALUE_VARIATION_MNP_SINCE_RESET";
const std::string kLog = "STRUCTURE NAME=SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG";
// The order matters, since the whole list is compared with what errors() returns.
const Lines kFiveErrors = {"ERROR NAME=wCommandStatus", "ERROR NAME=bScsiStatus", "ERROR NAME=bSenseKey",
                           "ERROR NAME=bASC", "ERROR NAME=bASCQ"};

// Works on text: a visit becomes lines, outline() reduces them to the structure headings, and
// childLines() picks the lines of one structure for errors() and member() to search. Conditions of
// a test are set as attributes on the discovered controller, before the visit that should see
// them.
class PhysicalDriveDiagnosticVisit : public DiagnosticReads::ControllerTree {
protected:
    PhysicalDriveDiagnosticVisit() : DiagnosticReads::ControllerTree("drive-diagnostics.json") {}

    void SetUp() override {
        // Has to run first, because the search below starts from the controller it sets up. A
        // failed ASSERT in SetUp keeps the test body from running, so the tests can count on three
        // drives.
        DiagnosticReads::ControllerTree::SetUp();
        Schema::findDown(controller, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drives);
        ASSERT_EQ(3u, drives.size());
    }
    // The drive of that number.
    Core::Device& drive(unsigned short number) {
        for (DiscoveryTree::DevicePtr d : drives)
            if (dynamic_cast<Schema::PhysicalDrive&>(*d).physicalDriveNumber() == number)
                return *d;
        // A reference must be returned even on failure, so the first drive stands in and the test
        // goes on, already marked as failed.
        ADD_FAILURE() << "no drive " << number;
        return *drives.front();
    }
    void set(Core::Device& device, const char* name, const std::string& value) {
        device.Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    void extendedDataSupported(bool supported) {
        set(*controller, AC::ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED,
            ControllerInfo::flagValue(AC::ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED, supported));
    }
    // A block's error children by name.
    static Lines errors(const Lines& block) {
        Lines out;
        for (const std::string& line : block) {
            if (line.compare(0, 6, "ERROR ") != 0)
                continue;
            // Cuts an error line down to its name: the +1 skips the space before NAME=, and the
            // text ends at the next space. If no space follows, substr stops at the end of the
            // line.
            const std::size_t name = line.find(" NAME=") + 1;
            out.push_back("ERROR " + line.substr(name, line.find(' ', name) - name));
        }
        return out;
    }
    // The spaces around the name make it match whole, so a longer name that merely begins the same
    // is not taken. The value runs to the end of the line, which keeps a byte list with spaces in
    // one piece; 7 is the length of " VALUE=".
    static std::string member(const Lines& structure, const std::string& name) {
        for (const std::string& line : structure)
            if (line.find("MEMBER ") != std::string::npos && line.find(" NAME=" + name + " ") != std::string::npos)
                return line.substr(line.find(" VALUE=") + 7);
        return "(missing)";
    }

    Core::DeviceList drives;
};

TEST_F(PhysicalDriveDiagnosticVisit, DiskReadsEveryStructureInOrder) {
    // Without this the last structure expected below would not appear.
    extendedDataSupported(true);
    const Lines visit = DiagnosticReads::visitLines(drive(0));
    ASSERT_FALSE(visit.empty());
    EXPECT_EQ(0u, visit[0].find("DIAGNOSTIC_DATA ASSOCIATION={")) << visit[0];
    EXPECT_NE(std::string::npos, visit[0].find("TYPE=ATTR_VALUE_TYPE_PHYSICAL_DRIVE")) << visit[0];
    // The extra parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ((Lines{"STRUCTURE NAME=PHYSICAL_DRIVE_STATUS", kFactory, kReset, kLog, "STRUCTURE NAME=MODE_SENSE_10",
                     "STRUCTURE NAME=VPD_PAGE_80", "STRUCTURE NAME=VPD_PAGE_83", "STRUCTURE NAME=EXTENDED_DRIVE_DATA"}),
              DiagnosticReads::outline(visit));

    // Statistics nodes never keep their size; the plain error log does.
    EXPECT_EQ(kFactory, DiagnosticReads::childLines(visit, "STRUCTURE NAME=SENSE_MNP_STATISTICS")[0]);
    const Lines log = DiagnosticReads::childLines(visit, kLog);
    EXPECT_EQ(kLog + " SIZE=1536", log[0]);
    EXPECT_EQ("0x0002", member(log, "wEntryCount"));
    EXPECT_EQ("0x00000002", member(log, "dwErrorsLogged"));
    // Both statistics structures share this name, so the last argument picks the occurrence: 0 is
    // since factory, 1 since reset. Their different sector counts, 0x1000 and 0x200, show that the
    // two were not mixed up.
    const Lines factory = DiagnosticReads::childLines(visit, "STRUCTURE NAME=SENSE_MNP_STATISTICS", 0);
    const Lines reset = DiagnosticReads::childLines(visit, "STRUCTURE NAME=SENSE_MNP_STATISTICS", 1);
    EXPECT_EQ("0x0000000000001000", member(factory, "qwSectorsRead"));
    EXPECT_EQ("0x0000000000000200", member(reset, "qwSectorsRead"));

    const Lines extended = DiagnosticReads::childLines(visit, "STRUCTURE NAME=EXTENDED_DRIVE_DATA");
    EXPECT_EQ("STRUCTURE NAME=EXTENDED_DRIVE_DATA SIZE=26", extended[0]);
    // Thirteen bytes are expected, with the five zeros at the end printed and not cut off.
    EXPECT_EQ("0x53 0x4B 0x55 0x2D 0x44 0x44 0x30 0x31 0x00 0x00 0x00 0x00 0x00", member(extended, "pSKU"));
}

TEST_F(PhysicalDriveDiagnosticVisit, CachedValuesFollowTheirFailureBlock) {
    const Lines visit = DiagnosticReads::visitLines(drive(1));
    // The SSD's wear summary follows its identify; its since-factory read and
    // its log read answer the cached-data status.
    const Lines top = DiagnosticReads::outline(visit);
    // Must stop the test here if it fails, since the range below reaches to begin() + 6.
    ASSERT_GE(top.size(), 6u);
    EXPECT_EQ("STRUCTURE NAME=PHYSICAL_DRIVE_STATUS", top[0]);
    EXPECT_NE(std::string::npos, top[1].find("STRUCTURE NAME=")) << top[1];
    // The two cached cases differ: the statistics leave a failure block and then add a second
    // structure with the cached values, while the log shows a single structure marked as cached,
    // without errors.
    EXPECT_EQ((Lines{kFactory, kFactory + "_CACHED", kReset, kLog + " VARIATION=ATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED"}),
              Lines(top.begin() + 2, top.begin() + 6));

    const Lines block = DiagnosticReads::childLines(visit, "STRUCTURE NAME=SENSE_MNP_STATISTICS", 0);
    EXPECT_EQ(kFiveErrors, errors(block));
    const Lines cached = DiagnosticReads::childLines(visit, "STRUCTURE NAME=SENSE_MNP_STATISTICS", 1);
    EXPECT_EQ(kFactory + "_CACHED", cached[0]);
    EXPECT_EQ("0x000000000000004D", member(cached, "qwSectorsRead"));
    EXPECT_TRUE(errors(DiagnosticReads::childLines(visit, kLog)).empty());
}

TEST_F(PhysicalDriveDiagnosticVisit, OtherFailuresLeaveBlocksOnly) {
    // A SATA disk: no wear summary, still asked for statistics and the log.
    const Lines visit = DiagnosticReads::visitLines(drive(2));
    const Lines top = DiagnosticReads::outline(visit);
    ASSERT_GE(top.size(), 4u);
    // Compares the first four structures only; what follows them is left open.
    EXPECT_EQ((Lines{"STRUCTURE NAME=PHYSICAL_DRIVE_STATUS", kFactory, kReset, kLog}), Lines(top.begin(), top.begin() + 4));
    // A transport failure leaves one error node, where a command that came back with sense data
    // leaves five.
    EXPECT_EQ(Lines{"ERROR NAME=i32LowLevelStatus"}, errors(DiagnosticReads::childLines(visit, kFactory)));
    // ASCQ 01h is no cached-data status.
    const Lines reset = DiagnosticReads::childLines(visit, kReset);
    EXPECT_EQ(kFiveErrors, errors(reset));
    EXPECT_NE(std::string::npos, reset[5].find("VALUE=0x01")) << reset[5];
    EXPECT_EQ(Lines{"ERROR NAME=i32LowLevelStatus"}, errors(DiagnosticReads::childLines(visit, kLog)));
}

TEST_F(PhysicalDriveDiagnosticVisit, QuellorFamilyGetsNoScsiPages) {
    // Turned on to show that the family rule drops just the mode sense and the two VPD pages, and
    // not the extended data after them.
    extendedDataSupported(true);
    set(*controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR);
    const Lines top = DiagnosticReads::outline(DiagnosticReads::visitLines(drive(0)));
    EXPECT_EQ((Lines{"STRUCTURE NAME=PHYSICAL_DRIVE_STATUS", kFactory, kReset, kLog, "STRUCTURE NAME=EXTENDED_DRIVE_DATA"}),
              top);
}

TEST_F(PhysicalDriveDiagnosticVisit, ExtendedDataNeedsSupportAndOemIdOne) {
    // Runs a new visit on each call, so an attribute changed between two calls takes effect in the
    // second.
    const auto hasExtended = [&](unsigned short number) {
        const Lines top = DiagnosticReads::outline(DiagnosticReads::visitLines(drive(number)));
        return std::find(top.begin(), top.end(), "STRUCTURE NAME=EXTENDED_DRIVE_DATA") != top.end();
    };
    EXPECT_FALSE(hasExtended(0));   // the attribute missing
    extendedDataSupported(false);
    EXPECT_FALSE(hasExtended(0));
    // Support stays on for the remaining checks, so the OEM id alone decides between the three
    // drives.
    extendedDataSupported(true);
    EXPECT_TRUE(hasExtended(0));
    EXPECT_FALSE(hasExtended(1));   // OEM id 2
    EXPECT_FALSE(hasExtended(2));   // OEM id 0
}

} // namespace
