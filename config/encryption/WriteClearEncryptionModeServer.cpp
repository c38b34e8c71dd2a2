#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionOperation.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

class WriteClearEncryptionModeServerFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        for (const DevicePtr& controller : controllersBelow(device))
            if (!controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY) &&
                controller->hasOperation(CAC::OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE))
                return Core::FilterReturn();
        Core::FilterReturn verdict;
        verdict = Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

} // namespace

WriteClearEncryptionModeServer::WriteClearEncryptionModeServer() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteClearEncryptionModeServer::~WriteClearEncryptionModeServer() {}

std::string WriteClearEncryptionModeServer::nameImpl() const { return CAC::OPERATION_WRITE_CLEAR_ENCRYPTION_MODE_SERVER; }

unsigned int WriteClearEncryptionModeServer::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteClearEncryptionModeServer::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteClearEncryptionModeServerFilter());
}

Common::shared_ptr<Core::Capability> WriteClearEncryptionModeServer::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> ids = stringArgumentClass(UNIQUE_ID, CAP::ATTR_VALUE_CARDINALITY_MULTIPLE);
    bool encrypted = false;
    for (const DevicePtr& controller : controllersBelow(device)) {
        if (!controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET))
            continue;
        offerValue(*ids, controller->getValueFor(UNIQUE_ID), true, false);
        encrypted = encrypted || anyLogicalDrive(controller, isEncryptedDrive);
    }
    if (encrypted)
        root->Subscribe(textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 8, 64, false));
    root->Subscribe(ids);
    return root;
}

Core::OperationReturn WriteClearEncryptionModeServer::visit(Schema::ModRoot& root) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    std::string name = hasArgument(CAC::ATTR_NAME_KEK_NAME) ? getArgValue(CAC::ATTR_NAME_KEK_NAME) : std::string();
    forEachNamedController(*this, controllersBelow(root.getDevicePtr()), ret,
                           [&](const DevicePtr& controller) { Encryption(controller).ReturnToFactoryMode(name, ret); });
    Encryption::WipeText(name);
    return ret;
}

} // namespace Operations
