// The SSD information and debug token views of "show".

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/show/CShowOp.h"
#include "cli/facade/FacadeNames.h"
#include "cli/language/TargetNames.h"
#include "foundation/Algorithm.h"

namespace N = FacadeNames;

namespace {

const char* const kNotController = "The specified target must be a controller.";

// The kinds of target that hold SSDs to show.
const char* const kSSDHolders[] = {N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, TargetNames::ATTR_VALUE_TYPE_HBA};

bool holdsSSDs(const Common::shared_ptr<Core::Device>& device) {
    for (const char* type : kSSDHolders)
        if (device->hasAttributeAndIs(N::ATTR_NAME_TYPE, type))
            return true;
    return false;
}

} // namespace

void StorageCLI::showSSDInfoView() {
    CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "ssdinfo");
    ExecuteSSDInfoCommand();
}

void StorageCLI::ExecuteSSDInfoCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const bool detail = CLI_HELPERS::popUnsettable(parameters, "detail");
    const bool summary = CLI_HELPERS::popUnsettable(parameters, "summary");
    const bool both = detail && summary;
    if (both)
        CError::logError(m_printer, "Invalid parameters.", "", 1);
    // Leftovers are reported even after the error above.
    if (m_storUtils->isExtraneousParams() || both)
        return;
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    for (const StorageUTILS::Target& target : targets)
        if (!holdsSSDs(target.first)) {
            CError::logError(m_printer, kNotController, "", 1);
            return;
        }
    m_storUtils->SortDevicesEx(targets, m_view);
    CShowOp show(detail, m_printer, false, false, false, true, false, false, true, summary, false, false);
    m_printer.print_ln("");
    Common::for_each(targets.begin(), targets.end(), show);
    m_printer.print_ln("");
    if (summary)
        show.PrintSSDSummary();
}

void StorageCLI::ExecuteShowDebugTokenCommand() {
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    if (targets.empty() || !CMFacade::isTargetType(targets[0].first, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, kNotController, "", 1);
        return;
    }
    CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "debugtoken");
    if (m_storUtils->isExtraneousParams())
        return;
    CShowOp show(true, m_printer, false, false, false, true, false, false, false, false, false, false);
    m_printer.print_ln("");
    show.PrintDebugTokenInfo(targets[0].first);
}
