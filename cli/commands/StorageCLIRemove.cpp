// The remove command: data drives go to the shrink, spare drives are taken
// away by naming to the spare operation the spares that stay.

#include <string>
#include <vector>

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/language/CRangeExpander.h"
#include "cli/commands/StorageCLI.h"
#include "common/StringSplit.h"
#include "core/DeviceAssociation.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char kManageSpares[] = "OPERATION_WRITE_MANAGE_SPARE_DRIVE";
const char kNumber[] = "ATTR_NAME_DEVICE_NUMBER";

bool sameDrive(const DevicePtr& a, const DevicePtr& b) { return a->getValueFor(kNumber) == b->getValueFor(kNumber); }

bool among(const DevicePtr& drive, const Core::DeviceList& drives) {
    for (const DevicePtr& d : drives)
        if (sameDrive(d, drive))
            return true;
    return false;
}

} // namespace

void StorageCLI::ExecuteRemoveAction() { ExecuteRemoveDriveCommand(false, false); }

void StorageCLI::ExecuteRemoveDriveCommand(bool all, bool forced) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    if (!forced)
        forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    if (m_commandWords.size() > 1 && m_commandWords[1].find("drives") != std::string::npos) {
        ExecuteShrinkArrayCommand(forced);
        return;
    }
    std::string spares = CLI_HELPERS::popValue(parameters, "spares", "");
    bool parameterError = m_storUtils->isExtraneousParams();
    if (spares.empty()) {
        CError::logError(m_printer, kRemoveUsage, "", 1);
        parameterError = true;
    }
    if (m_storUtils->m_targetList.empty() ||
        (!CMFacade::isTargetType(m_storUtils->m_targetList[0].first, "ATTR_VALUE_TYPE_LOGICAL_DRIVE") &&
         !CMFacade::isTargetType(m_storUtils->m_targetList[0].first, "ATTR_VALUE_TYPE_ARRAY"))) {
        CError::logError(m_printer, "The specified target must be either an array or logical drive.", "", 1);
        return;
    }
    if (parameterError)
        return;
    std::string options;
    bool stop = false;
    for (unsigned int i = 0; i < m_storUtils->m_targetList.size() && !stop; ++i) {
        const DevicePtr array = CMFacade::array(m_storUtils->m_targetList[i].first);
        if (!array->hasOperation(kManageSpares)) {
            reportManageSpareUnavailable(array);
            continue;
        }
        Core::DeviceList usable;
        bool failedSpare = false;
        if (array->hasAssociation("ASSOCIATION_SPARE_DRIVE")) {
            Common::shared_ptr<Core::DeviceAssociation> association = array->getAssociation("ASSOCIATION_SPARE_DRIVE");
            for (Core::DeviceList::iterator d = association->beginDevice(); association.get() && d != association->endDevice(); ++d) {
                if ((*d)->getValueFor("ATTR_NAME_STATUS") == "ATTR_VALUE_STATUS_FAILED")
                    failedSpare = true;
                else
                    usable.push_back(*d);
                if (options.empty())
                    options = "Available options are:\n";
                options += "   " + CMFacade::pdName(*d, 0, true) + "\n";
            }
        }
        if (usable.empty() && !failedSpare) {
            CError::logError(m_printer, "No spares found on " + CMFacade::deviceName(array, 0), "", 1);
            stop = true;
        } else if (spares == "?" && !options.empty()) {
            m_printer.print_ln(options);
            stop = true;
        }
        CRangeExpander::DualPaths names;
        spares = CRangeExpander::expandDriveNumbers(spares, names, m_printer, true);
        if (CError::errorCode() != 0)
            return;
        if (stop)
            continue;
        Core::DeviceList removed;
        bool refused = false;
        if (spares == "all" || all) {
            removed = usable;
        } else {
            for (const std::string& token : VEKCOMMON::split(spares, ",")) {
                if (token.empty())
                    continue;
                const std::vector<std::string> parts = CLI_HELPERS::cli_split(token, true, ':');
                const DevicePtr drive = CMFacade::findDrive(CMFacade::controller(array), parts, false);
                if (drive.get() && among(drive, usable)) {
                    removed.push_back(drive);
                    continue;
                }
                if ((drive.get() && failedSpare) || (parts.size() > 1 && parts.back().find('*') != std::string::npos))
                    continue;
                CError::logError(m_printer, "This array does not contain spare " + CError::typed(token), "", 1);
                if (!options.empty())
                    m_printer.print_ln(options);
                refused = true;
            }
        }
        std::string answer;
        if (refused || (failedSpare && !forced &&
                        !CLI_HELPERS::userResponse("One or more spare drives are failed. If you continue, the failed spares will "
                                                   "be automatically removed from the array. Continue? (y/n) ",
                                                   false, true, answer))) {
            stop = true;
            continue;
        }
        Common::shared_ptr<Core::DeviceOperation> op = array->getOperation(kManageSpares);
        for (const DevicePtr& spare : usable)
            if (!among(spare, removed))
                op->SetArgument(Core::DeviceOperation::Argument(
                    Core::DeviceOperation::ACTION_SET,
                    Core::DeviceOperation::NamedValue("ATTR_NAME_UNIQUE_ID", Core::AttributeValue(spare->getValueFor("ATTR_NAME_UNIQUE_ID")))));
        m_facade.opErrMsg(array->perform(op));
        op->ClearArgumentList();
    }
}
