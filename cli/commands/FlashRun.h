#ifndef VEK_CLI_COMMANDS_FLASHRUN_H
#define VEK_CLI_COMMANDS_FLASHRUN_H

// The working state of one "flash" command and the steps each target kind
// (drive, SEP, controller, backplane) plugs into the command's frame.

#include <cstdint>
#include <string>

#include "cli/console/CLIPrinter.h"
#include "cli/helpers/StorageUTILS.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

namespace FlashCommand {

typedef Common::shared_ptr<Core::Device> DevicePtr;

struct Run {
    Run(CLIPrinter& out, StorageUTILS& utilities) : printer(out), utils(utilities) {}

    CLIPrinter& printer;
    StorageUTILS& utils;
    DevicePtr target;
    const unsigned char* data = nullptr;
    std::uint32_t size = 0;
    std::string operation;
    std::string mode;
    std::string transferSize;
    std::string immediate;
    std::string modeNumber;
    bool error = false;
    bool forced = false;
    bool requeryAfter = false;

    // Reports with code 1 and stops the run.
    void refuse(const std::string& message);
};

// One target kind: the checks that take its parameters and enable its
// operations, and the arguments and confirmation before the write (false
// when the write must not happen).
struct Kind {
    const char* type;
    void (*checks)(Run& run);
    bool (*prepare)(Run& run, Core::DeviceOperation& operation);
};

// The kinds in the order the target is tested against them.
const Kind* KindOf(const DevicePtr& target);

void SetText(Core::DeviceOperation& operation, const char* name, const std::string& value);
// The image as the typed buffer address and its byte count.
void SetImage(Core::DeviceOperation& operation, const Run& run);

// After the result: the drive readiness wait and the re-query of `device`.
void FollowUp(const Run& run, const DevicePtr& device);

} // namespace FlashCommand

#endif
