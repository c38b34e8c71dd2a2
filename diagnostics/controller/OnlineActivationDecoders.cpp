// The online firmware activation decoders of the diagnostic read: the
// activation status in its generic form, and the validation response with
// each failure reason it reports named under bFailureReason.

#include "command/ControllerTraits.h"
#include "diagnostics/controller/ControllerStatusMeanings.h"
#include "diagnostics/core/FlagEntries.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "diagnostics/controller/ReturnedSense.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
typedef Payload::Layout::_OFA_RESPONSE_DATA R;
typedef Payload::Layout::_OFA_INITIATE_STATUS_DATA S;
typedef SenseOFAClass<SenseControllerCommand<SenseOFAValidateTrait>, SenseOFAValidateTrait, 1u> SenseOFAValidate;
typedef SenseOFAClass<SenseControllerCommand<SenseOFAInitiateStatusTrait>, SenseOFAInitiateStatusTrait, 3u>
    SenseOFAInitiateStatus;

#define VEK_SET_BIT(POSITION, MEANING) {POSITION, MEANING, nullptr, nullptr, nullptr, nullptr}

// Positions 14 and 15 and the member's later bytes are not named.
const FlagBit kFailureReasonBits[] = {
    VEK_SET_BIT(0, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_NOT_ENABLED),
    VEK_SET_BIT(1, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_UNSUPPORTED_PHYSICAL_CONFIG),
    VEK_SET_BIT(2, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_UNSUPPORTED_LOGICAL_CONFIG),
    VEK_SET_BIT(3, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_UNSUPPORTED_FEATURE),
    VEK_SET_BIT(4, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_PROHIBITED_CONTROLLER_STATE),
    VEK_SET_BIT(5, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_UNINTERRUPTIBLE_PROCESS),
    VEK_SET_BIT(6, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_INCOMPATIBLE_HEADER_VERSION),
    VEK_SET_BIT(7, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_COMPONENT_REQUIRES_REBOOT),
    VEK_SET_BIT(8, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_INCOMPATIBLE),
    VEK_SET_BIT(9, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_UNDEFINED),
    VEK_SET_BIT(10, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_ALREADY_RUNNING),
    VEK_SET_BIT(11, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_FAILED_INIT),
    VEK_SET_BIT(12, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_NOT_CAPABLE),
    VEK_SET_BIT(13, DA::ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_INVALID_HEADER),
};

#undef VEK_SET_BIT

const FlagMember kFailureReason =
    VEK_FLAG_MEMBER(R, bFailureReason, DA::ATTR_NAME_OFA_VALIDATE_FAILURE_REASON, kFailureReasonBits);

} // namespace

void ReadDeviceDiagnosticInfo::GetOFAValidateInfo(Core::Device& device, DiagnosticNode parent) {
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(&device);
    if (bmic == nullptr)
        return;
    SenseOFAValidate sense;
    DiagnosticNode structure = senseReturnedStructure(*this, sense, *bmic, R::structureName, parent);
    if (structure.get())
        appendFlagEntries(structure, sense.payload().bytes(), sense.payloadSize(), kFailureReason);
}

void ReadDeviceDiagnosticInfo::GetOFAData(Core::Device& device, DiagnosticNode parent) {
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(&device);
    if (bmic == nullptr)
        return;
    SenseOFAInitiateStatus sense;
    senseReturnedStructure(*this, sense, *bmic, S::structureName, parent);
}

} // namespace Operations
