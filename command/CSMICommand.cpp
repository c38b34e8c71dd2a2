/*
 * Clears a request, lets the concrete command fill it and hands it to the device, whose boolean
 * result is returned.
 */
#include "command/CSMICommand.h"

#include <cstring>

bool CSMICommand::operator()(CSMIDevice& device) {
    Interface::SysMod::Command::CSMIRequest request;
    std::memset(&request, 0, sizeof request);
    return sendCommand(device, request);
}

bool CSMIPauseResumeActivity::sendCommand(CSMIDevice& device, Interface::SysMod::Command::CSMIRequest& request) {
    request.pause = m_pause;
    return device.sendCSMICommand(request);
}
