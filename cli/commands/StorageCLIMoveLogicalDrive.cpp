// The modify command's move keywords and the move of a logical drive into
// an existing array or onto new drives, with its "?" listings.

#include <string>
#include <vector>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/language/CRangeExpander.h"
#include "cli/show/CShowOp.h"
#include "cli/helpers/DriveCheckMessages.h"
#include "cli/commands/StorageCLI.h"
#include "cli/language/TargetFilter.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kMove[] = "OPERATION_WRITE_MOVE_LOGICAL_DRIVE";
const char kExisting[] = "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY";
const char kNewArray[] = "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY";
const char kMoveType[] = "ATTR_NAME_MOVE_TYPE";
const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kInterface[] = "ATTR_NAME_INTERFACE";
const char kAnyType[] = "ATTR_NAME_DEFAULT_VALUE";
const char kType[] = "ATTR_NAME_TYPE";
const char kLabel[] = "ATTR_NAME_ARRAY_LABEL";
const char kNoOptions[] = "There are no options currently available.";
const char kHeading[] = "Available options are:";
const char kEitherForm[] =
    "Either an existing array must be specified using the 'newarray=' option, or a list of unassigned physical drive "
    "must be specified using the 'drives=' option.";
const char kNoDisks[] = "Cannot create Array - no physical disks specified";
const char kInvalidDrives[] = "Invalid physical drive(s) specified.";

bool yes(const std::string& question) {
    std::string answer;
    return CLI_HELPERS::userResponse(question, false, true, answer);
}

Core::DeviceList devicesOfType(const DevicePtr& root, const char* type) {
    Core::DeviceList found;
    if (!root.get())
        return found;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute(kType, Core::AttributeValue(type)));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// Both given or both missing, the way the move forms refuse them.
bool oneFormMissing(const std::string& newArray, const std::string& drives) { return newArray.empty() == drives.empty(); }

// The number of drives whose attribute reads as the first drive's; 1 when
// the first has none.
unsigned int matchingFirst(const Core::DeviceList& drives, const char* name) {
    if (!drives.front()->hasAttribute(name))
        return 1;
    const std::string first = drives.front()->getValueFor(name);
    unsigned int count = 0;
    for (const DevicePtr& d : drives)
        if (d->getValueFor(name) == first)
            ++count;
    return count;
}

} // namespace

void StorageCLI::ModifyMove(bool forced) {
    const DevicePtr first = m_storUtils->m_targetList[0].first;
    if (!CMFacade::isTargetType(first, "ATTR_VALUE_TYPE_LOGICAL_DRIVE")) {
        ExecuteMoveArrayCommand(false, forced, false);
        return;
    }
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string drives = CLI_HELPERS::popValue(parameters, "drives", "");
    const std::string newArray = CLI_HELPERS::popValue(parameters, "newarray", "");
    const std::string driveType = CLI_HELPERS::popValue(parameters, "drivetype", "");
    if (oneFormMissing(newArray, drives) && driveType != "?" && drives != "?") {
        CError::logError(m_printer, kEitherForm, "", 1);
        CError::logError(m_printer, kNoDisks, "", 1);
        return;
    }
    if (drives.empty() && driveType.empty()) {
        CError::logError(m_printer, kNoDisks, "", 1);
        return;
    }
    ExecuteLDMoveToArray(first, newArray, drives, driveType, forced);
}

void StorageCLI::ModifyNewArray(bool forced) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string newArray = CLI_HELPERS::popValue(parameters, "newarray", "current");
    const std::string drives = CLI_HELPERS::popValue(parameters, "drives", "");
    if (oneFormMissing(newArray, drives) && drives != "?") {
        CError::logError(m_printer, kEitherForm, "", 1);
        return;
    }
    ExecuteLDMoveToArray(m_storUtils->m_targetList[0].first, newArray, drives, "", forced);
}

bool StorageCLI::GetMoveLDCapability(DevicePtr device, const std::string& moveType, const std::string& interface, bool listing,
                                     std::vector<std::string>& values, int& count) {
    count = -1;
    if (!device->hasOperation(kMove))
        return false;
    const CapabilityPtr root = device->getOperation(kMove)->getCapabilityPtr(device);
    const CapabilityPtr types = ArrayCommand::capabilityClass(root, kMoveType);
    if (!types.get())
        return false;
    const std::string wanted = CMFacade::toConfigMod(kInterface, interface);
    for (Core::Capability::ChildIterator t = types->beginChild(); t != types->endChild(); ++t) {
        if ((*t)->getValueFor(kMoveType) != moveType)
            continue;
        for (Core::Capability::ChildIterator c = (*t)->beginChild(); c != (*t)->endChild(); ++c)
            for (Core::Capability::ChildIterator v = (*c)->beginChild(); v != (*c)->endChild(); ++v) {
                const CapabilityPtr& node = *v;
                if (moveType == kExisting) {
                    for (Core::AttributeSource::const_iterator a = node->beginAttribute(); a != node->endAttribute(); ++a)
                        values.push_back(a->second.text());
                } else if (listing) {
                    if (node->hasAttribute(kInterface))
                        values.push_back(node->getValueFor(kInterface));
                } else if (interface == kAnyType || node->getValueFor(kInterface) == wanted) {
                    ArrayCommand::offeredDrives(node, values, count);
                }
            }
    }
    return true;
}

void StorageCLI::ExecuteLDMoveToArray(DevicePtr drive, const std::string& newArray, const std::string& drivesValue,
                                      const std::string& driveType, bool forced) {
    bool stop = false;
    m_storUtils->targetCheck(stop, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "The specified target must be a logicaldrive.");
    if (oneFormMissing(newArray, drivesValue) && driveType != "?" && drivesValue != "?") {
        stop = true;
        CError::logError(m_printer, kEitherForm, "", 1);
    }
    std::string interface = driveType.empty() ? std::string(kAnyType) : driveType;
    const DevicePtr source = CMFacade::array(drive);
    const DevicePtr controller = CMFacade::controller(drive);
    const Core::DeviceList arrays = devicesOfType(controller, "ATTR_VALUE_TYPE_ARRAY");
    const std::string label = QTMCLI::upperCase(newArray);
    DevicePtr destination;
    Core::DeviceList selected;
    std::vector<std::string> offered;
    int required = -1;
    if (!newArray.empty()) {
        if (newArray == "?") {
            if (!GetMoveLDCapability(drive, kExisting, interface, false, offered, required)) {
                CError::logOperationError(m_printer, drive, kMove);
                return;
            }
            if (offered.empty()) {
                m_printer.print_ln(kNoOptions);
                return;
            }
            m_printer.print_ln(kHeading);
            for (const std::string& id : offered)
                for (const DevicePtr& a : arrays)
                    if (a->getValueFor(kUniqueId) == id) {
                        m_printer.print_ln("   array " + a->getValueFor(kLabel));
                        break;
                    }
            return;
        }
        for (const DevicePtr& a : arrays)
            if (a->getValueFor(kLabel) == label) {
                destination = a;
                break;
            }
        if (!destination.get()) {
            CError::logError(m_printer, "Invalid array", "", 1);
            stop = true;
        }
        if (stop)
            return;
    } else {
        CRangeExpander::DualPaths names;
        const std::string drives = CRangeExpander::expandDriveNumbers(drivesValue, names, m_printer, true);
        if (CError::errorCode() != 0)
            return;
        std::string explanation;
        bool unusedA = false, unusedB = false;
        selected = m_facade.getPDList(controller, explanation, drives, "", unusedA, unusedB, names);
        if (!explanation.empty()) {
            CError::logError(m_printer, kInvalidDrives, "", 1);
            stop = true;
        }
        if (stop)
            return;
        if (drives == "?") {
            if (interface == "?")
                interface = kAnyType;
            if (!GetMoveLDCapability(drive, kNewArray, interface, false, offered, required)) {
                CError::logOperationError(m_printer, drive, kMove);
                return;
            }
            if (offered.empty()) {
                m_printer.print_ln(std::string("   ") + kNoOptions);
                return;
            }
            m_printer.print_ln(kHeading);
            CShowOp view(false, m_printer, false, false, false, true, false, false, false, false, false, false);
            const Core::DeviceList physical = devicesOfType(controller, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
            for (const std::string& id : offered)
                for (const DevicePtr& pd : physical)
                    if (pd->getValueFor(kUniqueId) == id)
                        view.ShowPD(pd, false, false);
            return;
        }
        if (selected.empty()) {
            CError::logError(m_printer, kInvalidDrives, "", 1);
            return;
        }
    }
    if (driveType == "?") {
        offered.clear();
        if (!GetMoveLDCapability(drive, kNewArray, interface, true, offered, required)) {
            CError::logOperationError(m_printer, drive, kMove);
            return;
        }
        m_printer.print_ln(kHeading);
        for (const std::string& value : offered) {
            const std::string keyword = CMFacade::interfaceKeyword(value);
            if (!keyword.empty())
                m_printer.print_ln("   " + keyword);
        }
        return;
    }
    std::vector<std::string> offeredArrays;
    std::vector<std::string> offeredDrives;
    if (!GetMoveLDCapability(drive, kExisting, interface, false, offeredArrays, required) ||
        !GetMoveLDCapability(drive, kNewArray, interface, false, offeredDrives, required)) {
        CError::logOperationError(m_printer, drive, kMove);
        return;
    }
    CMFacade::ParameterPairs arguments;
    if (!newArray.empty()) {
        if (!acceptDestination(drive, source, destination, arrays, offeredArrays, forced))
            return;
        arguments.push_back(Common::pair<std::string, std::string>(kUniqueId, destination->getValueFor(kUniqueId)));
        arguments.push_back(Common::pair<std::string, std::string>(kMoveType, kExisting));
    } else if (!acceptNewDrives(source, controller, selected, offeredDrives, required, interface, forced, arguments)) {
        return;
    }
    if (!forced && !yes("Moving a logical drive is a time-consuming operation. It may take a long time to complete. Continue (y/n)?"))
        return;
    m_storUtils->ProcessOp(kMove, arguments, false);
}

bool StorageCLI::acceptDestination(DevicePtr drive, DevicePtr source, DevicePtr destination, const Core::DeviceList& arrays,
                                   const std::vector<std::string>& offeredArrays, bool forced) {
    bool accepted = false;
    for (const std::string& id : offeredArrays)
        for (const DevicePtr& a : arrays)
            if (!accepted && a->getValueFor(kUniqueId) == id && a->getValueFor(kLabel) == destination->getValueFor(kLabel))
                accepted = true;
    const char* refusal = nullptr;
    if (!accepted)
        refusal = "Invalid array";
    else if (Common::toQWord(destination->getValueFor("ATTR_NAME_FREE_KB")) < Common::toQWord(drive->getValueFor("ATTR_NAME_VOLUME_SIZE_KB")))
        refusal = "There is not enough free space on the destination array";
    else if (destination->getValueFor("ATTR_NAME_STATUS") != "ATTR_VALUE_STATUS_OK" ||
             source->getValueFor("ATTR_NAME_STATUS") != "ATTR_VALUE_STATUS_OK")
        refusal = "The array status is NOT okay. Cannot perform operation";
    else if (!CMFacade::ArrayLDStatusOK(destination) || !CMFacade::ArrayLDStatusOK(source))
        refusal = "One or more logical drives on the array is not okay. Cannot perform operation";
    if (refusal != nullptr) {
        CError::logError(m_printer, refusal, "", 1);
        return false;
    }
    if (forced)
        return true;
    if (CMFacade::ArrayLDCount(source) == 1 &&
        !yes("Array " + source->getValueFor(kLabel) +
             " will be deleted as soon as the move operation is started.  The physical drives assigned to this array will be "
             "in a transient state will not be available until the move operation completes. Continue (y/n)?"))
        return false;
    return !CLI_HELPERS::isSEDSelectedIn(destination) || yes(DriveCheckMessages::kSedQuestion);
}

bool StorageCLI::acceptNewDrives(DevicePtr source, DevicePtr controller, const Core::DeviceList& selected,
                                 const std::vector<std::string>& offeredDrives, int required, std::string interface, bool forced,
                                 CMFacade::ParameterPairs& arguments) {
    if (selected.empty()) {
        CError::logError(m_printer, "Invalid parameters.", "", 1);
        return false;
    }
    bool stop = false;
    if (static_cast<int>(selected.size()) != required) {
        std::string message = "The number of physical drives you may select is constrained by the existing logical drive "
                              "configuration to " + std::to_string(required) + " drive(s).";
        if (controller->getValueFor("ATTR_NAME_PREDICTIVE_SPARE_REBUILD") == "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED")
            message += "\nNote that predictive failure drive(s) cannot be used if the controller is in Predictive Spare Activation mode";
        CError::logError(m_printer, message, "", 1);
        stop = true;
    }
    if (!stop && static_cast<int>(matchingFirst(selected, kInterface)) != required) {
        CError::logError(m_printer,
                         "The selected physical drives do not have matching interfaces. All drives must have the same interface, "
                         "e.g. SATA HDD.",
                         "", 1);
        stop = true;
    }
    if (!stop && static_cast<int>(matchingFirst(selected, "ATTR_NAME_MARKETING_BLOCKS")) != required && !forced &&
        !yes("To avoid wasting drive capacity, select physical drives that are the same size for the new array. Continue (y/n)?"))
        stop = true;
    bool portError = false;
    m_facade.ValidateArrayAndDrivesOnSamePortType(source, selected, portError);
    if (stop || portError)
        return false;
    arguments.push_back(Common::pair<std::string, std::string>(kMoveType, kNewArray));
    if (interface == kAnyType)
        interface = selected.front()->getValueFor(kInterface);
    arguments.push_back(Common::pair<std::string, std::string>(kInterface, interface));
    // Each drive is checked and asked about in turn; after a "no" the rest
    // are only checked for RAID support.
    bool exposed = false;
    bool sed = false;
    bool declined = false;
    for (const DevicePtr& pd : selected) {
        if (pd->getValueFor("ATTR_NAME_DRIVE_TYPE") == "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID") {
            CError::logError(m_printer,
                             "One or more of the drives specified is not supported for RAID configuration. Invalid drive: " +
                                 CMFacade::pdName(pd, 0, true),
                             "", 1);
            return false;
        }
        bool isOffered = false;
        for (const std::string& id : offeredDrives)
            isOffered = isOffered || id == pd->getValueFor(kUniqueId);
        if (declined)
            continue;
        if (!isOffered) {
            CError::logError(m_printer, "Invalid parameters.", "", 1);
            return false;
        }
        if (!forced && !ArrayCommand::bootTargetConfirmed(pd, exposed, sed)) {
            declined = true;
            continue;
        }
        arguments.push_back(Common::pair<std::string, std::string>(kUniqueId, pd->getValueFor(kUniqueId)));
    }
    return !declined && (forced || ArrayCommand::exposedAndSedConfirmed(exposed, sed));
}
