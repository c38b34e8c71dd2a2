// The array setup of the create operation: the drives of a controller
// target become a new array, or name the existing one.

#include "cli/operations/CCreateOp.h"

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/helpers/DriveCheckMessages.h"
#include "cli/helpers/DriveOffer.h"
#include "cli/operations/OperationNames.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace N = FacadeNames;

namespace {

bool has(const CMFacade::DevicePtr& device, const char* name, const char* value) {
    return device->hasAttributeAndIs(name, value);
}

} // namespace

bool CCreateOp::arraySetup(DevicePtr& target, const bool& allowExisting) {
    if (!target->hasAttributeAndIs(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return true;
    const std::string operation = createArrayName();
    if (m_drives.empty())
        m_drives = "allunassigned";
    DevicePtr controller = CMFacade::controller(target);
    std::string problem;
    bool allUnassigned = false;
    bool rangeUnassigned = false;
    Core::DeviceList drives =
        m_facade.getPDList(controller, problem, m_drives, m_drivetype, allUnassigned, rangeUnassigned, m_driveNames);
    if (!problem.empty()) {
        error(problem);
        return false;
    }
    if (drives.empty()) {
        if (m_drives == "allunassigned")
            error("The specified controller does not have any unassigned physical drives on it.");
        else if (m_drives == "?" && controller->hasOperation(operation))
            printDriveOptions(controller, operation);
        else if (controller->hasOperation(operation))
            error("None of the specified physical drives were detected. Use the \"show\" command on devices to show "
                  "additional details about the configuration.");
        else if (has(controller, N::ATTR_NAME_CONTROLLER_MODE, N::ATTR_VALUE_CONTROLLER_MODE_HBA))
            error(CLIStringMapper::getDisplayName(N::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE));
        else
            CError::logOperationError(m_ownPrinter, controller, operation);
        return false;
    }
    if (allUnassigned || rangeUnassigned) {
        DevicePtr array = CreateArray(target, drives);
        if (!array)
            return false;
        target = array;
        return true;
    }
    if (!allowExisting)
        return false;
    DevicePtr array = m_facade.getArray(drives, problem);
    if (!problem.empty()) {
        error(problem);
        return false;
    }
    // No array and no reason: the refusal has been printed, if any.
    if (!array)
        return false;
    target = array;
    return true;
}

void CCreateOp::printDriveOptions(DevicePtr controller, const std::string& operation) {
    const std::string driveType = CMFacade::toConfigMod(N::ATTR_NAME_INTERFACE, m_drivetype);
    const DriveOffer offer(m_facade, controller, controller->getOperation(operation), driveType);
    if (offer.lists > 0)
        m_ownPrinter.print_ln(offer.text);
    else
        m_ownPrinter.print_ln(offer.text + defaultStringMapper->LoadStr(driveType) + "\n None");
}

CCreateOp::DevicePtr CCreateOp::CreateArray(DevicePtr target, Core::DeviceList drives) {
    DevicePtr controller = CMFacade::controller(target);
    const std::string operationName = createArrayName();
    if (!controller->hasOperation(operationName)) {
        if (CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller))
            hbaRefusal(controller);
        else
            CError::logOperationError(m_ownPrinter, controller, operationName);
        return DevicePtr();
    }
    OperationPtr operation = controller->getOperation(operationName);
    if (controller->hasAttribute(N::ATTR_NAME_MAX_DRIVES_PER_ARRAY)) {
        const std::string limit = controller->getValueFor(N::ATTR_NAME_MAX_DRIVES_PER_ARRAY);
        if (static_cast<unsigned int>(drives.size()) > static_cast<unsigned int>(Conversion::toNumber<int>(limit))) {
            error("The number of drives specified exceeds the maximum number of drives per array for this controller "
                  "which is " + limit);
            return DevicePtr();
        }
    }
    Core::DeviceList creation;
    std::string common;
    int accepted = 0;
    int omitted = 0;
    bool stop = false;
    bool predictive = false;
    bool exposed = false;
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end() && !stop; ++d) {
        const DevicePtr& drive = *d;
        const bool unassigned = has(drive, N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
        const bool ok = has(drive, N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK);
        const bool failing = has(drive, N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
        if (drive->hasAttribute(N::ATTR_NAME_INTERFACE) && unassigned && (ok || failing)) {
            const std::string interface = drive->getValueFor(N::ATTR_NAME_INTERFACE);
            if ((common.empty() || interface == common) && (m_drivetype.empty() || interface == m_drivetype)) {
                common = interface;
                ++accepted;
                creation.push_back(drive);
            } else {
                error(DriveCheckMessages::kDifferingTypes);
                stop = true;
            }
            predictive = predictive || failing;
        } else if (!unassigned) {
            ++omitted;
        } else if (!ok && !failing) {
            error(DriveCheckMessages::kPreventingState);
            stop = true;
        } else {
            creation.push_back(drive);
        }
        const bool visible = has(drive, N::ATTR_NAME_DRIVE_EXPOSED_TO_OS, N::ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE);
        if (!stop && !m_forced && unassigned && visible)
            exposed = true;
        if (!stop && !m_forced && visible && has(drive, N::ATTR_NAME_BOOT_TARGET, N::ATTR_VALUE_BOOT_TARGET_TRUE) &&
            !ask(CMFacade::deviceName(drive, 0) +
                 " This drive is visible to the OS and has been set as a boot target. This may result in data might "
                 "be lost. Continue? (y/n)"))
            stop = true;
    }
    const bool query = queryMode();
    if (!stop && !m_forced && !query && predictive &&
        !ask("You have selected at least one physical drive which is in a predictive failure state. Using a drive "
             "that is in this state is not recommended as it may increase the chance of array failure and lead to "
             "potential data loss. Continue? (y/n)")) {
        error("Array not created.");
        stop = true;
    }
    if (!stop && !m_forced && !query && exposed &&
        !ask("One or more selected drives are currently exposed to the OS. This action will cause the physical "
             "drive(s) to be removed from the operating system. Continue? (y/n)")) {
        error("Array not created.");
        stop = true;
    }
    if (accepted > 0 && omitted > 0)
        m_ownPrinter.print_ln("\nWarning: The specified range included drives that were previously\nassigned and will "
                              "be omitted from the resulting logical\ndrive.\n");
    if (!stop && accepted > 14 && (m_raid == "5" || m_raid == "4") && !m_forced && !query) {
        CLIStringMapper mapper;
        if (!ask(defaultStringMapper->LoadStr(N::STR_WARNING_MAX_PDRIVES)))
            return DevicePtr();
    }
    if (stop)
        return DevicePtr();
    for (Core::DeviceList::iterator d = creation.begin(); d != creation.end(); ++d)
        if ((*d)->hasAttribute(N::ATTR_NAME_UNIQUE_ID))
            setArgument(operation, N::ATTR_NAME_UNIQUE_ID, (*d)->getValueFor(N::ATTR_NAME_UNIQUE_ID));
    Core::OperationReturn result = controller->perform(operation);
    m_facade.opErrMsg(result);
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_TYPE,
                                                                        Core::AttributeValue(N::ATTR_VALUE_TYPE_ARRAY)));
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        N::ATTR_NAME_ARRAY_NUMBER, Core::AttributeValue(result.getValueFor(N::ATTR_NAME_ARRAY_NUMBER))));
    DevicePtr array = finder.find(Core::DeviceFinder::DOWN);
    if (array)
        array->Refresh();
    return array;
}

std::string CCreateOp::unassignedDrives(DevicePtr device) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        N::ATTR_NAME_TYPE, Core::AttributeValue(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        N::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)));
    if (!m_drivetype.empty())
        finder.AddAttribute(
            Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_INTERFACE, Core::AttributeValue(m_drivetype)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    const bool boxBay = CMFacade::isBoxBay(device, false);
    std::string names;
    for (Core::DeviceList::iterator d = found.begin(); d != found.end(); ++d) {
        if (!names.empty())
            names += ",";
        if ((*d)->hasAttribute(N::ATTR_NAME_PORT))
            names += (*d)->getValueFor(N::ATTR_NAME_PORT) + ":";
        names += boxBay ? (*d)->getValueFor(N::ATTR_NAME_BOX) + ":" + (*d)->getValueFor(N::ATTR_NAME_BAY) : ":";
    }
    return names;
}
