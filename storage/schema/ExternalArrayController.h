#ifndef VEK_STORAGE_SCHEMA_EXTERNALARRAYCONTROLLER_H
#define VEK_STORAGE_SCHEMA_EXTERNALARRAYCONTROLLER_H

// An external array controller reached through a local one. Controller
// commands go up to the local controller; SCSI commands go out on its own
// handle.

#include <string>

#include "command/SCSIDevice.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(ExternalArrayController)

class ExternalArrayController : public SchemaDevice<ExternalArrayController, VisitorExternalArrayController>,
                                public BMICForwardDevice,
                                public ConcreteSCSIDevice,
                                public DeviceOperationRegistry<ExternalArrayController> {
public:
    explicit ExternalArrayController(const std::string& handle);
    ~ExternalArrayController() override;

    // The device index of the handle.
    unsigned short bmicIndex() const;

    // The storage system's text, ",EAC:", the device index and directly the
    // remote box index ("noRemoteBoxIndex" without one).
    std::string toStringImpl() const override;
    // Same device by handle.
    bool operator==(const Core::Device& other) const override;
};

} // namespace Schema

#endif
