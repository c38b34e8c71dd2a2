#include "core/AttributeComposite.h"

#include <mutex>

namespace Core {

namespace {
// Deferred children are filled in under one lock, so readers on two
// threads fill a node once and neither reads it half filled.
std::recursive_mutex& fillLock() {
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

AttributeCompositeSubscriber::~AttributeCompositeSubscriber() {}

AttributeComposite::DeferredChildren::~DeferredChildren() {}

AttributeComposite::AttributeComposite() : Common::pair<std::string, AttributeValue>(), m_children() {}

AttributeComposite::AttributeComposite(const std::string& name, const AttributeValue& value)
    : Common::pair<std::string, AttributeValue>(name, value), m_children() {}

AttributeComposite::AttributeComposite(const std::string& name, AttributeValue&& value)
    : Common::pair<std::string, AttributeValue>(std::string(name), std::move(value)), m_children() {}

AttributeComposite::AttributeComposite(std::string&& name, AttributeValue&& value)
    : Common::pair<std::string, AttributeValue>(std::move(name), std::move(value)), m_children() {}

AttributeComposite::AttributeComposite(const Common::pair<std::string, AttributeValue>& attribute)
    : Common::pair<std::string, AttributeValue>(attribute.first, attribute.second), m_children() {}

AttributeComposite::AttributeComposite(const AttributeComposite& other)
    : Common::pair<std::string, AttributeValue>(other.first, other.second), AttributeCompositeSubscriber(other),
      m_children((other.settle(), other.m_children)) {}

AttributeComposite& AttributeComposite::operator=(const AttributeComposite& other) {
    if (this == &other)
        return *this;
    other.settle();
    first = other.first;
    second = other.second;
    delete m_deferred.exchange(nullptr);
    m_children.clear();
    m_children = other.m_children;
    return *this;
}

AttributeComposite::~AttributeComposite() { delete m_deferred.load(std::memory_order_relaxed); }

void AttributeComposite::deferChildren(std::unique_ptr<DeferredChildren> deferred) {
    settle();
    m_deferred.store(deferred.release(), std::memory_order_release);
}

void AttributeComposite::fillDeferred() const {
    std::lock_guard<std::recursive_mutex> locked(fillLock());
    DeferredChildren* deferred = m_deferred.load(std::memory_order_relaxed);
    // While filling, what fill appends goes straight to the list.
    if (deferred == nullptr || m_filling)
        return;
    m_filling = true;
    struct Filling {
        bool& flag;
        ~Filling() { flag = false; }
    } filling{m_filling};
    deferred->fill(const_cast<AttributeComposite&>(*this));
    m_deferred.store(nullptr, std::memory_order_release);
    delete deferred;
}

const AttributeComposite::ChildList& AttributeComposite::none() {
    // Its sentinel is made here, once; afterwards it is only read.
    static const ChildList empty = [] {
        ChildList made;
        made.begin();
        return made;
    }();
    return empty;
}

void AttributeComposite::Receive(Common::shared_ptr<AttributeComposite> child) {
    settle();
    m_children.push_back(child);
}

AttributeComposite::ChildList::iterator AttributeComposite::clear(Common::shared_ptr<AttributeComposite> child) {
    settle();
    return Common::eraseFirstHolding(m_children, child.get());
}

AttributeCompositePublisher::~AttributeCompositePublisher() {}

void AttributeCompositePublisher::PublishAttributeComposite(AttributeCompositeSubscriber& parent,
                                                            Common::shared_ptr<AttributeComposite> node) {
    parent.Receive(node);
}

} // namespace Core
