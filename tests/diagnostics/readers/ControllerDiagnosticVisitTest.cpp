// The diagnostic read of an array controller on the simulated host: the
// identify structure with its decoded members, the order and conditions of
// the reader steps, failed identifies, the local NVRAM record chosen by
// board and family, and the extended drive maps a controller may claim.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace {

typedef std::vector<std::string> Lines;
namespace AC = Interface::StorageMod::ArrayController;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;

// Fixture that reads the controller's diagnostic tree and cuts it up as text: visit() gives the
// lines, structure() picks one structure, and records() reduces a member to its bits. Many tests
// edit the simulated controller, switch the command cache off so that the next visit asks it anew,
// and compare these lines.
class ControllerDiagnosticVisit : public DiagnosticReads::ControllerTree {
protected:
    ControllerDiagnosticVisit() : DiagnosticReads::ControllerTree("controller-diagnostic-visit.json") {}

    // Edits the controller and discovers again, so unit counts follow.
    void change(const std::function<void(Sim::Controller&)>& c) {
        // Needed where a test changes maxPhysicalUnits. Edits of identify fields alone are picked
        // up by the next visit, and those tests call editController without discovering again.
        editController(c);
        rediscover();
    }
    // Changes the attribute on the discovered controller, not the simulated one. An empty value
    // stands for a controller of none of the named families.
    void family(const char* value) {
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Core::AttributeValue(std::string(value))));
    }

    // The whole tree of one read, below its root.
    Lines visit() {
        const Core::OperationReturn result =
            controller->perform(controller->getOperation(Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO));
        EXPECT_TRUE(result);
        const Operations::DiagnosticNode root =
            static_cast<Operations::DiagnosticNode>(result.getPublicValueFor(Tree::ATTR_NAME_DIAGNOSTIC_DATA));
        Lines lines;
        // The rendered tree indents by two spaces a level. Dropping lines without indentation
        // removes the root, and cutting two characters moves the structures to column 0 and their
        // members to column 2, which the helpers below count on.
        for (const std::string& line : DiagnosticTree::Lines(root))
            if (line.compare(0, 2, "  ") == 0)
                lines.push_back(line.substr(2));
        return lines;
    }
    // The structures' names in tree order.
    static Lines structures(const Lines& lines) {
        Lines names;
        // 15 is the length of "STRUCTURE NAME=". When no space follows the name, find gives npos;
        // npos - 15 is still far larger than the line, and substr stops at its end.
        for (const std::string& line : lines)
            if (line.compare(0, 15, "STRUCTURE NAME=") == 0)
                names.push_back(line.substr(15, line.find(' ', 15) - 15));
        return names;
    }
    // One structure's lines, its own first.
    static Lines structure(const Lines& lines, const std::string& name) {
        Lines out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The name has to end the line or be followed by a space, so that a name which begins
            // another one does not pick the wrong structure. A failed identify has the bare form,
            // while a successful one goes on with SIZE.
            if (lines[i] != "STRUCTURE NAME=" + name && lines[i].find("STRUCTURE NAME=" + name + " ") != 0)
                continue;
            out.push_back(lines[i]);
            for (std::size_t j = i + 1; j < lines.size() && lines[j].compare(0, 2, "  ") == 0; ++j)
                out.push_back(lines[j]);
            break;
        }
        return out;
    }
    // A member's records as bit numbers, each with the first letter of its
    // severity: "7w".
    Lines records(const Lines& identify, const std::string& member) {
        // The first line is the member itself, so the records start at index 1. A member that is
        // not in the structure gives the same empty list as one without records.
        Lines found = DiagnosticReads::memberLines(identify, member);
        Lines out;
        for (std::size_t i = 1; i < found.size(); ++i) {
            const std::string& r = found[i];
            // rfind takes the last VALUE=, which ends the line, and not the tail of a META_VALUE=
            // before it. The severity letter stands 25 characters on from the match below, the
            // length of "STATUS=ATTR_VALUE_STATUS_".
            std::string bit = r.substr(r.rfind("VALUE=") + 6);
            const std::size_t status = r.find("STATUS=ATTR_VALUE_STATUS_");
            if (status != std::string::npos)
                bit += static_cast<char>(std::tolower(r[status + 25]));
            out.push_back(bit);
        }
        return out;
    }
    Lines identifyRecords(const std::string& member) { return records(structure(visit(), "IDENTIFY_CONTROLLER"), member); }
};

TEST_F(ControllerDiagnosticVisit, IdentifyFirstThenTheReadersInTheirOrder) {
    const Lines lines = visit();
    EXPECT_EQ(Lines({"IDENTIFY_CONTROLLER", "CACHE_CONFIG_STATUS", "CONTROLLER_PARAMETERS", "MAINTENANCE_OPERATION",
                     "MNP_STATUS", "SUBSYSTEM_PARAMETERS", "SURFACE_STATUS", "SENSE_EXPANSION_ABILITY", "VPD_PAGE_80",
                     "VPD_PAGE_83", "PEXMOR_LOCAL_NVRAM"}),
              structures(lines));
    EXPECT_EQ(0u, lines[0].find("STRUCTURE NAME=IDENTIFY_CONTROLLER SIZE=1024"));
    // A decoded flag; the listed logical drive reaches the expansion ability.
    EXPECT_EQ(Lines({"7w"}), records(structure(lines, "IDENTIFY_CONTROLLER"), "bSwappedCableFlags"));
    const Lines expansion = structure(lines, "SENSE_EXPANSION_ABILITY");
    EXPECT_EQ(2u, DiagnosticReads::memberLines(expansion, "pbTransformationCapabilityStatus").size());

    // The storage-array family reads neither the monitor status nor an NVRAM record.
    family(AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR);
    const Lines quellor = structures(visit());
    EXPECT_EQ(Lines({"IDENTIFY_CONTROLLER", "CACHE_CONFIG_STATUS", "CONTROLLER_PARAMETERS", "MAINTENANCE_OPERATION",
                     "SUBSYSTEM_PARAMETERS", "SURFACE_STATUS", "SENSE_EXPANSION_ABILITY", "VPD_PAGE_80", "VPD_PAGE_83"}),
              quellor);

    // Leaves the storage-array family again, which would have no NVRAM record to be the last
    // structure.
    family("");
    // The OEM1 layout asks for manufacturing data last; this controller's
    // family is not offered the read, so nothing is added.
    controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT,
                                        Core::AttributeValue(std::string(AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1))));
    EXPECT_EQ("PEXMOR_LOCAL_NVRAM", structures(visit()).back());
}

TEST_F(ControllerDiagnosticVisit, AFailedIdentifyLeavesItsStatusesAndTheReadersStillRun) {
    const struct {
        bool lowLevel;
        Lines errors;
    } cases[] = {
        {false, {"  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x", "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02",
                 "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x04", "  ERROR NAME=bASC TYPE=BYTE VALUE=0x44",
                 "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00"}},
        {true, {"  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x"}},
    };
    family("");
    for (const auto& c : cases) {
        editController([&](Sim::Controller& s) {
            // Both settings are written for each row, so the second row turns the first one's
            // failure off. The identify fails either with a SCSI status and sense data, which make
            // five errors, or below that level, where a single low-level status is left.
            s.identifyFails = !c.lowLevel;
            s.lowLevelFailingReads = c.lowLevel ? std::vector<std::uint8_t>{0x11} : std::vector<std::uint8_t>();
        });
        // With the command cache off, the visit gets its answers from the edited controller and
        // not from ones kept from before the edit.
        SetCommandCacheState(false);
        const Lines lines = visit();
        const Lines identify = structure(lines, "IDENTIFY_CONTROLLER");
        ASSERT_EQ(c.errors.size() + 1, identify.size()) << c.lowLevel;
        EXPECT_EQ("STRUCTURE NAME=IDENTIFY_CONTROLLER", identify[0]);
        for (std::size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_EQ(0u, identify[i + 1].find(c.errors[i])) << identify[i + 1];
        // Board id 0: no first-generation record although the board is one.
        EXPECT_EQ("TEVRIN_LOCAL_NVRAM", structures(lines).back());
        EXPECT_EQ(11u, structures(lines).size());
    }
}

TEST_F(ControllerDiagnosticVisit, FlagBytesPublishTheirListedSetBits) {
    // Each row sets one field and names the bits expected from it. 0x81 is bits 0 and 7, 0xE1 is
    // bits 0, 5, 6 and 7, and 0x1000 is bit 12. The word of all ones yields 0, 1 and 12 because
    // its other bits have no entry and are left out.
    const struct {
        std::function<void(Sim::IdentifyFields&)> set;
        const char* member;
        Lines records;
    } cases[] = {
        {[](Sim::IdentifyFields& f) { f.swappedCableFlags = 0; }, "bSwappedCableFlags", {}},
        {[](Sim::IdentifyFields& f) { f.swappedCableFlags = 0xFF; }, "bSwappedCableFlags",
         {"0i", "1i", "2c", "3c", "4i", "5c", "6w", "7w"}},
        {[](Sim::IdentifyFields& f) { f.controllerFlags = 0xFF; }, "bControllerFlags", {"0w", "1w", "2", "3", "4", "5", "6", "7"}},
        {[](Sim::IdentifyFields& f) { f.expandDisableCode = 0x81; }, "bExpandDisableCode", {"0", "7"}},
        {[](Sim::IdentifyFields& f) { f.moreSwappedCableFlags = 0xE1; }, "bMoreSwappedCableFlags", {"0w", "5c", "6c", "7c"}},
        {[](Sim::IdentifyFields& f) { f.moreControllerFlags = 0x06; }, "bMoreControllerFlags", {"1w", "2w"}},
        {[](Sim::IdentifyFields& f) { f.yetMoreSwappedCableFlags = 0xFFFF; }, "wYetMoreSwappedCableFlags", {"0i", "1i", "12i"}},
        {[](Sim::IdentifyFields& f) { f.yetMoreSwappedCableFlags = 0x1000; }, "wYetMoreSwappedCableFlags", {"12i"}},
    };
    for (const auto& c : cases) {
        editController([&](Sim::Controller& s) { c.set(s.identify); });
        SetCommandCacheState(false);
        EXPECT_EQ(c.records, identifyRecords(c.member)) << c.member;
    }
}

TEST_F(ControllerDiagnosticVisit, FlagWordsBehindTheirGates) {
    // Bit 20 of the yet-more word opens the two words after it; with it clear they publish
    // nothing, even when all their bits are set.
    const unsigned int kFixedFields = 1u << 20;
    const struct {
        std::uint32_t yetMore;
        // The second gate: the fixed length has to reach the word. The even-more flags appear at
        // 269 but not at 268, and the extra flags at 287 but not at 286.
        std::uint32_t fixedLength;
        std::uint32_t evenMore;
        std::uint32_t extra;
        // Number of records, one for each set bit that is decoded. 0xFEFFFFFF has 31 bits set, all
        // but bit 24, and gives 31; bit 24 set alone gives none.
        std::size_t yetMoreRecords;
        Lines evenMoreRecords;
        // In 0x03009818 the byte 18h is bits 3 and 4, 98h is bits 11, 12 and 15, and 03h is bits
        // 24 and 25.
        Lines extraRecords;
    } cases[] = {
        {0, 400, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, {}, {}},                                         // bit 20 clear
        {kFixedFields, 268, 0x00010000u, 0x3u, 1, {}, {}},
        {kFixedFields, 269, 0x00010000u, 0x3u, 1, {"16"}, {}},
        {kFixedFields, 286, 0x80010000u, 0x3u, 1, {"31"}, {}},                                 // bit 31 alone
        {kFixedFields, 287, 0x0000FFFFu, 0x03009818u, 1, {}, {"3", "4", "11", "12", "15", "24", "25"}},
        {0xFEFFFFFFu, 287, 0, 0x3u, 31, {}, {"0", "1"}},                                       // bit 24 undecoded
        {1u << 24, 0, 0, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        editController([&](Sim::Controller& s) {
            s.identify.yetMoreFlags = c.yetMore;
            s.identify.fixedLength = c.fixedLength;
            s.identify.evenMoreFlags = c.evenMore;
            s.identify.extraFlags = c.extra;
        });
        SetCommandCacheState(false);
        const Lines identify = structure(visit(), "IDENTIFY_CONTROLLER");
        const Lines yetMore = records(identify, "dwYetMoreControllerFlags");
        EXPECT_EQ(c.yetMoreRecords, yetMore.size()) << c.yetMore;
        // Since bit 24 is missing from the list, index 24 holds bit 25, while up to there index
        // and bit are the same.
        if (c.yetMoreRecords == 31) {
            EXPECT_EQ("0i", yetMore[0]);
            EXPECT_EQ("3w", yetMore[3]);
            EXPECT_EQ("25", yetMore[24]);
        }
        EXPECT_EQ(c.evenMoreRecords, records(identify, "dwEvenMoreControllerFlags")) << c.fixedLength;
        EXPECT_EQ(c.extraRecords, records(identify, "dwExtraControllerFlags")) << c.fixedLength;
    }
}

TEST_F(ControllerDiagnosticVisit, RedundancyModesStatusAndFailureReason) {
    const struct {
        // The mode byte supplies the current-mode records, provided that current is not 0: with
        // 0xFF, a current of 1 gives bits 0, 1 and 3, and a current of 0 gives none. Of the eight
        // supported bits set in the second row, five are decoded.
        std::uint8_t supported, current, status, reason, mode;
        // Bit 0 of the status has a record even when clear, since it tells one of two locations,
        // internal when set and external when not. That is why a status of 0 expects {"0"}.
        Lines supportedRecords, currentRecords, statusRecords;
        // An empty text means that the line must carry no META_VALUE. Reasons 7 and 8 share the
        // drive disparity meaning, while 11 and the top value 255 fall to the unknown reason.
        std::string currentMeaning, reasonMeaning;
    } cases[] = {
        {0, 0, 0, 0, 0xFF, {}, {}, {"0"}, "(REDUNDANCY_MODE,ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT)", ""},
        {0xFF, 1, 0x0F, 7, 0xFF, {"0", "1", "2", "3", "4"}, {"0", "1", "3"}, {"0", "1", "2", "3"}, "",
         "(REDUNDANCY_STATE,ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY)"},
        {0, 1, 0, 8, 0, {}, {}, {"0"}, "", "(REDUNDANCY_STATE,ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY)"},
        {0, 1, 0, 11, 0, {}, {}, {"0"}, "", "(REDUNDANCY_STATE,ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON)"},
        {0, 1, 0, 255, 0, {}, {}, {"0"}, "", "(REDUNDANCY_STATE,ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON)"},
    };
    for (const auto& c : cases) {
        editController([&](Sim::Controller& s) {
            s.identify.supportedRedundantModes = c.supported;
            s.identify.currentRedundantMode = c.current;
            s.identify.redundantStatus = c.status;
            s.identify.redundantFailureReason = c.reason;
            s.identify.currentMode = c.mode;
        });
        SetCommandCacheState(false);
        const Lines identify = structure(visit(), "IDENTIFY_CONTROLLER");
        EXPECT_EQ(c.supportedRecords, records(identify, "bSupportedRedundantControllerModes"));
        EXPECT_EQ(c.currentRecords, records(identify, "bCurrentControllerMode"));
        EXPECT_EQ(c.statusRecords, records(identify, "bRedundantControllerStatus"));
        const Lines status = DiagnosticReads::memberLines(identify, "bRedundantControllerStatus");
        ASSERT_GE(status.size(), 2u);
        EXPECT_NE(std::string::npos, status[1].find(c.status & 1 ? "LOCATION_INTERNAL" : "LOCATION_EXTERNAL"));
        const std::string current = DiagnosticReads::memberLines(identify, "bCurrentControllerMode")[0];
        const std::string reason = DiagnosticReads::memberLines(identify, "bRedundantFailureReason")[0];
        const struct {
            const std::string& line;
            const std::string& meaning;
        } meanings[] = {{current, c.currentMeaning}, {reason, c.reasonMeaning}};
        for (const auto& m : meanings) {
            if (m.meaning.empty())
                EXPECT_EQ(std::string::npos, m.line.find("META_VALUE")) << m.line;
            else
                EXPECT_NE(std::string::npos, m.line.find("META_VALUE=" + m.meaning + " ")) << m.line;
        }
        EXPECT_EQ(!c.reasonMeaning.empty(), reason.find("STATUS=ATTR_VALUE_STATUS_CRITICAL") != std::string::npos);
    }
}

TEST_F(ControllerDiagnosticVisit, EncryptionAndRebootWordsAboveOneHundredTwentyEightUnitsOnly) {
    // 128 is the last count without these words and 129 the first with them. The bits are set in
    // both passes, so the empty lists at 128 come from the unit count.
    for (const std::uint16_t units : {128, 129}) {
        change([&](Sim::Controller& s) {
            s.maxPhysicalUnits = units;
            s.encryption.statusWord = 0xFFFFFFFFu;
            s.identify.rebootReasons = 0x80000000u;
        });
        const Lines identify = structure(visit(), "IDENTIFY_CONTROLLER");
        const Lines encryption = records(identify, "dwEncryptionStatus");
        const Lines reboot = records(identify, "dwRebootReasons");
        if (units == 128) {
            EXPECT_TRUE(encryption.empty());
            EXPECT_TRUE(reboot.empty());
            continue;
        }
        EXPECT_EQ(Lines({"0", "2", "3", "4", "5", "8", "10", "11", "12", "14", "16", "17", "18", "19", "24", "25", "26", "27"}),
                  encryption);
        EXPECT_EQ(Lines({"31"}), reboot);
    }
    change([](Sim::Controller& s) {
        // 129 units keep the word readable, so the empty list comes from the bits: 0x7FFFFF80 sets
        // bits 7 to 30, and none of them has a record.
        s.maxPhysicalUnits = 129;
        s.identify.rebootReasons = 0x7FFFFF80u;
    });
    EXPECT_TRUE(identifyRecords("dwRebootReasons").empty());
}

TEST_F(ControllerDiagnosticVisit, DriveMapsLinkEachSetBitToItsDevice) {
    const Lines identify = structure(visit(), "IDENTIFY_CONTROLLER");
    const Lines present = DiagnosticReads::memberLines(identify, "pbBigDrivePresentMap");
    // Three lines are the member and two drives. The non-disk map below has its own line alone, so
    // it is present without a set bit.
    ASSERT_EQ(3u, present.size());
    EXPECT_EQ("BIT_POSITION ASSOCIATION={DEVICE_NUMBER=0} VALUE=0", present[1]);
    EXPECT_EQ("BIT_POSITION ASSOCIATION={DEVICE_NUMBER=1} VALUE=1", present[2]);
    EXPECT_EQ(1u, DiagnosticReads::memberLines(identify, "pbBigNonDiskMap").size());
    EXPECT_TRUE(DiagnosticReads::memberLines(identify, "bExtendedDrivePresentMap").empty());

    const struct {
        std::uint16_t units;
        // With no offset given, the non-disk map stands at 800 and the map of zoned drives at 928.
        // An offset of 0 is treated differently by the two: the non-disk map is read at 0, while
        // the zoned map is left out.
        std::optional<std::uint16_t> nonDiskOffset, zonedOffset;
        std::vector<std::uint16_t> zoned;
        // A map has one bit per unit, rounded up to whole bytes: 129 units take 17 bytes and SIZE
        // says 136, 200 take 25 bytes and SIZE says 200. A map has to end within the 1024-byte
        // payload: from offset 1000, 25 bytes would end at 1025, one too many, while from 928 they
        // end at 953.
        Lines extended;   // the extended members as "name offset size"
    } cases[] = {
        {129, std::nullopt, std::nullopt, {}, {"bExtendedDrivePresentMap 544 136", "bExtendedExternalDriveMap 672 136",
                                                "bExtendedNonDiskMap 800 136"}},
        {200, 0, std::nullopt, {5, 199}, {"bExtendedDrivePresentMap 544 200", "bExtendedExternalDriveMap 672 200",
                                          "bExtendedNonDiskMap 0 200", "bExtendedZonedInDriveMap 928 200"}},
        {200, 1000, 0, {5}, {"bExtendedDrivePresentMap 544 200", "bExtendedExternalDriveMap 672 200"}},
        {65535, std::nullopt, std::nullopt, {}, {}},   // 8192 bytes a map: none fits the payload
    };
    for (const auto& c : cases) {
        change([&](Sim::Controller& s) {
            s.maxPhysicalUnits = c.units;
            s.identify.nonDiskMapOffset = c.nonDiskOffset;
            s.identify.zonedMapOffset = c.zonedOffset;
            s.identify.zonedDrives = c.zoned;
        });
        const Lines lines = structure(visit(), "IDENTIFY_CONTROLLER");
        Lines extended;
        for (const std::string& line : lines) {
            if (line.find("  MEMBER NAME=bExtended") != 0)
                continue;
            const std::size_t name = 14, offset = line.find(" OFFSET=") + 8, size = line.find(" SIZE=") + 6;
            extended.push_back(line.substr(name, line.find(' ', name) - name) + " " +
                               line.substr(offset, line.find(' ', offset) - offset) + " " +
                               line.substr(size, line.find(' ', size) - size));
        }
        EXPECT_EQ(c.extended, extended) << c.units;
        // This picks the row with two zoned drives. 199 is the highest unit of 200, so the last
        // bit of the 25th byte has to be reached.
        if (c.units == 200 && c.zoned.size() == 2) {
            const Lines zoned = DiagnosticReads::memberLines(lines, "bExtendedZonedInDriveMap");
            EXPECT_EQ(Lines({"  MEMBER NAME=bExtendedZonedInDriveMap", "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=5} VALUE=5",
                             "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=199} VALUE=199"}),
                      Lines({zoned[0].substr(0, zoned[0].find(" OFFSET")), zoned[1], zoned[2]}));
            EXPECT_EQ(3u, zoned.size());
        }
    }
}

TEST_F(ControllerDiagnosticVisit, LocalNvramRecordByBoardThenFamily) {
    const struct {
        const char* family;
        // Board 0104FE58h gets the PEXMOR record with or without a family. For the other board the
        // family decides: OMBRIX and MILTROVA lead to GRULVEN, and no family falls to TEVRIN,
        // whose record has no raw dump.
        std::uint32_t board;
        const char* structure;
        std::size_t dump;   // raw dump bytes, 0 for none
    } cases[] = {
        {"", 0x0104FE58u, "PEXMOR_LOCAL_NVRAM", 1024},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN, 0x0104FE58u, "PEXMOR_LOCAL_NVRAM", 1024},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, 0x0102FE58u, "GRULVEN_LOCAL_NVRAM", 8192},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, 0x0102FE58u, "GRULVEN_LOCAL_NVRAM", 8192},
        {"", 0x0102FE58u, "TEVRIN_LOCAL_NVRAM", 0},
    };
    for (const auto& c : cases) {
        editController([&](Sim::Controller& s) {
            s.boardId = c.board;
            // A row without a dump still needs a record to read, so its size is set to 4096 and
            // not to 0.
            s.localNvramSize = c.dump == 0 ? 4096 : static_cast<std::uint32_t>(c.dump);
        });
        SetCommandCacheState(false);
        family(c.family);
        const Lines lines = structure(visit(), c.structure);
        ASSERT_FALSE(lines.empty()) << c.structure;
        const Lines dump = DiagnosticReads::memberLines(lines, "bNVRAMRawHexDump");
        EXPECT_EQ(c.dump == 0, dump.empty()) << c.structure;
        if (c.dump == 0)
            continue;
        EXPECT_EQ(lines.back(), dump[0]) << "the dump comes last";
        const std::string value = dump[0].substr(dump[0].find("VALUE=") + 6);
        // A byte prints as four characters such as 0x5A, with a space between bytes. That makes n
        // * 5 - 1 characters: 5119 for 1024 bytes and 40959 for 8192.
        EXPECT_EQ(c.dump * 5 - 1, value.size());
        EXPECT_NE(std::string::npos, dump[0].find(" OFFSET=0 SIZE=" + std::to_string(c.dump) + " TYPE=BYTE [] "));
    }
    // The record's own bytes lead the dump.
    editController([](Sim::Controller& s) {
        s.boardId = 0x0104FE58u;
        s.localNvramSize = 1024;
    });
    family("");
    const Lines pexmor = structure(visit(), "PEXMOR_LOCAL_NVRAM");
    EXPECT_NE(std::string::npos, DiagnosticReads::memberLines(pexmor, "bNVRAMRawHexDump")[0].find("VALUE=0x5A 0xA5 0x"));

    // Opcode 43h fails first with a command status, then below that level. Six lines are the
    // structure and five errors; two are the structure and its low-level status. The command cache
    // is still off from the table loop, so no earlier answer hides the failure.
    for (const bool lowLevel : {false, true}) {
        editController([&](Sim::Controller& s) {
            s.failingReads = lowLevel ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>{0x43};
            s.lowLevelFailingReads = lowLevel ? std::vector<std::uint8_t>{0x43} : std::vector<std::uint8_t>();
        });
        const Lines failed = structure(visit(), "PEXMOR_LOCAL_NVRAM");
        ASSERT_EQ(lowLevel ? 2u : 6u, failed.size());
        EXPECT_EQ("STRUCTURE NAME=PEXMOR_LOCAL_NVRAM", failed[0]);
        EXPECT_EQ(0u, failed[1].find(lowLevel ? "  ERROR NAME=i32LowLevelStatus" : "  ERROR NAME=wCommandStatus"));
    }
}

} // namespace
