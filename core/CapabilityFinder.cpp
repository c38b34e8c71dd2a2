#include "core/CapabilityFinder.h"

namespace Caps = Interface::ZELTMod::Capability;

namespace Core {

CapabilityFinder::CapabilityFinder(Common::shared_ptr<Capability> root) : m_root(root) {}

void CapabilityFinder::Add(const Common::pair<std::string, AttributeValue>& criterion) {
    m_criteria.insert(criterion);
}

bool CapabilityFinder::isMatchFound(Common::shared_ptr<Capability> node) {
    if (!node) return false;
    return meetsEveryCriterion(*node, m_criteria);
}

void CapabilityFinder::find(CapabilityList& result) {
    if (!m_root) return;
    for (Capability::ChildIterator it = m_root->beginChild(); it != m_root->endChild(); ++it)
        if (isMatchFound(*it)) result.push_back(*it);
}

Common::shared_ptr<Capability> CapabilityFinder::find() {
    CapabilityList result;
    find(result);
    if (result.size() == 0) return Common::shared_ptr<Capability>();
    return *result.begin();
}

Common::shared_ptr<Capability> CapabilityFinder::findAttributeName(const std::string& name) {
    Add(Common::pair<std::string, AttributeValue>(Caps::ATTR_NAME_ATTRIBUTE_NAME, AttributeValue(name)));
    return find();
}

void CapabilityFinder::findRecursive(CapabilityList& result) {
    if (!m_root) return;
    for (Capability::ChildIterator it = m_root->beginChild(); it != m_root->endChild(); ++it) {
        if (isMatchFound(*it)) {
            result.push_back(*it);
        } else {
            CapabilityFinder all(*it);
            all.find(result);
        }
    }
}

std::string CapabilityFinder::label(Common::shared_ptr<Capability> node) {
    if (!node) return std::string();
    const std::string type = node->type();
    if (type == Caps::ATTR_NAME_CAPABILITY) return "ROOT";
    if (type == Caps::ATTR_NAME_CAPABILITY_CLASS) return node->getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME);
    if (type == Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
        for (AttributeSource::const_iterator it = node->beginAttribute(); it != node->endAttribute(); ++it) {
            if (it->first != Caps::ATTR_NAME_CURRENT_VALUE && it->first != Caps::ATTR_NAME_DEFAULT_VALUE)
                return it->second.text();
        }
    }
    return std::string();
}

void CapabilityFinder::findRecursive(CapabilityList& result, Common::list<std::string>& names) {
    findRecursive(result, names, label(m_root));
}

void CapabilityFinder::findRecursive(CapabilityList& result, Common::list<std::string>& names,
                                     const std::string& path) {
    if (!m_root) return;
    for (Capability::ChildIterator it = m_root->beginChild(); it != m_root->endChild(); ++it) {
        const std::string p = path + "|" + label(*it);
        if (isMatchFound(*it)) {
            result.push_back(*it);
            names.push_back(p);
        } else {
            CapabilityFinder sub(*it);
            sub.m_criteria = m_criteria;
            sub.findRecursive(result, names, p);
        }
    }
}

} // namespace Core
