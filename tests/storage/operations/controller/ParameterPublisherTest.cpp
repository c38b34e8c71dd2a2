// The controller parameter publisher on fixture payloads: the port-mode scan
// (at most the eight entries each port list holds), the sanitize lock and the
// drive write-cache policies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/storage/operations/controller/ControllerInfoFixtures.h"

namespace {

using namespace Fixtures;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Payload::Layout::_SUBSYSTEM_PARAMETERS SP;

// Entry i of a list has its mode byte at list start + 32 * i + 9. The internal list ends where the
// external one begins: 708 + 32 * 8 = 964. A ninth internal entry would therefore be the first
// external one.
const std::size_t kInternalPorts = 708, kExternalPorts = 964, kPortEntry = 32, kModeByte = 9;

// The internal count is passed apart from the internal modes so that a case can claim more ports
// than it fills in, while the external count follows the size of its list. Neither list should
// hold more than eight modes, as a ninth internal mode would land in the external entries.
RACI::Subsystem Ports(unsigned int internalCount, const std::vector<unsigned char>& internal,
                      const std::vector<unsigned char>& external) {
    RACI::Subsystem s = RACI::Subsystem::Raw(2048);
    Payload::typed(s).set(SP::bInternalPortCount, internalCount);
    Payload::typed(s).set(SP::bExternalPortCount, external.size());
    // The second internal port, for example, has its mode written at 708 + 32 + 9 = 749.
    for (std::size_t i = 0; i < internal.size(); ++i)
        s.bytes()[kInternalPorts + kPortEntry * i + kModeByte] = internal[i];
    for (std::size_t i = 0; i < external.size(); ++i)
        s.bytes()[kExternalPorts + kPortEntry * i + kModeByte] = external[i];
    return s;
}

void give(Schema::ArrayController& c, const char* name, const std::string& value) {
    c.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// Only the parameter and subsystem payloads vary between the tests. The other arguments stay
// fixed, so a difference in the result comes from those two or from attributes given to the
// controller beforehand.
void publish(Schema::ArrayController& c, const RACI::Parameters& p, const RACI::Subsystem& s) {
    RACI::publishParameterInfo(c, Identify(), p, s, "", Pages({}), false);
}

TEST(ParameterPublisher, PortModeScan) {
    struct Case {
        const char* name;
        unsigned int internalCount;
        std::vector<unsigned char> internal, external;
        const char* match;
        const char* mode;
    };
    const std::vector<unsigned char> eightRaid(8, 0);
    // FFh entries take no part in the comparison: 0, 0, FFh still match, and a list of FFh alone
    // ends like an empty one, matching and MIXED. The two results are also separate: 0 then 3
    // breaks the match but leaves the mode at DRAVIN, while 0, 1 and an external 2 break the match
    // and give MIXED.
    const Case cases[] = {
        {"0 0 FF", 3, {0, 0, 0xFF}, {}, "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"},
        {"one HBA", 1, {1}, {}, "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
        {"0 then 1", 2, {0, 1}, {2}, "ATTR_VALUE_ALL_PORTS_MATCH_FALSE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
        {"none", 0, {}, {}, "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
        {"only FF", 2, {0xFF, 0xFF}, {}, "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
        {"0 then 3", 2, {0, 3}, {}, "ATTR_VALUE_ALL_PORTS_MATCH_FALSE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"},
        {"external after internal", 1, {0}, {0, 0xFF}, "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"},
        // A count above eight reads the eight entries only: the bytes after
        // them belong to the external list, here an HBA port not counted.
        {"count 9", 9, eightRaid, {}, "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"},
        {"count 200", 200, eightRaid, {}, "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"},
    };
    for (const Case& k : cases) {
        // Each case gets a new controller, so no attribute published for one case can satisfy the
        // next.
        auto c = Bare();
        give(*c, AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
        RACI::Subsystem s = Ports(k.internalCount, k.internal, k.external);
        // The byte set is 964 + 9 = 973, just where the mode of a ninth internal port would be
        // read. A scan that trusted the count would meet a 1 after eight zeros and report a
        // mismatch, not the expected match and DRAVIN.
        if (k.internalCount > 8)
            s.bytes()[kExternalPorts + kModeByte] = 1;   // external count stays 0
        publish(*c, RACI::Parameters::Raw(512), s);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_ALL_PORTS_MATCH), k.match) << k.name;
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_CONTROLLER_MODE), k.mode) << k.name;
    }
    // Without mixed-mode support the scan does not run.
    auto c = Bare();
    // The payload is that of the "one HBA" case, which does yield a mode, so the missing support
    // attribute alone accounts for the absence here.
    publish(*c, RACI::Parameters::Raw(512), Ports(1, {1}, {}));
    EXPECT_FALSE(c->hasAttribute(AC::ATTR_NAME_CONTROLLER_MODE));
}

TEST(ParameterPublisher, PostPromptAndSanitizeLock) {
    struct Case {
        std::uint8_t policy, prompt;
        const char* lock;
        const char* pending;
        bool changed;
    };
    // The changed flag follows the two hex digits of the policy, not the published names: 33h has
    // equal digits and is unchanged, whereas 30h is changed although both of its locks read NONE.
    // The prompts 0 and 255 are the ends of the byte's range.
    const Case cases[] = {{0x21, 0, "ATTR_VALUE_SANITIZE_LOCK_FREEZE", "ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE", true},
                          {0x33, 255, "ATTR_VALUE_SANITIZE_LOCK_NONE", "ATTR_VALUE_PENDING_SANITIZE_LOCK_NONE", false},
                          {0x30, 7, "ATTR_VALUE_SANITIZE_LOCK_NONE", "ATTR_VALUE_PENDING_SANITIZE_LOCK_NONE", true}};
    for (const Case& k : cases) {
        auto c = Bare();
        give(*c, AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE");
        RACI::Parameters p = RACI::Parameters::Raw(512);
        Payload::typed(p).set(CP::bSanitizePolicy, k.policy);
        Payload::typed(p).set(CP::bPOSTPromptTimeout, k.prompt);
        publish(*c, p, RACI::Subsystem::Raw(2048));
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_POST_PROMPT_TIMEOUT), std::to_string(k.prompt));
        // The policy is cast to int for the failure message because a stream would print a uint8_t
        // as a character.
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_SANITIZE_LOCK), k.lock) << int(k.policy);
        EXPECT_EQ(c->getValueFor(AC::ATTR_NAME_PENDING_SANITIZE_LOCK), k.pending) << int(k.policy);
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_CHANGED), k.changed) << int(k.policy);
    }
}

// Policy bytes 0Bh for SAS HDD and 3Ch for SATA SSD, on controllers with
// different port supports.
TEST(ParameterPublisher, DriveWriteCachePolicies) {
    // The tails in present and absent are completed with ATTR_NAME_DWC_POLICY_ when checked. A
    // tail left out of both lists is not checked at all.
    struct Case {
        const char* name;
        bool raid, mixed, hba, mixedModes, nvme;
        std::vector<std::pair<std::string, std::string>> present;   // name tail, value
        std::vector<std::string> absent;
    };
    // In the first case the three SAS HDD values all differ, so mixing up the configured,
    // unconfigured and HBA settings would show. The second has mixed and HBA port support but no
    // mixed-mode support, and expects none of the SAS HDD policies. The third has RAID alone, so
    // just the configured kind appears, NVMe included.
    const Case cases[] = {
        {"all", true, true, true, true, false,
         {{"SAS_HDD_CONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_UNCHANGED"},
          {"SAS_HDD_UNCONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DISABLE"},
          {"SAS_HDD_HBA", "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT"},
          {"SATA_SSD_CONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT"},
          {"SATA_SSD_UNCONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT"},
          {"SATA_SSD_HBA", "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT"}},
         {"NVME_HDD_CONFIGURED", "NVME_SSD_HBA"}},
        {"mixed without mixed modes", false, true, true, false, true,
         {}, {"SAS_HDD_CONFIGURED", "SAS_HDD_UNCONFIGURED", "SAS_HDD_HBA"}},
        {"raid with nvme", true, false, false, false, true,
         {{"NVME_SSD_CONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT"}}, {"SAS_HDD_UNCONFIGURED", "NVME_SSD_HBA"}},
    };
    for (const Case& k : cases) {
        auto c = Bare();
        give(*c, AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT, "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE");
        const std::pair<const char*, bool> flags[] = {{AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_RAID, k.raid},
                                                      {AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_MIXED, k.mixed},
                                                      {AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_HBA, k.hba},
                                                      {AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, k.mixedModes},
                                                      {AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION, k.nvme}};
        for (const auto& f : flags) {
            // The value is made from the attribute's own name: ATTR_NAME_HBA_MIXED_MODE_SUPPORTED
            // becomes ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED plus _TRUE or _FALSE. This works only
            // for names that start with ATTR_NAME_. A flag that is off is given as _FALSE, not
            // left out.
            const std::string stem = std::string("ATTR_VALUE_") + (f.first + std::string("ATTR_NAME_").size());
            give(*c, f.first, stem + (f.second ? "_TRUE" : "_FALSE"));
        }
        RACI::Parameters p = RACI::Parameters::Raw(512);
        Payload::typed(p).setAt(CP::bDriveWriteCachePolicy, 0, 0x0B);
        Payload::typed(p).setAt(CP::bDriveWriteCachePolicy, 3, 0x3C);
        publish(*c, p, RACI::Subsystem::Raw(2048));
        // Unconfigured support needs both flags: the second case has mixed ports without mixed
        // modes and must not report it. SAS support is expected in every case, even where no SAS
        // HDD policy is published.
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED), k.mixed && k.mixedModes) << k.name;
        EXPECT_EQ(c->hasAttributeAndIsTrue(AC::ATTR_NAME_DWC_POLICY_SUPPORTS_NVME), k.nvme) << k.name;
        EXPECT_TRUE(c->hasAttributeAndIsTrue(AC::ATTR_NAME_DWC_POLICY_SUPPORTS_SAS)) << k.name;
        for (const auto& e : k.present)
            EXPECT_EQ(c->getValueFor("ATTR_NAME_DWC_POLICY_" + e.first), e.second) << k.name << " " << e.first;
        for (const std::string& tail : k.absent)
            EXPECT_FALSE(c->hasAttribute("ATTR_NAME_DWC_POLICY_" + tail)) << k.name << " " << tail;
    }
}

} // namespace
