#ifndef VEK_BROWSING_SALGLOBALS_H
#define VEK_BROWSING_SALGLOBALS_H

// The browsing layer's one process-wide state object. So far it holds the
// device register that the sort predicates resolve ids with.

#include "browsing/SALDeviceManager.h"

namespace VEKSAL_PRIVATE {

class _SALGlobals {
public:
    _SALDeviceManager m_deviceManager;
};

extern _SALGlobals SALGlobals;

} // namespace VEKSAL_PRIVATE

#endif
