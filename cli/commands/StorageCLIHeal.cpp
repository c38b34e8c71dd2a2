// The heal command: replaces an array's failed drives with unassigned
// ones, or lists the drives the heal operation takes. Also the questions
// asked before drives leave the operating system's view.

#include <string>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/language/CRangeExpander.h"
#include "cli/helpers/DriveCheckMessages.h"
#include "cli/commands/StorageCLI.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char kHeal[] = "OPERATION_WRITE_HEAL_ARRAY";
const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kExpecting[] = "Expecting \"<target> heal [drives=value[,value]]\"";

bool yes(const std::string& question) {
    std::string answer;
    return CLI_HELPERS::userResponse(question, false, true, answer);
}

// The number of drives the operation's unique-id class takes, 0 without one.
int requiredDrives(const DevicePtr& array) {
    const Common::shared_ptr<Core::Capability> ids =
        ArrayCommand::capabilityClass(array->getOperation(kHeal)->getCapabilityPtr(array), kUniqueId);
    int count = 0;
    if (ids.get())
        Conversion::toNumber<int>(count, ids->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"));
    return count;
}

} // namespace

bool StorageCLI::drivesConfirmed(const Core::DeviceList& drives) {
    bool exposed = false;
    bool sed = false;
    for (const DevicePtr& pd : drives)
        if (!ArrayCommand::bootTargetConfirmed(pd, exposed, sed))
            return false;
    return ArrayCommand::exposedAndSedConfirmed(exposed, sed);
}

void StorageCLI::ExecuteHealCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const DevicePtr target = m_storUtils->m_targetList[0].first;
    const DevicePtr controller = CMFacade::controller(target);
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    if (controller.get() && controller->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_ENABLED")) {
        bool out = false;
        ExecuteLoginCommand(true, out);
    }
    if (parameters.empty()) {
        CError::logError(m_printer, kExpecting, "", 1);
        return;
    }
    if (CLI_HELPERS::isInvalidConfiguration(m_printer, target, true) && !forced &&
        !yes("Any previously existing data on the logical drive may not be valid or recoverable. Continue? (y/n) "))
        return;
    const bool query = parameters.front().second == "?";
    if (!query && parameters.front().first != "drives") {
        CError::logError(m_printer, kExpecting, "", 1);
        return;
    }
    CMFacade::ParameterPairs arguments;
    int required = 0;
    if (query) {
        arguments.push_back(Common::pair<std::string, std::string>(kUniqueId, "?"));
    } else {
        if (!CMFacade::isTargetType(target, "ATTR_VALUE_TYPE_ARRAY")) {
            CError::logError(m_printer, "The specified target must be an array.", "", 1);
            return;
        }
        std::string drives = CLI_HELPERS::popValue(parameters, "drives", "");
        if (drives.empty()) {
            CError::logError(m_printer, kExpecting, "", 1);
            return;
        }
        CRangeExpander::DualPaths names;
        drives = CRangeExpander::expandDriveNumbers(drives, names, m_printer, true);
        if (CError::errorCode() != 0)
            return;
        if (!target->hasOperation(kHeal)) {
            if (controller.get() && controller->hasAttributeAndIs("ATTR_NAME_ACE_SUPPORTED", "ATTR_VALUE_ACE_SUPPORTED_FALSE"))
                CError::logError(m_printer, CLIStringMapper::getDisplayName("ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED"), "", 1);
            else
                CError::logOperationError(m_printer, target, kHeal);
            return;
        }
        required = requiredDrives(target);
        std::string explanation;
        bool unusedA = false, unusedB = false;
        const Core::DeviceList chosen = m_facade.getPDList(target->pParent(), explanation, drives, "", unusedA, unusedB, names);
        // Duplicate or unusable drives are reported, not healed with.
        if (!explanation.empty()) {
            CError::logError(m_printer, explanation, "", 1);
            return;
        }
        for (const DevicePtr& pd : chosen)
            arguments.push_back(Common::pair<std::string, std::string>(kUniqueId, pd->getValueFor(kUniqueId)));
        // A "no" stops the run; the count is still checked.
        const bool stopped = !forced && !drivesConfirmed(chosen);
        if (arguments.empty())
            arguments.push_back(Common::pair<std::string, std::string>(kUniqueId, "Failure"));
        else if (static_cast<int>(arguments.size()) != required) {
            CError::logError(m_printer,
                             "The number of unassigned drives specified to heal the array must be equal to the number of failed "
                             "physical drives in the array.",
                             "", 1);
            return;
        }
        if (stopped)
            return;
    }
    m_storUtils->ProcessOp(kHeal, arguments, false);
}
