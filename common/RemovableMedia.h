#ifndef VEK_COMMON_REMOVABLEMEDIA_H
#define VEK_COMMON_REMOVABLEMEDIA_H

// The removable media a report can be saved to in offline mode: listing
// them, recognising the host's boot device, mounting one on a private
// directory and unmounting it again. All through the host seam.

#include <string>

#include "foundation/List.h"
#include "foundation/Map.h"

namespace VEKCOMMON {

extern const std::string sDISK_BY_ID;

// Device path to description; true when the list holds an entry afterwards.
bool GetRemovableDevices(Common::map<std::string, std::string>& devices);
// The path leads to the partition the host mounted as its boot device.
bool IsSpecialMount(const std::string& path);
// The sorted entry names of the directory that the basic regular expression
// matches; empty when the directory cannot be read or the pattern is bad.
Common::list<std::string> GetFilenamesFor(const std::string& directory, const std::string& pattern);
// Mounts the node's FAT file system on the directory: 0, or the errno of
// the failure. Busy counts as mounted only for this node on this directory.
int MountFatFileSystem(const std::string& device, const std::string& directory);
// Mounts the device's FAT file system on a new private directory, whose
// path comes back in directory; false with the error text otherwise.
bool MountDevice(const std::string& device, std::string& directory, std::string& error);
// Flushes and unmounts the directory and removes it; true when the unmount
// succeeded.
bool UnmountRemovableDevice(const std::string& directory);

} // namespace VEKCOMMON

#endif
