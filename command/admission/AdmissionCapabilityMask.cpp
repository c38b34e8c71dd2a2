#include "command/admission/AdmissionCapabilityMask.h"

bool Interface::StorageMod::AdmissionCapabilityMask::m_EnableGenericControllerSupport = false;
