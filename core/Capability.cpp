#include "core/Capability.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace Caps = Interface::ZELTMod::Capability;

namespace Core {

namespace {

// Indentation level of the text dump, shared by the whole process.
int s_capsTreeLevel = 0;

// Below this many children a class compares them one by one.
const unsigned int kIndexFrom = 8;

} // namespace

struct Capability::ValueIndex {
    std::string name;
    // A child without the attribute stands under the empty text.
    std::unordered_multimap<std::string, ChildIterator> byText;
};

namespace {

thread_local std::uint64_t t_openPass = 0;
std::atomic<std::uint64_t> s_lastPass(0);

} // namespace

CapabilityPass::CapabilityPass() : m_outer(t_openPass) {
    t_openPass = s_lastPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

CapabilityPass::~CapabilityPass() { t_openPass = m_outer; }

std::uint64_t CapabilityPass::current() { return t_openPass; }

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

Capability::~Capability() {
    if (!m_index) return;
    // A child held only here goes with this node: it need not forget it.
    for (const auto& entry : m_index->byText) {
        const Common::shared_ptr<Capability>& child = *entry.second;
        if (child.use_count() > 1) child->forget(this);
    }
}

void Capability::Subscribe(Common::shared_ptr<Capability> child) {
    if (!child) return;
    if (m_type != Caps::ATTR_NAME_CAPABILITY_CLASS || child->m_type != Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
        dropIndex();
        m_children.push_back(child);
        return;
    }
    static const std::string attributeName(Caps::ATTR_NAME_ATTRIBUTE_NAME);
    static const std::string instanceName(Caps::ATTR_NAME_CAPABILITY_INSTANCE);
    const std::string name = getValueFor(attributeName);
    const std::string text = child->getValueFor(instanceName);
    child->Receive(Attribute(name, AttributeValue(text)));
    child->Clear(instanceName);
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
        // What the child now holds under the name: nothing if it was cleared.
        m_index->byText.emplace(name == instanceName ? std::string() : text, std::prev(m_children.end()));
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

namespace {

// A capability's own descriptors, which reject() refuses.
const char* const kDescriptors[] = {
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

// The descriptors as interned names, so a test is a pointer compare.
bool isDescriptor(const AttributeName& name) {
    static const std::vector<AttributeName> descriptors(std::begin(kDescriptors), std::end(kDescriptors));
    for (const AttributeName& d : descriptors)
        if (name == d) return true;
    return false;
}

} // namespace

bool Capability::reject(const std::string& name) {
    for (const char* d : kDescriptors)
        if (name == d) return true;
    return false;
}

void Capability::appendAttrs(std::string& out, const Capability& node, int level) {
    static const AttributeName defaultName(Caps::ATTR_NAME_DEFAULT_VALUE);
    static const AttributeName minimumName(Caps::ATTR_NAME_MINIMUM_VALUE);
    static const AttributeName maximumName(Caps::ATTR_NAME_MAXIMUM_VALUE);
    const std::string::size_type start = out.size();
    const AttributeValue* minimum = nullptr;
    const AttributeValue* maximum = nullptr;
    bool isDefault = false;
    const bool isClass = node.m_type == Caps::ATTR_NAME_CAPABILITY_CLASS;
    const char* const label = isClass                                          ? "Class"
                              : node.m_type == Caps::ATTR_NAME_CAPABILITY_INSTANCE ? "Instance"
                                                                                 : "Unknown";
    // Each written attribute's indent is one level's more than the one before.
    std::string::size_type indent = 0;
    std::string scratch;
    for (AttributeSource::const_iterator it = node.beginAttribute(); it != node.endAttribute(); ++it) {
        const AttributeName& name = it->first;
        if (name == defaultName && comparedText(it->second, scratch) == Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE)
            isDefault = true;
        if (isDescriptor(name)) {
            if (name == minimumName)
                minimum = &it->second;
            else if (name == maximumName)
                maximum = &it->second;
            continue;
        }
        indent += 3 * static_cast<std::string::size_type>(level > 0 ? level : 0);
        out.append(indent, ' ');
        out += label;
        out += ": ";
        out += comparedText(it->second, scratch);
        if (isClass) out += ' ';
    }
    if (isDefault) {
        const std::string::size_type p = out.rfind(' ');
        if (p == std::string::npos || p < start) {
            out.replace(start, std::string::npos, "default, not text");
        } else {
            out.insert(p, 1, '\t');
            out += " (default)";
        }
    }
    const std::string minimumText = minimum ? minimum->text() : std::string();
    const std::string maximumText = maximum ? maximum->text() : std::string();
    if (!minimumText.empty() || !maximumText.empty()) {
        out += " [MIN: ";
        out += minimumText;
        out += " MAX: ";
        out += maximumText;
        out += ']';
    }
}

std::string Capability::getAttrs(Common::shared_ptr<Capability> node) {
    std::string text;
    if (node) appendAttrs(text, *node, s_capsTreeLevel);
    return text;
}

void Capability::capsTreeStep(std::string& out, int depth) const {
    s_capsTreeLevel += depth;
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it) {
        appendAttrs(out, **it, s_capsTreeLevel);
        out += '\n';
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
    // Interned once: every class is built with these names.
    static const Core::AttributeName attributeNameName(Caps::ATTR_NAME_ATTRIBUTE_NAME);
    static const Core::AttributeName instanceTypeName(Caps::ATTR_NAME_INSTANCE_TYPE);
    static const Core::AttributeName cardinalityName(Caps::ATTR_NAME_CARDINALITY);
    static const Core::AttributeName actionName(Caps::ATTR_NAME_ACTION);
    static const Core::AttributeName instanceRangeName(Caps::ATTR_NAME_INSTANCE_RANGE);
    Receive(Attribute(attributeNameName, attributeName));
    Receive(Attribute(instanceTypeName, instanceType));
    Receive(Attribute(cardinalityName, cardinality));
    Receive(Attribute(actionName, action));
    Receive(Attribute(instanceRangeName, instanceRange));
}

CapabilityInstance::CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault,
                                       const bool& isCurrent)
    : Core::Capability(Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
    typedef Core::Attribute Attribute;
    static const Core::AttributeName instanceName(Caps::ATTR_NAME_CAPABILITY_INSTANCE);
    // Made once: many instances are current or default.
    static const Attribute current(Core::AttributeName(Caps::ATTR_NAME_CURRENT_VALUE),
                                   Core::AttributeValue(Caps::ATTR_VALUE_CURRENT_VALUE_TRUE));
    static const Attribute byDefault(Core::AttributeName(Caps::ATTR_NAME_DEFAULT_VALUE),
                                     Core::AttributeValue(Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE));
    Receive(Attribute(instanceName, value));
    if (isCurrent)
        Receive(current);
    if (isDefault)
        Receive(byDefault);
}
