#ifndef VEK_COMMON_STATUS_H
#define VEK_COMMON_STATUS_H

// The device status check: one device's published attributes turned into
// status messages by level, gathered in a collection.

#include <string>

#include "core/Device.h"

namespace VEKCOMMON {

enum _DeviceStatusLevel { STATUS_INFO = 0, STATUS_WARN = 1, STATUS_FAIL = 2, STATUS_FATAL = 3 };

struct _StatusMessage {
    // The empty message that a vector slot starts with.
    _StatusMessage();
    _StatusMessage(const std::string& label, const char* key, _DeviceStatusLevel level, int number);

    std::string key;
    _DeviceStatusLevel level;
    int number;
    std::string label;
};

// Messages grouped by level: each group holds (number, "key|LABEL|label").
typedef Common::vector<Common::vector<Common::pair<int, std::string> > > StatusMessageGroups;

class _DeviceStatus {
public:
    _DeviceStatus();

    // Stores and counts every message, duplicates included.
    void AddMessage(const _StatusMessage& message);
    // Four groups, levels 0 to 3, each in the order added.
    StatusMessageGroups GetMessages() const;

    int highestLevel() const { return m_highestLevel; }
    // Messages added with the level; 0 for a level never seen, which has
    // no entry of its own (levelsCounted tells how many levels have one).
    unsigned int count(int level) const;
    std::size_t levelsCounted() const { return m_counts.size(); }
    const Common::vector<_StatusMessage>& messages() const { return m_messages; }

private:
    int m_highestLevel;
    Common::vector<unsigned int> m_counts;
    Common::vector<_StatusMessage> m_messages;
};

// Runs the rule set that fits the device (or the encryption-manager rules
// for a label ending in ":EM"; nothing for ":CC") and adds its findings.
void SALDeviceStatus(std::string label, Common::shared_ptr<Core::Device> device, _DeviceStatus& status, bool full);

// A primary logical drive of a caching pair whose delete is refused because
// it is not the last cache logical drive of its cache array.
bool IsUndeletablePrimaryDrive(Common::shared_ptr<Core::Device> device);

} // namespace VEKCOMMON

#endif
