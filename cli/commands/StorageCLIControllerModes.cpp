// The modify keywords that switch a whole controller between RAID and HBA
// mode ("hbamode" on the RAID family, "raidmode" on the HBA family) and the
// one that sets the mode of ports ("portmode"). A request that only keeps
// the running mode is announced as needing no reboot; one that changes it
// is confirmed first unless "forced" was given.

#include "cli/commands/ModifyKeywordHandlers.h"

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/helpers/StorageUTILS.h"

namespace {

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kPort[] = "ATTR_VALUE_TYPE_PORT";
const char kMustBeController[] = "The specified target must be a controller.";
const char kMustBeControllerOrPort[] = "The specified target must be a controller or a controller port.";
const char kHbaOperation[] = "OPERATION_WRITE_SET_HBA_MODE";
const char kPortOperation[] = "OPERATION_WRITE_SET_PORT_MODE";

const char kControllerMode[] = "ATTR_NAME_CONTROLLER_MODE";
const char kRunningHba[] = "ATTR_VALUE_CONTROLLER_MODE_HBA";
const char kRunningRaid[] = "ATTR_VALUE_CONTROLLER_MODE_DRAVIN";
const char kRunningMixed[] = "ATTR_VALUE_CONTROLLER_MODE_MIXED";
const char kSetting[] = "ATTR_NAME_HBA_MODE_ENABLED";
const char kSettingTrue[] = "ATTR_VALUE_HBA_MODE_ENABLED_TRUE";
const char kSettingFalse[] = "ATTR_VALUE_HBA_MODE_ENABLED_FALSE";
const char kMixed[] = "ATTR_NAME_HBA_MIXED_MODE_ENABLED";
const char kMixedTrue[] = "ATTR_VALUE_HBA_MIXED_MODE_ENABLED_TRUE";
const char kMixedFalse[] = "ATTR_VALUE_HBA_MIXED_MODE_ENABLED_FALSE";
const char kPortMode[] = "ATTR_NAME_PORT_MODE";

const char kOnOff[] = "\nAvailable options are:\n   on\n   off";
const char kRemainHba[] = "The controller will remain in HBA mode. No reboot is required for changes to take effect.";
const char kRemainRaid[] =
    "The controller will remain in RAID mode. No reboot is required for the change to take effect.";
const char kHbaNotSupported[] = "HBA Mode NOT supported";
const char kHbaOnQuestion[] =
    "Turning on HBA Mode will expose the physical drives to the operating system and RAID configuration will not be "
    "allowed. You should backup any data before turning HBA mode on. This also requires the server to be rebooted. "
    "Continue? (y/n)";
const char kHbaOffQuestion[] =
    "Turning off HBA Mode requires the server to be rebooted before performing any RAID configuration. Any data on "
    "drives in HBA mode will be unavailable after RAID mode is enabled. Continue? (y/n)";
const char kRaidOnQuestion[] =
    "Turning on Raid Mode requires the server to be rebooted before performing any RAID configuration. You should "
    "backup any data before turning Value Raid mode on. Continue? (y/n)";
const char kRaidOffQuestion[] =
    "Turning off Raid Mode will expose the physical drives to the operating system and RAID configuration will not "
    "be allowed. This also requires the server to be rebooted. Continue? (y/n)";

typedef Common::shared_ptr<Core::Device> DevicePtr;

// What the two controller keywords read of their target.
struct ModeState {
    DevicePtr target;
    bool offered;
    bool hasRunning;
    std::string running;
    bool settingTrue;
    bool settingFalse;
    bool mixedTrue;
    bool mixedFalse;
    bool hbaSupported;
};

ModeState stateOf(const DevicePtr& target) {
    ModeState s;
    s.target = target;
    s.offered = target->hasOperation(kHbaOperation);
    s.hasRunning = target->hasAttribute(kControllerMode);
    s.running = s.hasRunning ? target->getValueFor(kControllerMode) : std::string();
    s.settingTrue = target->hasAttributeAndIs(kSetting, kSettingTrue);
    s.settingFalse = target->hasAttributeAndIs(kSetting, kSettingFalse);
    s.mixedTrue = target->hasAttributeAndIs(kMixed, kMixedTrue);
    s.mixedFalse = target->hasAttributeAndIs(kMixed, kMixedFalse);
    s.hbaSupported = target->hasAttributeAndIs("ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE");
    return s;
}

// One row of a check table: when it matches, a refusal or a notice.
struct Check {
    bool matches;
    bool refuse;
    const char* text;
};

// The first matching row applies; true when one matched.
bool applyFirst(StorageUTILS& utils, const Check* rows, unsigned int count, bool& stop) {
    for (unsigned int i = 0; i < count; ++i) {
        if (!rows[i].matches)
            continue;
        if (rows[i].refuse) {
            CError::logError(utils.m_printer, rows[i].text, "", 1);
            stop = true;
        } else {
            utils.m_printer.print_ln(rows[i].text);
        }
        return true;
    }
    return false;
}

void confirm(bool& stop, bool forced, bool ask, const char* question) {
    std::string answer = CLI_HELPERS::NULL_STR;
    if (!stop && !forced && ask && !CLI_HELPERS::userResponse(question, false, true, answer))
        stop = true;
}

// "on" and "off" pass; "?" lists them; anything else is refused. Only
// when the operation is offered: otherwise the change reports its absence.
void checkOnOff(StorageUTILS& utils, const ModeState& s, const std::string& value, const std::string& keyword,
                bool& stop) {
    if (stop || value == "on" || value == "off" || !s.offered)
        return;
    stop = true;
    if (value == "?")
        utils.m_printer.print_ln(kOnOff);
    else
        CError::logError(utils.m_printer, "Invalid parameters. " + keyword + kOnOff, "", 1);
}

void performMode(StorageUTILS& utils, const ModeState& s, const std::string& word) {
    if (!s.hbaSupported) {
        CError::logError(utils.m_printer, kHbaNotSupported, "", 1);
        return;
    }
    if (!s.offered) {
        CError::logOperationError(utils.m_printer, s.target, kHbaOperation);
        return;
    }
    utils.performWith(s.target, s.target->getOperation(kHbaOperation),
                      CMFacade::ParameterPairs(1, Common::pair<std::string, std::string>(
                                                      "ATTR_NAME_HBA_MODE",
                                                      CMFacade::toConfigMod("ATTR_NAME_HBA_MODE", word))));
}

void hbaMode(StorageUTILS& utils, const ModeState& s, const std::string& value, bool forced, bool& stop) {
    if (!stop && !s.target->hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_DRAVIN")) {
        CError::logError(utils.m_printer, "hbamode is not supported on this controller.", "", 1);
        stop = true;
    }
    checkOnOff(utils, s, value, "hbamode", stop);
    if (stop)
        return;
    const bool on = value == "on";
    const bool off = value == "off";
    const bool hba = s.running == kRunningHba;
    const bool raid = s.running == kRunningRaid;
    bool checked = false;
    if (s.hasRunning && s.offered) {
        checked = true;
        const Check running[] = {
            {hba && on && !s.settingFalse, true,
             "Invalid parameters. hbamode The controller will remain in HBA mode. No reboot is required for changes to "
             "take effect."},
            {!hba && off && !s.settingTrue && s.mixedTrue, true, "Invalid parameters. hbamode not supported"},
            {hba && on && s.settingFalse, false, kRemainHba},
            {raid && off && s.settingTrue, false, kRemainRaid},
        };
        applyFirst(utils, running, sizeof running / sizeof running[0], stop);
    }
    if (!stop && !checked && s.hbaSupported) {
        const Check setting[] = {
            {s.settingTrue && on, true, "Invalid parameters. hbamode Already in HBA mode"},
            {s.settingFalse && off, true, "Invalid parameters. hbamode not supported"},
            {hba && on && s.settingFalse, false, kRemainHba},
            {!s.hasRunning && off && s.settingTrue, false, kRemainRaid},
        };
        applyFirst(utils, setting, sizeof setting / sizeof setting[0], stop);
    }
    confirm(stop, forced, on && s.offered && raid, kHbaOnQuestion);
    confirm(stop, forced, off && s.offered && hba, kHbaOffQuestion);
    if (!stop)
        performMode(utils, s, value);
}

void raidMode(StorageUTILS& utils, const ModeState& s, const std::string& value, bool forced, bool& stop) {
    if (!stop && !s.target->hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_KORHBA")) {
        CError::logError(utils.m_printer,
                         "This operation is not supported with the current configuration. Use the \"show\" command "
                         "on devices to show additional details about the configuration.\nReason: " +
                             CLIStringMapper::getDisplayName("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"),
                         "", 1);
        stop = true;
    }
    checkOnOff(utils, s, value, "raidmode", stop);
    if (stop)
        return;
    const bool on = value == "on";
    const bool off = value == "off";
    const bool hba = s.running == kRunningHba;
    const bool raid = s.running == kRunningRaid;
    const bool mixed = s.running == kRunningMixed;
    if (s.hbaSupported) {
        const Check setting[] = {
            {s.settingTrue && s.mixedFalse && off, true, "Invalid parameters. Raid Mode is already disabled."},
            {s.settingFalse && s.mixedFalse && on, true, "Invalid parameters. Raid Mode is already enabled."},
            {hba && off && !s.settingFalse, true,
             "Invalid parameters. hbamode The controller will remain in HBA mode. No reboot is required for changes to "
             "take effect."},
            {raid && on && s.settingFalse, false, kRemainRaid},
        };
        applyFirst(utils, setting, sizeof setting / sizeof setting[0], stop);
    }
    const bool switchSupported =
        s.target->hasAttributeAndIs("ATTR_NAME_KOR_HBA_MODE_SUPPORTED", "ATTR_VALUE_KOR_HBA_MODE_SUPPORTED_TRUE");
    confirm(stop, forced, switchSupported && on && (hba || mixed), kRaidOnQuestion);
    confirm(stop, forced, switchSupported && off && (raid || mixed), kRaidOffQuestion);
    if (!stop)
        performMode(utils, s, on ? "off" : "on");
}

// A port's present mode, its typed value and the notice when they agree.
struct PortNotice {
    const char* mode;
    const char* value;
    const char* text;
};

const PortNotice kPortNotices[] = {
    {"ATTR_VALUE_PORT_MODE_HBA", "hba",
     "The port will remain in HBA mode. No reboot is required for changes to take effect."},
    {"ATTR_VALUE_PORT_MODE_DRAVIN", "raid",
     "The port will remain in RAID mode. No reboot is required for the change to take effect."},
    {"ATTR_VALUE_PORT_MODE_MIXED", "mixed",
     "The port will remain in Mixed mode. No reboot is required for the change to take effect."},
};

// A port question: the typed value, the port modes it applies to ("" for
// any), and the texts with and without run-time mode changes.
struct PortQuestion {
    const char* value;
    const char* mode1;
    const char* mode2;
    const char* runtime;
    const char* reboot;
};

const PortQuestion kPortQuestions[] = {
    {"hba", "ATTR_VALUE_PORT_MODE_DRAVIN", "ATTR_VALUE_PORT_MODE_MIXED",
     "Turning on HBA Mode will expose the physical drives to the operating system and RAID configuration will not be "
     "allowed. You should backup any data before turning HBA mode on. Continue? (y/n)",
     kHbaOnQuestion},
    {"raid", "ATTR_VALUE_PORT_MODE_HBA", "ATTR_VALUE_PORT_MODE_HBA",
     "Any data on drives in HBA mode will be unavailable after RAID mode is enabled. Continue? (y/n)",
     kHbaOffQuestion},
    {"raid", "ATTR_VALUE_PORT_MODE_MIXED", "ATTR_VALUE_PORT_MODE_MIXED",
     "Any data on drives exposed to the OS will be unavailable after RAID mode is enabled. Continue? (y/n)",
     "Turning off Mixed Mode requires the server to be rebooted. Any data on drives exposed to the OS will be "
     "unavailable after RAID mode is enabled. Continue? (y/n)"},
    {"mixed", "", "",
     "Turning on Mixed Mode will expose the unassigned physical drives to the operating system for use. Backup any "
     "data before turning on mixed mode. Continue? (y/n)",
     "Turning on Mixed Mode will expose the unassigned physical drives to the operating system for use. Backup any "
     "data before turning on mixed mode. Changing the mode requires a manual reboot. Continue? (y/n)"},
};

bool anyMode(const DevicePtr& port, const char* mode) {
    return !*mode || port->hasAttributeAndIs(kPortMode, mode);
}

void askPort(const DevicePtr& port, const std::string& value, bool runtime, bool& stop) {
    for (const PortQuestion& q : kPortQuestions) {
        if (value != q.value || !(anyMode(port, q.mode1) || anyMode(port, q.mode2)))
            continue;
        confirm(stop, false, true, runtime ? q.runtime : q.reboot);
        return;
    }
}

void askController(StorageUTILS& utils, const DevicePtr& controller, const Core::DeviceList& ports,
                   const std::string& value, bool& stop) {
    bool inMode = controller->getValueFor(kControllerMode) == CMFacade::toConfigMod(kControllerMode, value);
    if (value == "mixed")
        for (const DevicePtr& port : ports)
            if (!port->hasAttributeAndIs(kPortMode, "ATTR_VALUE_PORT_MODE_MIXED")) {
                inMode = false;
                break;
            }
    if (inMode)
        utils.m_printer.print_ln("No reboot is required for changes to take effect.");
    else
        confirm(stop, false, true, "This action requires the server to be rebooted. Continue? (y/n)");
}

// The refusal when all ports would go to HBA mode beside configured encryption.
bool encryptionRefused(StorageUTILS& utils, const DevicePtr& first, const DevicePtr& controller, bool allPorts,
                       const std::string& value) {
    const bool tested = allPorts || controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                                                  "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH");
    if (!tested || value != "hba" || !controller->hasAttributeAndIsFalse("ATTR_NAME_HBA_ENCRYPTION_SUPPORTED") ||
        !controller->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"))
        return false;
    if (first->hasOperation(kPortOperation))
        CError::logError(utils.m_printer,
                         CLIStringMapper::getDisplayName("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED"),
                         "", 1);
    else
        CError::logOperationError(utils.m_printer, first, kPortOperation);
    return true;
}

} // namespace

namespace ModifyKeywords {

void controllerMode(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool forced) {
    bool stop = false;
    utils.targetCheck(stop, kController, kMustBeController);
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    if (stop || utils.m_targetList.empty())
        return;
    const ModeState state = stateOf(utils.m_targetList[0].first);
    if (keyword == "hbamode")
        hbaMode(utils, state, value, forced, stop);
    else
        raidMode(utils, state, value, forced, stop);
}

void portMode(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool forced) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    if (utils.m_targetList.empty())
        return;
    const DevicePtr first = utils.m_targetList[0].first;
    const DevicePtr controller = CMFacade::controller(first);
    if (!controller.get())
        return;
    const Core::DeviceList ports = StorageUTILS::FindBelow(controller, kPort);
    const bool allPorts = ports.size() == utils.m_targetList.size();
    bool stop = encryptionRefused(utils, first, controller, allPorts, value);
    if (allPorts) {
        utils.m_targetList.clear();
        utils.m_targetList.push_back(StorageUTILS::Target(controller, false));
    }
    const bool runtime = controller->hasAttributeAndIsTrue("ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED");
    const std::string translated = CMFacade::toConfigMod(kPortMode, value);
    bool asked = false;
    for (unsigned int i = 0; i < utils.m_targetList.size() && !stop; ++i) {
        const DevicePtr target = utils.m_targetList[i].first;
        const bool isPort = CMFacade::isTargetType(target, kPort);
        if (!isPort && !CMFacade::isTargetType(target, kController)) {
            CError::logError(utils.m_printer, kMustBeControllerOrPort, "", 1);
            break;
        }
        if (!target->hasOperation(kPortOperation)) {
            CError::logOperationError(utils.m_printer, target, kPortOperation);
            continue;
        }
        const Common::shared_ptr<Core::DeviceOperation> op = target->getOperation(kPortOperation);
        const Common::shared_ptr<Core::Capability> node =
            CapabilityLookup::classNamed(op->getCapabilityPtr(target), kPortMode);
        if (node.get() && !utils.m_facade.hasCapInstanceOption(node, kPortMode, translated)) {
            stop = true;
            const std::string options = utils.m_facade.capOptionsEx(target, op, kPortMode);
            if (value == "?")
                utils.m_printer.print_ln(options);
            else
                CError::logError(utils.m_printer, "Invalid parameters. portmode" + options, "", 1);
        }
        const std::string name = target->getValueFor("ATTR_NAME_PORT_NAME");
        bool noticed = false;
        for (const PortNotice& n : kPortNotices)
            if (!noticed && value == n.value && target->hasAttributeAndIs(kPortMode, n.mode)) {
                utils.m_printer.print_ln("Port " + name + ": " + n.text);
                noticed = true;
            }
        if (!noticed && !asked && !forced && !stop) {
            if (isPort)
                askPort(target, value, runtime, stop);
            else if (!runtime)
                askController(utils, target, StorageUTILS::FindBelow(target, kPort), value, stop);
        }
        asked = true;
        if (stop)
            break;
        utils.m_printer.print_ln(isPort ? "Setting port " + name + " to portmode=" + value
                                        : "Setting all ports to portmode=" + value);
        op->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(kPortMode, Core::AttributeValue(translated))));
        const Core::OperationReturn result = target->perform(op);
        op->ClearArgumentList();
        if (result)
            continue;
        utils.m_facade.opErrMsg(result);
        if (result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON) ==
            "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED")
            utils.m_printer.print_ln(
                "Reason: " +
                CLIStringMapper::getDisplayName("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED") + "\n");
        stop = true;
    }
}

} // namespace ModifyKeywords
