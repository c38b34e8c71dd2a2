#ifndef VEK_TESTS_BROWSING_SESSIONSTATE_H
#define VEK_TESTS_BROWSING_SESSIONSTATE_H

// The browsing layer's state object lives for the process. What a test's
// session puts there (the selections, the operation in progress and its
// page, the last error tag) is emptied between tests; the started layer and
// its device manager stay.

#include "browsing/core/SALGlobals.h"

inline void ClearBrowsingSession() {
    VEKSAL_PRIVATE::_SALGlobals& globals = VEKSAL_PRIVATE::SALGlobals;
    globals.m_selectedDeviceIds.clear();
    globals.m_selectedOperation.clear();
    globals.m_operationDeviceIds.clear();
    globals.m_operationDetails.reset();
    globals.m_lastErrorTag.clear();
}

#endif
