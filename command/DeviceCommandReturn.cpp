#include "command/DeviceCommandReturn.h"

#include <cstring>

#include "core/AttributeValue.h"
#include "foundation/Conversion.h"

namespace OR = Interface::ZELTMod::OperationReturn;

namespace DeviceCommandReturn {
namespace Detail {

void publish(Core::OperationReturn& result, const char* name, const std::string& text) {
    if (text.empty())
        return;
    result.Receive(Core::Attribute(name, Core::AttributeValue(text)));
}

namespace {
// The status text of a failed run: the command's description, but never
// success for a command that failed.
bool publishStatus(const CommandStatus& command, Core::OperationReturn& result) {
    const char* text = OR::ATTR_VALUE_STATUS_FAILURE;
    if (command.hasStatusDescription() && command.statusDescription() != nullptr &&
        std::strcmp(command.statusDescription(), OR::ATTR_VALUE_STATUS_SUCCESS) != 0)
        text = command.statusDescription();
    publish(result, OR::ATTR_NAME_STATUS, text);
    return std::strcmp(text, OR::ATTR_VALUE_STATUS_SUCCESS) == 0;
}
} // namespace

bool publishFailure(const SCSIStatus& status, Core::OperationReturn& result) {
    if (status.i32LowLevelStatus() != 0) {
        publish(result, OR::ATTR_NAME_LOW_LEVEL_STATUS, Conversion::toString<int>(status.i32LowLevelStatus()));
    } else {
        publish(result, OR::ATTR_NAME_SCSI_COMMAND_STATUS,
                Conversion::toString<unsigned int>(status.wCommandStatus()));
        publish(result, OR::ATTR_NAME_SCSI_STATUS, Conversion::toString<unsigned int>(status.bScsiStatus()));
        publish(result, OR::ATTR_NAME_SCSI_SENSE_KEY, Conversion::toString<unsigned int>(status.bSenseKey()));
        publish(result, OR::ATTR_NAME_SCSI_ASC, Conversion::toString<unsigned int>(status.bASC()));
        publish(result, OR::ATTR_NAME_SCSI_ASCQ, Conversion::toString<unsigned int>(status.bASCQ()));
    }
    return publishStatus(status, result);
}

bool publishFailure(const NVMECommand& command, Core::OperationReturn& result) {
    if (command.i32LowLevelStatus() != 0) {
        publish(result, OR::ATTR_NAME_LOW_LEVEL_STATUS, Conversion::toString<int>(command.i32LowLevelStatus()));
    } else {
        publish(result, OR::ATTR_NAME_SCSI_COMMAND_STATUS,
                Conversion::toString<unsigned int>(command.wCommandStatus()));
        publish(result, OR::ATTR_NAME_NVME_COMMAND_STATUS,
                Conversion::toString<unsigned int>(command.wProtocolStatus()));
    }
    return publishStatus(command, result);
}

} // namespace Detail

void ArgumentProblem(const char* status, const char* argumentName, Core::OperationReturn& result) {
    if (status != nullptr)
        Detail::publish(result, OR::ATTR_NAME_STATUS, status);
    if (argumentName != nullptr)
        Detail::publish(result, OR::ATTR_NAME_ARGUMENT_NAME, argumentName);
}

} // namespace DeviceCommandReturn
