#include "reports/presenter/StatusAdvisories.h"

#include "core/DeviceFinder.h"
#include "core/ZELTMod.h"
#include "foundation/Conversion.h"
#include "reports/presenter/CKDXPresenter.h"

// The frame of the status messages: the dispatch by device kind, the
// severity lists and their write-out, and the rules of enclosures, arrays,
// failed controllers and ports, with the order of a controller's sections.

namespace VEKSDL_PRIVATE {
namespace Status {

const std::string& severityText(Severity severity) {
    switch (severity) {
    case Severity::Critical:
        return KDX_STATUS_CRITICAL;
    case Severity::Warning:
        return KDX_STATUS_WARNING;
    case Severity::Info:
        break;
    }
    return KDX_STATUS_INFORMATIONAL;
}

void Lists::add(Severity severity, const std::string& message) {
    if (message.empty())
        return;
    Common::list<std::string>& list =
        severity == Severity::Critical ? m_critical : (severity == Severity::Warning ? m_warning : m_info);
    list.push_back(message);
}

void Lists::appendCritical(const std::string& message) { m_critical.push_back(message); }

void Lists::writeOut(Common::map<std::string, std::string>& out) const {
    const std::pair<const Common::list<std::string>*, Severity> order[] = {
        {&m_critical, Severity::Critical}, {&m_warning, Severity::Warning}, {&m_info, Severity::Info}};
    for (const auto& list : order)
        for (Common::list<std::string>::const_iterator m = list.first->begin(); m != list.first->end(); ++m)
            out.insert(Common::map<std::string, std::string>::value_type(*m, severityText(list.second)));
}

namespace {

bool holds(const DevicePtr& device, const Rule& rule) {
    if (rule.test == Test::True)
        return device->hasAttributeAndIsTrue(rule.attribute);
    return device->hasAttributeAndIs(rule.attribute, rule.value);
}

} // namespace

void walkRules(const DevicePtr& device, const Rule* rules, std::size_t count, Lists& lists) {
    bool chainMatched = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Rule& rule = rules[i];
        if (!rule.orElse)
            chainMatched = false;
        else if (chainMatched)
            continue;
        if (holds(device, rule)) {
            lists.add(rule.severity, rule.message);
            chainMatched = true;
        }
    }
}

const Entry* lookup(const std::string& text, const Entry* entries, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (text == entries[i].value)
            return &entries[i];
    return nullptr;
}

bool addFirst(const std::string& text, const Entry* entries, std::size_t count, Lists& lists) {
    const Entry* entry = lookup(text, entries, count);
    if (!entry)
        return false;
    lists.add(entry->severity, entry->message);
    return true;
}

std::uint64_t leadingDecimal(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::uint64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
    return negative ? ~value + 1 : value;
}

Core::DeviceList findBelow(const DevicePtr& root,
                           std::initializer_list<std::pair<const char*, const char*> > criteria) {
    Core::DeviceFinder finder(root);
    for (const auto& criterion : criteria)
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
            criterion.first, Core::AttributeValue(std::string(criterion.second))));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

namespace {

constexpr Severity Critical = Severity::Critical;
constexpr Severity Warning = Severity::Warning;
constexpr Severity Info = Severity::Info;
constexpr const char* PathFailure = "Redundant Path Failure: Multi-domain path failure";

const Rule kEnclosureRules[] = {
    {false, "ATTR_NAME_MULTI_DOMAIN_STATUS", Test::Is, "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED", Warning,
     "Redundant Path Failure: Warning: Redundant I/0 modules of this storage box are not cabled in a recommened "
     "configuration."},
    {true, "ATTR_NAME_MULTI_DOMAIN_STATUS", Test::Is, "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", Warning,
     PathFailure},
    {false, "ATTR_NAME_POWER_SUPPLY_STATUS", Test::Is, "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED", Warning,
     "One or more redundant power supplies in this enclosure has failed or is not plugged in correctly."},
    {false, "ATTR_NAME_TEMPERATURE_STATUS", Test::Is, "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION", Critical,
     "The enclosure is reporting a critical temperature status condition. Power off the enclosure immediately."},
    {true, "ATTR_NAME_TEMPERATURE_STATUS", Test::Is, "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION", Warning,
     "The enclosure is reporting a high temperature status."},
    {false, "ATTR_NAME_FAN_STATUS", Test::Is, "ATTR_VALUE_FAN_STATUS_FAILURE", Critical,
     "One or more fans have failed."},
    {true, "ATTR_NAME_FAN_STATUS", Test::Is, "ATTR_VALUE_FAN_STATUS_DEGRADED", Warning,
     "One or more fans are in a degraded state."},
};

const Rule kArrayRules[] = {
    {false, "ATTR_NAME_STATUS", Test::Is, "ATTR_VALUE_STATUS_FAILED", Critical, "Array status: The array has failed"},
    {true, "ATTR_NAME_STATUS", Test::Is, "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE", Warning,
     "The array currently has a drive erase operation queued, running, stopped or completed on a logical or "
     "physical drive"},
    {true, "ATTR_NAME_STATUS", Test::Is, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE", Info,
     "Array status: The array contains one logical drive that is undergoing offline rapid parity initialization. "
     "Some operations on this array will be unavailable until the rapid parity initialization process completes."},
    {true, "ATTR_NAME_STATUS", Test::Is, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL", Warning,
     "Array status: The array has a spare drive assigned which is smaller than the smallest data drive in the "
     "array. Some operations in the array will not be available."},
    {false, "ATTR_NAME_ARRAY_HAS_GAPS", Test::Is, "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE", Warning,
     "Array status: The array contains at least one free space fragment before or between logical drives. This "
     "condition does not affect the reliability or performance of existing logical drives. However, some array and "
     "logical drive operations will be unavailable until the space is consolidate and reclaimed.  Run the "
     "Consolidate Array Free Space operation."},
    {false, "ATTR_NAME_MULTI_DOMAIN_STATUS", Test::Is, "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", Warning,
     PathFailure},
    {false, "ATTR_NAME_ARRAY_TYPE", Test::Is, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY", Info,
     "Array status: This is the primary array in a split mirror backup set. Some operations on this array are not "
     "allowed"},
    {true, "ATTR_NAME_ARRAY_TYPE", Test::Is, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP", Info,
     "Array status: This is a split mirror backup array. Some operations on this array are not allowed."},
    {true, "ATTR_NAME_ARRAY_TYPE", Test::Is, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN", Warning,
     "Array status: This is a split mirror backup array with a missing primary array. The array must be either "
     "activated or deleted."},
    {true, "ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", Test::Is, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE",
     Warning,
     "Array status: This array contains at least one logical drive which is not aligned to the optimal physical "
     "drive block size."},
};

const Entry kFailedControllerMessages[] = {
    {"ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT", Critical,
     "This controller has an incompatible driver. Please resolve the conflict between the qkvraid and korpqi "
     "drivers. Refer to controller documentation for more information.."},
    {"ATTR_VALUE_STATUS_MISSING_NODE", Critical,
     "Controller missing module error. This controller requires that the scsi_generic (sg) module be loaded in "
     "order to be configured. Please load the sg module."},
    {"ATTR_VALUE_STATUS_COMMUNICATION_FAILED", Critical,
     "Controller communication failure error. The controller is not responding to configuration commands. Please "
     "restart the system."},
    {"ATTR_VALUE_STATUS_OFFLINE", Critical,
     "Controller offline error.  The controller is currently offline. Please restart the system."},
    {"ATTR_VALUE_STATUS_POWEROFF", Critical,
     "Controller poweroff error.  The controller is currently powered off.  Please restart the system."},
    {"ATTR_VALUE_STATUS_UNKNOWN", Critical,
     "Controller unknown error.  The controller is currently in an unknown error state. Please restart the "
     "system. If the problem persists, please replace the controller."},
};

std::string lockupMessage(const DevicePtr& device) {
    constexpr const char* Code = "ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE";
    std::string message = "Controller lockup error";
    if (!device->hasAttribute(Code))
        return message;
    const unsigned short code = static_cast<unsigned short>(leadingDecimal(device->getValueFor(Code)) & 0xFFFFu);
    if (code != 0)
        message += " (code: " + Conversion::hexToString<unsigned short>(code) + "h)";
    return message + ": Restart the server and run a diagnostic report.  Install the latest version of controller "
                     "firmware.  If the condition persists, the controller may need to be replaced or require "
                     "service.";
}

// The cache-status decision: the not-configured rule or the other values.
void cacheStatusDecision(const DevicePtr& device, Lists& lists) {
    constexpr const char* CacheStatus = "ATTR_NAME_CACHE_STATUS";
    if (!device->hasAttribute(CacheStatus))
        return;
    const std::string status = device->getValueFor(CacheStatus);
    if (status == "ATTR_VALUE_CACHE_STATUS_OK")
        return;
    if (status == "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED")
        cacheNotConfigured(device, lists);
    else
        cacheStatusValues(status, device, lists);
}

typedef void (*Section)(const DevicePtr&, Lists&);

struct Kind {
    const char* type;
    Section section;
};

const Kind kKinds[] = {
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", controller},
    {"ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", failedController},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", enclosure},
    {"ATTR_VALUE_TYPE_ARRAY", array},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", logicalDrive},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", physicalDrive},
    {"ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE", physicalDrive},
};

} // namespace

void enclosure(const DevicePtr& device, Lists& lists) { walk(device, kEnclosureRules, lists); }

void array(const DevicePtr& device, Lists& lists) { walk(device, kArrayRules, lists); }

void failedController(const DevicePtr& device, Lists& lists) {
    const std::string status = device->getValueFor("ATTR_NAME_STATUS");
    if (status == "ATTR_VALUE_STATUS_LOCKED_UP") {
        lists.add(Critical, lockupMessage(device));
        return;
    }
    // Every failed controller gets one message; an unlisted status, the
    // empty one included, gets the empty text.
    if (!addFirst(status, kFailedControllerMessages, lists))
        lists.appendCritical("");
}

void ports(const DevicePtr& device, Lists& lists) {
    const Core::DeviceList found =
        findBelow(device, {{Interface::ZELTMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PORT"}});
    for (Core::DeviceList::const_iterator port = found.begin(); port != found.end(); ++port)
        if ((*port)->hasAttributeAndIs("ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE")) {
            lists.add(Warning, "There are pending changes to the controller mode or port mode. A reboot is required "
                               "for the changes to take effect.");
            return;
        }
}

void controller(const DevicePtr& device, Lists& lists) {
    if (device->getValueFor("ATTR_NAME_STATUS") == "ATTR_VALUE_STATUS_NOT_OK")
        controllerStateMessages(device, lists);
    cacheStatusDecision(device, lists);
    powerAndModes(device, lists);
    ports(device, lists);
    cacheModuleAndEncryption(device, lists);
    rebootAndActivation(device, lists);
}

} // namespace Status

void CKDXPresenter::displayStatus(Common::shared_ptr<Core::Device> device, Common::map<std::string, std::string>& out) {
    if (!device)
        return;
    const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    Status::Lists lists;
    for (const Status::Kind& kind : Status::kKinds)
        if (type == kind.type) {
            kind.section(device, lists);
            break;
        }
    lists.writeOut(out);
}

} // namespace VEKSDL_PRIVATE
