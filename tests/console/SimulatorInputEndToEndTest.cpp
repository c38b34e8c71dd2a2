// Starts vekcli-sim on scenario, state and lock paths that are no usable
// file or directory: each run ends at once with what is wrong with which
// path, and none blocks or reads without end.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/console/ConsoleFixture.h"
#include "tests/reports/FormTools.h"

namespace {

using namespace VEKTEST;

class SimulatorInput : public Console {
protected:
    // The run's standard output and error together, and its exit code.
    Outcome start(const std::string& scenario, const std::string& state, const std::string& locks) {
        std::string command;
        for (const std::string& word : kWithinSeconds)
            command += word + " ";
        command += "env VEKCLI_SIM_SCENARIO='" + scenario + "' VEKCLI_SIM_STATE='" + state + "' VEKCLI_SIM_LOCKS='" +
                   locks + "' '" + kSim + "' version 2>&1";
        Outcome outcome;
        outcome.exitCode = FormTools::capture(command, outcome.out) ? 0 : 1;
        return outcome;
    }
};

TEST_F(SimulatorInput, ScenarioThatIsNoUsableFileIsRefusedWithWhatIsWrong) {
    const std::string pipe = m_dir + "/pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = m_dir + "/zero.json";
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string large = m_dir + "/large.json";
    std::ofstream(large) << "{}";
    ASSERT_EQ(::truncate(large.c_str(), (16 << 20) + 1), 0);
    const std::string empty = file("empty.json", "");
    const std::string twice = file("twice.json", R"({"controllers": [], "controllers": []})");
    const std::string nul = file("nul.json", R"({"controllers": [{"serial": "VK\u0000X"}]})");
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {
        {pipe, " is not a regular file"},
        {zero, " is a symbolic link"},
        {"/dev/zero", " is not a regular file"},
        {m_dir, " is a directory"},
        {large, " is larger than 16 MiB"},
        {empty, ": scenario: empty"},
        {twice, ": scenario: key \"controllers\" given twice in one object"},
        {nul, ": scenario: a text holds a NUL character"},
    };
    for (const auto& c : cases) {
        const Outcome r = start(c.path, m_dir + "/state.json", m_dir);
        EXPECT_EQ(r.out, "vekcli-sim: scenario file " + c.path + c.problem + "\n");
        EXPECT_EQ(r.exitCode, 1) << c.path;
    }
}

TEST_F(SimulatorInput, StateOrLockPathThatIsNoUsableFileIsRefused) {
    const std::string pipe = m_dir + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string plain = file("plain", "x");
    const struct {
        std::string state;
        std::string locks;
        std::string out;
    } cases[] = {
        {pipe, m_dir, "vekcli-sim: state file " + pipe + " is not a regular file; refused\n"},
        {m_dir + "/state.json", m_dir + "/none",
         "vekcli-sim: VEKCLI_SIM_LOCKS names " + m_dir + "/none: No such file or directory\n"},
        {m_dir + "/state.json", plain, "vekcli-sim: VEKCLI_SIM_LOCKS names " + plain + ", which is not a directory\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = start(kScenario, c.state, c.locks);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.exitCode, 1) << c.locks;
    }
}

} // namespace
