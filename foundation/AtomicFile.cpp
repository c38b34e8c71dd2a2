#include "foundation/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Common {

namespace {

const int kNameAttempts = 8;
const std::size_t kRandomDigits = 16;

std::string DirectoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryName(const std::string& path) {
    static std::random_device random;
    char part[17];
    std::snprintf(part, sizeof part, "%08x%08x", static_cast<unsigned>(random()), static_cast<unsigned>(random()));
    return AtomicTemporaryPrefix(path) + std::to_string(::getpid()) + "." + part;
}

// 0 when nothing is at path or a regular file of ours with one name is;
// otherwise the errno that says why the path is refused, and `why` says it
// in words. Looks without following a link and without opening what is
// there for reading or writing.
int PathProblem(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    struct stat status;
    int problem = 0;
    if (::fstat(fd, &status) != 0) {
        problem = errno;
    } else if (S_ISLNK(status.st_mode)) {
        problem = ELOOP;
        why = "it is a symbolic link";
    } else if (S_ISDIR(status.st_mode)) {
        problem = EISDIR;
        why = "it is a directory";
    } else if (!S_ISREG(status.st_mode)) {
        problem = EINVAL;
        why = "it is not a regular file";
    } else if (status.st_uid != ::geteuid()) {
        problem = EPERM;
        why = "it is owned by another user (uid " + std::to_string(status.st_uid) + ")";
    } else if (status.st_nlink != 1) {
        problem = EPERM;
        why = "it has " + std::to_string(status.st_nlink) + " links";
    }
    ::close(fd);
    return problem;
}

// The pid a temporary file's name gives after the prefix, when the rest is
// exactly "<pid>.<16 hex digits>"; 0 otherwise.
pid_t TemporaryWriter(const std::string& rest) {
    const std::string::size_type dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 9 || rest.size() - dot - 1 != kRandomDigits)
        return 0;
    for (std::string::size_type i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (i < dot ? !std::isdigit(static_cast<unsigned char>(c)) : i > dot && !hex)
            return 0;
    }
    return static_cast<pid_t>(std::stol(rest.substr(0, dot)));
}

bool Runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

std::string AtomicTemporaryPrefix(const std::string& path) {
    return path + ".tmp.";
}

void RemoveDeadTemporaries(const std::string& path, long lifetime) {
    DIR* dir = ::opendir(DirectoryOf(path).c_str());
    if (!dir)
        return;
    const std::string whole = AtomicTemporaryPrefix(path);
    const std::string prefix = whole.substr(whole.rfind('/') + 1);
    const std::time_t now = std::time(nullptr);
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const pid_t writer = TemporaryWriter(name.substr(prefix.size()));
        if (writer <= 0)
            continue;   // not of our form: none of ours
        bool gone = !Runs(writer);
        if (!gone && lifetime > 0) {
            struct stat status;
            gone = ::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                   now - status.st_mtime > lifetime;
        }
        if (gone)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string AtomicFile::reason() const {
    if (!refusal.empty())
        return refusal;
    return failure != 0 ? std::strerror(failure) : std::string();
}

AtomicFile::AtomicFile(const std::string& path) : target(path) {
    if (path.empty() || path.back() == '/') {
        failure = EISDIR;
        return;
    }
    if (const int problem = PathProblem(path, refusal)) {
        failure = problem;
        return;
    }
    for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
        temporary = TemporaryName(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        failure = errno;
        temporary.clear();
    }
}

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::fail(int code) {
    if (failure == 0)
        failure = code != 0 ? code : EIO;
}

void AtomicFile::Accept(const char* data, const unsigned int& length) {
    written += length;
    if (fd < 0 || failure != 0)
        return;
    unsigned int done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            return;
        }
        done += static_cast<unsigned int>(n);
    }
}

bool AtomicFile::Commit() {
    if (fd < 0) {
        fail(EBADF);
        return false;
    }
    if (failure == 0 && ::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0)
        fail(errno);
    fd = -1;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        fail(errno);
    if (failure != 0) {
        ::unlink(temporary.c_str());
        temporary.clear();
        return false;
    }
    temporary.clear();
    // The rename itself made durable; the file is in place already, so a
    // directory that cannot be synced does not fail the write.
    const int directory = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

void AtomicFile::Discard() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* reason) {
    AtomicFile file(path);
    std::string::size_type done = 0;
    const std::string::size_type kPiece = 1u << 30;
    while (file.isOpen() && done < contents.size()) {
        const unsigned int n = static_cast<unsigned int>(std::min(kPiece, contents.size() - done));
        file.Accept(contents.data() + done, n);
        done += n;
    }
    if (file.Commit())
        return true;
    if (reason)
        *reason = file.reason();
    errno = file.error();
    return false;
}

} // namespace Common
