// The identify physical drive decoder on the simulated host's drives: the
// drive status's meanings, statuses, per-PHY entries and flag bits in their
// fixed order, the encryption flags hidden per controller, and a failed
// identify.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/diagnostics/DecodedStructure.h"
#include "tests/diagnostics/TwoControllersFixture.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
using DiscoverySim::DevicePtr;
// Checks what the identify physical drive decoder adds to the raw members: meanings, statuses, an
// entry per PHY and an entry per flag bit. A test edits a drive in the simulator, identifies it
// through the fixture's reader, and reduces the printed lines to the part it compares. The edit
// must come before the identify, which reads the drive as it is at that moment. Two controllers
// take part, and SetUp gives encryption support to the first one, which the tests of the hidden
// encryption flags depend on. Further tests cover a failed identify, the command frame sent, and
// the decoded subtree of one drive.
typedef std::vector<std::string> Lines;

class IdentifyPhysicalDrive : public TwoControllers::Test {
protected:
    // The fragment starts with a comma because it continues a list of keys in the scenario's JSON.
    // It makes the drives SAS, which decides how link-rate codes are named.
    IdentifyPhysicalDrive() : TwoControllers::Test(R"(, "interface": "SAS")") {}

    void SetUp() override {
        // A fatal failure in the base SetUp ends that function alone. The wrapper ends this one
        // too, before controllers and drives are indexed.
        ASSERT_NO_FATAL_FAILURE(TwoControllers::Test::SetUp());
        // In scenario order: the first controller's drive is DC1.
        if (serialOf(0).find("DC2") == 0) {
            // Both arrays are swapped together so that an index keeps naming a controller and its
            // own drive. The same index selects the simulated controller in change(), which counts
            // in scenario order, so without the swap a test could edit one drive and identify the
            // other.
            std::swap(controllers[0], controllers[1]);
            std::swap(drives[0], drives[1]);
        }
        // Confirms the order after a possible swap. It also fails if no serial number could be
        // read, since serialOf then returns an empty string, in which DC1 is not found.
        ASSERT_EQ(0u, serialOf(0).find("DC1"));
        // The controller at index 1 is left as it is, and the encryption tests use it as the one
        // whose flags are hidden.
        SetTrue(controllers[0], AC::ATTR_NAME_ENCRYPTION_SUPPORTED);
    }
    // Edits the first drive of the given simulated controller. An edit stays until the next one,
    // so fields not set again keep their values across the cases of a test. The assertion is fatal
    // for this helper alone; the calling test goes on after a failure.
    void change(std::size_t controller, const std::function<void(Sim::PhysicalDrive&)>& edit) {
        std::string error;
        ASSERT_TRUE(sim.ChangeController(controller, [&](Sim::Controller& c) {
            edit(c.drives[0]);
            return Sim::Touched::Contents;
        }, error)) << error;
    }
    // The drive number is passed apart from the device, so a test can ask for numbers such as 7 or
    // 0x0102 through the device of drive 0. The reader is the fixture's, shared by the identifies
    // of one test.
    Lines identify(std::size_t controller = 0, unsigned short number = 0) {
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetIdentifyPhysicalDrive(dynamic_cast<BMICDevice&>(*drives[controller]), parent, number);
        });
    }
    // Read with a reader of its own, which decides its hiding apart.
    std::string serialOf(std::size_t controller) {
        Operations::ReadDeviceDiagnosticInfo own;
        const Lines serial = DiagnosticReads::memberLines(
            DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
                own.GetIdentifyPhysicalDrive(dynamic_cast<BMICDevice&>(*drives[controller]), parent, 0);
            }),
            "sDriveSerialNumber");
        // " VALUE=" has 7 characters, and what follows is the serial number. An absent member
        // gives an empty string, so that the missing line is not indexed.
        return serial.empty() ? std::string() : serial[0].substr(serial[0].find(" VALUE=") + 7);
    }
    // The members the decoder enriched (a meaning, a status or entries),
    // each with its entries.
    static Lines decoded(const Lines& lines) {
        // Works on indentation: the heading has none, members have two spaces and their entries
        // four. One level is taken off, so members start at the margin and entries keep two
        // spaces.
        Lines out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Passes over the heading and the entry lines, which are copied together with their
            // member below.
            if (lines[i].compare(0, 2, "  ") != 0 || lines[i].compare(0, 4, "    ") == 0)
                continue;
            // A member has entries exactly when the next line is indented by four; the bound keeps
            // the last line from looking past the end.
            const bool entries = i + 1 < lines.size() && lines[i + 1].compare(0, 4, "    ") == 0;
            if (!entries && lines[i].find("META_VALUE=") == std::string::npos &&
                lines[i].find("STATUS=") == std::string::npos)
                continue;
            out.push_back(lines[i].substr(2));
            // Copies lines until the next member or the end of the list. The outer loop meets them
            // again and skips them by their indentation.
            for (std::size_t j = i + 1; j < lines.size() && lines[j].compare(0, 4, "    ") == 0; ++j)
                out.push_back(lines[j].substr(2));
        }
        return out;
    }

    // Shared by the identifies of a test on purpose: decisions made for one drive, such as hiding
    // the encryption flags, must not carry over to the next.
    Operations::ReadDeviceDiagnosticInfo reader;
};

// The member's line, less its generic keys, and its entries.
std::string meaning(const Lines& member) {
    // Sets an absent member apart from one that is present without a meaning or status, for which
    // the result is the empty string.
    if (member.empty())
        return "<none>";
    const std::string& line = member[0];
    const std::size_t meta = line.find("META_VALUE=");
    const std::size_t status = line.find("STATUS=");
    // Cuts from META_VALUE= through the closing bracket. "MEMBER
    // META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_NO) NAME=..." gives
    // "META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_NO)". The search is for a bracket followed by a
    // space, and the NAME key comes after it on a member's line.
    std::string out = meta == std::string::npos ? "" : line.substr(meta, line.find(") ", meta) - meta + 1);
    // The status runs to the next space and is joined by one space when a meaning precedes it. A
    // member with a status alone, such as bRedundantPathFailureMap, gives just the status.
    if (status != std::string::npos)
        out += (out.empty() ? "" : " ") + line.substr(status, line.find(' ', status) - status);
    return out;
}

// Drops the member's own line. The empty case is returned as it is, because begin() + 1 would be
// out of range there.
Lines entries(const Lines& member) { return member.empty() ? member : Lines(member.begin() + 1, member.end()); }

TEST_F(IdentifyPhysicalDrive, AFailedIdentifyLeavesOnlyItsBlock) {
    // The request for drive number 7 is refused with CHECK CONDITION (0x02) and illegal request
    // (0x05). The structure node then holds the five statuses and no member lines.
    const Lines lines = identify(0, 7);
    EXPECT_EQ(Lines({"STRUCTURE NAME=PHYSICAL_DRIVE_STATUS", "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0001",
                     "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02", "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05",
                     "  ERROR NAME=bASC TYPE=BYTE VALUE=0x25", "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00"}),
              lines);

    // A controller that loses every request: the transport's status (ETIMEDOUT) alone.
    std::string error;
    ASSERT_TRUE(sim.ChangeController(0, [](Sim::Controller& c) {
        c.lockedUp = true;
        return Sim::Touched::Contents;
    }, error)) << error;
    // 0x6E is 110, the value of ETIMEDOUT on Linux. With a low-level status present the other five
    // statuses are left out.
    EXPECT_EQ(Lines({"STRUCTURE NAME=PHYSICAL_DRIVE_STATUS", "  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x0000006E"}),
              identify());
}

// Drive numbers above 255 go out in full: the low byte leads the address,
// the high byte closes the frame.
TEST_F(IdentifyPhysicalDrive, TheFrameAddressesTheWholeDriveNumber) {
    // Empties the history, so the frame looked at afterwards cannot stem from the identifies that
    // SetUp runs to read the serial numbers.
    sim.Controllers().ClearHistory();
    // The decoded lines are ignored, since the frame is recorded whether or not the host has a
    // drive of that number.
    identify(0, 0x0102);
    ASSERT_FALSE(sim.Controllers().History().empty());
    // 0x0102 is split in two: the low byte 0x02 stands at index 2 and the high byte 0x01 at index
    // 9, the last one. Leaving out the high byte would address drive 2.
    EXPECT_EQ((std::vector<std::uint8_t>{0x26, 0, 0x02, 0, 0, 0, 0x15, 0x0C, 0x00, 0x01}),
              sim.Controllers().History().back().cdb);
}

TEST_F(IdentifyPhysicalDrive, StampFailureReasonSpeedAndZjm) {
    // The speed is rounded to the nearest hundred by adding 50 and dropping the last two digits:
    // 49 gives 0, 50 gives 100, 10025 gives 10000 and 10050 gives 10100. For 0xFFFFFFFF the sum
    // wraps to 49 and the result is 0. Any stamp value tested other than 0 means yes. An empty
    // text says that the member is there without a meaning or status, as for a ZJM value of 0.
    const struct {
        std::uint8_t stamped;
        std::uint32_t rpm;
        std::uint8_t zjm;
        std::uint8_t failureMap;
        const char* stamp;
        const char* speed;
        const char* zjmMeaning;
        const char* redundant;
    } cases[] = {
        {0, 0, 0, 0, "META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_NO) STATUS=ATTR_VALUE_STATUS_WARNING",
         "META_VALUE=(ROTATIONAL_SPEED,0)", "", ""},
        {1, 1, 2, 0x02, "META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_YES)", "META_VALUE=(ROTATIONAL_SPEED,0)",
         "META_VALUE=(ZJM_SUPPORT,ATTR_VALUE_ZJM_SUPPORT_SATA_DRIVE_NOT_SUPPORTED) STATUS=ATTR_VALUE_STATUS_WARNING",
         "STATUS=ATTR_VALUE_STATUS_CRITICAL"},
        {7, 49, 200, 0, "META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_YES)", "META_VALUE=(ROTATIONAL_SPEED,0)",
         "META_VALUE=(ZJM_SUPPORT,ATTR_VALUE_ZJM_SUPPORT_UNKNOWN) STATUS=ATTR_VALUE_STATUS_WARNING", ""},
        {1, 50, 0, 0, "META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_YES)", "META_VALUE=(ROTATIONAL_SPEED,100)", "", ""},
        {1, 10025, 0, 0, "META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_YES)", "META_VALUE=(ROTATIONAL_SPEED,10000)", "", ""},
        {1, 10050, 0, 0, "META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_YES)", "META_VALUE=(ROTATIONAL_SPEED,10100)", "", ""},
        // Rounded in 32 bits: the largest speeds wrap.
        {1, 0xFFFFFFFFu, 0, 0, "META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_YES)", "META_VALUE=(ROTATIONAL_SPEED,0)", "", ""},
    };
    for (const auto& c : cases) {
        // Sets the fields for each case anew, because the drive keeps the edits of the case
        // before.
        change(0, [&](Sim::PhysicalDrive& d) {
            d.options.stamped = c.stamped;
            d.options.rpm = c.rpm;
            d.zjm = c.zjm;
            d.options.failureMap = c.failureMap;
            d.options.lastFailure = 0x05;
        });
        const Lines lines = identify();
        EXPECT_EQ(c.stamp, meaning(DiagnosticReads::memberLines(lines, "bDriveStamped"))) << c.rpm;
        EXPECT_EQ(c.speed, meaning(DiagnosticReads::memberLines(lines, "dwRPM"))) << c.rpm;
        EXPECT_EQ(c.zjmMeaning, meaning(DiagnosticReads::memberLines(lines, "bZJMSupport"))) << int(c.zjm);
        // A non-zero failure map adds a critical status but no meaning, so the text expected for
        // 0x02 is the status alone.
        EXPECT_EQ(c.redundant, meaning(DiagnosticReads::memberLines(lines, "bRedundantPathFailureMap")));
        // Position 0 makes this a prefix check: reason 0x05 must get a named constant, but which
        // one is left open.
        EXPECT_EQ(0u, meaning(DiagnosticReads::memberLines(lines, "bLastFailureReason"))
                          .find("META_VALUE=(LAST_FAILURE_REASON,ATTR_VALUE_LAST_FAILURE_REASON_"));
    }
}

TEST_F(IdentifyPhysicalDrive, OneEntryPerPhyInEachArrayAndNothingPastThem) {
    // The tests below use these by index, and this order is not that of the fields in the
    // simulated PHY.
    const char* const perPhy[] = {"bPHYConnectedDeviceType", "wPHYToAttachedDeviceIndex", "bMaxLinkRate",
                                  "bNegotiatedLogicalLinkRate", "bNegotiatedPhysicalLinkRate"};
    change(0, [](Sim::PhysicalDrive& d) {
        // The braces give the attached type, the device number, then the negotiated logical, the
        // negotiated physical and the maximum link rate. For the first PHY, code 10 is the logical
        // rate of 6.0, 9 the physical rate of 3.0 and 11 the maximum of 12.0 Gbps. The second PHY
        // has codes at the edges: type 255 means not connected, rate 1 a disabled PHY, and 0 and
        // 40 are unknown.
        d.phys = {{2, 0x0102, 10, 9, 11}, {255, 7, 1, 0, 40}};
        // This count decides how many entries are made, so the remaining elements of the arrays
        // get none.
        d.phyCount = 2;
    });
    Lines lines = identify();
    EXPECT_EQ(Lines({"INDEX META_VALUE=(INTERFACE,ATTR_VALUE_INTERFACE_SAS) VALUE=0",
                     "INDEX META_VALUE=(INTERFACE,ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED) VALUE=1"}),
              entries(DiagnosticReads::memberLines(lines, perPhy[0])));
    // The entry shows the device number in decimal: 0x0102 is 258.
    EXPECT_EQ(Lines({"INDEX ASSOCIATION={DEVICE_NUMBER=258} VALUE=0", "INDEX ASSOCIATION={DEVICE_NUMBER=7} VALUE=1"}),
              entries(DiagnosticReads::memberLines(lines, perPhy[1])));
    EXPECT_EQ(Lines({"INDEX META_VALUE=(MAX_LINK_RATE,ATTR_VALUE_MAXIMUM_LINK_RATE_12_0_GBPS) VALUE=0",
                     "INDEX META_VALUE=(MAX_LINK_RATE,ATTR_VALUE_MAXIMUM_LINK_RATE_UNKNOWN) VALUE=1"}),
              entries(DiagnosticReads::memberLines(lines, perPhy[2])));
    EXPECT_EQ(Lines({"INDEX META_VALUE=(NEGOTIATED_LINK_RATE,ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS) VALUE=0",
                     "INDEX META_VALUE=(NEGOTIATED_LINK_RATE,ATTR_VALUE_NEGOTIATED_LINK_RATE_PHY_DISABLED) VALUE=1"}),
              entries(DiagnosticReads::memberLines(lines, perPhy[3])));
    EXPECT_EQ(Lines({"INDEX META_VALUE=(NEGOTIATED_PHYSICAL_LINK_RATE,ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_3_0_GBPS) "
                     "VALUE=0",
                     "INDEX META_VALUE=(NEGOTIATED_PHYSICAL_LINK_RATE,ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_UNKNOWN) "
                     "VALUE=1"}),
              entries(DiagnosticReads::memberLines(lines, perPhy[4])));

    // An NVMe drive reads the link-rate codes as PCIe generations.
    change(0, [](Sim::PhysicalDrive& d) { d.interface = "NVMe"; });
    lines = identify();
    // The same code 10 that read as 6.0 Gbps above is PCIe generation 3 for an NVMe drive.
    EXPECT_EQ("INDEX META_VALUE=(NEGOTIATED_LINK_RATE,ATTR_VALUE_NEGOTIATED_LINK_RATE_PCIE_GEN3) VALUE=0",
              entries(DiagnosticReads::memberLines(lines, perPhy[3]))[0]);
    EXPECT_EQ("INDEX META_VALUE=(INTERFACE,ATTR_VALUE_INTERFACE_SAS) VALUE=0",
              entries(DiagnosticReads::memberLines(lines, perPhy[0]))[0]) << "the attached device's own type";

    // No PHY gives no entries. A count of 300 is cut to 256, the number of elements in each array
    // (256 bytes, or 512 bytes of WORDs), so nothing is decoded past the array.
    const struct {
        std::uint16_t count;
        std::size_t entries;
    } counts[] = {{0, 0}, {300, 256}};
    for (const auto& c : counts) {
        change(0, [&](Sim::PhysicalDrive& d) { d.phyCount = c.count; });
        lines = identify();
        for (const char* member : perPhy) {
            const Lines found = entries(DiagnosticReads::memberLines(lines, member));
            EXPECT_EQ(c.entries, found.size()) << member << " " << c.count;
            // Keeps back() from being called on the empty list of the first case.
            if (!found.empty()) {
                // The entries count from 0, so 256 of them must end with 255. This catches a cut
                // made at the wrong end.
                EXPECT_NE(std::string::npos, found.back().find(" VALUE=255")) << member;
            }
        }
    }
}

// One reader for the drives of both controllers: the encryption flags are
// decoded only where the controller supports encryption.
TEST_F(IdentifyPhysicalDrive, EncryptionFlagsHiddenUnderTheControllerWithoutEncryption) {
    // Both drives get the same flags, so a difference between the two results can only come from
    // their controllers.
    for (std::size_t c = 0; c < 2; ++c)
        change(c, [](Sim::PhysicalDrive& d) {
            // Eight set bits give eight entries; with the line of the member itself that makes the
            // 9 lines expected below.
            d.options.encryptionFlags = 0xFF;
            // Bit 1 of the miscellaneous flags concerns encryption too, yet it must stay visible
            // under both controllers: the hiding covers bEncryptionFlags alone.
            d.options.miscFlags = 0x0002;
        });
    const Lines with = identify(0);
    // Comes after the identify of the supporting controller, so the shared reader has to start
    // hiding here. The last check identifies the first drive once more and requires it to stop
    // again.
    const Lines without = identify(1);
    EXPECT_EQ(9u, DiagnosticReads::memberLines(with, "bEncryptionFlags").size());
    EXPECT_EQ("BIT_POSITION META_VALUE=(ENCRYPTION_FLAGS,"
              "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_NOT_RETRIEVED_FROM_KEY_MANAGER_WITH_CONNECTION_ISSUES) VALUE=7",
              DiagnosticReads::memberLines(with, "bEncryptionFlags").back());
    // The member has no line at all, not merely a line without entries.
    EXPECT_TRUE(DiagnosticReads::memberLines(without, "bEncryptionFlags").empty());
    const Lines misc = {"BIT_POSITION META_VALUE=(MISC_DRIVE_FLAGS,ATTR_VALUE_MISC_DRIVE_FLAGS_ENCRYPTED) VALUE=1"};
    EXPECT_EQ(misc, entries(DiagnosticReads::memberLines(with, "dwMiscDriveFlags")));
    EXPECT_EQ(misc, entries(DiagnosticReads::memberLines(without, "dwMiscDriveFlags")));
    EXPECT_EQ(9u, DiagnosticReads::memberLines(identify(0), "bEncryptionFlags").size()) << "decided again per drive";
}

// The hiding is not kept from an earlier identify: a controller that has
// gained encryption support shows the flags at the next read.
TEST_F(IdentifyPhysicalDrive, EncryptionHidingDecidedAfreshAtEveryIdentify) {
    // One set bit makes two lines, the member and its single entry, once the flags are shown.
    change(1, [](Sim::PhysicalDrive& d) { d.options.encryptionFlags = 0x01; });
    // This read comes first on purpose: it makes the reader hide the member, so the later check
    // fails if that decision is remembered.
    EXPECT_TRUE(DiagnosticReads::memberLines(identify(1), "bEncryptionFlags").empty());
    // The attribute changes on the device while the reader stays the same, and the next identify
    // must consult it again.
    SetTrue(controllers[1], AC::ATTR_NAME_ENCRYPTION_SUPPORTED);
    EXPECT_EQ(2u, DiagnosticReads::memberLines(identify(1), "bEncryptionFlags").size());
}

// An entry as its bit number, its value constant less ATTR_VALUE_ and its
// status less ATTR_VALUE_STATUS_.
Lines bitsOf(const Lines& member) {
    // The number is put first so that std::stoi can read it from the start of the text for the
    // order check. For example, an entry with ATTR_VALUE_DEVICE_FLAG_SMART_REPORTS_OVERHEAT,
    // ATTR_VALUE_STATUS_CRITICAL and VALUE=3 becomes "3 DEVICE_FLAG_SMART_REPORTS_OVERHEAT
    // CRITICAL".
    Lines out;
    for (const std::string& line : entries(member)) {
        // ",ATTR_VALUE_" has 12 characters, so this is where the shortened constant starts; it
        // ends at the closing bracket.
        const std::size_t constant = line.find(",ATTR_VALUE_") + 12;
        // VALUE is the last key of an entry, so the number is what remains of the line.
        std::string entry = line.substr(line.find(" VALUE=") + 7) + " " +
                            line.substr(constant, line.find(')', constant) - constant);
        const std::size_t status = line.find("STATUS=ATTR_VALUE_STATUS_");
        // "STATUS=ATTR_VALUE_STATUS_" has 25 characters; the word after it ends at the space
        // before VALUE. Entries without a status get no third word.
        if (status != std::string::npos)
            entry += " " + line.substr(status + 25, line.find(' ', status) - status - 25);
        out.push_back(entry);
    }
    return out;
}

// One row of the table: the flag fields given to the drive and the one member looked at. The rows
// are initialized by position, so the order of the fields here must match the columns there. Most
// fields are plain integers, and an exchange of two would compile in many cases and quietly test
// something else.
struct FlagCase {
    const char* member;
    // Kept together because they work on each other: the connector side in bMoreDeviceFlags is
    // named when bDeviceFlags reports a device, here with 0x01, 0x02 or 0xFF's low bits.
    std::uint8_t device, more, yetMore, evenMore;
    std::uint16_t extra;
    // The feature flags stand before the sanitize policy, unlike the order of the members in the
    // decoded structure.
    std::uint32_t misc, feature;
    std::uint8_t sanitize;
    std::uint16_t unsupported;
    Lines bits;        // the member's entries, or
    std::size_t count; // only their number when bits is empty
};

// Many bits stand for themselves, but some depend on others. Take bMoreDeviceFlags 0x0B with
// device flags 0x02: bit 0 reports SMART support, which brings in bits 1 to 3; bits 1 and 3 are
// set and give warnings, and the clear bit 2 is named as disabled. A device is present, so the
// clear bit 4 is named as the internal connector. That makes five entries from three set bits.
TEST_F(IdentifyPhysicalDrive, FlagMembersBitByBit) {
    // Full masks show which bits have a name, and the count tells the number. For dwMiscDriveFlags
    // 0xFFFFFFFF gives 15 entries and 0xFFFF8000 none, so the named bits are 0 to 14. For
    // bEvenMoreDeviceFlags 0xFF gives 7, because bit 5 has no name.
    const FlagCase cases[] = {
        // All zero: only the SMART support bit, which is named clear too.
        {"bMoreDeviceFlags", 0, 0, 0, 0, 0, 0, 0, 0, 0, {"0 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED"}, 1},
        {"bDeviceFlags", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0},
        {"bYetMoreDeviceFlags", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0},
        {"bEvenMoreDeviceFlags", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0},
        {"wExtraDeviceFlags", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0},
        {"dwMiscDriveFlags", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0},
        {"bSanitizePolicy", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0},
        {"dwDriveFeatureFlags", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0},
        {"wDriveUnsupportedReason", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0},
        // The connector side only with a device present, named either way.
        {"bMoreDeviceFlags", 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED", "4 DEVICE_FLAG_DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR"}, 2},
        {"bMoreDeviceFlags", 0x00, 0x10, 0, 0, 0, 0, 0, 0, 0, {"0 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED"}, 1},
        // Bits 1 to 3 only with SMART support.
        {"bMoreDeviceFlags", 0x00, 0x0E, 0, 0, 0, 0, 0, 0, 0, {"0 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED"}, 1},
        {"bMoreDeviceFlags", 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED", "2 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED INFORMATIONAL"},
         2},
        {"bMoreDeviceFlags", 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED", "2 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED"}, 2},
        {"bMoreDeviceFlags", 0x02, 0x0B, 0, 0, 0, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED",
          "1 DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES WARNING",
          "2 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED INFORMATIONAL",
          "3 DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES WARNING",
          "4 DEVICE_FLAG_DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR"},
         5},
        {"bMoreDeviceFlags", 0x01, 0xF0, 0, 0, 0, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED", "4 DEVICE_FLAG_DEVICE_ATTACHED_TO_EXTERNAL_CONNECTOR",
          "5 DEVICE_FLAG_CONFIGURED_DATA_DRIVE", "6 DEVICE_FLAG_CONFIGURED_SPARE_DRIVE",
          "7 DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_SAVED_MODE_PAGE INFORMATIONAL"},
         5},
        // The clocking mode: ST only for a drive that does both.
        {"bYetMoreDeviceFlags", 0, 0, 0x01, 0, 0, 0, 0, 0, 0, {"0 DEVICE_FLAG_DT_CLOCKING_MODE"}, 1},
        {"bYetMoreDeviceFlags", 0, 0, 0x04, 0, 0, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_ST_CLOCKING_MODE", "2 DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING"}, 2},
        {"bYetMoreDeviceFlags", 0, 0, 0x05, 0, 0, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_DT_CLOCKING_MODE", "2 DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING"}, 2},
        {"bYetMoreDeviceFlags", 0, 0, 0x60, 0, 0, 0, 0, 0, 0,
         {"5 DEVICE_FLAG_DOES_NOT_SUPPORT_REDUNDANT_CONTROLLERS WARNING",
          "6 DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_CURRENT_MODE_PAGE WARNING"},
         2},
        {"bEvenMoreDeviceFlags", 0, 0, 0, 0x20, 0, 0, 0, 0, 0, {}, 0},
        {"bEvenMoreDeviceFlags", 0, 0, 0, 0xFF, 0, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_QAS_IS_SUPPORTED", "1 DEVICE_FLAG_QAS_IS_ENABLED",
          "2 DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS", "3 DEVICE_FLAG_SMART_REPORTS_OVERHEAT CRITICAL",
          "4 DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", "6 DEVICE_FLAG_NCQ_CAPABLE", "7 DEVICE_FLAG_NCQ_ENABLED"},
         7},
        {"wExtraDeviceFlags", 0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0,
         {"0 DEVICE_FLAG_ZONED_DEVICE", "1 DEVICE_FLAG_OVERHEATED_AT_LEAST_ONCE", "10 DEVICE_FLAG_WEAR_GAUGE_SUPPORTED",
          "14 DEVICE_FLAG_RAPID_PARITY_INITIALIZATION_CAPABLE"},
         4},
        {"wExtraDeviceFlags", 0, 0, 0, 0, 0x0400, 0, 0, 0, 0, {"10 DEVICE_FLAG_WEAR_GAUGE_SUPPORTED"}, 1},
        {"bDeviceFlags", 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, {}, 8},
        {"bDeviceFlags", 0x20, 0, 0, 0, 0, 0, 0, 0, 0,
         {"5 DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI WARNING"}, 1},
        // The sets named bit by bit, unlisted bits not looked at.
        {"dwMiscDriveFlags", 0, 0, 0, 0, 0, 0x100, 0, 0, 0, {"8 MISC_DRIVE_FLAGS_DRIVE_IN_HBA_MODE"}, 1},
        {"dwMiscDriveFlags", 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, 0, {}, 15},
        {"dwMiscDriveFlags", 0, 0, 0, 0, 0, 0xFFFF8000u, 0, 0, 0, {}, 0},
        {"bSanitizePolicy", 0, 0, 0, 0, 0, 0, 0, 0x80, 0, {}, 0},
        {"bSanitizePolicy", 0, 0, 0, 0, 0, 0, 0, 0x05, 0,
         {"0 SANITIZE_LOCK_FREEZE_MODE_SUPPORTED", "2 SANITIZE_LOCK_FREEZE_MODE_ENABLED"}, 2},
        {"dwDriveFeatureFlags", 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, {}, 9},
        {"dwDriveFeatureFlags", 0, 0, 0, 0, 0, 0, 0x200, 0, 0, {}, 0},
        {"wDriveUnsupportedReason", 0, 0, 0, 0, 0, 0, 0, 0, 0x0018,
         {"3 DRIVE_UNSUPPORTED_REASON_UNSUPPORTED_BY_CONTROLLER", "4 DRIVE_UNSUPPORTED_REASON_SWRAID_NVME"}, 2},
        {"wDriveUnsupportedReason", 0, 0, 0, 0, 0, 0, 0, 0, 0xFFE0, {}, 0},
    };
    for (const FlagCase& c : cases) {
        // Writes the nine fields for each row, so a row does not inherit flags from the one
        // before; a zero in the table is really a zero on the drive.
        change(0, [&](Sim::PhysicalDrive& d) {
            d.options.deviceFlags = c.device;
            d.options.moreFlags = c.more;
            d.options.yetMoreFlags = c.yetMore;
            d.options.evenMoreFlags = c.evenMore;
            d.options.extraFlags = c.extra;
            d.options.miscFlags = c.misc;
            d.options.featureFlags = c.feature;
            d.options.sanitizePolicy = c.sanitize;
            d.options.unsupportedReason = c.unsupported;
        });
        const Lines bits = bitsOf(DiagnosticReads::memberLines(identify(), c.member));
        // Checked for each row, and the sole check of content for rows that list no entries, such
        // as the full masks.
        EXPECT_EQ(c.count, bits.size()) << c.member;
        if (!c.bits.empty()) {
            EXPECT_EQ(c.bits, bits) << c.member;
        }
        // Every entry's number is its bit's, in ascending order.
        for (std::size_t i = 1; i < bits.size(); ++i)
            EXPECT_LT(std::stoi(bits[i - 1]), std::stoi(bits[i])) << c.member;
    }
}

// The whole hand-decoded subtree of one drive; array values left out.
TEST_F(IdentifyPhysicalDrive, DecodedSubtreeMatchesItsFixture) {
    // The values are picked so that the members with hand-made meanings show something. 0x25 in
    // the second flag byte sets bits 0, 2 and 5, and with a device present its clear bit 4 adds
    // the internal connector. 0x04 in the third names bit 0 as ST clocking although it is clear.
    // 0x0401 sets bits 0 and 10.
    change(0, [](Sim::PhysicalDrive& d) {
        d.options.stamped = 0;
        d.options.lastFailure = 0x13;
        d.options.deviceFlags = 0x01;
        d.options.moreFlags = 0x25;
        d.options.yetMoreFlags = 0x04;
        d.options.evenMoreFlags = 0x40;
        d.options.extraFlags = 0x0401;
        // Rounds down to 15000, while the raw value stays in the member's text as 0x00003AC9.
        d.options.rpm = 15049;
        // Decoded here because the drive belongs to the controller that SetUp gave encryption
        // support.
        d.options.encryptionFlags = 0x02;
        d.options.miscFlags = 0x4000;
        d.options.failureMap = 0x01;
        d.options.sanitizePolicy = 0x40;
        d.options.featureFlags = 0x11;
        d.options.unsupportedReason = 0x04;
        d.zjm = 6;
        // One PHY is described, and one entry with index 0 is expected below each of the five
        // arrays. Code 11 is 12.0 Gbps for the three rates.
        d.phys = {{2, 3, 11, 11, 11}};
    });
    Lines lines = decoded(identify());
    // Cuts the value text from array members, whose 256 or 512 bytes would swamp the comparison.
    // Their types end in "[]", which is what the search relies on; entries and single values are
    // left whole.
    for (std::string& line : lines)
        if (line.find(" [] VALUE=") != std::string::npos)
            line = line.substr(0, line.find(" VALUE="));
    // Members come in the order of their offsets, from 101 to 2558, with their entries directly
    // below. Within a line the keys are in alphabetical order, so META_VALUE stands before NAME
    // and STATUS before TYPE.
    EXPECT_EQ(Lines({
                  "MEMBER META_VALUE=(STAMPED,ATTR_VALUE_STAMPED_NO) NAME=bDriveStamped OFFSET=101 SIZE=1 "
                  "STATUS=ATTR_VALUE_STATUS_WARNING TYPE=BYTE VALUE=0x00",
                  "MEMBER META_VALUE=(LAST_FAILURE_REASON,ATTR_VALUE_LAST_FAILURE_REASON_BUS_RESET_RECOVERY_ABORTED) "
                  "NAME=bLastFailureReason OFFSET=102 SIZE=1 TYPE=BYTE VALUE=0x13",
                  "MEMBER NAME=bDeviceFlags OFFSET=103 SIZE=1 TYPE=BYTE VALUE=0x01",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT) VALUE=0",
                  "MEMBER NAME=bMoreDeviceFlags OFFSET=104 SIZE=1 TYPE=BYTE VALUE=0x25",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED) VALUE=0",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED) VALUE=2",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR) VALUE=4",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_CONFIGURED_DATA_DRIVE) VALUE=5",
                  "MEMBER NAME=bYetMoreDeviceFlags OFFSET=106 SIZE=1 TYPE=BYTE VALUE=0x04",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE) VALUE=0",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING) VALUE=2",
                  "MEMBER NAME=bEvenMoreDeviceFlags OFFSET=107 SIZE=1 TYPE=BYTE VALUE=0x40",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_NCQ_CAPABLE) VALUE=6",
                  "MEMBER META_VALUE=(ROTATIONAL_SPEED,15000) NAME=dwRPM OFFSET=116 SIZE=4 TYPE=DWORD VALUE=0x00003AC9",
                  "MEMBER META_VALUE=(INTERFACE,ATTR_VALUE_INTERFACE_SAS) NAME=bDeviceType OFFSET=120 SIZE=1 TYPE=BYTE "
                  "VALUE=0x02",
                  "MEMBER NAME=bPHYConnectedDeviceType OFFSET=196 SIZE=256 TYPE=BYTE []",
                  "  INDEX META_VALUE=(INTERFACE,ATTR_VALUE_INTERFACE_SAS) VALUE=0",
                  "MEMBER NAME=wPHYToAttachedDeviceIndex OFFSET=708 SIZE=512 TYPE=WORD []",
                  "  INDEX ASSOCIATION={DEVICE_NUMBER=3} VALUE=0",
                  "MEMBER META_VALUE=(ZJM_SUPPORT,ATTR_VALUE_ZJM_SUPPORT_UNSUPPORTED_BLOCK_SIZE) NAME=bZJMSupport OFFSET=1221 "
                  "SIZE=1 STATUS=ATTR_VALUE_STATUS_WARNING TYPE=BYTE VALUE=0x06",
                  "MEMBER NAME=wExtraDeviceFlags OFFSET=1222 SIZE=2 TYPE=WORD VALUE=0x0401",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_ZONED_DEVICE) VALUE=0",
                  "  BIT_POSITION META_VALUE=(DEVICE_FLAG,ATTR_VALUE_DEVICE_FLAG_WEAR_GAUGE_SUPPORTED) VALUE=10",
                  "MEMBER NAME=bNegotiatedLogicalLinkRate OFFSET=1224 SIZE=256 TYPE=BYTE []",
                  "  INDEX META_VALUE=(NEGOTIATED_LINK_RATE,ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS) VALUE=0",
                  "MEMBER NAME=bRedundantPathFailureMap OFFSET=1737 SIZE=1 STATUS=ATTR_VALUE_STATUS_CRITICAL TYPE=BYTE "
                  "VALUE=0x01",
                  "MEMBER NAME=bEncryptionFlags OFFSET=1867 SIZE=1 TYPE=BYTE VALUE=0x02",
                  "  BIT_POSITION META_VALUE=(ENCRYPTION_FLAGS,"
                  "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED_AND_HAS_KEY_FROM_QLM) VALUE=1",
                  "MEMBER NAME=dwMiscDriveFlags OFFSET=1932 SIZE=4 TYPE=DWORD VALUE=0x00004000",
                  "  BIT_POSITION META_VALUE=(MISC_DRIVE_FLAGS,ATTR_VALUE_MISC_DRIVE_FLAGS_DRIVE_EXPOSED_TO_OS) VALUE=14",
                  "MEMBER NAME=bMaxLinkRate OFFSET=2031 SIZE=256 TYPE=BYTE []",
                  "  INDEX META_VALUE=(MAX_LINK_RATE,ATTR_VALUE_MAXIMUM_LINK_RATE_12_0_GBPS) VALUE=0",
                  "MEMBER NAME=bNegotiatedPhysicalLinkRate OFFSET=2287 SIZE=256 TYPE=BYTE []",
                  "  INDEX META_VALUE=(NEGOTIATED_PHYSICAL_LINK_RATE,ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_12_0_GBPS) "
                  "VALUE=0",
                  "MEMBER NAME=bSanitizePolicy OFFSET=2552 SIZE=1 TYPE=BYTE VALUE=0x40",
                  "  BIT_POSITION META_VALUE=(SANITIZE_LOCK,ATTR_VALUE_SANITIZE_LOCK_RESTRICTED_SANITIZE_OVERRIDE_ENABLED) "
                  "VALUE=6",
                  "MEMBER NAME=dwDriveFeatureFlags OFFSET=2554 SIZE=4 TYPE=DWORD VALUE=0x00000011",
                  "  BIT_POSITION META_VALUE=(DEVICE_FEATURE_FLAG,ATTR_VALUE_DEVICE_FEATURE_FLAG_SED_DRIVE) VALUE=0",
                  "  BIT_POSITION META_VALUE=(DEVICE_FEATURE_FLAG,ATTR_VALUE_DEVICE_FEATURE_FLAG_SED_SECURITY_ENABLED) VALUE=4",
                  "MEMBER NAME=wDriveUnsupportedReason OFFSET=2558 SIZE=2 TYPE=WORD VALUE=0x0004",
                  "  BIT_POSITION META_VALUE=(DRIVE_UNSUPPORTED_REASON,"
                  "ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNSUPPORTED_BY_BACKPLANE) VALUE=2",
              }),
              lines);
    // The caller's node gains exactly one child, the structure node.
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("ROOT");
    // Called with a parent made here, not through the helper, so that the children of the caller's
    // own node can be counted.
    reader.GetIdentifyPhysicalDrive(dynamic_cast<BMICDevice&>(*drives[0]), parent, 0);
    // Entries and meanings belong below the structure node; one placed beside it would raise this
    // count.
    EXPECT_EQ(1, std::distance(parent->beginChild(), parent->endChild()));
}

} // namespace
