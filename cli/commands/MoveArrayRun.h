#ifndef VEK_CLI_COMMANDS_MOVEARRAYRUN_H
#define VEK_CLI_COMMANDS_MOVEARRAYRUN_H

// The working values of one run of the array move and replace command,
// shared by its set-up, its offer listings and its perform.

#include <string>
#include <vector>

#include "cli/language/CRangeExpander.h"
#include "cli/commands/StorageCLI.h"

struct StorageCLI::MoveRun {
    bool replace = false;
    bool forced = false;
    bool exposureConfirmed = false;
    std::vector<std::string> operations;
    std::string operation;
    bool sparesPending = false;
    std::string sparesValue;
    std::string drives;
    std::string typedDrives;
    std::string driveType;
    std::string parity;
    CRangeExpander::DualPaths names;
    Common::shared_ptr<Core::Device> array;
    Core::DeviceList controllerDrives;
    Core::DeviceList currentDrives;
    std::vector<std::string> currentIds;
    bool sameType = true;
    Core::DeviceList requested;
    // The offer: drives the operation accepts.
    StorageUTILS::DeviceVector candidates;
    std::string options = "Available options are:";
    std::string candidateIds;
    int candidateCount = 0;
    std::vector<std::string> replaceOffer;
    int minimumDrives = 0;
    Core::DeviceList offered;
    std::vector<std::string> newIds;
    bool error = false;
    bool stop = false;
    bool exposureAsked = false;
    bool interfaceSet = false;
};

namespace MoveArray {

extern const char kMove[];
extern const char kMoveAcross[];
extern const char kReplace[];

// "physicaldrive 1I:1:5" and its drive id "1I:1:5".
std::string consoleName(const Common::shared_ptr<Core::Device>& drive);
std::string driveId(const Common::shared_ptr<Core::Device>& drive);
// Every physical drive below the root, in tree order.
Core::DeviceList physicalDrivesBelow(const Common::shared_ptr<Core::Device>& root);

} // namespace MoveArray

#endif
