#ifndef VEK_STORAGE_OPERATIONS_COMMANDS_WRITEDEVICEBLINK_H
#define VEK_STORAGE_OPERATIONS_COMMANDS_WRITEDEVICEBLINK_H

// Blinks the identification LEDs of the drives of a controller, array,
// logical drive, drive cage, storage enclosure or physical drive for a time,
// or stops them: the controller's maintenance state is read, its per-drive
// flag bytes and duration changed and the whole state written back.

#include "command/BMICDevice.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DriveCage.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

class WriteDeviceBlink : public Schema::VisitorArrayController,
                         public Schema::VisitorArray,
                         public Schema::VisitorDriveCage,
                         public Schema::VisitorLogicalDrive,
                         public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    WriteDeviceBlink();
    ~WriteDeviceBlink() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // Reads the controller's maintenance state, marks or unmarks the drives
    // as the arguments say and writes the state back. The device is unused.
    Core::OperationReturn blinkDevices(Common::shared_ptr<Core::Device> device, BMICDevice& bmic,
                                       const PhysicalDriveMap& drives);
    // Adds to out the drives of in that may blink: on a mixed-mode controller
    // without HBA-mode LED support, drives on an HBA-mode port are left out.
    void FilterDriveMapForMixedMode(Common::shared_ptr<Core::Device> device, const PhysicalDriveMap& in,
                                    PhysicalDriveMap& out);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
