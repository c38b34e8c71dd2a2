// The create command's routines: parameters read and checked in a fixed
// order, then one create operation on the first target.

#include "cli/helpers/StorageUTILS.h"

#include "cli/operations/CCreateOp.h"
#include "cli/console/CError.h"
#include "cli/language/CRangeExpander.h"
#include "cli/operations/OperationNames.h"
#include "cli/commands/StorageCLI.h"
#include "common/Personality.h"

namespace N = FacadeNames;

namespace {

// Serves as the whole answer to "?" and as the tail of the errors for a wrong word.
const char* const kOnOffOptions = "\nAvailable options are:\n   on\n   off\n";

// The size words the create operation reads itself.
const char* const kSizeWords[] = {"?", "default", "max", "min", "maxmbr"};

// The words are matched exactly, so "MAX" is refused. CreateLogicalDrive cuts off any fraction
// before asking, so a decimal point does not reach this test from there.
bool isSizeText(const std::string& size) {
    if (StorageUTILS::isAllDigits(size))
        return true;
    for (const char* word : kSizeWords)
        if (size == word)
            return true;
    return false;
}

// The first of the two keywords that has a value, else the second with its
// default; the second is not taken when the first gave a value.
std::string popEither(CLI_HELPERS::ParameterList& parameters, const std::string& first, const std::string& second,
                      const std::string& defaultValue) {
    // An empty value counts as not given, so the second keyword is then tried.
    const std::string value = CLI_HELPERS::popValue(parameters, first, "");
    return value.empty() ? CLI_HELPERS::popValue(parameters, second, defaultValue) : value;
}

// The accepted words come from the controller's own mapping of the two attribute names and are not
// fixed here. Whatever differs from both, "?" included, gives false, and the callers then sort out
// listing from error.
bool isOnOff(const std::string& value, const Common::shared_ptr<Core::Device>& controller, const char* on,
             const char* off) {
    return value == CMFacade::attrNameToKeyword(controller, on) || value == CMFacade::attrNameToKeyword(controller, off);
}

} // namespace

// Works in three stages: take every known parameter, run the checks, then hand everything to
// CCreateOp. Most checks run only while stop is false, so the first failure usually is the one
// reported, and nothing is created once stop is set.
void StorageUTILS::CreateLogicalDrive(bool bootArray) {
    CLI_HELPERS::ParameterList& p = m_paramList;
    // All known keywords are taken before extraneousCheck runs. A new parameter must be read in
    // this block too, or it would still be in the list when that check looks for leftovers.
    const std::string raid = CLI_HELPERS::popValue(p, "raid", "default");
    const std::string parityGroups = CLI_HELPERS::popValue(p, "numberparitygroups", "default");
    const std::string parityMethod = CLI_HELPERS::popValue(p, "parityinitializationmethod", "default");
    std::string stripSize = CLI_HELPERS::popValue(p, "stripesize", "");
    // The personality is needed to order the bypass keywords before the target list has been
    // checked, so an empty list is covered by passing a null device.
    const bool branded = VEKPERSONALITY::GetPersonality(m_targetList.empty() ? Common::shared_ptr<Core::Device>()
                                                                             : m_targetList[0].first) == 1;
    // The keyword of the controller's own wording first, then the other.
    const std::string bypass =
        popEither(p, CLI_HELPERS::ssdBypassKeyword(branded), CLI_HELPERS::ssdBypassKeyword(!branded), "default");
    const std::string plainText = CLI_HELPERS::popValue(p, "plaintextvolume", "");
    const std::string password = CLI_HELPERS::popValue(p, "password", "");
    const std::string user = CLI_HELPERS::popValue(p, "user", "");
    const std::string overProvisioning = CLI_HELPERS::popValue(p, "ssdoverprovisioningoptimization", "");
    const std::string volatileKeys = CLI_HELPERS::popValue(p, "volatileencryptionkeys", "");
    const std::string label = CLI_HELPERS::popValue(p, "logicaldrivelabel", "");
    const bool forced = CLI_HELPERS::popUnsettable(p, "forced");
    // stripesize wins over stripsize. stripsize is read only if the older keyword gave nothing, so
    // with both present stripsize stays in the list for extraneousCheck. An explicit
    // stripesize=default is accepted without the warning.
    if (stripSize.empty()) {
        stripSize = CLI_HELPERS::popValue(p, "stripsize", "default");
    } else if (stripSize != "default") {
        m_printer.print("Warning: stripesize is deprecated. Use stripsize instead.\n");
    }
    const std::string sectors = CLI_HELPERS::popValue(p, "sectors", "default");
    std::string size = CLI_HELPERS::popValue(p, "size", "default");
    // arrayaccelerator is asked for first and caching second, so the first takes precedence when
    // both carry a value.
    std::string accelerator = popEither(p, "arrayaccelerator", "caching", "default");
    if (accelerator.empty())
        accelerator = CLI_HELPERS::popValue(p, "arrayaccelerator", "default");
    std::string drives = CLI_HELPERS::popValue(p, "drives", "");
    std::string driveType = CLI_HELPERS::popValue(p, "drivetype", "");

    CCreateOp::NameMap driveNames;
    // The expansion also fills driveNames, which travels on to CCreateOp together with the
    // expanded text.
    drives = CRangeExpander::expandDriveNumbers(drives, driveNames, m_printer, true);
    // The list must be known to hold a target before its first element is read below.
    if (CError::errorCode() != 0 || m_targetList.empty())
        return;
    const Common::shared_ptr<Core::Device> target = m_targetList[0].first;
    // The target may be an array, so the attribute checks further down ask the controller found
    // from it and not the target itself.
    const Common::shared_ptr<Core::Device> controller = CMFacade::controller(target);
    bool stop = false;
    extraneousCheck(stop);
    const bool arrayTarget = CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY);
    if (!stop && !arrayTarget && !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, "The specified target must either be a controller or an array.", "", 1);
        stop = true;
    }
    // Drops a fraction: "100.75" becomes "100". Without a dot, find gives npos and substr keeps
    // the whole text, so words such as "max" pass unchanged. The error below shows the shortened
    // text.
    size = size.substr(0, size.find('.'));
    if (!stop && !isSizeText(size)) {
        CError::logError(m_printer,
                         "Syntax error at \"" + CError::typed(size) + "\", expecting numeric characters (implied size is MB).", "",
                         1);
        stop = true;
    }
    // An array already fixes its drives, so even a drive type alone is refused here.
    if (!stop && arrayTarget && (!drives.empty() || !driveType.empty())) {
        CError::logError(m_printer,
                         "If you target an array when creating a logical drive, you cannot specify any physical "
                         "drive parameters. This is because the logical drive will be created using the physical "
                         "drives contained in the array.",
                         "", 1);
        stop = true;
    } else if (!stop && CLI_HELPERS::isInvalidConfiguration(m_printer, target, false)) {
        // Asked only when the target's configuration is invalid and the command has passed the
        // checks above; a refusal is returned through stop.
        forcedCheck(stop, forced,
                    "Any previously existing data on the logical drive may not be valid or recoverable. Continue? "
                    "(y/n) ");
    }
    // The check logs its own reason, so only stop has to be set here. It runs before the size
    // comparison, which therefore sees only drives that have passed it.
    if (!stop && !drives.empty() && isInvalidDriveSpecified(controller, drives, driveType))
        stop = true;
    // Differing sizes lead to a question and not to an error. With forced the drives are not even
    // looked up for the comparison, as the answer would not matter.
    if (!stop && !forced && !drives.empty() && isSizeMismatch(controller, drives, driveType))
        forcedCheck(stop, forced,
                    "To avoid wasting drive capacity, select physical drives that are the same size for the new "
                    "array. Continue (y/n)?");
    // Only the name of the process in the question depends on the personality; the value passed on
    // to the create operation stays the same.
    const std::string method = VEKPERSONALITY::GetPersonality(controller) == 1 ? "Rapid Parity Initialization"
                                                                             : "Rapid Offline Initialization";
    if (parityMethod == "rapid")
        forcedCheck(stop, forced,
                    "The new drive will not be available to the operating system until the " + method +
                        " process completes.  The array's physical drives will be overwritten as part of the parity "
                        "initialization process. Any existing data will be lost.\n\nContinue(y/n)?");
    // An empty text means the parameter was not given and needs no check. A valid word falls
    // through, and everything else ends the command, either as a listing or as an error.
    if (!stop && !overProvisioning.empty() &&
        !isOnOff(overProvisioning, controller, N::ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE,
                 N::ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_FALSE)) {
        stop = true;
        // Missing support outranks the listing: on such a controller even "?" gets the error
        // instead of on and off.
        if (!controller->hasAttributeAndIs(N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED,
                                           N::ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_SUPPORTED_TRUE))
            CError::logError(m_printer, "Overprovisioning optimization is not supported on this controller.", "", 1);
        else if (overProvisioning == "?")
            m_printer.print_ln(kOnOffOptions);
        else
            CError::logError(m_printer,
                             std::string("Invalid parameters. ssdoverprovisioningoptimization\n") + kOnOffOptions,
                             "", 1);
    }
    // Here a wrong word is reported as such whatever state the encryption is in; the needs matter
    // only for "?".
    if (!stop && !volatileKeys.empty() &&
        !isOnOff(volatileKeys, controller, N::ATTR_VALUE_VOLATILE_KEY_TRUE, N::ATTR_VALUE_VOLATILE_KEY_FALSE)) {
        stop = true;
        // The first unmet need of the listing, in order of precedence.
        struct Need {
            const char* name;
            const char* value;
            const char* message;
        };
        // The order of the rows is the order of precedence. A controller that supports encryption
        // but has it switched off answers "?" with "Encryption not enabled.", even if the crypto
        // user is not logged in either.
        static const Need kNeeds[] = {
            {N::ATTR_NAME_ENCRYPTION_SUPPORTED, N::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE, "Encryption not supported."},
            {N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE, "Encryption not enabled."},
            {N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO,
             "This option/operation requires the crypto user to login."},
        };
        const Need* unmet = nullptr;
        // The !unmet test keeps the first failing row, so later rows cannot replace it.
        for (const Need& need : kNeeds)
            if (!unmet && !controller->hasAttributeAndIs(need.name, need.value))
                unmet = &need;
        if (volatileKeys != "?")
            CError::logError(m_printer, std::string("Invalid parameters. volatileencryptionkeys\n") + kOnOffOptions,
                             "", 1);
        else if (unmet)
            CError::logError(m_printer, unmet->message, "", 1);
        else
            m_printer.print_ln(kOnOffOptions);
    }
    // The login comes last among the checks, so a command that has already failed does not log
    // anyone in.
    if (!stop && !user.empty()) {
        // The login engine works on this command's parameters and targets.
        StorageCLI engine(m_printer, this);
        // Both values were taken out of the list at the top, so they are put back for the login.
        // This has to follow extraneousCheck, which would otherwise meet them among the leftovers.
        m_paramList.push_back(Common::pair<std::string, std::string>("user", user));
        m_paramList.push_back(Common::pair<std::string, std::string>("password", password));
        bool out = false;
        // A failed login stops the creation. The out flag is there for the call and is not read
        // afterwards.
        stop = !engine.ExecuteLoginCommand(false, out);
    }
    if (stop)
        return;
    // The drive type goes on as it was typed, since the checks above convert it only for their own
    // comparison. plainText and label are passed on without a check here.
    CCreateOp create(raid, parityGroups, stripSize, sectors, size, accelerator, drives, driveType, parityMethod,
                     bypass, plainText, user, password, overProvisioning, volatileKeys, label, bootArray, driveNames,
                     m_printer);
    // forced is not among the constructor's arguments, so it must be set before the call that runs
    // the operation.
    create.m_forced = forced;
    // Only the first target is used, however many the list holds.
    create(m_targetList[0]);
}
