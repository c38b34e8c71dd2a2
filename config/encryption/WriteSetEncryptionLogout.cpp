#include "config/encryption/WriteSetEncryptionLogout.h"

#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionNames.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetEncryptionLogoutFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionLoginBaseChecks(device);
        if (!verdict)
            return verdict;
        if (device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET) &&
            device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET;
            return verdict;
        }
        Encryption engine(device);
        if (!engine.hasController() || !engine.IsLoggedIn() || !engine.CheckTimeoutNotExpired())
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN;
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionLogout::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionLogout::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionLogoutFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionLogout::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionLogout::visit(Schema::ArrayController& controller) {
    Encryption engine(controller);
    if (!engine.IsLoggedIn())
        return failureWithReason(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN);
    if (!engine.Logout())
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    return Core::OperationReturn(Status::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
