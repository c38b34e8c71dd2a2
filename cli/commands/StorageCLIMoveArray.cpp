// The array move and replace command: "modify drives=" on an array moves it
// onto other drives (across the boot connector where needed) or replaces
// its drives, and hands over to the shrink or the add when the number of
// drives differs from the array's.

#include <string>
#include <vector>

#include "cli/helpers/ArgumentsCleared.h"
#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/commands/MoveArrayRun.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kInterface[] = "ATTR_NAME_INTERFACE";
const char kSparesQuestion[] =
    "The \"spares=\" keyword may be used to designate drives you wish to be added or preserved as spares, otherwise any "
    "spare(s) assigned to this array will become unassigned drive(s) after the array replacement.\n\nContinue? (y/n) ";
const char kExposedQuestion[] =
    "One or more selected drives are currently exposed to the OS. This action will cause the physical drive(s) to be "
    "removed from the operating system. Continue? (y/n)";
const char kBootTargetQuestion[] =
    " This drive is visible to the OS and has been set as a boot target. This may result in data might be lost. "
    "Continue? (y/n)";

void reenumerateController(const DevicePtr& device) {
    const DevicePtr controller = CMFacade::controller(device);
    if (controller.get())
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
}

bool exposed(const DevicePtr& drive) {
    return drive->hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
}

// A re-run as a replace appends the pending spares once more: the spare
// command takes one, and a second would be refused as left over.
void dropRepeatedSpares(CLI_HELPERS::ParameterList& parameters) {
    bool seen = false;
    for (CLI_HELPERS::ParameterList::iterator p = parameters.begin(); p != parameters.end();) {
        if (p->first != "spares") {
            ++p;
            continue;
        }
        if (seen) {
            p = parameters.erase(p);
            continue;
        }
        seen = true;
        ++p;
    }
}

bool namedAmong(const DevicePtr& drive, const Core::DeviceList& drives) {
    const std::string name = MoveArray::consoleName(drive);
    for (const DevicePtr& d : drives)
        if (MoveArray::consoleName(d) == name)
            return true;
    return false;
}

// The drive ids of `from` that `other` does not name, joined by ",".
std::string idsNotIn(const Core::DeviceList& from, const Core::DeviceList& other) {
    std::string list;
    for (const DevicePtr& d : from) {
        if (namedAmong(d, other))
            continue;
        if (!list.empty())
            list += ",";
        list += MoveArray::driveId(d);
    }
    return list;
}

} // namespace

namespace MoveArray {

const char kMove[] = "OPERATION_WRITE_MOVE_ARRAY";
const char kMoveAcross[] = "OPERATION_WRITE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR";
const char kReplace[] = "OPERATION_WRITE_REPLACE_ARRAY";

std::string consoleName(const DevicePtr& drive) { return CMFacade::deviceName(drive, 0); }

std::string driveId(const DevicePtr& drive) {
    const std::string name = consoleName(drive);
    const std::string::size_type at = name.find("physicaldrive");
    if (at == std::string::npos)
        return name;
    const std::string::size_type start = at + sizeof("physicaldrive");
    return start < name.size() ? name.substr(start) : std::string();
}

Core::DeviceList physicalDrivesBelow(const DevicePtr& root) {
    Core::DeviceList drives;
    if (!root.get())
        return drives;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_PHYSICAL_DRIVE")));
    finder.find(drives, Core::DeviceFinder::DOWN);
    return drives;
}

} // namespace MoveArray

void StorageCLI::ExecuteMoveArrayCommand(bool replace, bool forced, bool exposureConfirmed) {
    MoveRun run;
    run.replace = replace;
    run.forced = forced;
    run.exposureConfirmed = exposureConfirmed;
    if (m_storUtils->m_targetList.empty() || !moveSetUp(run))
        return;
    if (!run.stop)
        moveCountChanged(run);
    moveOffer(run);
    if (run.replace) {
        if (run.stop)
            return;
        const std::string type = run.driveType.empty() ? std::string("ATTR_NAME_DEFAULT_VALUE") : run.driveType;
        GetReplaceArrayCapability(run.array, type, run.replaceOffer, run.minimumDrives);
        if (!run.replaceOffer.empty()) {
            replaceOfferListing(run);
            if (run.stop)
                return;
        }
    } else {
        if (!m_facade.ValidateArrayAndDrivesOnSamePortType(run.array, run.requested, run.error))
            run.operation = MoveArray::kMoveAcross;
        if (run.error || run.stop)
            return;
    }
    if (run.drives == "?" || run.driveType == "?") {
        if (!run.replace && (run.candidateCount == 0 || run.driveType == "?"))
            moveAgainAsReplace(run, run.drives, run.exposureConfirmed);
        else if (run.driveType == "?")
            listControllerDriveTypes();
        else
            answerDrivesQuery(run);
        return;
    }
    if (run.drives.empty()) {
        CError::logError(m_printer, "No drive list (drives=xxx) was supplied with the command.", "", 1);
        return;
    }
    if (!moveChecked(run))
        return;
    switch (movePerformed(run)) {
    case MoveOutcome::NotOffered:
        moveAgainAsReplace(run, run.drives, run.exposureConfirmed);
        break;
    case MoveOutcome::Failed:
        moveAgainAsReplace(run, run.typedDrives, run.exposureAsked);
        break;
    case MoveOutcome::Done:
        break;
    }
}

bool StorageCLI::moveSetUp(MoveRun& run) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    if (run.replace)
        run.operations.push_back(MoveArray::kReplace);
    else
        run.operations = {MoveArray::kMove, MoveArray::kMoveAcross};
    run.operation = run.operations.front();
    if (parameters.size() >= 2 && std::next(parameters.begin())->first == "spares") {
        run.sparesPending = true;
        run.sparesValue = std::next(parameters.begin())->second;
    }
    run.drives = CLI_HELPERS::popValue(parameters, "drives", "");
    run.driveType = CLI_HELPERS::popValue(parameters, "drivetype", "");
    m_facade.IsValidDriveType(run.driveType);
    run.parity = CLI_HELPERS::popValue(parameters, "modifyparitygroups", "default");

    run.array = CMFacade::array(m_storUtils->m_targetList[0].first);
    const DevicePtr controller = run.array.get() ? run.array->pParent() : DevicePtr();
    run.controllerDrives = MoveArray::physicalDrivesBelow(controller);
    const bool typeGiven = !run.driveType.empty() && run.driveType != "?";
    const std::string wanted = CMFacade::toConfigMod(kInterface, run.driveType);
    const std::string arrayId = run.array.get() ? run.array->getValueFor(kUniqueId) : std::string();
    for (const DevicePtr& drive : run.controllerDrives) {
        if (!drive->hasAssociation("ASSOCIATION_DATA_DRIVE"))
            continue;
        Common::shared_ptr<Core::DeviceAssociation> data = drive->getAssociation("ASSOCIATION_DATA_DRIVE");
        if (!data.get() || data->beginDevice() == data->endDevice() || (*data->beginDevice())->getValueFor(kUniqueId) != arrayId)
            continue;
        run.currentIds.push_back(drive->getValueFor(kUniqueId));
        run.currentDrives.push_back(drive);
        if (typeGiven && drive->getValueFor(kInterface) != wanted)
            run.sameType = false;
    }

    run.typedDrives = run.drives;
    run.drives = CRangeExpander::expandDriveNumbers(run.drives, run.names, m_printer, true);
    if (CError::errorCode() != 0)
        return false;
    std::string message;
    bool allUnassigned = false;
    bool skippable = false;
    run.requested = m_facade.getPDList(CMFacade::controller(run.array), message, run.drives, "", allUnassigned, skippable, run.names);
    if (!message.empty() && !run.drives.empty() && run.drives != "?") {
        CError::logError(m_printer, message, "", 1);
        run.error = true;
        run.stop = true;
        return true;
    }
    if (!typeGiven)
        return true;
    Core::DeviceList kept;
    for (const DevicePtr& drive : run.requested)
        if (drive->getValueFor(kInterface) == wanted)
            kept.push_back(drive);
    run.requested = kept;
    return true;
}

bool StorageCLI::moveCountChanged(MoveRun& run) {
    if (run.drives.empty() || run.drives == "?" || run.driveType == "?" || run.requested.empty())
        return false;
    const std::size_t n = run.requested.size();
    const std::size_t c = run.currentIds.size();
    if (n == c)
        return false;
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    run.stop = true;
    if (n < c) {
        parameters.push_back({"drives", idsNotIn(run.currentDrives, run.requested)});
        parameters.push_back({"modifyparitygroups", run.parity});
        ExecuteShrinkArrayCommand(run.forced);
        return true;
    }
    parameters.push_back({"drives", idsNotIn(run.requested, run.currentDrives)});
    parameters.push_back({"modifyparitygroups", run.parity});
    if (run.forced)
        parameters.push_back({"forced", ""});
    ExecuteAddCommand();
    return true;
}

void StorageCLI::moveAgainAsReplace(MoveRun& run, const std::string& drives, bool exposureConfirmed) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    if (run.sparesPending)
        parameters.push_back({"spares", run.sparesValue});
    parameters.push_back({"drives", drives});
    parameters.push_back({"drivetype", run.driveType});
    ExecuteMoveArrayCommand(true, run.forced, exposureConfirmed);
}

bool StorageCLI::moveChecked(MoveRun& run) {
    if (!run.sparesPending) {
        if (!run.forced && run.array->hasAssociation("ASSOCIATION_SPARE_DRIVE") && run.operation != MoveArray::kReplace &&
            !ArrayCommand::confirmed(kSparesQuestion))
            return false;
        m_storUtils->extraneousCheck(run.error);
    }
    if (!run.error && !run.forced && !run.replace &&
        m_storUtils->isSizeMismatch(CMFacade::controller(m_storUtils->m_targetList[0].first), run.drives, run.driveType) &&
        !ArrayCommand::confirmed("To avoid wasting drive capacity, select physical drives that are the same size for the new array. Continue (y/n)?"))
        run.error = true;
    m_storUtils->targetCheck(run.error, "ATTR_VALUE_TYPE_ARRAY", "The specified target must be an array.");
    return !run.error && CError::errorCode() == 0;
}

StorageCLI::MoveOutcome StorageCLI::movePerformed(MoveRun& run) {
    run.array = CMFacade::array(m_storUtils->m_targetList[0].first);
    if (!run.array->hasOperation(run.operation)) {
        if (!run.replace)
            return MoveOutcome::NotOffered;
        CError::logOperationError(m_printer, run.array, run.operation);
        return MoveOutcome::Done;
    }
    Common::shared_ptr<Core::DeviceOperation> op = run.array->getOperation(run.operation);
    // Drives set but not performed never ride on a later command.
    ArgumentsCleared cleared(op);
    if (run.replace && run.minimumDrives > 0 && run.requested.size() != static_cast<std::size_t>(run.minimumDrives)) {
        CError::logError(m_printer,
                         "Invalid number of drives specified. There must be " + std::to_string(run.minimumDrives) +
                             " drives specified.",
                         "", 1);
        run.stop = true;
    }
    if (!run.candidateIds.empty()) {
        std::string message;
        bool allUnassigned = false;
        bool skippable = false;
        run.offered = m_facade.getPDList(run.array->pParent(), message, run.candidateIds, "", allUnassigned, skippable, run.names);
    }
    if (run.requested.empty() || run.stop) {
        if (!run.drives.empty())
            CError::logError(m_printer, "Invalid drive(s) specified: " + CError::typed(run.typedDrives), "", 1);
        reenumerateController(run.array);
        return MoveOutcome::Done;
    }
    moveMatchDrives(run, op);
    if (run.stop)
        return MoveOutcome::Done;
    std::size_t same = 0;
    for (std::size_t i = 0; i < run.currentIds.size() && i < run.newIds.size(); ++i)
        if (run.currentIds[i] == run.newIds[i])
            ++same;
    if (!run.currentIds.empty() && same == run.currentIds.size() && same == run.newIds.size()) {
        CError::logError(m_printer, "No changes to the current array configuration have been made.", "", 1);
        return MoveOutcome::Done;
    }
    if (run.operation == MoveArray::kReplace)
        ArrayCommand::setArgument(*op, "ATTR_NAME_REPLACE_TYPE", "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY");
    if (run.array->perform(op)) {
        if (run.sparesPending && run.sparesValue != "none") {
            dropRepeatedSpares(m_storUtils->m_paramList);
            ExecuteAddSpareCommand(true, run.forced);
        }
        return MoveOutcome::Done;
    }
    if (!run.replace)
        return MoveOutcome::Failed;
    if (run.drives.empty()) {
        CError::logOperationError(m_printer, run.array, run.operation);
        return MoveOutcome::Done;
    }
    CError::logError(m_printer,
                     "Invalid drive(s) specified: " +
                         CError::typed(CRangeExpander::expandDriveNumbers(run.typedDrives, run.names, m_printer, false)),
                     "", 1);
    reenumerateController(run.array);
    return MoveOutcome::Done;
}

void StorageCLI::moveMatchDrives(MoveRun& run, Common::shared_ptr<Core::DeviceOperation> op) {
    for (const DevicePtr& drive : run.requested) {
        if (run.error || run.stop)
            return;
        bool matched = false;
        bool exposureSeen = false;
        const bool noExposureAsked = !run.forced && !run.exposureAsked && !run.exposureConfirmed;
        for (const DevicePtr& offered : run.offered) {
            if (matched)
                break;
            if (noExposureAsked && exposed(drive))
                exposureSeen = true;
            if (!drive->hasAttribute(kUniqueId) || offered->getValueFor(kUniqueId) != drive->getValueFor(kUniqueId))
                continue;
            const std::string id = drive->getValueFor(kUniqueId);
            run.newIds.push_back(id);
            ArrayCommand::setArgument(*op, kUniqueId, id);
            if (run.replace && !run.interfaceSet) {
                ArrayCommand::setArgument(*op, kInterface, drive->getValueFor(kInterface));
                run.interfaceSet = true;
            }
            if (!run.error && !run.forced && exposed(drive) &&
                drive->hasAttributeAndIs("ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE")) {
                run.exposureAsked = true;
                if (!ArrayCommand::confirmed(MoveArray::consoleName(drive) + kBootTargetQuestion)) {
                    run.error = true;
                    run.stop = true;
                }
            }
            matched = true;
        }
        if (!run.error && !run.forced && !run.exposureAsked && !run.exposureConfirmed && exposureSeen) {
            run.exposureAsked = true;
            if (!ArrayCommand::confirmed(kExposedQuestion)) {
                run.error = true;
                run.stop = true;
            }
        }
        if (matched || !run.replace)
            continue;
        CError::logError(m_printer, "Invalid drive specified: " + MoveArray::driveId(drive) + "\n", "", 1);
        if (run.options != "Available options are:")
            m_printer.print_ln(run.options, 0);
        reenumerateController(drive);
        run.stop = true;
    }
}
