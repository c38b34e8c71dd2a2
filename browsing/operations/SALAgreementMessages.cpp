#include "browsing/operations/SALAgreementMessages.h"

#include <cmath>
#include <cstdint>

#include "browsing/core/SALGlobals.h"
#include "common/Personality.h"
#include "foundation/Conversion.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// The master device when it is an array controller; empty otherwise.
DevicePtr masterController() {
    DevicePtr master = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.master();
    if (!master.get() || !master->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"))
        return DevicePtr();
    return master;
}

struct Agreement {
    const char* accepted;
    const char* toAccept;
    const char* header; // nullptr: none
    const char* partPrefix;
    int parts;
    const char* footers[2]; // nullptr: none
};

const Agreement kEndUserAgreement = {"STR_ENCRYPTION_EULA_ACCEPTED", "STR_ENCRYPTION_EULA", "STR_EULA_TITLE",
                                     "STR_EULA_PART_", 17, {"STR_EULA_VERSION", "STR_EULA_COPYRIGHT"}};
const Agreement kConditionsOfUse = {"STR_ENCRYPTION_COU_ACCEPTED", "STR_ENCRYPTION_COU", nullptr,
                                    "STR_ENCRYPTION_COU_PART_", 9, {nullptr, nullptr}};

const char* roleSuffix(const VEKSAL::NameValueList& arguments) {
    for (const VEKSAL::NameValue& pair : arguments) {
        if (pair.first == "ATTR_NAME_ENCRYPTION_PASSWORD")
            return "CRYPTO";
        if (pair.first == "ATTR_NAME_ENCRYPTION_MYROLE") {
            if (pair.second == "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO")
                return "CRYPTO";
            if (pair.second == "ATTR_VALUE_ENCRYPTION_MYROLE_USER")
                return "USER";
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

namespace VEKSAL {

void SALAgreementMessages::LoadEncryptionEulaStatement(Common::vector<OperationMessage>& messages) {
    DevicePtr controller = masterController();
    const bool ownBrand = controller.get() && VEKPERSONALITY::GetPersonality(controller) == 1;
    const bool enabled =
        controller.get() && controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    const Agreement& agreement = ownBrand ? kEndUserAgreement : kConditionsOfUse;
    messages.push_back(enabled ? OperationMessage("NOTE", agreement.accepted)
                               : OperationMessage("WARNING", agreement.toAccept));
    if (agreement.header)
        messages.push_back(OperationMessage("AGREEMENTHEADER", agreement.header));
    for (int part = 1; part <= agreement.parts; ++part)
        messages.push_back(OperationMessage("AGREEMENT", agreement.partPrefix + Conversion::toString(part)));
    for (const char* footer : agreement.footers)
        if (footer)
            messages.push_back(OperationMessage("AGREEMENTFOOTER", footer));
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

std::string _SALLockoutMinutes(const std::string& seconds) {
    double parsed = 0;
    Conversion::toNumber(parsed, seconds);
    const float minutes = std::ceil(static_cast<float>(parsed) / 60.0f);
    return Conversion::toString(Conversion::saturatingCast<std::int32_t>(minutes));
}

void InvalidLoginHandler::GetLoginFailedMessage(Common::vector<std::string>& failureTexts, std::string& failureReason,
                                                Common::vector<Common::pair<std::string, std::string> >& arguments) {
    const char* const suffix = roleSuffix(arguments);
    DevicePtr controller = masterController();
    const bool loginFailure = failureReason == "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD" ||
                              failureReason == "ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED";
    // An absent attribute reads as the empty text.
    const std::string attempts =
        loginFailure && suffix && controller.get()
            ? controller->getValueFor(std::string("ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_") + suffix)
            : std::string();
    if (attempts.empty()) {
        failureTexts.push_back(failureReason);
        return;
    }
    if (attempts == "0") {
        failureTexts.push_back("STR_ENCRYPTION_LOGIN_LOCKED_OUT|" +
                               _SALLockoutMinutes(controller->getValueFor(
                                   std::string("ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_") + suffix)));
        return;
    }
    failureTexts.push_back(failureReason);
    failureTexts.push_back("STR_ENCRYPTION_LOGIN_ATTEMP_REMAIN|" + attempts);
}

} // namespace VEKSAL_PRIVATE
