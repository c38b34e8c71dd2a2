#include "storage/schema/Slot.h"

namespace Schema {

Slot::Slot(const std::string& uniqueId) : m_uniqueId(uniqueId) {
    publishType(Interface::StorageMod::Slot::ATTR_VALUE_TYPE_SLOT);
}

Slot::~Slot() {}

std::string Slot::toStringImpl() const { return "Slot:" + m_uniqueId; }

bool Slot::operator==(const Core::Device& other) const {
    const Slot* same = sameKind(other);
    return same != nullptr && same->UniqueID() == m_uniqueId;
}

} // namespace Schema
