// The first encryption setup of the first target's controller by hand
// ("enableencryption"): encryption on or off, the agreement, mixed volumes,
// the crypto officer password, the key manager and the master key, each
// checked against what the controller offers before anything is sent.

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
#include "foundation/Conversion.h"

namespace N = FacadeNames;
namespace D = DetailNames;
namespace CAP = Interface::ZELTMod::Capability;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

using EncryptionArguments::setArgument;
using EncryptionMessages::kHbaPending;
using EncryptionMessages::kNotController;
using EncryptionMessages::kNotSupported;
using EncryptionMessages::kTurnOffQuestion;

const char* const kOnOff = "\nAvailable options are:\n   on\n   off";
struct Wording {
    const char* refusal;
    const char* offRefusal;
};
const Wording kEula = {
    EncryptionMessages::kEulaRefusal,
    "Invalid parameters. eula\n"};
const Wording kCertificate = {
    EncryptionMessages::kCertificateRefusal,
    "Invalid parameters. certificate\n"};

CapabilityPtr findNode(const CapabilityPtr& tree, const char* name) {
    Core::CapabilityFinder finder(tree);
    finder.Add(Common::pair<std::string, Core::AttributeValue>(CAP::ATTR_NAME_ATTRIBUTE_NAME,
                                                               Core::AttributeValue(std::string(name))));
    return finder.find();
}



} // namespace

bool StorageCLI::checkTextBounds(const Common::shared_ptr<Core::Capability>& node, const std::string& keyword,
                                 const std::string& text) {
    if (!node || !node->hasAttribute(CAP::ATTR_NAME_MAXIMUM_VALUE))
        return true;
    const std::string minimum = node->getValueFor(CAP::ATTR_NAME_MINIMUM_VALUE);
    const std::string maximum = node->getValueFor(CAP::ATTR_NAME_MAXIMUM_VALUE);
    const std::string head = "Invalid parameters. \"" + keyword + "\" - The value entered contains ";
    if (text.size() < Common::toQWord(minimum)) {
        CError::logError(m_printer, head + "less than the minimum number of chars: " + minimum, "", 1);
        return false;
    }
    if (text.size() > Common::toQWord(maximum)) {
        CError::logError(m_printer, head + "more than the maximum number of chars: " + maximum, "", 1);
        return false;
    }
    return true;
}

bool StorageCLI::checkModeKeyBounds(const Common::shared_ptr<Core::Capability>& modes, const std::string& mode,
                                    const std::string& masterKey) {
    if (!modes)
        return true;
    for (Core::Capability::ChildIterator m = modes->beginChild(); m != modes->endChild(); ++m) {
        if ((*m)->getValueFor(D::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) != mode)
            continue;
        for (Core::Capability::ChildIterator k = (*m)->beginChild(); k != (*m)->endChild(); ++k)
            if (!checkTextBounds(*k, "masterkey", masterKey))
                return false;
    }
    return true;
}

bool StorageCLI::ExecuteEnableEncryptionCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string encryption = CLI_HELPERS::popValue(parameters, "encryption", "");
    std::string accept = CLI_HELPERS::popValue(parameters, "eula", "");
    if (accept.empty())
        accept = CLI_HELPERS::popValue(parameters, "accept", "");
    std::string mixed = CLI_HELPERS::popValue(parameters, "mixedvolumes", "");
    std::string password = CLI_HELPERS::popValue(parameters, "password", "");
    EncryptionArguments::WipeOnExit wiped{password};
    const std::string keyManager = CLI_HELPERS::popValue(parameters, "localkeymanagermode", "on");
    const std::string masterKey = CLI_HELPERS::popValue(parameters, "masterkey", "");
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    bool listing = false;
    for (const std::string& value : {encryption, accept, mixed, keyManager})
        listing = listing || value == "?";
    listing = listing || password == "?";

    bool stop = false;
    const auto fail = [&](const std::string& message) {
        CError::logError(m_printer, message, "", 1);
        stop = true;
    };
    m_storUtils->extraneousCheck(stop);
    m_storUtils->targetCheck(stop, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, kNotController);
    if (stop)
        return true;
    const DevicePtr controller =
        m_storUtils->m_targetList.empty() ? DevicePtr() : CMFacade::controller(m_storUtils->m_targetList[0].first);
    if (!controller) {
        fail(kNotController);
        return true;
    }
    const Wording& wording = VEKPERSONALITY::GetPersonality(controller) == 1 ? kEula : kCertificate;
    const bool noPassword = controller->hasAttributeAndIsFalse(D::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET);
    if (!controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_SUPPORTED, N::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE))
        fail(kNotSupported);
    else if (CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller))
        fail(kHbaPending);
    else if (controller->hasAttributeAndIs(D::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                           D::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE))
        fail("Encryption has already been initialized. Please use the modify command to change the encryption settings.");
    else if (encryption == "?") {
        m_printer.print_ln(kOnOff);
        stop = true;
    } else if (encryption != "on" && encryption != "off")
        fail("Invalid parameters. encryption\nAvailable options are:\n   on\n   off");
    if (stop)
        return true;

    const bool on = encryption == "on";
    if (on && accept == "?")
        m_printer.print(std::string("\nAvailable options are:\n") + "   yes");
    else if (on && accept != "yes" && !listing)
        fail(wording.refusal);
    if (!stop && !on) {
        if (!listing && !accept.empty())
            fail(wording.offRefusal);
        if (!stop && !mixed.empty())
            fail("Invalid parameters. mixedvolumes\n");
    }
    if (mixed.empty())
        mixed = "off";
    if (!stop && mixed == "?")
        m_printer.print_ln(kOnOff);
    else if (!stop && mixed != "on" && mixed != "off")
        fail(std::string("Invalid parameters. mixedvolumes") + "\nAvailable options are:\n   on\n   off");
    if (!stop && keyManager == "?")
        m_printer.print_ln(kOnOff);
    else if (!stop && !keyManager.empty() && keyManager != "on" && keyManager != "off")
        fail(std::string("Invalid parameters. localkeymanagermode") + "\nAvailable options are:\n   on\n   off");
    bool passwordChecked = false;
    if (!stop && !listing) {
        if (on && !keyManager.empty() && masterKey.empty())
            fail("Invalid parameters. masterkey");
        else if (noPassword && !isValidPassword(password, true, true))
            return true;
        passwordChecked = noPassword;
    }
    if (!stop && !passwordChecked && !password.empty())
        fail("Password already set. Use the setpasswd command to change the existing password.");
    std::string unused = CLI_HELPERS::NULL_STR;
    if (!stop && !forced && !on && controller->hasAttribute(D::ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT) &&
        Common::toQWord(controller->getValueFor(D::ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT)) != 0 &&
        !CLI_HELPERS::userResponse(kTurnOffQuestion, m_interactive, true, unused))
        return true;
    if (listing)
        return stop;
    if (stop)
        return true;

    if (!controller->hasOperation(N::OPERATION_WRITE_SET_ENCRYPTION_MODE)) {
        CError::logOperationError(m_printer, controller, N::OPERATION_WRITE_SET_ENCRYPTION_MODE);
        return false;
    }
    Common::shared_ptr<Core::DeviceOperation> setup = controller->getOperation(N::OPERATION_WRITE_SET_ENCRYPTION_MODE);
    CapabilityPtr manual;
    if (CapabilityPtr tree = setup->getCapabilityPtr(controller))
        if (CapabilityPtr setupType = findNode(tree, N::ATTR_NAME_ENCRYPTION_SETUP_TYPE))
            for (Core::Capability::ChildIterator c = setupType->beginChild(); c != setupType->endChild(); ++c)
                if ((*c)->getValueFor(N::ATTR_NAME_ENCRYPTION_SETUP_TYPE) == N::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL)
                    manual = *c;
    if (manual && !checkTextBounds(findNode(manual, N::ATTR_NAME_NEW_PASSWORD), "password", password))
        return true;
    const std::string standalone = CMFacade::toConfigMod(D::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, keyManager);
    if (on && !masterKey.empty() && manual) {
        if (!checkModeKeyBounds(findNode(manual, D::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED), standalone, masterKey))
            return true;
        if (m_facade.hasNonAsciiChars(masterKey)) {
            fail(EncryptionMessages::kMasterKeyNotAscii);
            return true;
        }
    }

    if (!keyManager.empty())
        setArgument(setup, D::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, standalone);
    setArgument(setup, N::ATTR_NAME_ENCRYPTION_ENABLED, CMFacade::toConfigMod(N::ATTR_NAME_ENCRYPTION_ENABLED, encryption));
    setArgument(setup, D::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
                CMFacade::toConfigMod(D::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, mixed));
    const bool localKeySet = controller->hasAttributeAndIsTrue(D::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET);
    const bool remoteKeySet = controller->hasAttributeAndIsTrue(D::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET);
    if (!masterKey.empty() && ((keyManager == "on" && !localKeySet) || (keyManager == "off" && !remoteKeySet)))
        setArgument(setup, N::ATTR_NAME_KEK_NAME, masterKey);
    if (noPassword)
        setArgument(setup, N::ATTR_NAME_NEW_PASSWORD, password);
    const Core::OperationReturn result = controller->perform(setup);
    if (!result) {
        if (keyManager == "off")
            CError::logError(m_printer, EncryptionMessages::kRemoteKeyFailed, "", 1);
        else
            m_facade.opErrMsg(result);
        return true;
    }
    if (!masterKey.empty() && keyManager == "on") {
        m_printer.print(CFormatter().format(EncryptionMessages::kMasterKeyReminder, "", 79));
        std::string key = masterKey;
        ShowMasterKeyInfo(controller, key);
    }
    if (VEKPERSONALITY::GetPersonality(controller) == 1)
        m_printer.print_ln(CFormatter().format(EncryptionMessages::kEncryptionNotice, "", 79));
    return false;
}

void StorageCLI::ExecuteEnableEncryptionAction() { ExecuteEnableEncryptionCommand(); }
