// The action word "rekey": new keys for a controller's encrypted drives,
// for a logical drive or for an array's encrypted logical drives; a refused
// target is named with the reason the operation is unavailable on it.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionState.h"
#include "config/ConfigModNames.h"
#include "config/encryption/EncryptionNames.h"
#include "config/encryption/EncryptionVolumeNames.h"

namespace N = FacadeNames;
namespace CMR = Interface::ConfigMod::UnavailableOperationReason;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;


const char* const kRekey = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_REKEY;
const char* const kRekeyQuestion =
    "New drive encryption keys will be generated for all the encrypted physical/logical drives. Continue? (y/n)";
const char* const kTargetTypes[] = {N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                                    N::ATTR_VALUE_TYPE_ARRAY};

// The reason line of a refusal: a reason shown in the wording of its own,
// or none.
struct ReasonText {
    const char* reason;
    const char* displayKey;
};
const ReasonText kReasonTexts[] = {
    {Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
     "STR_UNSUPOPRTED_FOR_LOGICAL_DRIVE_TYPE"},
};

std::string reasonLine(const std::string& reason) {
    if (reason.empty())
        return "";
    for (const ReasonText& text : kReasonTexts)
        if (reason == text.reason)
            return std::string("\nReason: ") + CLIStringMapper::getDisplayName(text.displayKey);
    return "\nReason: " + CLIStringMapper::getDisplayName(reason);
}

} // namespace

void StorageCLI::reportRekeyRefusal(const DevicePtr& device) {
    const std::string reason = reasonLine(CError::UnavailableReasonFor(device, kRekey));
    m_printer.print_ln("");
    m_printer.print(CFormatter().format(CMFacade::deviceName(device, 0) +
                                            ": This operation is not supported with the current configuration. Use "
                                            "the \"show\" command on devices to show additional details about the "
                                            "configuration.",
                                        "Error: ", 79));
    m_printer.print_ln(reason);
    CError::setErrorCode(1);
}

void StorageCLI::ExecuteSetRekeyCommand() {
    const bool forced = CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "forced");
    bool stop = false;
    ExecuteLoginCommand(true, stop);
    m_storUtils->extraneousCheck(stop);
    if (stop)
        return;
    std::string unused = CLI_HELPERS::NULL_STR;
    if (!forced && !CLI_HELPERS::userResponse(kRekeyQuestion, m_interactive, true, unused))
        return;
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    bool knownType = false;
    for (const char* type : kTargetTypes)
        knownType = knownType || (!targets.empty() && CMFacade::isTargetType(targets[0].first, type));
    if (!knownType) {
        CError::logError(m_printer, "The specified target must be a controller or logical drive.", "", 1);
        return;
    }
    const auto fail = [&](const char* message) {
        CError::logError(m_printer, message, "", 1);
        stop = true;
    };
    for (auto entry = targets.begin(); entry != targets.end() && CError::errorCode() == 0; ++entry) {
        const DevicePtr device = entry->first;
        const DevicePtr controller = CMFacade::controller(device);
        if (!stop && EncryptionState::stateRefusal(controller))
            fail(EncryptionState::stateRefusal(controller));
        if (stop || !device->hasOperation(kRekey)) {
            reportRekeyRefusal(device);
            continue;
        }
        Common::shared_ptr<Core::DeviceOperation> rekey = device->getOperation(kRekey);
        const Core::OperationReturn result = device->perform(rekey);
        if (!result) {
            controller->Reenumerate(Core::Device::ReenumeratePredicate());
            if (!EncryptionState::loggedIn(controller))
                CError::logError(m_printer,
                                 CLIStringMapper::getDisplayName(CMR::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN),
                                 "", 1);
            else if (!device->hasAttributeAndIs(N::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION,
                                                N::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON))
                CError::logError(m_printer,
                                 CLIStringMapper::getDisplayName(CMR::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES),
                                 "", 1);
            else
                m_facade.opErrMsg(result);
        }
        rekey->ClearArgumentList();
    }
}
