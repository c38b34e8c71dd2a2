// The special show views: drive controller information with the capability
// switch it turns, manufacturing data, firmware activation readiness and
// erase patterns.

#include "cli/commands/StorageCLI.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/operations/CPerformOp.h"
#include "cli/show/CShowOp.h"
#include "cli/commands/SpecialShowNames.h"

namespace N = FacadeNames;
namespace S = ShowNames;

namespace {

const char* const kNotController = "The specified target must be a controller.";

// The words "erasepattern" takes, in the order they are tested and listed.
const char* const kErasePatterns[] = {"overwrite", "block", "crypto", "random_random_zero", "random_zero", "zero"};
const char* const kUnrestrictedWords[] = {"on", "off"};

const char* const kOfaVerdict = "Configuration Allows Online Firmware Activation: ";

// The table's length is deduced from the array itself, so adding a word to a table needs no change
// here. The comparison is exact and case-sensitive.
template <std::size_t n>
bool isOneOf(const std::string& word, const char* const (&words)[n]) {
    for (const char* candidate : words)
        if (word == candidate)
            return true;
    return false;
}

// Each word goes on a line of its own in table order, so the order of the table is the order the
// user sees.
template <std::size_t n>
std::string optionList(const char* const (&words)[n]) {
    std::string listing = "Available options are:";
    for (const char* word : words)
        listing += std::string("\n   ") + word;
    return listing;
}

// A word of the list, or "?" for the list alone; false once it has refused
// the word (an error unless it was "?") and printed the list.
template <std::size_t n>
bool acceptedWord(CLIPrinter& printer, const std::string& word, const char* parameter,
                  const char* const (&words)[n]) {
    // "?" is tested apart from the table, so asking for the list returns false just like a wrong
    // word; the caller stops in both cases and needs no message of its own.
    if (word != "?" && isOneOf(word, words))
        return true;
    if (word != "?")
        CError::logError(printer, std::string("Invalid parameters. ") + parameter + " ", "", 1);
    printer.print_ln(optionList(words));
    return false;
}

bool isController(const Common::shared_ptr<Core::Device>& device) {
    return device->hasAttributeAndIs(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

// The attribute name serves twice, as the key for the display label and as the key for the value.
// Callers test hasAttribute first, so a device without the attribute prints no label.
std::string labelled(const Common::shared_ptr<Core::Device>& device, const char* name) {
    return defaultStringMapper->LoadStr(name) + ": " + device->getValueFor(name);
}

} // namespace

Common::shared_ptr<Core::Device> StorageCLI::browsingRoot() const {
    return VEKSAL_PRIVATE::SALGlobals.m_deviceManager.root();
}

// The mask is written on the root device and not on a single controller, so a caller that turns a
// capability on has to turn it off again itself.
void StorageCLI::ToggleCapabilityMask(const std::string& name, const std::string& word) {
    VEKSAL_PRIVATE::SALPerformIfOffered(browsingRoot(), S::OPERATION_WRITE_SET_CAPABILITY_MASK,
                                        {{name, CMFacade::toConfigMod(name, word)}});
}

// For each controller the order is mask on, re-enumerate, print, mask off.
void StorageCLI::ExecuteShowPDCtrlInfoCommand() {
    if (m_storUtils->isExtraneousParams())
        return;
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    // The whole list is checked before anything is switched or printed, so one wrong target among
    // several ends the command without partial output.
    for (const StorageUTILS::Target& target : targets)
        if (!isController(target.first)) {
            CError::logError(m_printer, kNotController, "", 1);
            return;
        }
    for (const StorageUTILS::Target& target : targets) {
        const Common::shared_ptr<Core::Device>& controller = target.first;
        // The switch has to precede the re-enumeration, so that the drives are read again while
        // the controller information is enabled.
        ToggleCapabilityMask(S::ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO, "on");
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
        m_printer.print(CMFacade::deviceName(controller, 0));
        if (controller->hasAttribute(N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER))
            m_printer.print(" " + labelled(controller, N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER));
        m_printer.print_ln("");
        // Drives without the creating controller's serial number are passed over silently, so a
        // controller may show only its own heading line.
        for (const Common::shared_ptr<Core::Device>& drive :
             StorageUTILS::FindBelow(controller, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
            if (drive->hasAttribute(S::ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER))
                m_printer.print_ln("   " + CMFacade::deviceName(drive, 0) + " " +
                                   labelled(drive, S::ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER));
        // Pairs with the "on" at the top of the loop body. Nothing in between returns; an early
        // return added there would leave the capability switched on.
        ToggleCapabilityMask(S::ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO, "off");
        m_printer.print_ln("");
    }
}

// Only the first target's type is checked, yet the loop below shows each target in the list.
void StorageCLI::ExecuteShowManufacturingDataCommand() {
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    if (!CMFacade::isTargetType(targets[0].first, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, kNotController, "", 1);
        return;
    }
    // The command's own keyword is taken off before the test for extraneous parameters, so that
    // only words it does not know are left to be refused.
    CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "manufacturingdata");
    if (m_storUtils->isExtraneousParams())
        return;
    for (const StorageUTILS::Target& target : targets) {
        // Refreshed before the show object reads the device, so the printed data is not what an
        // earlier command left behind.
        target.first->Refresh();
        CShowOp show(false, m_printer, false, false, false, true, false, false, false, false, false, false);
        m_printer.print_ln("");
        show(target.first);
        show.PrintManufacturingData(target.first);
    }
}

// The conditions are tested in a fixed order and the first that fails ends the command, so a user
// sees one reason at a time. The controller itself is asked to validate only when all of them
// hold.
void StorageCLI::ExecuteShowOFAReadyCommand() {
    const Common::shared_ptr<Core::Device> controller = m_storUtils->m_targetList[0].first;
    if (!CMFacade::isTargetType(controller, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, kNotController, "", 1);
        return;
    }
    // Registered for the controller type ahead of the hasOperation and getOperation calls below
    // that look it up.
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, S::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE);
    // Printed whatever the verdict turns out to be, and left out when no version is pending.
    if (controller->hasAttribute(S::ATTR_NAME_FIRMWARE_VERSION_PENDING))
        m_printer.print_ln(defaultStringMapper->LoadStr("Validated Firmware Version: ") +
                           controller->getValueFor(S::ATTR_NAME_FIRMWARE_VERSION_PENDING));
    // Firmware support is tested before the driver, so a controller that lacks both is reported as
    // lacking the firmware support.
    if (!controller->hasAttributeAndIsTrue(S::ATTR_NAME_CONTROLLER_OFA_SUPPORTED)) {
        m_printer.print_ln(std::string(kOfaVerdict) + "False; Firmware does not support Online Firmware Activation");
        return;
    }
    if (!controller->hasAttributeAndIsTrue(DetailNames::ATTR_NAME_CONTROLLER_OFA_ENABLED)) {
        m_printer.print_ln(std::string(kOfaVerdict) + "False; Required driver is not loaded");
        return;
    }
    // The operation not being offered is reported as an operation error, without a verdict line.
    if (!controller->hasOperation(S::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE)) {
        CError::logOperationError(m_printer, controller, S::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE);
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> validate =
        controller->getOperation(S::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE);
    // The operation is the one for flashing firmware; the command argument is what makes this
    // request a validation, so it must be set before perform.
    validate->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(S::ATTR_NAME_CMD, Core::AttributeValue(std::string(S::ATTR_VALUE_CMD_OFA_VALIDATE)))));
    const Core::OperationReturn result = controller->perform(validate);
    // Here the request itself failed. An activation running or pending still gives a "False"
    // verdict; any other failure is printed as an error without a verdict.
    if (!result) {
        if (result.hasAttributeAndIs(Interface::ZELTMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON,
                                     S::ATTR_VALUE_OPERATION_FAILURE_REASON_OFA_RUNNING))
            m_printer.print_ln(std::string(kOfaVerdict) +
                               "False; Online Firmware Activation is running or pending on this controller. Most "
                               "operations are not available during this time.\n");
        else
            m_facade.opErrMsg(result);
        return;
    }
    // A request that succeeds can still carry reasons against activation. No reasons prints
    // "True"; two reasons A and B print "False; A, B".
    const std::string reasons = CLIStringMapper::getDisplayNameList(result, S::ATTR_NAME_VALIDATE_FAILURE_REASON, ", ");
    m_printer.print_ln(std::string(kOfaVerdict) + (reasons.empty() ? "True" : "False; " + reasons));
}

// Both words are taken off the list before either is judged, so the extraneous parameter test
// further down sees only what is left over.
void StorageCLI::ExecuteShowErasePattern(bool detail) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string pattern = CLI_HELPERS::popValue(parameters, "erasepattern", "");
    const std::string unrestricted = CLI_HELPERS::popValue(parameters, "unrestricted", "");
    // A missing pattern arrives as an empty string, which is not in the table, so it gives the
    // error and the list like a wrong word.
    if (!acceptedWord(m_printer, pattern, "erasepattern", kErasePatterns))
        return;
    // Unlike the pattern this word is optional: empty skips the check. "off" is accepted but
    // filters nothing, the same as leaving the word out.
    if (!unrestricted.empty() && !acceptedWord(m_printer, unrestricted, "unrestricted", kUnrestrictedWords))
        return;
    if (m_storUtils->isExtraneousParams())
        return;
    // Narrows the shared target list in place, so the rest of the command works on the drives that
    // remain.
    m_storUtils->FilterTargetListByAttr(S::ATTR_NAME_ERASE_PATTERN, N::OPERATION_WRITE_ERASE_DRIVE, pattern);
    CShowOp show(detail, m_printer, false, false, false, true, false, false, false, false, false, false);
    if (m_storUtils->m_targetList.empty()) {
        CError::logError(m_printer, "The specified device does not have any supported physical drives.", "", 1);
        return;
    }
    if (unrestricted == "on")
        m_storUtils->FilterTargetListBySupport(S::ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED,
                                               S::ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE);
    CShowOp walker(show);
    for (StorageUTILS::Target& target : m_storUtils->m_targetList)
        walker(target);
}
