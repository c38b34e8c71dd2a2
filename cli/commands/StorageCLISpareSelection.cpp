// The spare command's drives: "allunassigned" takes every fitting
// unassigned drive of the controller, a list names them one by one with a
// check of each (drive mixing, offer, state, size, self-encryption).

#include <string>
#include <vector>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/helpers/DriveCheckMessages.h"
#include "cli/commands/SpareRun.h"
#include "common/StringSplit.h"
#include "core/DeviceFinder.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kTooSmall[] =
    " can not be added to the array as a spare. Make sure that the size of each spare specified is greater than or "
    "equal to the smallest physical drive on the array.";

// An existing spare counts as well as an unassigned drive, so a drive already serving as a spare
// can be named again.
bool typeIsSpareable(const DevicePtr& drive) {
    const std::string type = drive->getValueFor("ATTR_NAME_DRIVE_TYPE");
    return type == "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED" || type == "ATTR_VALUE_DRIVE_TYPE_SPARE";
}

bool statusIs(const DevicePtr& drive, const char* status) { return drive->getValueFor("ATTR_NAME_STATUS") == status; }

// Drives are matched by unique id, not by pointer. A null node or a null drive counts as not
// offered, which lets the caller pass a failed lookup straight in.
bool offeredBy(const CapabilityPtr& candidates, const DevicePtr& drive) {
    if (!candidates.get() || !drive.get())
        return false;
    const std::string id = drive->getValueFor(kUniqueId);
    for (Core::Capability::ChildIterator c = candidates->beginChild(); c != candidates->endChild(); ++c)
        if ((*c)->getValueFor(kUniqueId) == id)
            return true;
    return false;
}

} // namespace

// Fills run.newDrives and run.largerSpare. The "allunassigned" branch never sets run.stop, even
// when no drive is found or each one is left out, so newDrives can come back empty without a stop.
void StorageCLI::spareDriveSelection(SpareRun& run) {
    const std::vector<std::string> words = VEKCOMMON::split(run.spares, ",");
    if (run.spares != "allunassigned") {
        spareNamedDrives(run, words);
        return;
    }
    Core::DeviceList found;
    Core::DeviceFinder finder(run.controller);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_PHYSICAL_DRIVE")));
    finder.AddAttribute(Core::Attribute("ATTR_NAME_DRIVE_TYPE", Core::AttributeValue("ATTR_VALUE_DRIVE_TYPE_UNASSIGNED")));
    finder.find(found, Core::DeviceFinder::DOWN);
    bool leftOut = false;
    for (const DevicePtr& drive : found) {
        const double size = ArrayCommand::sizeMB(drive);
        // Equal size is enough. With run.smallest at 1000, a drive of 900 is left out, one of 1000
        // is taken, and one of 1200 is taken and also sets largerSpare. Unlike the named list,
        // this branch does not accept a drive in predictive failure.
        if (!CMFacade::isDriveArrayType(drive, run.array) || !statusIs(drive, "ATTR_VALUE_STATUS_OK") ||
            !typeIsSpareable(drive) || size < run.smallest) {
            leftOut = true;
            continue;
        }
        // Once true it stays true, so a later drive of exactly the smallest size does not reset
        // it.
        run.largerSpare = run.largerSpare || size > run.smallest;
        run.newDrives.push_back(drive);
    }
    if (leftOut)
        m_printer.print_ln("\n\nWarning: Only those drives which were in an OK state and either\nunassigned or previously "
                           "designated as a spare were added\nto the array.\n",
                           0);
}

// Errors come in two kinds. Drive mixing and a drive not offered set run.stop and leave the loop
// at once; the others set deferred, so the remaining words are still checked and each gets its own
// message. Drives accepted before an error stay in run.newDrives, so a caller must look at
// run.stop before using them.
void StorageCLI::spareNamedDrives(SpareRun& run, const std::vector<std::string>& words) {
    bool deferred = false;
    unsigned int count = 0;
    std::string tooSmall;
    for (const std::string& word : words) {
        // Empty pieces are not counted: "a,,b" gives a count of 2, while "," gives 0 and ends in
        // the error for no valid drives.
        if (word.empty())
            continue;
        ++count;
        const std::vector<std::string> parts = CLI_HELPERS::cli_split(word, true, ':');
        const DevicePtr drive = CMFacade::findDrive(run.controller, parts, false);
        // A '*' in the last part softens two checks: an ineligible drive is skipped without a
        // message, and one that is too small goes into a shared warning. Neither sets deferred.
        const bool tagged = !parts.empty() && parts.back().find('*') != std::string::npos;
        const std::string name = StorageUTILS::driveName(parts);
        // A drive that was not found passes this test and is dealt with by the checks below.
        if (drive.get() && !CMFacade::isDriveArrayType(drive, run.array)) {
            CError::logError(m_printer, "Could not add drive " + CError::typed(name) + " due to drive mixing.", "", 1);
            m_printer.print_ln(run.options, 0);
            run.stop = true;
        }
        // Applies only when there is a spare type node. A drive that was not found fails here too,
        // since offeredBy refuses null; without the node it falls through to the eligibility check
        // instead.
        if (run.spareTypeNode.get() && !run.stop &&
            !offeredBy(ArrayCommand::capabilityClass(run.spareTypeNode, kUniqueId), drive)) {
            CError::logError(m_printer, "Invalid parameters. " + CError::typed(name), "", 1);
            m_printer.print_ln(run.options, 0);
            run.stop = true;
        }
        if (run.stop)
            break;
        // The null test has to come first, because the status and type helpers dereference the
        // drive.
        const bool eligible = drive.get() &&
                              (statusIs(drive, "ATTR_VALUE_STATUS_OK") || statusIs(drive, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE")) &&
                              typeIsSpareable(drive);
        if (!eligible) {
            if (!tagged) {
                CError::logError(m_printer,
                                 "Drive " + CError::typed(name) +
                                     " can not be added to the array as a spare. This drive is not an existing spare, is "
                                     "not an unassigned drive or is in a state that is preventing the operation from "
                                     "completing. Use the \"show\" command to check the status of the drive you are "
                                     "attempting to use.",
                                 "", 1);
                deferred = true;
            }
            continue;
        }
        const double size = ArrayCommand::sizeMB(drive);
        // With run.smallest at 1000, a drive of 900 is collected for the warning if tagged and is
        // an error if not; 1000 is accepted, and 1200 is accepted and sets largerSpare.
        if (size < run.smallest && tagged) {
            tooSmall += " " + name;
        } else if (size < run.smallest) {
            CError::logError(m_printer, "Drive " + CError::typed(name) + kTooSmall, "", 1);
            deferred = true;
        } else {
            run.newDrives.push_back(drive);
            run.largerSpare = run.largerSpare || size > run.smallest;
        }
        std::string answer;
        // Declining does not take the drive back out of newDrives; it stops the whole run once the
        // loop has ended.
        if (drive->hasAttributeAndIsTrue("ATTR_NAME_DRIVE_FEATURE_SED") && !run.forced &&
            !CLI_HELPERS::userResponse(DriveCheckMessages::kSedQuestion, false, true, answer))
            deferred = true;
    }
    if (!tooSmall.empty())
        m_printer.print(CFormatter().format(std::string("Warning: The following drive(s)") + kTooSmall + "\n" + tooSmall + "\n", "", 79), 0);
    // A count of zero means that no word was looked at. Tagged words that were all skipped still
    // count, so the run can go on with newDrives empty.
    if (count == 0) {
        CError::logError(m_printer, "Invalid parameters. No valid drives specified.", "", 1);
        run.stop = true;
    } else if (deferred) {
        run.stop = true;
    }
}
