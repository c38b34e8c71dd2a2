#ifndef VEK_COMMAND_CSMICOMMAND_H
#define VEK_COMMAND_CSMICOMMAND_H

// Requests through an adapter driver's CSMI interface. They report only
// their boolean result.

#include "command/CSMIDevice.h"
#include "command/CommandStatus.h"

class CSMICommand : public CommandStatus {
public:
    std::int32_t i32LowLevelStatus() const override { return 0; }
    std::uint16_t wCommandStatus() const override { return 0; }
    std::uint16_t wProtocolStatus() const override { return 0; }
    bool hasStatusDescription() const override { return false; }
    const char* statusDescription() const override { return ""; }
    ~CSMICommand() override {}

    // Sends a request cleared to 0 for the command to fill.
    bool operator()(CSMIDevice& device);

protected:
    virtual bool sendCommand(CSMIDevice& device, Interface::SysMod::Command::CSMIRequest& request) = 0;
};

// Pauses (true) or resumes (false) the adapter's background activity.
class CSMIPauseResumeActivity : public CSMICommand {
public:
    explicit CSMIPauseResumeActivity(bool pause) : m_pause(pause) {}

protected:
    bool sendCommand(CSMIDevice& device, Interface::SysMod::Command::CSMIRequest& request) override;

private:
    bool m_pause;
};

#endif
