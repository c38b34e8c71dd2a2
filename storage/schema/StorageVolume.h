#ifndef VEK_STORAGE_SCHEMA_STORAGEVOLUME_H
#define VEK_STORAGE_SCHEMA_STORAGEVOLUME_H

// A block volume as the host sees it, below the array controller or host
// bus adapter that presents it.

#include <string>

#include "command/SCSIDevice.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {

VEK_SCHEMA_VISITOR(StorageVolume)

class StorageVolume : public SchemaDevice<StorageVolume, VisitorStorageVolume>,
                      public ConcreteSCSIDevice,
                      public DeviceOperationRegistry<StorageVolume> {
public:
    // Without a unique identifier the volume is known by "VSN_" and its
    // trimmed serial number, else by "CHK_" and the CRC-32 of its handle;
    // the published identifier attribute keeps what was given.
    StorageVolume(const std::string& handle, const std::string& uniqueIdentifier, const std::string& model,
                  const std::string& serialNumber, const std::string& driveAccessName);
    ~StorageVolume() override;

    const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }
    const std::string& model() const { return m_model; }
    const std::string& serialNumber() const { return m_serialNumber; }
    const std::string& driveAccessName() const { return m_driveAccessName; }

    // The storage system's text, ",SV:" and the identifier.
    std::string toStringImpl() const override;
    // Same identifier and the same access name but for surrounding blanks.
    bool operator==(const Core::Device& other) const override;

private:
    std::string m_uniqueIdentifier;
    std::string m_model;
    std::string m_serialNumber;
    std::string m_driveAccessName;
};

} // namespace Schema

#endif
