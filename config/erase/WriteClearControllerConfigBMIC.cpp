#include "config/erase/WriteClearControllerConfigBMIC.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/erase/EraseNames.h"
#include "config/erase/WriteClearRIS.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Cap = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CLEAR_CONTROLLER_CONFIG Clear;

const unsigned int kDeleteAllVolumes = 1;
const unsigned int kClearNvram = 4;

class WriteClearControllerConfigBMICFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return clearCommandVerdict(device, false,
                                   "The controller reports it does not support clearing the config - pIDControllerBuffer->dwExtraControllerFlags & BIT3)");
    }
};

// One argument of two values, the default one marked default and current.
struct Switch {
    const char* name;
    const char* first;
    const char* second;
    bool firstIsDefault;
};

const Switch kSwitches[] = {
    {CAC::ATTR_NAME_DELETE_ALL_VOLUMES, CAC::ATTR_VALUE_DELETE_ALL_VOLUMES_TRUE, CAC::ATTR_VALUE_DELETE_ALL_VOLUMES_FALSE, true},
    {CAC::ATTR_NAME_CLEAR_NVRAM, CAC::ATTR_VALUE_CLEAR_NVRAM_TRUE, CAC::ATTR_VALUE_CLEAR_NVRAM_FALSE, false},
};

} // namespace

WriteClearControllerConfigBMIC::WriteClearControllerConfigBMIC() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteClearControllerConfigBMIC::~WriteClearControllerConfigBMIC() {}

std::string WriteClearControllerConfigBMIC::nameImpl() const { return CAC::OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC; }

unsigned int WriteClearControllerConfigBMIC::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteClearControllerConfigBMIC::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteClearControllerConfigBMICFilter());
}

Common::shared_ptr<Core::Capability> WriteClearControllerConfigBMIC::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return root;
    for (const Switch& s : kSwitches) {
        Common::shared_ptr<Core::Capability> argument(new CapabilityClass(
            s.name, Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE, Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_ACTION_ABSOLUTE,
            Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
        offerValue(*argument, s.first, s.firstIsDefault, s.firstIsDefault);
        offerValue(*argument, s.second, !s.firstIsDefault, !s.firstIsDefault);
        root->Subscribe(argument);
    }
    return root;
}

Core::OperationReturn WriteClearControllerConfigBMIC::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    unsigned int bits = 0;
    if (!hasArgumentAndIs(CAC::ATTR_NAME_DELETE_ALL_VOLUMES, CAC::ATTR_VALUE_DELETE_ALL_VOLUMES_FALSE))
        bits = kDeleteAllVolumes;
    if (hasArgumentAndIs(CAC::ATTR_NAME_CLEAR_NVRAM, CAC::ATTR_VALUE_CLEAR_NVRAM_TRUE))
        bits += kClearNvram;
    SetControllerCommand<ClearControllerConfigTrait> clear;
    Payload::typed(clear.payload()).set(Clear::dwActionBits, bits);
    DeviceCommandReturn::executeCommand(clear, controller, result);
    return result;
}

Core::OperationReturn WriteClearControllerConfigBMIC::visit(Schema::PhysicalDrive& drive) {
    return WriteClearRIS::clearDriveSector(drive);
}

} // namespace Operations
