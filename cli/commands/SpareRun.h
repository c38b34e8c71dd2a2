#ifndef VEK_CLI_COMMANDS_SPARERUN_H
#define VEK_CLI_COMMANDS_SPARERUN_H

// The working state of one spare command: what its steps (activation
// mode, spare type, drive selection, the manage-spare request) read and
// write, and the texts the spare commands share.

#include <limits>
#include <string>

#include "cli/commands/StorageCLI.h"

struct StorageCLI::SpareRun {
    bool modify = false;
    bool forced = false;
    bool stop = false;
    std::string spares;
    std::string mode;
    std::string spareType;
    // The candidate listing, printed after some drive refusals.
    std::string options;
    // Drives taken for every target so far: the request carries them all.
    Core::DeviceList newDrives;

    // The target being handled.
    Common::shared_ptr<Core::Device> array;
    Common::shared_ptr<Core::Device> controller;
    Common::shared_ptr<Core::DeviceOperation> operation;
    Common::shared_ptr<Core::Capability> capability;
    // The offered spare type on a controller with roaming spares; empty elsewhere.
    Common::shared_ptr<Core::Capability> spareTypeNode;
    Common::shared_ptr<Core::Capability> candidateNode;
    Core::DeviceList goodSpares;
    bool failedSpare = false;
    double smallest = std::numeric_limits<double>::max();
    bool largerSpare = false;
};

namespace SpareTexts {

extern const char kManageSpare[];
extern const char kSpareRebuildMode[];
// Before predictive spare activation is switched on, and off.
extern const char kEnablingQuestion[];
extern const char kDisablingQuestion[];
// Before existing spares of another type go.
extern const char kTypeChangeQuestion[];
extern const char kAutoReplaceQuestion[];

} // namespace SpareTexts

#endif
