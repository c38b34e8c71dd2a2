// The add command: data drives added to an array through its expand
// operation, with the drive, drive-type and expansion-type listings.

#include <limits>
#include <string>
#include <vector>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/language/CRangeExpander.h"
#include "cli/helpers/DriveCheckMessages.h"
#include "cli/strings/SizeConvert.h"
#include "cli/commands/StorageCLI.h"
#include "common/StringSplit.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kExpand[] = "OPERATION_WRITE_EXPAND_ARRAY";
const char kExpandType[] = "ATTR_NAME_EXPAND_TYPE";
const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kPredictive[] = "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE";
const char kStripSizeExceeded[] = "ATTR_VALUE_OPERATION_FAILURE_REASON_MAX_STRIP_SIZE_EXCEEDED";
const char kPredictiveQuestion[] =
    " You have selected at least one physical drive which is in a predictive failure state. Using a drive that is in this "
    "state is not recommended as it may increase the chance of array failure and lead to potential data loss. Continue? (y/n)";

// Maps the word typed for "modifyparitygroups" to the expansion type set on the operation. "no"
// and "default" share one value. "?" maps to itself, so a query stays distinct from an unknown
// word, which expandType turns into an empty string.
const char* const kExpandTypes[][2] = {
    {"yes", "ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS"},
    {"no", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"},
    {"default", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"},
    {"?", "?"},
};

// The RAID count rules: levels, the question and the count it asks for.
const char* const kMirrorLevels[] = {"ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10"};
// These levels share no entry with kMirrorLevels, so one logical drive can raise either the mirror
// or the triple flag in addDrives, not both.
const char* const kTripleLevels[] = {"ATTR_VALUE_RAID_1ZUR", "ATTR_VALUE_RAID_1TRIPLE", "ATTR_VALUE_RAID_10ZUR",
                                     "ATTR_VALUE_RAID_10TRIPLE"};

// The match is exact and case-sensitive. An empty result means the word is unknown, and addDrives
// then reports it and lists the offered types.
std::string expandType(const std::string& typed) {
    for (const auto& row : kExpandTypes)
        if (typed == row[0])
            return row[1];
    return "";
}

// The array is taken by reference so that its length K is deduced; a level added to a table is
// covered without a count to maintain.
template <std::size_t K>
bool among(const std::string& text, const char* const (&texts)[K]) {
    for (const char* t : texts)
        if (text == t)
            return true;
    return false;
}

bool yes(const std::string& question) {
    std::string answer;
    return CLI_HELPERS::userResponse(question, false, true, answer);
}

// Adds one drive as an argument under the unique-id name; the callers run it once per accepted
// drive. The arguments stay on the operation until ExecuteAddCommand clears them, so a refusal
// halfway through a list needs no undo here.
void setDrive(Core::DeviceOperation& op, const DevicePtr& drive) {
    op.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(kUniqueId, Core::AttributeValue(drive->getValueFor(kUniqueId)))));
}

} // namespace

// Works in three stages: take the parameters and answer what needs no operation, let addDrives
// fill the expand operation with arguments, then perform it. The operation runs only when
// addDrives returns true. Errors found early mostly set the stop flag instead of returning, so
// that a drive-type query in the same line is still answered.
void StorageCLI::ExecuteAddCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    // Taken out before the branch below because both the spare command and the expansion need it.
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    // The decision is made on the raw second command word, which may carry its value, as in
    // "spares=1:1:3". It comes before the other parameters are popped, so they are still in the
    // list when the spare command runs.
    if (m_commandWords.size() > 1 && m_commandWords[1].find("spares") != std::string::npos) {
        ExecuteAddSpareCommand(false, forced);
        return;
    }
    // A missing keyword and a typed "default" give the same value here, so the check for an empty
    // request further down treats both as no choice of expansion type.
    std::string parity = CLI_HELPERS::popValue(parameters, "modifyparitygroups", "default");
    std::string drives = CLI_HELPERS::popValue(parameters, "drives", "");
    std::string driveType = CLI_HELPERS::popValue(parameters, "drivetype", "");
    m_facade.IsValidDriveType(driveType);
    // Must follow the pops above: a keyword this command knows but has not yet taken out would
    // still be in the list and count as extraneous.
    bool stop = m_storUtils->isExtraneousParams();
    CRangeExpander::DualPaths names;
    // Expansion rewrites the typed list into single drive names before anything compares it. The
    // error code is then tested as a whole, so an error recorded by an earlier step also ends the
    // command here.
    drives = CRangeExpander::expandDriveNumbers(drives, names, m_printer, true);
    if (CError::errorCode() != 0)
        return;
    const DevicePtr first = m_storUtils->m_targetList.empty() ? DevicePtr() : m_storUtils->m_targetList[0].first;
    if (!first.get() || (!CMFacade::isTargetType(first, "ATTR_VALUE_TYPE_LOGICAL_DRIVE") && !CMFacade::isTargetType(first, "ATTR_VALUE_TYPE_ARRAY"))) {
        CError::logError(m_printer, "The specified target must be either an array or logical drive.", "", 1);
        stop = true;
    }
    // A refused target still answers the drive-type query below.
    const DevicePtr array = first.get() ? CMFacade::array(first) : DevicePtr();
    // Array and controller can be null when no target was selected. The stop flag is set in that
    // case, so the return below comes before either is dereferenced.
    const DevicePtr controller = first.get() ? CMFacade::controller(first) : DevicePtr();
    if (!stop && m_storUtils->m_targetList.size() > 1) {
        CError::logError(m_printer, "You cannot add drives to more than one logicaldrive or array.", "", 1);
        // With neither drives nor an expansion type there is nothing to change. "add
        // modifyparitygroups=default" alone ends here as well.
        stop = true;
    } else if (!stop && drives.empty() && parity == "default") {
        CError::logError(m_printer, "Expecting \"<target> add [param[=value]]\"", "", 1);
        stop = true;
    }
    // The answer is the interface of the array itself, since added drives have to fit it. This
    // runs even when stop is already set; without an array an empty interface is looked up.
    if (driveType == "?") {
        m_printer.print_ln("\nAvailable options are:\n   " +
                           CMFacade::interfaceKeyword(array.get() ? array->getValueFor("ATTR_NAME_INTERFACE") : std::string()));
        stop = true;
    }
    // With both queries in one line the drive listing wins: the expansion type falls back to
    // "default", so addDrives lists the drives offered for the original type instead of the types.
    if (drives == "?" && parity == "?")
        parity = "default";
    if (stop)
        return;
    if (!array->hasOperation(kExpand)) {
        CError::logOperationError(m_printer, array, kExpand);
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> op = array->getOperation(kExpand);
    // May be null when the operation offers no expansion types; addDrives tests for that before
    // using it.
    const CapabilityPtr typeClass = ArrayCommand::capabilityClass(op->getCapabilityPtr(array), kExpandType);
    if (addDrives(array, controller, op, typeClass, parity, drives, driveType, forced)) {
        const Core::OperationReturn result = array->perform(op);
        // The strip size failure is shown through its display name. Any other result, success
        // included, goes to the common result reporting.
        if (!result && result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON") == kStripSizeExceeded)
            CError::logError(m_printer, CLIStringMapper::getDisplayName(kStripSizeExceeded, ""), "", 1);
        else
            m_facade.opErrMsg(result);
    }
    // Arguments of an expansion not performed never ride on a later one.
    op->ClearArgumentList();
}

// Returns true only when the operation carries its drives and its expansion type and may be
// performed. False covers listings, reported errors and questions answered no alike; the caller
// does not tell them apart and just clears the arguments. The order is drive choice, size
// question, count rules, expansion type, and last the number of drives added.
bool StorageCLI::addDrives(DevicePtr array, DevicePtr controller, Common::shared_ptr<Core::DeviceOperation> op,
                           CapabilityPtr typeClass, const std::string& parity, const std::string& drives,
                           const std::string& driveType, bool forced) {
    unsigned int existing = 0;
    // Starts at the largest double so the first data drive replaces it. If the array has no data
    // drives it stays there, and no candidate is large enough to be added.
    double smallest = std::numeric_limits<double>::max();
    std::string sizeList;
    if (array->hasAssociation("ASSOCIATION_DATA_DRIVE")) {
        Common::shared_ptr<Core::DeviceAssociation> data = array->getAssociation("ASSOCIATION_DATA_DRIVE");
        for (Core::DeviceList::iterator d = data->beginDevice(); data.get() && d != data->endDevice(); ++d) {
            ++existing;
            // The strict comparison keeps the first of several equally small drives. With sizes
            // 600, 300 and 300 the list holds just the second drive's name and a comma, ready for
            // the typed drives to be appended for the size comparison.
            if (ArrayCommand::sizeMB(*d) < smallest) {
                smallest = ArrayCommand::sizeMB(*d);
                sizeList = CMFacade::getPDNameFromUID(controller, (*d)->getValueFor(kUniqueId)) + ",";
            }
        }
    }
    unsigned int added = 0;
    bool stop = false;
    // A listing prints the offered drives, then the count limits of the same expansion type, and
    // ends the command. If no drives are offered, control falls through to the checks below with
    // nothing added.
    if (drives == "?") {
        const CapabilityPtr listed = typeClass.get() ? m_facade.hasCapOption2(typeClass, kExpandType, CMFacade::toConfigMod(kExpandType, parity)) : CapabilityPtr();
        if (listed.get() && listed->size() != 0) {
            m_printer.print_ln(m_facade.capOptions(*listed->beginChild(), kUniqueId, array, "", "", true));
            const CapabilityPtr option = m_facade.hasCapOption2(typeClass, kExpandType, expandType(parity));
            const CapabilityPtr driveClass = option.get() ? ArrayCommand::capabilityClass(option, kUniqueId) : CapabilityPtr();
            if (driveClass.get())
                m_printer.print_ln("Select " + driveClass->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM") + " drives maximum, " +
                                   driveClass->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM") + " minimum, in increments of " +
                                   driveClass->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT") + ".\n");
            return false;
        }
    } else if (drives == "all" || drives == "allunassigned") {
        // Both words select the same set: unassigned physical drives below the controller with the
        // array's interface. The drive type typed by the user is not consulted in this branch.
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_PHYSICAL_DRIVE")));
        finder.AddAttribute(Core::Attribute("ATTR_NAME_DRIVE_TYPE", Core::AttributeValue("ATTR_VALUE_DRIVE_TYPE_UNASSIGNED")));
        finder.AddAttribute(Core::Attribute("ATTR_NAME_INTERFACE", Core::AttributeValue(array->getValueFor("ATTR_NAME_INTERFACE"))));
        Core::DeviceList found;
        finder.find(found, Core::DeviceFinder::DOWN);
        bool predictive = false;
        for (const DevicePtr& pd : found) {
            // Drives smaller than the array's smallest data drive are passed over silently here,
            // whereas one named by the user is refused with an error.
            if (ArrayCommand::sizeMB(pd) >= smallest) {
                setDrive(*op, pd);
                ++added;
            }
            predictive = predictive || pd->getValueFor("ATTR_NAME_STATUS") == kPredictive;
        }
        // The drives are already set on the operation at this point; after a no, the caller's
        // clearing removes them.
        if (!forced && predictive && !yes(kPredictiveQuestion)) {
            CError::logError(m_printer, "Array not expanded.", "", 1);
            return false;
        }
    } else if (!drives.empty()) {
        stop = !addListedDrives(array, controller, op, drives, driveType, smallest, forced, added);
    }
    sizeList += drives;
    // The smallest existing drive leads the list, so new drives are compared with the array and
    // not just with one another. For example "1:1:2," and "1:1:5,1:1:6" become one list of three.
    // The cast relies on the caller passing a non-const string, as ExecuteAddCommand does with its
    // local.
    if (!stop && !forced && m_storUtils->isSizeMismatch(controller, sizeList, const_cast<std::string&>(driveType)) &&
        !yes("To avoid wasting drive capacity, select physical drives that are the same size for the new array. Continue (y/n)?"))
        return false;
    if (stop)
        return false;
    bool mirror = false;
    bool triple = false;
    Core::DeviceFinder finder(array);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_LOGICAL_DRIVE")));
    Core::DeviceList logicalDrives;
    finder.find(logicalDrives, Core::DeviceFinder::DOWN);
    // Both flags can end up set when the array holds logical drives of both kinds, which is the
    // case that asks for multiples of 6 in raidCountAccepted.
    for (const DevicePtr& ld : logicalDrives) {
        const std::string raid = ld->getValueFor("ATTR_NAME_RAID");
        mirror = mirror || among(raid, kMirrorLevels);
        triple = triple || (!among(raid, kMirrorLevels) && among(raid, kTripleLevels));
    }
    // Three outcomes matter below: a real type for "yes", "no" and "default", the "?" itself, and
    // an empty string for an unknown word. The last skips the option lookup, so the count check is
    // skipped too.
    const std::string type = expandType(parity);
    const CapabilityPtr option = typeClass.get() && !type.empty() ? m_facade.hasCapOption2(typeClass, kExpandType, type) : CapabilityPtr();
    const CapabilityPtr driveClass = option.get() ? ArrayCommand::capabilityClass(option, kUniqueId) : CapabilityPtr();
    // An offered type that names no class of drives cannot be checked or filled, so the command
    // ends without a message.
    if (option.get() && !driveClass.get())
        return false;
    if (driveClass.get()) {
        const unsigned int minimum = ArrayCommand::cardinality(driveClass, "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM");
        const unsigned int maximum = ArrayCommand::cardinality(driveClass, "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM");
        const unsigned int increment = ArrayCommand::cardinality(driveClass, "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT");
        // The limits describe the array after the expansion, so existing and new drives are
        // summed. With 4 existing drives, 3 added and an increment of 2, the total of 7 leaves a
        // remainder of 1 and is refused.
        const unsigned int total = existing + added;
        // A missing or zero increment counts as 1.
        if (total < minimum || total % (increment == 0 ? 1 : increment) != 0) {
            const std::string chosen = "You have selected " + Conversion::toString(total) +
                                       " physical drive(s). In order to expand this array, you must select ";
            // Equal limits leave a single valid count, so the text says "exactly" instead of
            // giving a range and a multiple.
            CError::logError(m_printer,
                             minimum == maximum ? chosen + "exactly " + Conversion::toString(minimum) + " physical drives."
                                                : chosen + "at least " + Conversion::toString(minimum) + " and at most " +
                                                      Conversion::toString(maximum) + " physical drives in multiples of " +
                                                      Conversion::toString(increment) + ".",
                             "", 1);
            return false;
        }
    }
    // This rule looks at the added drives alone, unlike the total checked above. The forced flag
    // skips this question, but not the count limits.
    if (!forced && !raidCountAccepted(mirror, triple, added))
        return false;
    if (!forced && CLI_HELPERS::isSEDSelectedIn(array) &&
        !yes(DriveCheckMessages::kSedQuestion))
        return false;
    // Catches an unknown word, a type the operation does not offer, and the query. "maybe" maps to
    // an empty type and gives an error plus the listing, as does "yes" when that type is not
    // offered; "?" gives the listing alone when the type class exists.
    if (type.empty() || !typeClass.get() || type == "?" || !option.get()) {
        // Only the query on offered types is a listing alone.
        if (type != "?" || !typeClass.get())
            CError::logError(m_printer, CMFacade::capError(array, kExpandType, CError::typed(parity)), "", 1);
        m_printer.print_ln(m_facade.capOptions(typeClass, kExpandType, DevicePtr(), "", "", false));
        return false;
    }
    // Set once the type is known to be offered; the drives were set earlier, during their
    // selection.
    op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                    Core::DeviceOperation::NamedValue(kExpandType, Core::AttributeValue(type))));
    // Past the two checks above an option exists and has its drive class, so the fallback of 0 is
    // not reached.
    const unsigned int maximum = driveClass.get() ? ArrayCommand::cardinality(driveClass, "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM") : 0;
    // Reached when a valid expansion type was given without drives, when "all" found none large
    // enough, or when wildcards and the drive type filter left nothing of a typed list.
    if (added == 0) {
        CError::logError(m_printer, "There are no unassigned physical drives of the desired size currently available for array expansion.", "", 1);
        return false;
    }
    if (added > maximum) {
        CError::logError(m_printer,
                         "The maximum allowed number of physical drives for this array is " + Conversion::toString(maximum) +
                             " due to a controller hardware limitation.",
                         "", 1);
        return false;
    }
    return true;
}

// RAID 1(+0) grows in pairs and Triple in threes, so an array holding both needs multiples of 6.
// Adding 4 drives passes for mirrors alone but raises the question when Triple drives are present.
// Zero added drives pass every rule. Returns true when no rule is broken, otherwise the user's
// answer.
bool StorageCLI::raidCountAccepted(bool mirror, bool triple, unsigned int added) {
    if (mirror && triple && added % 6 != 0)
        return yes("The number of physical drives must be a multiple of 3 and an even number because this array contains both "
                   "RAID 1(+0) and RAID 1(+0) Triple logical drives. However, you can migrate all RAID 1(+0) Triple logical "
                   "drives on this array to the highest available fault tolerance. Would you like to migrate all RAID 1(+0) "
                   "Triple logical drives to the highest available fault tolerance? (y/n) ");
    if (mirror && !triple && added % 2 != 0)
        return yes("An even number of physical drives is required for this array because it has one or more logical drives "
                   "with a fault tolerance of RAID 1(+0). However, you can migrate all RAID 1(+0) logical drives on this array "
                   "to the highest available fault tolerance. Would you like to migrate all RAID 1(+0) logical drives to the "
                   "highest available fault tolerance? (y/n) ");
    if (triple && !mirror && added % 3 != 0)
        return yes("The number of physical drives must be a multiple of 3 for this array because it has one or more logical "
                   "drives with a fault tolerance of RAID 1(+0) Triple. However, you can migrate all RAID 1(+0) Triple logical "
                   "drives on this array to the highest available fault tolerance. Would you like to migrate all RAID 1(+0) "
                   "Triple logical drives to the highest available fault tolerance? (y/n) ");
    return true;
}

// Checks the typed drives one by one and sets each accepted one on the operation at once, raising
// added in step. The first refused drive ends the run with false, leaving earlier drives set for
// ExecuteAddCommand to clear. Questions about the selection as a whole wait until the loop has
// finished.
bool StorageCLI::addListedDrives(DevicePtr array, DevicePtr controller, Common::shared_ptr<Core::DeviceOperation> op,
                                 const std::string& drives, const std::string& driveType, double smallest, bool forced,
                                 unsigned int& added) {
    std::vector<std::string> chosen;
    bool exposed = false;
    bool predictive = false;
    // Both the support and the enabled setting are needed. When they hold, a drive in predictive
    // failure is an error that even the forced flag does not override; otherwise it leads to a
    // question after the loop.
    const bool predictiveRefused =
        controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE") &&
        controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    for (const std::string& token : VEKCOMMON::split(drives, ",")) {
        // Empty pieces come from doubled or trailing commas, as in "1:1:5,,1:1:6", and are no
        // error.
        if (token.empty())
            continue;
        const std::vector<std::string> pieces = CLI_HELPERS::cli_split(token, true, ':');
        const DevicePtr drive = CMFacade::findDrive(controller, pieces, false);
        if (!drive.get()) {
            // A word still holding a wildcard in its last part, such as "1:1:*", names no single
            // drive and is skipped; any other name not found is an error.
            if (!pieces.empty() && pieces.back().find('*') != std::string::npos)
                continue;
            CError::logError(m_printer, "Invalid drive specified: " + CError::typed(token), "", 1);
            return false;
        }
        // The drive type acts as a filter on the list: drives of another interface are dropped
        // without a message and do not count as added.
        if (!driveType.empty() && drive->getValueFor("ATTR_NAME_INTERFACE") != CMFacade::toConfigMod("ATTR_NAME_INTERFACE", driveType))
            continue;
        const std::string name = StorageUTILS::driveName(pieces);
        // Holds the first reason that applies, tested from drive mixing through RAID support to
        // size. A non-empty text is also the mark that the drive is refused.
        std::string refusal;
        if (!CMFacade::isDriveArrayType(drive, array))
            refusal = "Could not add drive " + CError::typed(name) +
                      " due to drive mixing. To move an array to a different drive type, the number of drives specified for the "
                      "new array must be the same as the existing array.";
        else if (drive->getValueFor("ATTR_NAME_DRIVE_TYPE") == "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID")
            refusal = "One or more of the drives specified is not supported for RAID configuration. Invalid drive: " +
                      CMFacade::pdName(drive, 0, true);
        else if (ArrayCommand::sizeMB(drive) < smallest)
            refusal = "Drive " + CError::typed(name) +
                      " can not be added to the array. Make sure that the size of each drive specified is greater than or equal "
                      "to the smallest physical drive on the array.";
        if (!refusal.empty())
            CError::logError(m_printer, refusal, "", 1);
        const bool failing = drive->getValueFor("ATTR_NAME_STATUS") == kPredictive;
        // Tested apart from the reasons above, so a drive can get two messages, for instance too
        // small and failing. The word stored in refusal is just the mark and is not printed.
        if (predictiveRefused && failing) {
            CError::logError(m_printer, "Drive " + CError::typed(name) + " can not be added to the array because it is in predictive failure.", "", 1);
            refusal = "failing";
        }
        predictive = predictive || failing;
        if (!refusal.empty())
            return false;
        // A boot target is asked about at once, by name, while drives merely visible to the
        // operating system share one question after the loop. With forced neither is asked.
        if (!forced && drive->hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE")) {
            exposed = true;
            if (drive->hasAttributeAndIs("ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE") &&
                !yes(CMFacade::deviceName(drive, 0) +
                     " This drive is visible to the OS and has been set as a boot target. This may result in data might be lost. "
                     "Continue? (y/n)"))
                return false;
        }
        // Comes after the unsupported-drive test, which has its own message; what is left here is
        // mainly drives already in use.
        if (drive->getValueFor("ATTR_NAME_DRIVE_TYPE") != "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") {
            CError::logError(m_printer, "Drive " + CError::typed(name) + "  could not be added to the array because it is not an existing unassigned drive.", "", 1);
            return false;
        }
        const std::string id = drive->getValueFor(kUniqueId);
        bool duplicate = false;
        // Comparing unique ids instead of the typed text also catches one drive written in two
        // ways. The id is stored after the search, so it does not match itself.
        for (const std::string& c : chosen)
            duplicate = duplicate || c == id;
        chosen.push_back(id);
        if (duplicate) {
            CError::logError(m_printer, "Duplicate PD specified: " + CMFacade::pdName(drive, 0, false), "", 1);
            return false;
        }
        // The last gate is the operation's own offer for this array: a drive can pass the checks
        // above and still not be offered.
        if (!m_facade.hasPDCapOption(array, op, id)) {
            CError::logError(m_printer, "Invalid drive specified: " + CError::typed(name), "", 1);
            return false;
        }
        setDrive(*op, drive);
        ++added;
    }
    // Forced skips the questions only; every refusal inside the loop has already been applied.
    if (forced)
        return true;
    if (exposed && !yes("One or more selected drives are currently exposed to the OS. This action will cause the physical drive(s) "
                        "to be removed from the operating system. Continue? (y/n)"))
        return false;
    // A no here is reported as an error, while a no to the question about exposed drives ends the
    // command without a message.
    if (predictive && !yes(kPredictiveQuestion)) {
        CError::logError(m_printer, "Array not expanded.", "", 1);
        return false;
    }
    return true;
}
