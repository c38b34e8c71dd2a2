#include "cli/operations/CDeleteOp.h"

#include <string>

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CMFacade.h"
#include "cli/operations/OperationNames.h"
#include "common/Personality.h"
#include "core/DeviceAssociation.h"
#include "core/Filter.h"

namespace N = FacadeNames;

namespace {

const char* const kExample = "\n\tctrl slot=0 ld 1 modify writepolicy=writethrough\n";
const char* const kWriteThroughExample =
    "For example, the following command converts logical drive 1 on the controller in slot 0 to use the "
    "\"write-through\" write policy:";

// The SSD caching feature as the device's personality names it.
std::string cachingFeature(const Common::shared_ptr<Core::Device>& device) {
    return VEKPERSONALITY::GetPersonality(device) == 1 ? "QRX Cachora" : "Flexora 4.0";
}

std::string cannotDeleteArray(const std::string& feature) {
    return "Cannot delete this array. One or more logical drives in this array may have an associated " + feature +
           " that is not the last one created in the " + feature + " Array.";
}

} // namespace

CDeleteOp::CDeleteOp(CLIPrinter& printer) : CPerformOp(printer), m_override(false), m_ownPrinter(printer) {}

CDeleteOp::CDeleteOp(const CDeleteOp& other)
    : CPerformOp(other), m_override(other.m_override), m_ownPrinter(other.m_ownPrinter) {}

CDeleteOp::~CDeleteOp() {}

bool CDeleteOp::getDeviceOp(DevicePtr device, OperationPtr& operation) {
    if (device->hasOperation(N::OPERATION_WRITE_CLEAR_CONFIGURATION))
        return clearConfiguration(device, operation);
    if (device->hasOperation(N::OPERATION_WRITE_DELETE_ARRAY)) {
        operation = device->getOperation(N::OPERATION_WRITE_DELETE_ARRAY);
        return true;
    }
    if (device->hasOperation(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE))
        return deleteLogicalDrive(device, operation);
    refuse(device);
    return false;
}

bool CDeleteOp::clearConfiguration(DevicePtr device, OperationPtr& operation) {
    operation = device->getOperation(N::OPERATION_WRITE_CLEAR_CONFIGURATION);
    if (m_override)
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(N::ATTR_NAME_CLEAR_CONFIGURATION_FORCED, Core::AttributeValue("true"))));
    Core::OperationReturn result = device->perform(operation);
    if (result)
        return false;
    // A failure is reported by its reason when it gives one.
    const std::string reason =
        result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON);
    if (reason.empty())
        CMFacade(m_ownPrinter).opErrMsg(result);
    else
        CError::logError(m_ownPrinter, CLIStringMapper::getDisplayName(reason), "", 1);
    return false;
}

bool CDeleteOp::deleteLogicalDrive(DevicePtr device, OperationPtr& operation) {
    if (device->hasAssociation(N::ASSOCIATION_STORAGE_VOLUME_DEVICE)) {
        Common::shared_ptr<Core::DeviceAssociation> volumes = device->getAssociation(N::ASSOCIATION_STORAGE_VOLUME_DEVICE);
        if (volumes->beginDevice() != volumes->endDevice() &&
            (*volumes->beginDevice())->hasAttributeAndIs(N::ATTR_NAME_VOLUME_IN_USE, N::ATTR_VALUE_VOLUME_IN_USE_TRUE)) {
            CError::logError(m_ownPrinter,
                             CLIStringMapper::getDisplayName(N::ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES),
                             "", 1);
            return false;
        }
    }
    operation = device->getOperation(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
    return true;
}

void CDeleteOp::refuse(DevicePtr device) {
    if (CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_ownPrinter,
                         "Could not clear configuration. Please check your configuration for possible hardware or "
                         "configuration problems. Use the \"show\" command on devices to show additional details "
                         "about the configuration.",
                         "", 1);
        return;
    }
    const std::string unable = "Unable to delete " + CMFacade::deviceName(device, 0) + ". ";
    const std::string feature = cachingFeature(device);
    const bool writeBack =
        device->hasAttributeAndIs(N::ATTR_NAME_CACHE_WRITE_POLICY, N::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK);
    const std::string cacheLun = unable +
                                 "This logical drive is a cache LUN and has its write policy currently set to "
                                 "\"write-back\". To be able to delete it, convert the associated primary LUN cache "
                                 "write policy to \"write-through\". " +
                                 kWriteThroughExample + kExample;
    if (CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        const bool cached =
            device->hasAttributeAndIs(N::ATTR_NAME_CACHING_ASSOCIATION, N::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
        std::string message;
        if (cached && writeBack)
            message = unable +
                      "This logical drive is currently being cached using the \"write-back\" write policy. To be "
                      "able to delete it, convert it to \"write-through\" write policy. " +
                      kWriteThroughExample + kExample;
        else if (cached)
            message = unable + "Its associated " + feature + " is not the last one created in the " + feature +
                      " Array.";
        else if (writeBack)
            message = cacheLun;
        else
            message = unable +
                      "Please verify that the logical drive is the last logical drive on the array and no other "
                      "operations are being performed on it.";
        CError::logError(m_ownPrinter, message, "", 1);
        m_ownPrinter.print_ln("Reason: " + CLIStringMapper::getDisplayName(CError::UnavailableReasonFor(
                                               device, N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE)));
        return;
    }
    const std::string reason = CError::UnavailableReasonFor(device, N::OPERATION_WRITE_DELETE_ARRAY);
    std::string message;
    if (writeBack)
        message = cacheLun;
    else if (reason == N::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK)
        message = unable +
                  "This array cannot be deleted since it contains a logical drive that has write-back cache write "
                  "policy for " +
                  feature + ". To be able to delete it, convert the logical drive to \"write-through\" write policy. " +
                  kWriteThroughExample + kExample;
    else if (device->hasUnavailableOperationReason(N::OPERATION_WRITE_DELETE_ARRAY))
        message = "Array " + device->getValueFor(N::ATTR_NAME_ARRAY_LABEL) + " - " + cannotDeleteArray(feature);
    else
        message = cannotDeleteArray(feature);
    CError::logError(m_ownPrinter, message, "", 1);
}
