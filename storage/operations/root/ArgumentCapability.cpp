/*
 * Builds the two levels of a switch's capability tree: a class node describing one string
 * argument, and value nodes subscribed beneath it. A caller makes the class, offers values on it
 * and subscribes it to its own root.
 */
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {
namespace CAP = Interface::ZELTMod::Capability;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }
} // namespace

Common::shared_ptr<Core::Capability> stringArgumentClass(const char* name, const char* cardinality) {
    return Common::shared_ptr<Core::Capability>(
        new CapabilityClass(text(name), text(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING), text(cardinality),
                            text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

Common::shared_ptr<Core::Capability> offerValue(Core::Capability& argument, const std::string& value, bool isDefault,
                                                bool isCurrent) {
    Common::shared_ptr<Core::Capability> instance(new CapabilityInstance(text(value), isDefault, isCurrent));
    argument.Subscribe(instance);
    // Returned so that a caller can subscribe a further argument beneath this value, which ties
    // that argument to the choice.
    return instance;
}

} // namespace Operations
