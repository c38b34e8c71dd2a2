#ifndef VEK_TESTS_STORAGE_SANITIZESWITCHES_H
#define VEK_TESTS_STORAGE_SANITIZESWITCHES_H

// The two global sanitize switches, put back as they were when it ends.

#include "storage/operations/root/GlobalCapabilityMask.h"

struct SanitizeSwitches {
    typedef Interface::StorageMod::GlobalCapabilityMaskClass Mask;
    SanitizeSwitches() : sanitize(Mask::m_SanitizeSupport), direct(Mask::m_DirectAccessSanitizeSupport) {}
    ~SanitizeSwitches() {
        Mask::m_SanitizeSupport = sanitize;
        Mask::m_DirectAccessSanitizeSupport = direct;
    }
    SanitizeSwitches(const SanitizeSwitches&) = delete;
    SanitizeSwitches& operator=(const SanitizeSwitches&) = delete;

    const bool sanitize;
    const bool direct;
};

#endif
