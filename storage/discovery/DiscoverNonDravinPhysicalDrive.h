#ifndef VEK_STORAGE_DISCOVERY_DISCOVERNONDRAVINPHYSICALDRIVE_H
#define VEK_STORAGE_DISCOVERY_DISCOVERNONDRAVINPHYSICALDRIVE_H

// The drives the host sees directly: the volumes of a host bus adapter, the
// drives of a CSMI adapter's SAS topology that no enclosure holds, and the
// member drives of an enclosure behind an adapter. A drive joins its parent
// only when its identity reader (SATA, SAS or NVMe, by its protocol)
// succeeds.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

class DiscoverNonDravinPhysicalDrive : public Schema::VisitorHostBusAdapter,
                                       public Schema::VisitorStorageEnclosure,
                                       public Core::DeviceOperation {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    DiscoverNonDravinPhysicalDrive();
    ~DiscoverNonDravinPhysicalDrive() override;

    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    using Core::DeviceOperation::visit;

    // Every volume of the adapter handle through doPublish; always succeeds.
    Core::OperationReturn discover(Core::Device& parent, const std::string& adapterHandle, bool nvme);
    void doPublish(Core::Device& parent, const std::string& driveHandle, bool nvme, const std::string& adapterHandle);

    // Each true when the drive is to be attached.
    bool ReadSATADeviceInfo(DevicePtr drive);
    bool ReadSASDeviceInfo(DevicePtr drive, bool nvme, bool skip);
    bool ReadNVMEDeviceInfoForESXi60(DevicePtr adapter, DevicePtr drive, const std::string& driveHandle);
    bool ReadNVMEDeviceInfo(DevicePtr adapter, DevicePtr drive, const std::string& driveHandle);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    void csmiWalk(Schema::HostBusAdapter& adapter);
    // A drive with one handle for every access, read by the SAS reader.
    void publishScsiDrive(Core::Device& parent, const std::string& handle);
};

} // namespace Operations

#endif
