#ifndef VEK_CONFIG_CREATE_WRITECONFIGUREUNASSIGNEDPHYSICALDRIVE_H
#define VEK_CONFIG_CREATE_WRITECONFIGUREUNASSIGNEDPHYSICALDRIVE_H

// Turns a controller's unassigned drives into arrays, one per pass, each
// sized for a RAID level and given a spare on request, through the
// controller's create-array and the new array's manage-spare operations.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"

// Offered exactly when an array can be created on the storage system.
class FilterConfigureUnassignedPhysicalDrive : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

namespace ConfigureUnassigned {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// The largest drives of equal size of the first interface group offered
// for a new array.
void FindUnassignedDrives(DevicePtr storageSystem, Core::Device& controller, Core::DeviceList& drives);
// The pass's drives split into the array's and its spares.
void ConsumeDrives(DevicePtr storageSystem, const Core::DeviceList& unassignedDrives, const std::string& raidLevel,
                   const std::string& assignSpare, Core::DeviceList& arrayDrives, Core::DeviceList& spareDrives);
// One array of the drives, then its spares.
Core::OperationReturn CreateArray(Core::Device& controller, const Core::DeviceList& arrayDrives, const Core::DeviceList& spareDrives);
unsigned char minimumDriveCountForRaidLevel(const std::string& raidLevel);

} // namespace ConfigureUnassigned

namespace Operations {

class WriteConfigureUnassignedPhysicalDrive : public Schema::VisitorArrayController,
                                              public Core::DeviceOperation,
                                              public Core::CapabilityPublisher {
public:
    WriteConfigureUnassignedPhysicalDrive();
    ~WriteConfigureUnassignedPhysicalDrive() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Core::Device& controller) override;
    // The RAID levels the largest group of equal unassigned drives carries,
    // each with its spare choice where a spare leaves enough drives.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    static void BuildRaidLevel(Common::shared_ptr<Core::Capability> parent, unsigned char driveCount, unsigned char spareReserve,
                               unsigned char minimumCount, const std::string& raidLevel, const std::string& defaultRaidLevel);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
