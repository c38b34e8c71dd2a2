// Controller reset, drive re-query and the cache commands.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/operations/OperationNames.h"
#include "cli/show/ShowNames.h"
#include "core/CapabilityFinder.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace N = FacadeNames;

namespace {

const char* const kMustBeController = "The specified target must be a controller.";

} // namespace

bool StorageCLI::singleTargetConfirmed(const char* type, const char* typeMessage, const char* countMessage,
                                       const char* question, bool ask) {
    bool stop = false;
    m_storUtils->targetCheck(stop, type, typeMessage);
    if (stop)
        return false;
    if (m_storUtils->m_targetList.size() != 1) {
        CError::logError(m_printer, countMessage, "", 1);
        return false;
    }
    std::string unused = CLI_HELPERS::NULL_STR;
    // A "no" ends the command without an error.
    return !ask || CLI_HELPERS::userResponse(question, m_interactive, true, unused);
}

void StorageCLI::ExecuteResetControllerCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    const bool listing = !parameters.empty() && parameters.front().first == "resettype" &&
                         parameters.front().second == "?";
    if (!singleTargetConfirmed(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, kMustBeController,
                               "Only one controller can be specified for this operation.",
                               "Resetting the controller is a high risk task. All I/O will be interrupted, this could "
                               "cause data loss, and if a boot volume or OS drive is attached to the controller this "
                               "could cause a system crash/hang. Continue? (y/n)",
                               !forced && !listing))
        return;
    m_storUtils->SetupAndProcess("resettype", N::ATTR_NAME_RESET_CONTROLLER_TYPE, N::OPERATION_WRITE_RESET_CONTROLLER,
                                 N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, kMustBeController, false);
}

void StorageCLI::ExecuteRequeryDevice() {
    const bool forced = CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "forced");
    if (!singleTargetConfirmed(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "The specified target must be a physical drive.",
                               "Only one physical drive can be specified for this operation.",
                               "Performing a requery on a physical drive may take awhile to complete. Continue? (y/n)",
                               !forced))
        return;
    // The pair is in no start-up list; enabling it twice changes nothing.
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::OPERATION_REQUERY_PHYSICAL_DEVICE);
    m_storUtils->ProcessOp(N::OPERATION_REQUERY_PHYSICAL_DEVICE, CMFacade::ParameterPairs(), false);
}

void StorageCLI::ExecuteReEnableCacheCommand() {
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    m_storUtils->SortDevicesEx(targets, m_view);
    if (m_storUtils->isExtraneousParams()) {
        CError::logError(m_printer, "Invalid parameters.", "", 1);
        return;
    }
    if (targets.empty() || !CMFacade::isTargetType(targets[0].first, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, kMustBeController, "", 1);
        return;
    }
    const Common::shared_ptr<Core::Device> first = targets[0].first;
    if (!first->hasOperation(ShowNames::OPERATION_WRITE_RECOVER_CACHE_MODULE)) {
        CError::logOperationError(m_printer, first, ShowNames::OPERATION_WRITE_RECOVER_CACHE_MODULE);
        return;
    }
    m_storUtils->ProcessOp(ShowNames::OPERATION_WRITE_RECOVER_CACHE_MODULE, CMFacade::ParameterPairs(), false);
    if (CError::errorCode() != 0)
        return;
    first->Refresh();
    if (first->hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_CACHE_STATE_DISABLE_CODE,
                                 N::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT))
        m_printer.print_ln(
            CFormatter().format("Cache backup failure has been cleared. A reboot is required to complete recovery.",
                               "", 79));
}

void StorageCLI::ExecuteSetCacheCommand() {
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    m_storUtils->SortDevicesEx(targets, m_view);
    if (parameters.empty() || parameters.front().first != "action") {
        CError::logError(m_printer, "Invalid parameters.", "", 1);
        return;
    }
    const std::string value = parameters.front().second;
    if (value == "flushdisable" || value == "flushenable") {
        m_storUtils->SetupAndProcess("action", N::ATTR_NAME_CACHE_FLAG, N::OPERATION_WRITE_FLUSH_DISABLE_CACHE,
                                     N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, kMustBeController, false);
        return;
    }
    const Common::shared_ptr<Core::Device> controller = CMFacade::controller(targets[0].first);
    if (!controller->hasOperation(N::OPERATION_WRITE_FLUSH_DISABLE_CACHE)) {
        CError::logOperationError(m_printer, controller, N::OPERATION_WRITE_FLUSH_DISABLE_CACHE);
        return;
    }
    Core::CapabilityFinder finder(
        controller->getOperation(N::OPERATION_WRITE_FLUSH_DISABLE_CACHE)->getCapabilityPtr(controller));
    finder.Add(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME,
                                                               Core::AttributeValue(N::ATTR_NAME_CACHE_FLAG)));
    m_printer.print_ln(m_facade.capOptions(finder.find(), N::ATTR_NAME_CACHE_FLAG, controller, "", "", false));
}
