#include "flash/SenseDeferredUpdate.h"

#include <cstring>

#include "command/DeferredUpdateCommands.h"
#include "command/DeviceCommandReturn.h"
#include "command/Tramon.h"
#include "flash/DeferredUpdateFilter.h"
#include "flash/DriveFlashSteps.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace FPD = Interface::FlashMod::PhysicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace DriveFlash;

const std::uint32_t kAnswer = Tramon::kAnswerSize;

} // namespace

SenseDeferredUpdate::SenseDeferredUpdate() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

SenseDeferredUpdate::~SenseDeferredUpdate() {}

std::string SenseDeferredUpdate::nameImpl() const { return FPD::OPERATION_SENSE_DEFERRED_UPDATE_STATUS; }

unsigned int SenseDeferredUpdate::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> SenseDeferredUpdate::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new SenseDeferredUpdateFilter(SenseDeferredUpdateFilter::Use::Status));
}

Common::shared_ptr<Core::Capability> SenseDeferredUpdate::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(EmptyNumericClass(FPD::ATTR_NAME_BUFFER_ADDRESS));
    root->Subscribe(EmptyNumericClass(FPD::ATTR_NAME_BUFFER_SIZE));
    return root;
}

Core::OperationReturn SenseDeferredUpdate::visit(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!BufferArgumentsPresent(*this, result))
        return result;
    const std::uint16_t number = Common::toWord(drive.getValueFor(PD::ATTR_NAME_DEVICE_NUMBER));
    if (Common::toDWord(getArgValue(FPD::ATTR_NAME_BUFFER_SIZE)) != kAnswer) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FPD::ATTR_NAME_BUFFER_SIZE, result);
        return result;
    }
    WritableBuffer buffer;
    if (!TakeWritableBuffer(*this, kAnswer, buffer, result))
        return result;
    SenseDeferredUpdateStatusCommand sense(number);
    if (!DeviceCommandReturn::executeCommand(sense, static_cast<BMICDevice&>(drive), result) || !result)
        return result;
    // The caller's buffer changes only after a good read.
    const std::size_t received = sense.payload().getSize();
    std::memset(buffer.data, 0, kAnswer);
    std::memcpy(buffer.data, sense.payload().bytes(), received < kAnswer ? received : kAnswer);
    return result;
}

} // namespace Operations
