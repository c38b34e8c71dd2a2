// The modify command's keyword table: its row count, the order of the
// comparisons and the keywords sharing handlers, held by a digest.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/commands/StorageCLI.h"

namespace {

// FNV-1a over the keywords, each closed by a newline.
unsigned long long digest(const std::vector<std::string>& names) {
    unsigned long long hash = 1469598103934665603ull;
    for (const std::string& name : names)
        for (char c : name + "\n") {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    return hash;
}

TEST(ModifyKeywordTable, NinetyOneKeywordsInTheOrderTheyAreCompared) {
    const std::vector<std::string> names = StorageCLI::modifyKeywords();
    ASSERT_EQ(91u, names.size());
    EXPECT_EQ("drives", names.front());
    EXPECT_EQ("size", names[35]);
    EXPECT_EQ("newarray", names[46]);
    EXPECT_EQ("ssdpathora", names[53]);
    EXPECT_EQ("ssdiobypass", names[54]);
    EXPECT_EQ("expanderminimumscanduration", names.back());
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end())) << "a keyword twice";
    EXPECT_EQ(0x79a2a6399441187full, digest(names));
}

} // namespace
