#include "command/DeferredUpdateCommands.h"

#include <cstring>

WriteDeferredUpdateCommand::WriteDeferredUpdateCommand(std::uint16_t drive, std::uint8_t segment, std::uint8_t count,
                                                       const unsigned char* bytes, std::size_t length) {
    payload() = Common::copy_ptr<Payload>::Raw(kSegmentBytes);
    if (bytes != nullptr && length != 0)
        std::memcpy(payload().bytes(), bytes, length < kSegmentBytes ? length : std::size_t(kSegmentBytes));
    SetAddress(static_cast<unsigned int>(drive & 0xFF) << 24 | static_cast<unsigned int>(count) << 16 |
               static_cast<unsigned int>(segment) << 8);
    SetExtensionByte(static_cast<unsigned char>(drive >> 8));
}

SetDeferredUpdateStatusCommand::SetDeferredUpdateStatusCommand(std::uint16_t drive, std::uint32_t value)
    : SetPhysicalDriveCommand<SetDeferredUpdateStatusTrait, false>(drive) {
    unsigned char* bytes = payload().bytes();
    for (unsigned int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

SenseDeferredUpdateStatusCommand::SenseDeferredUpdateStatusCommand(std::uint16_t drive)
    : PhysicalDriveCommandOf<SenseControllerCommand<SenseDeferredUpdateStatusTrait> >(drive) {
    SetTransferCount(PayloadStructure::_SENSE_DEFERRED_UPDATE_STATUS::layout::structureSize);
}
