#ifndef VEK_BROWSING_OPERATIONS_SALFINALCUSTOMIZATIONS_H
#define VEK_BROWSING_OPERATIONS_SALFINALCUSTOMIZATIONS_H

// The last step of building an operation's page: per requested operation
// name it hides controls, names prompts, picks special control types,
// trims value lists, folds two choices into one, marks pop-ups, and for
// the controller firmware flash validates an online activation.

#include <string>

#include "browsing/operations/SALOperationModel.h"
#include "core/Device.h"

namespace VEKSAL_PRIVATE {

typedef Common::shared_ptr<Core::Device> SALCustomizedDevice;
typedef void (*SALCustomization)(const std::string& operation, const SALCustomizedDevice& device,
                                 VEKSAL::DetailsPtr details);

// Runs the customization of the operation name; other names change nothing.
void _SALFinalCustomizations(const std::string& operation, const SALCustomizedDevice& device,
                             VEKSAL::DetailsPtr details);

// The child controls of a value in the control's own list; none without an entry.
VEKSAL::OperationControls* _SALChildList(VEKSAL::OperationControl& control, const std::string& value);
// A top-level control of the name; none when absent.
VEKSAL::OperationControl* _SALTopControl(VEKSAL::DetailsPtr details, const std::string& name);

// The families, one per file.
void _SALControllerParameters(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALArrayAccelerator(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALAdvancedControllerParameters(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALSsdPathSwitch(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALControllerModeSwitch(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALBackplaneDiscoveryProtocol(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
// Remaps one flexible latency scheduler control to the three kept values.
void _SALRemapLatencyControl(VEKSAL::OperationControl& control);

void _SALSplitMirror(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALSelectionPrompt(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALDestinationChoice(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALCachingLogicalDrive(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALBootVolume(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALJoinArray(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALCreateLogicalDrive(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALExtendLogicalDrive(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALMigrateLogicalDrive(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);

void _SALHideAndPopup(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALEnableEncryption(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALEncryptionModeMerge(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALRecoveryQuestion(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALLocalKeyCache(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALPasswordRoles(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALKeyManagerMode(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALEncodeVolumes(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALVolatileKeyAction(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);
void _SALRefreshSedStatus(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);

// Validates an online activation of the master controller's firmware and
// puts the pending version, the reasons and one note into the page.
void _SALFirmwareValidation(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr);

} // namespace VEKSAL_PRIVATE

#endif
