#ifndef VEK_REPORTS_GENERATOR_PROPERTYFACTORY_H
#define VEK_REPORTS_GENERATOR_PROPERTYFACTORY_H

// Holder of the process-wide report root.

#include <string>

#include "reports/generator/Property.h"

namespace VEKSDL_PRIVATE {

class PropertyFactory {
public:
    // With an empty name and a root present: the current root. Otherwise a
    // new empty composite of that name replaces the root and is returned.
    static PropertyPtr pRoot(const std::string& name);
    // Lets go of the root, as at program start (for tests that need the
    // state of a fresh process).
    static void ReleaseRoot();

private:
    static PropertyPtr sm_pRoot;
};

} // namespace VEKSDL_PRIVATE

#endif
