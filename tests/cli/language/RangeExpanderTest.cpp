// Drive lists: ranges, clamping, carries, dual-path pairs and refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/console/CError.h"
#include "cli/language/CRangeExpander.h"
#include "foundation/OutputStream.h"

namespace {

// Carries no surrounding line breaks, because the rows look for this text inside the output
// instead of comparing the whole of it.
std::string error(const std::string& message) { return "Error: " + message; }

// The printed text with the error reporter's line wraps undone.
std::string unwrapped(const std::string& text) {
    std::string flat = text;
    // A wrap is a line break plus seven blanks, the width of "Error: ", so 8 characters shrink to
    // one blank. The replacement holds no line break, so the loop ends.
    for (std::string::size_type at; (at = flat.find("\n       ")) != std::string::npos;)
        flat.replace(at, 8, " ");
    return flat;
}

// The names from first to last of one port and box, each tagged.
std::string bays(const std::string& prefix, int first, int last) {
    std::string text;
    // Both ends are included, and a first above last gives an empty text. The comma goes in front
    // of a name once there is text before it.
    for (int bay = first; bay <= last; ++bay)
        text += (text.empty() ? "" : ",") + prefix + std::to_string(bay) + "*";
    return text;
}

// The error code is global, so it is zeroed on both sides of a test to keep one test's refusal out
// of the next.
class RangeExpansion : public ::testing::Test {
protected:
    void SetUp() override { CError::m_nErrorCode = 0; }
    void TearDown() override { CError::m_nErrorCode = 0; }

    // Clears output, error code and pairs first, so that afterwards they describe this call alone.
    // With tag set, names produced by a range get a "*", while names typed singly stay bare.
    std::string expand(const std::string& list, bool tag = true) {
        out.Clear();
        CError::m_nErrorCode = 0;
        dualPaths.clear();
        return CRangeExpander::expandDriveNumbers(list, dualPaths, printer, tag);
    }

    // Declared before the printer, which holds its address, so it is built first and destroyed
    // last.
    Common::OutputStreamToBuffer out;
    CLIPrinter printer{&out};
    CRangeExpander::DualPaths dualPaths;
};

// The rows fix limits of 8 for boxes and 70 for bays. A step past bay 70 goes to bay 0 of the next
// box: 1I:1:69 to 1I:2:1 gives bays 69 and 70, then 0 and 1 of box 2. One bad range empties the
// whole result, even when a valid name stands before it.
TEST_F(RangeExpansion, ListsAndRefusals) {
    const std::string syntax = "Invalid physical drive syntax: ";
    const std::string ascending = "The following drive range must be specified in ascending order: ";
    struct Row {
        const char* list;
        bool tag;
        std::string result;
        std::string printed;  // part of the error printed, empty when none
    } rows[] = {
        {"1i:1:1-1i:1:3", true, "1I:1:1*,1I:1:2*,1I:1:3*", ""},
        {"1i:1:1-1i:1:3", false, "1I:1:1,1I:1:2,1I:1:3", ""},
        {"1I:1:1,1I:1:3-1I:1:4", true, "1I:1:1,1I:1:3*,1I:1:4*", ""},
        {"1:5-1:7", true, "1:5*,1:6*,1:7*", ""},
        {"1I:1:69-1I:2:1", true, "1I:1:69*,1I:1:70*,1I:2:0*,1I:2:1*", ""},
        {"1I:1:90-1I:2:1", true, "1I:1:70*,1I:2:0*,1I:2:1*", ""},
        // A bay is valued as an int: 2^32 + 69 is 69, below the limit, and kept as typed.
        {"1I:1:4294967365-1I:2:1", true, "1I:1:4294967365*,1I:1:70*,1I:2:0*,1I:2:1*", ""},
        {"1I:9:1-1I:9:3", true, "1I:8:70*", ""},
        {"1I::1-1I::2", true, "1I:0:1*,1I:0:2*", ""},
        {"1E:1:1-2I:1:1", true, "1E:1:1*", ""},
        {"1I:1:1-1:1:3", true, "1I:1:1*,1I:1:2*,1I:1:3*", ""},
        {"X1I:1:1-X1I:1:2", true, "X1I:1:1*,X1I:1:2*", ""},
        {"1I:1:1,1I:1:1-1I:1:2", true, "1I:1:1,1I:1:1*,1I:1:2*", ""},
        {"all", true, "all", ""},
        {"allunassigned", true, "allunassigned", ""},
        {"alldata", true, "alldata", ""},
        {"allspares", true, "allspares", ""},
        {"ALL", true, "ALL", ""},
        {"", true, "", ""},
        {"[1I:1:1,2I:1:1", true, "[1I:1:1,2I:1:1", ""},
        {"8I:1:1-1E:1:1", true, "", error(ascending + "8I:1:1-1E:1:1")},
        {"1I:1:3-1I:1:1", true, "", error(ascending + "1I:1:3-1I:1:1")},
        {"1:1:1-2:1:1", true, "", error("The beginning and ending number must be the same. ")},
        {"1I:1:1-1I:1:2-1I:1:3", true, "", error(syntax + "1I:1:1-1I:1:2-1I:1:3")},
        {"1I:1:1-1I:1", true, "", error(syntax + "1I:1:1-1I:1")},
        {"5-5", true, "", error(syntax + "5-5")},
        {"A1I2:1:1-A1I2:1:2", true, "", error(syntax + "A1I2:1:1-A1I2:1:2")},
        {"1I:1:2,1i:x:1-1i:x:2", true, "", error(syntax + "1I:X:1-1I:X:2")},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(expand(r.list, r.tag), r.result) << r.list;
        if (r.printed.empty()) {
            // An accepted list must leave both the output and the error code untouched.
            EXPECT_EQ(*out.buffer(), "") << r.list;
            EXPECT_EQ(CError::errorCode(), 0) << r.list;
        } else {
            EXPECT_NE(unwrapped(*out.buffer()).find(r.printed), std::string::npos) << r.list << ": " << *out.buffer();
            EXPECT_EQ(CError::errorCode(), 1) << r.list;
        }
    }
}

TEST_F(RangeExpansion, CarriesIntoBoxesAndPorts) {
    // Into the next port: box and bay restart at 0.
    std::string expected = "1I:8:70*," + bays("2I:0:", 0, 70) + ",2I:1:0*,2I:1:1*";
    // 1I:8:70 is the last place of its port, so the next name is 2I:0:0. That makes 1 + 71 + 2 =
    // 74 names.
    EXPECT_EQ(expand("1I:8:70-2I:1:1"), expected);
    // An E port never steps into the next: the range stops at the limits.
    std::string eRange = bays("1E:1:", 1, 70);
    for (int box = 2; box <= 8; ++box)
        eRange += "," + bays("1E:" + std::to_string(box) + ":", 0, 70);
    const std::string names = expand("1E:1:1-2E:1:1");
    EXPECT_EQ(names, eRange);
    // Box 1 starts at bay 1 and gives 70 names, boxes 2 to 8 start at bay 0 and give 71 each: 70 +
    // 7 * 71 = 567.
    EXPECT_EQ(std::count(names.begin(), names.end(), ',') + 1, 567);
}

// The first name of a bracket stays in the list and the second is filed under it. A bracket
// lacking either name leaves no pair.
TEST_F(RangeExpansion, DualPathPairs) {
    struct Row {
        const char* list;
        std::string result;
        std::vector<std::pair<std::string, std::string> > pairs;
    } rows[] = {
        {"[1I:1:1,2I:1:1],[1I:1:2,2I:1:2]", "1I:1:1,1I:1:2", {{"1I:1:1", "2I:1:1"}, {"1I:1:2", "2I:1:2"}}},
        {"1I:1:3,[1I:1:1,2I:1:1]", "1I:1:3,1I:1:1", {{"1I:1:1", "2I:1:1"}, {"1I:1:3", ""}}},
        {"[1I:1:10,2I:1:10],1I:1:1", "1I:1:10,1I:1:1", {{"1I:1:10", "2I:1:10"}}},
        {"[1i:1:1]", "1I:1:1", {}},
        {"[,2I:1:1],1I:1:4", "1I:1:4", {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(expand(r.list), r.result) << r.list;
        // Compared before the lookups, because [] on a standard map adds a missing key, and an
        // absent partner would read the same as an empty one.
        EXPECT_EQ(dualPaths.size(), r.pairs.size()) << r.list;
        for (const auto& pair : r.pairs)
            EXPECT_EQ(dualPaths[pair.first], pair.second) << r.list << " " << pair.first;
    }
}

TEST(RangeFields, ClampingAndPortValues) {
    std::vector<std::string> fields = {"1I", "9", "5"};
    // The fields are changed in place. Box 9 exceeds 8 and becomes 8, and the bay after it goes to
    // its limit of 70 although 5 was within range.
    EXPECT_TRUE(CRangeExpander::isValidDigitSyntax(fields, {"4", "8", "70"}));
    EXPECT_EQ(fields, (std::vector<std::string>{"1I", "8", "70"}));
    std::vector<std::string> one = {"5"};
    EXPECT_FALSE(CRangeExpander::isValidDigitSyntax(one, {"8", "70"}));
    // The E ports tried here, 1E and 4E, are valued 8 above their digit, but 5E keeps plain 5. 9I
    // and 1E therefore share the value 9, and a name without a digit gives 0.
    EXPECT_EQ(atoi_ex("1E"), 9);
    EXPECT_EQ(atoi_ex("4E"), 12);
    EXPECT_EQ(atoi_ex("9I"), 9);
    EXPECT_EQ(atoi_ex("5E"), 5);
    EXPECT_EQ(atoi_ex("X"), 0);
    EXPECT_TRUE(digit_compare("2I", "1E") == false);
    std::vector<std::string> last = {"4E", "1", "1"};
    // The last port has no successor name: its value counts on.
    EXPECT_TRUE(CRangeExpander::increment(last, {"20", "1", "1"}, {"20", "8", "70"}, 0));
    // increment() writes into the vector it is given, so the new port is read from there.
    EXPECT_EQ(last[0], "5");
}

} // namespace
