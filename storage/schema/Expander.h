#ifndef VEK_STORAGE_SCHEMA_EXPANDER_H
#define VEK_STORAGE_SCHEMA_EXPANDER_H

// A SAS expander inside a storage enclosure behind an array controller.

#include <string>

#include "command/SCSIDevice.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(Expander)

class Expander : public SchemaDevice<Expander, VisitorExpander>,
                 public BMICForwardDevice,
                 public ConcreteSCSIDevice,
                 public DeviceOperationRegistry<Expander> {
public:
    explicit Expander(const std::string& handle);
    ~Expander() override;

    // The device index of the handle, read anew each time.
    unsigned short bmicIndex() const;

    // The storage system's text, ",E:" and the device index.
    std::string toStringImpl() const override;
    // Same device by handle.
    bool operator==(const Core::Device& other) const override;
};

} // namespace Schema

#endif
