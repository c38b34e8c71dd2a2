/*
 * Turns a device's published attributes into status messages and collects them by level.
 * SALDeviceStatus picks one rule set by the label's ending or the device's type and hands it the
 * caller's collection to add to; AddMessage and AddMatching are the helpers for that. The
 * collection keeps the messages in the order added, next to a count per level and the highest
 * level seen. It is not emptied between calls, so the findings of several devices can be gathered
 * in one.
 */
#include "common/Status.h"

#include "common/StatusRules.h"
#include "core/Filter.h"
#include "storage/schema/PublishedNames.h"

namespace VEKCOMMON {

namespace {

namespace SM = Interface::StorageMod;

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail.
bool endsWith(const std::string& text, const char* tail) {
    const std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct RuleSetFor {
    const char* type;
    StatusRules::RuleSet rules;
};

// The type text must match exactly. A type without a row here gets no messages, which looks the
// same as a device without findings.
const RuleSetFor ruleSets[] = {
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, StatusRules::ArrayController},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, StatusRules::Array},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, StatusRules::LogicalDrive},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, StatusRules::PhysicalDrive},
    {SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, StatusRules::NonDravinPhysicalDrive},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, StatusRules::StorageEnclosure},
    {SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, StatusRules::TapeDrive},
    {SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, StatusRules::FailedArrayController},
};

} // namespace

_StatusMessage::_StatusMessage() : level(STATUS_INFO), number(0) {}

_StatusMessage::_StatusMessage(const std::string& label, const char* key, _DeviceStatusLevel level, int number)
    : key(key), level(level), number(number), label(label) {}

// Starting at the lowest level means that an empty collection and one with only information
// messages report the same highest level.
_DeviceStatus::_DeviceStatus() : m_highestLevel(STATUS_INFO) {}

void _DeviceStatus::AddMessage(const _StatusMessage& message) {
    if (static_cast<int>(message.level) > m_highestLevel)
        m_highestLevel = message.level;
    ++m_counts[static_cast<unsigned int>(message.level)];
    // Writing to the slot numbered by the current size appends the message.
    m_messages[static_cast<unsigned int>(m_messages.size())] = message;
}

// The messages are searched first, so the count is read only for a level that AddMessage has given
// an entry.
unsigned int _DeviceStatus::count(int level) const {
    for (unsigned int i = 0; i < m_messages.size(); ++i)
        if (m_messages[i].level == level)
            return m_counts[static_cast<unsigned int>(level)];
    return 0;
}

StatusMessageGroups _DeviceStatus::GetMessages() const {
    StatusMessageGroups groups;
    // All four groups are created up front, so a level without messages still has its empty group
    // and the index equals the level. A warning with key "K", number 7 and label "L" ends up in
    // group 1 as (7, "K|LABEL|L").
    for (unsigned int level = STATUS_INFO; level <= STATUS_FATAL; ++level)
        groups[level] = Common::vector<Common::pair<int, std::string> >();
    for (unsigned int i = 0; i < m_messages.size(); ++i) {
        const _StatusMessage& message = m_messages[i];
        groups[static_cast<unsigned int>(message.level)].push_back(
            Common::pair<int, std::string>(message.number, message.key + "|LABEL|" + message.label));
    }
    return groups;
}

void SALDeviceStatus(std::string label, Common::shared_ptr<Core::Device> device, _DeviceStatus& status, bool) {
    // The label's ending goes before the type: an encryption manager is checked through a device
    // whose own type would select another rule set.
    if (endsWith(label, ":EM")) {
        StatusRules::EncryptionManager(label, device, status);
        return;
    }
    if (endsWith(label, ":CC"))
        return;
    const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    for (const RuleSetFor& set : ruleSets) {
        if (type == set.type) {
            set.rules(label, device, status);
            return;
        }
    }
}

// The tests run from left to right, and the reason is fetched only once the device is known to
// have one, as the result is dereferenced directly.
bool IsUndeletablePrimaryDrive(Common::shared_ptr<Core::Device> device) {
    const char* deleteOperation = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE;
    return device->hasAttributeAndIs(SM::LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION,
                                     SM::LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) &&
           !device->hasOperation(deleteOperation) && device->hasUnavailableOperationReason(deleteOperation) &&
           device->getUnavailableOperationReason(deleteOperation)
               ->hasAttributeAndIs(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                   Interface::ConfigMod::UnavailableOperationReason::
                                       ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
}

namespace StatusRules {

void AddMessage(_DeviceStatus& status, const std::string& label, const char* key, _DeviceStatusLevel level, int number) {
    status.AddMessage(_StatusMessage(label, key, level, number));
}

// The range is half open: last points one past the final rule, and equal pointers add nothing. A
// match does not end the loop, so one device can get several messages.
void AddMatching(const Core::Device& device, const std::string& label, _DeviceStatus& status, const Rule* first,
                 const Rule* last) {
    for (const Rule* rule = first; rule != last; ++rule)
        if (device.hasAttributeAndIs(rule->attribute, rule->value))
            AddMessage(status, label, rule->key, rule->level, rule->number);
}

} // namespace StatusRules
} // namespace VEKCOMMON
