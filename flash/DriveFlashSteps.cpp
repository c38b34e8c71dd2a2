#include "flash/DriveFlashSteps.h"

#include "command/DeviceCommandReturn.h"
#include "core/Device.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {
namespace DriveFlash {

namespace {

namespace FPD = Interface::FlashMod::PhysicalDrive;
namespace Cap = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;

void log(const char* text) { Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "%s", text); }

bool refuse(const char* argument, Core::OperationReturn& result) {
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, result);
    return false;
}

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

} // namespace

const FlashType* FindType(const FlashType* table, std::size_t count, std::uint8_t type) {
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].type == type)
            return &table[i];
    return nullptr;
}

std::uint8_t ByteArgument(const Core::DeviceOperation& op, const char* name, std::uint8_t absent) {
    return op.hasArgument(name) ? Common::toByte(op.getArgValue(name)) : absent;
}

std::uint32_t DWordArgument(const Core::DeviceOperation& op, const char* name, std::uint32_t absent) {
    return op.hasArgument(name) ? Common::toDWord(op.getArgValue(name)) : absent;
}

bool BufferArgumentsPresent(const Core::DeviceOperation& op, Core::OperationReturn& result) {
    for (const char* name : {FPD::ATTR_NAME_BUFFER_ADDRESS, FPD::ATTR_NAME_BUFFER_SIZE})
        if (!op.hasArgument(name))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    return static_cast<bool>(result);
}

bool TakeTransferSize(const Core::DeviceOperation& op, const char* name, std::uint32_t most, std::uint32_t granule,
                      std::uint32_t& size, Core::OperationReturn& result, std::uint32_t absent) {
    size = DWordArgument(op, name, absent);
    // A size of 0 would never end the chunks; a larger one does not fit the command.
    return size != 0 && size <= most && size % granule == 0 ? true : refuse(name, result);
}

bool TakeDriveImage(const Core::DeviceOperation& op, std::uint64_t bound, std::uint32_t granule, FlashImage& image,
                    Core::OperationReturn& result) {
    if (!TakeImageArgument(op, bound, image, result))
        return false;
    return image.length % granule == 0 ? true : refuse(FPD::ATTR_NAME_BUFFER_SIZE, result);
}

std::uint64_t LargestPiecedImage(std::uint64_t largestField, std::uint32_t transfer) {
    return transfer > largestField ? largestField : (largestField / transfer + 1) * transfer;
}

bool TakeSizes(const Core::DeviceOperation& op, const FlashType& row, const char* transferName, std::uint32_t most,
               std::uint64_t largestField, ChunkedBound chunked, std::uint32_t granule, std::uint32_t& transfer,
               FlashImage& image, Core::OperationReturn& result) {
    const bool whole = row.sequence == Sequence::Whole;
    if (!whole && !TakeTransferSize(op, transferName, most, granule, transfer, result))
        return false;
    std::uint64_t bound = largestField;
    if (whole && most < largestField)
        bound = most;
    else if (!whole && chunked == ChunkedBound::LastPieceOffset)
        bound = LargestPiecedImage(largestField, transfer);
    return TakeDriveImage(op, bound, granule, image, result);
}

void SendSequence(const FlashType& row, const FlashImage& image, std::uint32_t transfer, const char* activating,
                  const SendType& send, Core::OperationReturn& result) {
    unsigned char* data = const_cast<unsigned char*>(image.data);
    const unsigned int size = static_cast<unsigned int>(image.length);
    switch (row.sequence) {
    case Sequence::Whole:
        send(row.type, data, size, size, result);
        return;
    case Sequence::Chunks:
        send(row.type, data, size, transfer, result);
        return;
    case Sequence::ChunksThenActivate:
        if (!send(kDeferred, data, size, transfer, result))
            return;
        if (!result)
            return;
        log(activating);
        send(kActivate, nullptr, 0, 0, result);
        return;
    }
}

void LogOutcome(const Core::OperationReturn& result) { log(result ? "Flash succeeded" : "Flash failed"); }

void AddUniqueId(const Core::Device& device, Core::OperationReturn& result) {
    const char* name = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
    if (device.hasAttribute(name))
        DeviceCommandReturn::Detail::publish(result, name, device.getValueFor(name));
}

Common::shared_ptr<Core::Capability> ArgumentClass(const char* name, const char* instanceType, const char* range) {
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(text(name), text(instanceType),
                                                                    text(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                                                    text(Cap::ATTR_VALUE_ACTION_ABSOLUTE), text(range)));
}

Common::shared_ptr<Core::Capability> Instance(const Core::AttributeValue& value, bool isDefault, bool isCurrent) {
    return Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent));
}

Common::shared_ptr<Core::Capability> EmptyNumericClass(const char* name, const char* maximum, const char* minimum) {
    Common::shared_ptr<Core::Capability> node =
        ArgumentClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    if (minimum != nullptr)
        node->Receive(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, text(minimum)));
    if (maximum != nullptr)
        node->Receive(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, text(maximum)));
    offerValue(*node, "", false, false);
    return node;
}

Common::shared_ptr<Core::Capability> TransferSizeClass(const char* name, std::uint32_t maximum, std::uint32_t offered) {
    Common::shared_ptr<Core::Capability> node =
        ArgumentClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    node->Receive(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, text(std::to_string(maximum))));
    node->Subscribe(Instance(Core::AttributeValue(offered), true, true));
    return node;
}

} // namespace DriveFlash
} // namespace Operations
