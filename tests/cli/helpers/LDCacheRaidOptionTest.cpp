// The caching volume's RAID helpers: the listing printed for "?" or an
// unknown level, and the offered capability walk whose default marker
// applies to the line written after it.

#include <gtest/gtest.h>

#include <string>

#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;

typedef Common::map<std::string, std::string> TextMap;

class LDCacheRaidOption : public FacadeTest {};

TEST_F(LDCacheRaidOption, TheListingIsPrintedForAQueryOrALevelNotFound) {
    struct Case {
        std::string value;
        bool found;
        std::string printed;
    } cases[] = {
        {"?", true, "header\n"},
        {"ATTR_VALUE_RAID_1", false, "header\nATTR_VALUE_RAID_1 (default value)\n"},
        {"ATTR_VALUE_RAID_1", true, ""},
    };
    for (Case& c : cases) {
        StorageUTILS utils(printer, false);
        TextMap options;
        options.insert(TextMap::value_type("ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_1 (default value)"));
        options.insert(TextMap::value_type("ATTR_VALUE_RAID_5", "ATTR_VALUE_RAID_5"));
        std::string header = "header";
        std::string key = c.value;
        const std::size_t before = printed().size();
        EXPECT_EQ(utils.ShowLDCacheRaidOption(c.value, c.found, header, key, options), !c.printed.empty()) << c.value;
        EXPECT_EQ(printed().substr(before), c.printed) << c.value;
    }
}

TEST_F(LDCacheRaidOption, TheDefaultMarkerMarksTheLineWrittenAfterIt) {
    CapabilityPtr root = capRoot();
    CapabilityPtr levels = add(root, classOf("ATTR_NAME_RAID"));
    add(levels, instance("ATTR_VALUE_RAID_1", true));
    add(levels, instance("ATTR_VALUE_RAID_5"));
    Core::Capability::ChildIterator position = root->beginChild();
    StorageUTILS utils(printer, false);
    TextMap listings;
    // The marker stands before the value on an instance, so "default"
    // resolves to the marked level.
    std::string value = "default";
    EXPECT_TRUE(utils.GetLDCacheRaidCapabilityInfo(position, "ATTR_NAME_RAID", value, "raid", listings));
    EXPECT_EQ(value, "ATTR_VALUE_RAID_1");
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings.begin()->second, "\n\t1 (default value)\n\t5");

    std::string missing = "ATTR_VALUE_RAID_6";
    TextMap none;
    EXPECT_FALSE(utils.GetLDCacheRaidCapabilityInfo(position, "ATTR_NAME_RAID", missing, "raid", none));
}

} // namespace
