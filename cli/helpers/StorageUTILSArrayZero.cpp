// "create type=arrayr0": one RAID 0 array and logical drive on each chosen
// drive of a controller, in one operation.

#include "cli/helpers/StorageUTILS.h"

#include "cli/helpers/ArgumentsCleared.h"
#include "cli/console/CError.h"
#include "cli/language/CRangeExpander.h"
#include "cli/helpers/DriveOffer.h"
#include "cli/operations/OperationNames.h"
#include "config/ConfigModNames.h"

namespace N = FacadeNames;

namespace {

const char* const kCreateArrayZero = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY_AND_RAID0;

// What the offered drives ask before they are given away.
struct DriveNotes {
    // Names of the boot target drives joined by ", "; empty means that no boot question is needed.
    std::string bootTargets;
    bool exposed = false;
    bool selfEncrypting = false;

    // Called once for each offered, unassigned drive. Boot drives A and B in turn give "A" and
    // then "A, B", because the separator is added only when a name is already there.
    void take(const Common::shared_ptr<Core::Device>& drive) {
        if (drive->hasAttributeAndIsTrue(N::ATTR_NAME_BOOT_TARGET))
            bootTargets += (bootTargets.empty() ? "" : ", ") + CMFacade::pdName(drive, 0, false);
        // Both flags latch: once one drive has set them, later drives cannot clear them.
        exposed = exposed || drive->hasAttributeAndIsTrue(N::ATTR_NAME_DRIVE_EXPOSED_TO_OS);
        selfEncrypting =
            selfEncrypting || drive->hasAttributeAndIsTrue(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_FEATURE_SED);
    }
};

} // namespace

// Returns true only when the operation was performed and succeeded. Listings for "?", refused
// questions and errors all give false, so false does not by itself mean that an error was logged.
bool StorageUTILS::CreateArrayZero() {
    // The known parameters are taken out of the list first, so that extraneousCheck further down
    // sees just what is left over.
    const bool forced = CLI_HELPERS::popUnsettable(m_paramList, "forced");
    std::string drives = CLI_HELPERS::popValue(m_paramList, "drives", "");
    std::string driveType = CLI_HELPERS::popValue(m_paramList, "drivetype", "");
    if (m_targetList.empty())
        return false;
    CRangeExpander::DualPaths dualPaths;
    // Fills dualPaths as well as returning the expanded text, and getPDList later needs both. A
    // failure shows only in the global error code, hence the test that follows.
    drives = CRangeExpander::expandDriveNumbers(drives, dualPaths, m_printer, true);
    if (CError::errorCode() != 0)
        return false;
    const Common::shared_ptr<Core::Device> device = m_targetList[0].first;
    bool stop = false;
    extraneousCheck(stop);
    if (!stop && !CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        !CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY)) {
        CError::logError(m_printer, "The specified target must either be a controller or an array.", "", 1);
        stop = true;
    }
    // toConfigMod handing back the same word is taken as the sign that the type is unknown. "?" is
    // kept out of this test because it asks for a listing.
    if (!driveType.empty() && driveType != "?") {
        const std::string interface = CMFacade::toConfigMod(N::ATTR_NAME_INTERFACE, driveType);
        if (interface == driveType) {
            CError::logError(m_printer, "Invalid parameters. " + CError::typed(driveType), "", 1);
            stop = true;
        }
        // From here on the type is in the form that the drives report in their interface
        // attribute, which the loop below compares directly.
        driveType = interface;
    }
    // This must stay ahead of getOperation, and it is reported even if an earlier check has
    // already set stop.
    if (!device->hasOperation(kCreateArrayZero)) {
        CError::logOperationError(m_printer, device, kCreateArrayZero);
        return false;
    }
    const CMFacade::OperationPtr operation = device->getOperation(kCreateArrayZero);
    // Has to exist before the loop sets arguments, because several returns after the loop leave
    // without performing the operation.
    const ArgumentsCleared cleared(operation);
    const DriveOffer offer(m_facade, device, operation, driveType);
    // Sets stop instead of returning, so that drives=? and drivetype=? in the same command are
    // both answered.
    if (drives == "?") {
        m_printer.print_ln(offer.text, 0);
        stop = true;
    }
    if (driveType == "?") {
        m_facade.driveTypeCheck(device, driveType, true);
        return false;
    }
    if (stop)
        return false;

    std::string problem;
    bool allUnassigned = false;
    bool skippable = false;
    // The drive type is passed as empty here and applied in the loop instead. A non-empty problem
    // text means the drives could not be resolved; allUnassigned and skippable are filled for the
    // call and not read.
    const Core::DeviceList chosen = m_facade.getPDList(device, problem, drives, "", allUnassigned, skippable, dualPaths);
    if (!problem.empty()) {
        CError::logError(m_printer, problem, "", 1);
        return false;
    }
    DriveNotes notes;
    int count = 0;
    for (const Common::shared_ptr<Core::Device>& drive : chosen) {
        // One missing drive rejects the whole command, whereas a drive that the operation does not
        // offer is skipped without a message. With three drives named and one not offered, the
        // array creation goes on with two.
        if (!drive) {
            CError::logError(m_printer, "Invalid drive(s) specified", "", 1);
            return false;
        }
        const std::string uniqueId = drive->getValueFor(N::ATTR_NAME_UNIQUE_ID);
        if (!m_facade.hasPDCapOption(device, operation, uniqueId))
            continue;
        // With forced, no notes are collected, so none of the questions below has its asked flag
        // set.
        if (!forced && drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED))
            notes.take(drive);
        if (!driveType.empty() && driveType != drive->getValueFor(N::ATTR_NAME_INTERFACE))
            continue;
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(N::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(uniqueId))));
        // Counts the arguments set and not the drives named; the checks for none and for too many
        // rest on it.
        ++count;
    }

    // The questions in their order; a no to one that names the array stops
    // with "Array not created.".
    struct Question {
        bool asked;
        std::string text;
        // When false, a refusal ends the command without "Array not created.", as for the SED
        // question.
        bool reportsRefusal;
    };
    const Question questions[] = {
        {!notes.bootTargets.empty(),
         notes.bootTargets + " This drive is visible to the OS and has been set as a boot target. This may result in "
                             "data might be lost. Continue? (y/n)",
         true},
        {notes.exposed,
         "One or more selected drives are currently exposed to the OS. This action will cause the physical drive(s) "
         "to be removed from the operating system. Continue? (y/n)",
         true},
        {notes.selfEncrypting,
         "One or more SEDs have been selected for this array. If a SED becomes locked, the volumes on the array may "
         "become degraded or inaccessible. If this occurs, unlock the SED(s) and warm boot the server.\nContinue? "
         "(y/n)",
         false},
    };
    for (const Question& question : questions) {
        if (!question.asked)
            continue;
        // A refusal comes back through stop. The loop returns at the first one, so later questions
        // are not put.
        forcedCheck(stop, forced, question.text);
        if (stop) {
            if (question.reportsRefusal)
                CError::logError(m_printer, "Array not created.", "", 1);
            return false;
        }
    }
    // Shows the offer text after the error, so the user can see which drives could have been
    // named.
    if (count == 0) {
        CError::logError(m_printer, "No valid drives specified.", "", 1);
        m_printer.print_ln(offer.text, 0);
        return false;
    }
    // Reaching the maximum is allowed: with a maximum of 8, eight drives pass and nine are
    // refused.
    if (offer.maximum < count) {
        CError::logError(m_printer,
                         "The number of drives specified exceeds the maximum number of drives per array for this "
                         "controller which is " + offer.maximumText,
                         "", 1);
        return false;
    }
    const Core::OperationReturn result = device->perform(operation);
    m_facade.opErrMsg(result);
    return static_cast<bool>(result);
}
