// Signals from a run's first step: vekcli-sim ends on a handled signal with
// its number while it still reads its scenario and waits for the state
// lock, and neither program leaves a core file, whatever core limit it was
// started with and whichever signal ends it, even one raised by a library's
// constructor before main.

#include <arpa/inet.h>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

const std::string kVekcli = VEKCLI_PATH;

struct SignalCase {
    const char* name;
    int signal;
    // Handled: the run exits with the number; else the signal ends it.
    bool handled;
};

// The signals the console handles, and some it never handles whose default
// is a core file.
const SignalCase kSignals[] = {
    {"TERM", SIGTERM, true}, {"INT", SIGINT, true},    {"HUP", SIGHUP, true},   {"QUIT", SIGQUIT, true},
    {"ABRT", SIGABRT, true}, {"SEGV", SIGSEGV, true},  {"BUS", SIGBUS, false},  {"TRAP", SIGTRAP, false},
    {"SYS", SIGSYS, false},  {"XCPU", SIGXCPU, false},
};

class StartUpSignals : public Console {
protected:
    // Started with no bound on core files, in the test's folder, where a
    // core file would land. A sanitizer build leaves core files and the
    // signals to the program, as an optimized build does.
    Options unlimitedCores(const std::string& program = VEKTEST::kSim) const {
        Options options;
        options.prefix = {"/usr/bin/prlimit", "--core=unlimited:unlimited", "--"};
        options.program = program;
        options.directory = m_dir;
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        options.environment.push_back(
            {"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") +
                                 ":disable_coredump=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0"});
        return options;
    }

    std::vector<std::string> coreFiles() const {
        std::vector<std::string> found;
        DIR* folder = ::opendir(m_dir.c_str());
        if (folder == nullptr)
            return found;
        while (const dirent* entry = ::readdir(folder))
            if (std::string(entry->d_name).compare(0, 4, "core") == 0)
                found.push_back(entry->d_name);
        ::closedir(folder);
        return found;
    }

    static std::string fileText(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The files of the test's folder that hold `secret`.
    std::vector<std::string> filesHolding(const std::string& secret) const {
        std::vector<std::string> found;
        DIR* folder = ::opendir(m_dir.c_str());
        if (folder == nullptr)
            return found;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string path = m_dir + "/" + entry->d_name;
            struct stat status;
            if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                fileText(path).find(secret) != std::string::npos)
                found.push_back(entry->d_name);
        }
        ::closedir(folder);
        return found;
    }

    void expectEnd(const Outcome& outcome, const SignalCase& c) const {
        if (c.handled) {
            EXPECT_EQ(outcome.exitCode, c.signal) << c.name;
            EXPECT_EQ(outcome.signal, 0) << c.name;
        } else {
            EXPECT_EQ(outcome.signal, c.signal) << c.name;
        }
        EXPECT_FALSE(outcome.coreDumped) << c.name;
        EXPECT_EQ(coreFiles(), std::vector<std::string>()) << c.name;
    }
};

// While another run holds the state lock, the run waits for it before the
// console starts, a typed password in its memory: a signal then ends it as
// it would at any later moment.
TEST_F(StartUpSignals, WhileWaitingForTheStateLockAHandledSignalExitsWithItsNumberAndNoneLeavesACore) {
    const std::string lock = m_dir + "/state.json.lock";
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Options options = unlimitedCores();
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-login.json";
    for (const SignalCase& c : kSignals) {
        Started run = start({"ctrl", "slot=0", "login", "user=crypto", "password=CoreZq7Secret"}, options);
        ASSERT_TRUE(holdsOpen(run, lock)) << c.name;
        ::kill(run.pid, c.signal);
        const Outcome outcome = finish(run);
        EXPECT_EQ(outcome.out, "") << c.name;
        expectEnd(outcome, c);
    }
    ::close(held);
}

// A library's constructor, run before main and before the programs' own
// constructors, ends the run with a password on its command line: the core
// limit and the dumpable flag are already gone then, whatever the kernel
// does with a core file.
TEST_F(StartUpSignals, BeforeAnyLibrarysConstructorTheCoreLimitAndTheDumpableFlagAreGone) {
    const std::string seen = m_dir + "/seen-at-start";
    for (const std::string& program : {VEKTEST::kSim, kVekcli}) {
        Options options = unlimitedCores(program);
        // Set past prlimit, so that only the program loads the library.
        options.prefix.insert(options.prefix.end(),
                              {"/usr/bin/env", std::string("LD_PRELOAD=") + VEKTEST_ABORT_AT_START_PATH});
        for (auto& variable : options.environment)
            if (variable.first == "ASAN_OPTIONS")
                variable.second += ":verify_asan_link_order=0";
        options.environment.push_back({"VEKTEST_SEEN_AT_START", seen});
        options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-login.json";
        options.withState = false;
        options.captureErr = true;
        const Outcome outcome = run({"ctrl", "slot=0", "login", "user=crypto", "password=PreZq7Secret"}, options);
        EXPECT_EQ(outcome.out, "") << program;
        EXPECT_EQ(fileText(seen), "core 0 0 dumpable 0\n") << program;
        expectEnd(outcome, SignalCase{program.c_str(), SIGABRT, false});
        EXPECT_EQ(filesHolding("PreZq7Secret"), std::vector<std::string>()) << program;
        ::unlink(seen.c_str());
    }
}

// The options and the parameter file are read before the console sets its
// handling, with the handling the run was started with, as in the console
// on the real host: a parameter file that cannot be opened, said on output
// nobody reads, ends the run by the broken pipe itself, or, the broken
// pipe ignored, with the error number of the failed open.
TEST_F(StartUpSignals, WhileTheOptionsAreReadSignalsKeepTheHandlingTheRunStartedWith) {
    for (const std::string& program : {VEKTEST::kSim, kVekcli})
        for (const bool ignored : {false, true}) {
            Launch launch;
            Options options;
            options.program = program;
            prepare(launch, {"-configfile", m_dir + "/missing.txt"}, options);
            int out[2];
            ASSERT_EQ(::pipe(out), 0);
            ::close(out[0]);
            const pid_t child = ::fork();
            if (child == 0) {
                ::dup2(out[1], 1);
                ::close(out[1]);
                if (ignored)
                    ::signal(SIGPIPE, SIG_IGN);
                execPrepared(launch);
            }
            ::close(out[1]);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (ignored) {
                ASSERT_TRUE(WIFEXITED(status)) << program << " ended by " << WTERMSIG(status);
                EXPECT_EQ(WEXITSTATUS(status), ENOENT) << program;
            } else {
                ASSERT_TRUE(WIFSIGNALED(status)) << program << " exited " << WEXITSTATUS(status);
                EXPECT_EQ(WTERMSIG(status), SIGPIPE) << program;
            }
        }
}

// A secret typed on the command line stays out of a core file at the
// prompt too, where every handler is set.
TEST_F(StartUpSignals, AtThePromptNoSignalLeavesACore) {
    for (const SignalCase& c : kSignals) {
        Options options = unlimitedCores();
        options.signalAfter = "Done.";
        options.signal = c.signal;
        const Outcome outcome = run({}, options);
        EXPECT_EQ(outcome.out, VEKTEST::kBanner + VEKTEST::kGreeting) << c.name;
        expectEnd(outcome, c);
    }
}

// The console on the real host: held waiting for a remote server's
// greeting, which reaches no device of this machine.
TEST_F(StartUpSignals, TheRealHostsConsoleLeavesNoCoreEither) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string at = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    for (const SignalCase& c : {SignalCase{"BUS", SIGBUS, false}, SignalCase{"QUIT", SIGQUIT, true}}) {
        Started run = start({"-server", at, "ctrl", "slot=0", "login", "password=CoreZq7Secret"},
                            unlimitedCores(kVekcli));
        pollfd waiting = {server, POLLIN, 0};
        ASSERT_EQ(::poll(&waiting, 1, 20000), 1) << c.name;
        const int peer = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(peer, 0);
        ::kill(run.pid, c.signal);
        const Outcome outcome = finish(run);
        ::close(peer);
        expectEnd(outcome, c);
    }
    ::close(server);
}

} // namespace
