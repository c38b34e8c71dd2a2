#include "config/settings/WriteSetMCTP.h"

#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/encryption/EncryptionNames.h"
#include "config/settings/OutOfBandCommands.h"
#include "config/settings/ParameterCapabilities.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_MCTP_INFO M;
using namespace ParameterCapabilities;

const std::pair<const char*, const Payload::Field<M, Payload::Kind::BYTE>*> kFields[] = {
    {CAC::ATTR_NAME_CONTROLLER_MCTP_EID, &M::bEID},
    {CAC::ATTR_NAME_CONTROLLER_MCTP_BUS, &M::bBus},
    {CAC::ATTR_NAME_CONTROLLER_MCTP_DEVICE, &M::bDevice},
    {CAC::ATTR_NAME_CONTROLLER_MCTP_FUNCTION, &M::bFunction}};

Core::OperationReturn invalidArgument() {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_FAILURE);
    DeviceCommandReturn::Detail::publish(ret, Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                         CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
    return ret;
}

class WriteSetMCTPFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
        if (verdict && !(device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_MCTP_SET_SUPPORTED) &&
                         device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_MCTP_ENABLED))) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("The controller reports it does not support setting MCPT parameters");
            verdict.Advice("Upgrade the controller or its FW");
        }
        return verdict;
    }
};

} // namespace

WriteSetMCTP::WriteSetMCTP() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetMCTP::~WriteSetMCTP() {}

std::string WriteSetMCTP::nameImpl() const { return CAC::OPERATION_WRITE_SET_MCTP; }

unsigned int WriteSetMCTP::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetMCTP::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetMCTPFilter());
}

Common::shared_ptr<Core::Capability> WriteSetMCTP::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    const bool known = device.get() && device->hasAttribute(AC::ATTR_NAME_CONTROLLER_MCTP_EID);
    for (const auto& f : kFields) {
        CapabilityPtr cls = argumentClass(f.first, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
        limits(cls, "0", "255");
        offer(cls, Core::AttributeValue(known ? device->getValueFor(f.first) : std::string("0")), true, false);
        root->Subscribe(cls);
    }
    return root;
}

// The sense comes first, but the set is a fresh zero-filled record: a field
// without an argument, and the bytes beyond the four, go out as 0. A value
// is read leniently (leading digits, low 8 bits) and never refused.
Core::OperationReturn WriteSetMCTP::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseMCTPInfo sense;
    if (!DeviceCommandReturn::executeCommand(sense, controller, ret) || !ret)
        return ret;
    Common::copy_ptr<PayloadStructure::_MCTP_INFO> info;
    Payload::Typed<M> fields = Payload::typed(info);
    bool any = false;
    for (const auto& f : kFields) {
        if (!hasArgument(f.first))
            continue;
        fields.set(*f.second, Common::toByte(getArgValue(f.first)));
        any = true;
    }
    if (!any)
        return invalidArgument();
    SetMCTPInfo set(*info);
    DeviceCommandReturn::executeCommand(set, controller, ret);
    return ret;
}

} // namespace Operations
