// A change the simulated host cannot keep in its state file: the console
// still fails the command as it does, and vekcli-sim says on standard error
// what failed with the state file. What the next run finds agrees with what
// was printed: a change reported as done is kept, one reported as failed is
// not.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/console/ConsoleFixture.h"
#include "tests/foundation/SmallFileSystem.h"

namespace {

using namespace VEKTEST;

const std::vector<std::string> kCreate = {"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "raid=0"};
const std::vector<std::string> kDelete = {"ctrl", "slot=0", "ld", "2", "delete", "forced"};
const std::string kCreated = "      logicaldrive 2 (447.13 GB, RAID 0, OK)\n";
const std::string kNotCompleted =
    "\nError: This command did not complete properly. Please check your configuration \n"
    "       for possible hardware or configuration problems. Use the \"show\" command \n"
    "       on devices to show additional details about the configuration.\n\n";
const std::string kDeleteWarning =
    "\nWarning: Deleting an array can cause other array letters to become renamed.\n"
    "         E.g. Deleting array A from arrays A,B,C will result in two remaining\n"
    "         arrays A,B ... not B,C\n\n";

class StateFailures : public Console {
protected:
    // A run on the state file at `state`, standard error kept apart.
    Outcome runOn(const std::vector<std::string>& args, const std::string& state) {
        Options options;
        options.prefix = kWithinSeconds;
        options.captureErr = true;
        options.environment = {{"VEKCLI_SIM_STATE", state}};
        return run(args, options);
    }
    bool created(const std::string& state) {
        return runOn({"ctrl", "slot=0", "show", "config"}, state).out.find(kCreated) != std::string::npos;
    }
};

TEST_F(StateFailures, ASaveOnAFullFileSystemSaysSoAndKeepsNothing) {
    const SmallFileSystem small(m_dir + "/small");
    if (!small.ok())
        GTEST_SKIP() << "no tmpfs mount here";
    ASSERT_TRUE(small.fill());
    const std::string state = small.path() + "/state.json";
    const Outcome r = runOn(kCreate, state);
    EXPECT_EQ(r.out, kNotCompleted);
    EXPECT_EQ(r.err,
              "vekcli-sim: state file " + state + " cannot be saved: No space left on device; the change was not kept\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(created(state));
}

TEST_F(StateFailures, ASaveOverAStateFileWithASecondNameSaysSoAndKeepsNothing) {
    const std::string state = m_dir + "/state.json";
    ASSERT_EQ(runOn(kCreate, state).exitCode, 0);
    ASSERT_EQ(::link(state.c_str(), (m_dir + "/second-name.json").c_str()), 0);
    const Outcome r = runOn(kDelete, state);
    EXPECT_EQ(r.out, kDeleteWarning + kNotCompleted);
    EXPECT_EQ(r.err, "vekcli-sim: state file " + state + " cannot be saved: it has 2 links; the change was not kept\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(created(state));
}

// Another run holds the state for longer than a run waits: the change it
// could not make is reported as failed, with the reason, and is not kept.
TEST_F(StateFailures, AChangeWhileAnotherRunHoldsTheStateIsNotKept) {
    const std::string state = m_dir + "/state.json";
    const int other = ::open((state + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    // Reading the state at start-up is shared with it; a change is not.
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    const Outcome r = runOn(kCreate, state);
    EXPECT_EQ(r.out, kNotCompleted);
    EXPECT_EQ(r.err, "vekcli-sim: state file " + state + " is locked by another run: its lock file " + state +
                         ".lock was held for more than 5000 ms; the change was not kept\n");
    EXPECT_EQ(r.exitCode, 1);
    ::close(other);
    EXPECT_FALSE(created(state));
}

// On read-only media a run that changes nothing reads the state, with the
// lock file there is or with none; a change fails as its lock file cannot be
// opened for writing, and says so.
TEST_F(StateFailures, AStateOnReadOnlyMediaIsShownButNotChanged) {
    for (const bool withLock : {true, false}) {
        SCOPED_TRACE(withLock ? "with its lock file" : "without a lock file");
        const SmallFileSystem media(m_dir + (withLock ? "/locked" : "/unlocked"));
        if (!media.ok())
            GTEST_SKIP() << "no tmpfs mount here";
        const std::string state = media.path() + "/state.json";
        ASSERT_EQ(runOn(kCreate, state).exitCode, 0);
        if (!withLock) {
            ASSERT_EQ(::unlink((state + ".lock").c_str()), 0);
        }
        ASSERT_TRUE(media.makeReadOnly());
        const Outcome version = runOn({"version"}, state);
        EXPECT_EQ(version.out, kVersionBlock);
        EXPECT_EQ(version.err, "");
        EXPECT_EQ(version.exitCode, 0);
        const Outcome shown = runOn({"ctrl", "slot=0", "show", "config"}, state);
        EXPECT_NE(shown.out.find(kCreated), std::string::npos) << shown.out;
        EXPECT_EQ(shown.err, "");
        EXPECT_EQ(shown.exitCode, 0);
        const Outcome r = runOn(kDelete, state);
        EXPECT_EQ(r.out, kDeleteWarning + kNotCompleted);
        EXPECT_EQ(r.err, "vekcli-sim: state lock file " + state +
                             ".lock cannot be opened: Read-only file system; the change was not kept\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(created(state));
    }
}

// Closes a descriptor on every way out.
struct Closed {
    int fd;
    ~Closed() { close(); }
    void close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// Lets the open a fanotify permission event holds go on.
void allowOpen(int watch, int event) {
    const fanotify_response answer = {event, FAN_ALLOW};
    EXPECT_EQ(::write(watch, &answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
    ::close(event);
}

// The open events waiting on a fanotify descriptor.
std::vector<fanotify_event_metadata> openEvents(int watch) {
    std::vector<fanotify_event_metadata> events;
    char buffer[4096];
    const ssize_t n = ::read(watch, buffer, sizeof buffer);
    EXPECT_GT(n, 0);
    auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
    for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left))
        events.push_back(*event);
    return events;
}

// Adds what a started run printed since; true once its output ended.
bool readMore(int out, std::string& printed) {
    char buffer[4096];
    const ssize_t n = ::read(out, buffer, sizeof buffer);
    if (n > 0)
        printed.append(buffer, static_cast<std::size_t>(n));
    return n <= 0;
}

// Another run completes a create on another drive of the same controller
// between this run's reading of the state and its own create: this run's
// create was decided on a configuration that is gone (the number of its
// logical drive is taken), so it is not made, and standard error says why.
// This run is held at its first change by the state lock file's opens (the
// first is the state read at start-up, the second its first change); the
// other run keeps its controller locks apart, as it would have been done
// before this run took its own.
TEST_F(StateFailures, ACreateOnAConfigurationAnotherRunChangedMeanwhileSaysSoAndIsNotMade) {
    const std::string state = m_dir + "/state.json";
    const std::string lock = state + ".lock";
    const std::string otherLocks = m_dir + "/other";
    ASSERT_EQ(::mkdir(otherLocks.c_str(), 0700), 0);
    const int made = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    Closed watch{::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC)};
    if (watch.fd < 0 || ::fanotify_mark(watch.fd, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, lock.c_str()) != 0)
        GTEST_SKIP() << "no fanotify permission events here";
    Options options;
    options.prefix = kWithinSeconds;
    options.environment = {{"VEKCLI_SIM_STATE", state}};
    Options apart = options;
    apart.environment.push_back({"VEKCLI_SIM_LOCKS", otherLocks});
    const std::vector<std::string> create = {"ctrl", "slot=3", "create", "type=ld", "drives=1E:1:1", "raid=0"};
    const std::vector<std::string> other = {"ctrl", "slot=3", "create", "type=ld", "drives=1E:1:2", "raid=0"};
    Started run = start(create, options), otherRun;
    Outcome otherOutcome;
    int opens = 0;   // this run's, until it is held
    int held = -1;   // the open of this run's first change, answered once the other run ended
    std::string printed;
    for (bool ended = false; !ended;) {
        pollfd fds[3] = {{watch.fd, POLLIN, 0}, {run.out, POLLIN, 0}, {otherRun.out, POLLIN, 0}};
        ASSERT_GT(::poll(fds, otherRun.out >= 0 ? 3 : 2, 30000), 0) << "no run opened the lock file or ended";
        if (fds[0].revents & POLLIN) {
            for (const fanotify_event_metadata& event : openEvents(watch.fd)) {
                // While this run is held, every open is the other run's.
                if (opens >= 0 && ++opens == 2) {
                    held = event.fd;
                    opens = -1;
                    otherRun = start(other, apart);
                } else {
                    allowOpen(watch.fd, event.fd);
                }
            }
        }
        if (otherRun.out >= 0 && (fds[2].revents & (POLLIN | POLLHUP))) {
            otherOutcome = finish(otherRun);
            ASSERT_GE(held, 0);
            allowOpen(watch.fd, held);
            held = -1;
        }
        if (fds[1].revents & (POLLIN | POLLHUP))
            ended = readMore(run.out, printed);
    }
    watch.close();
    EXPECT_EQ(otherOutcome.out, "");
    EXPECT_EQ(otherOutcome.exitCode, 0);
    const Outcome r = finish(run);
    EXPECT_EQ(printed + r.out, "vekcli-sim: state file " + state +
                                   ": the configuration of controller VK16E0D4E5F6 was changed by another run "
                                   "meanwhile; the change was not kept\n" +
                                   kNotCompleted);
    EXPECT_EQ(r.exitCode, 1);
    auto driveLine = [](unsigned bay) {
        return "      physicaldrive 1E:1:" + std::to_string(bay) + " (port 1E:box 1:bay " + std::to_string(bay) +
               ", SATA HDD, 2 TB, OK)\n";
    };
    const std::string config = runOn({"ctrl", "slot=3", "show", "config"}, state).out;
    EXPECT_NE(config.find("      logicaldrive 1 (1.82 TB, RAID 0, OK)\n\n" + driveLine(2)), std::string::npos)
        << config;
    EXPECT_NE(config.find("   Unassigned\n\n" + driveLine(1) + driveLine(3)), std::string::npos) << config;
    // Decided on the configuration as it now is, the same create is made.
    EXPECT_EQ(runOn(create, state).exitCode, 0);
    EXPECT_NE(runOn({"ctrl", "slot=3", "show", "config"}, state).out.find("logicaldrive 2 (1.82 TB, RAID 0, OK)"),
              std::string::npos);
}

// A create is several changes of the state. Another run that wants the state
// lock at the moment the first of them is saved does not get it before the
// command has ended, so the command is kept whole and reported as done. The
// lock file's opens are watched to find that moment.
TEST_F(StateFailures, AnotherRunGetsNoStateLockInTheMiddleOfACommand) {
    const std::string state = m_dir + "/state.json";
    const std::string lock = state + ".lock";
    const int other = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    // Closed on every way out: opens of the lock file are allowed again then.
    Closed otherRun{other}, watch{::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC)};
    if (watch.fd < 0 || ::fanotify_mark(watch.fd, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, lock.c_str()) != 0)
        GTEST_SKIP() << "no fanotify permission events here";
    Options options;
    options.environment = {{"VEKCLI_SIM_STATE", state}};
    Started run = start(kCreate, options);
    // Opens: the state read at start-up, then one per change made without
    // the lock held.
    int opens = 0;
    bool taken = false;
    std::string printed;
    for (bool ended = false; !ended;) {
        pollfd fds[2] = {{watch.fd, POLLIN, 0}, {run.out, POLLIN, 0}};
        ASSERT_GT(::poll(fds, 2, 30000), 0) << "the run neither opened the lock file nor ended";
        if (fds[0].revents & POLLIN) {
            for (const fanotify_event_metadata& event : openEvents(watch.fd)) {
                if (event.pid == run.pid)
                    ++opens;
                // The second change would wait for the other run, which
                // holds the lock until the change after it.
                if (opens == 3 && !taken)
                    taken = ::flock(other, LOCK_EX | LOCK_NB) == 0;
                if (opens == 4 && taken)
                    ::flock(other, LOCK_UN);
                allowOpen(watch.fd, event.fd);
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP))
            ended = readMore(run.out, printed);
    }
    watch.close();
    otherRun.close();
    const Outcome r = finish(run);
    EXPECT_EQ(printed + r.out, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(created(state));
}

} // namespace
