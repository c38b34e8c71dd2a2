#ifndef VEK_FLASH_CONTROLLERIMAGEWRITE_H
#define VEK_FLASH_CONTROLLERIMAGEWRITE_H

// One controller write (6Ch) carrying a whole firmware image that the
// controller passes on to a device behind it: the buffer arguments are
// checked, the image copied into a payload of exactly its size and sent
// with the device's address and unit byte.

#include <cstring>

#include "command/ControllerCommand.h"
#include "command/DeviceCommandReturn.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "flash/DriveFlashSteps.h"
#include "flash/FlashImage.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

// The transfer length field is 16 bits wide.
const std::uint64_t kLargestControllerImage = 65535;

// The image can only travel through a controller, and not while its
// online firmware activation runs or is pending. False when refused.
bool judgeImageController(const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& verdict);

template <class Trait>
Core::OperationReturn writeImageThroughController(const Core::DeviceOperation& operation,
                                                  const Common::shared_ptr<Core::Device>& controllerDevice,
                                                  unsigned int address, unsigned char unitHighByte) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    if (!DriveFlash::BufferArgumentsPresent(operation, result))
        return result;
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(controllerDevice.get());
    if (controller == nullptr)
        return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    FlashImage image;
    if (!TakeImageArgument(operation, kLargestControllerImage, image, result))
        return result;
    const unsigned int size = static_cast<unsigned int>(image.length);
    SetControllerCommand<Trait> flash;
    flash.payload() = Common::copy_ptr<typename Trait::PayloadType>::Raw(size);
    if (size != 0)
        std::memcpy(flash.payload().bytes(), image.data, size);
    flash.SetAddress(address);
    flash.SetExtensionByte(unitHighByte);
    flash.SetTransferCount(size);
    DeviceCommandReturn::executeCommand(flash, *controller, result);
    return result;
}

} // namespace Operations

#endif
