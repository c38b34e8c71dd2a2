#ifndef VEK_CORE_CAPABILITY_H
#define VEK_CORE_CAPABILITY_H

// Capability trees: what an operation offers on one device. A root holds one
// class node per argument; a class holds one instance node per value.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/AttributeSource.h"
#include "foundation/Containers.h"

namespace Interface {
namespace ZELTMod {
namespace Capability {

inline constexpr const char* ATTR_NAME_CAPABILITY = "ATTR_NAME_CAPABILITY";
inline constexpr const char* ATTR_NAME_CAPABILITY_CLASS = "ATTR_NAME_CAPABILITY_CLASS";
inline constexpr const char* ATTR_NAME_CAPABILITY_INSTANCE = "ATTR_NAME_CAPABILITY_INSTANCE";
inline constexpr const char* ATTR_NAME_ATTRIBUTE_NAME = "ATTR_NAME_ATTRIBUTE_NAME";

inline constexpr const char* ATTR_NAME_INSTANCE_TYPE = "ATTR_NAME_INSTANCE_TYPE";
inline constexpr const char* ATTR_VALUE_INSTANCE_TYPE_BLOCK = "ATTR_VALUE_INSTANCE_TYPE_BLOCK";
inline constexpr const char* ATTR_VALUE_INSTANCE_TYPE_DEVICE = "ATTR_VALUE_INSTANCE_TYPE_DEVICE";
inline constexpr const char* ATTR_VALUE_INSTANCE_TYPE_FILE = "ATTR_VALUE_INSTANCE_TYPE_FILE";
inline constexpr const char* ATTR_VALUE_INSTANCE_TYPE_IP_ADDRESS = "ATTR_VALUE_INSTANCE_TYPE_IP_ADDRESS";
inline constexpr const char* ATTR_VALUE_INSTANCE_TYPE_NUMERIC = "ATTR_VALUE_INSTANCE_TYPE_NUMERIC";
inline constexpr const char* ATTR_VALUE_INSTANCE_TYPE_PASSWORD = "ATTR_VALUE_INSTANCE_TYPE_PASSWORD";
inline constexpr const char* ATTR_VALUE_INSTANCE_TYPE_STRING = "ATTR_VALUE_INSTANCE_TYPE_STRING";
inline constexpr const char* ATTR_VALUE_INSTANCE_TYPE_TIME = "ATTR_VALUE_INSTANCE_TYPE_TIME";

inline constexpr const char* ATTR_NAME_CARDINALITY = "ATTR_NAME_CARDINALITY";
inline constexpr const char* ATTR_VALUE_CARDINALITY_SINGLE = "ATTR_VALUE_CARDINALITY_SINGLE";
inline constexpr const char* ATTR_VALUE_CARDINALITY_MULTIPLE = "ATTR_VALUE_CARDINALITY_MULTIPLE";
inline constexpr const char* ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM = "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM";
inline constexpr const char* ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM = "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM";
inline constexpr const char* ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT = "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT";

inline constexpr const char* ATTR_NAME_ACTION = "ATTR_NAME_ACTION";
inline constexpr const char* ATTR_VALUE_ACTION_ABSOLUTE = "ATTR_VALUE_ACTION_ABSOLUTE";
inline constexpr const char* ATTR_VALUE_ACTION_RELATIVE = "ATTR_VALUE_ACTION_RELATIVE";
inline constexpr const char* ATTR_VALUE_ACTION_BOTH = "ATTR_VALUE_ACTION_BOTH";
inline constexpr const char* ATTR_VALUE_ACTION_NONE = "ATTR_VALUE_ACTION_NONE";

inline constexpr const char* ATTR_NAME_INSTANCE_RANGE = "ATTR_NAME_INSTANCE_RANGE";
inline constexpr const char* ATTR_VALUE_INSTANCE_RANGE_CLOSED = "ATTR_VALUE_INSTANCE_RANGE_CLOSED";
inline constexpr const char* ATTR_VALUE_INSTANCE_RANGE_OPEN = "ATTR_VALUE_INSTANCE_RANGE_OPEN";

inline constexpr const char* ATTR_NAME_MINIMUM_VALUE = "ATTR_NAME_MINIMUM_VALUE";
inline constexpr const char* ATTR_NAME_MAXIMUM_VALUE = "ATTR_NAME_MAXIMUM_VALUE";

inline constexpr const char* ATTR_NAME_CURRENT_VALUE = "ATTR_NAME_CURRENT_VALUE";
inline constexpr const char* ATTR_VALUE_CURRENT_VALUE_TRUE = "ATTR_VALUE_CURRENT_VALUE_TRUE";
inline constexpr const char* ATTR_VALUE_CURRENT_VALUE_FALSE = "ATTR_VALUE_CURRENT_VALUE_FALSE";

inline constexpr const char* ATTR_NAME_DEFAULT_VALUE = "ATTR_NAME_DEFAULT_VALUE";
inline constexpr const char* ATTR_VALUE_DEFAULT_VALUE_TRUE = "ATTR_VALUE_DEFAULT_VALUE_TRUE";
inline constexpr const char* ATTR_VALUE_DEFAULT_VALUE_FALSE = "ATTR_VALUE_DEFAULT_VALUE_FALSE";

inline constexpr const char* ATTR_NAME_HAS_DEFAULT = "ATTR_NAME_HAS_DEFAULT";
inline constexpr const char* ATTR_VALUE_HAS_DEFAULT_TRUE = "ATTR_VALUE_HAS_DEFAULT_TRUE";
inline constexpr const char* ATTR_VALUE_HAS_DEFAULT_FALSE = "ATTR_VALUE_HAS_DEFAULT_FALSE";

} // namespace Capability
} // namespace ZELTMod
} // namespace Interface

namespace Core {

class Capability;

// Whatever accepts child capability nodes.
class CapabilitySubscriber {
public:
    virtual ~CapabilitySubscriber();
    virtual void Subscribe(Common::shared_ptr<Capability> child) = 0;
    virtual void Unsubscribe(Common::shared_ptr<Capability> child) = 0;
};

// Mix-in of the operations that build capability trees.
class CapabilityPublisher {
public:
    virtual ~CapabilityPublisher();
    void Publish(CapabilitySubscriber& parent, Common::shared_ptr<Capability> node) const;
};

// One node of a capability tree. Its kind is its type text.
class Capability : public AttributePublisher, public AttributeSource, public CapabilitySubscriber {
public:
    typedef Common::list<Common::shared_ptr<Capability> > CapabilityList;
    typedef CapabilityList::iterator ChildIterator;

    Capability();
    Capability(const Capability& other);
    Capability& operator=(const Capability& other);
    ~Capability() override;

    void Subscribe(Common::shared_ptr<Capability> child) override;
    void Unsubscribe(Common::shared_ptr<Capability> child) override;

    std::string type() const { return m_type; }
    unsigned int size() const;
    // The children may be changed through these: the index of a class by
    // value text is given up.
    ChildIterator beginChild() const;
    ChildIterator endChild() const;

    // True for the names that describe a class or instance rather than carry a value.
    static bool reject(const std::string& name);

    // One node's line of the text dump.
    static std::string getAttrs(Common::shared_ptr<Capability> node);
    // Text dump of every node below this one.
    std::string getCapsTree(int depth) const;

    Common::shared_ptr<Capability> findChildCapabilityClass(std::string name, bool debug) const;
    Common::shared_ptr<Capability> findClassWithThisInstanceValue(std::string name, std::string value,
                                                                  bool debug) const;
    Common::shared_ptr<Capability> findInstanceAttribute(std::string value) const;
    bool hasInstanceAttribute(std::string value) const;
    std::string getDefaultInstanceChild(std::string name) const;

    // Deep copy: every node below is copied too.
    Common::shared_ptr<Capability> clone() const;

protected:
    explicit Capability(const char* type);

private:
    struct ValueIndex;

    // Appends getAttrs of node at the given indentation level.
    static void appendAttrs(std::string& out, const Capability& node, int level);
    void capsTreeStep(std::string& out, int depth) const;
    // A changed node is given up by the indexes that hold it.
    void attributesChanged() final;
    void buildIndex(const std::string& name);
    void dropIndex() const;
    void forget(const Capability* parent);

    std::string m_type;
    mutable CapabilityList m_children;
    // A class's children by their text under its argument name, made once
    // it has several; only while nothing can have changed them unseen.
    mutable std::unique_ptr<ValueIndex> m_index;
    // The classes whose index holds this node, once per place.
    std::vector<const Capability*> m_indexedBy;
};

} // namespace Core

class CapabilityClass : public Core::Capability {
public:
    CapabilityClass(const Core::AttributeValue& attributeName, const Core::AttributeValue& instanceType,
                    const Core::AttributeValue& cardinality, const Core::AttributeValue& action,
                    const Core::AttributeValue& instanceRange);
};

namespace Core {

// While one is open on the thread, no device is added to or removed from
// the trees capabilities are built from: a builder may keep what it found
// in a tree for the next device of the same pass, as long as the change
// stamps of what it read are unchanged.
class CapabilityPass {
public:
    CapabilityPass();
    ~CapabilityPass();
    CapabilityPass(const CapabilityPass&) = delete;
    CapabilityPass& operator=(const CapabilityPass&) = delete;

    // The pass open on the thread, 0 when none; no two passes share one.
    static std::uint64_t current();

private:
    std::uint64_t m_outer;
};

} // namespace Core

class CapabilityInstance : public Core::Capability {
public:
    CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault, const bool& isCurrent);
};

#endif
