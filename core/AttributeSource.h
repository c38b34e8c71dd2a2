#ifndef VEK_CORE_ATTRIBUTESOURCE_H
#define VEK_CORE_ATTRIBUTESOURCE_H

// Named attributes: sets of (name, value) pairs in ascending name order, at
// most one value per name, and the publisher that fills them.

#include <cstdint>
#include <string>

#include "core/AttributeName.h"
#include "core/AttributeValue.h"
#include "foundation/Containers.h"
#include "foundation/PairListIndex.h"

namespace Common {
template <>
struct OrderAgreesWithEquality<Core::AttributeName> : std::true_type {};
} // namespace Common

namespace Core {

typedef Common::pair<AttributeName, AttributeValue> Attribute;

// Whatever takes attributes.
class AttributeSubscriber {
public:
    virtual ~AttributeSubscriber();
    virtual void Receive(const Attribute& attribute) = 0;
    virtual void Clear(const std::string& name) = 0;
};

class AttributeSource : public AttributeSubscriber {
public:
    typedef Common::list<Attribute> AttributeList;
    typedef AttributeList::iterator iterator;
    typedef AttributeList::const_iterator const_iterator;

    AttributeSource();
    AttributeSource(const AttributeSource& other);
    AttributeSource& operator=(const AttributeSource& other);
    ~AttributeSource() override;

    // Inserts in name order, or replaces the value of a present name in place.
    void Receive(const Attribute& attribute) override;
    // Receives each attribute of the other source, in its order.
    void Receive(const AttributeSource& other);
    void Clear(const std::string& name) override;
    void Clear();

    bool hasAttribute(const std::string& name) const;
    // The value's text; empty when absent.
    std::string getValueFor(const std::string& name) const;
    // The value held under name, read in place; null when absent.
    const AttributeValue* findValue(const std::string& name) const;
    // A copy of the value with its type; the empty string when absent.
    AttributeValue getPublicValueFor(const std::string& name) const;
    bool hasAttributeAndIs(const std::string& name, const std::string& text) const;
    // The value holds a list of values one of which is the string text.
    bool hasAttributeAndHasValue(const std::string& name, const std::string& text) const;
    // ATTR_NAME_<W> with ATTR_VALUE_<W>_TRUE / _FALSE: only the tail after
    // the name's length plus one is compared.
    bool hasAttributeAndIsTrue(const std::string& name) const;
    bool hasAttributeAndIsFalse(const std::string& name) const;

    std::uint8_t getByteValueFor(const std::string& name) const;
    std::uint16_t getWordValueFor(const std::string& name) const;
    std::uint32_t getDWordValueFor(const std::string& name) const;
    std::uint64_t getQWordValueFor(const std::string& name) const;

    // Changes with every change of the attributes, and differs between any
    // two sources ever made: a reader may keep what it worked out of them
    // until it changes.
    std::uint64_t changeStamp() const { return m_stamp; }
    // A note one reader keeps on the source of what it worked out of the
    // attributes; it reads back only for that reader and while the
    // attributes are unchanged.
    bool readNote(const void* reader, unsigned int& value) const {
        if (m_noteReader != reader || m_noteStamp != m_stamp)
            return false;
        value = m_note;
        return true;
    }
    void writeNote(const void* reader, unsigned int value) const {
        m_noteReader = reader;
        m_noteStamp = m_stamp;
        m_note = value;
    }

    const_iterator beginAttribute() const { return m_attributes.begin(); }
    const_iterator endAttribute() const { return m_attributes.end(); }

protected:
    // Called after every change of the attributes.
    virtual void attributesChanged() {}

private:
    static std::uint64_t nextStamp();
    void changed() {
        m_stamp = nextStamp();
        attributesChanged();
    }
    iterator lookup(const std::string& name) const;
    iterator search(const std::string& name) const;
    bool tailIs(const std::string& name, const char* tail) const;

    mutable AttributeList m_attributes;
    // The pairs' nodes in name order, for a binary search by name.
    Common::PairListIndex<AttributeName, AttributeValue> m_index;
    mutable bool m_cacheValid;
    mutable std::string m_cacheName;
    mutable iterator m_cacheEntry;
    std::uint64_t m_stamp;
    mutable const void* m_noteReader = nullptr;
    mutable std::uint64_t m_noteStamp = 0;
    mutable unsigned int m_note = 0;
};

// Publishing of attributes into a subscriber.
class AttributePublisher {
public:
    virtual ~AttributePublisher();

    // Skips a value whose text is empty unless forced.
    static void Publish(AttributeSubscriber& target, const Attribute& attribute, bool force);
    static void PublishAttribute(AttributeSubscriber& target, const Attribute& attribute);
    // Always stores the text, the empty text included.
    static void Publish(AttributeSubscriber& target, const std::string& name, const std::string& text);
};

// Required (attribute name, value) pairs of the finders, one value per name.
typedef Common::map<std::string, AttributeValue> AttributeCriteria;

// The text a value is compared by, in hasAttributeAndIs and the finders: a
// held text as it is, any other value by its text (made in scratch).
const std::string& comparedText(const AttributeValue& value, std::string& scratch);

// Whether the source has every named attribute and its text equals the
// text of the required value (values of other types compare by text).
bool meetsEveryCriterion(const AttributeSource& source, const AttributeCriteria& criteria);

} // namespace Core

#endif
