#include "config/encryption/EncryptionOperation.h"

#include <cstdio>

#include "config/encryption/EncryptionFilters.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

std::string decimal(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}
} // namespace

EncryptionControllerOperation::EncryptionControllerOperation() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

EncryptionControllerOperation::~EncryptionControllerOperation() {}

unsigned int EncryptionControllerOperation::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Capability> textArgumentClass(const char* name, int minimum, int maximum, bool emptyIsDefault) {
    Common::shared_ptr<Core::Capability> argument(
        new CapabilityClass(text(name), text(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING), text(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                            text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    argument->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, text(decimal(maximum))));
    if (minimum > 0)
        argument->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, text(decimal(minimum))));
    argument->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(text(""), emptyIsDefault, false)));
    return argument;
}

Common::shared_ptr<Core::Capability> passwordArgumentClass(const char* name) {
    return textArgumentClass(name, 8, 16, false);
}

Core::FilterReturn encryptionLoginBaseChecks(Common::shared_ptr<Core::Device> device) {
    Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
    if (verdict)
        verdict = FilterEncryptionCheckControllerOneButtonMode().apply(device);
    if (verdict)
        verdict = FilterEncryptionStatus().apply(device);
    return verdict;
}

Core::OperationReturn failureWithReason(const char* reason) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_FAILURE);
    ret.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, text(reason)));
    return ret;
}

} // namespace Operations
