#include "config/encryption/WriteSetEncryptionPasswords.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionNames.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionPasswordsFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionLoginBaseChecks(device);
        if (!verdict)
            return verdict;
        Encryption engine(device);
        if (!engine.hasController())
            return verdict;
        const FilterEncryptionCheckPrivilege privilege;
        if (!engine.IsLoggedIn()) {
            if (device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET))
                verdict = privilege.apply2(device, Encryption::CAN_SET_PASSWORD);
            else if (device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET))
                verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN;
            if (!verdict)
                return verdict;
        }
        if (engine.IsLoggedIn(Encryption::ROLE_CRYPTO)) {
            verdict = privilege.apply2(device, Encryption::CAN_CHANGE_CRYPTO_PASSWORD);
            if (!verdict)
                return verdict;
        }
        if (engine.IsLoggedIn(Encryption::ROLE_USER)) {
            if (device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_USERS)) {
                verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED;
                verdict.Comment("FEAT_ROLE_ENABLEMENT_FOR_USER is not enabled");
                return verdict;
            }
            verdict = privilege.apply2(device, Encryption::CAN_CHANGE_USER_PASSWORD);
            if (!verdict)
                return verdict;
        }
        if (engine.IsLoggedIn() && !engine.CheckTimeoutNotExpired()) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT;
            return verdict;
        }
        return FilterEncryptionCheckAllPortsHBA().apply(device);
    }
};

} // namespace

std::string WriteSetEncryptionPasswords::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionPasswords::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionPasswordsFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionPasswords::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Encryption engine(device);
    if (!engine.hasController())
        return root;
    if (engine.IsLoggedIn(Encryption::ROLE_USER)) {
        root->Subscribe(passwordArgumentClass(CAC::ATTR_NAME_NEW_PASSWORD));
        root->Subscribe(passwordArgumentClass(CAC::ATTR_NAME_OLD_PASSWORD));
        return root;
    }
    Common::shared_ptr<Core::Capability> role = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE);
    offerValue(*role, CAC::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO, true, engine.IsLoggedIn(Encryption::ROLE_CRYPTO));
    if (device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET) && engine.IsLoggedIn())
        offerValue(*role, CAC::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER, false, engine.IsLoggedIn(Encryption::ROLE_USER));
    root->Subscribe(role);
    root->Subscribe(passwordArgumentClass(CAC::ATTR_NAME_NEW_PASSWORD));
    return root;
}

Core::OperationReturn WriteSetEncryptionPasswords::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CAC::ATTR_NAME_NEW_PASSWORD)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_NEW_PASSWORD, ret);
        return ret;
    }
    std::string password = getArgValue(CAC::ATTR_NAME_NEW_PASSWORD);
    if (!Encryption::CheckPassword(password)) {
        Encryption::WipeText(password);
        return failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
    }
    Encryption engine(controller);
    const bool user = engine.IsLoggedIn(Encryption::ROLE_USER);
    const Encryption::eRole acting = user ? Encryption::ROLE_USER : Encryption::ROLE_CRYPTO;
    Encryption::eRole target = acting;
    const bool named = hasArgument(CAC::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE);
    if (!user && !named) {
        Encryption::WipeText(password);
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             CAC::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE, ret);
        return ret;
    }
    if (named) {
        const std::string text = getArgValue(CAC::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE);
        if (text == CAC::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER)
            target = Encryption::ROLE_USER;
        else if (text == CAC::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO)
            target = Encryption::ROLE_CRYPTO;
        else {
            Encryption::WipeText(password);
            return failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
        }
    }
    engine.SetPassword(acting, target, password, acting == target, ret);
    Encryption::WipeText(password);
    return ret;
}

} // namespace Operations
