// The spare command: the frame over the selected arrays (each found again
// after a re-enumeration and waited for while it transforms), the spare
// type and its listing, and the manage-spare request.

#include <algorithm>
#include <string>
#include <vector>

#include "cli/helpers/ArgumentsCleared.h"
#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/language/CRangeExpander.h"
#include "cli/commands/SpareRun.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/host/Clock.h"

namespace SpareTexts {

const char kManageSpare[] = "OPERATION_WRITE_MANAGE_SPARE_DRIVE";
const char kSpareRebuildMode[] = "ATTR_NAME_SPARE_REBUILD_MODE";
const char kEnablingQuestion[] =
    "Enabling Predictive Spare Activation Mode on an array that contains physical drives in predictive failure state "
    "will trigger an immediate rebuild of the spare drive.\n\nContinue? (y/n) ";
const char kDisablingQuestion[] =
    "Disabling Predictive Spare Activation Mode will remove all spare drive(s) from arrays that contain only RAID 0 "
    "logical drives.  Any spare rebuilds currently under way will complete and the predictive failure drive will be "
    "put offline, even after Predictive Spare Activation Mode is disabled.\n\nContinue? (y/n)";
const char kTypeChangeQuestion[] = "Any existing spare drives of a different spare type will be removed. Continue? (y/n)";
const char kAutoReplaceQuestion[] =
    "When choosing Auto Replace Spare drive type, selecting spare drives of a larger size than existing data drives may "
    "cause some operations to become unavailable. Any existing spare drives of a different spare type will be removed. "
    "Continue? (y/n)";

} // namespace SpareTexts

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

using SpareTexts::kManageSpare;
using SpareTexts::kSpareRebuildMode;

const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kNotTarget[] = "The specified target must be either an array or logical drive.";
const char kUnsupported[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";

// A transforming array is looked at again after a pause, a few times.
const unsigned int kPauseMilliseconds = 3000;
const unsigned int kMostPauses = 5;

// The spare types in the order of the listing, and the marks of each line
// by the array's current type.
struct SpareTypeLine {
    const char* keyword;
    const char* whenCurrent;
    const char* whenNone;
};
const SpareTypeLine kSpareTypeLines[] = {
    {"dedicated", " (current) (default)", " (default)"},
    {"autoreplace", " (current) (default)", ""},
};

void reenumerate(const DevicePtr& controller) {
    if (controller.get())
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
}

DevicePtr arrayWithId(const DevicePtr& controller, const std::string& id) {
    if (!controller.get())
        return DevicePtr();
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_ARRAY")));
    finder.AddAttribute(Core::Attribute(kUniqueId, Core::AttributeValue(id)));
    return finder.find(Core::DeviceFinder::DOWN);
}

// The candidate listing without the line of each spare the array keeps.
std::string withoutSpares(const std::string& options, const Core::DeviceList& spares) {
    std::string text = options;
    for (const DevicePtr& spare : spares) {
        const std::string line = "   " + CMFacade::pdName(spare, 0, true);
        std::string rebuilt;
        for (const std::string& piece : CLI_HELPERS::cli_split(text, false, '\n'))
            if (piece != line)
                rebuilt += piece + "\n";
        if (!rebuilt.empty())
            text = rebuilt;
    }
    return text;
}

} // namespace

void StorageCLI::reportManageSpareUnavailable(DevicePtr array) {
    const DevicePtr controller = CMFacade::controller(array);
    if (CError::UnavailableReasonFor(array, kManageSpare) != "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ONE_PHYSICAL_DRIVE" ||
        !controller.get() ||
        !controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED",
                                       "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE")) {
        CError::logOperationError(m_printer, array, kManageSpare);
        return;
    }
    m_printer.print("\nError: ", 0);
    m_printer.print_ln(CFormatter().format(kUnsupported, "", 79), 0);
    m_printer.print_ln("\nReason: Operation is not supported in failure spare activation mode.", 0);
    m_printer.print_ln("", 0);
    CError::setErrorCode(1);
}

void StorageCLI::ExecuteAddSpareCommand(bool modify, bool forced) {
    SpareRun run;
    run.modify = modify;
    run.forced = forced;
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    const DevicePtr first = targets.empty() ? DevicePtr() : targets[0].first;
    if (!first.get() || (!CMFacade::isTargetType(first, "ATTR_VALUE_TYPE_LOGICAL_DRIVE") &&
                         !CMFacade::isTargetType(first, "ATTR_VALUE_TYPE_ARRAY"))) {
        CError::logError(m_printer, kNotTarget, "", 1);
        run.stop = true;
    }
    run.spares = CLI_HELPERS::popValue(parameters, "spares", "");
    run.mode = CLI_HELPERS::popValue(parameters, "spareactivationmode", "");
    run.spareType = CLI_HELPERS::popValue(parameters, "sparetype", "default");
    m_storUtils->extraneousCheck(run.stop);
    if (!run.stop && run.spares.empty()) {
        CError::logError(m_printer, "Expecting \"<target> add [param[=value]]\"", "", 1);
        run.stop = true;
    }
    if (!first.get())
        return;
    if (!run.mode.empty())
        spareActivationModeStep(run);
    if (run.spareType == "default")
        run.spareType = first->hasAttribute(kSpareRebuildMode)
                            ? CMFacade::attrNameToKeyword(first, first->getValueFor(kSpareRebuildMode))
                            : std::string("dedicated");
    if (!run.spareType.empty() && run.spareType != "dedicated" && run.spareType != "autoreplace")
        spareTypeListing(run);
    run.options = "\nAvailable options are:\n";
    for (std::size_t i = 0; i < targets.size() && !run.stop; ++i) {
        run.array = CMFacade::array(targets[i].first);
        const std::string id = run.array->getValueFor(kUniqueId);
        run.controller = CMFacade::controller(run.array);
        reenumerate(run.controller);
        // The re-enumeration may have replaced the array's device.
        run.array = arrayWithId(run.controller, id);
        if (!run.array.get()) {
            CError::logError(m_printer, kNotTarget, "", 1);
            return;
        }
        unsigned int pauses = 0;
        while (pauses < kMostPauses &&
               run.array->hasAttributeAndIs("ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE")) {
            Common::Host::clock().SleepMilliseconds(kPauseMilliseconds);
            reenumerate(run.controller);
            ++pauses;
        }
        if (pauses == 0)
            reenumerate(run.controller);
        if (!spareTargetPrepared(run))
            continue;
        CRangeExpander::DualPaths names;
        run.spares = CRangeExpander::expandDriveNumbers(run.spares, names, m_printer, true);
        if (CError::errorCode() != 0)
            return;
        spareDriveSelection(run);
        spareRequest(run);
    }
}

void StorageCLI::spareTypeListing(SpareRun& run) {
    run.stop = true;
    const DevicePtr first = m_storUtils->m_targetList[0].first;
    run.array = CMFacade::array(first);
    if (!run.array->hasOperation(kManageSpare)) {
        spareOperationUnavailable(run, true);
        return;
    }
    std::string current;
    if (first->hasAssociation("ASSOCIATION_SPARE_DRIVE") && first->hasAttribute(kSpareRebuildMode))
        current = CMFacade::attrNameToKeyword(first, first->getValueFor(kSpareRebuildMode));
    const CapabilityPtr typeClass =
        ArrayCommand::capabilityClass(run.array->getOperation(kManageSpare)->getCapabilityPtr(run.array), kSpareRebuildMode);
    std::string text = "Available options are:";
    for (const SpareTypeLine& line : kSpareTypeLines) {
        if (!typeClass.get() ||
            !m_facade.hasCapOption2(typeClass, kSpareRebuildMode, CMFacade::toConfigMod(kSpareRebuildMode, line.keyword)).get())
            continue;
        text += std::string("\n   ") + line.keyword;
        if (current == line.keyword)
            text += line.whenCurrent;
        else if (current.empty())
            text += line.whenNone;
    }
    if (run.spareType == "?")
        m_printer.print_ln("\n" + text + "\n", 0);
    else
        CError::logError(m_printer, text, "", 1);
}

void StorageCLI::spareOperationUnavailable(SpareRun& run, bool listing) {
    const std::string reason = CError::UnavailableReasonFor(run.array, kManageSpare);
    run.stop = true;
    if (listing || reason != "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING") {
        reportManageSpareUnavailable(run.array);
        return;
    }
    const std::string why = run.array->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK")
                                ? defaultStringMapper->LoadStr(reason)
                                : std::string("The array status is NOT okay. Cannot perform operation");
    CError::logError(m_printer, why + ". Spare is not allowed.", "", 1);
}

bool StorageCLI::spareTargetPrepared(SpareRun& run) {
    run.goodSpares.clear();
    run.failedSpare = false;
    run.spareTypeNode.reset();
    run.candidateNode.reset();
    if (!run.array->hasOperation(kManageSpare)) {
        spareOperationUnavailable(run, false);
        return false;
    }
    run.operation = run.array->getOperation(kManageSpare);
    run.capability = run.operation->getCapabilityPtr(run.array);
    if (run.controller.get() &&
        run.controller->hasAttributeAndIs("ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE")) {
        const CapabilityPtr typeClass = ArrayCommand::capabilityClass(run.capability, kSpareRebuildMode);
        if (typeClass.get())
            run.spareTypeNode =
                m_facade.hasCapOption2(typeClass, kSpareRebuildMode, CMFacade::toConfigMod(kSpareRebuildMode, run.spareType));
        if (!run.spareTypeNode.get()) {
            CError::logError(m_printer, "Invalid spare type specified.", "", 1);
            run.stop = true;
        } else {
            run.candidateNode = ArrayCommand::capabilityClass(run.spareTypeNode, kUniqueId);
        }
    } else {
        run.candidateNode = ArrayCommand::capabilityClass(run.operation->getCapabilityPtr(run.array), kUniqueId);
    }
    if (run.array->hasAssociation("ASSOCIATION_SPARE_DRIVE")) {
        Common::shared_ptr<Core::DeviceAssociation> spares = run.array->getAssociation("ASSOCIATION_SPARE_DRIVE");
        for (Core::DeviceList::iterator d = spares->beginDevice(); spares.get() && d != spares->endDevice(); ++d) {
            if ((*d)->getValueFor("ATTR_NAME_STATUS") == "ATTR_VALUE_STATUS_FAILED")
                run.failedSpare = true;
            else
                run.goodSpares.push_back(*d);
        }
    }
    if (!run.stop) {
        if (run.candidateNode.get())
            run.options += m_facade.pdCapOptions(run.controller, run.candidateNode);
        run.options = withoutSpares(run.options, run.goodSpares);
        if (run.spares == "?") {
            m_printer.print_ln(run.options, 0);
            run.stop = true;
        }
    }
    run.smallest = std::numeric_limits<double>::max();
    run.largerSpare = false;
    if (run.array->hasAssociation("ASSOCIATION_DATA_DRIVE")) {
        Common::shared_ptr<Core::DeviceAssociation> data = run.array->getAssociation("ASSOCIATION_DATA_DRIVE");
        for (Core::DeviceList::iterator d = data->beginDevice(); data.get() && d != data->endDevice(); ++d)
            run.smallest = std::min(run.smallest, ArrayCommand::sizeMB(*d));
    }
    return !run.stop;
}

void StorageCLI::spareRequest(SpareRun& run) {
    // Drives set but not sent never become spares on a later command.
    ArgumentsCleared cleared(run.operation);
    if (!run.stop && run.failedSpare && !run.forced &&
        !ArrayCommand::confirmed("One or more spare drives are failed. If you continue, the failed spares will be automatically removed from "
             "the array. Continue? (y/n) "))
        run.stop = true;
    const std::string wanted = CMFacade::toConfigMod(kSpareRebuildMode, run.spareType);
    const bool sameType = run.array->getValueFor(kSpareRebuildMode) == wanted;
    const bool autoReplaceLarger = run.largerSpare && run.spareType == "autoreplace";
    if (!run.stop && !run.forced && (!sameType || autoReplaceLarger) &&
        !ArrayCommand::confirmed(autoReplaceLarger ? SpareTexts::kAutoReplaceQuestion : SpareTexts::kTypeChangeQuestion))
        run.stop = true;
    if (run.stop)
        return;
    if (sameType && !run.modify)
        for (const DevicePtr& spare : run.goodSpares)
            ArrayCommand::setArgument(*run.operation, kUniqueId, spare->getValueFor(kUniqueId));
    for (const DevicePtr& drive : run.newDrives)
        ArrayCommand::setArgument(*run.operation, kUniqueId, drive->getValueFor(kUniqueId));
    ArrayCommand::setArgument(*run.operation, kSpareRebuildMode, wanted);
    const Core::OperationReturn result = run.array->perform(run.operation);
    if (result)
        return;
    if (CMFacade::attrVal(result, "ATTR_NAME_OPERATION_FAILURE_REASON") == "ATTR_VALUE_OPERATION_FAILURE_REASON_PD_SED_QUAL_FAILED")
        CError::logError(m_printer,
                         "One or more drives could not be added as spares because the drives failed SED qualification. "
                         "Check the status of the drives and make sure that they do not have any security locking features "
                         "enabled and try again.",
                         "", 1);
    else
        CError::logError(m_printer,
                         "One or more drives could not be added as spares because either they are in a bad state or are "
                         "too small for the targeted array. Check the status of the drives and make sure that the size of "
                         "each spare specified is greater than or equal to the smallest physical drive on the array. If "
                         "any existing spares are in predictive failure, they must be removed before attempting to add "
                         "new spares.",
                         "", 1);
}
