// "sedrefresh": the self-encrypting drives of a controller, or the chosen
// drives, asked for their current security status.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/facade/FacadeNames.h"
#include "config/ConfigModNames.h"

void StorageCLI::ExecuteSEDRefreshCommand() {
    const std::string type = CLI_HELPERS::popValue(m_storUtils->m_paramList, "type", "all");
    const bool extraneous = m_storUtils->isExtraneousParams();
    const StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    if (targets.empty() || (!CMFacade::isTargetType(targets[0].first, FacadeNames::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
                            !CMFacade::isTargetType(targets[0].first, FacadeNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))) {
        CError::logError(m_printer, "The specified target must be a controller or physical drive.", "", 1);
        return;
    }
    if (extraneous)
        return;
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Common::pair<std::string, std::string>(Interface::ConfigMod::PhysicalDrive::ATTR_NAME_SED_REFRESH_TARGETS, type));
    m_storUtils->ProcessOp(Interface::ConfigMod::PhysicalDrive::OPERATION_READ_REFRESH_SED_SECURITY_STATUS, arguments,
                           false);
}
