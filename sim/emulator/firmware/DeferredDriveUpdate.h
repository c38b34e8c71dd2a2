#ifndef VEK_SIM_EMULATOR_FIRMWARE_DEFERREDDRIVEUPDATE_H
#define VEK_SIM_EMULATOR_FIRMWARE_DEFERREDDRIVEUPDATE_H

// Deferred drive updates on the emulated controller: Write Deferred Update
// (36h) stages a request image by segment, Set Deferred Update Status (37h,
// value 2) checks it and queues it in the state, Sense Deferred Update
// Status (27h) answers the drive's status and request blocks; a reboot
// applies what is queued.

#include <ctime>
#include <string>

#include "sim/host/Host.h"

namespace Sim {

// The status word the controller keeps in a queued update's status block.
enum DeferredUpdateState : std::uint32_t { kDeferredQueued = 2, kDeferredApplied = 3 };

// The version of the drive image a request image carries for a drive of
// `model`; false with the reason when the image does not hold together.
bool CheckRequestImage(const std::vector<std::uint8_t>& image, const std::string& model, std::string& version,
                       std::string& reason);

// Makes each queued update's version the drive's, stamped with `now`.
void ApplyDeferredUpdates(Controller& controller, const std::tm& now);

// Reboots every controller, applying queued updates (the simulated host's
// VEKCLI_SIM_REBOOT setting); false with the reason when a change could not be kept.
bool RebootWithDeferredUpdates(Host& host, std::string& error);

} // namespace Sim

#endif
