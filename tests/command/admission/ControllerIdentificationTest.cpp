#include <gtest/gtest.h>

#include <set>
#include <string>

#include "command/admission/AdmissionCapabilityMask.h"
#include "command/admission/ControllerAdmission.h"
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "foundation/Zip.h"

typedef Operations::ControllerAdmission Admission;

namespace {

std::string dec(unsigned int value) { return std::to_string(value); }

const std::string MDL = "ATTR_VALUE_CONTROLLER_NAME_MDL";
const std::string FAMILY = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_";
const std::string OEM = "ATTR_VALUE_CONTROLLER_OEM_ID_";
const char* const GENERIC = "ATTR_VALUE_CONTROLLER_NAME_GENERIC";

struct GenericSupport {
    explicit GenericSupport(bool on) { Interface::StorageMod::AdmissionCapabilityMask::m_EnableGenericControllerSupport = on; }
    ~GenericSupport() { Interface::StorageMod::AdmissionCapabilityMask::m_EnableGenericControllerSupport = false; }
};

// Level-8 lines of the debug log while the object lives.
struct DiscoveryLog {
    DiscoveryLog() : buffer(new Common::OutputStreamToBuffer()) {
        Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::LevelDiscovery, buffer);
    }
    ~DiscoveryLog() { Common::DebugLogger::UnRegisterAllDebugOutputStreams(); }
    std::string text() const { return buffer->c_str(); }
    Common::shared_ptr<Common::OutputStreamToBuffer> buffer;
};

// Forgets the older controllers' maps, as at process start.
void forgetLegacyMaps() {
    Admission::s_ControllerIDToName.clear();
    Admission::s_ControllerNameToFamily.clear();
    Admission::s_ControllerNameToOEMID.clear();
}

} // namespace

TEST(ControllerIdentification, TableAndOlderControllerData) {
    std::string keys;
    std::set<std::string> names;
    unsigned int rows = 0, wildcards = 0;
    std::set<unsigned long long> ids;
    for (const Admission::sControllerMap* row = Admission::staticControllerMap; row->vendorID != 0; ++row, ++rows) {
        keys += (rows ? "\n" : "") + std::string(row->controllerName);
        names.insert(row->controllerName);
        wildcards += row->anySubsystemDevice != 0;
        ids.insert((unsigned long long)row->vendorID << 48 | (unsigned long long)row->deviceID << 32 |
                   (unsigned int)row->subsystemVendorID << 16 | row->subsystemDeviceID);
        EXPECT_EQ(7, row->reserved);
        EXPECT_TRUE(*row->firmwareFamily && *row->oemID) << row->controllerName;
    }
    EXPECT_EQ(220u, rows);
    const Admission::sControllerMap& end = Admission::staticControllerMap[rows];
    EXPECT_TRUE(end.vendorID == 0 && end.reserved == 0 && std::string(end.controllerName).empty());
    EXPECT_EQ(214u, names.size());
    EXPECT_EQ(212u, ids.size()); // eight id sets twice
    EXPECT_EQ(1u, wildcards);
    EXPECT_EQ(0xB01A7F53u, Common::Compression::GenerateChecksum(reinterpret_cast<unsigned char*>(&keys[0]), keys.size()));

    forgetLegacyMaps();
    Admission::controllerIDTostring("", "");
    EXPECT_EQ(124u, Admission::s_ControllerIDToName.size());
    EXPECT_EQ(110u, Admission::s_ControllerNameToOEMID.size());
    EXPECT_EQ(111u, Admission::s_ControllerNameToFamily.size());
}

TEST(ControllerIdentification, NamesFromIds) {
    const std::string board8i = dec(0xFE577A01u);
    struct Case {
        const char* what;
        std::string subsystem, pci;
        bool generic;
        std::string name;
        bool logged;
    } cases[] = {
        {"table row", dec(0xFE580101u), board8i, false, MDL + "120", false},
        {"second board", dec(0xFE580102u), board8i, false, MDL + "126", false},
        {"wildcard row, any subsystem device", dec(0xFE5A4321u), dec(0xFE577A06u), false, MDL + "296", false},
        {"wildcard row keeps its subsystem vendor", dec(0xFE5B4321u), dec(0xFE577A06u), false, "", false},
        {"doubled model, first ids", dec(0xFE580120u), board8i, false, MDL + "118", false},
        {"doubled model, second ids", dec(0xFE580176u), dec(0xFE577A11u), false, MDL + "118", false},
        {"ids twice: the earlier row answers", dec(0xFE580155u), dec(0xFE577A03u), false, MDL + "099", false},
        {"leading zeros match the table", "0" + dec(0xFE580101u), "00" + board8i, false, MDL + "120", false},
        {"plus sign and blanks match the table", " +" + dec(0xFE580101u), "\t" + board8i, false, MDL + "120", false},
        {"older controller by subsystem id alone", dec(0xFE574001u), "0", false, MDL + "001", true},
        {"later older entry replaces the name", dec(0xFE575001u), "12", false, MDL + "031", true},
        {"both sources, table ids match", dec(0xFE580113u), dec(0xFE577A03u), false, MDL + "080", false},
        {"both sources, other PCI id", dec(0xFE580113u), dec(0xFE577A09u), false, MDL + "080", true},
        {"leading zero never matches an older entry", "0" + dec(0xFE574001u), "0", false, "", false},
        {"unknown, generic off", dec(0xFE58FFFFu), board8i, false, "", false},
        {"unknown, generic on", dec(0xFE58FFFFu), board8i, true, GENERIC, false},
        {"empty subsystem id never matches a row", "", board8i, false, "", false},
        {"empty subsystem id, generic on", "", board8i, true, GENERIC, false},
        {"both empty once the maps exist", "", "", true, "", false},
    };
    Admission::controllerIDTostring("", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenericSupport generic(c.generic);
        DiscoveryLog log;
        EXPECT_EQ(c.name, Admission::controllerIDTostring(c.subsystem, c.pci));
        EXPECT_EQ(c.logged, log.text().find("not found in static table.") != std::string::npos) << log.text();
    }
    DiscoveryLog log;
    Admission::controllerIDTostring(dec(0xFE574001u), dec(0xFE577A09u));
    EXPECT_NE(std::string::npos, log.text().find("Controller (" + MDL +
                                                 "001) with DeviceID/SSdeviceID: 0xfe577a09/0xfe574001 not found in static table."));

    // Before the maps exist, two empty texts build them and answer as for an unknown adapter.
    forgetLegacyMaps();
    GenericSupport generic(true);
    EXPECT_EQ(GENERIC, Admission::controllerIDTostring("", ""));
    EXPECT_FALSE(Admission::s_ControllerIDToName.empty());
}

TEST(ControllerIdentification, FamilyAndOemOfNames) {
    struct Case {
        std::string name, family, oem;
    } cases[] = {
        {MDL + "120", FAMILY + "TEVRIN", OEM + "QRX"},
        {MDL + "126", FAMILY + "SORVANI", OEM + "QRX"},
        {"ATTR_NAME_CONTROLLER_NAME_TEVRIN_HD_FVB", FAMILY + "TEVRIN", OEM + "QRX"},
        {MDL + "265", FAMILY + "JUVREL", OEM + "P07"}, // its ids are an earlier row's
        {MDL + "296", FAMILY + "OEM1", OEM + "OEM1"},
        {MDL + "093", FAMILY + "CRANETH", OEM + "ARDIVO"}, // the table answers over the older entry
        {MDL + "001", FAMILY + "SAS", OEM + "QRX"},
        {MDL + "084", FAMILY + "CRANETH", OEM + "QRX"},
        {GENERIC, FAMILY + "UNKNOWN", OEM + "PQN"},
        {MDL + "104", FAMILY + "TEVRIN", OEM + "PQN"},
        {MDL + "262", FAMILY + "UNKNOWN", OEM + "PQN"},
        {"attr_value_controller_name_mdl120", FAMILY + "UNKNOWN", OEM + "PQN"},
        {MDL + "120 ", FAMILY + "UNKNOWN", OEM + "PQN"},
        {"", FAMILY + "UNKNOWN", OEM + "PQN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.family, Admission::controllerNameToFamilyString(c.name));
        EXPECT_EQ(c.oem, Admission::controllerNameToOEMIDString(c.name));
    }

    // An older controller's OEM id is known only once an id or family lookup built the maps.
    forgetLegacyMaps();
    EXPECT_EQ(OEM + "PQN", Admission::controllerNameToOEMIDString(MDL + "006"));
    EXPECT_EQ(FAMILY + "ZJM_QUELLOR", Admission::controllerNameToFamilyString(MDL + "006"));
    EXPECT_EQ(OEM + "QUASK", Admission::controllerNameToOEMIDString(MDL + "006"));

    std::string family = "untouched";
    EXPECT_FALSE(Admission::searchStaticTableForFamily(MDL + "006", family));
    EXPECT_FALSE(Admission::searchStaticTableForFamily("", family));
    EXPECT_EQ("untouched", family);
    std::string name = "untouched";
    EXPECT_FALSE(Admission::searchStaticTableForName(dec(0xFE574001u), "0", name));
    EXPECT_EQ("untouched", name);
}

TEST(ControllerIdentification, DriverAndNodeTests) {
    Interface::SysMod::Discovery::EnStorageAdapterType kinds[] = {
        Interface::SysMod::Discovery::EnStorageAdapterType(0), Interface::SysMod::Discovery::EnStorageAdapterType(2),
        Interface::SysMod::Discovery::EnStorageAdapterType(3)};
    struct Case {
        std::string name;
        bool mismatchOnKind2, refusedOnBsg;
    } cases[] = {
        {MDL + "120", true, false},       // TEVRIN
        {MDL + "104", true, false},       // TEVRIN by its own rule
        {MDL + "126", false, true},       // SORVANI
        {MDL + "999", false, true},       // unknown family
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Interface::SysMod::Discovery::EnStorageAdapterType& kind : kinds)
            EXPECT_EQ(c.mismatchOnKind2 && static_cast<int>(kind) == 2,
                      Admission::isControllerDriverMismatch(c.name, kind));
        EXPECT_EQ(c.refusedOnBsg, Admission::isControllerNodeDisallowedBSG(c.name, "/dev/bsg/0:0:0:0"));
        EXPECT_FALSE(Admission::isControllerNodeDisallowedBSG(c.name, "/dev/qrdv0"));
    }
}
