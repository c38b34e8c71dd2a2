#ifndef VEK_SIM_HOST_HOST_H
#define VEK_SIM_HOST_HOST_H

// The simulated host: a host seam over a virtual file tree (/proc, /sys,
// /dev ...), a descriptor table over its nodes, ioctls routed by request code
// to one decoder per transport, simulated native drivers behind the
// management interface, an instant clock and emulated RAID controllers
// described by a scenario.
//
// Tests make a Host and Install() it; the destructor puts the previous host
// back. Transports and host files of the discovery roads are added in
// sim/roads/Roads.cpp, one line per builder.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/host/Clock.h"
#include "sim/emulator/Command.h"
#include "sim/emulator/Emulator.h"
#include "sim/scenario/Scenario.h"
#include "sim/state/StateFile.h"
#include "system/host/Seam.h"

namespace Sim {

using Core::SysMod::Host::FileKind;
using Core::SysMod::Host::FileStatus;

class Host;
class ChangeProposal;   // sim/host/HostState.cpp

// What a change of the model touched, as the change reports it.
enum class Touched {
    Nothing,    // no change
    Contents,   // only stored blocks and payloads, which no host file shows
    Model,      // anything else: the file tree is rebuilt
};

// What a device node leads to: an emulated controller and a LUN behind it,
// and the kind of node ("sg", "bsg", or a driver's own name), which tells
// decoders what the node accepts.
struct DeviceBinding {
    int controller = -1;
    Lun lun{};
    std::string transport;
};

// One ioctl as a decoder sees it.
struct IoctlCall {
    int fd;
    std::string path;              // the path the node was opened by
    const DeviceBinding& binding;
    unsigned long request;
    void* arg;
};

// Data direction of the type byte of a CISS or native pass-through request
// (bits 6-7: 1 to the device, 2 from it, 3 both ways).
inline Direction RequestTypeDirection(std::uint8_t type) {
    switch (type >> 6) {
    case 1: return Direction::Out;
    case 2: return Direction::In;
    case 3: return Direction::InOut;
    default: return Direction::None;
    }
}

// Decodes one transport's request, runs it through Host::Execute and writes
// the answer back in the transport's format. Returns 0, or -1 with errno set
// (as ioctl(2) does).
typedef std::function<int(Host&, const IoctlCall&)> IoctlDecoder;

// One management callback of a simulated native driver. Returns 0 on
// success, a non-zero status otherwise (as the host's management call does).
typedef std::function<int(Host&, std::uint64_t instanceId, std::uint32_t argCount, void* const* args)>
    MgmtCallback;

// Produces a file's contents at each read.
typedef std::function<std::string(Host&)> ContentFn;
// Sees what is written to a file (after the write).
typedef std::function<void(Host&, const std::string& written)> WriteHook;

class Host : public Core::SysMod::Host::Seam {
public:
    explicit Host(Scenario scenario = Scenario());
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Makes this the host in force (and its clock the clock in force) until
    // Uninstall() or destruction.
    void Install();
    void Uninstall();

    // The host vekcli-sim runs on: the scenario of VEKCLI_SIM_SCENARIO (else
    // the first of `scenarios` that exists) with the state file of
    // VEKCLI_SIM_STATE (else the user's own for that scenario; none when the
    // variable is empty; see SimSetting). Null with a message on failure.
    static std::unique_ptr<Host> FromSetting(std::string& error, const std::vector<std::string>& scenarios = {});

    // --- Scenario and state --------------------------------------------
    Scenario& Model() { return scenario_; }
    const Scenario& Model() const { return scenario_; }

    // Loads the state file over the scenario and keeps it for later changes,
    // waiting at most `lockWait` for its lock at each use. False (nothing
    // changed) when the file is damaged, made for another scenario or does
    // not fit it.
    bool AttachState(const std::string& path, std::string& error,
                     std::chrono::milliseconds lockWait = StateFile::kLockWait);
    const std::string& StatePath() const { return statePath_; }

    // The one way the model changes. Under the state file's lock the latest
    // saved state is applied, `change` edits a copy of the model (false: no
    // change), the copy is checked and saved, and only then does it become
    // the model. A refused change, a failed check or a failed save leaves the
    // model and the file as they were. Without a state file nothing is saved.
    // A saved state equal to the one this host last loaded or saved is in
    // the model already and is not applied again.
    bool ChangeModel(const std::function<bool(Scenario&)>& change, std::string& error);
    // The same for a change that says what it touched: the file tree is not
    // rebuilt for one of contents only.
    bool ChangeModel(const std::function<Touched(Scenario&)>& change, std::string& error);
    // The same for a change of controller `index` only: `change` edits a
    // copy of that controller, and only it is checked and written again. An
    // index the model does not have changes nothing. When another run saved
    // a change of that controller since this host last loaded or saved the
    // state, a change of its configuration (one that touches the model, or
    // that its check refuses) is not made, as it was decided on a
    // configuration that is gone: the failure is reported (see
    // SetStateFailureReport) and the model becomes the state as it now is.
    bool ChangeController(std::size_t index, const std::function<Touched(Controller&)>& change, std::string& error);

    // Gets the message of each change that the state file did not let this
    // host keep (its lock held by another run, a save that failed, a state
    // that another run made unusable, a controller another run changed
    // meanwhile), ending "; the change was not kept".
    // The command that made the change fails as any failed change does.
    void SetStateFailureReport(std::function<void(const std::string&)> report);
    // With `hold`, the state lock a change takes stays taken until
    // ReleaseStateLock(): the changes of one console command are then kept
    // all, or none when another run holds the state at the first of them.
    void HoldStateLock(bool hold);
    void ReleaseStateLock();

    // Rebuilds the file tree: the base directories, every road's files, then
    // what was added with the Add* calls below outside a road (so a test's own
    // nodes survive). Files written through the seam are not kept.
    void Refresh();

    // --- Virtual file tree ---------------------------------------------
    // Parents are created as directories. Adding over an existing path replaces it.
    void AddDirectory(const std::string& path, std::uint32_t mode = 0755);
    void AddFile(const std::string& path, const std::string& contents, std::uint32_t mode = 0644);
    void AddGeneratedFile(const std::string& path, ContentFn contents, std::uint32_t mode = 0444);
    void AddSymlink(const std::string& path, const std::string& target);
    void AddCharDevice(const std::string& path, unsigned major, unsigned minor,
                       DeviceBinding binding = DeviceBinding(), std::uint32_t mode = 0600);
    void AddBlockDevice(const std::string& path, unsigned major, unsigned minor,
                        DeviceBinding binding = DeviceBinding(), std::uint32_t mode = 0660);
    // Bytes of a node (a regular file or a device such as /dev/mem).
    bool SetContents(const std::string& path, const std::string& contents);
    bool Contents(const std::string& path, std::string& contents);
    void SetWriteHook(const std::string& path, WriteHook hook);
    bool Remove(const std::string& path);   // a node and everything below it
    bool Exists(const std::string& path);

    // Places bytes into the physical memory served by /dev/mem.
    void AddMemory(std::uint64_t physicalAddress, const std::string& bytes);

    // --- Transports ----------------------------------------------------
    void RegisterIoctl(unsigned long request, IoctlDecoder decoder);
    // The emulated controllers' entry point.
    Answer Execute(const Command& command);
    Sim::Emulator& Controllers() { return emulator_; }

    // Simulated native drivers: a management API signature name ("nqrdv.api")
    // opens when at least one callback is registered for it.
    void RegisterMgmtCallback(const std::string& apiName, std::uint64_t callbackId, MgmtCallback callback);

    Sim::Clock& SimClock() { return clock_; }

    // Controller resets the driver nodes were asked for, in order: the
    // controller's index and the reset kind (1 IOP, 2 driver soft, 3 full).
    struct ControllerReset {
        int controller;
        std::uint8_t kind;
    };
    void RecordReset(int controller, std::uint8_t kind) { resets_.push_back({controller, kind}); }
    const std::vector<ControllerReset>& Resets() const { return resets_; }
    // Busy answers already given to reset requests, per controller.
    std::uint32_t& ResetBusyGiven(int controller) { return resetBusyGiven_[controller]; }

    // --- The seam -------------------------------------------------------
    int Open(const std::string& path, int flags) override;
    int Close(int fd) override;
    int Ioctl(int fd, unsigned long request, void* arg) override;
    ssize_t Read(int fd, void* buffer, std::size_t length) override;
    ssize_t Write(int fd, const void* buffer, std::size_t length) override;
    off_t Seek(int fd, off_t offset, int whence) override;
    void* Map(std::size_t length, int prot, int flags, int fd, off_t offset) override;
    int Unmap(void* address, std::size_t length) override;

    bool ReadFile(const std::string& path, std::string& contents) override;
    bool ListDirectory(const std::string& path, std::vector<std::string>& names) override;
    int Stat(const std::string& path, FileStatus& status) override;
    int LStat(const std::string& path, FileStatus& status) override;
    int FStat(int fd, FileStatus& status) override;
    bool ReadLink(const std::string& path, std::string& target) override;
    bool RealPath(const std::string& path, std::string& resolved) override;
    int Access(const std::string& path, int mode) override;
    bool WriteFile(const std::string& path, const std::string& contents, bool append) override;
    int Unlink(const std::string& path) override;
    int MakeCharDevice(const std::string& path, unsigned major, unsigned minor) override;
    // A directory made in the file tree; a mount recorded (EBUSY when the
    // node or the directory is mounted already).
    int MakeDirectory(const std::string& path, std::uint32_t mode) override;
    int Mount(const std::string& device, const std::string& directory, const std::string& type) override;
    bool IsMountedOn(const std::string& device, const std::string& directory) override;
    struct MountRecord {
        std::string device, directory, type;
    };
    const std::vector<MountRecord>& Mounts() const { return mounts_; }
    // A real private directory (sim/host/HostMedia.cpp). A mount puts what
    // the medium holds into the directory (on its first mount, the
    // scenario's files of the device); an unmount takes the directory's
    // files and folders back, kept by the device path it was mounted by.
    int MakeTemporaryDirectory(std::string& pathTemplate) override;
    int Unmount(const std::string& directory) override;
    int RemoveDirectory(const std::string& path) override;
    // Files by their path below the medium's root, folders by theirs with a
    // "/" after.
    std::map<std::string, std::string> MediumFiles(const std::string& device) const;

    int MgmtUserInit(vmk_MgmtApiSignature* signature, std::uint64_t cookie,
                     vmk_MgmtUserHandle* handle) override;
    int MgmtUserCallbackInvoke(vmk_MgmtUserHandle handle, std::uint64_t instanceId,
                               std::uint64_t callbackId, std::uint32_t argCount,
                               void* const* args) override;
    int MgmtUserDestroy(vmk_MgmtUserHandle handle) override;

    // The vendor's library: present only with the scenario's legacy firmware
    // (sim/roads/LegacyFirmware.h), without its device node.
    bool VendorLibraryLoad(const std::string& path, std::string& linkTarget) override;
    int VendorOpenRequest(const char* path, int mode) override;
    int VendorIoctlRequest(int fd, int command, void* request, int flags) override;
    int VendorCloseRequest(int fd) override;

    Common::Host::Clock& Time() override { return clock_; }
    std::string LockDirectory() override { return lockDirectory_; }
    // Lock files of this host's controllers in a directory of their own
    // (an absolute path ending in "/"), apart from other processes' runs.
    void SetLockDirectory(const std::string& directory) { lockDirectory_ = directory; }
    // The scenario's seeded sequence (HostRandom.cpp).
    bool RandomBytes(void* buffer, std::size_t length) override;

    struct Node;

private:
    struct OpenFile;
    struct Resolved;

    // What ChangeModel and ChangeController share: a change prepared on a
    // copy of what it edits, then saved and put into the model.
    bool Commit(ChangeProposal& proposal, std::string& error);

    void BuildBase();
    void FillMount(const std::string& device, const std::string& directory);
    bool Resolve(const std::string& path, bool followLast, Resolved& out, int& error);
    // Resolve, with errno set to the reason when it fails.
    bool ResolveOrFail(const std::string& path, bool followLast, Resolved& out);
    std::shared_ptr<Node> MakeParents(const std::string& path, std::string& name);
    // Puts a new node at the path: its parent must be a directory, the path free.
    int PlaceNode(const std::string& path, const std::shared_ptr<Node>& node);
    void Place(const std::string& path, std::shared_ptr<Node> node);
    void AddDevice(FileKind kind, const std::string& path, unsigned major, unsigned minor, DeviceBinding binding,
                   std::uint32_t mode);
    void FillStatus(const Node& node, FileStatus& status) const;
    // A node's bytes: its data, or what its generator produces now (held in scratch).
    const std::string& NodeBytes(Node& node, std::string& scratch);
    // The open file of a descriptor that allows reading (or writing) and is
    // not a directory; null with errno set otherwise.
    OpenFile* OpenForTransfer(int fd, bool write);
    void Written(const std::shared_ptr<Node>& node);
    // Keeps an addition made outside a rebuild, to repeat it after the next one.
    void Pin(std::function<void()> addition);

    std::recursive_mutex mutex_;
    Scenario scenario_;
    std::string statePath_;
    std::string lockDirectory_ = "/tmp/";
    std::uint64_t randomState_ = 0;
    std::uint64_t randomGiven_ = 0;
    std::chrono::milliseconds stateLockWait_ = StateFile::kLockWait;
    std::function<void(const std::string&)> stateFailureReport_;
    bool holdStateLock_ = false;
    StateFile::Hold stateHold_;
    // The state last loaded or saved: the model holds it already.
    nlohmann::json heldState_;
    Sim::Clock clock_;
    Sim::Emulator emulator_;
    std::shared_ptr<Node> root_;
    std::uint64_t nextInode_ = 2;
    std::map<int, std::shared_ptr<OpenFile>> files_;
    int nextFd_ = 1000;
    std::map<void*, std::size_t> mappings_;
    std::map<unsigned long, IoctlDecoder> ioctls_;
    std::map<std::string, std::map<std::uint64_t, MgmtCallback>> drivers_;
    std::map<vmk_MgmtUserHandle, std::string> handles_;
    vmk_MgmtUserHandle nextHandle_ = 0x51000001;
    bool rebuilding_ = false;
    std::vector<std::function<void()>> pinned_;
    std::vector<ControllerReset> resets_;
    std::vector<MountRecord> mounts_;
    std::map<std::string, std::map<std::string, std::string>> media_;
    std::map<int, std::uint32_t> resetBusyGiven_;
    bool installed_ = false;
    Core::SysMod::Host::Seam* previous_ = nullptr;
};

// Joins a path and a name with one "/".
std::string JoinPath(const std::string& directory, const std::string& name);

} // namespace Sim

#endif
