// The console-value translation table: its rows, exact whole-text lookups
// and values that pass through.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "sim/scenario/Scenario.h"

namespace {

// Checks the translation of words typed at the console into the values used for configuration. The
// same row table is expanded twice with different macros, first to compare each row with the
// lookup and then to show that a second translation has no effect. A lookup needs both the
// attribute and the whole console text; when no row fits, the text itself is returned, so the
// caller gets no sign that a word was not recognised.
TEST(ConfigModTable, EveryRowTranslatesAndTheTableHoldsItsCounts) {
    std::vector<std::string> keys;
    std::set<std::string> attributes;
// The key joins attribute and console word because a word may appear under several attributes with
// different values. The translated value is not part of the key, so the digest below does not
// cover it; only the comparison in each row does.
#define CONFIG_MOD_ROW(attribute, console, value)                          \
    keys.push_back(std::string(attribute) + "=" + console);                \
    attributes.insert(attribute);                                          \
    EXPECT_EQ(CMFacade::toConfigMod(attribute, console), value) << attribute << " " << console;
#include "cli/facade/ConfigModTable.def"
#undef CONFIG_MOD_ROW
    EXPECT_EQ(keys.size(), 221u);
    EXPECT_EQ(attributes.size(), 66u);
    // A repeated pair would shrink the set and fail here, since one pair can have only one
    // translation.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    std::string joined;
    // Going through a set gives sorted keys, so moving rows in the table leaves the digest
    // unchanged. New or renamed rows need the digest updated, and new ones the row count too.
    for (const std::string& key : std::set<std::string>(keys.begin(), keys.end()))
        joined += key + "\n";
    EXPECT_EQ(Sim::Digest(joined), "9df97e33dd91008c");
}

// Only listed spellings match: zar and ZAR have rows, but Zar passes through, as does a text with
// a blank at either end. The attribute decides the meaning, so high becomes a high rebuild
// priority under one name and the middle latency setting under another.
TEST(ConfigModTable, WholeTextsOnlyAndPassThrough) {
    const struct {
        const char* attribute;
        const char* console;
        const char* value;
    } cases[] = {
        {"ATTR_NAME_RAID", "1+0", "ATTR_VALUE_RAID_10"},
        {"ATTR_NAME_RAID", "1triple", "ATTR_VALUE_RAID_1ZUR"},
        {"ATTR_NAME_RAID", "zar", "ATTR_VALUE_RAID_6"},
        {"ATTR_NAME_RAID", "ZAR", "ATTR_VALUE_RAID_6"},
        {"ATTR_NAME_RAID", "Zar", "Zar"},
        {"ATTR_NAME_RAID", "1+0 ", "1+0 "},
        {"ATTR_NAME_RAID", " 5", " 5"},
        {"ATTR_NAME_STRIPE_SIZE_KB", "64", "64"},
        {"ATTR_NAME_STRIPE_SIZE_KB", "48", "48"},
        {"ATTR_NAME_STRIPE_SIZE_KB", "default", "default"},
        {"ATTR_NAME_REBUILD_PRIORITY", "high", "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
        {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "high", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50"},
        {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "disable", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT"},
        {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED", "unchanged", "ATTR_VALUE_ACTION_UNCHANGED"},
        {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED", "unchanged", "unchanged"},
        {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA", "unchanged", "unchanged"},
        {"ATTR_NAME_PORT_PHY_LIMIT", "1.50gbps", "ATTR_VALUE_PORT_PHY_LIMIT_1GB"},
        {"ATTR_NAME_PORT_PHY_LIMIT", "1.5gbps", "1.5gbps"},
        {"ATTR_NAME_INTERFACE", "nvme", "ATTR_VALUE_INTERFACE_NVME_SSD"},
        {"ATTR_NAME_INTERFACE", "SAS", "SAS"},
        {"ATTR_NAME_ENCRYPTION_FWLOCK_ACTION", "on", "ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK"},
        {"ATTR_NAME_TARGET_COUNT", "?", "?"},
        {"ATTR_NAME_RAID", "", ""},
        {"", "1+0", "1+0"},
        {"attr_name_raid", "1+0", "1+0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMFacade::toConfigMod(c.attribute, c.console), c.value) << c.attribute << " \"" << c.console << '"';
}

// Values that are already translated must survive another pass, so code may translate without
// knowing whether it was done before. For example, nvme becomes ATTR_VALUE_INTERFACE_NVME_SSD, and
// that text must then come back unchanged. A row whose console word equals another row's result
// for the same attribute, but translates to something else, would break this.
TEST(ConfigModTable, TranslatingTwiceChangesNothingMore) {
// This body differs from the earlier one under the same name, which is allowed only because the
// first macro was undefined after use.
#define CONFIG_MOD_ROW(attribute, console, value)                                          \
    EXPECT_EQ(CMFacade::toConfigMod(attribute, CMFacade::toConfigMod(attribute, console)), \
              CMFacade::toConfigMod(attribute, console)) << attribute << " " << console;
#include "cli/facade/ConfigModTable.def"
#undef CONFIG_MOD_ROW
}

} // namespace
