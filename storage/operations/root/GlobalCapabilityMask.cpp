/*
 * Gives each process-wide switch its storage and its start-up value. The initialisers are
 * constants, so the values are in place before any dynamic initialisation runs and static
 * constructors elsewhere can already read them.
 */
#include "storage/operations/root/GlobalCapabilityMask.h"

namespace Interface {
namespace StorageMod {

bool GlobalCapabilityMaskClass::m_EnableExperimental = false;
bool GlobalCapabilityMaskClass::m_EnableKCFMasking = false;
bool GlobalCapabilityMaskClass::m_EnableOfflineSupport = false;
bool GlobalCapabilityMaskClass::m_EnableAcousticDebug = false;
bool GlobalCapabilityMaskClass::m_EnableVEKScripting = false;
bool GlobalCapabilityMaskClass::m_EnableVEKScriptingSplitJoin = false;
bool GlobalCapabilityMaskClass::m_EnableAnySEPFlash = true;
bool GlobalCapabilityMaskClass::m_PDriveControllerInfo = false;
bool GlobalCapabilityMaskClass::m_EncryptionSupport = true;
bool GlobalCapabilityMaskClass::m_CachoraSupport = true;
bool GlobalCapabilityMaskClass::m_PathoraSupport = true;
bool GlobalCapabilityMaskClass::m_SanitizeSupport = true;
bool GlobalCapabilityMaskClass::m_DirectAccessSanitizeSupport = true;
bool GlobalCapabilityMaskClass::m_DevelopmentMockInterfaceSupport = false;
// The sense is reversed against its neighbours: true takes something away, so false is the value
// that leaves the feature's default alone.
bool GlobalCapabilityMaskClass::m_disableSSDPathoraDefault = false;
bool GlobalCapabilityMaskClass::m_EnableAnyExpanderFlash = true;

} // namespace StorageMod
} // namespace Interface
