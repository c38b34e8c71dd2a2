#ifndef VEK_REPORTS_LIBRARY_CONTROLLERLOGS_H
#define VEK_REPORTS_LIBRARY_CONTROLLERLOGS_H

// The logs a full report carries: the host's serial-output log files of
// each listed controller and the debug logs read from each array
// controller (crash dump, debug token, persistent event log as text).

#include <functional>
#include <string>

#include "core/Device.h"

namespace VEKSDL_PRIVATE {

inline constexpr const char* SERIAL_OUTPUT_FOLDER = "/var/spool/quorvx/qrasm/registry/serial_output/";
// Files up to this size are taken whole, larger ones by their tail.
inline constexpr std::uint64_t LOG_FILE_LIMIT = 536870912;
inline constexpr std::uint64_t LOG_FILE_TAIL = 131072;

// One archive member: its name and bytes.
typedef std::function<void(const std::string& name, const std::string& data)> MemberWriter;

// Where the serial-output logs of the device with that id lie; false
// without such a device or slot, or with a slot that names a folder.
bool GetSOBLogLocation(Common::shared_ptr<Core::Device> root, const std::string& controllerId, std::string& folder,
                       std::string& logName, std::string& oldLogName);
// A regular file (never through a link, never a FIFO), whole or, beyond the
// limit, as the warning banner and its tail.
bool ReadFileToMemory(const std::string& folder, const std::string& fileName, std::string& data);

// Serial-output logs of each id of the list, in list order.
void WriteSerialOutputLogs(Common::shared_ptr<Core::Device> root, const std::string& list, const MemberWriter& write);
// Debug-log members of each top-level array controller named in the list.
void WriteControllerLogs(Common::shared_ptr<Core::Device> root, const std::string& list, const MemberWriter& write);

// Records of the persistent event log as two text lines each.
std::string PersistentEventLogText(const std::string& records);

} // namespace VEKSDL_PRIVATE

#endif
