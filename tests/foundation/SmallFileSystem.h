#ifndef VEK_TESTS_FOUNDATION_SMALLFILESYSTEM_H
#define VEK_TESTS_FOUNDATION_SMALLFILESYSTEM_H

// A 64 KiB tmpfs mounted on a new directory for the life of the object, to
// make writes fail for want of space or for a read-only medium. Needs root;
// ok() is false where no mount can be made, and the test skips.

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VEKTEST {

class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& directory) : m_directory(directory) {
        m_mounted = ::mkdir(directory.c_str(), 0755) == 0 &&
                    ::mount("tmpfs", directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ::umount2(m_directory.c_str(), MNT_DETACH);
        ::rmdir(m_directory.c_str());
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool ok() const { return m_mounted; }
    const std::string& path() const { return m_directory; }

    // Takes every free byte with one file, so the next write fails.
    bool fill() const {
        const int fd = ::open((m_directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const char block[4096] = {};
        ssize_t n = 0;
        while ((n = ::write(fd, block, sizeof block)) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

    // Mounts it again read-only: what it holds stays, writes fail with EROFS.
    bool makeReadOnly() const {
        return ::mount(nullptr, m_directory.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }

private:
    std::string m_directory;
    bool m_mounted = false;
};

} // namespace VEKTEST

#endif
