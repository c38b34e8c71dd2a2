#include "reports/generator/Property.h"

#include <algorithm>
#include <cstring>

#include "reports/generator/PropertyFactory.h"
#include "reports/generator/PropertyNames.h"

namespace VEKSDL_PRIVATE {

namespace {

// Room the first attribute makes: most nodes take four to six.
constexpr std::size_t kUsualAttributes = 6;
// Up to this many entries a scan finds a name faster than a search.
constexpr std::size_t kScannedAttributes = 8;

bool nameBefore(const AttributeMap::value_type& entry, const std::string& name) { return entry.first < name; }

} // namespace

AttributeMap::const_iterator AttributeMap::find(const std::string& name) const {
    if (m_entries.size() <= kScannedAttributes) {
        // Names are unique: the one of equal length and bytes is the entry.
        const std::size_t length = name.size();
        for (const_iterator at = m_entries.begin(); at != m_entries.end(); ++at) {
            const std::string& held = at->first;
            if (held.size() != length)
                continue;
            if (length == 0 || (held[0] == name[0] && std::memcmp(held.data(), name.data(), length) == 0))
                return at;
        }
        return m_entries.end();
    }
    const const_iterator at = std::lower_bound(m_entries.begin(), m_entries.end(), name, nameBefore);
    return at != m_entries.end() && at->first == name ? at : m_entries.end();
}

void AttributeMap::set(const std::string& name, std::string&& text) {
    if (m_entries.empty())
        m_entries.reserve(kUsualAttributes);
    // Names mostly come in ascending order: then the new one goes last.
    if (m_entries.empty() || m_entries.back().first < name) {
        m_entries.emplace_back(name, std::move(text));
        return;
    }
    const std::vector<value_type>::iterator at = std::lower_bound(m_entries.begin(), m_entries.end(), name, nameBefore);
    if (at != m_entries.end() && at->first == name) {
        at->second = std::move(text);
        return;
    }
    m_entries.emplace(at, name, std::move(text));
}

Property::Property(const std::string& name)
    : m_name(name), m_parent(nullptr), m_attributes() {}

Property::~Property() {}

ChildPosition Property::beginChild() const { return ChildPosition(); }

ChildPosition Property::endChild() const { return ChildPosition(); }

void Property::SortChildren(PropertyPredicate) {}

bool Property::hasParent() const { return m_parent != nullptr; }

PropertyPtr Property::pParent() const {
    if (m_parent == nullptr)
        return PropertyPtr();
    return m_parent->getPropertyPtr();
}

PropertyPtr Property::getPropertyPtr() const {
    if (m_parent == nullptr)
        return PropertyFactory::pRoot("");
    for (ChildPosition child = m_parent->beginChild(); child != m_parent->endChild(); ++child)
        if (child->get() == this)
            return *child;
    return PropertyPtr();
}

bool Property::AddChildImp(PropertyPtr) { return false; }

bool Property::writeSpooled(Common::OutputStream&, SpooledPart) const { return false; }

unsigned int Property::spooledSections() const { return 0; }

bool Property::AddChild(PropertyPtr child) {
    if (!AddChildImp(child))
        return false;
    if (child)
        child->m_parent = this;
    return true;
}

void Property::AddAttribute(const std::string& name, const std::string& value) {
    m_attributes.set(name, std::string(value));
}

void Property::AddAttribute(const std::string& name, std::string&& value) { m_attributes.set(name, std::move(value)); }

std::string Property::getAttribute(const std::string& name) const { return attributeText(name); }

const std::string& Property::attributeText(const std::string& name) const {
    static const std::string kAbsent;
    const AttributeMap::const_iterator found = m_attributes.find(name);
    return found == m_attributes.end() ? kAbsent : found->second;
}

bool IDSorter(PropertyPtr a, PropertyPtr b) {
    return a->attributeText(ReportAttribute::Id).compare(b->attributeText(ReportAttribute::Id)) <= 0;
}

} // namespace VEKSDL_PRIVATE
