#ifndef VEK_COMMAND_COMMANDSTATUS_H
#define VEK_COMMAND_COMMANDSTATUS_H

// How every command object reports the outcome of its last run.

#include <cstdint>

class CommandStatus {
public:
    // Transport status of the last run; 0 when the transport carried the command.
    virtual std::int32_t i32LowLevelStatus() const = 0;
    // Status the controller (or driver) reported for the command.
    virtual std::uint16_t wCommandStatus() const = 0;
    // SCSI status for SCSI and controller commands, completion status for NVMe.
    virtual std::uint16_t wProtocolStatus() const = 0;
    virtual bool hasStatusDescription() const = 0;
    // A status value name; owned by the description tables, never freed by callers.
    virtual const char* statusDescription() const = 0;
    virtual ~CommandStatus() {}
};

#endif
