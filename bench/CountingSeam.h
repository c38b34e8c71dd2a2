#ifndef VEK_BENCH_COUNTINGSEAM_H
#define VEK_BENCH_COUNTINGSEAM_H

// A host seam for the benchmarks that forwards to the simulated host.

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "sim/emulator/Emulator.h"
#include "sim/host/Host.h"
#include "system/host/Seam.h"

namespace Bench {

// Forwards every call to the simulated host; counts the calls that carry
// a command and records each command the emulator ran for them.
class CountingSeam : public Core::SysMod::Host::Seam {
public:
    explicit CountingSeam(Sim::Host& host) : host_(host) {}

    std::size_t sent = 0;
    std::vector<Sim::Command> recorded;
    // Commands the emulator ran; with `keep` false they are counted only, so
    // a long run's peak memory is the console's, not the record's.
    std::size_t commands = 0;
    bool keep = true;

    int Open(const std::string& path, int flags) override { return host_.Open(path, flags); }
    int Close(int fd) override { return host_.Close(fd); }
    int Ioctl(int fd, unsigned long request, void* arg) override {
        ++sent;
        const int rc = host_.Ioctl(fd, request, arg);
        drain();
        return rc;
    }
    ssize_t Read(int fd, void* buffer, std::size_t length) override { return host_.Read(fd, buffer, length); }
    ssize_t Write(int fd, const void* buffer, std::size_t length) override { return host_.Write(fd, buffer, length); }
    off_t Seek(int fd, off_t offset, int whence) override { return host_.Seek(fd, offset, whence); }
    void* Map(std::size_t length, int prot, int flags, int fd, off_t offset) override {
        return host_.Map(length, prot, flags, fd, offset);
    }
    int Unmap(void* address, std::size_t length) override { return host_.Unmap(address, length); }
    bool ReadFile(const std::string& path, std::string& contents) override { return host_.ReadFile(path, contents); }
    bool ListDirectory(const std::string& path, std::vector<std::string>& names) override {
        return host_.ListDirectory(path, names);
    }
    int Stat(const std::string& path, Core::SysMod::Host::FileStatus& status) override { return host_.Stat(path, status); }
    int LStat(const std::string& path, Core::SysMod::Host::FileStatus& status) override { return host_.LStat(path, status); }
    int FStat(int fd, Core::SysMod::Host::FileStatus& status) override { return host_.FStat(fd, status); }
    bool ReadLink(const std::string& path, std::string& target) override { return host_.ReadLink(path, target); }
    bool RealPath(const std::string& path, std::string& resolved) override { return host_.RealPath(path, resolved); }
    int Access(const std::string& path, int mode) override { return host_.Access(path, mode); }
    bool WriteFile(const std::string& path, const std::string& contents, bool append) override {
        return host_.WriteFile(path, contents, append);
    }
    int Unlink(const std::string& path) override { return host_.Unlink(path); }
    int MakeCharDevice(const std::string& path, unsigned major, unsigned minor) override {
        return host_.MakeCharDevice(path, major, minor);
    }
    int MgmtUserInit(vmk_MgmtApiSignature* signature, std::uint64_t cookie, vmk_MgmtUserHandle* handle) override {
        return host_.MgmtUserInit(signature, cookie, handle);
    }
    int MgmtUserCallbackInvoke(vmk_MgmtUserHandle handle, std::uint64_t instanceId, std::uint64_t callbackId,
                               std::uint32_t argCount, void* const* args) override {
        ++sent;
        const int rc = host_.MgmtUserCallbackInvoke(handle, instanceId, callbackId, argCount, args);
        drain();
        return rc;
    }
    int MgmtUserDestroy(vmk_MgmtUserHandle handle) override { return host_.MgmtUserDestroy(handle); }
    bool VendorLibraryLoad(const std::string& path, std::string& linkTarget) override {
        return host_.VendorLibraryLoad(path, linkTarget);
    }
    int VendorOpenRequest(const char* path, int mode) override { return host_.VendorOpenRequest(path, mode); }
    int VendorIoctlRequest(int fd, int command, void* request, int flags) override {
        ++sent;
        const int rc = host_.VendorIoctlRequest(fd, command, request, flags);
        drain();
        return rc;
    }
    int VendorCloseRequest(int fd) override { return host_.VendorCloseRequest(fd); }
    Common::Host::Clock& Time() override { return host_.Time(); }

private:
    // The emulator keeps a bounded history: take it after every call.
    void drain() {
        const std::vector<Sim::Command>& history = host_.Controllers().History();
        commands += history.size();
        if (keep)
            recorded.insert(recorded.end(), history.begin(), history.end());
        host_.Controllers().ClearHistory();
    }

    Sim::Host& host_;
};

// The commands recorded, counted by what they read: controller, target and CDB.
typedef std::map<std::tuple<int, Sim::Lun, std::vector<std::uint8_t> >, std::size_t> DistinctReads;

inline DistinctReads Distinct(const std::vector<Sim::Command>& recorded) {
    DistinctReads distinct;
    for (const Sim::Command& c : recorded)
        ++distinct[std::make_tuple(c.controller, c.lun, c.cdb)];
    return distinct;
}

// The recorded commands straight to the emulator, each into a buffer of its
// own length (data sent out is lost in the record: zeros go out).
inline void Replay(Sim::Host& host, const std::vector<Sim::Command>& recorded) {
    std::vector<std::uint8_t> buffer;
    for (Sim::Command c : recorded) {
        buffer.assign(c.dataLength, 0);
        c.data = buffer.empty() ? nullptr : buffer.data();
        host.Controllers().Execute(c);
    }
}

} // namespace Bench

#endif
