// "show eula" and "show certificate": the encryption agreement of the first
// target's controller, in the wording of its brand whichever word was typed.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionSetupNames.h"
#include "common/Personality.h"

namespace N = FacadeNames;

void StorageCLI::showEula() {
    CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "eula");
    CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "certificate");
    ExecuteShowEulaCommand();
}

void StorageCLI::ExecuteShowEulaCommand() {
    namespace M = EncryptionMessages;
    const Common::shared_ptr<Core::Device> controller =
        m_storUtils->m_targetList.empty() ? Common::shared_ptr<Core::Device>() : m_storUtils->m_targetList[0].first;
    // The refusals in their order: the first that holds is reported.
    const struct {
        bool refused;
        const char* message;
    } refusals[] = {
        {!controller || !CMFacade::isTargetType(controller, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER), M::kNotController},
        {!controller || !controller->hasAttributeAndIsTrue(N::ATTR_NAME_ENCRYPTION_SUPPORTED), M::kNotSupported},
        {!controller || !controller->hasAttributeAndIsTrue(N::ATTR_NAME_ENCRYPTION_ENABLED), "Encryption not enabled."},
        {!controller || CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller), M::kHbaPending},
        {!controller || !controller->hasAttribute(N::ATTR_NAME_ENCRYPTION_MODE), "This controller does not support encryption."},
    };
    for (const auto& refusal : refusals)
        if (refusal.refused) {
            CError::logError(m_printer, refusal.message, "", 1);
            return;
        }
    if (VEKPERSONALITY::GetPersonality(controller) == 1) {
        m_printer.print_ln(CFormatter().format(M::kEncryptionNotice, "", 79));
        m_printer.print_ln(M::kEndUserAgreement);
    } else {
        m_printer.print_ln(M::kCertificateOfUse);
    }
}
