#include "common/GlobalLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VEKCOMMON {

namespace {

const char* const MARKER_SUFFIX = ".locked";
const useconds_t MARKER_POLL_MICROSECONDS = 100000;

} // namespace

int CreateExclusive(const char* path, int accessMode) {
    return ::open(path, accessMode | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

GlobalLock::GlobalLock(const std::string& name) : m_name(name), m_open(false), m_created(false), m_held(false), m_fd(-1) {}

GlobalLock::~GlobalLock() {
    if (!m_open)
        return;
    if (m_created)
        Destroy(false);
    else
        Close();
}

std::string GlobalLock::GetLockName() const { return m_name; }

std::string GlobalLock::GetMarkerName() const { return m_name + MARKER_SUFFIX; }

bool GlobalLock::OpenExisting() {
    if (m_open)
        return true;
    m_held = false;
    // Non-blocking so that a FIFO planted at the name cannot stall the open.
    int fd = ::open(m_name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP && linkTargetOpensForUpdate();
    m_fd = fd;
    m_open = true;
    return true;
}

bool GlobalLock::linkTargetOpensForUpdate() const {
    // A link at the name is not followed; it counts as taken when its target
    // could be opened for reading and writing, so a dangling link, or one to
    // a folder or a socket, is no lock at all.
    struct stat status;
    if (::stat(m_name.c_str(), &status) != 0 || S_ISDIR(status.st_mode) || S_ISSOCK(status.st_mode))
        return false;
    return ::faccessat(AT_FDCWD, m_name.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

bool GlobalLock::OpenNew(bool withMarker) {
    if (m_open)
        return true;
    m_held = false;
    int fd = CreateExclusive(m_name.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_open = true;
    m_created = true;
    if (!withMarker || reuseMarker())
        return true;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_name.c_str());
    m_open = false;
    m_created = false;
    return false;
}

bool GlobalLock::createMarker() {
    int fd = CreateExclusive(GetMarkerName().c_str(), O_WRONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    m_held = true;
    return true;
}

bool GlobalLock::reuseMarker() {
    // A regular marker left behind without its lock file is truncated and
    // taken over, whoever owns it: otherwise any user could keep the name
    // locked by leaving one. A link, a hard link or anything but a regular
    // file is refused. The existing marker is opened without O_CREAT, which
    // a sticky folder may refuse for a file of another owner.
    const std::string marker = GetMarkerName();
    int fd = ::open(marker.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return createMarker();
    if (fd < 0)
        return false;
    struct stat status;
    const bool reusable =
        ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 && ::ftruncate(fd, 0) == 0;
    ::close(fd);
    m_held = reusable;
    return reusable;
}

bool GlobalLock::Test() {
    if (m_open && !m_held)
        createMarker();
    return m_held;
}

bool GlobalLock::Acquire(bool) {
    if (!m_open || m_held)
        return m_held;
    // A dangling link at the marker ends the wait; the exclusive create then
    // refuses it.
    const std::string marker = GetMarkerName();
    struct stat status;
    while (::stat(marker.c_str(), &status) == 0)
        ::usleep(MARKER_POLL_MICROSECONDS);
    createMarker();
    return m_held;
}

void GlobalLock::Release(bool giveUpCreated) {
    if (m_open && m_held) {
        ::unlink(GetMarkerName().c_str());
        m_held = false;
    }
    if (m_created && giveUpCreated)
        m_created = false;
}

void GlobalLock::Close() {
    if (!m_open)
        return;
    Release(false);
    ::close(m_fd);
    m_fd = -1;
    m_open = false;
}

void GlobalLock::Destroy(bool force) {
    Close();
    if (!m_created && !force)
        return;
    ::unlink(GetMarkerName().c_str());
    ::unlink(m_name.c_str());
    m_created = false;
}

} // namespace VEKCOMMON
