// Starts vekcli-sim on scenario, state and lock paths that are no usable
// file or directory: each run ends at once with what is wrong with which
// path, and none blocks or reads without end.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "tests/console/ConsoleFixture.h"
#include "tests/reports/FormTools.h"

namespace {

using namespace VEKTEST;

// Starts the program through the shell with the scenario, state and lock paths given one by one.
// The first two tests make paths of many kinds under m_dir, pass one of them in its place with
// usable paths in the others, and compare the whole message. The last test goes through run()
// instead, since it needs the default state folder.
class SimulatorInput : public Console {
protected:
    // The run's standard output and error together, and its exit code.
    Outcome start(const std::string& scenario, const std::string& state, const std::string& locks) {
        std::string command;
        // The limit on the run goes in front of env, so an input that blocks or has no end fails
        // the test and does not hold up the suite.
        for (const std::string& word : kWithinSeconds)
            command += word + " ";
        // Single quotes keep blanks in a path, but a path must not hold a single quote itself.
        command += "env VEKCLI_SIM_SCENARIO='" + scenario + "' VEKCLI_SIM_STATE='" + state + "' VEKCLI_SIM_LOCKS='" +
                   locks + "' '" + kSim + "' version 2>&1";
        Outcome outcome;
        // Success or failure is what capture() reports, so a failed run is 1 whatever its real
        // exit code. An expected 1 says just that the run failed; the compared text says why.
        outcome.exitCode = FormTools::capture(command, outcome.out) ? 0 : 1;
        return outcome;
    }
};

TEST_F(SimulatorInput, ScenarioThatIsNoUsableFileIsRefusedWithWhatIsWrong) {
    const std::string pipe = m_dir + "/pipe.json";
    // Opening a pipe for reading waits until someone opens it for writing, and no one does here,
    // so a plain open would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = m_dir + "/zero.json";
    // The link is what gets reported, not the device behind it; /dev/zero is passed directly as a
    // case of its own.
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string large = m_dir + "/large.json";
    std::ofstream(large) << "{}";
    // truncate() lengthens the file to 16777217 bytes, one more than 16 MiB, without writing them.
    // The stream above is a temporary closed at the end of its statement, so "{}" is in the file
    // by now.
    ASSERT_EQ(::truncate(large.c_str(), (16 << 20) + 1), 0);
    const std::string empty = file("empty.json", "");
    const std::string twice = file("twice.json", R"({"controllers": [], "controllers": []})");
    const std::string nul = file("nul.json", R"({"controllers": [{"serial": "VK\u0000X"}]})");
    // A NUL byte ends the document for the parser: what follows must not be ignored.
    const std::string afterNul = m_dir + "/after-nul.json";
    // The NUL is added to a std::string as a character, because inside a literal it would end the
    // text taken from the char pointer. The document before it has 35 characters, hence offset 35
    // in the message.
    std::ofstream(afterNul) << std::string(R"({"controllers": [{"serial": "X1"}]})") + '\0' + "not JSON";
    const struct {
        std::string path;
        // Follows the path directly, so it brings its own separator: a blank where the file itself
        // is refused, a colon where its content is.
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
        {afterNul, ": scenario: a NUL byte at offset 35"},
    };
    for (const auto& c : cases) {
        const Outcome r = start(c.path, m_dir + "/state.json", m_dir);
        EXPECT_EQ(r.out, "vekcli-sim: scenario file " + c.path + c.problem + "\n");
        EXPECT_EQ(r.exitCode, 1) << c.path;
    }
}

// A refused state path gets nothing beside it: no lock file is made for it.
TEST_F(SimulatorInput, StateOrLockPathThatIsNoUsableFileIsRefused) {
    const std::string pipe = m_dir + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string plain = file("plain", "x");
    const std::string folder = m_dir + "/folder";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string link = m_dir + "/link.json";
    ASSERT_EQ(::symlink(plain.c_str(), link.c_str()), 0);
    const std::string device = m_dir + "/zero";
    // Device 1,5 is /dev/zero on Linux, made here as a node of its own and not a link. This and
    // the chown() further down need root's rights; without them the ASSERT ends the test.
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 5)), 0);
    const std::string afterNul = m_dir + "/after-nul.json";
    std::ofstream(afterNul) << std::string("{}") + '\0' + R"({"controllers": 1})";
    // Lock folders: a link to one of the user's own, one of another user,
    // one that others may write to.
    const std::string ownLocks = m_dir + "/own-locks";
    ASSERT_EQ(::mkdir(ownLocks.c_str(), 0700), 0);
    const std::string linkedLocks = m_dir + "/linked-locks";
    ASSERT_EQ(::symlink(ownLocks.c_str(), linkedLocks.c_str()), 0);
    const std::string othersLocks = m_dir + "/others-locks";
    ASSERT_EQ(::mkdir(othersLocks.c_str(), 0700), 0);
    // The number just has to differ from the user the test runs as. The mode stays 0700, so the
    // owner is the single thing wrong.
    ASSERT_EQ(::chown(othersLocks.c_str(), 12345, 12345), 0);
    const std::string openLocks = m_dir + "/open-locks";
    ASSERT_EQ(::mkdir(openLocks.c_str(), 0700), 0);
    // chmod() sets the mode exactly, while the mode given to mkdir() is cut by the umask. 0703
    // lets others write and enter.
    ASSERT_EQ(::chmod(openLocks.c_str(), 0703), 0);
    const std::string state = m_dir + "/state.json";
    // One path is wrong per row: a bad state comes with m_dir for the locks, and bad locks come
    // with a state path at which nothing has been made.
    const struct {
        std::string state;
        std::string locks;
        std::string out;
    } cases[] = {
        {pipe, m_dir, "vekcli-sim: state file " + pipe + " is not a regular file; refused\n"},
        {folder, m_dir, "vekcli-sim: state file " + folder + " is not a regular file; refused\n"},
        {link, m_dir, "vekcli-sim: state file " + link + " is a symbolic link; refused\n"},
        {device, m_dir, "vekcli-sim: state file " + device + " is not a regular file; refused\n"},
        {afterNul, m_dir,
         "vekcli-sim: state file " + afterNul +
             " is damaged (a NUL byte at offset 2); remove it to start again from the scenario\n"},
        {state, m_dir + "/none", "vekcli-sim: VEKCLI_SIM_LOCKS names " + m_dir + "/none: No such file or directory\n"},
        {state, plain, "vekcli-sim: VEKCLI_SIM_LOCKS names " + plain + ", which is not a directory\n"},
        {state, linkedLocks, "vekcli-sim: VEKCLI_SIM_LOCKS names " + linkedLocks + ", which is a symbolic link\n"},
        {state, othersLocks,
         "vekcli-sim: VEKCLI_SIM_LOCKS names " + othersLocks + ", which is owned by another user (uid 12345)\n"},
        {state, openLocks, "vekcli-sim: VEKCLI_SIM_LOCKS names " + openLocks + ", which is writable by others\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = start(kScenario, c.state, c.locks);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.exitCode, 1) << c.locks;
    }
    for (const std::string& refused : {pipe, folder, link, device}) {
        // lstat() looks at the name itself, so even a link left there would count.
        struct stat status;
        EXPECT_NE(::lstat((refused + ".lock").c_str(), &status), 0) << refused;
    }
}

// The default state folder and the state file must be the user's own, and
// the folder no link and writable by the user alone: a state that another
// user could have written is not read.
TEST_F(SimulatorInput, DefaultStateFolderAndStateFileMustBeTheUsersOwn) {
    Options options;
    options.withState = false;
    options.defaultState = true;
    options.withErrors = true;
    options.prefix = kWithinSeconds;
    options.environment = {{"XDG_STATE_HOME", m_dir + "/xdg"}};
    const std::string folder = m_dir + "/xdg/vekcli-sim";
    // A state of the user's own, array A deleted, in the folder the program made.
    ASSERT_EQ(run({"ctrl", "slot=0", "array", "A", "delete", "forced"}, options).exitCode, 0);
    std::string names;
    // The state file's name is the program's choice, so it is found by listing the folder without
    // the lock files. grep succeeds only if a line is left, so this also proves that there is a
    // state file.
    ASSERT_TRUE(FormTools::capture("ls '" + folder + "' | grep -v '\\.lock$'", names));
    const std::string stateFile = folder + "/" + names.substr(0, names.find('\n'));
    const Outcome own = run({"ctrl", "slot=0", "show", "config"}, options);
    EXPECT_EQ(own.out.find("array A"), std::string::npos) << own.out;
    EXPECT_EQ(own.exitCode, 0);

    const std::string elsewhere = m_dir + "/elsewhere";
    // A row spoils the folder or the file with make and puts it right with undo. The functions
    // hold references to the paths above, which outlive the table. An ASSERT inside them ends the
    // lambda alone, so the loop goes on after a failed step.
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
        std::string out;
    } cases[] = {
        {"a folder of another user",
         [&] {
             // Both are given away, yet the message names the folder: it is judged before the
             // file. A later row gives away the file alone.
             ASSERT_EQ(::chown(folder.c_str(), 12345, 12345), 0);
             ASSERT_EQ(::chown(stateFile.c_str(), 12345, 12345), 0);
         },
         [&] {
             // Back to user 0, so the test counts on being run as root.
             ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
             ASSERT_EQ(::chown(stateFile.c_str(), 0, 0), 0);
         },
         "vekcli-sim: state folder " + folder + " is owned by another user (uid 12345); refused\n"},
        {"a folder the group may write to", [&] { ASSERT_EQ(::chmod(folder.c_str(), 0770), 0); },
         [&] { ASSERT_EQ(::chmod(folder.c_str(), 0700), 0); },
         "vekcli-sim: state folder " + folder + " is writable by group or others; refused\n"},
        {"a folder others may write to", [&] { ASSERT_EQ(::chmod(folder.c_str(), 0702), 0); },
         [&] { ASSERT_EQ(::chmod(folder.c_str(), 0700), 0); },
         "vekcli-sim: state folder " + folder + " is writable by group or others; refused\n"},
        {"a state file of another user", [&] { ASSERT_EQ(::chown(stateFile.c_str(), 12345, 12345), 0); },
         [&] { ASSERT_EQ(::chown(stateFile.c_str(), 0, 0), 0); },
         "vekcli-sim: state file " + stateFile + " is owned by another user (uid 12345); refused\n"},
        {"a link to a folder of the user's own",
         [&] {
             // The folder keeps its owner and mode under the other name, so the link is the only
             // thing wrong.
             ASSERT_EQ(::rename(folder.c_str(), elsewhere.c_str()), 0);
             ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0);
         },
         [&] {
             // This removes the link and not the folder behind it. It has to come first, as a
             // folder cannot be renamed over a link.
             ASSERT_EQ(::unlink(folder.c_str()), 0);
             ASSERT_EQ(::rename(elsewhere.c_str(), folder.c_str()), 0);
         },
         "vekcli-sim: state folder " + folder + " is a symbolic link; refused\n"},
    };
    for (const auto& c : cases) {
        c.make();
        const Outcome r = run({"ctrl", "slot=0", "show", "config"}, options);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        // Undone before the next row, so that faults do not add up and the run after the loop
        // finds everything as it was.
        c.undo();
    }
    // Put right, the same state is read again.
    EXPECT_EQ(run({"ctrl", "slot=0", "show", "config"}, options).exitCode, 0);
}

} // namespace
