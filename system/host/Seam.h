#ifndef VEK_SYSTEM_HOST_SEAM_H
#define VEK_SYSTEM_HOST_SEAM_H

// The one interface through which the system layer touches the host:
// device nodes and ioctls, files, the host's user-world management calls,
// physical memory, the vendor's firmware-variable library and time.
// The shipped program uses the POSIX implementation; tests and vekcli-sim
// install the simulated host instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "foundation/host/Clock.h"

// Host type of the user-world management interface: a driver's management API.
struct vmk_MgmtCallbackInfo;
struct vmk_MgmtApiSignature {
    std::uint32_t version;
    char name[32];
    char vendor[32];
    std::uint32_t numCallbacks;
    vmk_MgmtCallbackInfo* callbacks;
};
typedef std::uint64_t vmk_MgmtUserHandle;

namespace Core {
namespace SysMod {
namespace Host {

enum class FileKind { Missing, Regular, Directory, Symlink, CharDevice, BlockDevice, Fifo, Socket, Other };

struct FileStatus {
    FileKind kind = FileKind::Missing;
    std::uint32_t mode = 0;      // permission bits
    std::uint64_t device = 0;    // st_dev
    std::uint64_t rdevice = 0;   // st_rdev (device nodes)
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
};

class Seam {
public:
    virtual ~Seam() = default;

    // Device nodes. POSIX conventions: -1 (or MAP_FAILED) with errno set.
    virtual int Open(const std::string& path, int flags) = 0;
    virtual int Close(int fd) = 0;
    virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t length) = 0;
    virtual ssize_t Write(int fd, const void* buffer, std::size_t length) = 0;
    virtual off_t Seek(int fd, off_t offset, int whence) = 0;
    virtual void* Map(std::size_t length, int prot, int flags, int fd, off_t offset) = 0;
    virtual int Unmap(void* address, std::size_t length) = 0;

    // Files. Bool results: true on success; ints: 0 or -1 with errno.
    virtual bool ReadFile(const std::string& path, std::string& contents) = 0;
    virtual bool ListDirectory(const std::string& path, std::vector<std::string>& names) = 0;
    virtual int Stat(const std::string& path, FileStatus& status) = 0;
    virtual int LStat(const std::string& path, FileStatus& status) = 0;
    // The file an open descriptor names.
    virtual int FStat(int fd, FileStatus& status) = 0;
    virtual bool ReadLink(const std::string& path, std::string& target) = 0;
    virtual bool RealPath(const std::string& path, std::string& resolved) = 0;
    virtual int Access(const std::string& path, int mode) = 0;
    virtual bool WriteFile(const std::string& path, const std::string& contents, bool append) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // Creates a character device node (type bits only, no permissions).
    virtual int MakeCharDevice(const std::string& path, unsigned major, unsigned minor) = 0;

    // The host's user-world management interface (0 on success).
    virtual int MgmtUserInit(vmk_MgmtApiSignature* signature, std::uint64_t cookie,
                             vmk_MgmtUserHandle* handle) = 0;
    virtual int MgmtUserCallbackInvoke(vmk_MgmtUserHandle handle, std::uint64_t instanceId,
                                       std::uint64_t callbackId, std::uint32_t argCount,
                                       void* const* args) = 0;
    virtual int MgmtUserDestroy(vmk_MgmtUserHandle handle) = 0;

    // The vendor's server-management library. Load answers whether it is
    // present and gives the name its path links to.
    virtual bool VendorLibraryLoad(const std::string& path, std::string& linkTarget) = 0;
    virtual int VendorOpenRequest(const char* path, int mode) = 0;
    virtual int VendorIoctlRequest(int fd, int command, void* request, int flags) = 0;
    virtual int VendorCloseRequest(int fd) = 0;

    // Time.
    virtual Common::Host::Clock& Time() = 0;

    // Where controller lock files are made (ends with '/').
    virtual std::string LockDirectory() { return "/tmp/"; }

    // Fills the buffer from the cryptographic random source of the host;
    // false when it cannot fill all of it (nothing may then be used).
    virtual bool RandomBytes(void* buffer, std::size_t length);
    // Mounting: 0 or -1 with errno (ENOSYS where the host cannot).
    // One directory of the mode, its parent existing; EEXIST when the path is there.
    virtual int MakeDirectory(const std::string& path, std::uint32_t mode);
    // The node's file system of the type on the directory: no flags, no options.
    virtual int Mount(const std::string& device, const std::string& directory, const std::string& type);
    // True when the node is mounted on the directory now.
    virtual bool IsMountedOn(const std::string& device, const std::string& directory);
    // A new directory of mode 0700 from a template ending in "XXXXXX"
    // (mkdtemp); the path made comes back in the template.
    virtual int MakeTemporaryDirectory(std::string& pathTemplate);
    // Flushes the file-system buffers, then unmounts the directory.
    virtual int Unmount(const std::string& directory);
    // Removes an empty directory.
    virtual int RemoveDirectory(const std::string& path);

    // Lines of a whole file, without their line ends.
    bool ReadLines(const std::string& path, std::vector<std::string>& lines);
};

// The real host.
Seam& PosixSeam();

// The host in force: the real one unless another was installed.
Seam& host();

// Installs a host (null restores the real one) and its clock. Returns the previous host.
Seam* InstallHost(Seam* seam);

} // namespace Host
} // namespace SysMod
} // namespace Core

// The management calls as the system layer makes them, over the host in force.
int vmk_MgmtUserInit(vmk_MgmtApiSignature* signature, std::uint64_t cookie, vmk_MgmtUserHandle* handle);
int vmk_MgmtUserCallbackInvokeInt(vmk_MgmtUserHandle handle, std::uint64_t instanceId,
                                  std::uint64_t callbackId, std::uint32_t argCount, ...);
int vmk_MgmtUserDestroy(vmk_MgmtUserHandle handle);

#endif
