#include "core/AttributeComposite.h"

namespace Core {

AttributeCompositeSubscriber::~AttributeCompositeSubscriber() {}

AttributeComposite::AttributeComposite() : Common::pair<std::string, AttributeValue>(), m_children() {}

AttributeComposite::AttributeComposite(const std::string& name, const AttributeValue& value)
    : Common::pair<std::string, AttributeValue>(name, value), m_children() {}

AttributeComposite::AttributeComposite(const std::string& name, AttributeValue&& value)
    : Common::pair<std::string, AttributeValue>(std::string(name), std::move(value)), m_children() {}

AttributeComposite::AttributeComposite(const Common::pair<std::string, AttributeValue>& attribute)
    : Common::pair<std::string, AttributeValue>(attribute.first, attribute.second), m_children() {}

AttributeComposite::AttributeComposite(const AttributeComposite& other)
    : Common::pair<std::string, AttributeValue>(other.first, other.second), AttributeCompositeSubscriber(other),
      m_children(other.m_children) {}

AttributeComposite& AttributeComposite::operator=(const AttributeComposite& other) {
    if (this == &other)
        return *this;
    first = other.first;
    second = other.second;
    m_children.clear();
    m_children = other.m_children;
    return *this;
}

AttributeComposite::~AttributeComposite() {}

const AttributeComposite::ChildList& AttributeComposite::none() {
    // Its sentinel is made here, once; afterwards it is only read.
    static const ChildList empty = [] {
        ChildList made;
        made.begin();
        return made;
    }();
    return empty;
}

void AttributeComposite::Receive(Common::shared_ptr<AttributeComposite> child) { m_children.push_back(child); }

AttributeComposite::ChildList::iterator AttributeComposite::clear(Common::shared_ptr<AttributeComposite> child) {
    return Common::eraseFirstHolding(m_children, child.get());
}

AttributeCompositePublisher::~AttributeCompositePublisher() {}

void AttributeCompositePublisher::PublishAttributeComposite(AttributeCompositeSubscriber& parent,
                                                            Common::shared_ptr<AttributeComposite> node) {
    parent.Receive(node);
}

} // namespace Core
