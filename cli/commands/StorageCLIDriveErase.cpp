// "modify erase": physical drives erased with a pattern or sanitized by
// themselves, after each drive's tests and the confirmations; and
// "modify stoperase" / "enableeraseddrive" on drives an erase holds.

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/commands/ModifyKeywordHandler.h"
#include "common/Personality.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::pair<std::string, std::string> Parameter;

const char kEraseOperation[] = "OPERATION_WRITE_ERASE_DRIVE";
const char kPatternName[] = "ATTR_NAME_ERASE_PATTERN";
const char kCompletionName[] = "ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE";
const char kPhysicalDrive[] = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char kMustBePhysicalDrive[] = "The specified target must be a physical drive.";
const char kNotSupported[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";
const char kDriveType[] = "ATTR_NAME_DRIVE_TYPE";
const char kExposed[] = "ATTR_NAME_DRIVE_EXPOSED_TO_OS";
const char kExposedTrue[] = "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE";

const char* const kPatterns[] = {"zero", "random_zero", "random_random_zero", "crypto", "block", "overwrite", "default", "?"};
const char* const kSanitizePatterns[] = {"crypto", "block", "overwrite"};
const char* const kCompletions[] = {"on", "off", "default", ""};

template <unsigned int N>
bool oneOf(const std::string& value, const char* const (&values)[N]) {
    for (const char* v : values)
        if (value == v)
            return true;
    return false;
}

// The personality's texts: the maker's own controller names its brand.
std::string notQualifiedQuestion(const DevicePtr& drive) {
    return std::string("This drive reports that it supports sanitize erase and is not a full featured ") +
           (VEKPERSONALITY::GetPersonality(drive) == 1 ? "QRX " : "") +
           "qualified drive. Continuing may cause unexpected behavior and could render the drive inoperable. "
           "Continue? (y/n)";
}

std::string restrictedQuestion(const DevicePtr& drive) {
    return std::string("Once started, until the drive SUCCESSFULLY completes a \"restricted\" sanitize mode, it will "
                       "be unusable. If the \"restricted\" sanitize fails, you will only be allowed to start another "
                       "sanitize, or if under warranty return the drive") +
           (VEKPERSONALITY::GetPersonality(drive) == 1 ? " to QRX." : ".") +
           " The sanitize erase cannot be cancelled after it has been started. Under certain controllers, drive "
           "capacity, status, and other information may not be available. Continue? (y/n)";
}

const char kSanitizeQuestion[] =
    "Performing a sanitize erase will cause a drive to become unavailable until the process is complete. The "
    "sanitize erase cannot be cancelled after it has been started. Under certain controllers, drive capacity, "
    "status, and other information may not be available. Continue? (y/n)";
const char kEraseQuestion[] = "The erase process will begin immediately. All drive contents will be lost. Continue? (y/n) ";

std::string reasonLine(const DevicePtr& device, const std::string& operation) {
    const std::string reason = CError::UnavailableReasonFor(device, operation);
    return reason.empty() ? std::string() : "\nReason: " + CLIStringMapper::getDisplayName(reason);
}

// One erase command's working state.
struct Erase {
    StorageUTILS& utils;
    bool forced;
    std::string pattern;
    std::string completion;
    bool patternInvalid = false;
    bool completionInvalid = false;
    bool sanitizeSelected = false;
    bool lacking = false;
    bool refusedWithError = false;
    bool stop = false;
    unsigned int accepted = 0;
    std::string unavailable;
    std::string noDefault;

    Erase(StorageUTILS& u, bool f) : utils(u), forced(f) {}

    bool queried() const { return pattern == "?" || completion == "?"; }
    bool isFree(const DevicePtr& drive) const {
        return drive->hasAttributeAndIs(kDriveType, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") ||
               drive->hasAttributeAndIs(kDriveType, "ATTR_VALUE_DRIVE_TYPE_HBA_MODE") ||
               (drive->hasAttributeAndIs(kDriveType, "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID") &&
                drive->hasAttributeAndIs(kExposed, kExposedTrue));
    }
    // The drive's role allows the erase (a member of an unsupported
    // configuration after its question).
    bool roleAllows(const DevicePtr& drive, const std::string& name) {
        const bool spare = drive->hasAttributeAndIs(kDriveType, "ATTR_VALUE_DRIVE_TYPE_SPARE");
        if ((isFree(drive) || spare) && !drive->hasAttributeAndIsTrue("ATTR_NAME_IS_ACTIVE_SPARE"))
            return true;
        if (drive->hasAttributeAndIs("ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER", "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE"))
            return forced || patternInvalid ||
                   ArrayCommand::confirmed("This physical drive is part of a logical drive that is not supported by the current "
                       "configuration. Any configuration command (e.g. logical drive creation, array expansion, etc.) "
                       "or modification to the controller will result in the loss of all existing data on the "
                       "disabled logical drive(s). Continue (y/n)");
        utils.m_printer.print_ln("\nError: " + name);
        utils.m_printer.print_ln(CFormatter().format(kNotSupported, "", 79));
        utils.m_printer.print_ln("\nReason: " + CLIStringMapper::getDisplayName("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
        utils.m_printer.print_ln("");
        refusedWithError = true;
        return false;
    }
    // The tests of one drive; true when it stays for the erase.
    bool accept(const DevicePtr& drive) {
        const std::string name = CMFacade::deviceName(drive, 0);
        if (!drive->hasOperation(kEraseOperation)) {
            unavailable += "\nError: " + name + "\n" + CFormatter().format(kNotSupported, "", 79) + "\n" +
                           reasonLine(drive, kEraseOperation) + "\n";
            lacking = true;
            return false;
        }
        bool wrongKind = false;
        utils.targetCheck(wrongKind, kPhysicalDrive, kMustBePhysicalDrive);
        if (wrongKind || !roleAllows(drive, name))
            return false;
        const Common::shared_ptr<Core::DeviceOperation> operation = drive->getOperation(kEraseOperation);
        if (pattern == "default" &&
            utils.m_facade.capOptionsEx(drive, operation, kPatternName).find(" (default value)") == std::string::npos) {
            if (noDefault.empty())
                noDefault = "\n" +
                            CFormatter().format("Error: The following physical drives do not support a default value "
                                                "for erase pattern. The desired erasepattern must be entered.",
                                                "", 79) +
                            "\n";
            noDefault += "\n" + name;
            return false;
        }
        if (isFree(drive) && oneOf(pattern, kSanitizePatterns)) {
            if (drive->hasAttributeAndIs("ATTR_NAME_SANITIZE_WHITELISTED_DRIVE", "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_FALSE") &&
                !forced && completion != "?" && !ArrayCommand::confirmed(name + " " + notQualifiedQuestion(drive)))
                return false;
            sanitizeSelected = true;
        }
        if (!forced && !queried() && drive->hasAttributeAndIs(kExposed, kExposedTrue) &&
            !ArrayCommand::confirmed(name +
                 " This drive is currently exposed to the operating system. Commands to the drive may not complete "
                 "successfully until the erase is finished. Continue? (y/n)"))
            return false;
        if (pattern != "?" && pattern != "default" &&
            !utils.m_facade.hasCapOption(drive, operation, kPatternName, CMFacade::toConfigMod(kPatternName, pattern))) {
            utils.m_printer.print_ln("Error: " + name + " The specified erasepattern is not supported on this physical drive.");
            refusedWithError = true;
            return false;
        }
        if (!sanitizeSelected) {
            if (!completion.empty() && pattern != "?") {
                CError::logError(utils.m_printer, "The specified erase pattern does not support the \"unrestricted=\" parameter.", "", 1);
                stop = true;
                return false;
            }
            return true;
        }
        if (completion.empty()) {
            CError::logError(utils.m_printer, "The sanitize method must be provided using the \"unrestricted=\" parameter.", "", 1);
            stop = true;
            return false;
        }
        if (completion == "on" && !drive->hasAttributeAndIs("ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED",
                                                            "ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE")) {
            utils.m_printer.print_ln("Error: " + name + " Unrestricted sanitize is not supported on this physical drive.");
            refusedWithError = true;
            return false;
        }
        return true;
    }
    // The questions for all drives at once; false after a no.
    bool confirmed() {
        if (accepted == 0 || forced)
            return true;
        const bool valid = !patternInvalid && pattern != "?";
        if (valid && completion == "off" && sanitizeSelected && !ArrayCommand::confirmed(restrictedQuestion(utils.m_targetList[0].first)))
            return false;
        if (valid && completion == "on" && sanitizeSelected && !ArrayCommand::confirmed(kSanitizeQuestion))
            return false;
        return !valid || completion == "?" || ArrayCommand::confirmed(kEraseQuestion);
    }
};

void erase(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool forced) {
    CLI_HELPERS::popUnsettable(utils.m_paramList, keyword);
    Erase e(utils, forced);
    e.pattern = CLI_HELPERS::popValue(utils.m_paramList, "erasepattern", "default");
    e.completion = CLI_HELPERS::popValue(utils.m_paramList, "unrestricted", "");
    if (!oneOf(e.pattern, kPatterns)) {
        utils.m_printer.print_ln("Error: Invalid parameters. erasepattern");
        e.pattern = "?";
        e.patternInvalid = true;
    } else if (e.pattern != "?" && e.completion != "?" && !oneOf(e.completion, kCompletions)) {
        utils.m_printer.print_ln("Error: Invalid parameters. unrestricted");
        e.completion = "?";
        e.completionInvalid = true;
    }
    if (utils.isExtraneousParams())
        return;
    const StorageUTILS::TargetList drives = utils.m_targetList;
    for (unsigned int i = 0; i < drives.size() && !e.stop; ++i) {
        if (e.accept(drives[i].first))
            ++e.accepted;
        else if (!e.stop)
            utils.m_targetList.erase(utils.m_targetList.begin() + e.accepted);
    }
    if (e.confirmed()) {
        CMFacade::ParameterPairs arguments;
        arguments.push_back(Parameter(kPatternName, e.pattern));
        if (e.sanitizeSelected)
            arguments.push_back(Parameter(kCompletionName, e.completion));
        utils.ProcessOp(kEraseOperation, arguments, true);
        // A drive refused with an error fails the command when it leaves
        // nothing to erase.
        if (e.patternInvalid || e.completionInvalid || e.lacking || (e.refusedWithError && e.accepted == 0))
            CError::setErrorCode(1);
    }
    for (const std::string* report : {&e.unavailable, &e.noDefault})
        if (!report->empty()) {
            utils.m_printer.print_ln(*report);
            if (e.accepted == 0)
                CError::setErrorCode(1);
        }
}

// Stops a running erase or brings an erased drive back, drive by drive.
void eraseFollowUp(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string operation =
        keyword == "stoperase" ? "OPERATION_WRITE_STOP_DRIVE_ERASE" : "OPERATION_WRITE_ENABLE_ERASED_DRIVE";
    std::string report;
    bool wrongKind = false;
    for (const StorageUTILS::Target& target : utils.m_targetList) {
        utils.targetCheck(wrongKind, kPhysicalDrive, kMustBePhysicalDrive);
        if (wrongKind)
            break;
        const DevicePtr drive = target.first;
        if (!drive->hasOperation(operation)) {
            const std::string reason = CError::UnavailableReasonFor(drive, operation);
            if (!report.empty())
                report += "\n";
            report += "Error: " + CMFacade::deviceName(drive, 0) + "\nReason: " +
                      (reason.empty() ? std::string() : CLIStringMapper::getDisplayName(reason)) + "\n";
            continue;
        }
        utils.m_facade.opErrMsg(drive->perform(drive->getOperation(operation)));
    }
    if (report.empty())
        return;
    CError::logError(utils.m_printer, kNotSupported, "", 1);
    utils.m_printer.print_ln(report);
}

const ModifyKeywordRow kEraseKeywords[] = {
    {"erase", erase},
    {"stoperase", eraseFollowUp},
    {"enableeraseddrive", eraseFollowUp},
};

} // namespace

void StorageCLI::ModifyErase(bool forced) {
    const std::string keyword = m_storUtils->m_paramList.front().first;   // popped by the handler
    runModifyKeyword(kEraseKeywords, *this, *m_storUtils, keyword, forced);
}
