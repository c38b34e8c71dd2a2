#ifndef VEK_COMMAND_DEVICECOMMANDRETURN_H
#define VEK_COMMAND_DEVICECOMMANDRETURN_H

// Runs one command for an operation and, when it fails, records the failure
// in the operation's return: the low-level status, or the controller, SCSI
// and sense fields (the NVMe status for NVMe commands), and a status text.

#include <string>

#include "command/BmicCommand.h"
#include "command/NVMECommand.h"
#include "command/ScsiCommand.h"
#include "core/OperationReturn.h"

namespace DeviceCommandReturn {

namespace Detail {
// Publishes a non-empty text as a string attribute.
void publish(Core::OperationReturn& result, const char* name, const std::string& text);

// The failure of a command that was run and did not succeed. Returns
// whether the published status is success; a failed run never publishes
// success.
bool publishFailure(const SCSIStatus& status, Core::OperationReturn& result);
bool publishFailure(const NVMECommand& command, Core::OperationReturn& result);

inline bool run(BmicCommand& command, BMICDevice& device) {
    return command(device);
}
inline bool run(ScsiCommand& command, SCSIDevice& device) {
    return command(device);
}
inline bool run(NVMECommand& command, NVMEDevice& device) {
    return command(device);
}
} // namespace Detail

// Controller commands (on a BMICDevice) and SCSI commands (on a SCSIDevice).
// True when the command succeeded, or was not run because result had
// already failed.
template <class Command, class Device>
bool executeCommand(Command& command, Device& device, Core::OperationReturn& result) {
    if (!static_cast<bool>(result))
        return true;
    if (Detail::run(command, device))
        return true;
    return Detail::publishFailure(command, result);
}

template <class Device>
bool executeCommand(NVMECommand& command, Device& device, Core::OperationReturn& result) {
    return executeCommand<NVMECommand, Device>(command, device, result);
}

void ArgumentProblem(const char* status, const char* argumentName, Core::OperationReturn& result);

} // namespace DeviceCommandReturn

#endif
