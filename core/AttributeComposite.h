#ifndef VEK_CORE_ATTRIBUTECOMPOSITE_H
#define VEK_CORE_ATTRIBUTECOMPOSITE_H

// A tree of (name, value) nodes for nested data such as decoded structures.

#include <atomic>
#include <memory>
#include <string>

#include "core/AttributeValue.h"
#include "foundation/Containers.h"

namespace Core {

class AttributeComposite;

class AttributeCompositeSubscriber {
public:
    virtual ~AttributeCompositeSubscriber();
    virtual void Receive(Common::shared_ptr<AttributeComposite> child) = 0;
    virtual Common::list<Common::shared_ptr<AttributeComposite> >::iterator clear(
        Common::shared_ptr<AttributeComposite> child) = 0;
};

// The node's name and value are first and second. Copies share the children.
class AttributeComposite : public Common::pair<std::string, AttributeValue>, public AttributeCompositeSubscriber {
public:
    typedef Common::list<Common::shared_ptr<AttributeComposite> > ChildList;

    // Children worked out only when first needed: fill appends them to the
    // node, once, before any child is read, added, removed or copied.
    class DeferredChildren {
    public:
        virtual ~DeferredChildren();
        virtual void fill(AttributeComposite& node) const = 0;
    };

    AttributeComposite();
    AttributeComposite(const std::string& name, const AttributeValue& value);
    AttributeComposite(const std::string& name, AttributeValue&& value);
    AttributeComposite(std::string&& name, AttributeValue&& value);
    explicit AttributeComposite(const Common::pair<std::string, AttributeValue>& attribute);
    AttributeComposite(const AttributeComposite& other);
    AttributeComposite& operator=(const AttributeComposite& other);
    ~AttributeComposite() override;

    // Appends the child.
    void Receive(Common::shared_ptr<AttributeComposite> child) override;
    // Removes the first entry holding that very node.
    ChildList::iterator clear(Common::shared_ptr<AttributeComposite> child) override;

    // The children a node has so far come first; the deferred ones follow.
    void deferChildren(std::unique_ptr<DeferredChildren> deferred);

    // A node without children reads one shared empty list, so that walking
    // a leaf makes no list of its own.
    ChildList::const_iterator beginChild() const {
        settle();
        return m_children.empty() ? none().begin() : m_children.begin();
    }
    ChildList::const_iterator endChild() const {
        settle();
        return m_children.empty() ? none().end() : m_children.end();
    }

private:
    static const ChildList& none();
    void settle() const {
        if (m_deferred.load(std::memory_order_acquire) != nullptr)
            fillDeferred();
    }
    void fillDeferred() const;

    mutable ChildList m_children;
    mutable std::atomic<DeferredChildren*> m_deferred{nullptr};
    // Under the fill lock.
    mutable bool m_filling = false;
};

class AttributeCompositePublisher {
public:
    virtual ~AttributeCompositePublisher();
    // Appends the node as the parent's last child.
    static void PublishAttributeComposite(AttributeCompositeSubscriber& parent,
                                          Common::shared_ptr<AttributeComposite> node);
};

} // namespace Core

#endif
