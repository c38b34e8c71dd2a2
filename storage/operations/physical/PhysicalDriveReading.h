#ifndef VEK_STORAGE_OPERATIONS_PHYSICAL_PHYSICALDRIVEREADING_H
#define VEK_STORAGE_OPERATIONS_PHYSICAL_PHYSICALDRIVEREADING_H

// What the steps of the physical drive read share: the identify answer seen
// through its layout, the three ways of writing an attribute, and the steps
// that live beside the ones they belong with.

#include <string>
#include <utility>

#include "command/payload/Structures.h"
#include "core/AttributeSource.h"
#include "core/Device.h"
#include "foundation/CopyPtr.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/PhysicalDrive.h"


namespace PhysicalDriveReading {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;
typedef Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> Status;
typedef Common::shared_ptr<Core::Device> DevicePtr;

inline Payload::Typed<L> typed(const Status& status) { return Payload::typed(status); }

// Skipped when the value's text is empty.
inline void post(Core::AttributeSubscriber& device, const Core::AttributeName& name, Core::AttributeValue value) {
    Core::AttributePublisher::Publish(device, Core::Attribute(Core::AttributeName(name), std::move(value)), false);
}
// Stored whatever the value.
inline void store(Core::AttributeSubscriber& device, const Core::AttributeName& name, Core::AttributeValue value) {
    Core::AttributePublisher::PublishAttribute(device, Core::Attribute(Core::AttributeName(name), std::move(value)));
}
// ATTR_NAME_X set to ATTR_VALUE_X_TRUE or ATTR_VALUE_X_FALSE.
inline void storeFlag(Core::AttributeSubscriber& device, const std::string& name, bool on) {
    store(device, name, ControllerInfo::flagValue(name, on));
}
// ATTR_NAME_X published as ATTR_VALUE_X_TRUE or ATTR_VALUE_X_FALSE.
inline void postFlag(Core::AttributeSubscriber& device, const std::string& name, bool on) {
    post(device, name, ControllerInfo::flagValue(name, on));
}
inline bool is(const Core::Device& device, const std::string& name, const std::string& value) {
    return device.hasAttributeAndIs(name, value);
}
template <std::size_t N>
bool isOneOf(const std::string& text, const char* const (&values)[N]) {
    for (const char* value : values)
        if (text == value)
            return true;
    return false;
}

} // namespace PhysicalDriveReading

#endif
