/*
 * Publishes a phy's number and builds its text from the parent's, so that text depends on where
 * the phy hangs.
 */
#include "storage/schema/Phy.h"

namespace Schema {

namespace PHY = Interface::StorageMod::Phy;

Phy::Phy(const unsigned short& number) : m_number(number) {
    publishType(PHY::ATTR_VALUE_TYPE_PHY);
    // Held as a 16-bit number, not as text.
    Receive(Core::Attribute(PHY::ATTR_NAME_PHY_NUMBER, Core::AttributeValue(m_number)));
}

Phy::~Phy() {}

std::string Phy::toStringImpl() const {
    DevicePtr parent = pParent();
    // Without a parent the text begins at the comma, as in ",PY:3".
    const std::string owner = parent.get() ? parent->toString() : std::string();
    return owner + ",PY:" + std::to_string(m_number);
}

bool Phy::operator==(const Core::Device& other) const {
    const Phy* same = sameKind(other);
    // The parent is not compared: phys numbered 3 on two drives are equal.
    return same != nullptr && same->m_number == m_number;
}

} // namespace Schema
