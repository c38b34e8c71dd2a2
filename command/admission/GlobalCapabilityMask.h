#ifndef VEK_COMMAND_ADMISSION_GLOBALCAPABILITYMASK_H
#define VEK_COMMAND_ADMISSION_GLOBALCAPABILITYMASK_H

// Process-wide capability switches that the controller identification reads.

namespace Interface {
namespace StorageMod {

class GlobalCapabilityMaskClass {
public:
    // Names an adapter that no identification source knows
    // ATTR_VALUE_CONTROLLER_NAME_GENERIC; false at start.
    static bool m_EnableGenericControllerSupport;
};

} // namespace StorageMod
} // namespace Interface

#endif
