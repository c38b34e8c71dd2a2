// The start sequence and one full re-enumeration over a generated host of
// 4 controllers x 128 drives, through a seam that counts what reaches the
// host. Prints the commands sent against the distinct reads they needed
// (distinct controller, target and CDB), the wall time against a bare
// replay of the recorded commands straight to the emulator, and the peak
// memory of the process.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "command/ReadCommandCache.h"
#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "sim/Emulator.h"
#include "sim/Host.h"
#include "storage/schema/ModRoot.h"

namespace {

// Boxes of 16 bays on two internal ports and one external, arrays of 8
// data drives with one spare and two logical drives each, the rest
// unassigned.
std::string GeneratedHost(std::size_t controllers, std::size_t drives) {
    const std::size_t bays = 16;
    const char* const ports[] = {"1I", "2I", "3E"};
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t c = 0; c < controllers; ++c) {
        const std::string serial = "BN" + std::to_string(c);
        nlohmann::json enclosures = nlohmann::json::array(), disks = nlohmann::json::array(), arrays = nlohmann::json::array();
        const std::size_t boxes = (drives + bays - 1) / bays;
        for (std::size_t box = 1; box <= boxes; ++box)
            enclosures.push_back({{"port", ports[(box - 1) % 3]}, {"box", box}, {"bays", bays}, {"vendor", "VEK"},
                                  {"model", "VEK BP 16SFF"}, {"serial", serial + "E" + std::to_string(box)},
                                  {"firmware", "1.00"}});
        std::vector<std::string> locations;
        for (std::size_t d = 0; d < drives; ++d) {
            const std::size_t box = d / bays + 1;
            const std::string port = ports[(box - 1) % 3];
            locations.push_back(port + ":" + std::to_string(box) + ":" + std::to_string(d % bays + 1));
            disks.push_back({{"port", port}, {"box", box}, {"bay", d % bays + 1}, {"interface", "SAS"},
                             {"blocks", 1172123568}, {"model", "VK600SAS"}, {"serial", serial + "D" + std::to_string(d)},
                             {"firmware", "A1"}});
        }
        int number = 1;
        for (std::size_t first = 0, a = 0; first + 9 <= drives / 2; first += 9, ++a) {
            nlohmann::json members = nlohmann::json::array();
            for (std::size_t k = 0; k < 8; ++k)
                members.push_back(locations[first + k]);
            nlohmann::json logical = nlohmann::json::array();
            for (int l = 0; l < 2; ++l)
                logical.push_back({{"number", number++}, {"raid", "5"}, {"blocks", 4000000}});
            arrays.push_back({{"id", std::string(1, static_cast<char>('A' + a))}, {"drives", members},
                              {"spares", {locations[first + 8]}}, {"logicalDrives", logical}});
        }
        char address[16];
        std::snprintf(address, sizeof address, "0000:%02zx:00.0", c + 3);
        list.push_back({{"serial", serial}, {"productId", "VEK RAID 8i"}, {"firmware", "2.10"}, {"driver", "qrdv"},
                        {"transport", "ciss"}, {"slot", c + 1},
                        {"pci", {{"vendor", "0xFE57"}, {"device", "0x7A01"}, {"subvendor", "0xFE58"}, {"subdevice", "0x0101"},
                                 {"address", address}}},
                        {"enclosures", enclosures}, {"drives", disks}, {"arrays", arrays}});
    }
    return nlohmann::json{{"name", "discovery benchmark"}, {"controllers", list}}.dump();
}

// Forwards every call to the simulated host; counts the calls that carry
// a command and records each command the emulator ran for them.
class CountingSeam : public Core::SysMod::Host::Seam {
public:
    explicit CountingSeam(Sim::Host& host) : host_(host) {}

    std::size_t sent = 0;
    std::vector<Sim::Command> recorded;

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
        recorded.insert(recorded.end(), history.begin(), history.end());
        host_.Controllers().ClearHistory();
    }

    Sim::Host& host_;
};

std::size_t DevicesIn(const Common::shared_ptr<Core::Device>& device) {
    std::size_t count = 1;
    for (Core::DeviceList::iterator c = device->beginChild(); c != device->endChild(); ++c)
        count += DevicesIn(*c);
    return count;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main() {
    Sim::Scenario scenario;
    std::string error;
    if (!Sim::Scenario::Parse(GeneratedHost(4, 128), scenario, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Sim::Host host(scenario);
    host.Install();
    CountingSeam seam(host);
    Core::SysMod::Host::Seam* previous = Core::SysMod::Host::InstallHost(&seam);
    host.Controllers().ClearHistory();

    const auto start = std::chrono::steady_clock::now();
    VEKCOMMON::RegisterOperationsFor("vekcli", false);
    Common::shared_ptr<Core::Device> root = Schema::ModRoot::Create();
    VEKCOMMON::EnableSupportedControllers(root);
    VEKCOMMON::EnableCommandCache(root);
    root->Reenumerate(Core::Device::ReenumeratePredicate());
    VEKCOMMON::ClearCommandCache(root);
    root->Reenumerate(Core::Device::ReenumeratePredicate());
    const double discovery = Milliseconds(start);
    SetCommandCacheState(false);
    Core::SysMod::Host::InstallHost(previous);

    std::map<std::tuple<int, Sim::Lun, std::vector<std::uint8_t> >, std::size_t> distinct;
    for (const Sim::Command& c : seam.recorded)
        ++distinct[std::make_tuple(c.controller, c.lun, c.cdb)];
    // The reads sent most often, by opcode (a controller frame's own opcode).
    std::map<std::string, std::size_t> repeats;
    for (const auto& d : distinct) {
        const std::vector<std::uint8_t>& cdb = std::get<2>(d.first);
        char name[32];
        Sim::BmicFrame frame;
        if (Sim::BmicFrame::Decode(cdb, frame))
            std::snprintf(name, sizeof name, "controller %02Xh", frame.opcode);
        else
            std::snprintf(name, sizeof name, "SCSI %02Xh", cdb.empty() ? 0u : cdb[0]);
        repeats[name] += d.second - 1;
    }
    std::vector<std::pair<std::size_t, std::string> > byRepeats;
    for (const auto& r : repeats)
        byRepeats.push_back(std::make_pair(r.second, r.first));
    std::sort(byRepeats.rbegin(), byRepeats.rend());

    // The same commands straight to the emulator, each into a buffer of its
    // own length (data sent out is lost in the record: zeros go out).
    std::vector<std::uint8_t> buffer;
    const auto replayStart = std::chrono::steady_clock::now();
    for (Sim::Command c : seam.recorded) {
        buffer.assign(c.dataLength, 0);
        c.data = buffer.empty() ? nullptr : buffer.data();
        host.Controllers().Execute(c);
    }
    const double replay = Milliseconds(replayStart);

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("generated host: 4 controllers x 128 drives, start sequence and one full re-enumeration\n");
    std::printf("devices in the tree: %zu\n", DevicesIn(root));
    std::printf("calls through the seam: %zu; commands sent: %zu; distinct reads needed: %zu\n", seam.sent,
                seam.recorded.size(), distinct.size());
    std::printf("wall time: %.1f ms; bare replay of the recorded commands: %.1f ms\n", discovery, replay);
    std::printf("peak memory: %ld KiB\n", usage.ru_maxrss);
    for (std::size_t i = 0; i < byRepeats.size() && i < 5; ++i)
        std::printf("  repeated: %s sent %zu times more than needed\n", byRepeats[i].second.c_str(), byRepeats[i].first);
    return 0;
}
