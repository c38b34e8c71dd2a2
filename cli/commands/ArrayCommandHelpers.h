#ifndef VEK_CLI_COMMANDS_ARRAYCOMMANDHELPERS_H
#define VEK_CLI_COMMANDS_ARRAYCOMMANDHELPERS_H

// What the array commands share when they read operation capabilities and
// drive sizes.

#include <string>
#include <vector>

#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

namespace ArrayCommand {

// The first class among the root's children whose attribute name is `name`;
// empty for an empty root or no such class.
Common::shared_ptr<Core::Capability> capabilityClass(const Common::shared_ptr<Core::Capability>& root, const char* name);
// A cardinality text of the class as a number, 0 when missing.
unsigned int cardinality(const Common::shared_ptr<Core::Capability>& node, const char* name);
// Below a drive-type instance of a capability: the unique ids its classes
// offer, appended in order, and the minimum drive count of the last class
// that names one (a decimal text read as far as it has digits).
void offeredDrives(const Common::shared_ptr<Core::Capability>& driveType, std::vector<std::string>& ids, int& minimum);
// A yes/no question put to the user; true on yes.
bool confirmed(const std::string& question);
// Notes whether the chosen drive is visible to the operating system or
// self-encrypting, and asks before an exposed boot target; false on no.
bool bootTargetConfirmed(const Common::shared_ptr<Core::Device>& drive, bool& exposed, bool& sed);
// The questions asked once the drives are chosen: exposed drives, then
// self-encrypting ones; false on the first no.
bool exposedAndSedConfirmed(bool exposed, bool sed);
// Sets (name, value) on the operation as a plain argument value.
void setArgument(Core::DeviceOperation& operation, const char* name, const std::string& value);
// The drive's total blocks in megabytes.
double sizeMB(const Common::shared_ptr<Core::Device>& drive);

} // namespace ArrayCommand

#endif
