#ifndef VEK_TESTS_CONSOLEFIXTURE_H
#define VEK_TESTS_CONSOLEFIXTURE_H

// Runs the built vekcli-sim on a scenario with a fresh state file and
// collects what it prints on standard output, and its exit code.

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/ZELTMod.h"

namespace VEKTEST {

const std::string kSim = VEKCLI_SIM_PATH;
const std::string kData = std::string(VEK_SOURCE_DIR) + "/tests/data/console/";
const std::string kScenario = std::string(VEK_SOURCE_DIR) + "/sim/scenarios/default.json";

const std::string kBanner = "Vektrix CLI 5.30.6.0\nDetecting Controllers...";
const std::string kGreeting =
    "Done.\nType \"help\" for a list of supported commands.\nType \"exit\" to close the console.\n\n";
// The library's date is the day it was built.
const std::string kVersionBlock = std::string("\n   VEKCLI Version: 5.30.6.0 2022-01-05\n   ZELTAPI Version: 1.0.1.1 ") +
                                  Interface::ZELTMod::BuildDate() + "\n\n";
const std::string kInvalidCommand = "\nError: Invalid command. Type \"help\" for a list of valid commands.\n\n";
// Runs the console under a bound, so a run that blocks fails instead of
// holding the suite.
const std::vector<std::string> kWithinSeconds = {"/usr/bin/timeout", "-s", "KILL", "20"};
const std::string kNotDetected = "\nError: The controller identified by \"slot=9\" was not detected.\n\n";
// The configuration listing of the default scenario (`ctrl all show config`):
// the controller in slot 0, its enclosure processor, the controller in slot 3.
const std::string kDefaultSlot0Config =
    "\n"
    "Dravin in Slot 0 (Embedded)               (sn: VK8I00A1B2C3  )\n"
    "\n"
    "\n"
    "\n"
    "   Vektrix 8-Bay SFF Drive Backplane at Port 1I, Box 1, OK\n"
    "\n"
    "\n"
    "   Array A (SAS, Unused Space: 120  MB)\n"
    "\n"
    "      logicaldrive 1 (558.85 GB, RAID 1, OK)\n"
    "\n"
    "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
    "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n"
    "\n"
    "   Unassigned\n"
    "\n"
    "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SATA SSD, 480 GB, OK)\n"
    "\n"
    "   Unsupported Drives \n"
    "\n"
    "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS 4Kn SSD, 960 GB, OK)\n"
    "\n";
const std::string kDefaultSlot0Sep =
    "   Enclosure SEP (Vendor ID VEK, Model Backplane 8SFF) 4  (WWID: 0000000000000000, Port: 1I, Box: 1)\n"
    "\n";
const std::string kDefaultSlot3Config =
    "\n"
    "Dravin in Slot 3                          (sn: VK16E0D4E5F6  )\n"
    "\n"
    "\n"
    "\n"
    "   Vektrix 12-Bay SAS Storage Enclosure at Port 1E, Box 1, OK\n"
    "\n"
    "\n"
    "\n"
    "   Unassigned\n"
    "\n"
    "      physicaldrive 1E:1:1 (port 1E:box 1:bay 1, SATA HDD, 2 TB, OK)\n"
    "      physicaldrive 1E:1:2 (port 1E:box 1:bay 2, SATA HDD, 2 TB, OK)\n"
    "      physicaldrive 1E:1:3 (port 1E:box 1:bay 3, SATA HDD, 2 TB, OK)\n"
    "\n"
    "   Enclosure SEP (Vendor ID VEK, Model JBOD 12LFF) 3  (WWID: 0000000000000000, Port: 1E, Box: 1)\n"
    "\n";

// The detail form of a plain cacheless controller of the scenarios, with one
// logical drive, in a slot, between its heading and the closing empty line.
inline std::string plainControllerDetail(const std::string& heading, const std::string& slot,
                                         const std::string& serial) {
    return heading + "\n   Bus Interface: PCI\n   Slot: " + slot + "\n   Serial Number: " + serial +
           "\n"
           "   Controller Status: OK\n"
           "   Hardware Revision: Unknown\n"
           "   Firmware Version: 2.10\n"
           "   Firmware Supports Online Firmware Activation: False\n"
           "   Rebuild Priority: Low\n"
           "   Surface Scan Delay: 0 secs\n"
           "   Surface Scan Mode: Disabled\n"
           "   Parallel Surface Scan Supported: No\n"
           "   Elevator Sort: Enabled\n"
           "   Post Prompt Timeout: 0 secs\n"
           "   Cache Board Present: False\n"
           "   Drive Write Cache: Disabled\n"
           "   Total Cache Size: 0.0\n"
           "   SATA NCQ Supported: False\n"
           "   Number of Ports: 0 External only\n"
           "   Encryption: Not Set\n"
           "   Driver Name: Pelmatic RAID\n"
           "   Driver Version: 3.2.20\n"
           "   PCI Address (Domain:Bus:Device.Function): 0000:03:00.0\n"
           "   Port Max Phy Rate Limiting Supported: False\n"
           "   Sanitize Erase Supported: False\n";
}

// In a forked child: runs the program `words` names with `args` after them; never returns.
[[noreturn]] inline void execWords(std::vector<std::string> words, const std::vector<std::string>& args) {
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// The number of a process that ran and is gone, as a killed run's file
// names carry it; empty when none could be started.
inline std::string goneProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    if (child < 0 || ::waitpid(child, nullptr, 0) != child)
        return "";
    return std::to_string(child);
}

struct Outcome {
    std::string out;
    int exitCode = -1;
    int signal = 0;
    bool coreDumped = false;
    std::string err;  // with Options::captureErr
};

struct Options {
    std::string input;
    bool withState = true;
    std::vector<std::string> prefix;  // runs the console under another program
    // Sends the signal once the output holds this text.
    std::string signalAfter;
    int signal = 0;
    std::string scenario = kScenario;
    // Runs in the offline environment.
    bool offline = false;
    // Leaves VEKCLI_SIM_STATE unset, so the program keeps its state where it
    // does by default (with withState false; set `environment` to move it).
    bool defaultState = false;
    // Further variables for the run: an empty value unsets the variable.
    std::vector<std::pair<std::string, std::string>> environment;
    // The program run, and the directory it runs in when not empty.
    std::string program = kSim;
    std::string directory;
    // Standard error goes where standard output goes.
    bool withErrors = false;
    // Keeps what the console writes on standard error (else it is dropped).
    bool captureErr = false;
};

// One run of the console: its words, what it prints and its exit code.
struct RunCase {
    std::vector<std::string> args;
    std::string out;
    int exitCode;
};

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vekcli-e2e-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    Outcome run(const std::vector<std::string>& args, const Options& options = Options()) {
        int in[2], out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        Launch launch;
        prepare(launch, args, options);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int null = options.captureErr ? ::open(launch.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                                : ::open("/dev/null", O_WRONLY);
            ::dup2(options.withErrors ? out[1] : null, 2);
            const int fds[] = {in[0], in[1], out[0], out[1], null};
            for (int fd : fds)
                ::close(fd);
            execPrepared(launch);
        }
        ::close(in[0]);
        ::close(out[1]);
        if (!options.input.empty()) {
            EXPECT_EQ(::write(in[1], options.input.data(), options.input.size()),
                      static_cast<ssize_t>(options.input.size()));
        }
        if (!options.signal)
            ::close(in[1]);
        Outcome result;
        char buffer[4096];
        bool signalled = false;
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
            result.out.append(buffer, static_cast<std::size_t>(n));
            if (options.signal && !signalled && result.out.find(options.signalAfter) != std::string::npos) {
                ::kill(child, options.signal);
                signalled = true;
            }
        }
        ::close(out[0]);
        if (options.signal)
            ::close(in[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) {
            result.signal = WTERMSIG(status);
            result.coreDumped = WCOREDUMP(status);
        }
        if (options.captureErr) {
            std::ifstream err(m_dir + "/stderr");
            std::ostringstream text;
            text << err.rdbuf();
            result.err = text.str();
        }
        return result;
    }

    // Everything a forked child needs, made before the fork: a child of a
    // process with other threads must not allocate before it execs.
    struct Launch {
        std::vector<std::string> words;
        std::vector<std::string> environment;
        std::vector<char*> argv;
        std::vector<char*> envp;
        std::string directory;
        std::string errPath;
        void point() {
            for (std::string& w : words)
                argv.push_back(&w[0]);
            argv.push_back(nullptr);
            for (std::string& e : environment)
                envp.push_back(&e[0]);
            envp.push_back(nullptr);
        }
    };

    // The run's environment, folder and words as `options` say.
    void prepare(Launch& launch, const std::vector<std::string>& args, const Options& options) const {
        std::map<std::string, std::string> variables;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            const std::string::size_type equals = entry.find('=');
            if (equals != std::string::npos)
                variables[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        variables["VEKCLI_SIM_SCENARIO"] = options.scenario;
        if (options.withState)
            variables["VEKCLI_SIM_STATE"] = m_dir + "/state.json";
        else if (options.defaultState)
            variables.erase("VEKCLI_SIM_STATE");
        else
            variables["VEKCLI_SIM_STATE"] = "";
        variables["VEKCLI_SIM_LOCKS"] = m_dir;
        if (options.offline)
            variables["KCFCLI"] = "TRUE";
        else
            variables.erase("KCFCLI");
        variables.erase("LINES");
        for (const auto& variable : options.environment) {
            if (variable.second.empty())
                variables.erase(variable.first);
            else
                variables[variable.first] = variable.second;
        }
        for (const auto& variable : variables)
            launch.environment.push_back(variable.first + "=" + variable.second);
        launch.words = options.prefix;
        launch.words.push_back(options.program);
        launch.words.insert(launch.words.end(), args.begin(), args.end());
        launch.directory = options.directory;
        launch.errPath = m_dir + "/stderr";
        launch.point();
    }

    // In a forked child: runs the prepared console; never returns.
    [[noreturn]] static void execPrepared(const Launch& launch) {
        if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0)
            ::_exit(127);
        ::execve(launch.argv[0], launch.argv.data(), launch.envp.data());
        ::_exit(127);
    }

    // A run started with start(): the console's pid and the read end of
    // its standard output (standard error too), for a test that acts on the
    // process while it runs.
    struct Started {
        pid_t pid = -1;
        int out = -1;
    };
    // Starts the console as run() does, with no standard input.
    Started start(const std::vector<std::string>& args, const Options& options = Options()) {
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        Started started;
        Launch launch;
        prepare(launch, args, options);
        started.pid = ::fork();
        if (started.pid == 0) {
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            const int fds[] = {out[0], out[1], null};
            for (int fd : fds)
                ::close(fd);
            execPrepared(launch);
        }
        ::close(out[1]);
        started.out = out[0];
        return started;
    }
    // Whether the started program (`program`, as its path resolves) holds
    // `file` open within about 4 s: a run that waits for a lock on it.
    static bool holdsOpen(const Started& started, const std::string& file, const std::string& program = kSim) {
        const std::string proc = "/proc/" + std::to_string(started.pid);
        char resolved[PATH_MAX];
        if (::realpath(program.c_str(), resolved) == nullptr)
            return false;
        const auto linksTo = [](const std::string& link, const std::string& target) {
            char text[PATH_MAX];
            const ssize_t n = ::readlink(link.c_str(), text, sizeof text);
            return n > 0 && std::string(text, static_cast<std::size_t>(n)) == target;
        };
        for (int tries = 0; tries < 400; ++tries) {
            if (linksTo(proc + "/exe", resolved))
                for (int fd = 0; fd < 64; ++fd)
                    if (linksTo(proc + "/fd/" + std::to_string(fd), file))
                        return true;
            ::usleep(10000);
        }
        return false;
    }
    // Waits for a started run to end: what it printed and its exit code.
    Outcome finish(Started& started) {
        Outcome result;
        char buffer[4096];
        for (ssize_t n; (n = ::read(started.out, buffer, sizeof buffer)) > 0;)
            result.out.append(buffer, static_cast<std::size_t>(n));
        ::close(started.out);
        int status = 0;
        ::waitpid(started.pid, &status, 0);
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) {
            result.signal = WTERMSIG(status);
            result.coreDumped = WCOREDUMP(status);
        }
        started = Started();
        return result;
    }

    // Runs as user 65534 from a copy of the program and the scenario in the
    // test's own directory, which that user can reach wherever the checkout
    // lies; no state file.
    Options unprivileged() {
        Options nobody;
        nobody.withState = false;
        nobody.prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        nobody.program = m_dir + "/vekcli-sim";
        nobody.scenario = m_dir + "/scenario.json";
        nobody.directory = m_dir;
        EXPECT_EQ(::chmod(m_dir.c_str(), 0711), 0);
        // A second name costs nothing; a copy where the file systems differ.
        if (::link(kSim.c_str(), nobody.program.c_str()) != 0)
            copyFile(kSim, nobody.program, 0755);
        copyFile(kScenario, nobody.scenario, 0644);
        // Lock files go to a folder of that user's own.
        const std::string locks = m_dir + "/locks";
        EXPECT_EQ(::mkdir(locks.c_str(), 0700), 0);
        EXPECT_EQ(::chown(locks.c_str(), 65534, 65534), 0);
        nobody.environment.push_back({"VEKCLI_SIM_LOCKS", locks});
        return nobody;
    }

    static void copyFile(const std::string& from, const std::string& to, mode_t mode) {
        {
            std::ifstream in(from, std::ios::binary);
            std::ofstream out(to, std::ios::binary | std::ios::trunc);
            out << in.rdbuf();
            EXPECT_TRUE(in && out) << from;
        }
        EXPECT_EQ(::chmod(to.c_str(), mode), 0) << to;
    }

    // Runs each case on the scenario and compares output and exit code.
    void expectRuns(const std::vector<RunCase>& cases, const std::string& scenario) {
        Options options;
        options.scenario = scenario;
        for (const RunCase& c : cases) {
            const Outcome r = run(c.args, options);
            std::string words;
            for (const std::string& w : c.args)
                words += w + " ";
            EXPECT_EQ(r.out, c.out) << words;
            EXPECT_EQ(r.exitCode, c.exitCode) << words;
        }
    }

    // Runs each case (its name, args, input, the output and exit code
    // expected) and compares output and exit code.
    template <class Cases>
    void expectRunsWithInput(const Cases& cases) {
        for (const auto& c : cases) {
            Options options;
            options.input = c.input;
            const Outcome r = run(c.args, options);
            EXPECT_EQ(r.out, c.out) << c.name;
            EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        }
    }

    std::string file(const std::string& name, const std::string& text) {
        const std::string path = m_dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return path;
    }

    // The state file's text as the last run left it ("" before any).
    std::string savedState() const {
        std::ifstream in(m_dir + "/state.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_dir;
};

} // namespace VEKTEST

#endif
