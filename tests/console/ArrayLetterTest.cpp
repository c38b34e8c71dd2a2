// Arrays named by the letter the array read gives them, in either case;
// a letter past the controller's arrays is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Shows an array of the controller in slot 0 by upper-case and lower-case letter and compares the
// complete output and exit code, 0 when found and 1 when refused.
TEST_F(Console, ArraysAreNamedByTheirLetters) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int exitCode;
    };
    // Shared by the first two cases: the heading prints "A" even when "a" was typed.
    const std::string arrayA = "\n\nDravin in Slot 0 (Embedded)\n   Array: A\n      Interface Type: SAS\n"
                               "      Unused Space: 120 MB (0.01%)\n      Used Space: 1.09 TB (99.99%)\n"
                               "      Status: OK\n      Array Type: Data \n      I/O Bypass: disable\n\n\n";
    const Case cases[] = {
        {{"ctrl", "slot=0", "array", "A", "show"}, arrayA, 0},
        {{"ctrl", "slot=0", "array", "a", "show"}, arrayA, 0},
        {{"ctrl", "slot=0", "array", "B", "show"},
         "\nError: Controller identified by \"slot=0\" does not have an array identified by\n       \"B\".\n\n", 1},
    };
    // args[3] is the letter as typed, which tells the cases apart in a failure message.
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.out, c.out) << c.args[3];
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[3];
    }
}

} // namespace
