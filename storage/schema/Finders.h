#ifndef VEK_STORAGE_SCHEMA_FINDERS_H
#define VEK_STORAGE_SCHEMA_FINDERS_H

// The controller or storage system a device belongs to, and the searches by
// type that the schema classes share.

#include <string>

#include "core/Device.h"
#include "foundation/Containers.h"

// From the device upward, the device itself first: its array controller,
// else a failed array controller, else an empty pointer.
Common::shared_ptr<Core::Device> arrayControllerFinder(Common::shared_ptr<Core::Device> device);
// The same with a host bus adapter between the two.
Common::shared_ptr<Core::Device> storageSystemFinder(Common::shared_ptr<Core::Device> device);

// The arrays at and below the device, the device itself first.
Core::DeviceList arrayFinder(Common::shared_ptr<Core::Device> device);
// The nearest array at or above the device, or an empty pointer.
Common::shared_ptr<Core::Device> arrayFinderUp(Common::shared_ptr<Core::Device> device);
// The logical drives at and below the device.
Core::DeviceList logicalDriveFinder(Common::shared_ptr<Core::Device> device);
// The physical drives at and below the device, depth first in child order.
Core::DeviceList physicalDriveFinder(Common::shared_ptr<Core::Device> device);
// The port a physical drive is attached to: by its port association, else
// by the drive's port name among its controller's ports; empty when none.
Common::shared_ptr<Core::Device> portFinder(Common::shared_ptr<Core::Device> device);
// The logical drive of the same storage system whose signature is this
// logical drive's peer signature; empty without both signatures.
Common::shared_ptr<Core::Device> mirrorPeerLogicalDriveFinder(Common::shared_ptr<Core::Device> logicalDrive);

namespace Schema {

// Upward from the device (itself first) to the first valid device whose
// attribute has the text; an invalid device ends the search.
Common::shared_ptr<Core::Device> findUp(Common::shared_ptr<Core::Device> device, const std::string& name,
                                        const std::string& value);
// The device and its descendants, depth first in child order, whose
// attribute has the text; invalid subtrees are skipped.
void findDown(Common::shared_ptr<Core::Device> device, const std::string& name, const std::string& value,
              Core::DeviceList& result);
// With a second criterion.
void findDown(Common::shared_ptr<Core::Device> device, const std::string& name, const std::string& value,
              const std::string& name2, const std::string& value2, Core::DeviceList& result);
Common::shared_ptr<Core::Device> findFirstDown(Common::shared_ptr<Core::Device> device, const std::string& name,
                                               const std::string& value);
// With a second criterion.
Common::shared_ptr<Core::Device> findFirstDown(Common::shared_ptr<Core::Device> device, const std::string& name,
                                               const std::string& value, const std::string& name2,
                                               const std::string& value2);

} // namespace Schema

#endif
