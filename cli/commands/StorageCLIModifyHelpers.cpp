// The modify keywords served by the command helpers' setters: on/off
// controller options, the timed settings, the surface scan, logical drive
// re-enable and label, and the identify LEDs.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/facade/CapabilityLookup.h"
#include "config/settings/ControllerParameterNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/PublishedNames.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;

const char kMustBeController[] = "The specified target must be a controller.";
const char kMustBeLogicalDrive[] = "The specified target must be a logicaldrive.";
const char kReenableQuestion[] =
    "Any previously existing data on the logical drive may not be valid or recoverable. Continue? (y/n) ";
const unsigned int kBlinkMaximum = 86400;

// One on/off option: what SetupAndToggle is given after the keyword.
struct Toggle {
    const char* keyword;
    const char* attribute;
    const char* onValue;
    const char* offValue;
    const char* support;
    const char* supportValue;
    const char* support2;
    const char* supportValue2;
    const char* message;
};

const Toggle kToggles[] = {
    {"surfaceanalysiseventnotify", AC::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
     AC::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE,
     AC::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE,
     AC::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
     AC::ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE, nullptr, nullptr,
     "Expecting \"surfaceanalysiseventnotify=enable|disable|default|?\""},
    {"raid1writebuffering", AC::ATTR_NAME_RAID1_WRITE_BUFFERING, AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE,
     AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE, AC::ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING,
     AC::ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_TRUE,
     AC::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
     AC::ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE,
     "Expecting \"raid1writebuffering=enable|disable|?\""},
};

typedef void (*Handler)(StorageUTILS& utils, const std::string& keyword, bool forced);

void toggle(StorageUTILS& utils, const std::string& keyword, bool) {
    for (const Toggle& t : kToggles)
        if (keyword == t.keyword)
            utils.SetupAndToggle(keyword, t.attribute, t.onValue, t.offValue, t.support, t.supportValue, t.support2,
                                 t.supportValue2, CAC::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS,
                                 t.message);
}

// The values popped, the leftover and controller checks passed.
bool controllersChecked(StorageUTILS& utils) {
    bool stop = false;
    utils.extraneousCheck(stop);
    utils.targetCheck(stop, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, kMustBeController);
    return !stop;
}

void timedSetting(StorageUTILS& utils, const std::string& keyword, bool) {
    std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    if (!controllersChecked(utils))
        return;
    const bool timeout = keyword == "postprompttimeout";
    for (unsigned int i = 0; i < utils.m_targetList.size(); ++i) {
        if (timeout)
            utils.PostPromptTimeout(utils.m_targetList[i].first, value);
        else
            utils.MNPDelay(utils.m_targetList[i].first, value);
    }
}

void surfaceScan(StorageUTILS& utils, const std::string&, bool) {
    std::string count = CLI_HELPERS::popValue(utils.m_paramList, "parallelsurfacescancount", "");
    std::string delay = CLI_HELPERS::popValue(utils.m_paramList, "surfacescandelay", "");
    std::string mode = CLI_HELPERS::popValue(utils.m_paramList, "surfacescanmode", "");
    if (!controllersChecked(utils))
        return;
    for (unsigned int i = 0; i < utils.m_targetList.size(); ++i)
        utils.SetSurfaceScan(utils.m_targetList[i].first, mode, delay, count);
}

// The keyword stays in the list and nothing is tested as left over.
void reenable(StorageUTILS& utils, const std::string&, bool forced) {
    bool stop = false;
    utils.forcedCheck(stop, forced, kReenableQuestion);
    if (stop)
        return;
    for (unsigned int i = 0; i < utils.m_targetList.size(); ++i)
        utils.ReenableLD(utils.m_targetList[i].first);
}

void label(StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string text = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool stop = false;
    utils.extraneousCheck(stop);
    utils.targetCheck(stop, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, kMustBeLogicalDrive);
    if (stop)
        return;
    for (unsigned int i = 0; i < utils.m_targetList.size(); ++i)
        utils.SetLDLabel(utils.m_targetList[i].first, text);
}

std::string blinkRange(unsigned int minimum, unsigned int maximum) {
    return "\nAvailable options are:\n   " + std::to_string(minimum + 1) + " - " + std::to_string(maximum) +
           " seconds\n";
}

void led(StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    std::string duration = CLI_HELPERS::popValue(utils.m_paramList, "duration", "");
    bool stop = false;
    utils.extraneousCheck(stop);
    if (stop || utils.m_targetList.empty())
        return;
    const Common::shared_ptr<Core::Device> first = utils.m_targetList[0].first;
    if (CMFacade::controller(first)->hasAttributeAndIs(AC::ATTR_NAME_HBA_MODE_ENABLED,
                                                        AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE)) {
        CError::logError(utils.m_printer,
                         "This operation is not supported with the current configuration. Use the \"show\" command "
                         "on devices to show additional details about the configuration.",
                         "", 1);
        return;
    }
    if (value == "?") {
        utils.m_printer.print_ln("\nAvailable options are:\n   on\n   off");
        return;
    }
    utils.valueCheck(stop, value, "on", "off", "", "");
    if (stop)
        return;
    const char* operation = AC::OPERATION_WRITE_DEVICE_BLINK;
    if (!first->hasOperation(operation)) {
        CError::logOperationError(utils.m_printer, first, operation);
        return;
    }
    unsigned int minimum = 0;
    unsigned int maximum = kBlinkMaximum;
    const Common::shared_ptr<Core::Capability> range =
        CapabilityLookup::classNamed(first->getOperation(operation)->getCapabilityPtr(first), AC::ATTR_NAME_BLINK_INTERVAL);
    if (range.get()) {
        Conversion::toNumber(maximum, range->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_MAXIMUM_VALUE));
        Conversion::toNumber(minimum, range->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_MINIMUM_VALUE));
    }
    if (duration == "?") {
        utils.m_printer.print_ln(blinkRange(minimum, maximum));
        return;
    }
    unsigned int seconds = 3600;
    if (!duration.empty()) {
        Conversion::toNumber(seconds, duration);
        if (!StorageUTILS::isAllDigits(duration) || seconds <= minimum || seconds > maximum) {
            CError::logError(utils.m_printer, "Invalid parameters." + blinkRange(minimum, maximum), "", 1);
            return;
        }
    }
    for (unsigned int i = 0; i < utils.m_targetList.size(); ++i)
        utils.BlinkDevice(utils.m_targetList[i].first, value == "on", std::to_string(seconds));
}

struct HelperKeyword {
    const char* keyword;
    Handler handler;
};

const HelperKeyword kHelperKeywords[] = {
    {"surfaceanalysiseventnotify", toggle},
    {"raid1writebuffering", toggle},
    {"postprompttimeout", timedSetting},
    {"mnpdelay", timedSetting},
    {"surfacescanmode", surfaceScan},
    {"surfacescandelay", surfaceScan},
    {"parallelsurfacescancount", surfaceScan},
    {"reenable", reenable},
    {"logicaldrivelabel", label},
    {"led", led},
};

} // namespace

bool StorageCLI::runHelperKeyword(const std::string& keyword, bool forced) {
    for (const HelperKeyword& k : kHelperKeywords)
        if (keyword == k.keyword) {
            k.handler(*m_storUtils, keyword, forced);
            return true;
        }
    return false;
}
