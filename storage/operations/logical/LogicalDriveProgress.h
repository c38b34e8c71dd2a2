#ifndef VEK_STORAGE_OPERATIONS_LOGICAL_LOGICALDRIVEPROGRESS_H
#define VEK_STORAGE_OPERATIONS_LOGICAL_LOGICALDRIVEPROGRESS_H

// What the logical drive readers share: publishing on a device, per-drive
// entries read only inside the received payload, and the progress figures
// of a rebuild, expansion or parity initialisation.

#include <cstdint>
#include <string>

#include "command/BMICDevice.h"
#include "command/payload/Structures.h"
#include "core/AttributeSource.h"
#include "foundation/CopyPtr.h"

namespace LogicalDriveInfo {

// Stores a value unless its text is empty.
void publishValue(Core::AttributeSubscriber& device, const std::string& name, const Core::AttributeValue& value);
void publishText(Core::AttributeSubscriber& device, const std::string& name, const std::string& text);
// ATTR_NAME_X takes ATTR_VALUE_X_TRUE or ATTR_VALUE_X_FALSE.
void flag(Core::AttributeSubscriber& device, const std::string& name, bool on);
std::string decimal(std::uint64_t number);
// A "%f" text.
std::string fixed(double value);

// Entry index of width bytes (little-endian) of an array at offset in a
// payload of length bytes; false when any byte of it lies outside.
bool entryAt(const unsigned char* payload, std::size_t length, std::uint64_t offset, unsigned int width,
             std::uint64_t index, std::uint64_t& value);

// (total - left) * 100 / total; 0 for a total of 0, and 0 when the
// difference would wrap (more left than the total holds).
double progressPercent(std::uint64_t total, std::uint64_t left);

// Blocks left to recover: the 32-bit count, or the 64-bit one behind an
// all-ones 32-bit count unless that is 0.
std::uint64_t blocksLeft(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status);

// Set bits of the status payload's replacement-drive map.
unsigned int replacementCount(const BMICDevice& controller, const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status);

// (F - N) * (100 / F) + P / F when F is not 0 and covers the N replacement
// drives; false otherwise.
bool faultTolerancePercent(unsigned short tolerated, unsigned int replacements, double percent, double& result);

} // namespace LogicalDriveInfo

#endif
