#include "flash/FlashImage.h"

#include "command/DeviceCommandReturn.h"
#include "flash/FlashModNames.h"

namespace Operations {

namespace {

namespace FAC = Interface::FlashMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

// Plain decimal digits, at most 20 of them, that fit 64 bits.
bool plainDigits(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.size() > 20)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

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
    if (held == nullptr || held->data == nullptr || held->length == 0)
        return refuse(FAC::ATTR_NAME_BUFFER_ADDRESS, result);
    if (size == 0 || size > held->length || size > bound)
        return refuse(FAC::ATTR_NAME_BUFFER_SIZE, result);
    image = FlashImage{held->data, size};
    return true;
}

bool TakeImageArgument(const Core::DeviceOperation& operation, std::uint64_t bound, FlashImage& image,
                       Core::OperationReturn& result) {
    // A size that is not plain digits is refused as a zero size is.
    std::uint64_t size = 0;
    if (!plainDigits(operation.getArgValue(FAC::ATTR_NAME_BUFFER_SIZE), size))
        size = 0;
    return TakeImageBytes(operation, size, bound, image, result);
}

} // namespace Operations
