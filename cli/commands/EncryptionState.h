#ifndef VEK_CLI_COMMANDS_ENCRYPTIONSTATE_H
#define VEK_CLI_COMMANDS_ENCRYPTIONSTATE_H

// The controller's encryption state as the encryption commands read it.

#include "cli/facade/CMFacade.h"
#include "cli/show/ControllerDetailNames.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/console/CError.h"
#include "cli/commands/LoginNames.h"
#include "cli/helpers/StorageUTILS.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"
#include "core/Device.h"

namespace EncryptionState {

inline bool supported(const Common::shared_ptr<Core::Device>& controller) {
    return controller->hasAttributeAndIs(FacadeNames::ATTR_NAME_ENCRYPTION_SUPPORTED,
                                         FacadeNames::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE);
}

inline bool enabled(const Common::shared_ptr<Core::Device>& controller) {
    return controller->hasAttributeAndIs(FacadeNames::ATTR_NAME_ENCRYPTION_ENABLED,
                                         FacadeNames::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
}

// Logged in as crypto officer or as user.
inline bool loggedIn(const Common::shared_ptr<Core::Device>& controller) {
    return controller->hasAttributeAndIs(FacadeNames::ATTR_NAME_ENCRYPTION_LOGIN_STATUS,
                                         FacadeNames::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO) ||
           controller->hasAttributeAndIs(FacadeNames::ATTR_NAME_ENCRYPTION_LOGIN_STATUS,
                                         FacadeNames::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER);
}

// Set up by the one-step express local encryption.
inline bool oneButtonMode(const Common::shared_ptr<Core::Device>& controller) {
    return controller->hasAttributeAndIs(FacadeNames::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE,
                                         FacadeNames::ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE);
}

// The device of the first selected target; empty without targets.
inline Common::shared_ptr<Core::Device> firstTarget(const StorageUTILS::TargetList& targets) {
    return targets.empty() ? Common::shared_ptr<Core::Device>() : targets[0].first;
}

// The argument node an operation's capability tree offers for the
// attribute; empty without a tree or such a node.
inline Common::shared_ptr<Core::Capability> argumentNode(const Common::shared_ptr<Core::Capability>& tree,
                                                         const std::string& name) {
    if (!tree)
        return Common::shared_ptr<Core::Capability>();
    Core::CapabilityFinder finder(tree);
    finder.Add(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME,
                                                               Core::AttributeValue(name)));
    return finder.find();
}

// Reports a refusal (error code 1); false, for the handlers' results.
inline bool refuse(CLIPrinter& printer, const std::string& message) {
    CError::logError(printer, message, "", 1);
    return false;
}

// A remote key manager (not local key mode) holding a master key.
inline bool remoteMasterKey(const Common::shared_ptr<Core::Device>& controller) {
    return controller->hasAttributeAndIsFalse(DetailNames::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) &&
           controller->hasAttributeAndIsTrue(DetailNames::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET);
}

// The refusal of the first of the checks most commands make on the
// controller (support, enabled, no HBA mode pending); nullptr when all pass.
inline const char* stateRefusal(const Common::shared_ptr<Core::Device>& controller) {
    struct Check {
        bool (*passes)(const Common::shared_ptr<Core::Device>&);
        const char* message;
    };
    static const Check checks[] = {
        {supported, EncryptionMessages::kNotSupported},
        {enabled, EncryptionMessages::kNotEnabled},
        {[](const Common::shared_ptr<Core::Device>& device) {
             return !CMFacade::IsHBAModeNotCurrentAndHBAModePending(device);
         },
         EncryptionMessages::kHbaPending},
    };
    for (const Check& check : checks)
        if (!check.passes(controller))
            return check.message;
    return nullptr;
}

} // namespace EncryptionState

#endif
