// The controller caching (array accelerator) of one logical drive: the
// choices for "?", the change through the controller's operation, and why
// it cannot be made when the controller does not offer it.

#include "cli/helpers/StorageUTILS.h"

#include "cli/helpers/ArgumentsCleared.h"
#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/show/ControllerDetailNames.h"
#include "cli/operations/OperationNames.h"
#include "common/Personality.h"

namespace N = FacadeNames;

namespace {

// The accepted values and what each asks of the logical drive.
struct CachingValue {
    // Both pointers refer to constant text. The first is the word as typed after caching=, the
    // second the attribute value it stands for.
    const char* value;
    const char* mapped;
};

// "default" maps to the same attribute value as "enable", so a new row needs only an existing
// mapped value and no further branch in ChangeArrayAccel.
const CachingValue kCachingValues[] = {
    {"enable", N::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED},
    {"disable", N::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED},
    {"default", N::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED},
};

// The comparison is exact and case-sensitive. A word outside the table, "?" included, gives an
// empty string, which ChangeArrayAccel takes as the sign to list the choices instead of changing
// anything.
std::string mappedCaching(const std::string& value) {
    for (const CachingValue& row : kCachingValues)
        if (value == row.value)
            return row.mapped;
    return "";
}

// The operation's actions: switch on, switch off.
const unsigned int kActionEnable = 1;
// Both numbers are cast to EnAction when the argument is built, so they have to agree with that
// enumeration.
const unsigned int kActionDisable = 4;

// When the drive is not offered, its current state does not matter and is left out of the text.
// Otherwise the state only moves the "current value" mark, while "default value" stays on enable.
std::string cachingChoices(bool offered, bool enabled) {
    if (!offered)
        return "\nThere are no options currently available.\n";
    if (enabled)
        return "\nAvailable options are:\n   enable (current value) (default value)\n   disable\n";
    return "\nAvailable options are:\n   enable (default value)\n   disable (current value)\n";
}

} // namespace

// Only builds the text, with the feature's wording chosen by the personality of the array. The
// caller prints it as a plain line and not as an error.
std::string StorageUTILS::CachingBypassWarning(Common::shared_ptr<Core::Device> array) {
    const std::string feature = CLI_HELPERS::ssdBypassFeature(VEKPERSONALITY::GetPersonality(array) == 1);
    return "Warning: Caching cannot be enabled on this logical drive because the " + feature +
           " feature is currently enabled on the array. - Ignoring caching=enable";
}

// The checks run from the broadest to the narrowest: the operation exists, the word is known, the
// drive is not SSD cached, the drive is offered. Each failed check reports and returns, so the
// operation is performed only after all four.
void StorageUTILS::ChangeArrayAccel(Common::shared_ptr<Core::Device> logicalDrive, const std::string& value) {
    const std::string mapped = mappedCaching(value);
    const Common::shared_ptr<Core::Device> array = m_facade.array(logicalDrive);
    const Common::shared_ptr<Core::Device> controller = m_facade.controller(logicalDrive);
    // The test is on the typed word and not on the mapped value, and the array is asked only when
    // that word is "enable".
    const bool bypassRefusesEnable =
        value == "enable" &&
        array->hasAttributeAndIs(N::ATTR_NAME_ACCELERATION_MODE, N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);

    // These are preconditions for the rest of the method: getOperation needs the operation, and
    // the drive number goes into a later message. They come before the word is looked at, so even
    // "?" gets the refusal here and not the choices.
    if (!controller->hasOperation(N::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR) ||
        !logicalDrive->hasOperation(N::OPERATION_READ_LOGICAL_DRIVE_INFO) ||
        !logicalDrive->hasAttribute(N::ATTR_NAME_DRIVE_NUMBER)) {
        const bool boardPresent = controller->hasAttributeAndIs(DetailNames::ATTR_NAME_CACHE_BOARD_PRESENT,
                                                                N::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE);
        const bool cacheDisabled = controller->hasAttributeAndIs(N::ATTR_NAME_CACHE_DISABLED, N::ATTR_VALUE_CACHE_DISABLED_TRUE);
        // The order decides which reason the user sees. The bypass warning wins. A present board,
        // a disabled cache or missing cache support each lead to the operation error. The "not
        // supported" text is left for a controller that supports cache operations, has no disabled
        // cache and reports its board as absent.
        if (bypassRefusesEnable)
            m_printer.print_ln(CachingBypassWarning(array), 0);
        else if ((boardPresent && !cacheDisabled) ||
                 !controller->hasAttributeAndIsTrue(N::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED) || cacheDisabled)
            CError::logOperationError(m_printer, controller, N::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR);
        else if (controller->hasAttributeAndIs(DetailNames::ATTR_NAME_CACHE_BOARD_PRESENT,
                                               N::ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE))
            CError::logError(m_printer,
                             CLIStringMapper::getDisplayName(N::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED),
                             "", 1);
        return;
    }

    const Common::shared_ptr<Core::DeviceOperation> operation =
        controller->getOperation(N::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR);
    // A stopped command leaves no drive behind for the next perform.
    const ArgumentsCleared cleared(operation);
    const std::string uniqueId = logicalDrive->getValueFor(N::ATTR_NAME_UNIQUE_ID);
    // One lookup serves two purposes: it selects the text of the choices and later decides whether
    // the change is refused. It uses the same unique ID that the argument carries.
    const bool offered = m_facade.hasCapOption(controller, operation, N::ATTR_NAME_UNIQUE_ID, uniqueId);

    // Both "?" and an unknown word end here with the same choices, but only the unknown word is
    // logged as an error. Because this precedes the association check, "?" is also answered for an
    // SSD cached drive.
    if (mapped.empty()) {
        const std::string choices =
            cachingChoices(offered, logicalDrive->hasAttributeAndIs(N::ATTR_NAME_ARRAY_ACCELERATOR,
                                                                     N::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED));
        if (value == "?")
            m_printer.print_ln(choices, 0);
        else
            CError::logError(m_printer, "Invalid parameters.\n" + choices, "", 1);
        return;
    }
    // A drive without the attribute passes, as does one whose association is the "none" value. Any
    // other association refuses disable as well as enable.
    if (logicalDrive->hasAttribute(N::ATTR_NAME_CACHING_ASSOCIATION) &&
        !logicalDrive->hasAttributeAndIs(N::ATTR_NAME_CACHING_ASSOCIATION, N::ATTR_VALUE_CACHING_ASSOCIATION_NONE)) {
        CError::logError(m_printer, "Cannot enable/disable caching on a logical drive that is SSD cached", "", 1);
        return;
    }
    if (!offered) {
        if (bypassRefusesEnable)
            m_printer.print_ln(CachingBypassWarning(array), 0);
        else
            CError::logError(m_printer,
                             "Invalid drive specified: " +
                                 CMFacade::toOneIndex(logicalDrive->getValueFor(N::ATTR_NAME_DRIVE_NUMBER)),
                             "", 1);
        return;
    }

    // Traced through: "default" maps to the enabled value, so enable is true and action 1 is sent;
    // "disable" gives false and action 4.
    const bool enable = mapped == N::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED;
    operation->SetArgument(Core::DeviceOperation::Argument(
        static_cast<Core::DeviceOperation::EnAction>(enable ? kActionEnable : kActionDisable),
        Core::DeviceOperation::NamedValue(N::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(uniqueId))));
    // The last point at which the command can halt before the controller is asked to change
    // anything.
    if (m_stop)
        return;
    const Core::OperationReturn result = controller->perform(operation);
    m_facade.opErrMsg(result);
    // The warning below concerns a cache that was just switched on, so a failed change or a
    // disable ends here.
    if (!result || !enable)
        return;
    // The refresh has to precede the test, so that the disabled state is read after the change and
    // not from attributes held since before it.
    controller->Refresh();
    if (controller->hasAttributeAndIsTrue(N::ATTR_NAME_CACHE_DISABLED))
        m_printer.print_ln("\nWarning: Controller cache is disabled. Enabling logical drive cache will not take "
                           "effect until this has been resolved.",
                           0);
}
