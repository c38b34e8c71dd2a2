#include "storage/schema/TapeDrive.h"

#include "storage/schema/Finders.h"

namespace Schema {

TapeDrive::TapeDrive(const std::string& handle, unsigned short number) : ConcreteSCSIDevice(handle), m_number(number) {
    publishType(Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE);
    publish(Interface::StorageMod::TapeDrive::ATTR_NAME_DEVICE_NUMBER, std::to_string(number));
}

TapeDrive::~TapeDrive() {}

std::string TapeDrive::toStringImpl() const {
    return ownerText() + ",TD:" + std::to_string(m_number);
}

bool TapeDrive::operator==(const Core::Device& other) const {
    const TapeDrive* same = sameKind(other);
    return same != nullptr && same->m_number == m_number;
}

} // namespace Schema
