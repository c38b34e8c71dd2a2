#include "storage/schema/Port.h"

#include "storage/schema/Finders.h"

namespace Schema {

namespace PORT = Interface::StorageMod::Port;

const char* const Port::sMode[4] = {PORT::ATTR_VALUE_PORT_MODE_DRAVIN, PORT::ATTR_VALUE_PORT_MODE_HBA,
                                    PORT::ATTR_VALUE_PORT_MODE_MIXED, PORT::ATTR_VALUE_PORT_MODE_UNKNOWN};
const char* const Port::sPendingMode[4] = {
    PORT::ATTR_VALUE_PENDING_PORT_MODE_DRAVIN, PORT::ATTR_VALUE_PENDING_PORT_MODE_HBA,
    PORT::ATTR_VALUE_PENDING_PORT_MODE_MIXED, PORT::ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN};

Port::Port(const std::string&, unsigned short index) : m_index(index) { publishType(PORT::ATTR_VALUE_TYPE_PORT); }

Port::~Port() {}

std::string Port::toStringImpl() const {
    if (!hasParent())
        return "xxx";
    return ownerText(arrayControllerFinder) + ",Port:" + std::to_string(m_index);
}

bool Port::operator==(const Core::Device& other) const {
    const Port* same = sameKind(other);
    return same != nullptr && same->m_index == m_index;
}

} // namespace Schema
