#include "storage/operations/logical/ReadOFAStatus.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "core/Filter.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Reasons = Interface::ZELTMod::UnavailableOperationReason;
typedef Payload::Layout::_OFA_INITIATE_STATUS_DATA S;

// The initiate status sense: class 3 of the activation senses (opcode D4h).
typedef SenseOFAClass<SenseControllerCommand<SenseOFAInitiateStatusTrait>, SenseOFAInitiateStatusTrait, 3u>
    SenseOFAInitiateStatus;

struct StatusName {
    unsigned char code;
    const char* value;
};
const StatusName kStatuses[] = {
    {1, AC::ATTR_VALUE_OFA_STATUS_FLUSHING},
    {2, AC::ATTR_VALUE_OFA_STATUS_PAUSING_BKGND},
    {3, AC::ATTR_VALUE_OFA_STATUS_FINAL_CHECK},
    {4, AC::ATTR_VALUE_OFA_STATUS_HOST_CALMING},
    {5, AC::ATTR_VALUE_OFA_STATUS_METADATA_PREP},
    {6, AC::ATTR_VALUE_OFA_STATUS_RESETTING},
    {0xFB, AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING},
    {0xFC, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED},
    {0xFD, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING},
    {0xFE, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED},
    {0xFF, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING},
};

std::string statusName(std::uint64_t code) {
    for (const StatusName& s : kStatuses)
        if (s.code == code)
            return s.value;
    return AC::ATTR_VALUE_OFA_STATUS_UNKNOWN;
}

// Offered only where activation is supported and enabled.
class ReadOFAStatusFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED)) {
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("OFA Not supported on this controller");
        } else if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED)) {
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("OFA supported but not Enabled on this controller");
        }
        return verdict;
    }
};

} // namespace

ReadOFAStatus::ReadOFAStatus() : Core::DeviceOperation(TYPE_MODIFIER_ALL) {}

ReadOFAStatus::~ReadOFAStatus() {}

std::string ReadOFAStatus::nameImpl() const { return AC::OPERATION_READ_CONTROLLER_OFA_STATUS; }

unsigned int ReadOFAStatus::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> ReadOFAStatus::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadOFAStatusFilter());
}

Core::OperationReturn ReadOFAStatus::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    PublishOFAAttributes(controller, result);
    return result;
}

void ReadOFAStatus::PublishOFAAttributes(Schema::ArrayController& controller, Core::OperationReturn& result) {
    using ControllerInfo::store;
    static const char* const names[] = {AC::ATTR_NAME_OFA_STATUS, AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE,
                                        AC::ATTR_NAME_OFA_DELAY_TIME_SET, AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING};
    for (const char* name : names)
        controller.Clear(name);
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED))
        return;
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED)) {
        store(controller, AC::ATTR_NAME_OFA_STATUS, Core::AttributeValue(std::string(AC::ATTR_VALUE_OFA_STATUS_NOT_ENABLED)));
        return;
    }
    SenseOFAInitiateStatus sense;
    sense.PassThrough(true);
    DeviceCommandReturn::executeCommand(sense, controller, result);
    if (!static_cast<bool>(result))
        return;
    Payload::Typed<S> reply = Payload::typed(sense.payload());
    const std::uint64_t code = reply.value(S::bCurrentStatus);
    store(controller, AC::ATTR_NAME_OFA_STATUS, Core::AttributeValue(statusName(code)));
    if (code < 0xFC)
        store(controller, AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE,
              Core::AttributeValue(static_cast<std::uint8_t>(reply.value(S::bPercentComplete))));
    if (code == 0xFB || code == 0xFD) {
        const std::uint64_t remaining = reply.value(S::wDelayTimeRemaining);
        store(controller, AC::ATTR_NAME_OFA_DELAY_TIME_SET,
              Core::AttributeValue(static_cast<std::uint16_t>(reply.value(S::wDelayTimeSet))));
        store(controller, AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING,
              Core::AttributeValue(static_cast<std::uint16_t>(remaining == 0 ? 1 : remaining)));
    }
}

} // namespace Operations
