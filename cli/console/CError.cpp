#include "cli/console/CError.h"

#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "core/Filter.h"
#include "core/SecretAttributes.h"

int CError::m_nErrorCode = 0;
bool CError::m_shouldExitOnError = false;
bool CError::m_errorEncountered = false;

int CError::errorCode() { return m_nErrorCode; }

void CError::setErrorCode(int code) { m_nErrorCode = code; }

void CError::logError(CLIPrinter printer, const std::string& message, const std::string& textAfter, int code) {
    printer.print_ln("");
    // A piece of a secret argument that reached the parser on its own shows masked.
    printer.print_ln(CFormatter().format(Core::withoutSecretPieces(message), "Error: ", 79));
    printer.print_ln(Core::withoutSecretPieces(textAfter));
    m_nErrorCode = code;
    if (m_shouldExitOnError)
        m_errorEncountered = true;
}

std::string CError::UnavailableReasonFor(Common::shared_ptr<Core::Device> device, const std::string& operation) {
    if (!device->hasUnavailableOperationReason(operation))
        return "";
    Common::shared_ptr<Core::AttributeSource> reason = device->getUnavailableOperationReason(operation);
    return reason.get()
               ? reason->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON)
               : std::string();
}

void CError::logOperationError(CLIPrinter printer, Common::shared_ptr<Core::Device> device,
                               const std::string& operation) {
    const std::string reason = UnavailableReasonFor(device, operation);
    const std::string reasonPart = reason.empty() ? "" : "\nReason: " + CLIStringMapper::getDisplayName(reason);
    logError(printer,
             "This operation is not supported with the current configuration. Use the \"show\" command on devices "
             "to show additional details about the configuration." +
                 reasonPart,
             "", 1);
}
