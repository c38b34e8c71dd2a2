#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"

namespace Operations {

namespace {
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
} // namespace

std::string WriteSetEncryptionResetRoles::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_RESET_ROLES; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionResetRoles::pFilterImpl() const { return roleResetFilter(); }

Common::shared_ptr<Core::Capability> WriteSetEncryptionResetRoles::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionResetRoles::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption(controller).ResetRoles(ret);
    return ret;
}

} // namespace Operations
