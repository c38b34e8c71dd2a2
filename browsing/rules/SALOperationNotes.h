#ifndef VEK_BROWSING_RULES_SALOPERATIONNOTES_H
#define VEK_BROWSING_RULES_SALOPERATIONNOTES_H

// The notes, warnings and confirmation texts of an operation page, one
// rule per operation (or group of operations), named by the dispatch table
// of SALOperationValidation.cpp. A rule only reads the handler's device and
// its relatives, the layer's selection and master device, the page's
// controls and the capability, and appends to the page's message list,
// which the dispatch empties first. A missing device, parent, control or
// capability node skips the test that needs it; nothing else is left out.

#include <string>

#include "browsing/operations/SALOperationHandler.h"
#include "core/DeviceFinder.h"

namespace VEKSAL {
namespace Notes {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::vector<OperationMessage> Messages;

// --- Shared pieces -----------------------------------------------------
void push(DetailsPtr details, const char* type, const std::string& text);
bool isArrayController(const DevicePtr& device);
DevicePtr parentOf(const DevicePtr& device);
// The device and its valid descendants of the type (and the further
// attribute value when named), depth first.
Core::DeviceList devicesBelow(const DevicePtr& root, const char* type, const char* name = nullptr,
                              const std::string& value = std::string());
// The mixed 1-port/2-port note when the device is an array controller
// that carries the multipath attribute.
void mixedPortNote(const DevicePtr& controller, DetailsPtr details);
// A signed number from leading digits, saturating at the type's range;
// 0 without any.
long long wideNumber(const std::string& text);
int number(const std::string& text);
// key, minimum, "|", maximum: the control's limit texts as they stand.
std::string limitsText(const std::string& key, const OperationControl* control);
std::string limitsText(const std::string& key, const std::string& minimum, const std::string& maximum);
// The password rules over the new-password control.
OperationMessage passwordRulesNote(const OperationControl* control);
// The master key name limits, then the note to record the name.
void keyNameNotes(DetailsPtr details, const std::string& minimum, const std::string& maximum);
// A label or name for inside a note text, escaped like every free text.
std::string labelText(const DevicePtr& device, const char* name);

// The drive groups of the new-array value of the capability's first
// argument; empty when there is no such value.
CapabilityPtr newArrayGroups(const CapabilityPtr& capability, const char* value);
unsigned int dataDriveCount(const DevicePtr& array);
// Some group offers more drives than the array holds and, among them,
// N or more of one size beside another size.
bool wastesCapacity(unsigned int dataDrives, const CapabilityPtr& groups);

// --- Rules -------------------------------------------------------------
// Operations whose messages never depend on anything.
void fixedNotes(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);

void createArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void createLogicalDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void manageSpareDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void setSpareMode(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void clearConfiguration(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void deleteArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void manageArrayAccelerator(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);

void expandArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void shrinkArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void manageDataDrives(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);

void replaceArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void healArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void splitMirror(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void manageSplitMirrorBackup(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void moveLogicalDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);

void deleteLogicalDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void eraseDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void eraseDrives(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void deleteCachingLogicalDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void disableSsdBypass(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);

void setPasswords(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void returnToFactory(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void setBootPassword(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void rekey(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void setMasterKey(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void removeBootPassword(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void setEncryptionMode(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void enableEncryption(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void keyManager(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void keyName(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void unlockVolumes(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void encode(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);

void identificationLeds(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void joinArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void modifySsdCaching(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void driveOptions(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void localKeyCache(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void showAgreement(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void setPortMode(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void setAllPortsMode(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void driveWriteCachePolicy(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);
void refreshSedStatus(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);

} // namespace Notes
} // namespace VEKSAL

#endif
