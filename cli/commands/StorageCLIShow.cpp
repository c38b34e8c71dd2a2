// The show command: its table of views and the views that only walk targets.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/facade/CLISort.h"
#include "cli/show/CShowOp.h"
#include "cli/operations/CStatusOp.h"
#include "cli/strings/DisplayValue.h"
#include "cli/facade/FacadeNames.h"
#include "cli/show/ShowNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;

namespace {

// The member kinds of a configuration listing, in listing order.
const char* const kListingKinds[] = {
    N::ATTR_VALUE_TYPE_PORT,         N::ATTR_VALUE_TYPE_ARRAY,          N::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
    ShowNames::ATTR_VALUE_TYPE_REMOTE_VOLUME, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
    N::ATTR_VALUE_TYPE_EXPANDER,     N::ATTR_VALUE_TYPE_SEP,            N::ATTR_VALUE_TYPE_TAPE_DRIVE,
};

// The cache error handling lines of one controller, D-cache first.
struct CacheHandling {
    const char* supported;
    const char* value;
    const char* valueText;
    const char* unsupportedText;
};
const CacheHandling kCacheHandling[] = {
    {AC::ATTR_NAME_DCACHE_ERROR_HANDLING_SUPPORTED, AC::ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE,
     "    D-Cache Error Handling current value: ", "    D-Cache Error Handling not supported"},
    {AC::ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED, AC::ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE,
     "    I-Cache Error Handling current value: ", "    I-Cache Error Handling not supported"},
};

bool isController(const Common::shared_ptr<Core::Device>& device) {
    return device->hasAttributeAndIs(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

} // namespace

void StorageCLI::reenumerateOnce(StorageUTILS::Target& target) {
    if (target.second)
        return;
    target.first->Reenumerate(Core::Device::ReenumeratePredicate());
    target.second = true;
}

void StorageCLI::ExecuteShowCommand() {
    m_storUtils->SortDevicesEx(m_storUtils->m_targetList, m_view);
    // The views by the first parameter; the first matching row wins. A row
    // without a wrapper of its own runs a handler that takes its keyword.
    struct View {
        const char* keyword;
        void (StorageCLI::*run)();
    };
    static const View kViews[] = {
        {"status", &StorageCLI::showStatusView},
        {"config", &StorageCLI::showConfigView},
        {"pdctrlinfo", &StorageCLI::showPDCtrlInfo},
        {"erasepattern", &StorageCLI::showErasePattern},
        {"ssdinfo", &StorageCLI::showSSDInfoView},
        {"cacheerrorhandling", &StorageCLI::ExecuteShowCacheErrorHandling},
        {"ofaready", &StorageCLI::showOFAReady},
        {"outofband", &StorageCLI::ExecuteShowOOBCommand},
        {"manufacturingdata", &StorageCLI::ExecuteShowManufacturingDataCommand},
        {"debugtoken", &StorageCLI::ExecuteShowDebugTokenCommand},
        {"expanderminimumscanduration", &StorageCLI::showExpanderScanDuration},
        {"eula", &StorageCLI::showEula},
        {"certificate", &StorageCLI::showEula},
    };
    const CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    if (!parameters.empty())
        for (const View& view : kViews)
            if (parameters.front().first == view.keyword) {
                (this->*view.run)();
                return;
            }
    showGeneralView();
}

void StorageCLI::showStatusView() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string status = CLI_HELPERS::popValue(parameters, "status", "");
    std::string driveType = CLI_HELPERS::popValue(parameters, "drivetype", "");
    bool shown = true;
    if (!status.empty()) {
        CError::logError(m_printer, "Invalid parameters. status ", "", 1);
        shown = false;
    }
    if (!driveType.empty() && !m_storUtils->FilterTargetListByDriveType(driveType))
        return;
    if (!shown || m_storUtils->isExtraneousParams())
        return;
    m_printer.print_ln("");
    CStatusOp status_op(m_printer);
    for (StorageUTILS::Target& target : m_storUtils->m_targetList)
        status_op(target);
    m_printer.print_ln("");
}

void StorageCLI::showConfigView() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    CLI_HELPERS::popValue(parameters, "config", "");
    const bool detail = !parameters.empty() && parameters.front().first == "detail" &&
                        CLI_HELPERS::popUnsettable(parameters, "detail");
    if (!m_storUtils->isExtraneousParams())
        ExecuteShowAllCommand(detail);
}

void StorageCLI::showPDCtrlInfo() {
    CLI_HELPERS::popValue(m_storUtils->m_paramList, "pdctrlinfo", "");
    ExecuteShowPDCtrlInfoCommand();
}

void StorageCLI::showErasePattern() { ExecuteShowErasePattern(false); }

void StorageCLI::showOFAReady() {
    if (!CLI_HELPERS::popValue(m_storUtils->m_paramList, "ofaready", "").empty()) {
        CError::logError(m_printer, "Invalid parameters. ofaready ", "", 1);
        return;
    }
    if (!m_storUtils->isExtraneousParams())
        ExecuteShowOFAReadyCommand();
}

void StorageCLI::showExpanderScanDuration() {
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    if (!CMFacade::isTargetType(targets[0].first, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, "The specified target must be a controller.", "", 1);
        return;
    }
    if (!m_storUtils->m_paramList.front().second.empty()) {
        CError::logError(m_printer, "No value should be specified for \"show expanderminimumscanduration\".", "", 1);
        return;
    }
    CShowOp show(true, m_printer, false, false, false, true, false, false, false, false, false, false);
    m_printer.print_ln("");
    show.PrintExpanderMinimumScanDuration(targets[0].first);
}

void StorageCLI::showGeneralView() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    const bool detail = CLI_HELPERS::popUnsettable(parameters, "detail");
    std::string driveType = CLI_HELPERS::popValue(parameters, "drivetype", "");
    if (!driveType.empty() && !m_storUtils->FilterTargetListByDriveType(driveType))
        return;
    if (!parameters.empty()) {
        const std::string first = parameters.front().first;
        if (first == "config") {
            parameters.pop_front();
            if (!m_storUtils->isExtraneousParams())
                ExecuteShowAllCommand(detail);
        } else if (first == "erasepattern") {
            ExecuteShowErasePattern(detail);
        } else {
            // A keyword no view takes is reported, never passed over.
            m_storUtils->isExtraneousParams();
        }
        return;
    }
    bool backplane = false;
    for (const std::string& word : m_targetWords)
        backplane = backplane || word == "backplane";
    CShowOp show(detail || !CLI_HELPERS::isWildcard(m_storUtils->m_commandLine), m_printer, false, false, false,
                 true, false, m_view, false, false, false, backplane);
    m_printer.print_ln("");
    CLI_SORT::ClearSparesList();
    m_storUtils->SortDevicesEx(targets, m_view);
    // The sort leaves its spare placements behind; the headings hand out
    // each spare's arrays afresh, as the configuration listing does.
    CLI_SORT::ClearSparesList();
    for (StorageUTILS::Target& target : targets)
        if (isController(target.first))
            reenumerateOnce(target);
    // A copy of the list: a view may re-enumerate while it is walked.
    StorageUTILS::TargetList shown = targets;
    for (StorageUTILS::Target& target : shown)
        show(target);
    m_printer.print_ln("");
}

void StorageCLI::ExecuteShowAllCommand(bool detail) {
    bool stop = false;
    m_storUtils->extraneousCheck(stop);
    if (stop)
        return;
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    const Common::shared_ptr<Core::Device>& first = targets[0].first;
    if (first->hasAttribute(N::ATTR_NAME_TYPE) &&
        !first->hasAttributeAndIs(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        !first->hasAttributeAndIs(N::ATTR_NAME_TYPE, TargetNames::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, "The target must be a controller when using the \"config\" parameter.", "", 1);
        return;
    }
    for (StorageUTILS::Target& target : targets) {
        if (CError::errorCode() != 0)
            return;
        reenumerateOnce(target);
        CShowOp show(detail, m_printer, true, false, false, true, false, m_view, false, false, true, false);
        m_printer.print_ln("");
        show(target.first);
        show.setPrintedController(CMFacade::deviceName(target.first, 0));
        m_printer.print_ln("");
        StorageUTILS::DeviceVector members;
        for (const char* kind : kListingKinds)
            StorageUTILS::DevLister(target.first, kind, members);
        m_storUtils->SortDevicesEx(members, false);
        CLI_SORT::ClearSparesList();
        CShowOp memberShow(show);
        for (const Common::shared_ptr<Core::Device>& member : members)
            memberShow(member);
        m_printer.print_ln("");
    }
}

void StorageCLI::ExecuteShowOOBCommand() {
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    if (!CMFacade::isTargetType(targets[0].first, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, "The specified target must be a controller.", "", 1);
        return;
    }
    for (StorageUTILS::Target& target : targets) {
        target.first->Refresh();
        CShowOp show(false, m_printer, false, false, false, true, false, false, false, false, false, false);
        m_printer.print_ln("");
        show(target.first);
        show.PrintOOBInfo(target.first);
    }
}

void StorageCLI::ExecuteShowCacheErrorHandling() {
    CLI_HELPERS::popValue(m_storUtils->m_paramList, "cacheerrorhandling", "");
    if (m_storUtils->isExtraneousParams())
        return;
    bool any = false;
    for (StorageUTILS::Target& target : m_storUtils->m_targetList) {
        if (!isController(target.first) || target.second)
            continue;
        any = true;
        CShowOp show(false, m_printer, false, false, false, true, false, false, false, false, false, false);
        show(target.first);
        for (const CacheHandling& cache : kCacheHandling) {
            if (target.first->hasAttributeAndIsTrue(cache.supported) && target.first->hasAttribute(cache.value))
                m_printer.print_ln(cache.valueText +
                                   QTMCOMMON::GetDisplayValue(cache.value, target.first->getValueFor(cache.value),
                                                              N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                                              Common::shared_ptr<QTMCOMMON::StringMapper>()));
            else
                m_printer.print_ln(cache.unsupportedText);
        }
    }
    if (!any)
        CError::logError(m_printer, "No Controller selected.", "", 1);
}
