#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionRecoverPasswordFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionLoginBaseChecks(device);
        if (verdict)
            verdict = featureChecked(*device, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PASSWORD_RECOVERY_USER_ROLE,
                                     "FEAT_PASSWORD_RECOVERY_FOR_USER is not enabled");
        if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET))
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET);
        if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET))
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_RECOVERY_QUESTION_SET);
        Encryption engine(device);
        if (!engine.hasController())
            return verdict;
        // Spent attempts decide whatever came before.
        if (engine.ExceededLoginAttempts(Encryption::ROLE_CRYPTO))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED;
        if (verdict && engine.IsLoggedIn() && engine.CheckTimeoutNotExpired())
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGGED_IN);
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionRecoverPassword::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionRecoverPassword::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionRecoverPasswordFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRecoverPassword::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(textArgumentClass(CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, 16, 64, false));
    root->Subscribe(passwordArgumentClass(CAC::ATTR_NAME_NEW_PASSWORD));
    return root;
}

Core::OperationReturn WriteSetEncryptionRecoverPassword::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!requiredArguments(*this, {CAC::ATTR_NAME_NEW_PASSWORD, CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER}, ret))
        return ret;
    std::string password = getArgValue(CAC::ATTR_NAME_NEW_PASSWORD);
    std::string answer = getArgValue(CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER);
    // The controller judges both texts.
    Encryption(controller).RecoverPassword(password, answer, ret);
    Encryption::WipeText(password);
    Encryption::WipeText(answer);
    return ret;
}

} // namespace Operations
