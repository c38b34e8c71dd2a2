#include "storage/schema/ExternalArrayController.h"

#include "storage/schema/Finders.h"
#include "system/SysModUtils.h"

namespace Schema {

namespace EAC = Interface::StorageMod::ExternalArrayController;

ExternalArrayController::ExternalArrayController(const std::string& handle) : ConcreteSCSIDevice(handle) {
    publishType(EAC::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER);
    publish(EAC::ATTR_NAME_DEVICE_NUMBER, std::to_string(bmicIndex()));
}

ExternalArrayController::~ExternalArrayController() {}

unsigned short ExternalArrayController::bmicIndex() const { return Core::SysMod::getDeviceIndex(handle()); }

std::string ExternalArrayController::toStringImpl() const {
    const std::string owner = ownerText();
    const std::string box = hasAttribute(EAC::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX)
                                ? getValueFor(EAC::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX)
                                : std::string("noRemoteBoxIndex");
    return owner + ",EAC:" + std::to_string(bmicIndex()) + box;
}

bool ExternalArrayController::operator==(const Core::Device& other) const {
    const ExternalArrayController* same = sameKind(other);
    return same != nullptr && Core::SysMod::isSameDevice(handle(), same->handle());
}

} // namespace Schema
