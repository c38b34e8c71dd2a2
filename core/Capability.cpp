#include "core/Capability.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace Caps = Interface::ZELTMod::Capability;

namespace Core {

namespace {

// Indentation level of the text dump, shared by the whole process.
int s_capsTreeLevel = 0;

std::string textOf(const AttributeValue& value) { return value.text(); }

// Below this many children a class compares them one by one.
const unsigned int kIndexFrom = 8;

} // namespace

struct Capability::ValueIndex {
    std::string name;
    // A child without the attribute stands under the empty text.
    std::unordered_multimap<std::string, ChildIterator> byText;
};

CapabilitySubscriber::~CapabilitySubscriber() {}

CapabilityPublisher::~CapabilityPublisher() {}

void CapabilityPublisher::Publish(CapabilitySubscriber& parent, Common::shared_ptr<Capability> node) const {
    parent.Subscribe(node);
}

Capability::Capability() : m_type(Caps::ATTR_NAME_CAPABILITY) {}

Capability::Capability(const char* type) : m_type(type) {}

Capability::Capability(const Capability& other)
    : AttributePublisher(other), AttributeSource(other), CapabilitySubscriber(other), m_type(other.m_type),
      m_children(other.m_children) {}

Capability& Capability::operator=(const Capability& other) {
    if (this == &other) return *this;
    AttributeSource::operator=(other);
    m_type = other.m_type;
    dropIndex();
    m_children = other.m_children;
    return *this;
}

Capability::~Capability() { dropIndex(); }

void Capability::Subscribe(Common::shared_ptr<Capability> child) {
    if (!child) return;
    if (m_type != Caps::ATTR_NAME_CAPABILITY_CLASS || child->type() != Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
        dropIndex();
        m_children.push_back(child);
        return;
    }
    std::string name = getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME);
    AttributeValue value(child->getValueFor(Caps::ATTR_NAME_CAPABILITY_INSTANCE));
    child->Receive(Attribute(name, value));
    child->Clear(Caps::ATTR_NAME_CAPABILITY_INSTANCE);
    const std::string text = textOf(value);
    if (m_index && m_index->name != name) dropIndex();
    unsigned int kept = 0;
    if (m_index) {
        const auto same = m_index->byText.equal_range(text);
        for (auto i = same.first; i != same.second; ++i) {
            (*i->second)->forget(this);
            m_children.erase(i->second);
        }
        m_index->byText.erase(same.first, same.second);
    } else {
        // A child without the attribute reads as the empty text.
        for (ChildIterator it = m_children.begin(); it != m_children.end();) {
            const bool same = (*it)->hasAttribute(name) ? (*it)->hasAttributeAndIs(name, text) : text.empty();
            if (same) {
                it = m_children.erase(it);
            } else {
                ++it;
                ++kept;
            }
        }
    }
    m_children.push_back(child);
    if (m_index) {
        m_index->byText.emplace(child->getValueFor(name), std::prev(m_children.end()));
        child->m_indexedBy.push_back(this);
    } else if (kept + 1 >= kIndexFrom) {
        buildIndex(name);
    }
}

void Capability::Unsubscribe(Common::shared_ptr<Capability> child) {
    dropIndex();
    Common::eraseFirstHolding(m_children, child.get());
}

unsigned int Capability::size() const { return m_children.size(); }

Capability::ChildIterator Capability::beginChild() const {
    dropIndex();
    return m_children.begin();
}

Capability::ChildIterator Capability::endChild() const {
    dropIndex();
    return m_children.end();
}

void Capability::attributesChanged() {
    std::vector<const Capability*> parents;
    parents.swap(m_indexedBy);
    for (const Capability* parent : parents) parent->dropIndex();
}

void Capability::buildIndex(const std::string& name) {
    m_index.reset(new ValueIndex());
    m_index->name = name;
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it) {
        m_index->byText.emplace((*it)->getValueFor(name), it);
        (*it)->m_indexedBy.push_back(this);
    }
}

void Capability::dropIndex() const {
    if (!m_index) return;
    for (const auto& entry : m_index->byText) (*entry.second)->forget(this);
    m_index.reset();
}

void Capability::forget(const Capability* parent) {
    const auto found = std::find(m_indexedBy.begin(), m_indexedBy.end(), parent);
    if (found != m_indexedBy.end()) m_indexedBy.erase(found);
}

bool Capability::reject(const std::string& name) {
    static const char* const descriptors[] = {
        Caps::ATTR_NAME_ACTION,
        Caps::ATTR_NAME_CURRENT_VALUE,
        Caps::ATTR_NAME_DEFAULT_VALUE,
        Caps::ATTR_NAME_MAXIMUM_VALUE,
        Caps::ATTR_NAME_MINIMUM_VALUE,
        Caps::ATTR_NAME_CARDINALITY,
        Caps::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT,
        Caps::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM,
        Caps::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM,
        Caps::ATTR_NAME_INSTANCE_TYPE,
        Caps::ATTR_NAME_INSTANCE_RANGE,
    };
    for (const char* d : descriptors)
        if (name == d) return true;
    return false;
}

std::string Capability::getAttrs(Common::shared_ptr<Capability> node) {
    std::string text;
    if (!node) return text;
    std::string indent;
    std::string minimum;
    std::string maximum;
    bool isDefault = false;
    const std::string label = node->type() == Caps::ATTR_NAME_CAPABILITY_CLASS      ? "Class"
                              : node->type() == Caps::ATTR_NAME_CAPABILITY_INSTANCE ? "Instance"
                                                                                    : "Unknown";
    for (AttributeSource::const_iterator it = node->beginAttribute(); it != node->endAttribute(); ++it) {
        const std::string& name = it->first;
        std::string value = textOf(it->second);
        if (name == Caps::ATTR_NAME_DEFAULT_VALUE && value == Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE) isDefault = true;
        if (reject(name)) {
            if (name == Caps::ATTR_NAME_MINIMUM_VALUE)
                minimum = value;
            else if (name == Caps::ATTR_NAME_MAXIMUM_VALUE)
                maximum = value;
            continue;
        }
        for (int i = 0; i < s_capsTreeLevel; ++i) indent += "   ";
        text += indent + label + ": " + value;
        if (node->type() == Caps::ATTR_NAME_CAPABILITY_CLASS) text += " ";
    }
    if (isDefault) {
        std::string::size_type p = text.rfind(' ');
        if (p == std::string::npos)
            text = "default, not text";
        else
            text = text.substr(0, p) + "\t" + text.substr(p) + " (default)";
    }
    if (!minimum.empty() || !maximum.empty()) text += " [MIN: " + minimum + " MAX: " + maximum + "]";
    return text;
}

void Capability::capsTreeStep(std::string& out, int depth) const {
    s_capsTreeLevel += depth;
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it) {
        out += getAttrs(*it);
        out += "\n";
        ++s_capsTreeLevel;
        (*it)->capsTreeStep(out, depth);
        --s_capsTreeLevel;
    }
    s_capsTreeLevel -= depth;
}

std::string Capability::getCapsTree(int depth) const {
    std::string out;
    capsTreeStep(out, depth);
    return out;
}

Common::shared_ptr<Capability> Capability::findChildCapabilityClass(std::string name, bool debug) const {
    if (debug) std::printf("Caps:\n%s\n\n", getCapsTree(0).c_str());
    Common::shared_ptr<Capability> found;
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it)
        if ((*it)->getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME) == name) found = *it;
    return found;
}

Common::shared_ptr<Capability> Capability::findClassWithThisInstanceValue(std::string name, std::string value,
                                                                          bool debug) const {
    if (debug) std::printf("Caps:\n%s\n\n", getCapsTree(0).c_str());
    Common::shared_ptr<Capability> cls = findChildCapabilityClass(name, false);
    if (cls && cls->hasInstanceAttribute(value)) return cls->findInstanceAttribute(value);
    return Common::shared_ptr<Capability>();
}

Common::shared_ptr<Capability> Capability::findInstanceAttribute(std::string value) const {
    const AttributeValue wanted(value);
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it) {
        for (AttributeSource::const_iterator a = (*it)->beginAttribute(); a != (*it)->endAttribute(); ++a)
            if (a->second == wanted) return *it;
    }
    return Common::shared_ptr<Capability>();
}

bool Capability::hasInstanceAttribute(std::string value) const {
    return static_cast<bool>(findInstanceAttribute(value));
}

std::string Capability::getDefaultInstanceChild(std::string name) const {
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it) {
        if ((*it)->hasAttribute(name) && (*it)->hasAttributeAndIsTrue(Caps::ATTR_NAME_DEFAULT_VALUE))
            return (*it)->getValueFor(name);
    }
    return std::string();
}

Common::shared_ptr<Capability> Capability::clone() const {
    Common::shared_ptr<Capability> copy(new Capability(m_type.c_str()));
    static_cast<AttributeSource&>(*copy) = static_cast<const AttributeSource&>(*this);
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it)
        copy->m_children.push_back((*it)->clone());
    return copy;
}

} // namespace Core

CapabilityClass::CapabilityClass(const Core::AttributeValue& attributeName, const Core::AttributeValue& instanceType,
                                 const Core::AttributeValue& cardinality, const Core::AttributeValue& action,
                                 const Core::AttributeValue& instanceRange)
    : Core::Capability(Caps::ATTR_NAME_CAPABILITY_CLASS) {
    typedef Core::Attribute Attribute;
    Receive(Attribute(Caps::ATTR_NAME_ATTRIBUTE_NAME, attributeName));
    Receive(Attribute(Caps::ATTR_NAME_INSTANCE_TYPE, instanceType));
    Receive(Attribute(Caps::ATTR_NAME_CARDINALITY, cardinality));
    Receive(Attribute(Caps::ATTR_NAME_ACTION, action));
    Receive(Attribute(Caps::ATTR_NAME_INSTANCE_RANGE, instanceRange));
}

CapabilityInstance::CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault,
                                       const bool& isCurrent)
    : Core::Capability(Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
    typedef Core::Attribute Attribute;
    Receive(Attribute(Caps::ATTR_NAME_CAPABILITY_INSTANCE, value));
    if (isCurrent)
        Receive(Attribute(Caps::ATTR_NAME_CURRENT_VALUE, Core::AttributeValue(Caps::ATTR_VALUE_CURRENT_VALUE_TRUE)));
    if (isDefault)
        Receive(Attribute(Caps::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
}
