// Sub-targets below a controller on the simulated host of the targets
// scenario: what is selected runs its command, what is not found is
// refused with its text and exit code 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kTargets = std::string(VEK_SOURCE_DIR) + "/sim/scenarios/targets.json";

std::vector<std::string> words(const std::string &line) {
    std::vector<std::string> split;
    std::string::size_type at = 0;
    for (std::string::size_type blank; (blank = line.find(' ', at)) != std::string::npos; at = blank + 1)
        split.push_back(line.substr(at, blank - at));
    split.push_back(line.substr(at));
    return split;
}

TEST_F(Console, SubTargetsThatExistAreSelected) {
    Options options;
    options.scenario = kTargets;
    for (const char *line : {"ctrl slot=0 pd all show", "ctrl slot=0 enclosure 1I:1 show",
                             "ctrl slot=0 enclosure all show", "ctrl slot=0 enclosure serialnumber=bp0002 show",
                             "ctrl slot=0 ld 1 show", "ctrl slot=0 ld all show", "ctrl slot=0 sep all show",
                             "ctrl slot=0 sep 250 show", "ctrl slot=0 sep 2-51 show", "ctrl slot=0 td all show",
                             "ctrl slot=0 bp all show", "ctrl slot=0 port 2i show", "ctrl slot=0 port all show"}) {
        const Outcome r = run(words(line), options);
        EXPECT_EQ(r.out.find("Error:"), std::string::npos) << line << ":\n" << r.out;
        EXPECT_EQ(r.exitCode, 0) << line;
    }
}

// A serial number is found by any part of it; an empty one is part of
// every serial number, so it names the first enclosure that has one.
TEST_F(Console, EnclosureBySerialNumberPartAndEmptyValueTakesTheFirst) {
    Options options;
    options.scenario = kTargets;
    for (const char *line :
         {"ctrl slot=0 enclosure serialnumber= show", "ctrl slot=0 enclosure serialnumber=bp0001 show"}) {
        const Outcome r = run(words(line), options);
        EXPECT_NE(r.out.find("\n   Vektrix 8-Bay SFF Drive Backplane at Port 1I, Box 1, OK\n"), std::string::npos)
            << line << ":\n" << r.out;
        EXPECT_EQ(r.out.find("Port 2I"), std::string::npos) << line;
        EXPECT_EQ(r.out.find("Error:"), std::string::npos) << line;
        EXPECT_EQ(r.exitCode, 0) << line;
    }
}

// The synonym step lowers the line before the drive word reaches the
// selection; the not-found message still quotes the word with the letters
// the user typed, one-shot (whose arguments the console quotes) as at the
// prompt.
TEST_F(Console, DriveNotFoundQuotesTheWordAsTypedNotAsLoweredBySynonyms) {
    struct Row {
        const char *line;
        std::string quoted;
    } rows[] = {
        {"ctrl slot=0 pd 1I:1:9 show", "'1I:1:9'"},
        {"ctrl slot=0 pd 1i:1:9 show", "'1i:1:9'"},
        {"ctrl slot=0 pd Status=PredictiveFailure show", "'Status=PredictiveFailure'"},
        {"CTRL SLOT=0 PD 1I:1:1,1I:1:9 SHOW", "'1I:1:1,1I:1:9'"},
    };
    for (const Row &r : rows) {
        const std::string out =
            "\nError: The specified controller does not have any physical drives identified by\n       " + r.quoted +
            "\n\n";
        Options oneShot;
        oneShot.scenario = kTargets;
        const Outcome o = run(words(r.line), oneShot);
        EXPECT_EQ(o.out, out) << "one-shot: " << r.line;
        EXPECT_EQ(o.exitCode, 1) << "one-shot: " << r.line;

        Options prompt;
        prompt.scenario = kTargets;
        prompt.input = std::string(r.line) + "\n";
        const Outcome p = run({}, prompt);
        EXPECT_NE(p.out.find("exit\" to close the console.\n\n" + out), std::string::npos)
            << "prompt: " << r.line << ":\n" << p.out;
    }
    // A value the user quoted at the prompt is quoted without its quotes.
    Options quoted;
    quoted.scenario = kTargets;
    quoted.input = "ctrl slot=0 pd Status=\"PredictiveFailure\" show\n";
    EXPECT_NE(run({}, quoted).out.find("\n       'Status=PredictiveFailure'\n"), std::string::npos);
}

TEST_F(Console, SubTargetsNotFoundAreRefused) {
    Options options;
    options.scenario = kTargets;
    struct Row {
        const char *line;
        std::string out;
    } rows[] = {
        {"ctrl slot=0 ssdpd 1I:1:1,2E:1:9 show",
         "\nError: The specified controller does not have any SSD physical drives\n       identified by '1I:1:1,2E:1:9'\n\n"},
        {"ctrl slot=0 pd 1I:1:3-1I:1:1 show",
         "\nError: The following drive range must be specified in ascending order:\n       1I:1:3-1I:1:1\n\n"},
        {"ctrl slot=0 enclosure 1I:9 show",
         "\nError: The specified device does not have a Storage Enclosure identified by\n       \"1I:9\"\n\n"},
        {"ctrl slot=0 ld 3 show", "\nError: The specified device does not have a logicaldrive identified by \"3\"\n\n"},
        {"ctrl slot=0 ld 1,2 show", "\nError: Invalid parameters. \"logicaldrive 1,2\"\n\n"},
        {"ctrl slot=0 sep 9-99 show", "\nError: The specified device does not have a SEP identified by \"9-99\"\n\n"},
        {"ctrl slot=0 sep 0250 show", "\nError: The specified device does not have a SEP identified by \"0250\"\n\n"},
        {"ctrl slot=0 port 3i show",
         "\nError: The specified controller does not have any ports identified by '3i'\n\n"},
        {"ctrl slot=0 td 1 show",
         "\nError: <controller> td all show [detail] is currently the only syntax supported\n       for targeting "
         "tape drives.\n\n"},
        {"ctrl slot=0 bp 7 show", "\nError: The specified device does not have any backplanes.\n\n"},
        {"ctrl slot=0 pd status=bad show",
         "\nError: Invalid parameters. status=bad\n\n\nError: The specified controller does not have any physical "
         "drives identified by\n       'status=bad'\n\n"},
    };
    for (const Row &r : rows) {
        const Outcome o = run(words(r.line), options);
        EXPECT_EQ(o.out, r.out) << r.line;
        EXPECT_EQ(o.exitCode, 1) << r.line;
    }
}

} // namespace
