#include "storage/schema/Tasks.h"

#include "storage/schema/Finders.h"

namespace Schema {

Tasks::Tasks(const std::string&, const std::string& name) : m_name(name) {
    publishType(Interface::StorageMod::Tasks::ATTR_VALUE_TYPE_TASK);
}

Tasks::~Tasks() {}

std::string Tasks::toStringImpl() const {
    if (!hasParent())
        return "xxx";
    return ownerText(arrayControllerFinder) + ",Task:" + m_name;
}

bool Tasks::operator==(const Core::Device& other) const {
    return sameKindAndText(other);
}

} // namespace Schema
