#include "command/InterfaceCommandMod.h"
#include "command/payload/StructureRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The registered layouts of a run of consecutive structures, one line per
// structure ("NAME size") and one per member ("  name offset size type").
std::string layoutText(const StructureRegistry& r, unsigned int first, unsigned int last) {
    std::string text;
    for (unsigned int s = first; s <= last && s < r.structureInstanceCount; ++s) {
        text += std::string(r.structureInstances[s].name) + " " + std::to_string(r.structureInstances[s].size) + "\n";
        for (unsigned int i = 0; i < r.memberInstanceCount; ++i) {
            const MemberInstance& m = r.memberInstances[i];
            if (m.structureIndex != s)
                continue;
            text += std::string("  ") + m.name + " " + std::to_string(m.offset) + " " + std::to_string(m.size) + " " +
                    m.type + "\n";
        }
    }
    return text;
}

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ULL;
    }
    return h;
}

} // namespace

// Every name, offset, size and stored type of these structures, and their
// order, against fixed digests of the expected layouts: a renamed member (typos
// included), a moved offset, a changed size or type, or a structure out of
// place changes the digest.  On a mismatch the registered text is printed for
// comparison.
TEST(PayloadCatalogueLayout, RegisteredLayoutsMatchTheirFixedDigests) {
    Interface::CommandMod::InitializeModule(false);
    const StructureRegistry& r = structureRegistry();
    struct Group {
        const char* topic;
        const char* first;
        const char* last;
        unsigned int structures;
        unsigned int members;
        std::uint64_t digest;
    } groups[] = {
        {"placeholders, drive erase and drive monitoring", "NO_PAYLOAD", "MIRROR_DRIVE_PAIR_INFO", 13, 177,
         0x0394F4B671FB0B73ULL},
        {"data buffers, flash images and deferred drive updates", "READ_WRITE_BUFFER",
         "FLASH_DRIVE_TRIVEX_CARRIER_PAYLOAD", 16, 83, 0xA865433A5C2BD423ULL},
        {"controller maintenance and surface analysis", "INJECT_FAULT", "SURFACE_DELAY", 11, 106,
         0x68B64EE42F3D3D01ULL},
        {"controller identity and parameters", "IDENTIFY_CONTROLLER", "TRANSFER_DATA", 3, 189, 0x425D13F81DD00534ULL},
        {"controller cache and SSD caching", "CACHE_CONFIG_STATUS", "LU_CACHE_RAM_INFO", 5, 125, 0x750349633583F2CCULL},
        {"sensors and management interfaces", "SENSOR_INFO", "OOB_MESSAGE_INTERFACE", 5, 25, 0xB05EF7DECB0DFAE4ULL},
        {"encryption commands", "ENCRYPTION_SET_MODE", "ENCRYPTION_ROLE_SERVICES", 26, 101, 0x0614E624E540AEDCULL},
        {"encryption roles and logical drives", "ENCRYPTION_ROLE_SERVICES_RESET", "LOGICAL_DRIVE_STATUS", 8, 190,
         0xECE375D68E4FC03CULL},
        {"physical drive identity, power and maintenance", "PHYSICAL_DRIVE_STATUS", "RESET_SCSI_DEVICE_OPERATION", 9,
         106, 0x903CE599D6D1A388ULL},
        {"ports, subsystem and enclosure parameters", "PHYSICAL_PORT_INFO", "EXTERNAL_BOX_PARAMETERS", 11, 166,
         0xD5D6010B8C07A9E6ULL},
        {"volume profiles, expansion ability and device inquiry", "VOLUME_PROFILE_DATA",
         "PASS_THROUGH_SPECIAL_INQUIRY", 7, 63, 0xBF79ACC8708D18E9ULL},
        {"events, local NVRAM and performance samples", "NOTIFY_ON_EVENT", "PMS_PHYSICAL_DATA", 9, 149,
         0x8A78E22C20A86FFFULL},
        {"drive data, firmware activation and backplane discovery", "MANUFACTURING_DATA", "REFRESH_SED_STATUS", 10, 28,
         0xE841A981BD3A955FULL},
        {"controller feature pages", "SENSE_FEATURE_STARTING_HEADER", "SENSE_FEATURE_PAGE_10_PLDM_SUB_PAGE_1", 27, 100,
         0xFD5EF260E84F06FEULL},
    };
    unsigned int previousLast = StructureRegistry::npos;
    for (const Group& g : groups) {
        SCOPED_TRACE(g.topic);
        const unsigned int first = r.findStructure(g.first);
        const unsigned int last = r.findStructure(g.last);
        ASSERT_NE(first, StructureRegistry::npos);
        ASSERT_NE(last, StructureRegistry::npos);
        EXPECT_EQ(last - first + 1, g.structures);
        if (previousLast != StructureRegistry::npos) {
            EXPECT_EQ(first, previousLast + 1) << "the groups follow one another";
        }
        previousLast = last;

        unsigned int members = 0;
        for (unsigned int i = 0; i < r.memberInstanceCount; ++i)
            if (r.memberInstances[i].structureIndex >= first && r.memberInstances[i].structureIndex <= last)
                ++members;
        EXPECT_EQ(members, g.members);

        const std::string text = layoutText(r, first, last);
        char digest[19];
        std::snprintf(digest, sizeof digest, "0x%016llX", static_cast<unsigned long long>(fnv1a(text)));
        char expected[19];
        std::snprintf(expected, sizeof expected, "0x%016llX", static_cast<unsigned long long>(g.digest));
        EXPECT_STREQ(digest, expected) << text;
    }
    EXPECT_EQ(previousLast + 1, r.structureInstanceCount) << "the feature pages close the catalogue";
}
