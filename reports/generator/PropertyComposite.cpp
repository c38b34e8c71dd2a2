#include "reports/generator/PropertyComposite.h"

namespace VEKSDL_PRIVATE {

PropertyComposite::PropertyComposite(const std::string& name) : Property(name), m_children() {}

// The children list releases its entries first to last.
PropertyComposite::~PropertyComposite() {}

void PropertyComposite::getContent(Common::OutputStream&, int, unsigned int) const {}

ChildPosition PropertyComposite::beginChild() const { return m_children.begin(); }

ChildPosition PropertyComposite::endChild() const { return m_children.end(); }

void PropertyComposite::SortChildren(PropertyPredicate) {}

bool PropertyComposite::AddChildImp(PropertyPtr child) {
    m_children.push_back(child);
    return true;
}

void PropertyComposite::ReplaceChildrenAfter(std::size_t kept, PropertyPtr replacement) {
    PropertyList::iterator at = m_children.begin();
    for (std::size_t i = 0; i < kept && at != m_children.end(); ++i)
        ++at;
    while (at != m_children.end())
        at = m_children.erase(at);
    AddChild(replacement);
}

} // namespace VEKSDL_PRIVATE
