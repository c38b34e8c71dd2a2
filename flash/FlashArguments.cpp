#include "flash/FlashArguments.h"

#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

Common::shared_ptr<Core::Capability> OpenArgumentClass(const char* name, const char* instanceType,
                                                       const std::string& offered, bool isDefault) {
    namespace Cap = Interface::ZELTMod::Capability;
    Common::shared_ptr<Core::Capability> node(new CapabilityClass(
        Core::AttributeValue(std::string(name)), Core::AttributeValue(std::string(instanceType)),
        Core::AttributeValue(std::string(Cap::ATTR_VALUE_CARDINALITY_SINGLE)),
        Core::AttributeValue(std::string(Cap::ATTR_VALUE_ACTION_ABSOLUTE)),
        Core::AttributeValue(std::string(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN))));
    offerValue(*node, offered, isDefault, false);
    return node;
}

} // namespace Operations
