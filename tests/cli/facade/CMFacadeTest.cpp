// The console words of attribute names and values: the constant table, its
// exact-match rule, and the acceleration keyword that follows the brand.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "sim/scenario/Scenario.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
namespace AC = Interface::StorageMod::ArrayController;

// Checks the lookup that turns attribute names and values into console words. The shared table is
// included with a macro that turns each row into a check, then its keys are counted and digested
// to catch rows added, dropped or renamed. Names without a row come back unchanged, so a mistyped
// name shows up as itself and not as an error. This null device stands for having no controller to
// ask, which matters only to the acceleration keyword, whose word depends on the controller's
// vendor.
const DevicePtr kNoDevice;

std::string word(const std::string& name) { return CMFacade::attrNameToKeyword(kNoDevice, name); }

TEST(CMFacadeKeywords, TableHoldsTheRecordedRowsEachResolvingToItsWord) {
    std::vector<std::string> keys;
// The macro must be defined before the include, because the rows expand into statements inside
// this function. It is undefined afterwards so that the name is free for another expansion.
#define KEYWORD_ROW(key, text)          \
    keys.push_back(key);                \
    EXPECT_EQ(word(key), text) << key;
#include "cli/facade/KeywordTable.def"
#undef KEYWORD_ROW
    ASSERT_EQ(keys.size(), 182u);
    // A set drops repeated keys, so equal sizes prove that no key has two rows, where one word
    // would hide the other.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    // Sorting makes the digest independent of the row order, so rows may be moved freely. Adding
    // or renaming a key changes the digest and needs a new value here; a new row also needs a new
    // count.
    std::sort(keys.begin(), keys.end());
    std::string joined;
    for (std::size_t i = 0; i < keys.size(); ++i)
        joined += (i ? "\n" : "") + keys[i];
    EXPECT_EQ(Sim::Digest(joined), "2c055bb223961a27");
}

// Case, a trailing blank or a missing last letter each defeat the match. Several names may share
// one word, as the two cache ratio names do, so a word can't be turned back into its name.
TEST(CMFacadeKeywords, OnlyTheExactTextMatches) {
    const struct {
        const char* name;
        const char* word;
    } cases[] = {
        {"ATTR_NAME_RAID", "raid"},
        {"attr_name_raid", "attr_name_raid"},
        {"ATTR_NAME_RAID ", "ATTR_NAME_RAID "},
        {"ATTR_NAME_RAI", "ATTR_NAME_RAI"},
        {"", ""},
        {"raid", "raid"},
        {"ATTR_NAME_ARRAY_ACCELERATOR", "caching"},
        {"ATTR_VALUE_INTERFACE_NVME_SSD", "ss_nvme"},
        {"ATTR_VALUE_INTERFACE_SATA_SMR_DM", "SATA SMR-DM"},
        {"ATTR_VALUE_INTERFACE_SATA_SMR_DM_4K", "sata_smr_dm4k"},
        {"ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE", "unrestricted"},
        {"ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_UNKNOWN", "Unknown"},
        {"ATTR_VALUE_CACHE_WRITE_POLICY_UNKNOWN", "unknown"},
        {"ATTR_NAME_CACHE_RATIO", "cacheratio"},
        {"ATTR_NAME_CACHE_RATIO_READ_PERCENT", "cacheratio"},
        {"ATTR_NAME_POWER_MODE", "powermode"},
        {"ATTR_NAME_POWER_MODE_CONFIGURED", "powermode"},
        // Interface values without a word stay as they are.
        {"ATTR_VALUE_INTERFACE_SATA_UNKNOWN", "ATTR_VALUE_INTERFACE_SATA_UNKNOWN"},
        {"ATTR_VALUE_INTERFACE_PARALLEL", "ATTR_VALUE_INTERFACE_PARALLEL"},
        {"ATTR_VALUE_INTERFACE_SAS_LOGICAL", "ATTR_VALUE_INTERFACE_SAS_LOGICAL"},
        {"ATTR_VALUE_INTERFACE_SATA_LOGICAL_4K", "ATTR_VALUE_INTERFACE_SATA_LOGICAL_4K"},
        {"ATTR_VALUE_INTERFACE_NVME_UNKNOWN", "ATTR_VALUE_INTERFACE_NVME_UNKNOWN"},
        {"ATTR_VALUE_INTERFACE_EXPANDER", "ATTR_VALUE_INTERFACE_EXPANDER"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(word(c.name), c.word) << '"' << c.name << '"';
    // The length is given because the text holds a zero byte: 14 letters, the zero and an x make
    // 16. Built from a plain C string it would end at the zero and match the raid row, so this
    // proves that the whole string is compared.
    EXPECT_EQ(word(std::string("ATTR_NAME_RAID\0x", 16)), std::string("ATTR_NAME_RAID\0x", 16));
}

// Blanks and tabs around the vendor are ignored but case is not, so qrx gets the default word.
TEST(CMFacadeKeywords, AccelerationKeywordFollowsTheBrandOfTheController) {
    const struct {
        const char* vendor;
        const char* word;
    } cases[] = {
        {"QRX", "ssdpathora"},
        {"QR", "ssdpathora"},
        {"  QRX \t", "ssdpathora"},
        {"qrx", "ssdiobypass"},
        {"ZJM", "ssdiobypass"},
        {"", "ssdiobypass"},
    };
    for (const auto& c : cases) {
        DevicePtr board = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}, {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, c.vendor}}, root());
        // The keyword is asked for on a logical drive two levels below the controller, so the
        // vendor has to be found by going up the tree.
        DevicePtr logical = make(Types::LOGICAL_DRIVE, {}, make(Types::ARRAY, {}, board));
        EXPECT_EQ(CMFacade::attrNameToKeyword(logical, "ATTR_NAME_ACCELERATION_MODE"), c.word) << '"' << c.vendor << '"';
        // The brand changes nothing else.
        EXPECT_EQ(CMFacade::attrNameToKeyword(logical, "ATTR_NAME_RAID"), "raid");
    }
    // A missing vendor attribute and a null device both give the same word as an empty or unlisted
    // vendor.
    DevicePtr unbranded = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}}, root());
    EXPECT_EQ(CMFacade::attrNameToKeyword(unbranded, "ATTR_NAME_ACCELERATION_MODE"), "ssdiobypass");
    EXPECT_EQ(word("ATTR_NAME_ACCELERATION_MODE"), "ssdiobypass");
}

} // namespace
