#ifndef VEK_COMMON_CONTROLLERSUPPORT_H
#define VEK_COMMON_CONTROLLERSUPPORT_H

// Controller admission and locking for the front ends: per-controller lock
// files shared with other processes of the tool family, the command-cache
// switches and the supported controller allow list.
//
// Everything here runs on the command worker; the lock table has no
// in-process lock. Taking a lock is one attempt and never waits.

#include <string>

#include "common/GlobalLock.h"
#include "core/Device.h"
#include "foundation/Containers.h"

namespace VEKCOMMON {

// The host's lock directory + "vek.lock." ("/tmp/vek.lock." on the real host);
// a controller's lock file is this followed by its lock key.
std::string ControllerLockPrefix();

// Lock key -> the lock this process holds (an empty pointer: not held).
// Entries are never removed; destroying the table at process end releases
// what is still held.
extern Common::map<std::string, Common::shared_ptr<GlobalLock> > gControllerLockInstances;

// True when this process holds the controller's lock on return.
bool TryLockController(Common::shared_ptr<Core::Device> device);
bool IsControllerLockedByMe(Common::shared_ptr<Core::Device> device);
// This process does not hold the lock and another one does: the lock file
// opens, or something other than a regular file sits at its name.
bool IsControllerLockedByOther(Common::shared_ptr<Core::Device> device);
void UnlockController(Common::shared_ptr<Core::Device> device);
void UnlockAllControllers();

// The unique id with each reserved character written as H and its code in
// two upper-case hexadecimal digits ("PCI 3/0:1" -> "PCIH203H2F0H3A1").
std::string EscapeReservedCharacters(std::string text);

// The signals after which no lock file of this process may remain.
extern const int ControllerLockSignals[11];
// Async-signal-safe: removes the marker and lock file of every lock this
// process holds, then ends the process with the signal number.
void ReleaseControllerLocksOnSignal(int signal);
// Installs the handler for every signal of ControllerLockSignals; a handler
// of its own must end by calling ReleaseControllerLocksOnSignal.
void InstallControllerLockSignalHandlers(void (*handler)(int) = ReleaseControllerLocksOnSignal);

// Drops cached command results: on the root every device's, the cache on
// afterwards; on a controller its own, its caching on afterwards. Nothing
// happens on a device without the cache-settings operation.
void ClearCommandCache(Common::shared_ptr<Core::Device> device);
// Switches the command cache on for the process (callers pass the root);
// nothing happens on a device without the cache-settings operation, and the
// operation's outcome is not looked at.
void EnableCommandCache(Common::shared_ptr<Core::Device> device);

// Restricts discovery to the supported controller models, for every tree of
// the process; nothing happens on a device without the allowed-controller
// operation.
void EnableSupportedControllers(Common::shared_ptr<Core::Device> root);

// The supported controller model names, in list order.
extern const char* const SupportedControllerNames[];
extern const unsigned int SupportedControllerCount;

} // namespace VEKCOMMON

#endif
