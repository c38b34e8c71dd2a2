/*
 * Exercises Sim::StateFile directly, through a counter kept in a JSON file, and through Sim::Host,
 * which lays saved controller changes over a scenario. Most tests work on state.json in a
 * temporary directory: they load or attach it, make a change through a callback, then compare the
 * model, the error text and the file's bytes with what they were before. Where locking between
 * processes matters, forked children do the competing work and report through their exit status.
 * The tests of SimStateAttached begin with a host that has already attached and saved one change,
 * so the file and its lock exist before the test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/host/Host.h"
#include "sim/state/StateFile.h"
#include "tests/foundation/SmallFileSystem.h"
#include "tests/sim/state/StateFixture.h"
#include "tests/TestData.h"

namespace {

using SimTest::FileSizeLimit;
using SimTest::ModelText;
using SimTest::Slurp;
using SimTest::Spit;
using SimTest::StateOf;
using SimTest::TempDir;

// Reads and writes the counter inside one Update call, so the whole cycle is a single step to
// other processes using the same path. A missing counter counts as 0, so the first call on a path
// without a file saves 1.
bool Increment(Sim::StateFile& file, std::string& error) {
    return file.Update(
        [](nlohmann::json& s, std::string&) {
            s["counter"] = s.value("counter", 0) + 1;
            return Sim::StateFile::Change::Save;
        },
        error);
}

TEST(SimStateFile, SavesAtomicallyAndReloads) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    Sim::StateFile file(path);
    nlohmann::json state;
    std::string error;
    ASSERT_TRUE(file.Load(state, error)) << error;   // no file yet: empty state
    EXPECT_TRUE(state.is_object() && state.empty());

    ASSERT_TRUE(Increment(file, error)) << error;
    ASSERT_TRUE(Increment(file, error)) << error;
    // A second StateFile object does the reading, so the 2 has to come from the disk and not from
    // anything the first object remembers.
    ASSERT_TRUE(Sim::StateFile(path).Load(state, error)) << error;
    EXPECT_EQ(state["counter"], 2);
    // Only the state and its lock remain: the temporary file was renamed.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"state.json", "state.json.lock"}));
    struct stat st;
    for (const std::string& name : dir.Names()) {
        ASSERT_EQ(::stat((dir.Path() + "/" + name).c_str(), &st), 0);
        // The mask drops the file type bits and leaves the permissions. The lock file is held to
        // the same owner-only mode as the state.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }

    // A change that declines leaves the file as it was.
    std::string before = Slurp(path);
    ASSERT_TRUE(file.Update(
        [](nlohmann::json& s, std::string&) {
            // The callback edits the JSON before it declines, which shows that the returned Change
            // decides whether anything is saved, not the edit.
            s["counter"] = 99;
            return Sim::StateFile::Change::Keep;
        },
        error));
    EXPECT_EQ(Slurp(path), before);
    // One that refuses fails with its reason and leaves the file as well.
    EXPECT_FALSE(file.Update(
        [](nlohmann::json& s, std::string& problem) {
            s["counter"] = 99;
            // The refusal text reaches the caller word for word, without the path that the file's
            // own errors carry.
            problem = "no room";
            return Sim::StateFile::Change::Refuse;
        },
        error));
    EXPECT_EQ(error, "no room");
    EXPECT_EQ(Slurp(path), before);
}

// Each child runs its own 150 read-and-write cycles on the same path, starting with no file at
// all. If one child read between the other's read and write, an increment would vanish and the
// total would fall below 300.
TEST(SimStateFile, TwoProcessesNeverLoseAnUpdate) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    const int cycles = 150;
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Sim::StateFile file(path);
            std::string error;
            // The children leave through _exit, so they run neither the destructor of their copy
            // of the temporary directory nor the rest of the test program.
            for (int i = 0; i < cycles; ++i)
                if (!Increment(file, error)) ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // With exceptions turned off, text that does not parse gives a discarded value, which the next
    // check turns into an ordinary test failure.
    nlohmann::json state = nlohmann::json::parse(Slurp(path), nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["counter"], 2 * cycles);
}

TEST(SimStateFile, ADamagedFileIsReportedAndKept) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    // The four texts are an object cut short, an empty file, plain words and valid JSON that is
    // not an object. The empty file counts as damage, unlike a missing one, which loads as an
    // empty state.
    for (const char* damaged : {"{\"counter\": 3", "", "not json", "[1, 2]"}) {
        SCOPED_TRACE(damaged);
        Spit(path, damaged);
        Sim::StateFile file(path);
        std::string error;
        nlohmann::json state;
        EXPECT_FALSE(file.Load(state, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // Clearing the error makes sure the text searched below comes from the update and is not
        // left over from the load.
        error.clear();
        EXPECT_FALSE(Increment(file, error));
        EXPECT_NE(error.find("state file " + path), std::string::npos) << error;
        // An update that cannot read the old state must not write a new one, or the damaged text
        // would be lost to whoever wants to repair it.
        EXPECT_EQ(Slurp(path), damaged);
    }
}

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns one. A failed load is therefore recorded, and the scenario is returned as the load
// left it.
Sim::Scenario TestScenario() {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Load(TestDataPath("sim/two-controllers.json"), s, error)) << error;
    return s;
}

// Callback for ChangeModel that adds a RAID 5 array of three drives to the second controller and
// marks one of them as rebuilding. The scenario must have that controller and drive 1E:1:3,
// because the found drive is used without a check. Returning true tells the host that there is
// something to save.
bool CreateArrayB(Sim::Scenario& s) {
    Sim::Controller& c = s.controllers.at(1);
    Sim::Array b;
    b.id = "A";
    b.drives = {"1E:1:1", "1E:1:2", "1E:1:3"};
    Sim::LogicalDrive ld;
    ld.number = 1;
    ld.raid = "5";
    // More than 32 bits can hold (4294967295 at most), so the count also has to survive saving and
    // loading as a 64-bit number.
    ld.blocks = 7000000000ull;
    b.logicalDrives.push_back(ld);
    c.arrays.push_back(b);
    c.FindDrive("1E:1:3")->state = "Rebuilding";
    return true;
}

TEST(SimStateFile, AChangeInOneHostIsSeenByTheNext) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    std::string error;
    {
        // The block destroys this host before the next one is made, so the file is the only thing
        // that can carry the change across.
        Sim::Host first(TestScenario());
        ASSERT_TRUE(first.AttachState(path, error)) << error;
        ASSERT_TRUE(first.ChangeModel(CreateArrayB, error)) << error;
        ASSERT_EQ(first.Model().controllers[1].arrays.size(), 1u);
    }
    Sim::Host next(TestScenario());
    // The scenario gives the second controller no arrays, so the array found after attaching must
    // come from the state file.
    EXPECT_TRUE(next.Model().controllers[1].arrays.empty());
    ASSERT_TRUE(next.AttachState(path, error)) << error;
    const Sim::Controller& c = next.Model().controllers[1];
    ASSERT_EQ(c.arrays.size(), 1u);
    EXPECT_EQ(c.arrays[0].drives.size(), 3u);
    ASSERT_NE(c.FindLogicalDrive(1), nullptr);
    EXPECT_EQ(c.FindLogicalDrive(1)->raid, "5");
    EXPECT_EQ(c.FindDrive("1E:1:3")->state, "Rebuilding");
    EXPECT_EQ(next.Model().controllers[0].arrays.size(), 1u);   // the other controller is untouched

    // A change that breaks the configuration is refused and not saved.
    std::string saved = Slurp(path);
    // The callback reports a change and returns normally; the refusal comes from the check of the
    // resulting configuration, which has no drive 9I:9:9. The model must still show three drives
    // afterwards, so the callback's edit is not allowed to remain in it.
    EXPECT_FALSE(next.ChangeModel(
        [](Sim::Scenario& s) {
            s.controllers[1].arrays[0].drives.push_back("9I:9:9");
            return true;
        },
        error));
    EXPECT_NE(error.find("9I:9:9"), std::string::npos) << error;
    EXPECT_EQ(Slurp(path), saved);
    EXPECT_EQ(next.Model().controllers[1].arrays[0].drives.size(), 3u);
}

TEST(SimStateFile, AHostRefusesADamagedStateAndKeepsIt) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    Spit(path, "{\"controllers\": {\"VK16E0D4E5F6\": {\"arrays\": [");
    Sim::Host sim(TestScenario());
    std::string error;
    EXPECT_FALSE(sim.AttachState(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // An empty state path means that the host is not attached, so a failed attach leaves it as if
    // none had been tried.
    EXPECT_TRUE(sim.StatePath().empty());
    EXPECT_EQ(Slurp(path), "{\"controllers\": {\"VK16E0D4E5F6\": {\"arrays\": [");

    // Well-formed JSON that does not fit the scenario is refused the same way.
    Spit(path, R"({"scenarioDigest": ")" + sim.Model().digest +
                   R"(", "controllers": {"VK16E0D4E5F6": {"arrays": [{"id": "A", "drives": ["7I:1:1"]}]}}})");
    // The text just written carries the scenario's own digest, so the digest check passes and the
    // failure comes from drive 7I:1:1, which the controller does not have.
    error.clear();
    EXPECT_FALSE(sim.AttachState(path, error));
    EXPECT_NE(error.find("7I:1:1"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(SimStateFile, AHostRefusesAStateItCannotTrust) {
    const Sim::Scenario scenario = TestScenario();
    // A case supplies either the file's text or a function that prepares the path. When arrange is
    // set, text is ignored.
    struct Case {
        const char* what;
        std::string text;                                   // the state file, when the case writes one
        std::function<void(const std::string& path)> arrange;   // otherwise how the path is made
        const char* expected;
    };
    // Makes a link at the first path that points to a file at the second. The target holds an
    // empty object, which would be accepted as a state by itself, so a refusal can only be due to
    // the link.
    auto linkTo = [](const std::string& from, const std::string& to) {
        Spit(to, "{}");
        ASSERT_EQ(::symlink(to.c_str(), from.c_str()), 0);
    };
    // The cases run from what kind of file the path is, through size and JSON form, to the digest
    // and the contents. Those built with StateOf expect a complaint about their contents rather
    // than about another scenario.
    const Case cases[] = {
        {"state is a link", "", [&](const std::string& p) { linkTo(p, p + ".elsewhere"); }, " is a symbolic link"},
        {"lock is a link", "", [&](const std::string& p) { linkTo(p + ".lock", p + ".elsewhere"); },
         ".lock is a symbolic link"},
        {"state is a directory", "", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, "not a regular file"},
        {"state is a fifo", "", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"lock is a directory", "", [](const std::string& p) { ::mkdir((p + ".lock").c_str(), 0700); },
         ".lock is not a regular file"},
        {"too large", "",
         [](const std::string& p) {
             Spit(p, "{");
             // Growing the file by truncate puts it one byte over the limit without writing that
             // much data, since the added part is a hole.
             ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(Sim::StateFile::kMaxBytes) + 1), 0);
         },
         "larger than 256 MiB"},
        {"not JSON", "{\"controllers\": {", nullptr, "not valid JSON"},
        {"not an object", "[1, 2]", nullptr, "not a JSON object"},
        {"nested too deeply", "{\"x\": " + std::string(200, '[') + std::string(200, ']') + "}", nullptr,
         "nested too deeply"},
        {"another scenario's digest", R"({"scenarioDigest": "0123456789abcdef", "controllers": {}})", nullptr,
         "was made for another scenario"},
        {"no digest", R"({"controllers": {}})", nullptr, "was made for another scenario"},
        {"digest of a wrong type", R"({"scenarioDigest": 7})", nullptr, "was made for another scenario"},
        {"controllers of a wrong type", StateOf(scenario, R"("controllers": [])"), nullptr, "not an object"},
        {"arrays of a wrong type", StateOf(scenario, R"("controllers": {"VK16E0D4E5F6": {"arrays": 7}})"), nullptr,
         "VK16E0D4E5F6"},
        {"drive state of a wrong type",
         StateOf(scenario, R"("controllers": {"VK16E0D4E5F6": {"driveStates": {"1E:1:1": 3}}})"), nullptr, "1E:1:1"},
        {"controller gone", StateOf(scenario, R"("controllers": {"VK00GONE0000": {}})"), nullptr,
         "controller VK00GONE0000 is not in the scenario"},
        {"drive gone", StateOf(scenario, R"("controllers": {"VK16E0D4E5F6": {"driveStates": {"9I:9:9": "OK"}}})"),
         nullptr, "9I:9:9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.Path() + "/state.json";
        if (c.arrange) c.arrange(path);
        else Spit(path, c.text);
        // The names are taken after the case is arranged, so its own files are not mistaken for
        // ones the attach created.
        std::vector<std::string> names = dir.Names();
        // An arranged path may be a directory or a fifo, and reading a fifo with no writer would
        // block, so the contents are kept only for the text cases.
        std::string before = c.arrange ? "" : Slurp(path);

        Sim::Host sim(scenario);
        std::string modelBefore = ModelText(sim);
        std::string error;
        // The attach may wait 200 milliseconds for the lock; the two-second bound leaves room for
        // a slow machine but still catches a hang, such as a plain open of a fifo waiting for a
        // writer.
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(sim.AttachState(path, error, std::chrono::milliseconds(200)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        if (!c.arrange) {
            // The advice to remove the file is required where the file was read and its contents
            // were refused. The arranged cases are not checked for it.
            EXPECT_NE(error.find("remove it to start again"), std::string::npos) << error;
            EXPECT_EQ(Slurp(path), before);
        }
        EXPECT_TRUE(sim.StatePath().empty());
        EXPECT_EQ(ModelText(sim), modelBefore);
        // Nothing was created or replaced, and a link's target is untouched.
        std::vector<std::string> after = dir.Names();
        // The lock's name is dropped from both lists because an attach may create it before
        // refusing the state, while the lock cases start with it already present.
        after.erase(std::remove(after.begin(), after.end(), "state.json.lock"), after.end());
        names.erase(std::remove(names.begin(), names.end(), "state.json.lock"), names.end());
        EXPECT_EQ(after, names);
        if (std::find(names.begin(), names.end(), "state.json.elsewhere") != names.end()) {
            EXPECT_EQ(Slurp(path + ".elsewhere"), "{}");
        }
    }
}

// An empty object holds nothing that could belong to another scenario, so it is accepted, whereas
// an object with an empty controllers entry and no digest is refused. The first save then writes
// the digest and ties the file to this scenario.
TEST(SimStateFile, AnEmptyStateNeedsNoDigest) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    Spit(path, "{}");
    Sim::Host sim(TestScenario());
    std::string error;
    ASSERT_TRUE(sim.AttachState(path, error)) << error;
    ASSERT_TRUE(sim.ChangeModel(CreateArrayB, error)) << error;
    nlohmann::json saved = nlohmann::json::parse(Slurp(path));
    EXPECT_EQ(saved["scenarioDigest"], sim.Model().digest);
}

TEST(SimStateFile, AStateIsTiedToTheTextOfItsScenario) {
    const std::string compact =
        R"({"controllers":[{"serial":"S1","productId":"VEK RAID 8i","drives":[{"port":"1I","box":1,"bay":1,"blocks":1000}]}]})";
    // Holds the same values as the compact text with other spacing, a line break and another key
    // order, none of which may alter the digest.
    const std::string spaced = "{ \"controllers\": [ { \"drives\": [ { \"bay\": 1, \"blocks\": 1000, \"box\": 1, "
                               "\"port\": \"1I\" } ],\n \"productId\": \"VEK RAID 8i\", \"serial\": \"S1\" } ] }";
    std::string changed = compact;
    // Changes one value, the drive's blocks from 1000 to 2000, which is enough to make it another
    // scenario.
    changed.replace(changed.find("1000"), 4, "2000");
    Sim::Scenario a, b, c;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(compact, a, error)) << error;
    ASSERT_TRUE(Sim::Scenario::Parse(spaced, b, error)) << error;
    ASSERT_TRUE(Sim::Scenario::Parse(changed, c, error)) << error;
    // The fixed value guards files already on disk: if the digest were computed differently, they
    // would be refused as made for another scenario.
    EXPECT_EQ(a.digest, "0571b6d0b41ae68b");   // FNV-1a 64 of the compact text, keys sorted
    EXPECT_EQ(b.digest, a.digest);
    EXPECT_NE(c.digest, a.digest);

    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    {
        Sim::Host first(a);
        ASSERT_TRUE(first.AttachState(path, error)) << error;
        ASSERT_TRUE(first.ChangeModel([](Sim::Scenario& s) { s.controllers[0].drives[0].state = "Failed"; return true; },
                                      error)) << error;
    }
    // A state saved under one text is accepted under the other, because their digests are equal.
    Sim::Host same(b);
    ASSERT_TRUE(same.AttachState(path, error)) << error;
    EXPECT_EQ(same.Model().controllers[0].drives[0].state, "Failed");
    Sim::Host other(c);
    error.clear();
    EXPECT_FALSE(other.AttachState(path, error));
    EXPECT_EQ(error, "state file " + path +
                         " was made for another scenario; remove it to start again from the scenario");
    // The scenario text gives the drive no state, so this is the default, and the refused file's
    // "Failed" has not leaked into the model.
    EXPECT_EQ(other.Model().controllers[0].drives[0].state, "OK");
}

// A host attached to a fresh state file, with array A made on its second
// controller and saved. Its lock is waited for only briefly.
class SimStateAttached : public ::testing::Test {
protected:
    // Passed to AttachState in SetUp. ChangeModel takes no wait of its own, yet the lock test
    // expects a change on the attached host to wait at least this long.
    const std::chrono::milliseconds kWait{150};

    // A fatal failure here keeps gtest from running the test body, so the tests can rely on the
    // attached host and on both saved copies.
    void SetUp() override {
        ASSERT_TRUE(sim.AttachState(path, error, kWait)) << error;
        ASSERT_TRUE(sim.ChangeModel(CreateArrayB, error)) << error;
        saved = Slurp(path);
        modelBefore = ModelText(sim);
    }

    // Members are initialised in this order, and path needs dir. They are destroyed in reverse, so
    // the host goes before the directory that holds its file.
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    Sim::Host sim{TestScenario()};
    std::string error;
    std::string saved;         // the file after SetUp
    std::string modelBefore;   // the model after SetUp
};

TEST_F(SimStateAttached, ALockHeldByAnotherProcessFailsWithinTheBound) {

    // The child writes to the first pipe once it has the lock. The second carries no data: closing
    // its last write end lets the child's read return, which is why the child also closes its own
    // copy of that end.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        ::alarm(10);   // never outlive a parent that fails early
        // Opened without O_CREAT, since SetUp has already made the lock file. A new open gives a
        // lock of its own, because flock belongs to the open file and not to the process.
        int fd = ::open((path + ".lock").c_str(), O_RDWR);
        char c = 'x';
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], &c, 1) != 1) ::_exit(1);
        ssize_t n = ::read(release[0], &c, 1);   // until the parent closes its end
        ::_exit(n >= 0 ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    // Waits until the lock is really held. If the child fails first, its exit closes the last
    // write end and the read returns 0, so the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    struct Attempt {
        const char* what;
        std::function<bool(std::string&)> run;
    };
    // A host not yet attached, so the attach attempt starts from the beginning; the same object is
    // attached again once the lock is free.
    Sim::Host fresh(TestScenario());
    const Attempt attempts[] = {
        {"change", [&](std::string& e) { return sim.ChangeModel(CreateArrayB, e); }},
        {"attach", [&](std::string& e) { return fresh.AttachState(path, e, kWait); }},
        {"load", [&](std::string& e) {
             nlohmann::json state;
             return Sim::StateFile(path, kWait).Load(state, e);
         }},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        std::string e;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(a.run(e));
        auto waited = std::chrono::steady_clock::now() - start;
        // The lower bound shows that the lock was waited for and not just tried once; the upper
        // one shows that the wait ends.
        EXPECT_GE(waited, kWait);
        EXPECT_LT(waited, std::chrono::seconds(3));
        EXPECT_NE(e.find(path + ".lock"), std::string::npos) << e;
        EXPECT_NE(e.find("is locked by another run"), std::string::npos) << e;
    }
    EXPECT_EQ(ModelText(sim), modelBefore);
    EXPECT_EQ(Slurp(path), saved);
    EXPECT_TRUE(fresh.StatePath().empty());

    ::close(release[1]);
    int status = 0;
    // Once the child has been reaped its descriptors are closed and the lock is gone, so the
    // attach below cannot race with its exit.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    EXPECT_TRUE(fresh.AttachState(path, error)) << error;
}

// Only a temporary of the saves' own form ("<state>.tmp.<pid>.<16 hex
// digits>") goes: its writer gone, or older than a writer lives. Any other
// file beside the state, old or not, is left alone.
TEST(SimStateFile, OnlyLeftoverTemporariesOfItsOwnDeadWritersAreRemovedUnderTheLock) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    // A child that has exited and been waited for supplies a process id whose process is gone.
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    std::string self = std::to_string(::getpid());
    struct Leftover {
        std::string name;
        bool old;    // last written two minutes ago
        bool kept;
    };
    // The form of the name is tested before age or writer: the names ending in 15 digits, in 16
    // digits plus an x, or in "zz" stay although they are old and their writer is dead. Of the
    // three well-formed names, the dead writer's goes while still new, and the live writer's goes
    // only when it is old.
    const Leftover leftovers[] = {
        {"state.json.tmp." + std::to_string(dead) + ".0123abcd4567ef89", false, false},
        {"state.json.tmp." + self + ".0000000000000001", false, true},   // a live writer's
        {"state.json.tmp." + self + ".0000000000000002", true, false},
        {"state.json.tmp.Ab12Cd", false, true},                           // not of the form
        {"state.json.tmp.notmine", true, true},
        {"state.json.tmp." + std::to_string(dead) + ".zz", true, true},
        {"state.json.tmp." + std::to_string(dead) + ".0123abcd4567ef8", true, true},
        {"state.json.tmp." + std::to_string(dead) + ".0123abcd4567ef89x", true, true},
        {"state.json.tmp.x" + std::to_string(dead) + ".0123abcd4567ef89", true, true},
        {"other.json.tmp." + std::to_string(dead) + ".0123abcd4567ef89", false, true},
        {"state.json.bak", true, true},
    };
    for (const Leftover& l : leftovers) {
        std::string p = dir.Path() + "/" + l.name;
        Spit(p, "partial");
        if (l.old) {
            // Sets both the access and the modification time back by 120 seconds, in that order.
            timespec times[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
        }
    }
    Sim::StateFile file(path);
    std::string error;
    // A single ordinary save is enough to trigger the clearing; no separate call asks for it.
    ASSERT_TRUE(Increment(file, error)) << error;
    for (const Leftover& l : leftovers)
        EXPECT_EQ(::access((dir.Path() + "/" + l.name).c_str(), F_OK) == 0, l.kept) << l.name;
}

TEST_F(SimStateAttached, AFailedSaveLeavesTheModelAndTheFileAsTheyWere) {
    auto failDrive = [](Sim::Scenario& s) {
        s.controllers[0].drives[0].state = "Failed";
        return true;
    };
    {
        // The limit is far below the size of the state, so writing it fails partway. It lasts only
        // for this block, which leaves the later retry free to write.
        FileSizeLimit limit(16);
        error.clear();
        EXPECT_FALSE(sim.ChangeModel(failDrive, error));
    }
    EXPECT_NE(error.find("state file " + path + " cannot be saved"), std::string::npos) << error;
    EXPECT_EQ(ModelText(sim), modelBefore);
    EXPECT_EQ(sim.Model().controllers[0].drives[0].state, "OK");
    EXPECT_EQ(Slurp(path), saved);
    // The temporary file of the failed save has to be gone too, not only left unrenamed.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"state.json", "state.json.lock"}));

    // The same change goes through once the file can be written.
    ASSERT_TRUE(sim.ChangeModel(failDrive, error)) << error;
    EXPECT_EQ(sim.Model().controllers[0].drives[0].state, "Failed");
}

// A host that holds its state lock keeps it from a change until it is
// released: no other process takes it in between, and the host's next
// change uses it (taking it again would wait for itself).
TEST_F(SimStateAttached, AHeldStateLockIsKeptFromAChangeUntilReleased) {
    const std::string lock = path + ".lock";
    // Tells whether another process could take the lock right now. The child tries without waiting
    // and exits with 0 on success, and its exit drops the lock again, so asking does not disturb
    // what follows.
    auto othersCanLock = [&lock] {
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(lock.c_str(), O_RDWR);
            ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    auto setState = [](const char* state) {
        return [state](Sim::Scenario& s) {
            s.controllers[0].drives[0].state = state;
            return true;
        };
    };
    // Asking to hold the lock does not take it: others can still lock until the first change has
    // taken it.
    sim.HoldStateLock(true);
    EXPECT_TRUE(othersCanLock());
    ASSERT_TRUE(sim.ChangeModel(setState("Failed"), error)) << error;
    EXPECT_FALSE(othersCanLock());
    // Succeeds while the lock is still held from the change before, so the host must be using the
    // lock it already has.
    ASSERT_TRUE(sim.ChangeModel(setState("Rebuilding"), error)) << error;
    EXPECT_FALSE(othersCanLock());
    sim.ReleaseStateLock();
    EXPECT_TRUE(othersCanLock());
}

// The state file's failures are reported as they happen; a change refused
// by its own check is no failure of the state file.
TEST_F(SimStateAttached, OnlyStateFileFailuresAreReported) {
    std::vector<std::string> reported;
    sim.SetStateFailureReport([&reported](const std::string& message) { reported.push_back(message); });
    EXPECT_FALSE(sim.ChangeModel(
        [](Sim::Scenario& s) {
            s.controllers[1].arrays[0].drives.push_back("9I:9:9");
            return true;
        },
        error));
    // The configuration check refused this change before the state file was at fault, so the
    // caller gets the error but the report is not called.
    EXPECT_TRUE(reported.empty());
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(sim.ChangeModel(
            [](Sim::Scenario& s) {
                s.controllers[0].drives[0].state = "Failed";
                return true;
            },
            error));
    }
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "state file " + path + " cannot be saved: File too large; the change was not kept");
}

// The file is replaced after the host has attached to it, once by JSON cut short and once by a
// well-formed state with a foreign digest. Having been accepted at attach time is not enough; the
// file is checked again at each of these changes.
TEST_F(SimStateAttached, AChangeOverAStateReplacedByAnUntrustedOneIsRefused) {
    for (const char* replaced : {"{\"controllers\":", R"({"scenarioDigest": "ffffffffffffffff"})"}) {
        SCOPED_TRACE(replaced);
        Spit(path, replaced);
        bool called = false;
        error.clear();
        EXPECT_FALSE(sim.ChangeModel([&](Sim::Scenario&) { return called = true; }, error));
        // The file is read and checked before the callback runs, so a change is never decided on a
        // state that will be refused.
        EXPECT_FALSE(called);
        EXPECT_NE(error.find("state file " + path), std::string::npos) << error;
        EXPECT_NE(error.find("remove it to start again"), std::string::npos) << error;
        EXPECT_EQ(Slurp(path), replaced);
        EXPECT_EQ(ModelText(sim), modelBefore);
    }
}

TEST(SimStateFile, TwoHostsBuildOnEachOthersSavedChanges) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    Sim::Host first(TestScenario()), second(TestScenario());
    std::string error;
    ASSERT_TRUE(first.AttachState(path, error)) << error;
    // Both hosts attach before anything is saved, so the second one's model is out of date when
    // its change begins.
    ASSERT_TRUE(second.AttachState(path, error)) << error;
    ASSERT_TRUE(first.ChangeModel(CreateArrayB, error)) << error;
    // The second host's change starts from what the first one saved.
    ASSERT_TRUE(second.ChangeModel(
        [](Sim::Scenario& s) {
            s.controllers[0].FindDrive("1I:1:4")->state = "Failed";
            return true;
        },
        error)) << error;
    EXPECT_EQ(second.Model().controllers[1].arrays.size(), 1u);
    // A change that changes nothing still brings the latest state in.
    ASSERT_TRUE(first.ChangeModel([](Sim::Scenario&) { return false; }, error)) << error;
    EXPECT_EQ(first.Model().controllers[0].FindDrive("1I:1:4")->state, "Failed");
    EXPECT_EQ(ModelText(first), ModelText(second));
}

// A state on read-only media is read, with the lock file there is or with
// none; a change still fails on the lock file it cannot open for writing.
TEST(SimStateFile, AStateOnReadOnlyMediaIsReadButNotChanged) {
    for (const bool withLock : {true, false}) {
        SCOPED_TRACE(withLock ? "with its lock file" : "without a lock file");
        TempDir dir;
        // Each pass mounts a file system of its own. It is declared after the directory it sits in
        // and so is destroyed first.
        const VEKTEST::SmallFileSystem media(dir.Path() + "/media");
        if (!media.ok())
            GTEST_SKIP() << "no tmpfs mount here";
        const std::string path = media.path() + "/state.json";
        Sim::StateFile file(path, std::chrono::milliseconds(150));
        std::string error;
        // The state and its lock are made while the medium can still be written.
        ASSERT_TRUE(Increment(file, error)) << error;
        if (!withLock) {
            ASSERT_EQ(::unlink((path + ".lock").c_str()), 0);
        }
        ASSERT_TRUE(media.makeReadOnly());
        nlohmann::json state;
        ASSERT_TRUE(file.Load(state, error)) << error;
        EXPECT_EQ(state, nlohmann::json({{"counter", 1}}));
        EXPECT_FALSE(Increment(file, error));
        EXPECT_EQ(error, "state lock file " + path + ".lock cannot be opened: Read-only file system");
        // Fixes the saved layout as well: two spaces of indent and a newline at the end.
        EXPECT_EQ(Slurp(path), "{\n  \"counter\": 1\n}\n");
    }
}

// A change of the configuration of a controller that another host changed
// after this one read the state was decided on what is gone: it is not
// made, the failure says why, and the host now holds the state as it is. A
// change of another controller is made over the other host's change.
TEST(SimStateFile, AChangeOfAControllerAnotherHostChangedMeanwhileIsNotMade) {
    TempDir dir;
    const std::string path = dir.Path() + "/state.json";
    Sim::Host first(TestScenario()), second(TestScenario());
    std::vector<std::string> reported;
    second.SetStateFailureReport([&reported](const std::string& message) { reported.push_back(message); });
    std::string error;
    ASSERT_TRUE(first.AttachState(path, error)) << error;
    ASSERT_TRUE(second.AttachState(path, error)) << error;
    // Builds a callback for ChangeController, which is handed one controller and returns what it
    // touched, where a ChangeModel callback gets the whole scenario and returns a bool. The drive
    // must exist on that controller.
    auto setState = [](const char* location, const char* state) {
        return [location, state](Sim::Controller& c) {
            c.FindDrive(location)->state = state;
            return Sim::Touched::Model;
        };
    };
    ASSERT_TRUE(first.ChangeController(0, setState("1I:1:4", "Failed"), error)) << error;
    const std::string saved = Slurp(path);
    // The two hosts change different drives, 1I:1:4 and 1I:1:3, yet the change is refused because
    // the comparison is made for the controller as a whole.
    EXPECT_FALSE(second.ChangeController(0, setState("1I:1:3", "Rebuilding"), error));
    EXPECT_EQ(Slurp(path), saved);
    EXPECT_EQ(reported, (std::vector<std::string>{"state file " + path +
                                                  ": the configuration of controller VK8I00A1B2C3 was changed by "
                                                  "another run meanwhile; the change was not kept"}));
    // The refused change still brought the first host's state into the second one, which is what
    // lets the next attempt succeed.
    EXPECT_EQ(ModelText(second), ModelText(first));

    // Decided on the state as it now is, the next change is made.
    ASSERT_TRUE(second.ChangeController(0, setState("1I:1:3", "Failed"), error)) << error;
    // By now the first host is out of date on controller 0, but it changes controller 1, so its
    // change is made and the other host's is picked up with it.
    ASSERT_TRUE(first.ChangeController(1, setState("1E:1:1", "Failed"), error)) << error;
    EXPECT_EQ(first.Model().controllers[0].FindDrive("1I:1:3")->state, "Failed");
    Sim::Host next(TestScenario());
    ASSERT_TRUE(next.AttachState(path, error)) << error;
    EXPECT_EQ(ModelText(next), ModelText(first));
    // The one refusal remains the only report; the later changes that succeeded added none.
    EXPECT_EQ(reported.size(), 1u);
}

} // namespace
