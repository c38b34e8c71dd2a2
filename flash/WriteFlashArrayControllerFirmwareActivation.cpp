// The online firmware activation steps of the controller firmware flash:
// Sense OFA Validate and Set OFA Initiate, Abort and Soft Reset (D4h,
// function in the address) with the decoding of their replies.

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "flash/FlashModNames.h"
#include "flash/WriteFlashArrayControllerFirmware.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace FAC = Interface::FlashMod::ArrayController;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace L = Payload::Layout;

// A controller command whose data goes to the controller and comes back in
// the same buffer.
template <class Trait>
class ExchangeControllerCommand : public ControllerCommand<Trait> {
public:
    ExchangeControllerCommand() : ControllerCommand<Trait>(Interface::SysMod::Command::TRANSFER_INOUT) {}
};

template <class Trait, unsigned int Function>
class OFAFunction : public ExchangeControllerCommand<Trait> {
public:
    OFAFunction() { this->SetAddress(Function); }
};

typedef SenseOFAClass<SenseControllerCommand<SenseOFAValidateTrait>, SenseOFAValidateTrait, 1u> SenseOFAValidate;
typedef OFAFunction<SetOFAInitiateTrait, 2u> SetOFAInitiate;
typedef OFAFunction<SetOFAAbortTrait, 4u> SetOFAAbort;
typedef OFAFunction<SetOFASoftResetTrait, 5u> SetOFASoftReset;

// The validate failure flags, in the order they are listed: byte of the
// reply, bit, reason.
const struct {
    unsigned int byte;
    unsigned int bit;
    const char* reason;
} kValidateFlags[] = {
    {1, 0, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_ENABLED},
    {1, 1, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_UNSUPPORTED_PHYSICAL_CONFIG},
    {1, 2, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_UNSUPPORTED_LOGICAL_CONFIG},
    {1, 3, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_UNSUPPORTED_FEATURE},
    {1, 4, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_PROHIBITED_CONTROLLER_STATE},
    {1, 5, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_UNINTERRUPTIBLE_PROCESS},
    {1, 6, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_INCOMPATIBLE_HEADER_VERSION},
    {1, 7, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_COMPONENT_REQUIRES_REBOOT},
    {2, 0, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_INCOMPATIBLE},
    {2, 1, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_UNDEFINED},
    {2, 2, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_RUNNING},
    {2, 3, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_FAILED_INIT},
    {2, 4, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_NOT_CAPABLE},
    {2, 5, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_INVALID_HEADER},
};

const char* const kAbortReasons[] = {
    nullptr,
    FR::ATTR_VALUE_ABORT_FAILURE_REASON_OFA_NOT_ENABLED,
    FR::ATTR_VALUE_ABORT_FAILURE_REASON_OFA_NOT_RUNNING,
    FR::ATTR_VALUE_ABORT_FAILURE_REASON_CANNOT_ABORT,
};

void publishReasons(Core::OperationReturn& result, const Common::list<Core::AttributeValue>& reasons) {
    Core::AttributePublisher::Publish(
        result, Core::Attribute(FR::ATTR_NAME_VALIDATE_FAILURE_REASON, Core::AttributeValue(reasons)), true);
}

// Sends one activation function and, when it went through, decodes the
// reply that came back in its own buffer.
template <class Command>
void sendAndDecode(Command& command, Schema::ArrayController& controller, Core::OperationReturn& result) {
    if (DeviceCommandReturn::executeCommand(command, controller, result) && result)
        WriteFlashArrayControllerFirmware::PublishValidateBuffer(result, command.payload().bytes(),
                                                                 command.payload().getSize());
}

} // namespace

void WriteFlashArrayControllerFirmware::PublishValidateBuffer(Core::OperationReturn& result, const unsigned char* reply,
                                                              std::size_t length) {
    typedef L::_OFA_RESPONSE_DATA R;
    if (reply == nullptr || length < R::structureSize)
        return;
    const Payload::Typed<R> data(static_cast<const void*>(reply), length);
    if (data.value(R::bResponseCode) == 0)
        return;
    Common::list<Core::AttributeValue> reasons;
    for (const auto& flag : kValidateFlags)
        if (reply[flag.byte] & (1u << flag.bit))
            reasons.push_back(Core::AttributeValue(std::string(flag.reason)));
    publishReasons(result, reasons);
}

bool WriteFlashArrayControllerFirmware::CheckFWAndDriver(Schema::ArrayController& controller,
                                                         Core::OperationReturn& result) {
    const char* reason = nullptr;
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED))
        reason = FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_SUPPORTED;
    else if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED))
        reason = FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_DRIVER_NOT_LOADED;
    if (reason == nullptr)
        return true;
    Common::list<Core::AttributeValue> reasons;
    reasons.push_back(Core::AttributeValue(std::string(reason)));
    publishReasons(result, reasons);
    return false;
}

void WriteFlashArrayControllerFirmware::DoOFAValidate(Schema::ArrayController& controller, Core::OperationReturn& result) {
    if (!CheckFWAndDriver(controller, result))
        return;
    SenseOFAValidate validate;
    sendAndDecode(validate, controller, result);
}

void WriteFlashArrayControllerFirmware::DoOFAInitiate(Schema::ArrayController& controller, Core::OperationReturn& result) {
    typedef L::_OFA_INITIATE_DATA I;
    if (!CheckFWAndDriver(controller, result))
        return;
    std::uint32_t delay = 0;
    if (hasArgument(FAC::ATTR_NAME_OFA_INITIATE_DELAY))
        delay = Common::toDWord(getArgValue(FAC::ATTR_NAME_OFA_INITIATE_DELAY));
    if (delay > 0xFFFF)
        delay = 0xFFFF;
    SetOFAInitiate initiate;
    Payload::Typed<I>(initiate.payload().bytes(), initiate.payload().getSize()).set(I::wDelayTimeMinutes, delay);
    sendAndDecode(initiate, controller, result);
}

void WriteFlashArrayControllerFirmware::DoOFASoftReset(Schema::ArrayController& controller, Core::OperationReturn& result) {
    if (!CheckFWAndDriver(controller, result))
        return;
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_SOFT_RESET_SUPPORTED)) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILED);
        result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                       Core::AttributeValue(std::string(FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED))));
        return;
    }
    SetOFASoftReset reset;
    sendAndDecode(reset, controller, result);
}

void WriteFlashArrayControllerFirmware::DoOFAAbort(Schema::ArrayController& controller, Core::OperationReturn& result) {
    typedef L::_OFA_ABORT_DATA A;
    SetOFAAbort abort;
    if (!DeviceCommandReturn::executeCommand(abort, controller, result) || !result)
        return;
    const Payload::Typed<A> reply(static_cast<const void*>(abort.payload().bytes()), abort.payload().getSize());
    if (reply.value(A::bResponseCode) == 0)
        return;
    const std::uint64_t code = reply.value(A::bFailureReason);
    result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    if (code >= 1 && code < sizeof(kAbortReasons) / sizeof(kAbortReasons[0]))
        result.Receive(Core::Attribute(FR::ATTR_NAME_ABORT_FAILURE_REASON,
                                       Core::AttributeValue(std::string(kAbortReasons[code]))));
}

void WriteFlashArrayControllerFirmware::DoOFAValidateInitiate(Schema::ArrayController& controller,
                                                              Core::OperationReturn& result) {
    DoOFAValidate(controller, result);
    // Listed reasons leave the status successful; only a failed command
    // keeps the initiate from being sent.
    if (!result)
        return;
    DoOFAInitiate(controller, result);
}

} // namespace Operations
