#include "sim/state/StateFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "foundation/AtomicFile.h"

namespace Sim {

using nlohmann::json;

namespace {

const std::chrono::milliseconds kLockPoll{20};
const long kTemporaryLifetime = 60;   // seconds a temporary file of a live writer is kept

std::string Reason(int error) { return std::strerror(error); }

const char* const kSymbolicLink = "is a symbolic link; refused";
const char* const kNotRegular = "is not a regular file; refused";

// Why a file of this status is refused; empty for a regular file (of the
// user's own, when `own`).
std::string FileProblem(const struct stat& st, bool own) {
    if (S_ISLNK(st.st_mode)) return kSymbolicLink;
    if (!S_ISREG(st.st_mode)) return kNotRegular;
    if (own && st.st_uid != ::geteuid())
        return "is owned by another user (uid " + std::to_string(st.st_uid) + "); refused";
    return "";
}

// Opens `path` (`what` names it in messages) as a regular file (of the
// user's own, when `own`) without following a final symbolic link. A missing
// file gives fd -1 and true unless `flags` create it. `why` gets the error
// number of an open that failed.
bool OpenRegular(const std::string& path, int flags, const std::string& what, bool own, int& fd, std::string& error,
                 int* why = nullptr) {
    fd = -1;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !FileProblem(st, own).empty()) {
        error = what + " " + path + " " + FileProblem(st, own);
        return false;
    }
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        int e = errno;
        if (why) *why = e;
        if (e == ENOENT && !(flags & O_CREAT)) return true;
        if (e == ELOOP) error = what + " " + path + " " + kSymbolicLink;
        else error = what + " " + path + " cannot be opened: " + Reason(e);
        return false;
    }
    // The path may have been replaced between the two looks.
    const std::string problem = ::fstat(fd, &st) != 0 ? kNotRegular : FileProblem(st, own);
    if (!problem.empty()) {
        error = what + " " + path + " " + problem;
        ::close(fd);
        fd = -1;
        return false;
    }
    return true;
}

// The state path is looked at before anything is made beside it.
bool CheckStatePath(const std::string& path, std::string& error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || FileProblem(st, true).empty()) return true;
    error = "state file " + path + " " + FileProblem(st, true);
    return false;
}

// Holds flock on "<state>.lock" until destroyed or Release(), waiting at
// most `wait`. A shared lock needs no lock file it may write: it takes the
// one there is read-only, and on read-only media without one it is held
// with no file at all, as no run can change the state there.
class FileLock {
public:
    FileLock(const std::string& statePath, int operation, std::chrono::milliseconds wait, std::string& error) {
        if (!CheckStatePath(statePath, error)) return;
        std::string path = statePath + ".lock";
        std::string problem;
        int why = 0;
        if (!OpenRegular(path, O_RDWR | O_CREAT, "state lock file", false, fd_, problem, &why)) {
            const bool reader = operation == LOCK_SH && (why == EROFS || why == EACCES);
            if (!reader || !OpenRegular(path, O_RDONLY, "state lock file", false, fd_, problem)) {
                error = problem;
                return;
            }
            withoutFile_ = fd_ < 0 && why == EROFS;
            if (fd_ < 0) {
                if (!withoutFile_) error = problem;
                return;
            }
        }
        // Real time: the simulated clock would return at once.
        auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (::flock(fd_, operation | LOCK_NB) == 0) return;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                error = "state lock file " + path + " cannot be locked: " + Reason(errno);
                break;
            }
            auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                error = "state file " + statePath + " is locked by another run: its lock file " + path +
                        " was held for more than " + std::to_string(wait.count()) + " ms";
                break;
            }
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kLockPoll, deadline - now));
        }
        ::close(fd_);
        fd_ = -1;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);   // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd_ >= 0 || withoutFile_; }
    // Gives the locked descriptor up, still locked.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
    bool withoutFile_ = false;
};

// Parses the state, refusing what nests deeper than kMaxDepth.
bool ParseState(const std::string& path, const std::string& text, json& state, std::string& error) {
    bool tooDeep = false;
    json j = json::parse(
        text,
        [&](int depth, json::parse_event_t, json&) {
            if (depth > StateFile::kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // The parser takes a NUL byte for the end of the text.
    const std::string::size_type nul = text.find('\0');
    const std::string atNul = "a NUL byte at offset " + std::to_string(nul);
    const char* problem = text.empty()                ? "empty"
                          : nul != std::string::npos  ? atNul.c_str()
                          : tooDeep                   ? "nested too deeply"
                          : j.is_discarded()          ? "not valid JSON"
                          : !j.is_object()            ? "not a JSON object"
                                                      : nullptr;
    if (problem) {
        error = StateFile::Refusal(path, std::string("is damaged (") + problem + ")");
        return false;
    }
    state = std::move(j);
    return true;
}

// Reads the whole state; a missing file gives an empty object.
bool ReadState(const std::string& path, json& state, std::string& error) {
    int fd = -1;
    if (!OpenRegular(path, O_RDONLY, "state file", true, fd, error)) return false;
    if (fd < 0) {
        state = json::object();
        return true;
    }
    std::string text;
    struct stat st;
    bool tooLarge = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > StateFile::kMaxBytes;
    char buffer[65536];
    while (!tooLarge) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "state file " + path + " cannot be read: " + Reason(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        tooLarge = text.size() > StateFile::kMaxBytes;   // it grew while being read
    }
    ::close(fd);
    if (tooLarge) {
        error = StateFile::Refusal(path, "is damaged (larger than " + std::to_string(StateFile::kMaxBytes >> 20) +
                                             " MiB)");
        return false;
    }
    return ParseState(path, text, state, error);
}

// Written whole or not at all, beside the state and renamed over it.
bool SaveState(const std::string& path, const json& state, std::string& error) {
    std::string text = state.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::string reason;
    if (Common::WriteFileAtomically(path, text, &reason)) return true;
    error = "state file " + path + " cannot be saved: " + reason;
    return false;
}

} // namespace

StateFile::StateFile(std::string path, std::chrono::milliseconds lockWait)
    : path_(std::move(path)), lockWait_(lockWait) {}

std::string StateFile::Refusal(const std::string& path, const std::string& why) {
    return "state file " + path + " " + why + "; remove it to start again from the scenario";
}

bool StateFile::Load(json& state, std::string& error) const {
    FileLock lock(path_, LOCK_SH, lockWait_, error);
    if (!lock.Held()) return false;
    return ReadState(path_, state, error);
}

void StateFile::Hold::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool StateFile::Update(const std::function<Change(json&, std::string&)>& change, std::string& error, Hold* hold) {
    std::unique_ptr<FileLock> lock;
    if (!hold || !hold->Held()) {
        lock.reset(new FileLock(path_, LOCK_EX, lockWait_, error));
        if (!lock->Held()) return false;
        if (hold) hold->fd_ = lock->Release();
    }
    Common::RemoveDeadTemporaries(path_, kTemporaryLifetime);
    json state;
    if (!ReadState(path_, state, error)) return false;
    switch (change(state, error)) {
    case Change::Save: return SaveState(path_, state, error);
    case Change::Keep: return true;
    case Change::Refuse: return false;
    }
    return false;
}

} // namespace Sim
