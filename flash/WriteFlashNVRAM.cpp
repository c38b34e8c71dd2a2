#include "flash/WriteFlashNVRAM.h"

#include <cstring>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "flash/BackplaneNVRAM.h"
#include "flash/FlashArguments.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"

namespace Operations {

namespace {

namespace Cap = Interface::ZELTMod::Capability;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace NV = Interface::FlashMod::NVRAM;
namespace Status = Interface::ZELTMod::OperationReturn;

// The transfer length field is 16 bits wide.
const std::uint64_t kLargestImage = 65535;
const unsigned int kWriteFlag = 0x10000;

} // namespace

WriteFlashNVRAM::WriteFlashNVRAM() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashNVRAM::~WriteFlashNVRAM() {}

std::string WriteFlashNVRAM::nameImpl() const { return NV::OPERATION_WRITE_FLASH_NVRAM; }

unsigned int WriteFlashNVRAM::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashNVRAM::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new BackplaneNVRAM::Filter(*const_cast<WriteFlashNVRAM*>(this), true, false));
}

Common::shared_ptr<Core::Capability> WriteFlashNVRAM::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    return BackplaneNVRAM::Tree({OpenArgumentClass(NV::ATTR_NAME_BUFFER_ADDRESS, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, "0", false),
                                 OpenArgumentClass(NV::ATTR_NAME_BUFFER_SIZE, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, "0", false)},
                                BackplaneNVRAM::OfferedIds(device, true));
}

Core::OperationReturn WriteFlashNVRAM::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!BackplaneNVRAM::CheckArguments(*this, controller,
                                        {NV::ATTR_NAME_BUFFER_ADDRESS, NV::ATTR_NAME_BUFFER_SIZE, NV::ATTR_NAME_BMIC_I2C_ID},
                                        result))
        return result;
    // A zero size, and an image the arguments do not hand over or the
    // transfer cannot carry, is refused without naming an argument.
    FlashImage image;
    if (Common::toDWord(getArgValue(NV::ATTR_NAME_BUFFER_SIZE)) == 0 ||
        !TakeImageArgument(*this, kLargestImage, image, result))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    const unsigned int id = static_cast<unsigned int>(BackplaneNVRAM::SignedNumber(getArgValue(NV::ATTR_NAME_BMIC_I2C_ID))) & 0xFFu;
    if (id == 8 && !BackplaneNVRAM::FamilyTakesIdEight(controller))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    const unsigned int size = static_cast<unsigned int>(image.length);

    Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "Flashing NVRAM with I2C ID of %u", id);
    SetControllerCommand<NVRAMPassThroughTrait> write;
    write.payload() = Common::copy_ptr<NVRAMPassThroughTrait::PayloadType>::Raw(size);
    std::memcpy(write.payload().bytes(), image.data, size);
    write.SetAddress((id << 24) | kWriteFlag);
    if (!DeviceCommandReturn::executeCommand(write, controller, result) || !result) {
        Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "Failed to flash NVRAM");
        return result;
    }
    const std::vector<unsigned char> back = BackplaneNVRAM::Read(controller, id, size, result);
    if (!result) {
        Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "Failed to verify (read back) NVRAM flash");
        return result;
    }
    // A shorter image is compared on its own bytes.
    const std::size_t compared = size < BackplaneNVRAM::kNvramBytes ? size : BackplaneNVRAM::kNvramBytes;
    if (std::memcmp(back.data(), image.data, compared) == 0) {
        Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "NVRAM Flash verified");
        return result;
    }
    Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "NVRAM Flash verification failed (data mismatch)");
    BackplaneNVRAM::Fail(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_NVRAM_VERIFY_FAILED, result);
    return result;
}

} // namespace Operations
