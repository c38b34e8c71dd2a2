/*
 * Keeps a JSON state on disk that several processes can read and change without losing each
 * other's updates. Loading takes a shared lock and updating an exclusive one, each held by a
 * scoped object until the function returns. An update reads the current state, hands it to the
 * caller's function and replaces the file only if that function asks for it. Failures come back as
 * false with a message in `error`.
 */
#include "sim/StateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sim {

using nlohmann::json;

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Holds flock on "<state>.lock" for its lifetime.
class FileLock {
public:
    // Without LOCK_NB in `operation`, flock waits here until conflicting holders let go. The lock
    // sits on a separate file because a save renames a new inode over the state, and a lock on the
    // old inode would no longer exclude newcomers.
    FileLock(const std::string& statePath, int operation, std::string& error) {
        std::string path = statePath + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error = "state lock file " + path + " cannot be opened: " + Reason(errno);
            return;
        }
        int r;
        do r = ::flock(fd_, operation);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            error = "state lock file " + path + " cannot be locked: " + Reason(errno);
            ::close(fd_);
            // Makes Held() false and keeps the destructor from closing the descriptor a second
            // time.
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);   // closing releases the lock
    }
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Reads the whole state; a missing file gives an empty object.
bool ReadState(const std::string& path, json& state, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            state = json::object();
            return true;
        }
        error = "state file " + path + " cannot be read: " + Reason(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "state file " + path + " cannot be read: " + Reason(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // With exceptions off, a syntax error yields a discarded value. An existing but empty file
    // ends up here too and is refused, unlike a missing one.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "state file " + path + " is damaged (" +
                (text.empty() ? std::string("empty") : j.is_discarded() ? "not valid JSON" : "not a JSON object") +
                "); it was left as it is";
        return false;
    }
    state = std::move(j);
    return true;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // "state.json" gives ".", "/state.json" gives "/" and "run/state.json" gives "run".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part: if 60 of 100 bytes go out, the next round sends 40 from
        // offset 60.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary file in the state's directory, synced, then renamed over it.
bool SaveState(const std::string& path, const json& state, std::string& error) {
    // The replace handler substitutes invalid UTF-8, where the default would throw.
    std::string text = state.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::string temp = path + ".tmp.XXXXXX";
    // mkstemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "state file " + path + " cannot be saved: " + Reason(errno);
        return false;
    }
    temp = name.data();
    // mkstemp creates the file with mode 0600; fchmod opens it to other readers. Syncing before
    // the rename keeps the state's name from pointing at unwritten data after a crash.
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close and unlink may overwrite errno.
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = "state file " + path + " cannot be saved: " + Reason(saved);
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

StateFile::StateFile(std::string path) : path_(std::move(path)) {}

bool StateFile::Load(json& state, std::string& error) const {
    FileLock lock(path_, LOCK_SH, error);
    if (!lock.Held()) return false;
    return ReadState(path_, state, error);
}

bool StateFile::Update(const std::function<bool(json&)>& change, std::string& error) {
    // Held from before the read until after the rename, so no other update slips in between.
    // `change` must not call Load or Update on the same path: their own lock would wait for this
    // one forever.
    FileLock lock(path_, LOCK_EX, error);
    if (!lock.Held()) return false;
    json state;
    if (!ReadState(path_, state, error)) return false;
    // Declining to save counts as success, so true does not mean that the file was written.
    if (!change(state)) return true;
    return SaveState(path_, state, error);
}

} // namespace Sim
