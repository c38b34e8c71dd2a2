#include "storage/schema/Expander.h"

#include "storage/schema/Finders.h"
#include "system/SysModUtils.h"

namespace Schema {

Expander::Expander(const std::string& handle) : ConcreteSCSIDevice(handle) {
    publishType(Interface::StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER);
    publish(Interface::StorageMod::Expander::ATTR_NAME_DEVICE_NUMBER, std::to_string(bmicIndex()));
}

Expander::~Expander() {}

unsigned short Expander::bmicIndex() const { return Core::SysMod::getDeviceIndex(handle()); }

std::string Expander::toStringImpl() const {
    return ownerText() + ",E:" + std::to_string(bmicIndex());
}

bool Expander::operator==(const Core::Device& other) const {
    const Expander* same = sameKind(other);
    return same != nullptr && Core::SysMod::isSameDevice(handle(), same->handle());
}

} // namespace Schema
