#ifndef VEK_CORE_CAPABILITY_FINDER_H
#define VEK_CORE_CAPABILITY_FINDER_H

// Searches a capability tree for nodes whose attributes have given texts.

#include <string>

#include "core/Capability.h"
#include "foundation/Containers.h"

namespace Core {

class CapabilityFinder {
public:
    typedef Common::list<Common::shared_ptr<Capability> > CapabilityList;
    typedef AttributeCriteria Criteria;

    explicit CapabilityFinder(Common::shared_ptr<Capability> root);

    void Add(const Common::pair<std::string, AttributeValue>& criterion);
    bool isMatchFound(Common::shared_ptr<Capability> node);

    // Matching immediate children of the root, appended in child order.
    void find(CapabilityList& result);
    Common::shared_ptr<Capability> find();
    Common::shared_ptr<Capability> findAttributeName(const std::string& name);

    // Each child that matches, or else all of that child's children.
    void findRecursive(CapabilityList& result);
    // Matches at any depth with the path of each ("ROOT|X|1").
    void findRecursive(CapabilityList& result, Common::list<std::string>& names);
    void findRecursive(CapabilityList& result, Common::list<std::string>& names, const std::string& path);

private:
    static std::string label(Common::shared_ptr<Capability> node);

    Common::shared_ptr<Capability> m_root;
    Criteria m_criteria;
};

} // namespace Core

#endif
