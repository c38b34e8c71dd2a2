#include <gtest/gtest.h>

#include <string>

#include "reports/library/ControllerList.h"

namespace {

using VEKSDL_PRIVATE::LoopControllerList;

TEST(ControllerList, LoopTakesEachIdOnceInListOrder) {
    const struct {
        const char* list;
        std::vector<std::string> visited;
    } kCases[] = {
        {"A", {"A"}},
        {"A,B", {"A", "B"}},
        {"A,,B", {"A", "", "B"}},
        {"A,B,", {"A", "B"}},
        {"", {}},
    };
    for (const auto& c : kCases) {
        Common::vector<std::string> got = VEKSDL_PRIVATE::splitControllerList(c.list);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.visited) << c.list;
    }
}

TEST(ControllerList, LoopLeavesTheListAtItsLastIdAndAfterATrailingComma) {
    bool more = true;
    std::string list = "A,", current;
    LoopControllerList(more, list, current);
    EXPECT_EQ(current, "A");
    EXPECT_FALSE(more);
    EXPECT_EQ(list, "A,");
    more = true;
    list = "B";
    LoopControllerList(more, list, current);
    EXPECT_EQ(current, "B");
    EXPECT_FALSE(more);
    EXPECT_EQ(list, "B");
}

TEST(ControllerList, JoinsWithCommasAndNoBlanks) {
    Common::vector<std::string> ids;
    EXPECT_EQ(VEKSDL_PRIVATE::joinControllerList(ids), "");
    ids.push_back("A");
    ids.push_back("B");
    EXPECT_EQ(VEKSDL_PRIVATE::joinControllerList(ids), "A,B");
}

TEST(ControllerList, AnIdIsLookedForAsAPlainSubstring) {
    const struct {
        const char* list;
        const char* id;
        bool held;
    } kCases[] = {
        {"A1,B2", "B2", true}, {"A1,B2", "1", true}, {"A1,B2", "1,B", true}, {"A1,B2", "C3", false},
        {"A1,B2", "", true},   {"", "", true},       {"", "A1", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(VEKSDL_PRIVATE::listHoldsId(c.list, c.id), c.held) << "'" << c.id << "' in '" << c.list << "'";
}

TEST(ControllerList, MemberNamePartsCannotLeaveTheFolder) {
    const struct {
        const char* text;
        const char* name;
    } kCases[] = {
        {"3", "3"}, {"../../etc", ".._.._etc"}, {"a\\b", "a_b"}, {"x\ty\n", "x\ty\n"}, {"SN 12  ", "SN 12  "},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(VEKSDL_PRIVATE::memberNamePart(c.text), c.name) << c.text;
}

} // namespace
