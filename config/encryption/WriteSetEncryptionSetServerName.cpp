#include "config/encryption/WriteSetEncryptionSetServerName.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

// Only activation and encryption status are tested: no login is asked for.
class WriteSetEncryptionSetServerNameFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return activationAndStatusChecks(device);
    }
};

} // namespace

std::string WriteSetEncryptionSetServerName::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_SERVER_NAME; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionSetServerName::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionSetServerNameFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionSetServerName::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return argumentTree(textArgumentClass(CAC::ATTR_NAME_ENCRYPTION_SERVER_NAME, 0, 64, false));
}

Core::OperationReturn WriteSetEncryptionSetServerName::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!requiredArgument(*this, CAC::ATTR_NAME_ENCRYPTION_SERVER_NAME, ret))
        return ret;
    Encryption(controller).SetServerName(getArgValue(CAC::ATTR_NAME_ENCRYPTION_SERVER_NAME), ret);
    return ret;
}

} // namespace Operations
