#include "config/encryption/WriteSetEncryptionModeServer.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"
#include "config/encryption/EncryptionOperation.h"
#include "config/encryption/WriteSetEncryptionOneButtonSetup.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

// The controllers below the device whose encryption was never set up.
Core::DeviceList controllersToSetUp(const DevicePtr& device) {
    Core::DeviceList found;
    for (const DevicePtr& controller : controllersBelow(device))
        if (controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET))
            found.push_back(controller);
    return found;
}

class WriteSetEncryptionModeServerFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        if (controllersToSetUp(device).empty())
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

} // namespace

WriteSetEncryptionModeServer::WriteSetEncryptionModeServer() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetEncryptionModeServer::~WriteSetEncryptionModeServer() {}

std::string WriteSetEncryptionModeServer::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_MODE_SERVER; }

unsigned int WriteSetEncryptionModeServer::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeServer::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionModeServerFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionModeServer::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> ids = stringArgumentClass(UNIQUE_ID, CAP::ATTR_VALUE_CARDINALITY_MULTIPLE);
    if (device.get())
        for (const DevicePtr& controller : controllersToSetUp(device))
            offerValue(*ids, controller->getValueFor(UNIQUE_ID), true, false);
    root->Subscribe(ids);
    root->Subscribe(passwordArgumentClass(CAC::ATTR_NAME_NEW_PASSWORD));
    Common::shared_ptr<Core::Capability> enabled = stringArgumentClass(SAC::ATTR_NAME_ENCRYPTION_ENABLED);
    offerValue(*enabled, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE, true, false);
    offerValue(*enabled, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE, false, false);
    root->Subscribe(enabled);
    Common::shared_ptr<Core::Capability> mixed = stringArgumentClass(SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED);
    offerValue(*mixed, SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE, false, false);
    offerValue(*mixed, SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE, true, false);
    root->Subscribe(mixed);
    Common::shared_ptr<Core::Capability> standalone = stringArgumentClass(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED);
    offerValue(*standalone, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE, true, false);
    offerValue(*standalone, SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE, false, false);
    root->Subscribe(standalone);
    root->Subscribe(textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 8, 64, false));
    return root;
}

Core::OperationReturn WriteSetEncryptionModeServer::SetupController(DevicePtr device, std::string password, std::string keyName,
                                                                    std::string standaloneMode, std::string encryptionEnabled,
                                                                    std::string mixedVolumes) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(device);
    bool changed = false;
    if (Encryption::CheckPassword(password)) {
        engine.SetPassword(Encryption::ROLE_CRYPTO, Encryption::ROLE_CRYPTO, password, true, ret);
        changed = static_cast<bool>(ret);
    } else {
        ret = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
    }
    Encryption::WipeText(password);
    const bool local = standaloneMode == SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE;
    if (ret && !local)
        engine.CheckQLMStatus(ret);
    if (ret)
        engine.SetKEKName(keyName, local, ret);
    Encryption::WipeText(keyName);
    if (ret)
        engine.SetMode(false, mixedVolumes == SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE, local,
                       encryptionEnabled == SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE, ret);
    if (!ret && changed)
        returnToFactoryQuietly(engine);
    engine.Logout();
    return ret;
}

Core::OperationReturn WriteSetEncryptionModeServer::visit(Schema::ModRoot& root) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!requiredArguments(*this,
                           {CAC::ATTR_NAME_NEW_PASSWORD, CAC::ATTR_NAME_KEK_NAME, SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                            SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, SAC::ATTR_NAME_ENCRYPTION_ENABLED},
                           ret))
        return ret;
    forEachNamedController(*this, controllersBelow(root.getDevicePtr()), ret, [&](const DevicePtr& controller) {
        ret = SetupController(controller, getArgValue(CAC::ATTR_NAME_NEW_PASSWORD), getArgValue(CAC::ATTR_NAME_KEK_NAME),
                              getArgValue(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED),
                              getArgValue(SAC::ATTR_NAME_ENCRYPTION_ENABLED),
                              getArgValue(SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED));
    });
    return ret;
}

} // namespace Operations
