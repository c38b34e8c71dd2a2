#include "flash/FlashImage.h"

#include "command/DeviceCommandReturn.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"

namespace Operations {

namespace {

namespace FAC = Interface::FlashMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

bool refuse(const char* argument, Core::OperationReturn& result) {
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, result);
    return false;
}

} // namespace

std::string FlashImage::toString() const { return "image of " + std::to_string(length) + " bytes"; }

std::string WritableBuffer::toString() const { return "buffer of " + std::to_string(length) + " bytes"; }

bool TakeWritableBuffer(const Core::DeviceOperation& operation, std::uint64_t length, WritableBuffer& buffer,
                        Core::OperationReturn& result) {
    const Core::AttributeValue address = operation.getArgAnyValue(FAC::ATTR_NAME_BUFFER_ADDRESS);
    const WritableBuffer* held = address.any().get<WritableBuffer>();
    if (held == nullptr || held->data == nullptr || held->length < length)
        return refuse(FAC::ATTR_NAME_BUFFER_ADDRESS, result);
    buffer = *held;
    return true;
}

bool HasImageArguments(const Core::DeviceOperation& operation) {
    return operation.hasArgument(FAC::ATTR_NAME_BUFFER_ADDRESS) && operation.hasArgument(FAC::ATTR_NAME_BUFFER_SIZE);
}

bool TakeImageBytes(const Core::DeviceOperation& operation, std::uint64_t size, std::uint64_t bound, FlashImage& image,
                    Core::OperationReturn& result) {
    const Core::AttributeValue address = operation.getArgAnyValue(FAC::ATTR_NAME_BUFFER_ADDRESS);
    const FlashImage* held = address.any().get<FlashImage>();
    if (held == nullptr || (held->data == nullptr && held->length != 0))
        return refuse(FAC::ATTR_NAME_BUFFER_ADDRESS, result);
    if (size > held->length || size > bound)
        return refuse(FAC::ATTR_NAME_BUFFER_SIZE, result);
    image = FlashImage{held->data, size};
    return true;
}

bool TakeImageArgument(const Core::DeviceOperation& operation, std::uint64_t bound, FlashImage& image,
                       Core::OperationReturn& result) {
    return TakeImageBytes(operation, Common::toDWord(operation.getArgValue(FAC::ATTR_NAME_BUFFER_SIZE)), bound, image,
                          result);
}

} // namespace Operations
