/*
 * Keeps a node's children in one vector that it appends to, cuts at the tail and exposes through
 * iterators.
 */
#include "reports/generator/PropertyComposite.h"

namespace VEKSDL_PRIVATE {

PropertyComposite::PropertyComposite(const std::string& name) : Property(name), m_children() {}

// The children vector releases its entries first to last.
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
    // With three children and kept 1, the last two go; with kept 3 nothing is erased. Taking
    // replacement by value keeps it alive through the erase.
    if (kept < m_children.size())
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(kept), m_children.end());
    AddChild(replacement);
}

} // namespace VEKSDL_PRIVATE
