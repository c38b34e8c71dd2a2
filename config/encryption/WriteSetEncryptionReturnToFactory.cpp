#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

bool encryptedOrKeyless(const Core::Device& drive) {
    return isEncryptedDrive(drive) ||
           drive.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF);
}

class WriteSetEncryptionReturnToFactoryFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = activationAndStatusChecks(device);
        if (verdict)
            verdict = featureChecked(*device, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY,
                                     "FEAT_RETURN_TO_FACTORY is not enabled");
        if (verdict && device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET))
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET);
        if (!verdict)
            return verdict;
        const bool encrypted = anyLogicalDrive(device, encryptedOrKeyless);
        if (encrypted && !Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport)
            return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE);
        if (encrypted && device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED))
            return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_CONTROLLER_LOCKED);
        if (encrypted && device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE)) {
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE,
                              "The controller has been set up in One Button encryption mode with a secret key name and has "
                              "encrypted volumes");
            verdict.Advice("Clear the configuration");
            return verdict;
        }
        if (anyLogicalDrive(device, isRekeyingOrEncoding))
            return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING);
        return verdict;
    }
};

// A master key is set for the key manager in force.
bool masterKeySet(const Core::Device& controller) {
    if (controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED))
        return controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET);
    return controller.hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) &&
           controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET);
}

} // namespace

std::string WriteSetEncryptionReturnToFactory::nameImpl() const {
    return CAC::OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionReturnToFactory::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionReturnToFactoryFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionReturnToFactory::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (masterKeySet(*device) && anyLogicalDrive(device, isEncryptedDrive))
        root->Subscribe(textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 8, 64, false));
    return root;
}

Core::OperationReturn WriteSetEncryptionReturnToFactory::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    std::string name = hasArgument(CAC::ATTR_NAME_KEK_NAME) ? getArgValue(CAC::ATTR_NAME_KEK_NAME) : std::string();
    Encryption(controller).ReturnToFactoryMode(name, ret);
    if (!ret && !name.empty()) {
        ret.Clear(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
        ret.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                    Core::AttributeValue(std::string(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_BAD_KEK))));
    }
    Encryption::WipeText(name);
    return ret;
}

} // namespace Operations
