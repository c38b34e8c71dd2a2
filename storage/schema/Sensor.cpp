#include "storage/schema/Sensor.h"

#include "storage/schema/Finders.h"

namespace Schema {

Sensor::Sensor(const std::string&, unsigned short number) : m_number(number) {
    publishType(Interface::StorageMod::Sensor::ATTR_VALUE_TYPE_SENSOR);
}

Sensor::~Sensor() {}

std::string Sensor::toStringImpl() const {
    const std::string controller = ownerText(arrayControllerFinder);
    if (controller.empty())
        return "xxx";
    return controller + ",Sensor:" + std::to_string(m_number);
}

bool Sensor::operator==(const Core::Device& other) const {
    const Sensor* same = sameKind(other);
    if (same == nullptr)
        return false;
    // A newly discovered sensor is compared with the children of its
    // controller before it has a parent of its own: its number decides.
    if (!hasParent() || !same->hasParent())
        return same->m_number == m_number;
    return other.toString() == toString();
}

} // namespace Schema
