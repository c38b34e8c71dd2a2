#include "config/encryption/WriteSetEncryptionLogin.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionNames.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionLoginFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionLoginBaseChecks(device);
        Encryption engine(device);
        if (verdict && device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET;
        if (verdict && engine.hasController() && engine.IsLoggedIn() && engine.CheckTimeoutNotExpired())
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ALREADY_LOGGED_IN;
        // Both roles locked out outweighs every earlier reason.
        if (engine.hasController() && engine.ExceededLoginAttempts(Encryption::ROLE_CRYPTO) &&
            engine.ExceededLoginAttempts(Encryption::ROLE_USER))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED;
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionLogin::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_LOGIN; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionLogin::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionLoginFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionLogin::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> role = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_MYROLE);
    offerValue(*role, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO, true, false);
    if (device.get() && device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET))
        offerValue(*role, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER, false, false);
    root->Subscribe(role);
    root->Subscribe(passwordArgumentClass(CAC::ATTR_NAME_CURRENT_PASSWORD));
    return root;
}

Core::OperationReturn WriteSetEncryptionLogin::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CAC::ATTR_NAME_ENCRYPTION_MYROLE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_ENCRYPTION_MYROLE, ret);
    if (!hasArgument(CAC::ATTR_NAME_CURRENT_PASSWORD))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_CURRENT_PASSWORD, ret);
    if (!ret)
        return ret;
    const Encryption::eRole role = getArgValue(CAC::ATTR_NAME_ENCRYPTION_MYROLE) == CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER
                                       ? Encryption::ROLE_USER
                                       : Encryption::ROLE_CRYPTO;
    Encryption engine(controller);
    if (engine.ExceededLoginAttempts(role))
        return failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED);
    std::string password = getArgValue(CAC::ATTR_NAME_CURRENT_PASSWORD);
    const bool accepted = engine.Login(role, password);
    Encryption::WipeText(password);
    if (!accepted)
        return failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
    return ret;
}

} // namespace Operations
