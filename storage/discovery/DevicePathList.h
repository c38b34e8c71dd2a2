#ifndef VEK_STORAGE_DISCOVERY_DEVICEPATHLIST_H
#define VEK_STORAGE_DISCOVERY_DEVICEPATHLIST_H

// The port and path attributes of multi-path devices (enclosure boxes and
// tape drives): the port text of the active path and the list of path
// entries, each a map of attribute name to value.

#include <string>

#include "command/payload/Structures.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "foundation/Containers.h"
#include "foundation/CopyPtr.h"

namespace Discovery {

typedef Common::map<std::string, Core::AttributeValue> PathEntry;
typedef Common::list<Core::AttributeValue> PathList;

// With long connector names supported, the trimmed name of the active path
// (eight characters each from `longNames`); a path number above 7 has no
// name. Without one, the two characters of `shortPort` up to a NUL, or
// both as they stand when `shortPortAsItStands`.
std::string activePort(const unsigned char* longNames, unsigned int activePath, bool longNamesSupported,
                       const unsigned char* shortPort, bool shortPortAsItStands = false);

// The box's paths: active ones first, then the others, each in path order.
PathList enclosurePaths(const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& payload, bool longNamesSupported);
// The drive's existing paths in path order.
PathList tapePaths(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status);
// The same from a drive's identify answer: with `activeFirst` the active
// path leads and port texts are trimmed, taken from the long connector
// names when those are supported.
PathList drivePaths(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status, bool longNamesSupported, bool activeFirst);

// Publishes a list that holds an entry; an empty one is left out.
void publishPathList(Core::Device& device, const char* name, const PathList& paths);
// Publishes a list of two or more paths; a single path or none is left out.
void publishRedundantPaths(Core::Device& device, const char* name, const PathList& paths);

} // namespace Discovery

#endif
