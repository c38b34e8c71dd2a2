#include "config/settings/WriteSetInjectFault.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_INJECT_FAULT F;
using namespace ParameterCapabilities;

const unsigned int kInfiniteLoop = 1;
const unsigned int kLockup = 2;
// CHECK CONDITION: the controller answered and refused the fault.
const char* const kRefused = "2";

class WriteSetInjectFaultFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterOFAStatus activation(1);
        return activation.apply(device);
    }
};

CapabilityPtr timeClass(const char* name, int least) {
    CapabilityPtr cls = argumentClass(name, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(least)));
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(least)));
    offer(cls, Core::AttributeValue(least), false, false);
    return cls;
}

} // namespace

WriteSetInjectFault::WriteSetInjectFault() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetInjectFault::~WriteSetInjectFault() {}

std::string WriteSetInjectFault::nameImpl() const { return CAC::OPERATION_WRITE_INJECT_FAULT; }

unsigned int WriteSetInjectFault::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetInjectFault::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetInjectFaultFilter());
}

Common::shared_ptr<Core::Capability> WriteSetInjectFault::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    CapabilityPtr root(new Core::Capability());
    root->Subscribe(timeClass(CAC::ATTR_NAME_INJECT_FAULT_TIME_TO_FIRST_ERROR, 1));
    root->Subscribe(timeClass(CAC::ATTR_NAME_INJECT_FAULT_TIME_BETWEEN_ERRORS, 0));
    root->Subscribe(namedClass(CAC::ATTR_NAME_INJECT_FAULT_TYPE,
                               {{CAC::ATTR_VALUE_INJECT_FAULT_TYPE_INFINITE_LOOP, false}, {CAC::ATTR_VALUE_INJECT_FAULT_TYPE_LOCKUP, true}},
                               ""));
    return root;
}

Core::OperationReturn WriteSetInjectFault::visit(Schema::ArrayController& controller) {
    Common::copy_ptr<PayloadStructure::_INJECT_FAULT> fault;
    Payload::Typed<F> fields = Payload::typed(fault);
    fields.set(F::dwTimeToFirstFault, 1);
    fields.set(F::dwTimeBetweenFaults, 0);
    fields.set(F::dwFailureTypes, kLockup);
    const std::pair<const char*, const Payload::Field<F, Payload::Kind::DWORD>*> times[] = {
        {CAC::ATTR_NAME_INJECT_FAULT_TIME_TO_FIRST_ERROR, &F::dwTimeToFirstFault},
        {CAC::ATTR_NAME_INJECT_FAULT_TIME_BETWEEN_ERRORS, &F::dwTimeBetweenFaults}};
    for (const auto& t : times)
        if (hasArgument(t.first))
            fields.set(*t.second, Conversion::toNumber<unsigned int>(getArgValue(t.first)));
    if (hasArgumentAndIs(CAC::ATTR_NAME_INJECT_FAULT_TYPE, CAC::ATTR_VALUE_INJECT_FAULT_TYPE_INFINITE_LOOP))
        fields.set(F::dwFailureTypes, kInfiniteLoop);
    Core::OperationReturn sent(Status::ATTR_VALUE_STATUS_SUCCESS);
    SetControllerCommand<InjectFaultTrait> inject(*fault);
    DeviceCommandReturn::executeCommand(inject, controller, sent);
    // A fault that took effect loses the answer: that is success. A
    // controller that answered with a refusal did not take it.
    if (!sent && sent.getValueFor(Status::ATTR_NAME_SCSI_STATUS) == kRefused)
        return sent;
    return Core::OperationReturn(Status::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
