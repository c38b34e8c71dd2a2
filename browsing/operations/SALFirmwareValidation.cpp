#include "browsing/operations/SALFinalCustomizations.h"
#include "browsing/core/SALGlobals.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "foundation/Conversion.h"
#include "storage/schema/ArrayController.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const kFlash = "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE";
const char* const kPending = "ATTR_NAME_FIRMWARE_VERSION_PENDING";
const char* const kUnknown = "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR";

class Results {
public:
    void reason(const std::string& text) {
        m_pairs.push_back(VEKSAL::NameValue("STR_CONTROLLER_OFA_VALIDATE_RESULT_" + Conversion::toString(m_count), text));
        ++m_count;
    }
    VEKSAL::NameValueList& pairs() { return m_pairs; }

private:
    VEKSAL::NameValueList m_pairs;
    int m_count = 0;
};

// Why an online activation cannot even be validated; empty when it can.
std::string precondition(const Common::shared_ptr<Core::Device>& controller) {
    if (!controller.get() || !controller->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") ||
        !controller->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_OFA_SUPPORTED"))
        return "ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_SUPPORTED";
    if (!controller->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_OFA_ENABLED"))
        return "ATTR_VALUE_VALIDATE_FAILURE_REASON_DRIVER_NOT_LOADED";
    if (Schema::ArrayController::IsOFARunning(controller))
        return "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE";
    if (!controller->hasOperation(kFlash))
        return "STR_ERROR_OPERATION_NO_LONGER_SUPPORTED";
    return std::string();
}

void readReturn(const Core::OperationReturn& ret, Results& results) {
    if (!ret.hasAttribute("ATTR_NAME_STATUS")) {
        results.reason(kUnknown);
        return;
    }
    const std::string status = ret.getValueFor("ATTR_NAME_STATUS");
    if (status == "ATTR_VALUE_STATUS_SUCCESS") {
        for (Core::AttributeSource::const_iterator i = ret.beginAttribute(); i != ret.endAttribute(); ++i) {
            if (i->first != "ATTR_NAME_VALIDATE_FAILURE_REASON")
                continue;
            // A single value is passed over; only a list names reasons.
            const Common::list<Core::AttributeValue>* reasons =
                i->second.any().template get<Common::list<Core::AttributeValue> >();
            if (reasons)
                for (Common::list<Core::AttributeValue>::const_iterator r = reasons->begin(); r != reasons->end(); ++r)
                    results.reason(r->text());
        }
        return;
    }
    if (ret.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON"))
        results.reason(ret.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
    else
        results.reason(status != "ATTR_VALUE_STATUS_FAILURE" ? status : std::string(kUnknown));
}

} // namespace

void _SALFirmwareValidation(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr details) {
    Common::shared_ptr<Core::Device> controller = SALGlobals.m_deviceManager.master();
    Results results;
    if (controller.get() && controller->hasAttribute(kPending))
        results.pairs().push_back(VEKSAL::NameValue(kPending, controller->getValueFor(kPending)));
    const std::string refused = precondition(controller);
    if (!refused.empty()) {
        results.reason(refused);
    } else {
        // Validation only: the one command argument, never an image or an address.
        Common::shared_ptr<Core::DeviceOperation> operation = controller->getOperation(kFlash);
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue("ATTR_NAME_CMD", Core::AttributeValue(std::string("ATTR_VALUE_CMD_OFA_VALIDATE")))));
        readReturn(controller->perform(operation), results);
    }
    details->resultKind = "DisplayValidateDetails";
    details->validateDetails = results.pairs();
    details->messages.clear();
    details->messages.push_back(VEKSAL::OperationMessage("NOTE", "STR_NOTE_OFA_VALIDATE_FIRMWARE"));
}

} // namespace VEKSAL_PRIVATE
