#include "storage/operations/logical/ReadArrayControllerBootableStatus.h"

#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/operations/logical/ReaderNames.h"
#include "system/BootUtils.h"
#include "system/InterfaceSysModSystem.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Reasons = Interface::ZELTMod::UnavailableOperationReason;

class ReadArrayControllerBootableStatusFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (!device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        else if (!Interface::SysMod::System::IsLegacyEVSupported())
            verdict = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED;
        else if (!device->hasAttribute(AC::ATTR_NAME_SLOT) || !device->hasAttribute(AC::ATTR_NAME_SUBSYSTEM_ID) ||
                 device->hasAttributeAndIs(AC::ATTR_NAME_SLOT, AC::ATTR_VALUE_SLOT_UNKNOWN) ||
                 device->hasAttribute(AC::ATTR_NAME_CABINET))
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

} // namespace

ReadArrayControllerBootableStatus::ReadArrayControllerBootableStatus() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadArrayControllerBootableStatus::~ReadArrayControllerBootableStatus() {}

std::string ReadArrayControllerBootableStatus::nameImpl() const {
    return AC::OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS;
}

unsigned int ReadArrayControllerBootableStatus::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadArrayControllerBootableStatus::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadArrayControllerBootableStatusFilter());
}

Core::OperationReturn ReadArrayControllerBootableStatus::visit(Schema::ArrayController& controller) {
    std::string slotText = controller.getValueFor(AC::ATTR_NAME_SLOT);
    const unsigned int subsystemId = Common::toDWord(controller.getValueFor(AC::ATTR_NAME_SUBSYSTEM_ID));
    // This family reports its slot with one trailing digit more.
    if (controller.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL) &&
        slotText.size() >= 2)
        slotText.erase(slotText.size() - 1);
    // The records hold 8-bit slots.
    const unsigned char slot = static_cast<unsigned char>(Common::toDWord(slotText) & 0xFF);
    const bool boot = Core::SysMod::BootUtils::IsBootController(slot, subsystemId);
    controller.Receive(Core::Attribute(AC::ATTR_NAME_IS_BOOT_CONTROLLER,
                                       Core::AttributeValue(std::string(boot ? AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE
                                                                             : AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE))));
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
