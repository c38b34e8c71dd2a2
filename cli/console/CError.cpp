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

namespace {

// A typed span runs from its start mark to its end mark. Typed text never
// holds a NUL (arguments and lines end at one), so the marks cannot be typed.
const std::string kTypedStart("\0<", 2);
const std::string kTypedEnd("\0>", 2);

// The text without its marks, each typed span with a secret piece masked;
// an inner span is part of the outer one, an open span runs to the end.
std::string shown(const std::string& text) {
    if (text.find('\0') == std::string::npos)
        return text;
    std::string result;
    std::string span;
    unsigned int depth = 0;
    for (std::string::size_type at = 0; at < text.size(); ++at) {
        const bool start = text.compare(at, kTypedStart.size(), kTypedStart) == 0;
        const bool end = depth > 0 && text.compare(at, kTypedEnd.size(), kTypedEnd) == 0;
        if (start || end) {
            depth = start ? depth + 1 : depth - 1;
            ++at;
            if (depth == 0) {
                result += Core::withoutSecretPieces(span);
                span.clear();
            }
            continue;
        }
        (depth ? span : result) += text[at];
    }
    return result + Core::withoutSecretPieces(span);
}

} // namespace

std::string CError::typed(const std::string& text) { return kTypedStart + text + kTypedEnd; }

void CError::logError(CLIPrinter printer, const std::string& message, const std::string& textAfter, int code) {
    printer.print_ln("");
    // A piece of a secret argument that reached the parser on its own shows
    // masked where the message quotes what was typed.
    printer.print_ln(CFormatter().format(shown(message), "Error: ", 79));
    printer.print_ln(shown(textAfter));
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
