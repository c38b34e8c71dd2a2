#ifndef VEK_STORAGE_OPERATIONS_ROOT_GLOBALCAPABILITYMASK_H
#define VEK_STORAGE_OPERATIONS_ROOT_GLOBALCAPABILITYMASK_H

// The process-wide feature switches. Read across the system; changed only
// by the root's set-capability-mask operation.

#include "command/admission/AdmissionCapabilityMask.h"

namespace Interface {
namespace StorageMod {

// m_EnableGenericControllerSupport is the admission layer's own switch,
// inherited, so that setting it here changes what controller identification
// sees.
class GlobalCapabilityMaskClass : public AdmissionCapabilityMask {
public:
    static bool m_EnableExperimental;
    static bool m_EnableKCFMasking;
    static bool m_EnableOfflineSupport;
    // Offers the debug SSD caching algorithms.
    static bool m_EnableAcousticDebug;
    static bool m_EnableVEKScripting;
    static bool m_EnableVEKScriptingSplitJoin;
    static bool m_EnableAnySEPFlash;
    static bool m_PDriveControllerInfo;
    static bool m_EncryptionSupport;
    static bool m_CachoraSupport;
    static bool m_PathoraSupport;
    static bool m_SanitizeSupport;
    static bool m_DirectAccessSanitizeSupport;
    static bool m_DevelopmentMockInterfaceSupport;
    // True keeps I/O bypass off on new SSD arrays.
    static bool m_disableSSDPathoraDefault;
    // Set by no argument.
    static bool m_EnableAnyExpanderFlash;
};

} // namespace StorageMod
} // namespace Interface

#endif
