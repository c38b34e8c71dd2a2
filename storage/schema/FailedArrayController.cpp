#include "storage/schema/FailedArrayController.h"

namespace Schema {

FailedArrayController::FailedArrayController(const std::string& identifier) : m_identifier(identifier) {
    publishType(Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
}

FailedArrayController::~FailedArrayController() {}

std::string FailedArrayController::toStringImpl() const { return "FAC:" + m_identifier; }

bool FailedArrayController::operator==(const Core::Device& other) const {
    const FailedArrayController* same = sameKind(other);
    return same != nullptr && same->m_identifier == m_identifier;
}

} // namespace Schema
