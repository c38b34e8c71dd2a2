#include "reports/generator/PropertyFactory.h"

#include "reports/generator/PropertyComposite.h"

namespace VEKSDL_PRIVATE {

PropertyPtr PropertyFactory::sm_pRoot;

PropertyPtr PropertyFactory::pRoot(const std::string& name) {
    if (!sm_pRoot || !name.empty())
        sm_pRoot.reset(new PropertyComposite(name));
    return sm_pRoot;
}

} // namespace VEKSDL_PRIVATE
