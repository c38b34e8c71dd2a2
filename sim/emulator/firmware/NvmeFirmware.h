#ifndef VEK_SIM_EMULATOR_FIRMWARE_NVMEFIRMWARE_H
#define VEK_SIM_EMULATOR_FIRMWARE_NVMEFIRMWARE_H

// Firmware Image Download (11h) and Firmware Commit (10h) of a simulated
// NVMe device, over the firmware receiver. Downloads stage by dword offset;
// a commit checks the staged image (a drive image for the device's model),
// puts its version into a slot (saved) and, with action 3, makes a slot's
// version the running one. The slot count, slot 1 read-only and activation
// without reset come from the device's firmware update field; a scenario's
// commit status answers every commit whose checks pass.

#include <cstdint>

namespace Sim {

class Host;

// Answers 11h and 10h sent to NVMe device `controller`: the completion
// status ((type << 9) | (code << 1)) or a transport status; false for other
// commands.
bool NvmeFirmwareAnswer(Host& host, int controller, const std::uint8_t* record, std::uint8_t* data,
                        std::uint32_t length, std::uint16_t& completion, std::uint32_t& status);

// Starts the host's NVMe firmware state afresh.
void InstallNvmeFirmware(Host& host);

} // namespace Sim

#endif
