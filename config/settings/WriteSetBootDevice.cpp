#include "config/settings/WriteSetBootDevice.h"

#include "config/settings/ControllerSettingNames.h"
#include "core/Filter.h"
#include "config/settings/ParameterCapabilities.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "system/BootUtils.h"
#include "system/InterfaceSysModSystem.h"

namespace Operations {

namespace {

namespace Root = Interface::ConfigMod::ModRoot;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ParameterCapabilities;

class WriteSetBootDeviceFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override {
        Core::FilterReturn verdict;
        if (!Interface::SysMod::System::IsLegacyEVSupported() || !Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental)
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
        return verdict;
    }
};

} // namespace

WriteSetBootDevice::WriteSetBootDevice() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetBootDevice::~WriteSetBootDevice() {}

std::string WriteSetBootDevice::nameImpl() const { return Root::OPERATION_WRITE_SET_BOOT_DEVICE; }

unsigned int WriteSetBootDevice::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetBootDevice::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetBootDeviceFilter());
}

Common::shared_ptr<Core::Capability> WriteSetBootDevice::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr cls = argumentClass(Root::ATTR_NAME_BOOT_DEVICE_ORDER, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    bool first = true;
    for (const std::string& name : Core::SysMod::BootOrder::GetOrder()) {
        offer(cls, Core::AttributeValue(name), false, first);
        first = false;
    }
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn WriteSetBootDevice::visit(Schema::ModRoot&) {
    if (!Interface::SysMod::System::IsLegacyEVSupported())
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    if (!hasArgument(Root::ATTR_NAME_BOOT_DEVICE_ORDER))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    std::string name = getArgValue(Root::ATTR_NAME_BOOT_DEVICE_ORDER);
    return Core::OperationReturn(Core::SysMod::BootOrder::SetFirstBootDevice(name) ? Status::ATTR_VALUE_STATUS_SUCCESS
                                                                                    : Status::ATTR_VALUE_STATUS_FAILURE);
}

} // namespace Operations
