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

namespace VEKTEST {

class DiagnosticReport : public Console {
protected:
    // What a shell command prints on standard output, and whether it succeeded.
    bool shell(const std::string& command, std::string& out) {
        out.clear();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return false;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        return ::pclose(pipe) == 0;
    }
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
