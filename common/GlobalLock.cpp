#include "common/GlobalLock.h"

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
    struct stat status;
    if (fd < 0)
        return ::lstat(m_name.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return true;
    }
    m_fd = fd;
    m_open = true;
    return true;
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
    // A marker left behind without its lock file is truncated and taken
    // over; a link, a file of another owner or anything but a regular file
    // is refused.
    int fd = ::open(GetMarkerName().c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat status;
    const bool reusable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
                          status.st_uid == ::geteuid() && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                          ::ftruncate(fd, 0) == 0;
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
    const std::string marker = GetMarkerName();
    struct stat status;
    while (::lstat(marker.c_str(), &status) == 0)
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
