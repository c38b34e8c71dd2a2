#include "command/InterfaceCommandMod.h"
#include "command/payload/Catalogue.h"
#include "command/payload/Layout.h"
#include "command/payload/StructureRegistry.h"
#include "command/payload/View.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

const StructureRegistry& started() {
    Interface::CommandMod::InitializeModule(false);
    return structureRegistry();
}

unsigned int membersOf(const StructureRegistry& r, unsigned int index) {
    unsigned int n = 0;
    for (unsigned int i = 0; i < r.memberInstanceCount; ++i)
        if (r.memberInstances[i].structureIndex == index)
            ++n;
    return n;
}

std::unique_ptr<StructureRegistry> emptyRegistry() {
    // Value-initialised: zeroed tables, both counts 0.
    return std::unique_ptr<StructureRegistry>(new StructureRegistry());
}

} // namespace

TEST(PayloadRegistry, StartUpRegistersTheWholeCatalogueOnce) {
    const StructureRegistry& r = started();
    EXPECT_EQ(r.structureInstanceCount, 160u);
    EXPECT_EQ(r.memberInstanceCount, 1608u);
    EXPECT_FALSE(Interface::CommandMod::profilingEnabled());

    Interface::CommandMod::InitializeModule(true);
    EXPECT_EQ(r.structureInstanceCount, 160u);
    EXPECT_EQ(r.memberInstanceCount, 1608u);
    EXPECT_FALSE(Interface::CommandMod::profilingEnabled());

    // A view registers nothing further once the module has started.
    Payload::View view("NO_PAYLOAD", static_cast<const void*>(nullptr), 0);
    EXPECT_EQ(r.structureInstanceCount, 160u);
    EXPECT_EQ(r.memberInstanceCount, 1608u);
}

TEST(PayloadRegistry, EveryStructureHasItsStatedSizeAndMemberCount) {
    const StructureRegistry& r = started();
    unsigned int structures = 0;
    for (unsigned int i = 0; i < Payload::catalogueLength(); ++i) {
        const Payload::CatalogueEntry& e = Payload::catalogue()[i];
        if (e.member != nullptr)
            continue;
        SCOPED_TRACE(e.structure);
        const unsigned int index = r.findStructure(e.structure);
        ASSERT_EQ(index, structures) << "registered out of order or twice";
        EXPECT_EQ(r.structureInstances[index].size, e.size);
        EXPECT_EQ(membersOf(r, index), e.count);
        ++structures;
    }
    EXPECT_EQ(structures, 160u);
}

// Members ascend, do not overlap and lie inside their structure; nested
// structures are registered before their users and fill whole elements;
// stored types carry no "DV_".
TEST(PayloadRegistry, LayoutsAreConsistent) {
    const StructureRegistry& r = started();
    const std::set<std::string> base = {"BYTE", "WORD", "DWORD", "QWORD", "RESERVED", "char"};
    std::set<std::string> unregistered;
    for (unsigned int s = 0; s < r.structureInstanceCount; ++s) {
        SCOPED_TRACE(r.structureInstances[s].name);
        unsigned int end = 0;
        for (unsigned int i = 0; i < r.memberInstanceCount; ++i) {
            const MemberInstance& m = r.memberInstances[i];
            if (m.structureIndex != s)
                continue;
            SCOPED_TRACE(m.name);
            EXPECT_GE(m.offset, end);
            EXPECT_LE(m.offset + m.size, r.structureInstances[s].size);
            end = m.offset + m.size;
            EXPECT_NE(std::strncmp(m.type, "DV_", 3), 0);
            const std::string type = Payload::baseType(m.type);
            if (base.count(type))
                continue;
            const unsigned int nested = r.findStructure(type.c_str());
            if (nested == StructureRegistry::npos) {
                unregistered.insert(m.type);
                continue;
            }
            EXPECT_LT(nested, s);
            ASSERT_GT(r.structureInstances[nested].size, 0u);
            EXPECT_EQ(m.size % r.structureInstances[nested].size, 0u);
        }
    }
    EXPECT_EQ(unregistered, (std::set<std::string>{"SCSI_DEVICE_INFO", "portName []", "activeLongPortName []"}));
}

TEST(PayloadRegistry, KnownLayouts) {
    const StructureRegistry& r = started();
    struct Case {
        const char* structure;
        const char* member;
        unsigned int offset;
        unsigned int size;
        const char* type;
    } cases[] = {
        {"NO_PAYLOAD", "EMPTY", 0, 512, "BYTE []"},
        {"DUMMY_PAYLOAD", "EMPTY", 0, 512, "BYTE []"},
        {"CHAR_PAYLOAD", "sDatax", 0, 512, "char []"},
        {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "PhysicalDriveErrorLogEntries", 8, 400,
         "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"},
        {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "PhysicalDriveErrorLogEntries", 8, 1280,
         "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"},
        {"TRAMON_DDFF_FIXED", "DDFFHeader", 0, 48, "DDFF_HEADER"},
        {"TRAMON_DDFF_FIXED", "DDFFRequest", 92, 112, "DDFF_REQUEST"},
        {"SURFACE_STATUS", "reserved1", 1448, 5720, "RESERVED []"},
        {"IDENTIFY_CONTROLLER", "dwConfigurationSignature", 1, 4, "DWORD"},
        {"IDENTIFY_CONTROLLER", "dwDrivePresentMap", 18, 4, "DWORD"},
        {"SUBSYSTEM_PARAMETERS", "internalPortInfo", 496, 96, "PHYSICAL_PORT_INFO []"},
        {"SENSE_BUS_PARAMETERS", "boxInquiryData", 0, 36, "BOX_INQUIRY_DATA"},
        {"SENSE_BUS_PARAMETERS", "dwInstalledDriveMap", 37, 4, "DWORD"},
        {"SENSE_BUS_PARAMETERS", "alarmData", 107, 21, "ALARM_STRUCTURE"},
        {"SENSE_BUS_PARAMETERS", "quibelBackplaneInfo", 1190, 20, "QUIBEL_BACKPLANE_INFO"},
        {"SENSE_BUS_PARAMETERS", "ubmBackplaneInfo", 1276, 72, "UBM_BACKPLANE_INFO"},
        {"SENSE_BUS_PARAMETERS", "bMultiPathPort", 426, 16, "portName []"},
        {"VOLUME_PROFILE_DATA_TOTAL", "volumeProfileData", 0, 24360, "VOLUME_PROFILE_DATA []"},
        {"PEXMOR_LOCAL_NVRAM", "ErrorLog", 138, 192, "LOCAL_NVRAM_ERROR []"},
        {"PEXMOR_LOCAL_NVRAM", "wChecksum", 1022, 2, "WORD"},
        {"GRULVEN_LOCAL_NVRAM", "wChecksum2", 8190, 2, "WORD"},
        {"BP_DISCOVERY_PROTOCOL_DATA", "sConnectorStructure", 2, 96, "CONNECTOR_STRUCTURE []"},
        {"SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_4_ID_CONTROLLER", "bFlags1", 4, 4, "DWORD"},
        {"SENSE_FEATURE_PAGE_10_PLDM_SUB_PAGE_1", "qwFlags", 5, 8, "QWORD"},
        {"SCSI_STANDARD_INQUIRY_DATA", "deviceInfo", 0, 8, "SCSI_DEVICE_INFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.structure) + "." + c.member);
        const unsigned int s = r.findStructure(c.structure);
        ASSERT_NE(s, StructureRegistry::npos);
        const MemberInstance* m = r.findMember(s, c.member);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->offset, c.offset);
        EXPECT_EQ(m->size, c.size);
        EXPECT_STREQ(m->type, c.type);
    }

    struct Size {
        const char* structure;
        unsigned int size;
    } sizes[] = {{"TRAMON_DDFF_FIXED", 204},     {"SENSE_DEFERRED_UPDATE_STATUS", 156},
                 {"DDFF_CTRL_INST", 40},         {"DDFF_SCSI_INST", 40},
                 {"VOLUME_PROFILE_DATA", 1740},  {"PHYSICAL_PORT_INFO", 12},
                 {"GRULVEN_LOCAL_NVRAM", 8192},  {"PEXMOR_LOCAL_NVRAM", 1024}};
    for (const Size& c : sizes)
        EXPECT_EQ(r.structureInstances[r.findStructure(c.structure)].size, c.size) << c.structure;

    // The feature-page reply sits between page E sub-pages 2 and 3.
    const unsigned int reply = r.findStructure("SENSE_FEATURE");
    EXPECT_EQ(r.findStructure("SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_2_PERFORM_DEVICE_MGMT"), reply - 1);
    EXPECT_EQ(r.findStructure("SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_3_OOB_COMMAND"), reply + 1);

    // One control word per statistic, in the same order, then 42 reserved bytes.
    const unsigned int stats = r.findStructure("SENSE_MNP_STATISTICS");
    const unsigned int control = r.findStructure("MNP_PARAMETER_CONTROL");
    unsigned int words = 0;
    for (unsigned int i = 0; i < r.memberInstanceCount; ++i) {
        const MemberInstance& m = r.memberInstances[i];
        if (m.structureIndex == control && std::strcmp(m.type, "WORD") == 0) {
            EXPECT_EQ(m.offset, 2 * words);
            ++words;
        }
    }
    EXPECT_EQ(words, membersOf(r, stats) - 1);
    const MemberInstance* tail = r.findMember(control, "reserved");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->size, 42u);
}

// The compile-time layouts and the registry come from one table; the
// registry goes through registration (prefix stripping, name copies).
TEST(PayloadRegistry, CompileTimeLayoutsMatchTheRegistry) {
    const StructureRegistry& r = started();
    unsigned int checked = 0;
    auto check = [&](const char* structure, unsigned int structureSize, const char* member, unsigned int offset,
                     unsigned int size, const char* type) {
        const unsigned int s = r.findStructure(structure);
        ASSERT_NE(s, StructureRegistry::npos) << structure;
        EXPECT_EQ(r.structureInstances[s].size, structureSize) << structure;
        const MemberInstance* m = r.findMember(s, member);
        ASSERT_NE(m, nullptr) << structure << "." << member;
        EXPECT_EQ(m->offset, offset) << structure << "." << member;
        EXPECT_EQ(m->size, size) << structure << "." << member;
        const char* stored = std::strncmp(type, "DV_", 3) == 0 ? type + 3 : type;
        EXPECT_STREQ(m->type, stored) << structure << "." << member;
        ++checked;
    };
#define PAYLOAD_STRUCTURE(S, SIZE, COUNT)
#define PAYLOAD_FIELD(S, M)                                                                                    \
    check(Payload::Layout::_##S::structureName, Payload::Layout::_##S::structureSize, Payload::Layout::_##S::M.name, \
          Payload::Layout::_##S::M.offset, Payload::Layout::_##S::M.size, Payload::Layout::_##S::M.type);
#define PAYLOAD_MEMBER(S, M, OFFSET, SIZE, KIND, TYPE) PAYLOAD_FIELD(S, M)
#define PAYLOAD_NESTED(S, M, OFFSET, SIZE, NESTED, TYPE) PAYLOAD_FIELD(S, M)
#define PAYLOAD_OPAQUE(S, M, OFFSET, SIZE, TYPE) PAYLOAD_FIELD(S, M)
#define PAYLOAD_END(S)
#include "command/payload/Catalogue.def"
#undef PAYLOAD_STRUCTURE
#undef PAYLOAD_FIELD
#undef PAYLOAD_MEMBER
#undef PAYLOAD_NESTED
#undef PAYLOAD_OPAQUE
#undef PAYLOAD_END
    EXPECT_EQ(checked, 1608u);
}

TEST(PayloadRegistry, StoredTypeDropsTheRegistrationPrefixOnly) {
    auto r = emptyRegistry();
    r->AddStructure("S");
    const char* types[][2] = {{"DV_WORD []", "WORD []"},     {"DV_BYTE", "BYTE"},
                              {"DV_RESERVED []", "RESERVED []"}, {"char []", "char []"},
                              {"DDFF_HEADER", "DDFF_HEADER"}, {"XDV_BYTE", "XDV_BYTE"}};
    unsigned int offset = 0;
    for (auto& t : types) {
        const std::string name = std::string("m") + std::to_string(offset);
        r->AddStructureMember("S", name.c_str(), offset, 1, t[0]);
        const MemberInstance* m = r->findMember(0, name.c_str());
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->type, t[1]) << t[0];
        ++offset;
    }
}

TEST(PayloadRegistry, NamesAreCutTo63Characters) {
    auto r = emptyRegistry();
    const std::string longName(70, 'S');
    r->AddStructure(longName.c_str());
    EXPECT_EQ(std::strlen(r->structureInstances[0].name), 63u);
    EXPECT_EQ(r->findStructure(longName.c_str()), StructureRegistry::npos);
    EXPECT_EQ(r->findStructure(longName.substr(0, 63).c_str()), 0u);
    EXPECT_EQ(r->findStructure(longName.substr(0, 62).c_str()), StructureRegistry::npos);

    const std::string shortName = longName.substr(0, 63);
    const std::string longMember(80, 'm');
    const std::string longType(90, 't');
    r->AddStructureMember(shortName.c_str(), longMember.c_str(), 0, 4, longType.c_str());
    ASSERT_EQ(r->memberInstanceCount, 1u);
    EXPECT_EQ(std::string(r->memberInstances[0].name), longMember.substr(0, 63));
    EXPECT_EQ(std::string(r->memberInstances[0].type), longType.substr(0, 63));
    EXPECT_EQ(r->findMember(0, longMember.c_str()), nullptr);
    EXPECT_NE(r->findMember(0, longMember.substr(0, 63).c_str()), nullptr);
}

TEST(PayloadRegistry, UnknownAndDuplicateStructures) {
    auto r = emptyRegistry();
    r->AddStructureMember("NEVER_ADDED", "m", 0, 1, "DV_BYTE");
    r->SetStructureSize("NEVER_ADDED", 8);
    EXPECT_EQ(r->memberInstanceCount, 0u);
    EXPECT_EQ(r->structureInstanceCount, 0u);

    r->AddStructure("TWICE");
    r->AddStructure("TWICE");
    r->AddStructure("UNSIZED");
    r->AddStructureMember("TWICE", "m", 0, 2, "DV_WORD");
    r->SetStructureSize("TWICE", 2);
    ASSERT_EQ(r->structureInstanceCount, 3u);
    EXPECT_EQ(r->structureInstances[0].size, 2u);
    EXPECT_EQ(r->structureInstances[1].size, 0u);
    EXPECT_EQ(r->structureInstances[2].size, 0u);
    EXPECT_EQ(membersOf(*r, 0), 1u);
    EXPECT_EQ(membersOf(*r, 1), 0u);
}

TEST(PayloadRegistry, FullTablesIgnoreFurtherEntries) {
    auto r = emptyRegistry();
    for (unsigned int i = 0; i < StructureRegistry::maxStructures + 3; ++i)
        r->AddStructure(("S" + std::to_string(i)).c_str());
    EXPECT_EQ(r->structureInstanceCount, StructureRegistry::maxStructures);
    EXPECT_EQ(r->findStructure("S256"), StructureRegistry::npos);
    for (unsigned int i = 0; i < StructureRegistry::maxMembers + 3; ++i)
        r->AddStructureMember("S0", ("m" + std::to_string(i)).c_str(), i, 1, "DV_BYTE");
    EXPECT_EQ(r->memberInstanceCount, StructureRegistry::maxMembers);
    EXPECT_EQ(r->findMember(0, "m2560"), nullptr);
    EXPECT_NE(r->findMember(0, "m2559"), nullptr);
}
