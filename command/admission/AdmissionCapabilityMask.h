#ifndef VEK_COMMAND_ADMISSION_ADMISSIONCAPABILITYMASK_H
#define VEK_COMMAND_ADMISSION_ADMISSIONCAPABILITYMASK_H

// The capability switch that the controller identification reads. It is the
// one variable behind the storage layer's switch of the same name: the
// process-wide switch table derives from this class.

namespace Interface {
namespace StorageMod {

class AdmissionCapabilityMask {
public:
    // Names an adapter that no identification source knows
    // ATTR_VALUE_CONTROLLER_NAME_GENERIC; false at start.
    static bool m_EnableGenericControllerSupport;
};

} // namespace StorageMod
} // namespace Interface

#endif
