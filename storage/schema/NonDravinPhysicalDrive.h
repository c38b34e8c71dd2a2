#ifndef VEK_STORAGE_SCHEMA_NONDRAVINPHYSICALDRIVE_H
#define VEK_STORAGE_SCHEMA_NONDRAVINPHYSICALDRIVE_H

// A drive the host sees directly, behind a host bus adapter or in an
// enclosure attached to one. It has no controller drive number; its
// identity is a checksum of its two handles.

#include <string>

#include "command/ATADevice.h"
#include "command/CSMIDevice.h"
#include "command/NVMEDevice.h"
#include "command/SCSIDevice.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {

VEK_SCHEMA_VISITOR(NonDravinPhysicalDrive)

class NonDravinPhysicalDrive : public SchemaDevice<NonDravinPhysicalDrive, VisitorNonDravinPhysicalDrive>,
                               public ConcreteSCSIDevice,
                               public ConcreteATADevice,
                               public ConcreteCSMIDevice,
                               public ConcreteNVMEDevice,
                               public DeviceOperationRegistry<NonDravinPhysicalDrive> {
public:
    // The first handle serves SCSI, ATA and CSMI; the second NVMe.
    NonDravinPhysicalDrive(const std::string& handle, const std::string& nvmeHandle);
    ~NonDravinPhysicalDrive() override;

    // "NONDVPD:" and the CRC-32 of both handles.
    std::string UniqueID() const { return m_uniqueId; }

    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;
    // Drops every attribute; the identifier stays.
    void UpdateWith(Common::shared_ptr<Core::Device> fresh) override;

private:
    std::string m_uniqueId;
};

} // namespace Schema

#endif
