// The controller parameters decoder on the simulated host's controller:
// the failure block, the logical drive count, the value decorations with
// their statuses, the flag bit entries, the notification gate of the more
// NVRAM flags, the expander timings and the hidden password, against the
// tree printer.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "command/payload/Typed.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "sim/scenario/Scenario.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
// Feeds the controller parameters decoder with chosen parameter blocks and compares the tree it
// prints. A test sets up the simulated controller with change() or block(), adds attributes with
// attribute(), and then reads one member through entries(), for its bit nodes, or decoration(),
// for its meaning and status. Both run a complete decode each time, so each check sends its own
// sense to the controller. Expected bit lines are built by bit() and policy() and compared as
// whole ordered lists, so a surplus entry fails as well as a missing one. Table tests repeat
// SetUp() before each row.
typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
typedef std::vector<std::string> Lines;
// Edits a block through typed fields. An edit with an empty body leaves the zero block from
// block() as it is, which is how the 0x00 rows are written.
typedef std::function<void(Payload::Typed<P>&)> BlockEdit;

class ControllerParametersDecoder : public DiagnosticReads::ControllerTree {
protected:
    ControllerParametersDecoder() : DiagnosticReads::ControllerTree("controller-parameters-diagnostics.json") {}

    // Starts with both optional features unannounced. The rapid rebuild names and the expander
    // timings therefore appear only after a test calls attribute(), and that call has to follow
    // SetUp() or it is cleared again.
    void SetUp() override {
        DiagnosticReads::ControllerTree::SetUp();
        controller->Clear(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED);
        controller->Clear(AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED);
    }
    // Applies the edit to the controller as it stands and restores nothing first, so several
    // changes within one test add up.
    void change(const std::function<void(Sim::Controller&)>& edit) { editController(edit); }
    // The controller answers 64h with a zero block and this edit.
    void block(const BlockEdit& edit) {
        // Only the parameters are replaced. Identify data, feature pages and faults set by an
        // earlier change() remain, which lets a test combine a drive count with a block of its
        // own. The vector gets its full size before the typed view is made, since the view works
        // on the vector's buffer.
        change([&](Sim::Controller& c) {
            c.parameters.assign(P::structureSize, 0);
            Payload::Typed<P> p(c.parameters.data(), c.parameters.size());
            edit(p);
        });
    }
    void attribute(const char* name, const char* value) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
    // The controller is passed twice, once as the device whose attributes steer the decoding and
    // once as the BMIC device that is read. The reference cast throws std::bad_cast if it is not
    // one.
    Lines decode() {
        Operations::ReadDeviceDiagnosticInfo reader;
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetSenseControllerParameters(*controller, dynamic_cast<BMICDevice&>(*controller), parent);
        });
    }
    // The member's children, then its meaning and status.
    Lines entries(const std::string& name) {
        Lines member = DiagnosticReads::memberLines(decode(), name);
        // Drops the member's own line. A member without children and a member that was not printed
        // both give an empty list, so a test that needs to tell them apart uses decoration().
        if (!member.empty())
            member.erase(member.begin());
        return member;
    }
    // Returns "no member" when the member is not in the tree and an empty string when it is
    // printed without a meaning or status. For a line holding "META_VALUE=(A,B) STATUS=C
    // VALUE=0x01" it returns "META_VALUE=(A,B) STATUS=C".
    std::string decoration(const std::string& name) {
        const Lines member = DiagnosticReads::memberLines(decode(), name);
        if (member.empty())
            return "no member";
        const std::string& line = member.front();
        std::string out;
        // The leading space makes a key match only at the start of a word, and from = at + 1
        // leaves that space out of the result. The meaning is put before the status whatever their
        // order in the line.
        for (const char* key : {" META_VALUE=", " STATUS="}) {
            const std::size_t at = line.find(key);
            if (at == std::string::npos)
                continue;
            const std::size_t from = at + 1;
            // A meaning ends at its closing bracket, which is kept. A status ends before the next
            // space; if it is the last word of the line, find() returns npos and substr() takes
            // the rest.
            const std::size_t end = key[1] == 'M' ? line.find(')', from) + 1 : line.find(' ', from);
            out += (out.empty() ? "" : " ") + line.substr(from, end - from);
        }
        return out;
    }
};

// Builds the line of one bit node, with the status part left out when status is null. For example,
// bit(0, "A", "B", "C") gives "BIT_POSITION META_VALUE=(A,B) STATUS=C VALUE=0".
std::string bit(int position, const char* pair, const char* meaning, const char* status = nullptr) {
    return std::string("BIT_POSITION META_VALUE=(") + pair + "," + meaning + ")" +
           (status ? std::string(" STATUS=") + status : std::string()) + " VALUE=" + std::to_string(position);
}

// Builds the line of one write-cache policy entry. VALUE is the number printed for the action, not
// a bit position as in bit(), so several entries of one member can share it.
std::string policy(int stored, const std::string& text) {
    return "BIT_POSITION META_VALUE=(DRIVE_WRITE_CACHE_POLICY,ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_" + text +
           ") VALUE=" + std::to_string(stored);
}

// The entries of the write-cache bytes 24h, FFh, C0h, 3Fh, 00h, 1Bh.
Lines policyOf24FFC03F001B() {
    // Each byte covers one drive class and gives three entries from its two-bit fields, lowest
    // bits first: configured, unconfigured, HBA. Byte 24h holds 0, 1 and 2, listed as DEFAULT,
    // ENABLE and DISABLE with the printed numbers 0, 0 and 1; a field of 3 is UNCHANGED and prints
    // 3. The top two bits yield nothing: C0h gives three DEFAULT entries and 3Fh three UNCHANGED
    // ones.
    return {
        policy(0, "SAS_HDD_CONFIGURED_ACTION_IS_DEFAULT"),   policy(0, "SAS_HDD_UNCONFIGURED_ACTION_IS_ENABLE"),
        policy(1, "SAS_HDD_HBA_ACTION_IS_DISABLE"),          policy(3, "SAS_SSD_CONFIGURED_ACTION_IS_UNCHANGED"),
        policy(3, "SAS_SSD_UNCONFIGURED_ACTION_IS_UNCHANGED"), policy(3, "SAS_SSD_HBA_ACTION_IS_UNCHANGED"),
        policy(0, "SATA_HDD_CONFIGURED_ACTION_IS_DEFAULT"),  policy(0, "SATA_HDD_UNCONFIGURED_ACTION_IS_DEFAULT"),
        policy(0, "SATA_HDD_HBA_ACTION_IS_DEFAULT"),         policy(3, "SATA_SSD_CONFIGURED_ACTION_IS_UNCHANGED"),
        policy(3, "SATA_SSD_UNCONFIGURED_ACTION_IS_UNCHANGED"), policy(3, "SATA_SSD_HBA_ACTION_IS_UNCHANGED"),
        policy(0, "NVME_HDD_CONFIGURED_ACTION_IS_DEFAULT"),  policy(0, "NVME_HDD_UNCONFIGURED_ACTION_IS_DEFAULT"),
        policy(0, "NVME_HDD_HBA_ACTION_IS_DEFAULT"),         policy(3, "NVME_SSD_CONFIGURED_ACTION_IS_UNCHANGED"),
        policy(1, "NVME_SSD_UNCONFIGURED_ACTION_IS_DISABLE"), policy(0, "NVME_SSD_HBA_ACTION_IS_ENABLE"),
    };
}

// Checks a read that fails outright. The tree then holds the structure line, without a SIZE, and
// five status entries, and no member of the block.
TEST_F(ControllerParametersDecoder, AFailedSenseLeavesOnlyTheFailureBlock) {
    change([](Sim::Controller& c) { c.failingReads.push_back(0x64); });
    const Lines lines = decode();
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("STRUCTURE NAME=CONTROLLER_PARAMETERS", lines[0]);
    const char* const names[] = {"wCommandStatus", "bScsiStatus", "bSenseKey", "bASC", "bASCQ"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NE(std::string::npos, lines[i + 1].find(std::string("NAME=") + names[i] + " ")) << lines[i + 1];
    EXPECT_NE(std::string::npos, lines[2].find("VALUE=0x02")) << "CHECK CONDITION";
}

// The scenario's faults for 64h, one per sense: a transport error leaves
// only the low-level status; a SCSI status leaves the five status entries.
TEST_F(ControllerParametersDecoder, FaultsOfTheSenseGiveTheirFailureBlock) {
    // Queues three faults for the same opcode, used up in this order. All three carry the same
    // sense bytes, so the checks below also show for which answers those bytes reach the tree.
    change([](Sim::Controller& c) {
        const Sim::FirmwareFaultAnswer answers[] = {Sim::FirmwareFaultAnswer::TransportError,
                                                    Sim::FirmwareFaultAnswer::TaskSetFull,
                                                    Sim::FirmwareFaultAnswer::CheckCondition};
        for (Sim::FirmwareFaultAnswer answer : answers) {
            Sim::FirmwareFault f;
            f.opcode = 0x64;
            f.answer = answer;
            f.senseKey = 0x0B;
            f.asc = 0x47;
            f.ascq = 0x03;
            c.firmwareFaults.push_back(f);
        }
    });
    // The order of the checks follows the queue, because each decode() uses up one fault. Adding,
    // removing or moving a decode() call here shifts the later expectations.
    EXPECT_EQ((Lines{"STRUCTURE NAME=CONTROLLER_PARAMETERS", "  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x00000005"}),
              decode());
    const auto statuses = [](const char* scsi, const char* key, const char* asc, const char* ascq) {
        return Lines{"STRUCTURE NAME=CONTROLLER_PARAMETERS", "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0001",
                     std::string("  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=") + scsi,
                     std::string("  ERROR NAME=bSenseKey TYPE=BYTE VALUE=") + key,
                     std::string("  ERROR NAME=bASC TYPE=BYTE VALUE=") + asc,
                     std::string("  ERROR NAME=bASCQ TYPE=BYTE VALUE=") + ascq};
    };
    // The queued fault did carry 0x0B, 0x47 and 0x03, yet the sense entries must read zero here;
    // only the CHECK CONDITION below shows them.
    EXPECT_EQ(statuses("0x28", "0x00", "0x00", "0x00"), decode()) << "TASK SET FULL carries no sense";
    EXPECT_EQ(statuses("0x02", "0x0B", "0x47", "0x03"), decode());
    // The fourth decode finds no fault left, so it succeeds and the structure line has its SIZE
    // again.
    EXPECT_EQ("STRUCTURE NAME=CONTROLLER_PARAMETERS SIZE=512", decode().front()) << "the faults spent";
}

// Checks the scenario's own block with no edit, so these expectations are tied to the values in
// the JSON file and have to change along with it.
TEST_F(ControllerParametersDecoder, ScenarioBlockIsDumpedAndDecoded) {
    const Lines lines = decode();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=CONTROLLER_PARAMETERS SIZE=512", lines[0]);
    EXPECT_EQ((Lines{bit(2, "CONTROLLER_CONFIGURATION_FLAG",
                          "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_ENABLED"),
                      bit(3, "CONTROLLER_CONFIGURATION_FLAG",
                          "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED")}),
              entries("bControllerConfigurationFlags"));
    EXPECT_EQ("META_VALUE=(ELEVATOR_SORT,ATTR_VALUE_ELEVATOR_SORT_DISABLED)", decoration("bElevatorState"));
    EXPECT_EQ("META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_MEDIUM)", decoration("bRebuildPriority"));
    EXPECT_EQ("META_VALUE=(EXPAND_PRIORITY,ATTR_VALUE_EXPAND_PRIORITY_LOW)", decoration("bExpandPriority"));
    // Bit 14 is listed here because the scenario's feature subpage announces driver notification.
    // The rows that vary only bit 14 depend on that too.
    EXPECT_EQ((Lines{bit(14, "MORE_NVRAM_FLAGS", "ATTR_VALUE_MORE_NVRAM_FLAGS_NOTIFY_DRIVER_FLAG_ENABLED")}),
              entries("dwMoreNVRAMFlags"));
    EXPECT_EQ((Lines{bit(0, "PORT_MODE_FLAGS", "ATTR_VALUE_PORT_MODE_FLAGS_PORT_MODE_CHANGED_WITHOUT_USER_INPUT",
                         "ATTR_VALUE_STATUS_INFORMATIONAL"),
                     bit(1, "PORT_MODE_FLAGS", "ATTR_VALUE_PORT_MODE_FLAGS_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED",
                         "ATTR_VALUE_STATUS_CRITICAL")}),
              entries("bConnectorModeFlags"));
    EXPECT_EQ((Lines{bit(0, "SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE_MODE_ENABLED"),
                     bit(1, "SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_MODE_ENABLED"),
                     bit(4, "PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE_MODE_PENDING"),
                     bit(5, "PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE_MODE_PENDING")}),
              entries("bSanitizePolicy"));
    EXPECT_EQ("META_VALUE=(FORCED_TRANSFER_MODE,ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE) "
              "STATUS=ATTR_VALUE_STATUS_INFORMATIONAL",
              decoration("bForcedTransferMode"));
    EXPECT_EQ("META_VALUE=(FORCED_TRANSFER_WIDTH,ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW) "
              "STATUS=ATTR_VALUE_STATUS_INFORMATIONAL",
              decoration("bForcedTransferWidth"));
    EXPECT_EQ("META_VALUE=(DEVICE_PATH_SELECTION_METHOD,ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED)",
              decoration("bDevicePathSelectionMethod"));
    EXPECT_EQ((Lines{bit(0, "AUTOMATIC_DRIVE_SLAMMING", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED",
                         "ATTR_VALUE_STATUS_WARNING")}),
              entries("bAutomaticDriveSlamming"));
    // The scenario holds write-cache bytes that decode to the same 18 entries as the block built
    // in the policy test, so both share one expected list.
    EXPECT_EQ(policyOf24FFC03F001B(), entries("bDriveWriteCachePolicy"));
    // Bit nodes of this structure give the position in VALUE and have no BIT_VALUE, so the text
    // must not turn up in any line.
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find("BIT_VALUE")) << line;
}

// Shows that the drive count changes how stored values are named. With no logical drive the sort
// reads ENABLED and both priorities MEDIUM, even though the block holds the same values that give
// DISABLED and HIGH when drives exist. Rapid rebuild takes the rebuild priority out of this rule:
// it stays RAPID_HIGH at a count of 0, while the expand priority still falls back to MEDIUM.
TEST_F(ControllerParametersDecoder, LogicalDriveCountFromTheIdentifyData) {
    // The extended count stands when the count byte is FFh.
    const struct {
        const char* what;
        bool rapid;
        std::uint8_t countByte;
        // Counts only beside a count byte of FFh. In the last row it is 0 while the byte is 5, and
        // the result is still that of a controller with drives.
        std::uint16_t extended;
        const char* elevator;
        const char* rebuild;
        const char* expand;
    } cases[] = {
        {"300 through the extended count", false, 0xFF, 300, "DISABLED", "HIGH", "HIGH"},
        {"0 through the extended count", false, 0xFF, 0, "ENABLED", "MEDIUM", "MEDIUM"},
        {"0 with rapid rebuild", true, 0, 0, "ENABLED", "RAPID_HIGH", "MEDIUM"},
        {"5 with rapid rebuild", true, 5, 0, "DISABLED", "RAPID_HIGH", "HIGH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Sets the identify data first; the block() call that follows leaves it alone, so both
        // edits apply to the same decode.
        change([&](Sim::Controller& s) {
            s.identify.configuredLogicalDrives = c.countByte;
            s.identify.extendedLogicalUnitCount = c.extended;
        });
        // The stored values are the same in all rows, so a difference in the result can come only
        // from the drive count or the rapid rebuild attribute.
        block([](Payload::Typed<P>& p) {
            p.set(P::bElevatorState, 7);
            p.set(P::bRebuildPriority, 200);
            p.set(P::bExpandPriority, 200);
        });
        if (c.rapid)
            attribute(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, AC::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE);
        EXPECT_EQ(std::string("META_VALUE=(ELEVATOR_SORT,ATTR_VALUE_ELEVATOR_SORT_") + c.elevator + ")",
                  decoration("bElevatorState"));
        EXPECT_EQ(std::string("META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_") + c.rebuild + ")",
                  decoration("bRebuildPriority"));
        EXPECT_EQ(std::string("META_VALUE=(EXPAND_PRIORITY,ATTR_VALUE_EXPAND_PRIORITY_") + c.expand + ")",
                  decoration("bExpandPriority"));
    }
}

TEST_F(ControllerParametersDecoder, ValueDecorationsAndTheirStatuses) {
    // Unlisted values take a fallback name. Transfer mode 200 and width 2 read as
    // AUTOMATIC_DETECTION but keep the informational status, while mode 0 has none; path method 5
    // is UNKNOWN. Rapid rebuild names go by listed values and not by ranges: 64 is RAPID_LOW and
    // 68 RAPID_MEDIUM, but 65 between them is RAPID_HIGH. Without rapid rebuild the names change
    // at a limit, with 117 MEDIUM and 118 HIGH.
    const struct {
        const char* member;
        // Points to the field descriptor used to write the value, while the member string finds
        // the printed line. Both must name the same member.
        const Payload::Field<P, Payload::Kind::BYTE>* field;
        std::uint8_t value;
        bool rapid;
        std::string expected;
    } cases[] = {
        {"bForcedTransferMode", &P::bForcedTransferMode, 0, false, "META_VALUE=(FORCED_TRANSFER_MODE,ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION)"},
        {"bForcedTransferMode", &P::bForcedTransferMode, 2, false, "META_VALUE=(FORCED_TRANSFER_MODE,ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION)"},
        {"bForcedTransferMode", &P::bForcedTransferMode, 10, false,
         "META_VALUE=(FORCED_TRANSFER_MODE,ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE) STATUS=ATTR_VALUE_STATUS_INFORMATIONAL"},
        {"bForcedTransferMode", &P::bForcedTransferMode, 200, false,
         "META_VALUE=(FORCED_TRANSFER_MODE,ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION) STATUS=ATTR_VALUE_STATUS_INFORMATIONAL"},
        {"bForcedTransferWidth", &P::bForcedTransferWidth, 0, false, "META_VALUE=(FORCED_TRANSFER_WIDTH,ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION)"},
        {"bForcedTransferWidth", &P::bForcedTransferWidth, 1, false,
         "META_VALUE=(FORCED_TRANSFER_WIDTH,ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW) STATUS=ATTR_VALUE_STATUS_INFORMATIONAL"},
        {"bForcedTransferWidth", &P::bForcedTransferWidth, 2, false,
         "META_VALUE=(FORCED_TRANSFER_WIDTH,ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION) STATUS=ATTR_VALUE_STATUS_INFORMATIONAL"},
        {"bRebuildPriority", &P::bRebuildPriority, 64, true, "META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW)"},
        {"bRebuildPriority", &P::bRebuildPriority, 65, true, "META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH)"},
        {"bRebuildPriority", &P::bRebuildPriority, 68, true, "META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM)"},
        {"bRebuildPriority", &P::bRebuildPriority, 72, true, "META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM)"},
        {"bRebuildPriority", &P::bRebuildPriority, 76, true, "META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH)"},
        {"bRebuildPriority", &P::bRebuildPriority, 118, true, "META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH)"},
        {"bRebuildPriority", &P::bRebuildPriority, 117, false, "META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_MEDIUM)"},
        {"bRebuildPriority", &P::bRebuildPriority, 118, false, "META_VALUE=(REBUILD_PRIORITY,ATTR_VALUE_REBUILD_PRIORITY_HIGH)"},
        {"bDevicePathSelectionMethod", &P::bDevicePathSelectionMethod, 4, false,
         "META_VALUE=(DEVICE_PATH_SELECTION_METHOD,ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED)"},
        {"bDevicePathSelectionMethod", &P::bDevicePathSelectionMethod, 5, false,
         "META_VALUE=(DEVICE_PATH_SELECTION_METHOD,ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.value));
        SetUp();
        // Sets a single field in a zero block. The drive count still comes from the scenario, and
        // the row that expects HIGH for 118 needs it to be above 0, since with no drives the name
        // would be MEDIUM.
        block([&](Payload::Typed<P>& p) { p.set(*c.field, c.value); });
        if (c.rapid)
            attribute(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, AC::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE);
        // Compares meaning and status as one string, so a row without STATUS also requires that
        // the decoder adds none.
        EXPECT_EQ(c.expected, decoration(c.member));
    }
}

TEST_F(ControllerParametersDecoder, FlagBitsListOnlyTheStatesWithAMeaning) {
    const char* const W = "ATTR_VALUE_STATUS_WARNING";
    // These three lines are the clear states that have a name, shared by the 0x00 and 0xC0 rows.
    // Bits 1, 4 and 5 are listed only when set, and bits 6 and 7 not at all, so 0xC0 gives the
    // same list as 0x00.
    const std::string wcOff = bit(0, "DRIVE_CONFIGURATION_FLAG", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED");
    // The two skip flags work in reverse: a clear bit means that skipping is enabled, and the 0x3F
    // row expects DISABLED for the set bits 2 and 3.
    const std::string expansionOn = bit(2, "DRIVE_CONFIGURATION_FLAG",
                                        "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED");
    const std::string rebuildOn = bit(3, "DRIVE_CONFIGURATION_FLAG",
                                      "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED");
    // Most rows set bits without a meaning to show that they are ignored. Slamming 0xFE has all
    // bits but bit 0 and is just DISABLED, sanitize 0xCC sets bits 2, 3, 6 and 7 and lists
    // nothing, and 0xFFFFBFFF sets all flags except bit 14, which alone is listed.
    const struct {
        const char* what;
        BlockEdit edit;
        const char* member;
        Lines expected;
    } cases[] = {
        {"drive flags 0x00", [](Payload::Typed<P>&) {}, "bDriveConfigurationFlags", {wcOff, expansionOn, rebuildOn}},
        {"drive flags 0xC0", [](Payload::Typed<P>& p) { p.set(P::bDriveConfigurationFlags, 0xC0); },
         "bDriveConfigurationFlags", {wcOff, expansionOn, rebuildOn}},
        {"drive flags 0x3F", [](Payload::Typed<P>& p) { p.set(P::bDriveConfigurationFlags, 0x3F); },
         "bDriveConfigurationFlags",
         {bit(0, "DRIVE_CONFIGURATION_FLAG", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED", W),
          bit(1, "DRIVE_CONFIGURATION_FLAG", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_VELM_POST_PROMPT_DISABLED"),
          bit(2, "DRIVE_CONFIGURATION_FLAG",
              "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_DISABLED"),
          bit(3, "DRIVE_CONFIGURATION_FLAG",
              "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_DISABLED"),
          bit(4, "DRIVE_CONFIGURATION_FLAG", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIPPING_READ_BUT_NEVER_WRITTEN_REGIONS"),
          bit(5, "DRIVE_CONFIGURATION_FLAG",
              "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DISABLE_FIRMWARE_ENABLEMENT_OF_DRIVE_WRITE_CACHE")}},
        {"configuration flags 0x00", [](Payload::Typed<P>&) {}, "bControllerConfigurationFlags",
         {bit(2, "CONTROLLER_CONFIGURATION_FLAG", "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED"),
          bit(3, "CONTROLLER_CONFIGURATION_FLAG",
              "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED")}},
        {"slamming 0x01", [](Payload::Typed<P>& p) { p.set(P::bAutomaticDriveSlamming, 0x01); }, "bAutomaticDriveSlamming",
         {bit(0, "AUTOMATIC_DRIVE_SLAMMING", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED", W)}},
        {"slamming 0xFE", [](Payload::Typed<P>& p) { p.set(P::bAutomaticDriveSlamming, 0xFE); }, "bAutomaticDriveSlamming",
         {bit(0, "AUTOMATIC_DRIVE_SLAMMING", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED")}},
        {"connector modes 0x00", [](Payload::Typed<P>&) {}, "bConnectorModeFlags", {}},
        {"sanitize 0xCC", [](Payload::Typed<P>& p) { p.set(P::bSanitizePolicy, 0xCC); }, "bSanitizePolicy", {}},
        {"notify bit clear under the set gate", [](Payload::Typed<P>& p) { p.set(P::dwMoreNVRAMFlags, 0xFFFFBFFF); },
         "dwMoreNVRAMFlags", {bit(14, "MORE_NVRAM_FLAGS", "ATTR_VALUE_MORE_NVRAM_FLAGS_NOTIFY_DRIVER_FLAG_DISABLED")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        block(c.edit);
        EXPECT_EQ(c.expected, entries(c.member));
    }
}

TEST_F(ControllerParametersDecoder, MoreNvramFlagsOnlyWhenTheSubpageAnnouncesDriverNotification) {
    // Each row breaks one step of the path to the announcing flag: the flag bit, the subpage, the
    // announcement of feature pages, the read itself, or the room for the flags byte. The data is
    // hex text, so "FD" is the byte 1111 1101 with bit 1 clear.
    const struct {
        const char* what;
        std::function<void(Sim::Controller&)> edit;
    } cases[] = {
        {"bit 1 of the subpage's flags clear", [](Sim::Controller& c) { c.featurePages[0].data = "FD"; }},
        {"subpage missing", [](Sim::Controller& c) { c.featurePages[0].subpage = 6; }},
        {"no feature pages announced", [](Sim::Controller& c) { c.identify.evenMoreFlags = 0; }},
        {"feature page read fails", [](Sim::Controller& c) { c.failingReads.push_back(0x61); }},
        {"flags byte past the buffer", [](Sim::Controller& c) {
             // The filler page goes in front, and its 1000 hex digits are 500 bytes. It pushes the
             // announcing subpage to the end of the 512-byte answer, where no flags byte is left
             // for it.
             c.featurePages.insert(c.featurePages.begin(), Sim::FeaturePage{1, 1, std::string(1000, 'A'), std::nullopt});
             c.featurePages.back().data = "";
             c.featureTotalLength = 512;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        change(c.edit);
        // Tests for missing bit nodes only, since entries() removes the member's own line. Bit 14
        // is set in the scenario, so it would show up if the gate opened.
        EXPECT_EQ(Lines{}, entries("dwMoreNVRAMFlags"));
    }
}

// Goes through the attribute's three states: absent, FALSE and TRUE. The empty string in the first
// two means that the member is printed without a meaning; a missing member would give "no member".
TEST_F(ControllerParametersDecoder, ExpanderTimingsOnlyWithSpinUpTimeSupport) {
    EXPECT_EQ("", decoration("wExpanderSpinupMinDuration"));
    attribute(AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED, "ATTR_VALUE_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED_FALSE");
    EXPECT_EQ("", decoration("wScanDevicesTimeOutPeriod"));
    attribute(AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED, AC::ATTR_VALUE_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED_TRUE);
    // The largest and the smallest 16-bit values are both passed on as plain seconds, so neither
    // 65535 nor 0 counts as an absent value.
    EXPECT_EQ("META_VALUE=(EXPANDER_MINIMUM_SCAN_DURATION_SECONDS,65535)", decoration("wExpanderSpinupMinDuration"));
    EXPECT_EQ("META_VALUE=(EXPANDER_SCAN_TIMEOUT_SECONDS,0)", decoration("wScanDevicesTimeOutPeriod"));
}

TEST_F(ControllerParametersDecoder, WriteCachePolicyNamesEveryDriveClassAndUsage) {
    block([](Payload::Typed<P>& p) {
        // One byte for each drive class. The values cover all four settings of a field, and C0h
        // and 3Fh separate the unused top bits from the six that are decoded.
        const unsigned char bytes[] = {0x24, 0xFF, 0xC0, 0x3F, 0x00, 0x1B};
        p.setBytes(P::bDriveWriteCachePolicy, bytes, sizeof bytes);
    });
    EXPECT_EQ(policyOf24FFC03F001B(), entries("bDriveWriteCachePolicy"));
    // The comma operator sets the attribute before decoration() runs, and the outer brackets keep
    // the macro from taking the comma as an argument separator. The block is otherwise zero, hence
    // the timeout of 0.
    EXPECT_EQ("META_VALUE=(EXPANDER_SCAN_TIMEOUT_SECONDS,0)",
              (attribute(AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED,
                         AC::ATTR_VALUE_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED_TRUE),
               decoration("wScanDevicesTimeOutPeriod")))
        << "the steps after the policy still run";
}

// The scenario's own password "Qk9#", then the same bytes in a block of
// nothing else.
TEST_F(ControllerParametersDecoder, PasswordBytesAppearNowhere) {
    // The second pass replaces the scenario's block, so the password is then the only nonzero
    // content and a leak cannot hide among other values.
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw block" : "scenario block");
        if (raw)
            block([](Payload::Typed<P>& p) {
                const unsigned char password[] = {'Q', 'k', '9', '#'};
                p.setBytes(P::sVELMPassword, password, sizeof password);
            });
        Operations::ReadDeviceDiagnosticInfo reader;
        // Builds its own root and prints the tree from there, so the search below covers the whole
        // output rather than one member.
        Operations::DiagnosticNode root = DiagnosticTree::Structure("ROOT");
        reader.GetSenseControllerParameters(*controller, dynamic_cast<BMICDevice&>(*controller), root);
        const Lines lines = DiagnosticTree::Lines(root);
        // Guards against an empty tree, in which the searches below would find nothing and pass.
        ASSERT_GT(lines.size(), 10u);
        for (const std::string& line : lines) {
            EXPECT_EQ(std::string::npos, line.find("sVELMPassword")) << line;
            // Looks for the password as text, as single hex bytes, and as one 32-bit number in
            // both byte orders. The single bytes are searched in all lines, so another member
            // printed with one of those values would fail the test as well; scenario values must
            // avoid them.
            for (const char* shown : {"Qk9#", "Qk9", "0x51", "0x6B", "0x23396B51", "0x516B3923"})
                EXPECT_EQ(std::string::npos, line.find(shown)) << line;
        }
    }
}

} // namespace
