// Notes of the controller-encryption operations: logout, passwords, keys,
// set-up, modes, the key manager, volume unlock and encoding.

#include "browsing/rules/SALOperationNotes.h"

#include "browsing/core/SALGlobals.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceOperation.h"
#include "foundation/Conversion.h"

namespace VEKSAL {
namespace Notes {

namespace {

// Control and value names shared by the rules below. The two standalone values are the choices
// looked up in the standalone control: the true one carries the limits for the local mode, the
// false one those for the remote mode.
const char* const kNewPassword = "ATTR_NAME_NEW_PASSWORD";
const char* const kKekName = "ATTR_NAME_KEK_NAME";
const char* const kStandalone = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
const char* const kStandaloneTrue = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
const char* const kStandaloneFalse = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE";
const char* const kLocalMode = "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE";
const char* const kRemoteMode = "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE";

// A missing device, like a missing attribute, counts as not false. The mode rules below therefore
// treat a feature as off only when the controller reports it so.
bool isFalse(const DevicePtr& device, const char* name) { return device.get() && device->hasAttributeAndIsFalse(name); }

// The limits of the first child control under the choice; the last entry
// of the choice counts.
void choiceLimits(const OperationControl& control, const char* choice, std::string& minimum, std::string& maximum) {
    // There is no break after a match, which is how a later entry for the same choice wins. A
    // choice that is not listed leaves both strings as the caller passed them, so callers hand in
    // empty ones. A matching entry without child controls resets both to empty.
    for (const Common::pair<std::string, OperationControls>& entry : control.valueControls) {
        if (entry.first != choice)
            continue;
        minimum = entry.second.empty() ? std::string() : entry.second[0].GetAtrributeValue("MINIMUM_VALUE");
        maximum = entry.second.empty() ? std::string() : entry.second[0].GetAtrributeValue("MAXIMUM_VALUE");
    }
}

// Follows the encode operation of the first operation device down to its capability tree and looks
// there for the option to preserve data. A gap on the way, such as no device, no operation or no
// capability, ends in false, so encode() then shows the note without data preservation.
bool offersDataPreservation() {
    VEKSAL_PRIVATE::_SALGlobals& globals = VEKSAL_PRIVATE::SALGlobals;
    const DevicePtr master = globals.m_deviceManager.master();
    // The master is only checked here, not searched. The test for an empty id list has to come
    // before the read of entry 0 below.
    if (!master.get() || !master->isValid() || globals.m_operationDeviceIds.empty())
        return false;
    const DevicePtr device = globals.m_deviceManager.GetDevicePtr(globals.m_operationDeviceIds[0]);
    if (!device.get())
        return false;
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation("OPERATION_WRITE_SET_ENCRYPTION_ENCODE");
    if (!operation.get())
        return false;
    const CapabilityPtr root = operation->getCapabilityPtr(device);
    if (!root.get())
        return false;
    // No attribute is added to the finder, so nothing narrows the search here. The options are
    // looked for one level below the capability it returns.
    const CapabilityPtr first = Core::CapabilityFinder(root).find();
    if (!first.get())
        return false;
    // Only direct children are examined, and one that offers preservation is enough.
    for (Core::Capability::ChildIterator node = first->beginChild(); node != first->endChild(); ++node)
        if ((*node)->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA",
                                       "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE"))
            return true;
    return false;
}

} // namespace

void setPasswords(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    details->messages.push_back(passwordRulesNote(details->GetControl(kNewPassword, false)));
}

// The page itself decides: a key name control on it selects the fuller warning, its absence the
// one for no encrypted volumes.
void returnToFactory(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    push(details, "WARNING",
         details->HasControl(kKekName, false) ? "STR_NOTE_RETURN_TO_FACTORY_MODE"
                                              : "STR_NOTE_RETURN_TO_FACTORY_MODE_NO_ENCRYPTED_LUN");
}

void setBootPassword(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    push(details, "WARNING", "STR_NOTE_SET_BOOT_PASSWORD");
    push(details, "NOTE", limitsText("STR_NOTE_SET_CONTROLLER_PASSWORD|", details->GetControl(kNewPassword, false)));
}

// Two operations share this rule, the general rekey and the controller rekey. The text follows the
// handler's device and not the operation name.
void rekey(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE",
         isArrayController(handler.device()) ? "STR_NOTE_SET_ENCRYPTION_REKEY_CONTROLLER"
                                             : "STR_NOTE_SET_ENCRYPTION_REKEY_LUN");
}

void setMasterKey(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE", limitsText("STR_NOTE_SET_ENCRYPTION_KEK|", details->GetControl(kKekName, false)));
    push(details, "NOTE", "STR_NOTE_SET_ENCRYPTION_KEK_RECORD");
}

void removeBootPassword(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& controller = handler.device();
    // Without a controller, or with one that does not report itself locked, the plain confirmation
    // is used. Either way exactly one of the two questions comes before the closing confirmation
    // note.
    if (controller.get() &&
        controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"))
        push(details, "CONFIRMCRITICAL", "STR_NOTE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE_LOCKED");
    else
        push(details, "CONFIRM", "STR_NOTE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE");
    push(details, "CONFIRMNOTE", "STR_CONFIRMATION_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE");
}

// Adds the notes in page order: one-button set-up, password rules, remote mode, then the key name
// limits. The early return further down skips only the key part, so notes that must always be
// considered belong above it.
void setEncryptionMode(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& controller = handler.device();
    // Anything but a reported false passes, so a missing controller or attribute also brings the
    // one-button notes.
    if (!isFalse(controller, "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS")) {
        push(details, "NOTE", "STR_NOTE_SET_ENCRYPTION_ONE_BUTTON");
        const OperationControl* setup = details->GetControl("ATTR_NAME_ENCRYPTION_SETUP_TYPE", false);
        // A negative position means that the control does not offer the automatic set-up. A page
        // without the control is treated the same way.
        if (!setup || setup->HasValueAt("ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO") < 0)
            push(details, "NOTE", "STR_NOTE_SET_ENCRYPTION_ONE_BUTTON_CANNOT_ENCODE");
    }
    // The password rules are shown only while the controller reports that no crypto officer
    // password is set and the page has a field for a new one.
    if (controller.get() &&
        controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                                      "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE") &&
        details->HasControl(kNewPassword, true))
        details->messages.push_back(passwordRulesNote(details->GetControl(kNewPassword, true)));
    if (!isFalse(controller, kRemoteMode))
        push(details, "NOTE", "STR_NOTE_SET_ENCRYPTION_REMOTE_MANAGEMENT_MODE");
    // With both modes off there is no key name to describe, and without the standalone control
    // there are no limits to read. The control test also covers the dereference below, which asks
    // for the control with the same arguments.
    if ((isFalse(controller, kLocalMode) && isFalse(controller, kRemoteMode)) || !details->HasControl(kStandalone, true))
        return;
    const OperationControl* management = details->GetControl(kStandalone, true);
    std::string localMinimum, localMaximum, remoteMinimum, remoteMaximum;
    // The pairing is crosswise to the order of the variables: standalone false fills the remote
    // limits, standalone true the local ones.
    choiceLimits(*management, kStandaloneFalse, remoteMinimum, remoteMaximum);
    choiceLimits(*management, kStandaloneTrue, localMinimum, localMaximum);
    // Both modes being off has already returned, so at most one is off here and the other supplies
    // the limits. If neither is reported off, all four limits go into one text, local first: local
    // 8 to 32 and remote 1 to 64 end in "|8|32|1|64".
    if (isFalse(controller, kRemoteMode))
        push(details, "NOTE", limitsText("STR_NOTE_SET_ENCRYPTION_KEK|", localMinimum, localMaximum));
    else if (isFalse(controller, kLocalMode))
        push(details, "NOTE", limitsText("STR_NOTE_SET_ENCRYPTION_KEK|", remoteMinimum, remoteMaximum));
    else
        push(details, "NOTE",
             "STR_NOTE_SET_ENCRYPTION_KEK_BOTH_MODE|" + localMinimum + "|" + localMaximum + "|" + remoteMinimum + "|" +
                 remoteMaximum);
    push(details, "NOTE", "STR_NOTE_SET_ENCRYPTION_KEK_RECORD");
}

void enableEncryption(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    push(details, "WARNING", "STR_NOTE_ENCRYPTION_ENABLE_ENCRYPTION");
    const OperationControl* enabled = details->GetControl("ATTR_NAME_ENCRYPTION_ENABLED", false);
    // Only the first child of the first choice is looked at. The tests run left to right, so the
    // empty checks guard the two reads at index 0; a different first child means no key name
    // notes.
    if (enabled && !enabled->valueControls.empty() && !enabled->valueControls[0].second.empty() &&
        enabled->valueControls[0].second[0].name == kKekName) {
        const OperationControl& kek = enabled->valueControls[0].second[0];
        keyNameNotes(details, kek.GetAtrributeValue("MINIMUM_VALUE"), kek.GetAtrributeValue("MAXIMUM_VALUE"));
    }
    push(details, "CONFIRMNOTE", "STR_NOTE_ENCRYPTION_ENABLE_ENCRYPTION_CONFIRM");
}

void keyManager(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    if (!details->HasControl(kStandalone, false))
        return;
    const OperationControl* control = details->GetControl(kStandalone, true);
    // A current value other than the standalone one, an empty value included, counts as remote
    // management.
    const bool standalone = control->GetCurrentValue() == kStandaloneTrue;
    if (standalone)
        push(details, "NOTE", "STR_NOTE_SET_ENCRYPTION_REMOTE_MANAGEMENT_MODE");
    std::string minimum, maximum;
    // The limits are taken from the choice that is not current, the one a change would lead to.
    // While standalone is current, the limits under the false choice are read, in line with the
    // remote management note above.
    choiceLimits(*control, standalone ? kStandaloneFalse : kStandaloneTrue, minimum, maximum);
    keyNameNotes(details, minimum, maximum);
}

void keyName(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    const OperationControl* control = details->GetControl(kKekName, false);
    if (control)
        keyNameNotes(details, control->GetAtrributeValue("MINIMUM_VALUE"), control->GetAtrributeValue("MAXIMUM_VALUE"));
}

void unlockVolumes(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& controller = handler.device();
    const char* const count = "ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT";
    // A missing controller, a missing count and a count of 0 all lead to the note for no volumes.
    // The attribute is tested first so that only a present value is converted.
    const bool volumes = controller.get() && controller->hasAttribute(count) &&
                         Conversion::toNumber<unsigned short>(controller->getValueFor(count)) != 0;
    push(details, "NOTE", volumes ? "STR_NOTE_SET_ENCRYPTION_UNLOCK_VOLUMES" : "STR_NOTE_SET_ENCRYPTION_UNLOCK_VOLUMES_NO_VOLUMES");
}

void encode(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE",
         offersDataPreservation() ? "STR_NOTE_SET_ENCRYPTION_ENCODE" : "STR_NOTE_SET_ENCRYPTION_ENCODE_NO_DATA_PRESERVATION");
}

} // namespace Notes
} // namespace VEKSAL
