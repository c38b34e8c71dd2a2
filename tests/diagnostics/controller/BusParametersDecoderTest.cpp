// The bus parameters decoder on the simulated host's box: connection flags
// by controller kind, SEP and expander lists, failure maps, zoned bays, the
// element-type modules area and the extended drive maps, with device-given
// offsets and counts that reach past the payload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/schema/StorageModNames.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"
#include "tests/diagnostics/LimitsOf.h"

namespace {

typedef Payload::Layout::_SENSE_BUS_PARAMETERS BP;
typedef std::vector<std::string> Lines;

class BusParametersDecoder : public DiagnosticReads::ControllerTree {
protected:
    BusParametersDecoder() : DiagnosticReads::ControllerTree("bus-parameters-diagnostics.json") {}

    void SetUp() override {
        DiagnosticReads::ControllerTree::SetUp();
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, found);
        ASSERT_FALSE(found.empty());
        box = found.front();
    }
    void change(bool sas, const std::vector<Sim::RecordWord>& words, const std::vector<std::uint8_t>& failing = {}) {
        editController([&](Sim::Controller& c) {
            c.sas = sas;
            c.busWords = words;
            c.failingReads = failing;
        });
    }
    Lines decode(unsigned short units = 0) {
        Operations::ReadDeviceDiagnosticInfo reader;
        BMICDevice& bmic = dynamic_cast<BMICDevice&>(*box);
        LimitsOf wider(bmic, bmic.maxLogicalUnits(), units);
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetSenseBusParameters(units ? static_cast<BMICDevice&>(wider) : bmic, parent, 0, 0);
        });
    }
    // A member's children in short: "VALUE meaning status", the meaning's
    // common prefix dropped.
    static Lines children(const Lines& lines, const std::string& member, const std::string& prefix) {
        Lines out;
        const Lines found = DiagnosticReads::memberLines(lines, member);
        for (std::size_t i = 1; i < found.size(); ++i) {
            const std::string& line = found[i];
            std::string entry = line.substr(line.rfind("VALUE=") + 6);
            const std::size_t meaning = line.find("," + prefix);
            if (meaning != std::string::npos)
                entry += " " + line.substr(meaning + 1 + prefix.size(), line.find(')', meaning) - meaning - 1 - prefix.size());
            const std::size_t association = line.find("ASSOCIATION={");
            if (association != std::string::npos)
                entry += " " + line.substr(association + 13, line.find('}', association) - association - 13);
            const std::size_t status = line.find("STATUS=ATTR_VALUE_STATUS_");
            if (status != std::string::npos)
                entry += " " + line.substr(status + 25, line.find(' ', status) - status - 25);
            out.push_back(entry);
        }
        return out;
    }
    static std::string head(const Lines& lines, const std::string& member) {
        const Lines found = DiagnosticReads::memberLines(lines, member);
        return found.empty() ? std::string() : found[0];
    }

    DiscoveryTree::DevicePtr box;
};

const char kFlag[] = "ATTR_VALUE_CONNECTION_FLAG_";

TEST_F(BusParametersDecoder, ConnectionFlagsTakeTheirMeaningsFromTheControllerKind) {
    const struct {
        bool sas;
        std::uint32_t flags;
        Lines bits;
    } cases[] = {
        {false, 0xFFFF,
         {"0 EXTERNAL_CONNECTOR_IS_USED CRITICAL", "1 INTERNAL_CONNECTOR_IS_USED CRITICAL",
          "2 DOWNGRADED_FROM_WIDE_TO_NARROW WARNING", "3 PELARIS_STORAGE_DETECTED",
          "4 UNSUPPORTED_BACKPLANE_ATTACHED_TO_BUS WARNING", "5 ENCLOSURE_INTERRUPT_TEST_FAILED WARNING",
          "6 PROTOCOL_CHIP_NOT_PRESENT WARNING", "7 BACKPLANE_SELECTION_ERROR WARNING", "12 TERMINATION_POWER_ERROR CRITICAL",
          "15 CONNECTION_ERROR CRITICAL"}},
        {true, 0xFF00,
         {"8 PSOC_OUT_OF_REVISION CRITICAL", "9 PSOC_ERROR CRITICAL", "10 PHY_ERRORS_DETECTED WARNING",
          "11 SGPIO_ERROR CRITICAL", "12 SINGLE_PORTED_DEVICE_WHERE_ONLY_IO_MODULE_2_PRESENT CRITICAL",
          "13 REDUNDANT_IO_MODULES_NOT_CABLED_FOR_GOOD_FAULT_TOLERANCE WARNING",
          "14 IO_MODULES_HAVE_MULTIPLE_PATHS_TO_CONTROLLER WARNING", "15 BOX_FAILURE_DUE_TO_PRIMARY_IO_MODULE CRITICAL"}},
        {false, 0x0001, {"0 EXTERNAL_CONNECTOR_IS_USED"}},
        {false, 0x0002, {"1 INTERNAL_CONNECTOR_IS_USED"}},
        {false, 0x0F00, {}},
        {false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        change(c.sas, {{BP::wConnectionFlags.offset, c.flags}});
        const Lines lines = decode();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("STRUCTURE NAME=SENSE_BUS_PARAMETERS SIZE=1536", lines[0]);
        EXPECT_EQ(c.bits, children(lines, "wConnectionFlags", kFlag));
    }
}

TEST_F(BusParametersDecoder, MoreConnectionFlagsAlwaysNameTheNumbering) {
    const struct {
        std::uint8_t flags;
        Lines bits;
    } cases[] = {
        {0x00, {"2 USING_ID_NUMBERING"}},
        {0x04, {"2 USING_BAY_NUMBERING"}},
        {0x20, {"2 USING_ID_NUMBERING", "5 BLINK_NOT_SUPPORTED INFORMATIONAL"}},
        {0xFB,
         {"0 RUNNING_IN_LVD_MODE", "1 DAUGHTERCARD_ATTACHED", "2 USING_ID_NUMBERING", "3 UNSUPPORTED_FLASH_ROM CRITICAL",
          "4 U160_DISABLED CRITICAL", "5 BLINK_NOT_SUPPORTED INFORMATIONAL", "6 INCORRECT_CABLING CRITICAL",
          "7 BOX_SUPPORTS_IO_MODULE_REDUNDANCY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // The word at 264 carries byte 265 in its second byte.
        change(false, {{264, static_cast<std::uint32_t>(c.flags) << 8}});
        EXPECT_EQ(c.bits, children(decode(), "bMoreConnectionFlags", kFlag));
    }
}

TEST_F(BusParametersDecoder, SepAndExpanderListsNameTheirDevicesAndTypes) {
    change(false, {});
    const Lines lines = decode();
    EXPECT_EQ(Lines({"0 DEVICE_NUMBER=200", "1 DEVICE_NUMBER=201"}), children(lines, "wSEPDeviceNumbers", "-"));
    EXPECT_EQ(Lines({"0 DEVICE_NUMBER=210"}), children(lines, "wExpanderDeviceNumbers", "-"));
    EXPECT_EQ(Lines({"0 DIRECT_SGPIO", "1 DIRECT_I2C"}), children(lines, "bSEPDeviceTypes", "ATTR_VALUE_SEP_TYPE_"));
    // No failure: neither map is flagged.
    EXPECT_EQ(std::string::npos, head(lines, "bIOModuleFailureMap").find("STATUS="));
    EXPECT_EQ(std::string::npos, head(lines, "bRedundantPathFailureMap").find("STATUS="));
}

TEST_F(BusParametersDecoder, CountsAboveTheListsReadOnInsideThePayload) {
    // 20 processors and no expander: entries 16 to 19 come from the bytes after each list.
    change(false, {{BP::bSEPCount.offset, 20}, {BP::bExpanderCount.offset - 3, 0}, {341 + 32, 0x0302}, {325 + 16, 0x04}});
    const Lines lines = decode();
    const Lines numbers = children(lines, "wSEPDeviceNumbers", "-");
    ASSERT_EQ(20u, numbers.size());
    EXPECT_EQ("16 DEVICE_NUMBER=770", numbers[16]);
    const Lines types = children(lines, "bSEPDeviceTypes", "ATTR_VALUE_SEP_TYPE_");
    ASSERT_EQ(20u, types.size());
    EXPECT_EQ("16 DIRECT_I2C", types[16]);
    EXPECT_EQ("17 SIMPLE", types[17]);
    EXPECT_TRUE(children(lines, "wExpanderDeviceNumbers", "-").empty());
}

TEST_F(BusParametersDecoder, FailureMapsAndZonedBays) {
    // bIOModuleFailureMap at 422 set, bRedundantPathFailureMap at 424 clear;
    // bays 0 and 9 zoned, and a bit in byte 16 that only the value text shows.
    change(false, {{420, 0x00010000}, {450, 0x00000201}, {466, 0x01}});
    const Lines lines = decode();
    EXPECT_NE(std::string::npos, head(lines, "bIOModuleFailureMap").find("STATUS=ATTR_VALUE_STATUS_CRITICAL"));
    EXPECT_EQ(std::string::npos, head(lines, "bRedundantPathFailureMap").find("STATUS="));
    const Lines bays = children(lines, "pbZonedInEnclosureBayMap", "ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_");
    ASSERT_EQ(128u, bays.size());
    EXPECT_EQ("0 TRUE", bays[0]);
    EXPECT_EQ("1 FALSE", bays[1]);
    EXPECT_EQ("9 TRUE", bays[9]);
    EXPECT_EQ("127 FALSE", bays[127]);
}

TEST_F(BusParametersDecoder, TheModulesAreaIsReadOnlyWhollyInsideThePayload) {
    const Lines fans = {"0 OK", "1 FAILED"};
    // Two fans (00h, 06h) and no power supply at 1000.
    change(false, {{BP::wOffsetToElementTypeModules.offset, 1000}, {1000, 0x0002}, {1016, 0x0600}});
    Lines lines = decode();
    EXPECT_EQ("  MEMBER NAME=pbModuleCount OFFSET=1000 SIZE=16 TYPE=BYTE [] "
              "VALUE=0x02 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00",
              head(lines, "pbModuleCount"));
    const Lines counts = DiagnosticReads::memberLines(lines, "pbModuleCount");
    ASSERT_EQ(3u, counts.size());
    EXPECT_EQ("INDEX META_VALUE=(FAN_MODULE_COUNT,2) VALUE=0", counts[1]);
    EXPECT_EQ("INDEX META_VALUE=(POWER_SUPPLY_MODULE_COUNT,0) VALUE=1", counts[2]);
    EXPECT_EQ(fans, children(lines, "pbFanModuleStatus", "ATTR_VALUE_FAN_MODULE_STATUS_"));
    EXPECT_EQ("  MEMBER NAME=pbPowerSupplyModuleStatus OFFSET=1018 SIZE=0 TYPE=BYTE [] VALUE=",
              head(lines, "pbPowerSupplyModuleStatus"));
    EXPECT_TRUE(children(lines, "pbPowerSupplyModuleStatus", "-").empty());

    // One fan of FFh, then four power supplies.
    change(false, {{BP::wOffsetToElementTypeModules.offset, 1000}, {1000, 0x0401}, {1016, 0x030201FF}, {1020, 0x00}});
    lines = decode();
    EXPECT_EQ(Lines({"0 MISSING"}), children(lines, "pbFanModuleStatus", "ATTR_VALUE_FAN_MODULE_STATUS_"));
    EXPECT_EQ(Lines({"0 DEGRADED", "1 FAILED", "2 MISSING", "3 OK"}),
              children(lines, "pbPowerSupplyModuleStatus", "ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_"));

    const struct {
        std::uint32_t offset;
        std::uint32_t counts;
    } hostile[] = {
        {0, 0x0202},          // no area
        {1536, 0x0000},       // at the structure's total length
        {1524, 0x0000},       // counts run past the payload
        {1510, 0xFFFF},       // 255 fans and 255 supplies past the payload
    };
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.offset);
        std::vector<Sim::RecordWord> words = {{BP::wOffsetToElementTypeModules.offset, h.offset}};
        if (h.offset + 4 <= 1536) words.push_back({h.offset, h.counts});
        change(false, words);
        lines = decode();
        EXPECT_EQ("", head(lines, "pbModuleCount"));
        EXPECT_EQ("", head(lines, "pbFanModuleStatus"));
        EXPECT_EQ("", head(lines, "pbPowerSupplyModuleStatus"));
    }
    // The last area that fits: sixteen count bytes and two states at the end.
    change(false, {{BP::wOffsetToElementTypeModules.offset, 1518}, {1518, 0x0101}});
    lines = decode();
    EXPECT_EQ(Lines({"0 OK"}), children(lines, "pbFanModuleStatus", "ATTR_VALUE_FAN_MODULE_STATUS_"));
    EXPECT_EQ(Lines({"0 OK"}), children(lines, "pbPowerSupplyModuleStatus", "ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_"));
}

TEST_F(BusParametersDecoder, ExtendedMapsOnlyBeyond128UnitsAndInsideThePayload) {
    change(false, {{BP::wOffsetToExtendedInstalledDriveMap.offset, 1400u | (1450u << 16)}, {1416, 0x04}});
    EXPECT_EQ("", head(decode(128), "bExtendedInstalledDriveMap"));

    Lines lines = decode(256);
    EXPECT_NE(std::string::npos, head(lines, "bExtendedInstalledDriveMap").find("OFFSET=1400 SIZE=256 TYPE=BYTE []"));
    EXPECT_EQ(Lines({"130 DEVICE_NUMBER=130"}), children(lines, "bExtendedInstalledDriveMap", "-"));
    EXPECT_NE(std::string::npos, head(lines, "bExtendedBusMap").find("OFFSET=1450 SIZE=256"));
    EXPECT_TRUE(children(lines, "bExtendedBusMap", "-").empty());

    // 130 units: 17 bytes, bits up to 135 examined.
    change(false, {{BP::wOffsetToExtendedInstalledDriveMap.offset, 1400u | (1519u << 16)}, {1416, 0x80}});
    lines = decode(130);
    EXPECT_NE(std::string::npos, head(lines, "bExtendedInstalledDriveMap").find("SIZE=136"));
    EXPECT_EQ(Lines({"135 DEVICE_NUMBER=135"}), children(lines, "bExtendedInstalledDriveMap", "-"));
    // The bus map's 17 bytes end exactly at the payload's end.
    EXPECT_NE(std::string::npos, head(lines, "bExtendedBusMap").find("OFFSET=1519 SIZE=136"));

    // Offsets that would read past the payload leave the map out; offset 0 reads the start.
    change(false, {{BP::wOffsetToExtendedInstalledDriveMap.offset, 1520u | (0xFFFFu << 16)}});
    lines = decode(256);
    EXPECT_EQ("", head(lines, "bExtendedInstalledDriveMap"));
    EXPECT_EQ("", head(lines, "bExtendedBusMap"));
    change(false, {{BP::wOffsetToExtendedInstalledDriveMap.offset, 0}});
    EXPECT_NE(std::string::npos, head(decode(256), "bExtendedInstalledDriveMap").find("OFFSET=0 SIZE=256"));
}

TEST_F(BusParametersDecoder, AFailedSenseLeavesItsStatusesAndNothingOfThePayload) {
    change(false, {}, {0x65});
    const Lines lines = decode();
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("STRUCTURE NAME=SENSE_BUS_PARAMETERS", lines[0]);
    // A failed identify only takes the controller for one without SAS.
    change(true, {{BP::wConnectionFlags.offset, 0x8000}}, {0x11});
    EXPECT_EQ(Lines({"15 CONNECTION_ERROR CRITICAL"}), children(decode(), "wConnectionFlags", kFlag));
}

TEST_F(BusParametersDecoder, EachCallAppendsItsOwnStructure) {
    change(false, {});
    Operations::ReadDeviceDiagnosticInfo reader;
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("ROOT");
    BMICDevice& bmic = dynamic_cast<BMICDevice&>(*box);
    reader.GetSenseBusParameters(bmic, parent, 0, 0);
    reader.GetSenseBusParameters(bmic, parent, 0, 0);
    std::size_t structures = 0;
    for (const std::string& line : DiagnosticTree::Lines(parent))
        structures += line.compare(0, 11, "  STRUCTURE") == 0 ? 1 : 0;
    EXPECT_EQ(2u, structures);
}

} // namespace
