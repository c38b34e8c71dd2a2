// Taking data drives out of an array (the "remove drives=" form and the
// move command's hand-over), with the shrink-type and drive listings.

#include <limits>
#include <string>
#include <vector>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/language/CRangeExpander.h"
#include "cli/strings/SizeConvert.h"
#include "cli/commands/StorageCLI.h"
#include "common/StringSplit.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kShrink[] = "OPERATION_WRITE_SHRINK_ARRAY";
const char kShrinkType[] = "ATTR_NAME_SHRINK_TYPE";
const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kNotRemoved[] =
    "One or more drives you explicitly indicated or which may have fallen within a specified range could not be removed "
    "because they were either invalid, did not exist within that range or the range contained drives which did not exist. "
    "Use the \"show config\" command to make sure the desired drives were removed. The \"modifyparitygroups=yes\" option may "
    "need to be added to the command for this operation to succeed.";

// The typed modifyparitygroups value as a shrink type; "" for none.
const char* const kShrinkTypes[][2] = {
    {"yes", "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS"},
    {"no", "ATTR_VALUE_SHRINK_TYPE_ORIGINAL"},
    {"default", "ATTR_VALUE_SHRINK_TYPE_ORIGINAL"},
    {"?", "?"},
};

std::string shrinkType(const std::string& typed) {
    for (const auto& row : kShrinkTypes)
        if (typed == row[0])
            return row[1];
    return "";
}

Core::DeviceList associated(const DevicePtr& device, const char* name) {
    Core::DeviceList drives;
    if (!device->hasAssociation(name))
        return drives;
    Common::shared_ptr<Core::DeviceAssociation> association = device->getAssociation(name);
    for (Core::DeviceList::iterator d = association->beginDevice(); association.get() && d != association->endDevice(); ++d)
        drives.push_back(*d);
    return drives;
}

} // namespace

void StorageCLI::ExecuteShrinkArrayCommand(bool forced) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string parity = CLI_HELPERS::popValue(parameters, "modifyparitygroups", "default");
    std::string drives = CLI_HELPERS::popValue(parameters, "drives", "");
    m_storUtils->isExtraneousParams();
    CRangeExpander::DualPaths names;
    drives = CRangeExpander::expandDriveNumbers(drives, names, m_printer, true);
    if (CError::errorCode() != 0)
        return;
    if (m_storUtils->m_targetList.empty() || !CMFacade::isTargetType(m_storUtils->m_targetList[0].first, "ATTR_VALUE_TYPE_ARRAY")) {
        CError::logError(m_printer, "The specified target must be an array.", "", 1);
        return;
    }
    const DevicePtr array = CMFacade::array(m_storUtils->m_targetList[0].first);
    const DevicePtr controller = CMFacade::controller(array);
    if (drives.empty()) {
        CError::logError(m_printer, kRemoveUsage, "", 1);
        return;
    }
    if (!array->hasOperation(kShrink)) {
        CError::logOperationError(m_printer, array, kShrink);
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> op = array->getOperation(kShrink);
    const std::string type = shrinkType(parity);
    const CapabilityPtr typeClass = ArrayCommand::capabilityClass(op->getCapabilityPtr(array), kShrinkType);
    const CapabilityPtr chosen = typeClass.get() ? m_facade.hasCapOption2(typeClass, kShrinkType, type) : CapabilityPtr();
    bool stop = true;
    bool query = false;
    if (type == "?" && drives == "?") {
        CError::logError(m_printer, "Invalid, multiple interdependent queries requested.", "", 1);
        query = true;
    } else if (type.empty()) {
        m_printer.print_ln(m_facade.capOptions(typeClass, kShrinkType, DevicePtr(), "", "", false));
    } else if (!typeClass.get()) {
        CError::logError(m_printer, "Invalid or missing value for \"modifyparitygroups\".", "", 1);
    } else if (type == "?") {
        m_printer.print_ln(m_facade.capOptions(typeClass, kShrinkType, DevicePtr(), "", "", false));
        query = true;
    } else if (!chosen.get()) {
        CError::logError(m_printer, "Invalid or missing value for \"modifyparitygroups\".", "", 1);
    } else {
        stop = false;
        op->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(kShrinkType, Core::AttributeValue(type))));
    }
    const CapabilityPtr driveClass = stop ? CapabilityPtr() : ArrayCommand::capabilityClass(chosen, kUniqueId);
    if (!stop && driveClass.get() && drives == "?") {
        m_printer.print_ln("Available options are:\n" + m_facade.pdCapOptions(controller, driveClass));
        m_printer.print_ln("Select " + driveClass->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM") + " drives maximum, " +
                           driveClass->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM") + " minimum, in increments of " +
                           driveClass->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT") + ".\n");
        query = true;
    }
    if (query) {
        op->ClearArgumentList();
        return;
    }
    unsigned int valid = 0;
    std::vector<std::string> accepted;
    bool refused = false;
    const bool examined = !stop && driveClass.get();
    if (examined)
        for (const std::string& piece : VEKCOMMON::split(drives, ",")) {
            const DevicePtr drive = CMFacade::findDrive(controller, CLI_HELPERS::cli_split(piece, true, ':'), false);
            if (!drive.get() || !CMFacade::findInstance(driveClass, kUniqueId, drive->getValueFor(kUniqueId)).get()) {
                refused = true;
                continue;
            }
            ++valid;
            accepted.push_back(drive->getValueFor(kUniqueId));
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(kUniqueId, Core::AttributeValue(drive->getValueFor(kUniqueId)))));
        }
    if (examined && refused && valid > 0)
        m_printer.print_ln(CFormatter().format(kNotRemoved, "Warning: ", 79));
    else if ((!examined || refused) && drives != "?")
        CError::logError(m_printer, kNotRemoved, "", 1);
    bool error = !driveClass.get();
    if (!error) {
        // A missing or zero increment counts as 1.
        const unsigned int increment = ArrayCommand::cardinality(driveClass, "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT");
        const unsigned int maximum = ArrayCommand::cardinality(driveClass, "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM");
        const unsigned int minimum = ArrayCommand::cardinality(driveClass, "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM");
        std::string message;
        if (valid % (increment == 0 ? 1 : increment) != 0)
            message = "To shrink this array the number of physical drives must be a multiple of " + Conversion::toString(increment) + ".";
        else if (valid > maximum)
            message = "To shrink this array please select at most " + Conversion::toString(maximum) +
                      " drive(s). At least one or more of the original physical drives must be specified.";
        else if (valid < minimum)
            message = "To shrink this array please select at least " + Conversion::toString(minimum) + " drive(s).";
        if (!message.empty()) {
            CError::logError(m_printer, message, "", 1);
            error = true;
        }
    }
    // Without the data-drive association no spare is measured.
    double smallest = std::numeric_limits<double>::max();
    const Core::DeviceList data = associated(array, "ASSOCIATION_DATA_DRIVE");
    for (const DevicePtr& d : data) {
        bool leaving = false;
        for (const std::string& id : accepted)
            leaving = leaving || id == d->getValueFor(kUniqueId);
        if (!leaving && ArrayCommand::sizeMB(d) < smallest)
            smallest = ArrayCommand::sizeMB(d);
    }
    bool tooSmall = false;
    if (!data.empty())
        for (const DevicePtr& spare : associated(array, "ASSOCIATION_SPARE_DRIVE"))
            tooSmall = tooSmall || ArrayCommand::sizeMB(spare) < smallest;
    std::string answer;
    const bool declined = tooSmall && !error && !forced &&
                          !CLI_HELPERS::userResponse("One or more spare drives currently assigned to this array are too small to "
                                                     "support the new configuration. All spares will be removed. Continue(y/n)?",
                                                     false, true, answer);
    if (error || declined) {
        op->ClearArgumentList();
        return;
    }
    m_facade.opErrMsg(array->perform(op));
}

const char StorageCLI::kRemoveUsage[] = "Expecting \"<target> remove drives=#:#,#:#,... [modifyparitygroups=yes|no]\"\n"
                                        "          \"<target> remove spares=#:#,#:#,...|all\"";
