/*
 * Stores an operation's status as an ordinary attribute, so copying the attributes copies the
 * verdict and the bool test reads it back.
 */
#include "core/OperationReturn.h"

namespace Core {

namespace Names = Interface::ZELTMod::OperationReturn;

OperationReturn::OperationReturn() {
    AttributeSource::Receive(Attribute(Names::ATTR_NAME_STATUS, AttributeValue(Names::ATTR_VALUE_STATUS_SUCCESS)));
}

OperationReturn::OperationReturn(const char* status) {
    // Null is replaced by empty text because building a std::string from a null pointer is
    // undefined.
    AttributeSource::Receive(Attribute(Names::ATTR_NAME_STATUS, AttributeValue(std::string(status ? status : ""))));
}

OperationReturn::OperationReturn(const std::string& status) {
    AttributeSource::Receive(Attribute(Names::ATTR_NAME_STATUS, AttributeValue(status)));
}

OperationReturn::OperationReturn(const OperationReturn& other)
    : AttributePublisher(other), AttributeSource(other), Common::Convertible(other) {}

OperationReturn& OperationReturn::operator=(const OperationReturn& other) {
    // Only the attributes are assigned; the other two bases are left as they are.
    if (this != &other)
        AttributeSource::operator=(other);
    return *this;
}

OperationReturn::~OperationReturn() {}

OperationReturn::operator bool() const {
    // Every other status text, such as ARGUMENT_INVALID or DEVICE_DELETED, tests false, so the
    // reason must be read from the attribute.
    return hasAttributeAndIs(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Core
