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

TEST_F(Console, SubTargetsNotFoundAreRefused) {
    Options options;
    options.scenario = kTargets;
    struct Row {
        const char *line;
        std::string out;
    } rows[] = {
        // The drive word is quoted as typed.
        {"ctrl slot=0 pd 1I:1:9 show",
         "\nError: The specified controller does not have any physical drives identified by\n       '1I:1:9'\n\n"},
        {"ctrl slot=0 pd 1i:1:9 show",
         "\nError: The specified controller does not have any physical drives identified by\n       '1i:1:9'\n\n"},
        {"ctrl slot=0 ssdpd 1I:1:1,2E:1:9 show",
         "\nError: The specified controller does not have any SSD physical drives\n       identified by '1I:1:1,2E:1:9'\n\n"},
        {"ctrl slot=0 pd 1I:1:3-1I:1:1 show",
         "\nError: The following drive range must be specified in ascending order:\n       1I:1:3-1I:1:1\n\n"},
        {"ctrl slot=0 enclosure 1I:9 show",
         "\nError: The specified device does not have a Storage Enclosure identified by\n       \"1I:9\"\n\n"},
        {"ctrl slot=0 enclosure serialnumber= show",
         "\nError: The specified device does not have a Storage Enclosure identified by\n       \"SERIALNUMBER=\"\n\n"},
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
