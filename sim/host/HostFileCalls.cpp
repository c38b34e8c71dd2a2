// The host seam's file and descriptor calls over the virtual file tree.

#include "sim/host/Host.h"
#include "sim/host/HostNode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Sim {

namespace {

bool Readable(int flags) { return (flags & O_ACCMODE) != O_WRONLY; }
bool Writable(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

} // namespace

// --- The seam: files --------------------------------------------------------

bool Host::ReadFile(const std::string& path, std::string& contents) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return false;
    if (r.node->kind == FileKind::Directory) {
        errno = EISDIR;
        return false;
    }
    std::string scratch;
    contents = NodeBytes(*r.node, scratch);
    return true;
}

bool Host::ListDirectory(const std::string& path, std::vector<std::string>& names) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return false;
    if (r.node->kind != FileKind::Directory) {
        errno = ENOTDIR;
        return false;
    }
    for (const auto& c : r.node->children) names.push_back(c.first);
    return true;
}

int Host::Stat(const std::string& path, FileStatus& status) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return -1;
    FillStatus(*r.node, status);
    return 0;
}

int Host::LStat(const std::string& path, FileStatus& status) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, false, r)) return -1;
    FillStatus(*r.node, status);
    return 0;
}

int Host::FStat(int fd, FileStatus& status) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = files_.find(fd);
    if (it == files_.end()) {
        errno = EBADF;
        return -1;
    }
    FillStatus(*it->second->node, status);
    return 0;
}

bool Host::ReadLink(const std::string& path, std::string& target) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, false, r)) return false;
    if (r.node->kind != FileKind::Symlink) {
        errno = EINVAL;
        return false;
    }
    target = r.node->target;
    return true;
}

bool Host::RealPath(const std::string& path, std::string& resolved) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return false;
    resolved = r.canonical;
    return true;
}

int Host::Access(const std::string& path, int mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return -1;
    // The console runs as root: only execution needs a permission bit.
    if ((mode & X_OK) && r.node->kind != FileKind::Directory && (r.node->mode & 0111) == 0) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

bool Host::WriteFile(const std::string& path, const std::string& contents, bool append) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    std::shared_ptr<Node> node;
    if (Resolve(path, true, r, e)) {
        node = r.node;
        if (node->kind == FileKind::Directory) {
            errno = EISDIR;
            return false;
        }
    } else if (r.missingLast && r.parent && r.parent->kind == FileKind::Directory) {
        node = std::make_shared<Node>();
        node->kind = FileKind::Regular;
        node->mode = 0644;
        node->inode = nextInode_++;
        r.parent->children[r.name] = node;
    } else {
        errno = e;
        return false;
    }
    if (append) {
        if (node->generate) node->data = node->generate(*this);
        node->data += contents;
    } else {
        node->data = contents;
    }
    node->generate = nullptr;
    Written(node);
    return true;
}

int Host::Unlink(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, false, r)) return -1;
    if (r.node->kind == FileKind::Directory) {
        errno = EISDIR;
        return -1;
    }
    r.parent->children.erase(r.name);
    return 0;
}

int Host::PlaceNode(const std::string& path, const std::shared_ptr<Node>& node) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    if (Resolve(path, false, r, e)) {
        errno = EEXIST;
        return -1;
    }
    if (!r.missingLast || !r.parent || r.parent->kind != FileKind::Directory) {
        errno = e;
        return -1;
    }
    node->inode = nextInode_++;
    r.parent->children[r.name] = node;
    return 0;
}

int Host::MakeCharDevice(const std::string& path, unsigned major, unsigned minor) {
    auto n = std::make_shared<Node>();
    n->kind = FileKind::CharDevice;
    n->mode = 0;
    n->rdev = makedev(major, minor);
    return PlaceNode(path, n);
}

int Host::MakeDirectory(const std::string& path, std::uint32_t mode) {
    auto n = std::make_shared<Node>();
    n->kind = FileKind::Directory;
    n->mode = mode & 07777;
    return PlaceNode(path, n);
}

int Host::Mount(const std::string& device, const std::string& directory, const std::string& type) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    FileStatus node, target;
    if (Stat(device, node) != 0 || Stat(directory, target) != 0) return -1;
    if (node.kind != FileKind::BlockDevice) {
        errno = ENOTBLK;
        return -1;
    }
    if (target.kind != FileKind::Directory) {
        errno = ENOTDIR;
        return -1;
    }
    for (const MountRecord& m : mounts_)
        if (m.device == device || m.directory == directory) {
            errno = EBUSY;
            return -1;
        }
    mounts_.push_back({device, directory, type});
    FillMount(device, directory);
    return 0;
}

bool Host::IsMountedOn(const std::string& device, const std::string& directory) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const MountRecord& m : mounts_)
        if (m.device == device && m.directory == directory) return true;
    return false;
}

// --- The seam: descriptors --------------------------------------------------

int Host::Open(const std::string& path, int flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    bool found = Resolve(path, (flags & O_NOFOLLOW) == 0, r, e);
    std::shared_ptr<Node> node;
    if (found) {
        node = r.node;
        if ((flags & O_CREAT) && (flags & O_EXCL)) {
            errno = EEXIST;
            return -1;
        }
        if (node->kind == FileKind::Symlink) {   // O_NOFOLLOW on a link
            errno = ELOOP;
            return -1;
        }
        if ((flags & O_DIRECTORY) && node->kind != FileKind::Directory) {
            errno = ENOTDIR;
            return -1;
        }
        if (node->kind == FileKind::Directory && Writable(flags)) {
            errno = EISDIR;
            return -1;
        }
        if ((flags & O_TRUNC) && Writable(flags) && node->kind == FileKind::Regular) {
            node->data.clear();
            node->generate = nullptr;
        }
    } else if ((flags & O_CREAT) && r.missingLast && r.parent && r.parent->kind == FileKind::Directory) {
        node = std::make_shared<Node>();
        node->kind = FileKind::Regular;
        node->mode = 0644;
        node->inode = nextInode_++;
        r.parent->children[r.name] = node;
    } else {
        errno = e;
        return -1;
    }
    auto file = std::make_shared<OpenFile>();
    file->node = node;
    file->path = path;
    file->flags = flags;
    int fd = nextFd_++;
    files_[fd] = file;
    return fd;
}

int Host::Close(int fd) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (files_.erase(fd) == 0) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

Host::OpenFile* Host::OpenForTransfer(int fd, bool write) {
    auto it = files_.find(fd);
    if (it == files_.end() || !(write ? Writable(it->second->flags) : Readable(it->second->flags))) {
        errno = EBADF;
        return nullptr;
    }
    if (it->second->node->kind == FileKind::Directory) {
        errno = EISDIR;
        return nullptr;
    }
    return it->second.get();
}

ssize_t Host::Read(int fd, void* buffer, std::size_t length) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    OpenFile* open = OpenForTransfer(fd, false);
    if (!open) return -1;
    OpenFile& f = *open;
    std::string scratch;
    const std::string& bytes = NodeBytes(*f.node, scratch);
    if (f.position >= bytes.size()) return 0;
    std::size_t n = std::min<std::size_t>(length, bytes.size() - f.position);
    if (n) std::memcpy(buffer, bytes.data() + f.position, n);
    f.position += n;
    return static_cast<ssize_t>(n);
}

ssize_t Host::Write(int fd, const void* buffer, std::size_t length) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    OpenFile* open = OpenForTransfer(fd, true);
    if (!open) return -1;
    OpenFile& f = *open;
    std::string& data = f.node->data;
    if (f.node->generate) {
        data = f.node->generate(*this);
        f.node->generate = nullptr;
    }
    if (f.flags & O_APPEND) f.position = data.size();
    if (data.size() < f.position + length) data.resize(f.position + length, '\0');
    if (length) data.replace(f.position, length, static_cast<const char*>(buffer), length);
    f.position += length;
    Written(f.node);
    return static_cast<ssize_t>(length);
}

off_t Host::Seek(int fd, off_t offset, int whence) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = files_.find(fd);
    if (it == files_.end()) {
        errno = EBADF;
        return -1;
    }
    OpenFile& f = *it->second;
    off_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<off_t>(f.position); break;
    case SEEK_END: {
        std::string scratch;
        base = static_cast<off_t>(NodeBytes(*f.node, scratch).size());
        break;
    }
    default: errno = EINVAL; return -1;
    }
    if (offset < -base) {
        errno = EINVAL;
        return -1;
    }
    f.position = static_cast<std::uint64_t>(base + offset);
    return static_cast<off_t>(f.position);
}

void* Host::Map(std::size_t length, int prot, int flags, int fd, off_t offset) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (length == 0 || offset < 0) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    std::string scratch;
    const std::string* source = &scratch;
    if (!(flags & MAP_ANONYMOUS)) {
        auto it = files_.find(fd);
        if (it == files_.end()) {
            errno = EBADF;
            return MAP_FAILED;
        }
        if (it->second->node->kind == FileKind::Directory) {
            errno = ENODEV;
            return MAP_FAILED;
        }
        source = &NodeBytes(*it->second->node, scratch);
    }
    const std::string& bytes = *source;
    // A private copy of the node's bytes; what lies beyond them reads as zeros.
    void* address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) return MAP_FAILED;
    std::uint64_t from = static_cast<std::uint64_t>(offset);
    if (from < bytes.size()) std::memcpy(address, bytes.data() + from, std::min<std::size_t>(length, bytes.size() - from));
    if (prot != (PROT_READ | PROT_WRITE)) ::mprotect(address, length, prot);
    mappings_[address] = length;
    return address;
}

int Host::Unmap(void* address, std::size_t length) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = mappings_.find(address);
    if (it == mappings_.end() || length == 0 || length > it->second) {
        errno = EINVAL;
        return -1;
    }
    ::munmap(it->first, it->second);
    mappings_.erase(it);
    return 0;
}

} // namespace Sim
