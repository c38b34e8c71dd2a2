#include "core/AttributeSource.h"

#include <atomic>
#include <cstring>

#include "foundation/Conversion.h"

namespace Core {

AttributeSubscriber::~AttributeSubscriber() {}

std::uint64_t AttributeSource::nextStamp() {
    static std::atomic<std::uint64_t> last(0);
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

AttributeSource::AttributeSource()
    : m_attributes(), m_index(), m_cacheValid(false), m_cacheName(), m_cacheEntry(), m_stamp(nextStamp()) {}

AttributeSource::AttributeSource(const AttributeSource& other)
    : AttributeSubscriber(other), m_attributes(other.m_attributes), m_index(), m_cacheValid(false), m_cacheName(),
      m_cacheEntry(), m_stamp(nextStamp()) {
    m_index.rebuild(m_attributes);
}

AttributeSource& AttributeSource::operator=(const AttributeSource& other) {
    if (this == &other)
        return *this;
    changed();
    m_cacheValid = false;
    m_attributes.clear();
    for (const_iterator i = other.m_attributes.begin(); i != other.m_attributes.end(); ++i)
        m_attributes.push_back(*i);
    m_index.rebuild(m_attributes);
    return *this;
}

AttributeSource::~AttributeSource() {}

AttributeSource::iterator AttributeSource::search(const std::string& name) const {
    AttributeList::Node* found = m_index.find(name);
    return found != nullptr ? iterator(found) : m_attributes.end();
}

AttributeSource::iterator AttributeSource::lookup(const std::string& name) const {
    if (m_cacheValid && m_cacheName == name)
        return m_cacheEntry;
    iterator found = search(name);
    m_cacheValid = true;
    m_cacheName = name;
    m_cacheEntry = found;
    return found;
}

void AttributeSource::Receive(const Attribute& attribute) {
    changed();
    if (!m_cacheValid || m_cacheEntry == m_attributes.end() || m_cacheEntry->first != attribute.first) {
        // A present name's slot, or the slot a new name goes to.
        const std::size_t slot = m_index.slotFor(attribute.first);
        AttributeList::Node* next = m_index.at(slot);
        m_cacheValid = true;
        m_cacheName = attribute.first;
        if (next == nullptr || next->value.first != attribute.first) {
            m_cacheEntry = m_attributes.insert(next != nullptr ? iterator(next) : m_attributes.end(), attribute);
            m_index.add(slot, m_cacheEntry.node);
            return;
        }
        m_cacheEntry = iterator(next);
    }
    // A present name keeps its place; the value may live in this very list,
    // and assignment copies it before the old one goes.
    m_cacheEntry->second = attribute.second;
}

void AttributeSource::Receive(const AttributeSource& other) {
    if (this == &other)
        return;
    for (const_iterator i = other.m_attributes.begin(); i != other.m_attributes.end(); ++i)
        Receive(*i);
}

void AttributeSource::Clear(const std::string& name) {
    iterator found = search(name);
    if (found == m_attributes.end())
        return;
    changed();
    m_index.remove(found.node);
    m_attributes.erase(found);
    m_cacheValid = true;
    m_cacheName = name;
    m_cacheEntry = m_attributes.end();
}

void AttributeSource::Clear() {
    changed();
    m_attributes.clear();
    m_index.clear();
    m_cacheValid = false;
}

bool AttributeSource::hasAttribute(const std::string& name) const {
    return lookup(name) != m_attributes.end();
}

std::string AttributeSource::getValueFor(const std::string& name) const {
    iterator found = lookup(name);
    if (found == m_attributes.end())
        return std::string();
    return found->second.text();
}

const AttributeValue* AttributeSource::findValue(const std::string& name) const {
    iterator found = lookup(name);
    return found != m_attributes.end() ? &found->second : nullptr;
}

AttributeValue AttributeSource::getPublicValueFor(const std::string& name) const {
    iterator found = lookup(name);
    if (found == m_attributes.end())
        return AttributeValue(std::string());
    return found->second;
}

const std::string& comparedText(const AttributeValue& value, std::string& scratch) {
    if (const std::string* held = value.any().get<std::string>())
        return *held;
    scratch = value.text();
    return scratch;
}

namespace {

bool textIs(const AttributeValue& value, const std::string& text) {
    std::string scratch;
    return comparedText(value, scratch) == text;
}

} // namespace

bool AttributeSource::hasAttributeAndIs(const std::string& name, const std::string& text) const {
    iterator found = lookup(name);
    return found != m_attributes.end() && textIs(found->second, text);
}

bool AttributeSource::hasAttributeAndHasValue(const std::string& name, const std::string& text) const {
    iterator found = lookup(name);
    if (found == m_attributes.end())
        return false;
    const Common::list<AttributeValue>* values = found->second.any().get<Common::list<AttributeValue> >();
    if (values == nullptr)
        return false;
    AttributeValue wanted(text);
    for (Common::list<AttributeValue>::const_iterator i = values->begin(); i != values->end(); ++i)
        if (*i == wanted)
            return true;
    return false;
}

bool AttributeSource::tailIs(const std::string& name, const char* tail) const {
    iterator found = lookup(name);
    if (found == m_attributes.end())
        return false;
    std::string scratch;
    const std::string& text = comparedText(found->second, scratch);
    std::string::size_type p = name.size() + 1;
    if (text.size() < p)
        return false;
    return text.compare(p, std::string::npos, tail) == 0;
}

bool AttributeSource::hasAttributeAndIsTrue(const std::string& name) const {
    return tailIs(name, "_TRUE");
}

bool AttributeSource::hasAttributeAndIsFalse(const std::string& name) const {
    return tailIs(name, "_FALSE");
}

std::uint8_t AttributeSource::getByteValueFor(const std::string& name) const {
    return Common::toByte(getValueFor(name));
}

std::uint16_t AttributeSource::getWordValueFor(const std::string& name) const {
    return Common::toWord(getValueFor(name));
}

std::uint32_t AttributeSource::getDWordValueFor(const std::string& name) const {
    return Common::toDWord(getValueFor(name));
}

std::uint64_t AttributeSource::getQWordValueFor(const std::string& name) const {
    return Common::toQWord(getValueFor(name));
}

bool meetsEveryCriterion(const AttributeSource& source, const AttributeCriteria& criteria) {
    for (AttributeCriteria::const_iterator i = criteria.begin(); i != criteria.end(); ++i) {
        std::string scratch;
        if (!source.hasAttributeAndIs(i->first, comparedText(i->second, scratch)))
            return false;
    }
    return true;
}

AttributePublisher::~AttributePublisher() {}

void AttributePublisher::Publish(AttributeSubscriber& target, const Attribute& attribute, bool force) {
    std::string scratch;
    if (!force && comparedText(attribute.second, scratch).empty())
        return;
    target.Receive(attribute);
}

void AttributePublisher::PublishAttribute(AttributeSubscriber& target, const Attribute& attribute) {
    target.Receive(attribute);
}

void AttributePublisher::Publish(AttributeSubscriber& target, const std::string& name, const std::string& text) {
    target.Receive(Attribute(name, AttributeValue(text)));
}

} // namespace Core
