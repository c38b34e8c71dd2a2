// The one-step local encryption setup of the first target's controller.
// The controller makes up every credential itself; the console only takes
// the agreement, confirms and chooses whether plaintext drives are encoded.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/show/ControllerDetailNames.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionSetupNames.h"
#include "common/Personality.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"

namespace N = FacadeNames;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

using EncryptionArguments::setArgument;
using EncryptionMessages::kHbaPending;
using EncryptionMessages::kNotController;
using EncryptionMessages::kNotSupported;
const char* const kAcceptOptions = "Available options are:\n   yes\n";
const char* const kBadPlaintext = "Invalid parameters. encryptplaintext\nAvailable options are:\n   yes no\n";
const char* const kInitialized =
    "Encryption has already been initialized. Please use the modify command to change the encryption settings.";
const char* const kSetupQuestion =
    "Express Local Encryption setup lets you enable encryption using Local Key Management Mode. If you choose this "
    "setup, you will not have a crypto officer password nor make changes to encryption configurations unless you "
    "Clear Encryption Configuration and start over. Furthermore, you will not be able to recover the data if you "
    "move your drives to a different controller. Continue? (y/n)";
const char* const kEncodeBlocked =
    "Express Local Encryption is unavailable while there are logical drive(s) that have a status that prevents "
    "encoding the data on the drives. Use the encryptplaintext=no parameter to resolve this issue.";
const char* const kEncodeQuestion =
    "When enabling express local encryption, this is the only opportunity to encrypt existing plaintext logical "
    "volumes. Would you like to encrypt existing plaintext logical volumes? (y/n)";

// The two wordings of the agreement: the maker's own brand, and the others.
struct Agreement {
    const char* note;
    const char* refusal;
};
const Agreement kEula = {
    "You must accept the EULA using the \"eula=yes\" option when turning encryption on. Use the \"controller "
    "slot=X show eula\" command to view the EULA.\n",
    EncryptionMessages::kEulaRefusal};
const Agreement kCertificate = {
    "You must accept the Certificate of Use using the \"accept=yes\" option when turning encryption on. Use the "
    "\"controller slot=X show certificate\" command to view the Certificate of Use.\n",
    EncryptionMessages::kCertificateRefusal};


} // namespace

void StorageCLI::ExecuteEnableOneButtonEncryptionCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    std::string accept = CLI_HELPERS::popValue(parameters, "eula", "");
    if (accept.empty())
        accept = CLI_HELPERS::popValue(parameters, "accept", "");
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    const std::string plaintext = CLI_HELPERS::popValue(parameters, "encryptplaintext", "");

    bool stop = false;
    m_storUtils->extraneousCheck(stop);
    m_storUtils->targetCheck(stop, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, kNotController);
    const DevicePtr controller =
        m_storUtils->m_targetList.empty() ? DevicePtr() : CMFacade::controller(m_storUtils->m_targetList[0].first);
    if (!stop && !controller) {
        CError::logError(m_printer, kNotController, "", 1);
        stop = true;
    }
    const auto fail = [&](const std::string& message) {
        CError::logError(m_printer, message, "", 1);
        stop = true;
    };
    if (!stop && !controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_SUPPORTED, N::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE))
        fail(kNotSupported);
    else if (!stop && CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller))
        fail(kHbaPending);
    const Agreement& agreement = VEKPERSONALITY::GetPersonality(controller) == 1 ? kEula : kCertificate;
    // The listing comes whatever the checks before found.
    if (accept == "?") {
        m_printer.print_ln(std::string("\n") + kAcceptOptions);
        m_printer.print_ln(CFormatter().format(agreement.note, "", 79));
        stop = true;
    }
    if (stop)
        return;
    if (accept != "yes")
        fail(agreement.refusal);
    else if (!plaintext.empty() && plaintext != "yes" && plaintext != "no")
        fail(kBadPlaintext);
    else if (controller->hasAttributeAndIs(DetailNames::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                           DetailNames::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE))
        fail(kInitialized);
    if (stop)
        return;
    std::string unused = CLI_HELPERS::NULL_STR;
    if (!forced && !CLI_HELPERS::userResponse(kSetupQuestion, m_interactive, true, unused))
        return;
    if (!controller->hasOperation(N::OPERATION_WRITE_SET_ENCRYPTION_MODE)) {
        CError::logOperationError(m_printer, controller, N::OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP);
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> setup = controller->getOperation(N::OPERATION_WRITE_SET_ENCRYPTION_MODE);
    setArgument(setup, N::ATTR_NAME_ENCRYPTION_SETUP_TYPE, N::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO);
    if (plaintext == "no") {
        setArgument(setup, N::ATTR_NAME_ENCRYPTION_ENCODE_DATA, N::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE);
    } else if (Common::shared_ptr<Core::Capability> tree = setup->getCapabilityPtr(controller)) {
        Core::CapabilityFinder finder(tree);
        finder.Add(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME,
                                                                   Core::AttributeValue(std::string(N::ATTR_NAME_ENCRYPTION_SETUP_TYPE))));
        if (Common::shared_ptr<Core::Capability> setupType = finder.find()) {
            Common::shared_ptr<Core::Capability> automatic =
                m_facade.hasCapOption2(setupType, N::ATTR_NAME_ENCRYPTION_SETUP_TYPE, N::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO);
            if (!automatic) {
                fail(kEncodeBlocked);
                return;
            }
            Common::shared_ptr<Core::Capability> encode =
                automatic->beginChild() == automatic->endChild() ? Common::shared_ptr<Core::Capability>() : *automatic->beginChild();
            if (encode && m_facade.hasCapInstanceOption(encode, N::ATTR_NAME_ENCRYPTION_ENCODE_DATA,
                                                        N::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE)) {
                if (plaintext == "yes" || forced || CLI_HELPERS::userResponse(kEncodeQuestion, m_interactive, true, unused))
                    setArgument(setup, N::ATTR_NAME_ENCRYPTION_ENCODE_DATA, N::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE);
            }
        }
    }
    if (!controller->perform(setup))
        CError::logOperationError(m_printer, controller, N::OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP);
}
