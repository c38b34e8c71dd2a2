#include "core/DeviceOperation.h"

#include "core/Capability.h"
#include "core/Filter.h"
#include "core/SecretAttributes.h"

namespace Core {

namespace CapabilityNames = Interface::ZELTMod::Capability;

VisitorDevice::~VisitorDevice() {}

OperationReturn VisitorDevice::visit(Device& device) { return device.performImpl(*this); }

const std::string OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID = "ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID";

OperationContext::OperationContext(EnOperationReenumerateContext context) : m_context(context), m_items() {}

void OperationContext::SetReenumerateContext(EnOperationReenumerateContext context) { m_context = context; }

bool OperationContext::isReenumerateContext() const {
    return m_context == REENUMERATE_CONTEXT_TOP_DOWN || m_context == REENUMERATE_CONTEXT_BOTTOM_UP;
}

bool OperationContext::isBottomUpReenumerateContext() const { return m_context == REENUMERATE_CONTEXT_BOTTOM_UP; }

void OperationContext::addContextItem(const std::string& name, const std::string& value) {
    m_items.insert(Common::pair<std::string, std::string>(name, value));
}

bool OperationContext::hasContextItem(const std::string& name) const { return m_items.find(name) != m_items.end(); }

std::string OperationContext::getContextItemValue(const std::string& name) const {
    Common::map<std::string, std::string>::const_iterator found = m_items.find(name);
    return found == m_items.end() ? std::string() : found->second;
}

DeviceOperation::DeviceOperation(EnTypeModifier modifier) : m_typeModifier(modifier), m_arguments(), m_context() {}

DeviceOperation::~DeviceOperation() {}

Common::shared_ptr<Capability> DeviceOperation::getCapabilityPtr(Common::shared_ptr<Device>) {
    return Common::shared_ptr<Capability>(new Capability());
}

Common::shared_ptr<Filter> DeviceOperation::pFilter() const { return pFilterImpl(); }

Common::shared_ptr<Filter> DeviceOperation::pFilterImpl() const { return Common::shared_ptr<Filter>(new NullFilter()); }

bool DeviceOperation::operator==(const DeviceOperation& other) const {
    return name() == other.name() && eType() == other.eType();
}

void DeviceOperation::SetOperationContext(Common::shared_ptr<OperationContext> context) {
    if (m_context.get() != context.get())
        m_context = context;
}

namespace {

bool sameEntry(const DeviceOperation::Argument& a, const DeviceOperation::Argument& b) {
    return a.first == b.first && a.second.first == b.second.first && a.second.second == b.second.second;
}

// The instance carries (name, value) by the capability finder's rule.
bool carries(const Capability& node, const std::string& name, const AttributeValue& value) {
    return node.hasAttribute(name) && node.getValueFor(name) == value.text();
}

// A secret's value is overwritten before the entry is dropped.
void wipeIfSecret(DeviceOperation::Argument& entry) {
    if (isSecretAttributeName(entry.second.first))
        entry.second.second.wipe();
}

bool isDefault(const Capability& node) {
    return node.hasAttributeAndIs(CapabilityNames::ATTR_NAME_DEFAULT_VALUE,
                                  CapabilityNames::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

} // namespace

void DeviceOperation::SetArgument(const Argument& argument) {
    const Argument entry(argument);
    ClearArgument(entry);
    m_arguments.push_back(entry);
}

void DeviceOperation::ClearArgument(const Argument& argument) {
    for (ArgumentList::iterator i = m_arguments.begin(); i != m_arguments.end(); ++i)
        if (sameEntry(*i, argument)) {
            wipeIfSecret(*i);
            m_arguments.erase(i);
            return;
        }
}

void DeviceOperation::ClearArgumentList() {
    for (ArgumentList::iterator i = m_arguments.begin(); i != m_arguments.end(); ++i)
        wipeIfSecret(*i);
    m_arguments.clear();
}

bool DeviceOperation::hasArgument(const std::string& name) const {
    for (ArgumentList::const_iterator i = m_arguments.begin(); i != m_arguments.end(); ++i)
        if (i->second.first == name)
            return true;
    return false;
}

std::string DeviceOperation::getArgValue(const std::string& name) const {
    for (ArgumentList::const_iterator i = m_arguments.begin(); i != m_arguments.end(); ++i)
        if (i->second.first == name)
            return i->second.second.text();
    return std::string();
}

AttributeValue DeviceOperation::getArgAnyValue(const std::string& name) const {
    for (ArgumentList::const_iterator i = m_arguments.begin(); i != m_arguments.end(); ++i)
        if (i->second.first == name)
            return i->second.second;
    return AttributeValue(std::string());
}

bool DeviceOperation::hasArgumentAndIs(const std::string& name, const std::string& text) const {
    return hasArgument(name) && getArgValue(name) == text;
}

DeviceOperation::EnSetDefaultArguments DeviceOperation::setDefaultArguments(Common::shared_ptr<Device> device) {
    Common::shared_ptr<Capability> capability = getCapabilityPtr(device);
    EnSetDefaultArguments outcome = SET_DEFAULT_ARGUMENTS_OK;
    SetArgumentsFromCapabilityClassParent(outcome, capability);
    return outcome;
}

void DeviceOperation::SetArgumentsFromCapabilityClassParent(EnSetDefaultArguments& outcome,
                                                            Common::shared_ptr<Capability> parent) {
    if (!parent.get())
        return;
    for (Capability::ChildIterator k = parent->beginChild(); k != parent->endChild(); ++k) {
        Common::shared_ptr<Capability> cls = *k;
        if (!cls.get())
            continue;
        const std::string name = cls->getValueFor(CapabilityNames::ATTR_NAME_ATTRIBUTE_NAME);
        const std::string action = cls->getValueFor(CapabilityNames::ATTR_NAME_ACTION);

        if (hasArgument(name)) {
            // The walk below may add arguments; take the entries of this name first.
            Common::list<AttributeValue> values;
            for (ArgumentList::const_iterator a = m_arguments.begin(); a != m_arguments.end(); ++a)
                if (a->second.first == name)
                    values.push_back(a->second.second);
            for (Common::list<AttributeValue>::const_iterator v = values.begin(); v != values.end(); ++v) {
                Common::shared_ptr<Capability> match;
                for (Capability::ChildIterator i = cls->beginChild(); i != cls->endChild(); ++i)
                    if (i->get() != nullptr && carries(**i, name, *v)) {
                        match = *i;
                        break;
                    }
                if (match.get())
                    SetArgumentsFromCapabilityClassParent(outcome, match);
                else
                    outcome = SET_DEFAULT_ARGUMENTS_INVALID;
            }
        } else if (action == CapabilityNames::ATTR_VALUE_ACTION_ABSOLUTE ||
                   action == CapabilityNames::ATTR_VALUE_ACTION_BOTH) {
            Common::list<Common::shared_ptr<Capability> > defaults;
            for (Capability::ChildIterator i = cls->beginChild(); i != cls->endChild(); ++i)
                if (i->get() != nullptr && isDefault(**i))
                    defaults.push_back(*i);
            if (defaults.empty()) {
                if (outcome == SET_DEFAULT_ARGUMENTS_OK)
                    outcome = SET_DEFAULT_ARGUMENTS_NO_DEFAULT;
            }
            for (Common::list<Common::shared_ptr<Capability> >::iterator i = defaults.begin(); i != defaults.end();
                 ++i) {
                SetArgument(Argument(ACTION_SET, NamedValue(name, AttributeValue((*i)->getValueFor(name)))));
                SetArgumentsFromCapabilityClassParent(outcome, *i);
            }
        } else if (action == CapabilityNames::ATTR_VALUE_ACTION_RELATIVE) {
            for (Capability::ChildIterator i = cls->beginChild(); i != cls->endChild(); ++i) {
                Common::shared_ptr<Capability> instance = *i;
                if (!instance.get())
                    continue;
                EnAction memberAction = isDefault(*instance) ? ACTION_ADD : ACTION_REMOVE;
                SetArgument(Argument(memberAction, NamedValue(name, AttributeValue(instance->getValueFor(name)))));
                SetArgumentsFromCapabilityClassParent(outcome, instance);
            }
        } else {
            for (Capability::ChildIterator i = cls->beginChild(); i != cls->endChild(); ++i)
                if (i->get() != nullptr && isDefault(**i))
                    SetArgumentsFromCapabilityClassParent(outcome, *i);
        }
    }
}

} // namespace Core
