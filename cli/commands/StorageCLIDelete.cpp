// The console's delete: logical drives, arrays and whole configurations,
// with the target widening, notices and questions of the command.

#include <string>

#include "cli/operations/CDeleteOp.h"
#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CMFacade.h"
#include "cli/commands/DeleteNames.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "common/Personality.h"
#include "core/DeviceAssociation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"

namespace N = FacadeNames;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const kNoBootVolume = "00000000000000000000000000000000";

void report(CLIPrinter& printer, const std::string& message) { CError::logError(printer, message, "", 1); }

bool ask(const std::string& question) {
    std::string answer;
    return CLI_HELPERS::userResponse(question, false, true, answer);
}

std::string displayText(const char* key) { return CLIStringMapper::getDisplayName(key); }

std::string feature(const DevicePtr& device) {
    return VEKPERSONALITY::GetPersonality(device) == 1 ? "QRX Cachora" : "Flexora 4.0";
}

Core::DeviceList below(const DevicePtr& device, const char* type) { return StorageUTILS::FindBelow(device, type); }

bool isCachingArray(const DevicePtr& device) {
    return device->hasAttributeAndIs(N::ATTR_NAME_ARRAY_TYPE, N::ATTR_VALUE_ARRAY_TYPE_CACHE);
}

bool isMounted(const DevicePtr& drive) {
    if (!drive->hasAssociation(N::ASSOCIATION_STORAGE_VOLUME_DEVICE))
        return false;
    Common::shared_ptr<Core::DeviceAssociation> volumes = drive->getAssociation(N::ASSOCIATION_STORAGE_VOLUME_DEVICE);
    return volumes->beginDevice() != volumes->endDevice() &&
           (*volumes->beginDevice())->hasAttributeAndIs(N::ATTR_NAME_VOLUME_IN_USE, N::ATTR_VALUE_VOLUME_IN_USE_TRUE);
}

bool hasBootVolume(const DevicePtr& controller, const char* name) {
    const std::string value = controller->getValueFor(name);
    return controller->hasAttribute(name) && value != kNoBootVolume && !value.empty();
}

bool isBootVolume(const DevicePtr& controller, const DevicePtr& drive) {
    const std::string id = drive->getValueFor(N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    for (const char* name : {N::ATTR_NAME_BOOT_VOLUME_PRIMARY, N::ATTR_NAME_BOOT_VOLUME_SECONDARY})
        if (hasBootVolume(controller, name) && controller->getValueFor(name) == id)
            return true;
    return false;
}

std::string idOf(const DevicePtr& device) {
    return device.get() ? device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID) : std::string();
}

} // namespace

void StorageCLI::ExecuteDeleteCommand() {
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    const bool override = CLI_HELPERS::popUnsettable(parameters, "override");
    bool wildcard = CLI_HELPERS::isWildcard(m_storUtils->m_commandLine);
    if (targets.empty())
        return;
    const DevicePtr first = targets[0].first;
    std::string kind = first->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    bool expanded = false;
    bool cacheDeletion = false;

    if (!forced && CLI_HELPERS::isInvalidConfiguration(m_printer, first, true) &&
        !ask("Any previously existing data on the logical drive may not be valid or recoverable. Continue? (y/n) "))
        return;
    const DevicePtr controller = arrayControllerFinder(first);
    if (controller.get() && (Schema::ArrayController::IsOFARunning(controller) ||
                             Schema::ArrayController::IsOFADelayedOrPending(controller))) {
        report(m_printer, "This operation is not supported with the current configuration. Use the \"show\" command on "
                          "devices to show additional details about the configuration.\nReason: " +
                              displayText(N::ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE));
        return;
    }
    if (controller.get() && controller->hasAttributeAndIs(N::ATTR_NAME_CONTROLLER_MODE, N::ATTR_VALUE_CONTROLLER_MODE_HBA)) {
        report(m_printer, "This operation is not supported in HBA mode.");
        return;
    }

    if (kind == N::ATTR_VALUE_TYPE_LOGICAL_DRIVE) {
        const DevicePtr array = arrayFinderUp(first);
        const Core::DeviceList arrayDrives = below(array, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        const Core::DeviceList controllerDrives = below(controller, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        bool sameArray = true;
        bool mounted = false;
        for (std::size_t i = 0; i < targets.size() && sameArray; ++i) {
            sameArray = idOf(arrayFinderUp(targets[i].first)) == idOf(array);
            mounted = mounted || isMounted(targets[i].first);
        }
        if (mounted && !override) {
            report(m_printer, displayText(N::ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES));
        } else if (controllerDrives.size() == targets.size()) {
            const bool wrongDrive = first->hasAttributeAndIs(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED);
            targets.clear();
            for (const DevicePtr& a : below(controller, N::ATTR_VALUE_TYPE_ARRAY)) {
                if (a->hasOperation(N::OPERATION_WRITE_DELETE_ARRAY))
                    targets.push_back(StorageUTILS::TargetList::value_type(a, false));
                else
                    report(m_printer, wrongDrive ? displayText(N::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_HAS_ABNORMAL_STATE)
                                                 : "The logical drive status is NOT okay. The specified operation cannot "
                                                   "be performed.");
            }
            kind = N::ATTR_VALUE_TYPE_ARRAY;
            expanded = true;
            wildcard = true;
        } else if ((arrayDrives.size() == 1 && targets.size() == 1) ||
                   (arrayDrives.size() == targets.size() && sameArray && !mounted && !override)) {
            targets.clear();
            targets.push_back(StorageUTILS::TargetList::value_type(array, false));
            kind = N::ATTR_VALUE_TYPE_ARRAY;
            wildcard = false;
        } else if (targets.size() > 1) {
            report(m_printer, "You must either delete the last logical drive or all logical drives in a given array or "
                              "controller.");
        }
    }

    if (kind == N::ATTR_VALUE_TYPE_ARRAY && !wildcard && !targets.empty()) {
        const DevicePtr array = targets[0].first;
        if (below(controller, N::ATTR_VALUE_TYPE_ARRAY).size() > 1) {
            m_printer.print("\n", 0);
            m_printer.print(CFormatter().format("Deleting an array can cause other array letters to become renamed. E.g. "
                                                "Deleting array A from arrays A,B,C will result in two remaining arrays "
                                                "A,B ... not B,C",
                                                "Warning: ", 79),
                            0);
            m_printer.print("\n\n", 0);
        }
        cacheDeletion = isCachingArray(array);
        bool mounted = false;
        for (const DevicePtr& d : below(array, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
            mounted = mounted || isMounted(d);
        if (!cacheDeletion && !array->hasOperation(N::OPERATION_WRITE_DELETE_ARRAY)) {
            const std::string reason = array->hasUnavailableOperationReason(N::OPERATION_WRITE_DELETE_ARRAY)
                                           ? CError::UnavailableReasonFor(array, N::OPERATION_WRITE_DELETE_ARRAY)
                                           : std::string();
            const std::string name = feature(array);
            if (mounted)
                report(m_printer, displayText(N::ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES));
            else if (!reason.empty())
                report(m_printer, "\nCannot delete this array. " + CLIStringMapper::getDisplayName(reason) + ".");
            else
                report(m_printer, "Cannot delete this array. One or more logical drives in this array may have an "
                                  "associated " + name + " that is not the last one created in the " + name + " Array.");
        }
    }
    if (CError::errorCode() == 0 && kind == N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER && wildcard)
        report(m_printer, "Deleting all controllers is currently not supported.");
    if (kind == N::ATTR_VALUE_TYPE_LOGICAL_DRIVE && !wildcard &&
        first->hasAttributeAndIs(N::ATTR_NAME_CACHING_ASSOCIATION, N::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN))
        cacheDeletion = true;

    if (kind == N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER && !override && !checkClearable(first, forced))
        return;
    if (CMFacade::isTargetType(first, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        first->hasAttributeAndIs(N::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0"))
        report(m_printer, "The specified device does not have any logical drives.");
    if (CMFacade::isTargetType(first, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        !first->hasOperation(N::OPERATION_WRITE_CLEAR_CONFIGURATION)) {
        targets.clear();
        for (const DevicePtr& a : below(first, N::ATTR_VALUE_TYPE_ARRAY))
            if (a->hasOperation(N::OPERATION_WRITE_DELETE_ARRAY))
                targets.push_back(StorageUTILS::TargetList::value_type(a, false));
    }
    if (CError::errorCode() != 0 || m_storUtils->isExtraneousParams())
        return;
    if (targets.empty()) {
        report(m_printer, "There are no arrays on this controller that can be deleted.");
        return;
    }

    if (!forced) {
        const std::string name = feature(targets[0].first);
        const std::string question = cacheDeletion ? "This action will result in the " + name +
                                                         " being deleted. The logical drive will no longer be accelerated "
                                                         "by a " + name + ". Continue? (y/n)"
                                                   : "Deleting the specified device(s) will result in data being lost. "
                                                     "Continue? (y/n) ";
        if (!ask(question))
            return;
    }
    CDeleteOp deleter(m_printer);
    deleter.m_override = override;
    bool keepGoing = true;
    bool moveAsked = false;
    for (std::size_t i = 0; i < targets.size() && keepGoing; ++i) {
        const DevicePtr target = targets[i].first;
        const bool logical = CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        if (!forced && !moveAsked && logical) {
            const DevicePtr array = arrayFinderUp(target);
            if (!(array.get() && array->getValueFor(N::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) ==
                                     target->getValueFor(N::ATTR_NAME_DRIVE_NUMBER))) {
                moveAsked = true;
                keepGoing = ask("This operation will cause other logical drives in the array to be moved. While these "
                                "drives are being moved, some operations on this array may not be available. Continue? "
                                "(y/n) ");
            }
        }
        if (!forced && keepGoing && CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
            (hasBootVolume(target, N::ATTR_NAME_BOOT_VOLUME_PRIMARY) || hasBootVolume(target, N::ATTR_NAME_BOOT_VOLUME_SECONDARY)) &&
            target->hasAttribute(N::ATTR_NAME_LOGICAL_DRIVE_COUNT) && target->getValueFor(N::ATTR_NAME_LOGICAL_DRIVE_COUNT) != "0")
            keepGoing = ask("There is currently a boot volume defined for this controller. Performing this operation "
                            "will cause the boot volume to be cleared. Continue? (y/n)");
        if (!forced && keepGoing && logical && target->hasAttribute(N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER) &&
            isBootVolume(arrayControllerFinder(target), target))
            keepGoing = ask("This logical drive is currently set as a boot volume (primary or secondary). Performing "
                            "this operation will cause the boot volume to be cleared. Continue? (y/n)");
        if (!keepGoing)
            break;
        if ((expanded || wildcard) && isCachingArray(target))
            continue;
        deleter(target);
        keepGoing = CError::errorCode() == 0;
    }
}

bool StorageCLI::checkClearable(const Common::shared_ptr<Core::Device>& controller, bool forced) {
    bool allDeletable = true;
    bool locked = false;
    DevicePtr stopping;
    for (const DevicePtr& d : below(controller, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        locked = locked || d->hasAttributeAndIs(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_SED_LOCKED);
        if (d->hasOperation(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE) ||
            controller->hasAttributeAndIs(N::ATTR_NAME_ADAPTER_TYPE, N::ATTR_VALUE_ADAPTER_TYPE_KORHBA) ||
            CError::UnavailableReasonFor(d, N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE) ==
                N::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO)
            continue;
        allDeletable = false;
        stopping = d;
        break;
    }
    if (!forced && controller->hasAttributeAndIs(N::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS,
                                                 N::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED) &&
        !ask("Configuration changes cannot be made to this controller because one or more locked SED(s) in a logical "
             "volume have been detected. Unlock the SED(s) and warm boot the server.\nContinue? (y/n)"))
        return false;
    if (!forced && locked &&
        !ask("A logical drive with one or more locked SED(s) has been detected. It is recommended to unlock all SED(s) "
             "before performing a clear configuration. If the SED(s) remain locked, the controller may be unable to "
             "access and delete configuration information from those drives.\nContinue? (y/n)"))
        return false;
    if (allDeletable)
        return true;
    if (stopping->hasAttributeAndIs(N::ATTR_NAME_CACHE_WRITE_POLICY, N::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK) &&
        stopping->hasAttribute(N::ATTR_NAME_PRIMARY_LUN)) {
        Core::DeviceList caches;
        Schema::findDown(arrayControllerFinder(stopping), N::ATTR_NAME_PRIMARY_LUN, stopping->getValueFor(N::ATTR_NAME_PRIMARY_LUN), caches);
        const std::string name = caches.empty() ? std::string() : CMFacade::deviceName(caches.front(), 0) + " ";
        report(m_printer, name + "This logical drive is currently being cached using the \"write-back\" write policy. To be "
                                 "able to delete it, convert it to \"write-through\" write policy. For example, the following "
                                 "command converts logical drive 1 on the controller in slot 0 to use the \"write-through\" "
                                 "write policy:\n\tctrl slot=0 ld 1 modify writepolicy=writethrough\n");
    } else if (!m_storUtils->isExtraneousParams()) {
        report(m_printer, std::string("Has cached LUN") + " or " +
                              displayText(N::ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES) + " or " +
                              displayText(N::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK) + ". " +
                              " The delete command deletes part of an existing configuration. If performing a clear "
                              "configuration of the entire controller (i.e. ctrl slot=1 delete), the \"override\" option "
                              "may be specified to allow mounted volumes to be removed.");
    }
    return true;
}
