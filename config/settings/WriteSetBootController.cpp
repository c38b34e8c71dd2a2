#include "config/settings/WriteSetBootController.h"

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
const unsigned long kLargestByte = 255;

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

// A PCI location number: decimal digits only, 0 to 255. A larger number
// would wrap into another controller's location.
bool locationNumber(const std::string& text, unsigned char& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3)
        return false;
    const unsigned long n = std::stoul(text);
    if (n > kLargestByte)
        return false;
    value = static_cast<unsigned char>(n);
    return true;
}

} // namespace

WriteSetBootController::WriteSetBootController() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetBootController::~WriteSetBootController() {}

std::string WriteSetBootController::nameImpl() const { return CAC::OPERATION_WRITE_SET_BOOT_CONTROLLER; }

unsigned int WriteSetBootController::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetBootController::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetBootControllerFilter());
}

// Slot, bus and function outside 0 to 255 are refused with nothing changed.
Core::OperationReturn WriteSetBootController::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_FAILURE);
    if (!Interface::SysMod::System::IsLegacyEVSupported())
        return ret;
    if (!controller.hasAttribute(AC::ATTR_NAME_SLOT))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    const std::string slotText = controller.getValueFor(AC::ATTR_NAME_SLOT);
    unsigned char slot = 0;
    if (slotText == AC::ATTR_VALUE_SLOT_UNKNOWN || !locationNumber(slotText, slot)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_SLOT, ret);
        return ret;
    }
    const unsigned int subsystemId = Conversion::toNumber<unsigned int>(controller.getValueFor(AC::ATTR_NAME_SUBSYSTEM_ID));
    if (Records::GetIndexInBootRecord(slot, subsystemId) < 0) {
        if (!controller.hasAttribute(AC::ATTR_NAME_PCI_BUS) || !controller.hasAttribute(AC::ATTR_NAME_PCI_FUNCTION))
            return Core::OperationReturn(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        unsigned char bus = 0, function = 0;
        if (!locationNumber(controller.getValueFor(AC::ATTR_NAME_PCI_BUS), bus)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_PCI_BUS, ret);
            return ret;
        }
        if (!locationNumber(controller.getValueFor(AC::ATTR_NAME_PCI_FUNCTION), function)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_PCI_FUNCTION, ret);
            return ret;
        }
        Records::AddControllerToBootRecords(subsystemId, slot, bus, function);
        if (Records::GetIndexInBootRecord(slot, subsystemId) < 0)
            return Core::OperationReturn(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED);
    }
    // A record added above stays when the move fails.
    return Core::OperationReturn(Records::SetBootController(slot, subsystemId) ? Status::ATTR_VALUE_STATUS_SUCCESS
                                                                               : Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_SET_FAILED);
}

} // namespace Operations
