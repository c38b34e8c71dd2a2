#include "config/settings/WriteSetBootController.h"

#include <cstdlib>

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerSettingNames.h"
#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "system/BootUtils.h"
#include "system/InterfaceSysModSystem.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Core::SysMod::BootUtils Records;

const char* const kRecordsVariable = "QXHORD";

class WriteSetBootControllerFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        unsigned char probe[1] = {0};
        int length = 1;
        if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport)
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE;
        else if (!Interface::SysMod::System::IsLegacyEVSupported())
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
        else if (!device->hasAttribute(AC::ATTR_NAME_SLOT) || device->hasAttributeAndIs(AC::ATTR_NAME_SLOT, AC::ATTR_VALUE_SLOT_UNKNOWN))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        else if (!Interface::SysMod::System::ReadLegacyEV(kRecordsVariable, probe, length))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND;
        return verdict;
    }
};

// The slot as strtol reads it, in its low 8 bits.
unsigned char slotNumber(const std::string& text) {
    return static_cast<unsigned char>(std::strtol(text.c_str(), nullptr, 10) & 0xFF);
}

} // namespace

WriteSetBootController::WriteSetBootController() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetBootController::~WriteSetBootController() {}

std::string WriteSetBootController::nameImpl() const { return CAC::OPERATION_WRITE_SET_BOOT_CONTROLLER; }

unsigned int WriteSetBootController::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetBootController::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetBootControllerFilter());
}

Core::OperationReturn WriteSetBootController::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_FAILURE);
    if (!Interface::SysMod::System::IsLegacyEVSupported())
        return ret;
    if (!controller.hasAttribute(AC::ATTR_NAME_SLOT))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    const std::string slotText = controller.getValueFor(AC::ATTR_NAME_SLOT);
    if (slotText == AC::ATTR_VALUE_SLOT_UNKNOWN) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_SLOT, ret);
        return ret;
    }
    const unsigned char slot = slotNumber(slotText);
    const unsigned int subsystemId = Conversion::toNumber<unsigned int>(controller.getValueFor(AC::ATTR_NAME_SUBSYSTEM_ID));
    if (Records::GetIndexInBootRecord(slot, subsystemId) < 0) {
        if (!controller.hasAttribute(AC::ATTR_NAME_PCI_BUS) || !controller.hasAttribute(AC::ATTR_NAME_PCI_FUNCTION))
            return Core::OperationReturn(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        unsigned char bus = 0, function = 0;
        Conversion::toNumber(bus, controller.getValueFor(AC::ATTR_NAME_PCI_BUS));
        Conversion::toNumber(function, controller.getValueFor(AC::ATTR_NAME_PCI_FUNCTION));
        Records::AddControllerToBootRecords(subsystemId, slot, bus, function);
        if (Records::GetIndexInBootRecord(slot, subsystemId) < 0)
            return Core::OperationReturn(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED);
    }
    // A record added above stays when the move fails.
    return Core::OperationReturn(Records::SetBootController(slot, subsystemId) ? Status::ATTR_VALUE_STATUS_SUCCESS
                                                                               : Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_SET_FAILED);
}

} // namespace Operations
