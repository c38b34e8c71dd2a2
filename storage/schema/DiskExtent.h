#ifndef VEK_STORAGE_SCHEMA_DISKEXTENT_H
#define VEK_STORAGE_SCHEMA_DISKEXTENT_H

// One extent (partition) of a storage volume; everything it knows is in
// its attributes.

#include <cstdint>
#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {

VEK_SCHEMA_VISITOR(DiskExtent)

class DiskExtent : public SchemaDevice<DiskExtent, VisitorDiskExtent>, public DeviceOperationRegistry<DiskExtent> {
public:
    DiskExtent(unsigned int number, std::uint64_t offset, std::uint64_t size, const std::string& mountPoint,
               const std::string& name, bool dynamicDisk);
    ~DiskExtent() override;

    // The volume above, ",DE:" and the extent number.
    std::string toStringImpl() const override;
    // Same extent number; the type attribute stands for the kind.
    bool operator==(const Core::Device& other) const override;
};

} // namespace Schema

#endif
