/*
 * Keeps one shared root and builds a new composite on demand; whoever holds a replaced root keeps
 * that tree alive.
 */
#include "reports/generator/PropertyFactory.h"

#include "reports/generator/PropertyComposite.h"

namespace VEKSDL_PRIVATE {

PropertyPtr PropertyFactory::sm_pRoot;

PropertyPtr PropertyFactory::pRoot(const std::string& name) {
    if (!sm_pRoot || !name.empty())
        sm_pRoot.reset(new PropertyComposite(name));
    return sm_pRoot;
}

void PropertyFactory::ReleaseRoot() { sm_pRoot.reset(); }

} // namespace VEKSDL_PRIVATE
