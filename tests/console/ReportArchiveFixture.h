#ifndef VEK_TESTS_CONSOLE_REPORTARCHIVEFIXTURE_H
#define VEK_TESTS_CONSOLE_REPORTARCHIVEFIXTURE_H

// Runs the report actions on vekcli-sim and looks into the archives they
// write with the standard tools (unzip), in the test's private directory.

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/console/ConsoleFixture.h"
#include "tests/reports/FormTools.h"

namespace VEKTEST {

class DiagnosticReport : public Console {
protected:
    bool shell(const std::string& command, std::string& out) { return FormTools::capture(command, out); }
    std::vector<std::string> members(const std::string& archive) {
        std::string names;
        EXPECT_TRUE(shell("unzip -Z1 '" + archive + "'", names)) << archive;
        std::vector<std::string> list;
        std::istringstream lines(names);
        for (std::string line; std::getline(lines, line);)
            list.push_back(line);
        return list;
    }
    Outcome runIn(const std::vector<std::string>& args, const std::string& scenario) {
        Options options;
        options.scenario = scenario;
        return run(args, options);
    }
    bool exists(const std::string& path) {
        struct stat status;
        return ::lstat(path.c_str(), &status) == 0;
    }
};

} // namespace VEKTEST

#endif
