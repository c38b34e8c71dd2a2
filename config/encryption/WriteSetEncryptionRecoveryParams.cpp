#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "foundation/Conversion.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

const char* const kRecoveryFeatureComment = "FEAT_PASSWORD_RECOVERY_FOR_USER is not enabled";

class WriteSetEncryptionRecoveryParamsFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = frontAndLoggedInChecks(device);
        if (verdict)
            verdict = featureChecked(*device, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PASSWORD_RECOVERY_USER_ROLE,
                                     kRecoveryFeatureComment);
        if (verdict)
            verdict = FilterEncryptionCheckPrivilege().apply2(device, Encryption::CAN_SET_RECOVERY);
        return verdict;
    }
};

// Whether nothing but white space and zero bytes is left.
bool blank(const std::string& text) { return Common::Trim(text).empty(); }

bool within(const std::string& text, std::size_t shortest, std::size_t longest) {
    return text.size() >= shortest && text.size() <= longest;
}

} // namespace

std::string WriteSetEncryptionRecoveryParams::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionRecoveryParams::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionRecoveryParamsFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRecoveryParams::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(textArgumentClass(CAC::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION, 16, 256, false));
    root->Subscribe(textArgumentClass(CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, 16, 64, false));
    return root;
}

Core::OperationReturn WriteSetEncryptionRecoveryParams::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!requiredArguments(*this, {CAC::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION, CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER}, ret))
        return ret;
    const std::string question = getArgValue(CAC::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION);
    std::string answer = getArgValue(CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER);
    if (blank(question) || blank(answer) || !within(question, 16, 256) || !within(answer, 16, 64)) {
        ret = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
    } else {
        Encryption engine(controller);
        if (freshLogin(engine, ret))
            engine.SetRecoveryParams(question, answer, ret);
    }
    Encryption::WipeText(answer);
    return ret;
}

} // namespace Operations
