// The host seam's calls that carry commands to the emulated controllers:
// ioctls by request code, the management interface and the vendor library.

#include "sim/host/Host.h"
#include "sim/host/HostNode.h"

#include <cerrno>
#include <cstring>

#include "sim/roads/LegacyFirmware.h"

namespace Sim {

// --- The seam: ioctls -------------------------------------------------------

void Host::RegisterIoctl(unsigned long request, IoctlDecoder decoder) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ioctls_[request] = std::move(decoder);
}

Answer Host::Execute(const Command& command) {
    // The host before the emulator, as an ioctl takes them: a handler's change takes the host's lock.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return emulator_.Execute(command);
}

int Host::Ioctl(int fd, unsigned long request, void* arg) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = files_.find(fd);
    if (it == files_.end()) {
        errno = EBADF;
        return -1;
    }
    std::shared_ptr<OpenFile> f = it->second;
    if (f->node->kind != FileKind::CharDevice && f->node->kind != FileKind::BlockDevice) {
        errno = ENOTTY;
        return -1;
    }
    auto d = ioctls_.find(request);
    if (d == ioctls_.end()) {
        errno = ENOTTY;
        return -1;
    }
    IoctlDecoder decoder = d->second;
    DeviceBinding binding = f->node->binding;
    return decoder(*this, IoctlCall{fd, f->path, binding, request, arg});
}

// --- The seam: management interface -----------------------------------------

void Host::RegisterMgmtCallback(const std::string& apiName, std::uint64_t callbackId, MgmtCallback callback) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    drivers_[apiName][callbackId] = std::move(callback);
}

int Host::MgmtUserInit(vmk_MgmtApiSignature* signature, std::uint64_t, vmk_MgmtUserHandle* handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!signature || !handle) {
        errno = EINVAL;
        return EINVAL;
    }
    *handle = 0;
    std::string name(signature->name, strnlen(signature->name, sizeof signature->name));
    if (drivers_.find(name) == drivers_.end()) {
        errno = ENOENT;
        return ENOENT;
    }
    vmk_MgmtUserHandle h = nextHandle_++;
    handles_[h] = name;
    *handle = h;
    return 0;
}

int Host::MgmtUserCallbackInvoke(vmk_MgmtUserHandle handle, std::uint64_t instanceId, std::uint64_t callbackId,
                                 std::uint32_t argCount, void* const* args) {
    MgmtCallback callback;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto h = handles_.find(handle);
        if (h == handles_.end()) {
            errno = EINVAL;
            return EINVAL;
        }
        auto& callbacks = drivers_[h->second];
        auto c = callbacks.find(callbackId);
        if (c == callbacks.end()) {
            errno = ENOSYS;
            return ENOSYS;
        }
        callback = c->second;
    }
    return callback(*this, instanceId, argCount, args);
}

int Host::MgmtUserDestroy(vmk_MgmtUserHandle handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (handles_.erase(handle) == 0) {
        errno = EINVAL;
        return EINVAL;
    }
    return 0;
}

// --- The seam: vendor library -----------------------------------------------

bool Host::VendorLibraryLoad(const std::string& path, std::string& linkTarget) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return LegacyLibraryLoad(*this, path, linkTarget);
}

// The library's device node is not there: nothing reads a variable through it.
int Host::VendorOpenRequest(const char*, int) {
    errno = ENOENT;
    return -1;
}

int Host::VendorIoctlRequest(int, int, void*, int) {
    errno = EBADF;
    return -1;
}

int Host::VendorCloseRequest(int) {
    errno = EBADF;
    return -1;
}


} // namespace Sim
