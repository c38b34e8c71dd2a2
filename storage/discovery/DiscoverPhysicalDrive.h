#ifndef VEK_STORAGE_DISCOVERY_DISCOVERPHYSICALDRIVE_H
#define VEK_STORAGE_DISCOVERY_DISCOVERPHYSICALDRIVE_H

// The physical drives a controller knows, each classified: data drive,
// spare, unassigned, HBA-mode drive, or a disk unsupported for RAID listed
// with the tape devices. A drive in an enclosure box is made under the
// box's drive cage, one in no box under the controller.

#include <string>

#include "command/BMICDevice.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DriveCage.h"
#include "storage/schema/DriveMap.h"

namespace Operations {

class DiscoverPhysicalDrive : public Schema::VisitorArrayController,
                              public Schema::VisitorDriveCage,
                              public Core::DeviceOperation {
public:
    DiscoverPhysicalDrive();
    ~DiscoverPhysicalDrive() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    using Core::DeviceOperation::visit;
    Core::OperationReturn discover(Core::Device& parent, BMICDevice& access);

    // Adds what the configured logical drives hold to the four maps; a
    // command failure is recorded in result and ends the walk.
    static void DiscoverDataAndSpareDrives(BMICDevice& access, const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                           PhysicalDriveMap& data, PhysicalDriveMap& transient, PhysicalDriveMap& spare,
                                           PhysicalDriveMap& activeSpare, Core::OperationReturn& result);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
