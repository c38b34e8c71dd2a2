#ifndef VEK_CLI_STRINGS_CONTROLLERNAME_H
#define VEK_CLI_STRINGS_CONTROLLERNAME_H

// The console's name of a controller: its model in a slot phrase (numbered,
// embedded, blade bay or unknown slot), then its cabinet location and its
// mode where it reports them; a host bus adapter is an unmanaged adapter
// with its description.

#include <string>

#include "cli/strings/StringMapper.h"
#include "core/Device.h"

namespace QTMCOMMON {

// Names the controller that the device belongs to (the device itself, a
// device below it, or an adapter). Neither pointer may be empty.
std::string GetControllerName(Common::shared_ptr<Core::Device> device, Common::shared_ptr<StringMapper> mapper);

} // namespace QTMCOMMON

#endif
