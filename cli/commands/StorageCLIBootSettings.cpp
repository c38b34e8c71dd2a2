// "modify bootvolume=" and "modify bootcontroller=": the controller's primary
// and secondary boot volumes, set, taken away or cleared, and the boot
// controller of the offline environment.

#include "cli/commands/StorageCLI.h"

#include "browsing/core/SALGlobals.h"
#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/console/CommandLibrary.h"
#include "cli/commands/ModifyKeywordHandler.h"
#include "core/DeviceFinder.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef CMFacade::CapabilityPtr CapabilityPtr;

const char kType[] = "ATTR_NAME_TYPE";
const char kLogicalDrive[] = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char kPhysicalDrive[] = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char kRemoteVolume[] = "ATTR_VALUE_TYPE_REMOTE_VOLUME";
const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kBootVolume[] = "OPERATION_WRITE_SET_BOOT_VOLUME";
const char kBootController[] = "OPERATION_WRITE_SET_BOOT_CONTROLLER";
const char kPrecedence[] = "ATTR_NAME_BOOT_VOLUME_PRECEDENCE";
const char kPrimary[] = "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY";
const char kSecondary[] = "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY";
const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kVolumeId[] = "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER";
const char kDriveId[] = "ATTR_NAME_DRIVE_UNIQUE_ID_LONG";
const char kNoVolume[] = "00000000000000000000000000000000";
const char kNotApplicable[] = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
const char kOffline[] = "This command is only valid in the offline environment";
const char kMustBeVolume[] = "The specified target must be either a physical drive or logical drive or controller.";
const char kControllerOptions[] =
    "Invalid parameters. When targeting a controller only the \"none\", \"clearprimary\" or \"clearsecondary\" options "
    "are valid to enable clearing of the primary and secondary boot volumes.";

bool isType(const DevicePtr& device, const char* type) { return device->hasAttributeAndIs(kType, type); }

void logError(StorageUTILS& utils, const std::string& message) { CError::logError(utils.m_printer, message, "", 1); }

// A node holds the text as the value of one of its attributes.
bool holdsValue(const CapabilityPtr& node, const std::string& text) {
    for (Core::AttributeSource::const_iterator a = node->beginAttribute(); a != node->endAttribute(); ++a)
        if (a->second.text() == text)
            return true;
    return false;
}

// Some unique-id class below the node offers the id.
bool offersId(const CapabilityPtr& node, const std::string& id) {
    for (Core::Capability::ChildIterator c = node->beginChild(); c != node->endChild(); ++c) {
        if (holdsValue(*c, kUniqueId))
            for (Core::Capability::ChildIterator v = (*c)->beginChild(); v != (*c)->endChild(); ++v)
                if ((*v)->hasAttribute(kUniqueId) && (*v)->getValueFor(kUniqueId) == id)
                    return true;
        if (offersId(*c, id))
            return true;
    }
    return false;
}

// The precedence class of the boot volume operation on the controller.
CapabilityPtr precedenceClass(const DevicePtr& controller) {
    return CapabilityLookup::classNamed(controller->getOperation(kBootVolume)->getCapabilityPtr(controller), kPrecedence);
}

// The volume is listed for the precedence the value asks for ("none" asks
// the primary list; a target without an id passes only for "none").
bool eligible(const DevicePtr& target, const DevicePtr& controller, const std::string& value) {
    std::string id;
    if (isType(target, kLogicalDrive))
        id = target->getValueFor(kVolumeId);
    else if (isType(target, kPhysicalDrive) && target->hasAttribute(kDriveId))
        id = target->getValueFor(kDriveId);
    else
        return value == "none";
    const CapabilityPtr precedences = precedenceClass(controller);
    if (!precedences.get())
        return false;
    const std::string wanted = value == "secondary" ? kSecondary : kPrimary;
    for (Core::Capability::ChildIterator p = precedences->beginChild(); p != precedences->endChild(); ++p)
        if (holdsValue(*p, wanted) && offersId(*p, id))
            return true;
    return false;
}

void bootVolumeListing(StorageUTILS& utils, const DevicePtr& target, const DevicePtr& controller,
                       const std::string& value) {
    const std::string error = CMFacade::capError(target, "bootvolume", CError::typed(value));
    std::string listing;
    if (isType(target, kController)) {
        listing = "\nAvailable options are:\n   none|clearprimary|clearsecondary\n";
    } else if (!controller->hasOperation(kBootVolume)) {
        // Reported here; the value's own error still follows, with no listing.
        CError::logOperationError(utils.m_printer, controller, kBootVolume);
    } else {
        listing = utils.m_facade.capOptions(precedenceClass(controller), kPrecedence, target, "", "", false);
    }
    if (value == "?")
        utils.m_printer.print_ln(listing);
    else
        CError::logError(utils.m_printer, error, listing, 1);
}

const char* const kBootValues[] = {"primary", "secondary", "none", "clearprimary", "clearsecondary"};

bool isBootValue(const std::string& value) {
    for (const char* v : kBootValues)
        if (value == v)
            return true;
    return false;
}

void bootVolume(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool failed = false;
    utils.extraneousCheck(failed);
    if (utils.m_targetList.empty())
        return;
    const DevicePtr target = utils.m_targetList[0].first;
    const DevicePtr controller = CMFacade::controller(target);
    const DevicePtr port = CMFacade::connector(target);
    const bool physical = isType(target, kPhysicalDrive);
    const auto refuse = [&](const std::string& message) {
        logError(utils, message);
        failed = true;
    };
    if (!physical && !isType(target, kLogicalDrive) && !isType(target, kRemoteVolume) && !isType(target, kController))
        refuse(kMustBeVolume);
    if (!failed && physical && !controller->hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
        refuse("This controller does not support setting physical drives as the boot volume.");
    if (!failed && physical && target->hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"))
        refuse("The physical drive is not exposed to the OS. If it is part of a configured RAID volume, it cannot be "
               "set as the boot volume.");
    if (!failed && physical && port->hasAttributeAndIs("ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_DRAVIN"))
        refuse("The controller has a pending port mode set to RAID. Only logical drives can be set as a boot target.");
    if (utils.m_targetList.size() != 1)
        refuse("Only one logical drive can be specified for this operation.");
    else if (!failed && isType(target, kLogicalDrive) &&
             target->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"))
        refuse("The logical drive status is NOT okay. The specified operation cannot be performed.");
    if (physical && !target->hasAttribute("ATTR_NAME_DRIVE_UNIQUE_ID"))
        refuse(CLIStringMapper::getDisplayName("ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"));
    if (!failed && (value == "?" || !isBootValue(value))) {
        bootVolumeListing(utils, target, controller, value);
        failed = true;
    }
    if (failed)
        return;
    if (!controller->hasOperation(kBootVolume)) {
        CError::logOperationError(utils.m_printer, controller, kBootVolume);
        return;
    }
    if (value == "clearprimary" || value == "clearsecondary") {
        if (!isType(target, kController)) {
            logError(utils, kControllerOptions);
            return;
        }
        CMFacade::ParameterPairs arguments;
        arguments.push_back(Common::pair<std::string, std::string>(kUniqueId, kNoVolume));
        arguments.push_back(
            Common::pair<std::string, std::string>(kPrecedence, value == "clearprimary" ? kPrimary : kSecondary));
        utils.performWith(controller, controller->getOperation(kBootVolume), arguments);
        return;
    }
    if (!eligible(target, controller, value)) {
        logError(utils, isType(target, kController) && value != "none"
                            ? kControllerOptions
                            : "An incorrect device was specified for this operation. See help for usage.");
        return;
    }
    std::string chosen = value;
    cli.EnableBootVolume(target, chosen);
}

void bootController(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool) {
    if (!VEKSCL_PRIVATE::_gIsOfflineCLI) {
        logError(utils, kOffline);
        return;
    }
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool failed = false;
    utils.extraneousCheck(failed);
    utils.targetCheck(failed, kController, "The specified target must be a controller.");
    if (utils.m_targetList.size() != 1) {
        logError(utils, "Only one controller can be specified for this operation.");
        failed = true;
    }
    if (value == "enable" && !failed) {
        cli.EnableBootController(utils.m_targetList[0].first);
        return;
    }
    if (value != "?" || utils.m_targetList.empty()) {
        logError(utils, "Invalid parameters.");
        return;
    }
    const DevicePtr target = utils.m_targetList[0].first;
    if (target->hasOperation(kBootController))
        utils.m_printer.print_ln("\nAvailable options are:\n   enable\n");
    else if (CError::UnavailableReasonFor(target, kBootController) == kNotApplicable)
        logError(utils, CMFacade::deviceName(target, 0) + " cannot be set as the boot controller.");
    else
        CError::logOperationError(utils.m_printer, target, kBootController);
}

const ModifyKeywordRow kBootKeywords[] = {
    {"bootvolume", bootVolume},
    {"bootcontroller", bootController},
};

} // namespace

void StorageCLI::ModifyBoot(bool forced) {
    const std::string keyword = m_storUtils->m_paramList.front().first;   // popped by the handler
    runModifyKeyword(kBootKeywords, *this, *m_storUtils, keyword, forced);
}

void StorageCLI::EnableBootVolume(Common::shared_ptr<Core::Device> target, std::string& value) {
    if (value != "primary" && value != "secondary" && value != "none") {
        CError::logError(m_printer, "Invalid parameters.", "", 1);
        return;
    }
    const bool controllerTarget = isType(target, kController);
    if (controllerTarget && value != "none") {
        CError::logError(m_printer, kControllerOptions, "", 1);
        return;
    }
    const bool logical = isType(target, kLogicalDrive), physical = isType(target, kPhysicalDrive),
               remote = isType(target, kRemoteVolume);
    if (!logical && !physical && !remote && !controllerTarget) {
        CError::logError(m_printer, kMustBeVolume, "", 1);
        return;
    }
    const DevicePtr controller = CMFacade::controller(target);
    if (!controller->hasOperation(kBootVolume)) {
        if (value == "none")
            return;
        if (CError::UnavailableReasonFor(controller, kBootVolume) == kNotApplicable)
            CError::logError(m_printer, CMFacade::deviceName(target, 0) + " cannot be set as the boot volume.", "", 1);
        else
            CError::logOperationError(m_printer, controller, kBootVolume);
        return;
    }
    // A remote volume is named by its volume identifier, as a logical drive.
    const std::string id = logical || remote ? target->getValueFor(kVolumeId)
                                             : physical ? target->getValueFor(kDriveId) : std::string();
    const Common::shared_ptr<Core::DeviceOperation> operation = controller->getOperation(kBootVolume);
    CMFacade::ParameterPairs slot;
    slot.push_back(Common::pair<std::string, std::string>(kUniqueId, id));
    slot.push_back(Common::pair<std::string, std::string>(kPrecedence, value == "secondary" ? kSecondary : kPrimary));
    if (value != "none") {
        m_storUtils->performWith(controller, operation, slot);
        return;
    }
    // Both decisions are taken from the slots as they stand now.
    const bool primary = controllerTarget || controller->hasAttributeAndIs("ATTR_NAME_BOOT_VOLUME_PRIMARY", id);
    const bool secondary = controllerTarget || controller->hasAttributeAndIs("ATTR_NAME_BOOT_VOLUME_SECONDARY", id);
    slot[0].second = kNoVolume;
    if (primary)
        m_storUtils->performWith(controller, operation, slot);
    slot[1].second = kSecondary;
    if (secondary)
        m_storUtils->performWith(controller, operation, slot);
}

void StorageCLI::EnableBootController(Common::shared_ptr<Core::Device> target) {
    if (!isType(target, kController)) {
        CError::logError(m_printer, "The specified target must be a controller.", "", 1);
        return;
    }
    Core::DeviceFinder finder(VEKSAL_PRIVATE::SALGlobals.m_deviceManager.root());
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(kType, Core::AttributeValue(kController)));
    Core::DeviceList controllers;
    finder.find(controllers, Core::DeviceFinder::DOWN);
    for (const DevicePtr& c : controllers)
        if (c->hasAttributeAndIs("ATTR_NAME_IS_BOOT_CONTROLLER", "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE")) {
            if (c->getValueFor(kUniqueId) == target->getValueFor(kUniqueId))
                return;
            break;
        }
    if (target->hasOperation(kBootController)) {
        m_facade.opErrMsg(target->perform(target->getOperation(kBootController)));
        return;
    }
    if (CError::UnavailableReasonFor(target, kBootController) == kNotApplicable)
        CError::logError(m_printer, CMFacade::deviceName(target, 0) + " cannot be set as the boot controller.", "", 1);
    else
        CError::logOperationError(m_printer, target, kBootController);
}
