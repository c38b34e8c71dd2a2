// The views of "show" chosen by the first parameter, and the create
// command's routing, on the default simulated host.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Checks how the console routes "show" and "create" by the first parameter after the command word,
// and which targets each route accepts. Tables of cases pair a command line with its complete
// output and exit code, and a loop runs each one without options, on the default host with
// controllers in slots 0 and 3. The strings shared by several cases are kept here, and a case adds
// the blank lines and error frame that its view prints around them.
const std::string kNoOutOfBand =
    "\nError: Out-of-band message interface switching is not supported on this\n       controller.\n\n";
// Neither summary line carries a blank line before it, because the views differ there: "outofband"
// prints one ahead of each controller, "cacheerrorhandling" prints none.
const std::string kSlot0 = "Dravin in Slot 0 (Embedded)               (sn: VK8I00A1B2C3  )\n";
const std::string kSlot3 = "Dravin in Slot 3                          (sn: VK16E0D4E5F6  )\n";
const std::string kExpecting = "Expecting \"type=logicaldrive\" | \"type=ldcache\" | \"type=arrayr0\"";

// Filled by position, so the order of the fields matters to each table below. The last word of a
// case also serves as its label when a check fails.
struct Case {
    std::vector<std::string> words;
    std::string out;
    int exitCode;
};

TEST_F(Console, ShowViewsByTheirFirstParameter) {
    // An unsupported feature can end in two ways. For "cacheerrorhandling" it is reported as plain
    // information and the exit code stays 0; for "outofband" it is an error with exit code 1, yet
    // the second controller is still visited after the first one's error. Views meant for
    // controllers refuse a drive target, each with its own wording.
    const Case cases[] = {
        {{"ctrl", "all", "show", "status"},
         "\nDravin in Slot 0 (Embedded)\n   Controller Status: OK\n\nDravin in Slot 3\n   Controller Status: OK\n\n\n", 0},
        {{"ctrl", "all", "show", "status=x"}, "\nError: Invalid parameters. status \n\n", 1},
        {{"ctrl", "slot=0", "pd", "all", "show", "status", "drivetype=sas"},
         "\n   physicaldrive 1I:1:1 (port 1I:box 1:bay 1, 600 GB): OK\n"
         "   physicaldrive 1I:1:2 (port 1I:box 1:bay 2, 600 GB): OK\n\n",
         0},
        {{"ctrl", "slot=0", "ld", "1", "show", "config"},
         "\nError: The target must be a controller when using the \"config\" parameter.\n\n", 1},
        {{"ctrl", "slot=0", "pd", "all", "show", "expanderminimumscanduration"},
         "\nError: The specified target must be a controller.\n\n", 1},
        {{"ctrl", "all", "show", "cacheerrorhandling"},
         kSlot0 + "    D-Cache Error Handling not supported\n    I-Cache Error Handling not supported\n" + kSlot3 +
             "    D-Cache Error Handling not supported\n    I-Cache Error Handling not supported\n",
         0},
        {{"ctrl", "slot=0", "pd", "all", "show", "cacheerrorhandling"}, "\nError: No Controller selected.\n\n", 1},
        {{"ctrl", "all", "show", "outofband"},
         "\n" + kSlot0 + kNoOutOfBand + "\n" + kSlot3 + kNoOutOfBand, 1},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.words);
        EXPECT_EQ(r.out, c.out) << c.words.back();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.words.back();
    }
}

// A parameter that no view takes would otherwise end the command with no
// output and exit 0, as if it had shown something: it is reported as
// extraneous and fails the command, also after "detail".
TEST_F(Console, ShowWithAParameterNoViewTakesFailsInsteadOfSucceedingSilently) {
    // The echo is not the line as typed: "ctrl" is written out as "controller" and values are put
    // in quotes, while the bare word "all" stays unquoted. The error names the parameter alone,
    // without its value.
    const Case cases[] = {
        {{"ctrl", "all", "show", "raid=5"},
         "\nCommand Line Entered: \n   controller all show raid=\"5\"\n\nError: \"raid\"  See help for usage.\n\n", 1},
        {{"ctrl", "slot=0", "show", "detail", "raid=5"},
         "\nCommand Line Entered: \n   controller slot=\"0\" show detail raid=\"5\"\n\nError: \"raid\"  See help "
         "for usage.\n\n",
         1},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.words);
        EXPECT_EQ(r.out, c.out) << c.words.back();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.words.back();
    }
}

TEST_F(Console, ConfigurationListingInDetailEitherOrder) {
    const Outcome listing = run({"ctrl", "all", "show", "config", "detail"});
    // Each controller's listing under its summary: its enclosures, each
    // array with its logical drives and then its data drives, and the drives
    // outside arrays after the arrays.
    const Outcome config = run({"ctrl", "all", "show", "config"});
    EXPECT_EQ(config.exitCode, 0);
    EXPECT_EQ(config.out, kDefaultSlot0Config + kDefaultSlot0Sep + kDefaultSlot3Config);
    // Equality only shows that both orders agree, which they would also do if both left the detail
    // out. The two searches that follow make sure the long form of each controller is really
    // there.
    EXPECT_EQ(listing.out, run({"ctrl", "all", "show", "detail", "config"}).out);
    EXPECT_NE(listing.out.find("\nDravin in Slot 0 (Embedded)\n   Bus Interface: PCI\n"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("\nDravin in Slot 3\n   Bus Interface: PCI\n"), std::string::npos) << listing.out;
    EXPECT_EQ(listing.exitCode, 0);
}

TEST_F(Console, CreateIsRoutedByTheFirstParameter) {
    // Asking with "type=?" prints the choices bare and succeeds; a wrong type puts the same text
    // in an error and fails. "raid=5" ahead of a valid "type=ld" is refused in the same way, so
    // the type has to come first. With the type in place the size is examined: it takes digits
    // only, and the message quotes "10GB" in lower case.
    const Case cases[] = {
        {{"ctrl", "slot=0", "create", "type=?"}, kExpecting + "\n", 0},
        {{"ctrl", "slot=0", "create", "type=foo"}, "\nError: " + kExpecting + "\n\n", 1},
        {{"ctrl", "slot=0", "create", "raid=5", "type=ld"}, "\nError: " + kExpecting + "\n\n", 1},
        {{"ctrl", "slot=0", "create", "type=ld", "size=10GB"},
         "\nError: Syntax error at \"10gb\", expecting numeric characters (implied size is\n       MB).\n\n", 1},
        {{"ctrl", "slot=0", "pd", "all", "create", "type=ld"},
         "\nError: The specified target must either be a controller or an array.\n\n", 1},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.words);
        EXPECT_EQ(r.out, c.out) << c.words.back();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.words.back();
    }
}

} // namespace
