#include "system/host/Seam.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/ioctl.h>
#include <mntent.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Core {
namespace SysMod {
namespace Host {
namespace {

FileKind kindOf(mode_t m) {
    if (S_ISREG(m)) return FileKind::Regular;
    if (S_ISDIR(m)) return FileKind::Directory;
    if (S_ISLNK(m)) return FileKind::Symlink;
    if (S_ISCHR(m)) return FileKind::CharDevice;
    if (S_ISBLK(m)) return FileKind::BlockDevice;
    if (S_ISFIFO(m)) return FileKind::Fifo;
    if (S_ISSOCK(m)) return FileKind::Socket;
    return FileKind::Other;
}

void fill(const struct stat& st, FileStatus& out) {
    out.kind = kindOf(st.st_mode);
    out.mode = st.st_mode & 07777;
    out.device = st.st_dev;
    out.rdevice = st.st_rdev;
    out.inode = st.st_ino;
    out.size = static_cast<std::uint64_t>(st.st_size);
}

// The vendor library's entry points, when it is present.
typedef int (*OpenRequestFn)(const char*, int);
typedef int (*IoctlRequestFn)(int, int, void*, int);
typedef int (*CloseRequestFn)(int);

class Posix : public Seam {
public:
    int Open(const std::string& path, int flags) override { return ::open(path.c_str(), flags); }
    int Close(int fd) override { return ::close(fd); }
    int Ioctl(int fd, unsigned long request, void* arg) override {
        return arg ? ::ioctl(fd, request, arg) : ::ioctl(fd, request);
    }
    ssize_t Read(int fd, void* b, std::size_t n) override { return ::read(fd, b, n); }
    ssize_t Write(int fd, const void* b, std::size_t n) override { return ::write(fd, b, n); }
    off_t Seek(int fd, off_t off, int whence) override { return ::lseek(fd, off, whence); }
    void* Map(std::size_t len, int prot, int flags, int fd, off_t off) override {
        return ::mmap(nullptr, len, prot, flags, fd, off);
    }
    int Unmap(void* a, std::size_t len) override { return ::munmap(a, len); }

    bool ReadFile(const std::string& path, std::string& contents) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream ss;
        ss << in.rdbuf();
        contents = ss.str();
        return !in.bad();
    }
    bool ListDirectory(const std::string& path, std::vector<std::string>& names) override {
        DIR* d = ::opendir(path.c_str());
        if (!d) return false;
        while (struct dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        ::closedir(d);
        return true;
    }
    int Stat(const std::string& path, FileStatus& s) override {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return -1;
        fill(st, s);
        return 0;
    }
    int LStat(const std::string& path, FileStatus& s) override {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return -1;
        fill(st, s);
        return 0;
    }
    int FStat(int fd, FileStatus& s) override {
        struct stat st;
        if (::fstat(fd, &st) != 0) return -1;
        fill(st, s);
        return 0;
    }
    bool ReadLink(const std::string& path, std::string& target) override {
        char buf[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0) return false;
        target.assign(buf, static_cast<std::size_t>(n));
        return true;
    }
    bool RealPath(const std::string& path, std::string& resolved) override {
        char* r = ::realpath(path.c_str(), nullptr);
        if (!r) return false;
        resolved = r;
        std::free(r);
        return true;
    }
    int Access(const std::string& path, int mode) override { return ::access(path.c_str(), mode); }
    bool WriteFile(const std::string& path, const std::string& contents, bool append) override {
        std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        if (!out) return false;
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return static_cast<bool>(out);
    }
    int Unlink(const std::string& path) override { return ::unlink(path.c_str()); }
    int MakeCharDevice(const std::string& path, unsigned major, unsigned minor) override {
        return ::mknod(path.c_str(), S_IFCHR, makedev(major, minor));
    }
    int MakeDirectory(const std::string& path, std::uint32_t mode) override {
        return ::mkdir(path.c_str(), static_cast<mode_t>(mode));
    }
    int Mount(const std::string& device, const std::string& directory, const std::string& type) override {
        return ::mount(device.c_str(), directory.c_str(), type.c_str(), 0, nullptr);
    }
    bool IsMountedOn(const std::string& device, const std::string& directory) override {
        std::string resolved;
        if (!RealPath(directory, resolved)) return false;
        FILE* table = ::setmntent("/proc/self/mounts", "r");
        if (!table) return false;
        bool found = false;
        struct mntent entry;
        char buffer[4096];
        while (!found && ::getmntent_r(table, &entry, buffer, sizeof buffer))
            found = device == entry.mnt_fsname && resolved == entry.mnt_dir;
        ::endmntent(table);
        return found;
    }
    int MakeTemporaryDirectory(std::string& pathTemplate) override {
        std::vector<char> name(pathTemplate.begin(), pathTemplate.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) return -1;
        pathTemplate = name.data();
        return 0;
    }
    int Unmount(const std::string& directory) override {
        ::sync();
        return ::umount(directory.c_str());
    }
    int RemoveDirectory(const std::string& path) override { return ::rmdir(path.c_str()); }

    // This host has no user-world management interface. Failures are
    // positive status codes, as the host's own calls return them.
    int MgmtUserInit(vmk_MgmtApiSignature*, std::uint64_t, vmk_MgmtUserHandle* handle) override {
        if (handle) *handle = 0;
        errno = ENOSYS;
        return ENOSYS;
    }
    int MgmtUserCallbackInvoke(vmk_MgmtUserHandle, std::uint64_t, std::uint64_t, std::uint32_t,
                               void* const*) override {
        errno = ENOSYS;
        return ENOSYS;
    }
    int MgmtUserDestroy(vmk_MgmtUserHandle) override { return ENOSYS; }

    bool VendorLibraryLoad(const std::string& path, std::string& linkTarget) override {
        if (lib_) return true;
        void* h = ::dlopen(path.c_str(), RTLD_NOW);
        if (!h) return false;
        char buf[81];
        ssize_t n = ::readlink(path.c_str(), buf, 80);
        if (n < 0) { ::dlclose(h); return false; }
        linkTarget.assign(buf, static_cast<std::size_t>(n));
        open_ = reinterpret_cast<OpenRequestFn>(::dlsym(h, "qrOpenRequest"));
        ioctl_ = reinterpret_cast<IoctlRequestFn>(::dlsym(h, "qrIoctlRequest"));
        close_ = reinterpret_cast<CloseRequestFn>(::dlsym(h, "qrCloseRequest"));
        if (!open_ || !ioctl_ || !close_) { ::dlclose(h); open_ = nullptr; ioctl_ = nullptr; close_ = nullptr; return false; }
        lib_ = h;
        return true;
    }
    int VendorOpenRequest(const char* path, int mode) override { return open_ ? open_(path, mode) : -1; }
    int VendorIoctlRequest(int fd, int command, void* request, int flags) override {
        return ioctl_ ? ioctl_(fd, command, request, flags) : -1;
    }
    int VendorCloseRequest(int fd) override { return close_ ? close_(fd) : -1; }

    Common::Host::Clock& Time() override { return Common::Host::SystemClock(); }

private:
    void* lib_ = nullptr;
    OpenRequestFn open_ = nullptr;
    IoctlRequestFn ioctl_ = nullptr;
    CloseRequestFn close_ = nullptr;
};

std::atomic<Seam*> g_host{nullptr};

} // namespace

bool Seam::RandomBytes(void* buffer, std::size_t length) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = ::getrandom(out + filled, length - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

int Seam::MakeDirectory(const std::string&, std::uint32_t) {
    errno = ENOSYS;
    return -1;
}

int Seam::Mount(const std::string&, const std::string&, const std::string&) {
    errno = ENOSYS;
    return -1;
}

bool Seam::IsMountedOn(const std::string&, const std::string&) { return false; }

int Seam::MakeTemporaryDirectory(std::string&) {
    errno = ENOSYS;
    return -1;
}

int Seam::Unmount(const std::string&) {
    errno = ENOSYS;
    return -1;
}

int Seam::RemoveDirectory(const std::string&) {
    errno = ENOSYS;
    return -1;
}

bool Seam::ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    if (!ReadFile(path, text)) return false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return true;
}

Seam& PosixSeam() {
    static Posix posix;
    return posix;
}

Seam& host() {
    Seam* s = g_host.load();
    return s ? *s : PosixSeam();
}

Seam* InstallHost(Seam* seam) {
    Seam* previous = g_host.exchange(seam);
    Common::Host::InstallClock(seam ? &seam->Time() : nullptr);
    return previous;
}

} // namespace Host
} // namespace SysMod
} // namespace Core

int vmk_MgmtUserInit(vmk_MgmtApiSignature* signature, std::uint64_t cookie, vmk_MgmtUserHandle* handle) {
    return Core::SysMod::Host::host().MgmtUserInit(signature, cookie, handle);
}

int vmk_MgmtUserCallbackInvokeInt(vmk_MgmtUserHandle handle, std::uint64_t instanceId,
                                  std::uint64_t callbackId, std::uint32_t argCount, ...) {
    void* args[8] = {};
    if (argCount > 8) return EINVAL;
    va_list ap;
    va_start(ap, argCount);
    for (std::uint32_t i = 0; i < argCount; ++i) args[i] = va_arg(ap, void*);
    va_end(ap);
    return Core::SysMod::Host::host().MgmtUserCallbackInvoke(handle, instanceId, callbackId, argCount, args);
}

int vmk_MgmtUserDestroy(vmk_MgmtUserHandle handle) {
    return Core::SysMod::Host::host().MgmtUserDestroy(handle);
}
