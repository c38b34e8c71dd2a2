#include "common/ControllerSupport.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

#include "core/DeviceOperation.h"
#include "system/host/Seam.h"
#include "storage/registration/StorageModOperationNames.h"

namespace VEKCOMMON {

std::string ControllerLockPrefix() { return Core::SysMod::Host::host().LockDirectory() + "vek.lock."; }
Common::map<std::string, Common::shared_ptr<GlobalLock> > gControllerLockInstances;
const int ControllerLockSignals[11] = {SIGHUP,  SIGINT,  SIGQUIT, SIGABRT, SIGFPE, SIGUSR1,
                                       SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM};

#define SUPPORTED_CONTROLLER(NAME) #NAME,
const char* const SupportedControllerNames[] = {
#include "common/SupportedControllers.def"
};
#undef SUPPORTED_CONTROLLER
const unsigned int SupportedControllerCount = sizeof(SupportedControllerNames) / sizeof(SupportedControllerNames[0]);

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace AC = Interface::StorageMod::ArrayController;

// ---- Lock files the signal handler removes.
//
// Blocks of slots the handler can walk without allocating or locking: the
// paths are written before a slot is marked in use and the files removed
// before it is marked free, each change with the handled signals blocked.
// A block is added when every slot is in use and is never freed, so a
// handler walking the chain never meets freed memory.

const unsigned int HELD_LOCKS_PER_BLOCK = 64;
const unsigned int LOCK_PATH_SIZE = 4096;

struct HeldLockFiles {
    std::atomic<int> inUse;
    char lock[LOCK_PATH_SIZE];
    char marker[LOCK_PATH_SIZE];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

struct HeldLockBlock {
    HeldLockFiles slots[HELD_LOCKS_PER_BLOCK];
    std::atomic<HeldLockBlock*> next;
};
static_assert(std::atomic<HeldLockBlock*>::is_always_lock_free, "the signal handler walks the blocks");

HeldLockBlock heldLockFiles;

class HandledSignalsBlocked {
public:
    HandledSignalsBlocked() {
        sigset_t handled;
        sigemptyset(&handled);
        for (int signal : ControllerLockSignals)
            sigaddset(&handled, signal);
        pthread_sigmask(SIG_BLOCK, &handled, &m_previous);
    }
    ~HandledSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
};

HeldLockFiles* freeSlotFor(const GlobalLock& lock) {
    if (lock.GetMarkerName().size() >= LOCK_PATH_SIZE)
        return nullptr;
    HeldLockBlock* block = &heldLockFiles;
    for (;;) {
        for (HeldLockFiles& slot : block->slots)
            if (slot.inUse.load() == 0)
                return &slot;
        HeldLockBlock* next = block->next.load();
        if (next == nullptr) {
            next = new HeldLockBlock();
            block->next.store(next);
        }
        block = next;
    }
}

template <class Visit>
void forEachSlot(Visit visit) {
    for (HeldLockBlock* block = &heldLockFiles; block != nullptr; block = block->next.load())
        for (HeldLockFiles& slot : block->slots)
            visit(slot);
}

void record(HeldLockFiles& slot, const GlobalLock& lock) {
    std::snprintf(slot.lock, sizeof(slot.lock), "%s", lock.GetLockName().c_str());
    std::snprintf(slot.marker, sizeof(slot.marker), "%s", lock.GetMarkerName().c_str());
    slot.inUse.store(1);
}

void forget(const std::string& lockName) {
    forEachSlot([&](HeldLockFiles& slot) {
        if (slot.inUse.load() != 0 && lockName == slot.lock)
            slot.inUse.store(0);
    });
}

// ---- Lock names.

const char ReservedCharacters[] = {' ', '"', '%', '*', '/', ':', ';', '<', '>', '?', '\\', '|'};

std::string lockKeyOf(const Common::shared_ptr<Core::Device>& device) {
    return EscapeReservedCharacters(device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
}

// Empties a held entry: the lock object removes its marker and lock file.
void release(Common::shared_ptr<GlobalLock>& entry) {
    if (!entry.get())
        return;
    HandledSignalsBlocked blocked;
    const std::string name = entry->GetLockName();
    entry.reset();
    forget(name);
}

// ---- Operation arguments.

struct Setting {
    const char* name;
    const char* value;
};

template <std::size_t N>
void setAll(Core::DeviceOperation& operation, const Setting (&settings)[N]) {
    for (const Setting& setting : settings)
        operation.SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(setting.name, Core::AttributeValue(std::string(setting.value)))));
}

const Setting CacheOff[] = {{MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_DISABLED}};
const Setting CacheOn[] = {{MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_ENABLED},
                           {MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED}};
const Setting ControllerCacheRenewed[] = {{AC::ATTR_NAME_DEVICE_CACHE, AC::ATTR_VALUE_DEVICE_CACHE_ENABLED},
                                          {AC::ATTR_NAME_CLEAR_DEVICE_CACHE, AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE}};

// The device's operation of that name, or an empty pointer.
Common::shared_ptr<Core::DeviceOperation> offered(const Common::shared_ptr<Core::Device>& device, const char* name) {
    if (!device.get() || !device->hasOperation(name))
        return Common::shared_ptr<Core::DeviceOperation>();
    return device->getOperation(name);
}

} // namespace

std::string EscapeReservedCharacters(std::string text) {
    for (char reserved : ReservedCharacters) {
        char replacement[4];
        std::snprintf(replacement, sizeof(replacement), "H%02X", static_cast<unsigned char>(reserved));
        for (std::string::size_type at = text.find(reserved); at != std::string::npos; at = text.find(reserved, at))
            text.replace(at, 1, replacement);
    }
    return text;
}

bool TryLockController(Common::shared_ptr<Core::Device> device) {
    if (!device.get())
        return false;
    const std::string key = lockKeyOf(device);
    Common::shared_ptr<GlobalLock>& entry = gControllerLockInstances[key];
    if (entry.get())
        return true;
    Common::shared_ptr<GlobalLock> lock(new GlobalLock(ControllerLockPrefix() + key));
    HandledSignalsBlocked blocked;
    HeldLockFiles* slot = freeSlotFor(*lock);
    if (slot == nullptr || !lock->OpenNew(true))
        return false;
    record(*slot, *lock);
    entry = lock;
    return true;
}

bool IsControllerLockedByMe(Common::shared_ptr<Core::Device> device) {
    if (!device.get())
        return false;
    Common::map<std::string, Common::shared_ptr<GlobalLock> >::iterator found =
        gControllerLockInstances.find(lockKeyOf(device));
    return found != gControllerLockInstances.end() && found->second.get() != nullptr;
}

bool IsControllerLockedByOther(Common::shared_ptr<Core::Device> device) {
    if (!device.get() || IsControllerLockedByMe(device))
        return false;
    GlobalLock probe(ControllerLockPrefix() + lockKeyOf(device));
    return probe.OpenExisting();
}

void UnlockController(Common::shared_ptr<Core::Device> device) {
    if (!device.get())
        return;
    Common::map<std::string, Common::shared_ptr<GlobalLock> >::iterator found =
        gControllerLockInstances.find(lockKeyOf(device));
    if (found != gControllerLockInstances.end())
        release(found->second);
}

void UnlockAllControllers() {
    for (Common::map<std::string, Common::shared_ptr<GlobalLock> >::iterator i = gControllerLockInstances.begin();
         i != gControllerLockInstances.end(); ++i)
        release(i->second);
}

void ReleaseControllerLocksOnSignal(int signal) {
    forEachSlot([](HeldLockFiles& slot) {
        if (slot.inUse.load() == 0)
            return;
        ::unlink(slot.marker);
        ::unlink(slot.lock);
    });
    ::_exit(signal);
}

void InstallControllerLockSignalHandlers(void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : ControllerLockSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : ControllerLockSignals)
        sigaction(signal, &action, nullptr);
}

void ClearCommandCache(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::DeviceOperation> operation = offered(device, MR::OPERATION_WRITE_CACHE_SETTINGS);
    if (!operation.get())
        return;
    if (device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) ==
        Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT) {
        setAll(*operation, CacheOff);
        device->perform(operation);
        setAll(*operation, CacheOn);
    } else {
        setAll(*operation, ControllerCacheRenewed);
    }
    device->perform(operation);
}

void EnableCommandCache(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::DeviceOperation> operation = offered(device, MR::OPERATION_WRITE_CACHE_SETTINGS);
    if (!operation.get())
        return;
    setAll(*operation, CacheOn);
    device->perform(operation);
}

void EnableSupportedControllers(Common::shared_ptr<Core::Device> root) {
    Common::shared_ptr<Core::DeviceOperation> operation =
        offered(root, MR::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY);
    if (!operation.get())
        return;
    const Setting maskType[] = {{MR::ATTR_NAME_MASK_TYPE, MR::ATTR_VALUE_MASK_TYPE_ENABLED}};
    setAll(*operation, maskType);
    for (unsigned int i = 0; i < SupportedControllerCount; ++i) {
        const Setting model[] = {{AC::ATTR_NAME_CONTROLLER_NAME, SupportedControllerNames[i]}};
        setAll(*operation, model);
    }
    root->perform(operation);
}

} // namespace VEKCOMMON
