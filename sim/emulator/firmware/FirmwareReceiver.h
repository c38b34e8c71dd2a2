#ifndef VEK_SIM_EMULATOR_FIRMWARE_FIRMWARERECEIVER_H
#define VEK_SIM_EMULATOR_FIRMWARE_FIRMWARERECEIVER_H

// What emulated devices receive of new firmware: one receiver per device
// stages an image by numbered segment or by offset, and the faults a
// scenario gives a device's firmware commands are answered here. Each kind
// of device adds an adapter (its commands) over this: the controller's is
// sim/emulator/firmware/ControllerFirmware.cpp; an adapter's handlers share one
// FirmwareReceivers of their own. Staged images are in memory only;
// only the version an activated image carries reaches the model.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/emulator/Command.h"
#include "sim/scenario/Scenario.h"

namespace Sim {

class FirmwareReceiver {
public:
    // Segment n of c (1 the first). Segment 1 starts a new image; each later
    // one must follow the last with the same count. Every segment but the
    // last holds exactly `segmentBytes`, the last 1 to `segmentBytes`. A
    // refused segment discards what was staged.
    bool StageSegment(std::uint32_t n, std::uint32_t c, const std::uint8_t* data, std::size_t length,
                      std::size_t segmentBytes);
    // Bytes at an offset: offset 0 starts a new image, a later chunk must
    // continue where the last ended; the image holds at most `most` bytes.
    bool StageAt(std::uint64_t offset, const std::uint8_t* data, std::size_t length, std::size_t most);
    // Every numbered segment arrived (by offset: anything arrived).
    bool Complete() const;
    const std::vector<std::uint8_t>& Image() const { return image_; }
    void Discard();

private:
    std::vector<std::uint8_t> image_;
    std::uint32_t next_ = 1;    // the segment expected next
    std::uint32_t count_ = 0;   // 0 staged by offset
};

class FirmwareReceivers {
public:
    // The receiver of a device of a controller ("" the controller itself).
    FirmwareReceiver& For(int controller, const std::string& device);

    // Answers a command with the first of the faults given for its opcode and
    // chunk (0 a command without one) whose countdown is not spent; false
    // when none applies.
    bool AnswerFault(const std::vector<FirmwareFault>& faults, int controller, const std::string& device,
                     std::uint8_t opcode, std::uint32_t chunk, Answer& answer);

private:
    std::map<std::pair<int, std::string>, FirmwareReceiver> receivers_;
    // Answers given per (controller, device, fault index).
    std::map<std::pair<std::pair<int, std::string>, std::size_t>, std::uint32_t> given_;
};

} // namespace Sim

#endif
