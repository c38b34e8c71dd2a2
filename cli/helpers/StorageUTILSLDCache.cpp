// "create type=ldcache": the parameters, the target rules, the caching
// array (targeted, reused by its drives or made from them) and the data
// logical drive it is to accelerate.

#include "cli/helpers/LDCacheCreation.h"

#include "cli/helpers/ArgumentsCleared.h"
#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/helpers/DriveOffer.h"
#include "cli/facade/FacadeNames.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"

using namespace LDCacheNames;
namespace N = FacadeNames;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char kCacheArrayExists[] =
    "A Cache Array already exists. A new Cache LUN may be created on the existing Cache Array.";
const char kArrayTargetDrives[] =
    "If you target an array when creating a logical drive, you cannot specify any physical drive parameters. This "
    "is because the logical drive will be created using the physical drives contained in the array.";
const char kArrayTargetDriveType[] =
    "If you target an array when creating a logical drive, you cannot specify the drive type parameters. This is "
    "because the logical drive will be created using the physical drives contained in the array.";

// Gives the first array whose type attribute is the cache value, or a null pointer when there is
// none. ldCacheEntry and ldCacheCreateArray store the result as it is, so the later steps read
// null as "no caching array".
DevicePtr firstCachingArray(const Core::DeviceList& arrays) {
    for (const DevicePtr& array : arrays)
        if (array->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE))
            return array;
    return DevicePtr();
}

void setArgument(const CMFacade::OperationPtr& operation, const std::string& name, const std::string& value) {
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

} // namespace

// Logs the message with code 1 and raises the stop flag, but does not leave the caller. The
// calling step must return or test c.stop afterwards, and CreateLDCache turns the flag into its
// own result.
void StorageUTILS::ldCacheReport(LDCache& c, const std::string& message) {
    CError::logError(m_printer, message, "", 1);
    c.stop = true;
}

// Deletes the caching array only while it has no children, which is the state of an array made
// earlier in the same run that has not received a caching volume. A null pointer or an array with
// at least one child is left as it is.
void StorageUTILS::ldCacheDropEmptyArray(LDCache& c) {
    if (!c.cachingArray || c.cachingArray->beginChild() != c.cachingArray->endChild())
        return;
    m_facade.DeleteArray(c.cachingArray);
}

// Moves the parameters into an LDCache and runs the steps as a short-circuit chain. ldCacheEntry
// checks the target, ldCacheDrivesPath finds or makes the array unless one was targeted,
// ldCacheDataDrive picks the logical drive, and ldCacheCommit runs only if those steps returned
// true. The order is fixed because a step reads fields that an earlier one filled in.
bool StorageUTILS::CreateLDCache() {
    LDCache c;
    CLI_HELPERS::ParameterList& p = m_paramList;
    c.forced = CLI_HELPERS::popUnsettable(p, "forced");
    c.size = CLI_HELPERS::popValue(p, "size", "default");
    c.drives = CLI_HELPERS::popValue(p, "drives", "");
    c.driveType = CLI_HELPERS::popValue(p, "drivetype", "");
    c.dataLD = CLI_HELPERS::popValue(p, "datald", "");
    c.raid = CLI_HELPERS::popValue(p, "raid", "default");
    c.writePolicy = CLI_HELPERS::popValue(p, "writepolicy", "default");
    c.lineSize = CLI_HELPERS::popValue(p, "cachelinesize", "default");
    // A number such as "3" and the question "?" go on, while "1a" is refused here. An empty value
    // also passes this test and is left to the comparison in ldCacheDataDrive.
    if (!c.dataLD.empty() && !isAllDigits(c.dataLD) && c.dataLD != "?")
        ldCacheReport(c, "Invalid parameters. \"datald=" + CError::typed(c.dataLD) + "\"");
    c.drives = CRangeExpander::expandDriveNumbers(c.drives, c.driveNames, m_printer, true);
    // The steps below read m_targetList[0] without checking it, so an empty target list has to end
    // the command here.
    if (CError::errorCode() != 0 || m_targetList.empty())
        return false;
    if (ldCacheEntry(c) && (c.cachingArray || ldCacheDrivesPath(c)) && ldCacheDataDrive(c))
        ldCacheCommit(c);
    // Only the stop flag decides the result. A step that returns false with the flag clear ends
    // the work, yet the command still returns true.
    return !c.stop;
}

// Settles which kind of target was given. A targeted array becomes c.cachingArray at once, which
// makes CreateLDCache skip the drives path, while a controller target needs a drive list.
bool StorageUTILS::ldCacheEntry(LDCache& c) {
    const DevicePtr target = m_targetList[0].first;
    extraneousCheck(c.stop);
    const bool arrayTargeted = CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY);
    if (!c.stop && !arrayTargeted && !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        ldCacheReport(c, "The specified target must either be a controller or an array.");
    const bool drivesGiven = !c.drives.empty();
    if (!c.stop) {
        // An array brings its own physical drives, so drive parameters contradict it. The tests
        // form one chain: with both a drive list and a drive type only the first message appears,
        // and the question about existing data is reached only when neither conflict applies.
        if (drivesGiven && arrayTargeted)
            ldCacheReport(c, kArrayTargetDrives);
        else if (!c.driveType.empty() && arrayTargeted)
            ldCacheReport(c, kArrayTargetDriveType);
        else if (CLI_HELPERS::isInvalidConfiguration(m_printer, target, true))
            forcedCheck(c.stop, c.forced,
                        "Any previously existing data on the logical drive may not be valid or recoverable. "
                        "Continue? (y/n) ");
    }
    if (arrayTargeted)
        c.cachingArray = target;
    else if (!drivesGiven)
        ldCacheReport(c, "If no drives are specified, you must specify the Cache Array as the target");
    // Looked up before an array can be created, so it describes the controller as the command
    // found it. ldCacheDrivesPath and ldCacheDataDrive compare against this; searching later would
    // make a newly created array look like an earlier one.
    c.existing = firstCachingArray(FindBelow(CMFacade::controller(target), N::ATTR_VALUE_TYPE_ARRAY));
    return !c.stop;
}

// Turns the given drives into a caching array on the targeted controller. If the controller offers
// the create operation a new array is made; otherwise the drives must belong to the caching array
// that already exists, which is then reused.
bool StorageUTILS::ldCacheDrivesPath(LDCache& c) {
    const DevicePtr controller = m_targetList[0].first;
    // The controller is brought up to date first, because the battery warning and the offered
    // operations read below depend on its current state.
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    controller->Refresh();
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING,
                                      AC::ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE))
        forcedCheck(c.stop, c.forced,
                    CLIStringMapper::getDisplayName(AC::ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE) +
                        " Continue? (y/n) ");
    std::string error;
    bool allUnassigned = false;
    bool skippable = false;
    const Core::DeviceList drives =
        m_facade.getPDList(controller, error, c.drives, "", allUnassigned, skippable, c.driveNames);
    if (!error.empty()) {
        ldCacheReport(c, error);
        return false;
    }
    // A refused battery question takes effect only here, after the drive list has been resolved,
    // so an error in the list is reported even then. Nothing has been created up to this point.
    if (c.stop)
        return false;
    if (controller->hasOperation(CAC::OPERATION_WRITE_CREATE_CACHING_ARRAY))
        return ldCacheCreateArray(c, controller, drives);
    if (!c.existing) {
        // Reported with the error code; the stop flag stays clear.
        CError::logOperationError(m_printer, controller, CAC::OPERATION_WRITE_CREATE_CACHING_ARRAY);
        return false;
    }
    // Without the create operation the drives serve to identify an array. Its number must equal
    // that of the existing caching array: drives from array A are refused when the caching array
    // is B, and drives from B select B for reuse.
    const DevicePtr array = m_facade.getArray(drives, error);
    if (!error.empty())
        ldCacheReport(c, "One or more of the drives specified is not allowed. Only a single caching array may exist "
                         "per controller.");
    else if (!array)
        ldCacheReport(c, "Invalid drive(s) specified.");
    else if (array->getValueFor(N::ATTR_NAME_ARRAY_NUMBER) != c.existing->getValueFor(N::ATTR_NAME_ARRAY_NUMBER))
        ldCacheReport(c, kCacheArrayExists);
    else
        c.cachingArray = c.existing;
    return !c.stop;
}

// Builds the create operation from the drives that qualify, performs it and then searches for the
// resulting array. Questions asked with "?" are answered before an argument is set, so a listing
// changes nothing on the controller.
bool StorageUTILS::ldCacheCreateArray(LDCache& c, const DevicePtr& controller, const Core::DeviceList& drives) {
    std::string driveType = CMFacade::toConfigMod(N::ATTR_NAME_INTERFACE, c.driveType);
    const CMFacade::OperationPtr operation = controller->getOperation(CAC::OPERATION_WRITE_CREATE_CACHING_ARRAY);
    const ArgumentsCleared cleared(operation);
    const DriveOffer offer(m_facade, controller, operation, driveType);
    // Both "?" tests run before the common return below, so asking for drives and drive type
    // together prints both listings.
    if (c.drives == "?") {
        m_printer.print_ln(offer.text, 0);
        c.stop = true;
    }
    if (driveType == "?") {
        std::string types = "\n\"drivetype\" Available options are:\n";
        const CMFacade::CapabilityPtr root = operation->getCapabilityPtr(controller);
        const CMFacade::CapabilityPtr driveClass = root ? Core::CapabilityFinder(root).find() : CMFacade::CapabilityPtr();
        if (driveClass)
            for (Core::Capability::ChildIterator node = driveClass->beginChild(); node != driveClass->endChild(); ++node)
                types += "   " + CMFacade::attrNameToKeyword(controller, (*node)->getValueFor(N::ATTR_NAME_INTERFACE)) + "\n";
        m_printer.print_ln(types, 0);
        c.stop = true;
    }
    if (c.stop)
        return false;

    // Tells a drive type chosen by the user from one taken from the first drive. A chosen type
    // works as a filter that skips unsuitable drives silently; an inferred one makes the first
    // unsuitable drive an error.
    bool typeGiven = true;
    unsigned int added = 0;
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end() && !c.stop; ++d) {
        const DevicePtr drive = *d;
        if (!drive) {
            ldCacheReport(c, "Invalid drive(s) specified");
            break;
        }
        const std::string uniqueId = drive->getValueFor(N::ATTR_NAME_UNIQUE_ID);
        const std::string interface = drive->getValueFor(N::ATTR_NAME_INTERFACE);
        const std::string name = CMFacade::pdName(drive, 0, true);
        if (driveType.empty()) {
            driveType = interface;
            typeGiven = false;
        }
        if (drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID)) {
            ldCacheReport(c, "One or more of the drives specified is not supported for RAID configuration. Invalid "
                             "drive: " + name);
            break;
        }
        // The operation has to offer this drive. With a chosen type the drive is passed over; with
        // an inferred type the report raises c.stop, and the loop condition ends the walk after
        // the continue.
        if (!m_facade.hasPDCapOption(controller, operation, uniqueId)) {
            if (!typeGiven)
                ldCacheReport(c, "Invalid drive specified: " + name);
            continue;
        }
        setArgument(operation, N::ATTR_NAME_INTERFACE, interface);
        // With two drives of different interfaces and no type given, the first sets the type and
        // the second is reported as mixing. If the type of the second was given instead, the first
        // is skipped and added ends at 1.
        if (interface == driveType) {
            setArgument(operation, N::ATTR_NAME_UNIQUE_ID, uniqueId);
            ++added;
        } else if (!typeGiven) {
            ldCacheReport(c, "Could not add drive " + name + " due to drive mixing.");
        }
    }
    if (c.stop)
        return false;
    // Reached with an empty drive list, or when a chosen type filtered out each drive without a
    // message. The operation must not be performed without a drive.
    if (added == 0) {
        ldCacheReport(c, "No valid drives specified.");
        return false;
    }
    const Core::OperationReturn result = controller->perform(operation);
    if (!result) {
        // A failed creation ends without a message, but not as done.
        CError::setErrorCode(1);
        c.stop = true;
        return false;
    }

    // The search has to follow the perform, since the new array can only be found once the
    // operation has run.
    const Core::DeviceList arrays = FindBelow(controller, N::ATTR_VALUE_TYPE_ARRAY);
    std::string error;
    bool allUnassigned = false;
    bool skippable = false;
    m_facade.getPDList(controller, error, c.drives, "", allUnassigned, skippable, c.driveNames);
    if (!error.empty()) {
        ldCacheReport(c, error);
        return false;
    }
    c.cachingArray = firstCachingArray(arrays);
    return static_cast<bool>(c.cachingArray);
}

// Matches "datald" against the volumes that the array's caching operation offers, then finds that
// device below the controller. A value that matches none, "?" included, ends with a listing of the
// offered numbers.
bool StorageUTILS::ldCacheDataDrive(LDCache& c) {
    // Catches a targeted array that is not the controller's existing caching array. After a
    // creation on a controller that had none, c.existing is still null and the test is passed
    // over.
    if (c.existing &&
        c.existing->getValueFor(N::ATTR_NAME_UNIQUE_ID) != c.cachingArray->getValueFor(N::ATTR_NAME_UNIQUE_ID)) {
        ldCacheReport(c, kCacheArrayExists);
        return false;
    }
    const DevicePtr controller = CMFacade::controller(c.cachingArray);
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    if (!c.cachingArray->hasOperation(CA::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE)) {
        CError::logOperationError(m_printer, c.cachingArray, CA::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE);
        c.stop = true;
        return false;
    }
    const CMFacade::OperationPtr operation = c.cachingArray->getOperation(CA::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE);
    const CMFacade::CapabilityPtr root = operation->getCapabilityPtr(c.cachingArray);
    CMFacade::CapabilityPtr volumes;
    // The candidates are the children of the class whose attribute name is the primary volume to
    // cache. Without a root or such a class the pointer stays null, nothing matches, and the
    // listing consists of its heading alone.
    if (root) {
        Core::CapabilityFinder finder(root);
        finder.Add(Common::pair<std::string, Core::AttributeValue>(CAP::ATTR_NAME_ATTRIBUTE_NAME,
                                                                   Core::AttributeValue(std::string(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE))));
        volumes = finder.find();
    }
    std::string listing = "\nAvailable options are:";
    std::string chosen;
    bool matched = false;
    if (volumes)
        for (Core::Capability::ChildIterator v = volumes->beginChild(); v != volumes->endChild(); ++v) {
            const std::string uniqueId = (*v)->getValueFor(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
            const std::string number = CMFacade::getLDNumberFromUID(
                c.cachingArray, CLIStringMapper::getDisplayValue(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE, uniqueId, ""));
            listing += "\n   " + number;
            // The comparison is between texts, so "01" and "1" differ. The unique ID is kept
            // rather than the number, because the device search below works by unique ID.
            if (number == c.dataLD) {
                chosen = uniqueId;
                matched = true;
            }
        }
    if (matched) {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
            N::ATTR_NAME_TYPE, Core::AttributeValue(std::string(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE))));
        finder.AddAttribute(
            Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(chosen)));
        c.dataDrive = finder.find(Core::DeviceFinder::DOWN);
        if (!c.dataDrive)
            ldCacheReport(c, "No valid drives specified.");
        return !c.stop;
    }
    if (c.dataLD != "?")
        ldCacheReport(c, "Invalid parameters. \"datald\"");
    m_printer.print_ln(listing, 0);
    c.stop = true;
    // The array may have been made moments ago by ldCacheCreateArray, and without a data drive it
    // would remain on the controller with nothing on it.
    ldCacheDropEmptyArray(c);
    return false;
}
