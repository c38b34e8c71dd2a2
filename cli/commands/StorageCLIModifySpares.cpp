// The modify keywords of an array's spares: "spares" hands the command to
// the spare or remove command, "sparetype" changes the type of the spares
// the array keeps (taking shared dedicated spares away first).

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/commands/SpareRun.h"
#include "core/DeviceAssociation.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

using SpareTexts::kManageSpare;
using SpareTexts::kSpareRebuildMode;

const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kSpares[] = "ASSOCIATION_SPARE_DRIVE";

Core::DeviceList associated(const DevicePtr& device, const char* name) {
    Core::DeviceList devices;
    if (!device->hasAssociation(name))
        return devices;
    Common::shared_ptr<Core::DeviceAssociation> association = device->getAssociation(name);
    for (Core::DeviceList::iterator d = association->beginDevice(); association.get() && d != association->endDevice(); ++d)
        devices.push_back(*d);
    return devices;
}

// port:box:bay, each part only when the drive has it.
std::string location(const DevicePtr& drive) {
    static const char* const kParts[] = {"ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_BAY"};
    std::string text;
    for (const char* part : kParts) {
        if (!drive->hasAttribute(part))
            continue;
        if (!text.empty())
            text += ":";
        text += drive->getValueFor(part);
    }
    return text;
}

bool servesAnotherArray(const DevicePtr& spare, const std::string& arrayId) {
    for (const DevicePtr& array : associated(spare, kSpares))
        if (array->getValueFor(kUniqueId) != arrayId)
            return true;
    return false;
}

} // namespace

void StorageCLI::ModifySpares(bool forced) {
    if (m_storUtils->m_paramList.front().second == "none")
        ExecuteRemoveDriveCommand(true, forced);
    else
        ExecuteAddSpareCommand(true, forced);
}

void StorageCLI::ModifySpareType(bool forced) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string value = CLI_HELPERS::popValue(parameters, "sparetype", "");
    const std::string spares = CLI_HELPERS::popValue(parameters, "spares", "");
    const DevicePtr array = m_storUtils->m_targetList[0].first;
    double smallest = std::numeric_limits<double>::max();
    for (const DevicePtr& drive : associated(array, "ASSOCIATION_DATA_DRIVE"))
        smallest = std::min(smallest, ArrayCommand::sizeMB(drive));
    if (!CMFacade::isTargetType(array, "ATTR_VALUE_TYPE_ARRAY")) {
        CError::logError(m_printer, "The specified target must be an array.", "", 1);
        return;
    }
    CMFacade::ParameterPairs pairs;
    pairs.push_back(Common::pair<std::string, std::string>(kSpareRebuildMode, value));
    if (!m_facade.processParams(array, kManageSpare, pairs, false))
        return;
    if (!array->hasAssociation(kSpares)) {
        CError::logError(m_printer, "No spares found on " + CMFacade::deviceName(array, 0), "", 1);
        return;
    }
    const std::string arrayId = array->getValueFor(kUniqueId);
    const bool conversion = array->getValueFor(kSpareRebuildMode) == "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED" &&
                            value == "autoreplace";
    bool failed = false;       // a question answered "no"
    bool failedSpare = false;  // a spare of the array has failed
    bool converted = false;
    bool larger = false;
    std::vector<std::string> kept;
    for (const DevicePtr& spare : associated(array, kSpares)) {
        if (spare->getValueFor("ATTR_NAME_STATUS") == "ATTR_VALUE_STATUS_FAILED")
            failedSpare = true;
        if (!conversion) {
            if (!failed)
                kept.push_back(spare->getValueFor(kUniqueId));
            continue;
        }
        converted = true;
        if (!spare->hasAssociation(kSpares))
            continue;
        if (servesAnotherArray(spare, arrayId)) {
            if (!forced && !ArrayCommand::confirmed("Setting the sparetype mode to \"autoreplace\" will cause all shared dedicated spares to be "
                                "removed from this array. Continue? (y/n) ")) {
                failed = true;
                continue;
            }
            parameters.push_back({"spares", location(spare)});
            ExecuteRemoveDriveCommand(false, forced);
            continue;
        }
        if (failed)
            continue;
        kept.push_back(spare->getValueFor(kUniqueId));
        larger = larger || ArrayCommand::sizeMB(spare) > smallest;
    }
    if (!failed && converted && !forced &&
        !ArrayCommand::confirmed(larger && value == "autoreplace" ? SpareTexts::kAutoReplaceQuestion : SpareTexts::kTypeChangeQuestion))
        failed = true;
    if (failedSpare) {
        CError::logError(m_printer, "One or more spare drives are currently failed. Please remove any failed spares and try again.",
                         "", 1);
        return;
    }
    if (failed)
        return;
    if (!spares.empty()) {
        parameters.push_back({"sparetype", value});
        parameters.push_back({"spares", spares});
        ExecuteAddSpareCommand(true, forced);
        return;
    }
    if (!array->hasOperation(kManageSpare)) {
        reportManageSpareUnavailable(array);
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> op = array->getOperation(kManageSpare);
    ArrayCommand::setArgument(*op, kSpareRebuildMode, CMFacade::toConfigMod(kSpareRebuildMode, value));
    for (const std::string& id : kept)
        ArrayCommand::setArgument(*op, kUniqueId, id);
    const Core::OperationReturn result = array->perform(op);
    if (!result)
        m_facade.opErrMsg(result);
    op->ClearArgumentList();
}
