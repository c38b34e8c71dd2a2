#include "config/encryption/EncryptionAccessChecks.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionOperation.h"

namespace Operations {

namespace {
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
} // namespace

Core::FilterReturn refusal(const char* reason, const char* comment) {
    Core::FilterReturn verdict;
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    return verdict;
}

Core::FilterReturn featureChecked(const Core::Device& controller, const char* feature, const char* comment) {
    if (controller.hasAttributeAndIsFalse(feature))
        return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, comment);
    return Core::FilterReturn();
}

bool anyEncryptionPasswordSet(const Core::Device& controller) {
    return controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET) ||
           controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET);
}

Core::FilterReturn frontAndLoggedInChecks(Common::shared_ptr<Core::Device> device) {
    Core::FilterReturn verdict = encryptionFrontChecks(device);
    if (verdict)
        verdict = FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().apply(device);
    return verdict;
}

Core::FilterReturn bootPasswordSetChecks(Common::shared_ptr<Core::Device> device, const char* feature, const char* comment) {
    Core::FilterReturn verdict = frontAndLoggedInChecks(device);
    if (verdict)
        verdict = featureChecked(*device, feature, comment);
    if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET))
        verdict = refusal(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    return verdict;
}

Core::FilterReturn loginAndPrivilegeChecks(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability) {
    Encryption engine(device);
    if (!engine.hasController() || !engine.IsLoggedIn())
        return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN);
    if (!engine.CheckTimeoutNotExpired())
        return refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT);
    return FilterEncryptionCheckPrivilege().apply2(device, capability);
}

Core::OperationReturn encryptionTimedOut() {
    return failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT);
}

bool freshLogin(Encryption& encryption, Core::OperationReturn& result) {
    if (encryption.CheckTimeoutNotExpired())
        return true;
    result = encryptionTimedOut();
    return false;
}

bool requiredArgument(const Core::DeviceOperation& operation, const char* name, Core::OperationReturn& ret) {
    if (operation.hasArgument(name))
        return true;
    DeviceCommandReturn::ArgumentProblem(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, ret);
    return false;
}

bool requiredArguments(const Core::DeviceOperation& operation, std::initializer_list<const char*> names,
                       Core::OperationReturn& ret) {
    bool all = true;
    for (const char* name : names)
        all = requiredArgument(operation, name, ret) && all;
    return all;
}

void invalidArgument(const char* name, Core::OperationReturn& ret) {
    DeviceCommandReturn::ArgumentProblem(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, ret);
}

Common::shared_ptr<Core::Capability> argumentTree(Common::shared_ptr<Core::Capability> argument) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(argument);
    return root;
}

} // namespace Operations
