#ifndef VEK_CONFIG_MIRROR_WRITEMANAGESPLITMIRRORBACKUP_H
#define VEK_CONFIG_MIRROR_WRITEMANAGESPLITMIRRORBACKUP_H

// Ends a split-mirror backup: re-mirrors a primary with its backup, rolls
// the primary back onto the backup, or activates the backup (of a primary,
// or an orphan itself) as an independent array.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteManageSplitMirrorBackup : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteManageSplitMirrorBackup();
    ~WriteManageSplitMirrorBackup() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // The backup array paired with a primary, or empty.
    Common::shared_ptr<Core::Device> GetSyncableArray(Common::shared_ptr<Core::Device> array);
    // Sets the number of every logical drive below the device.
    void SetLogicalDrives(Common::shared_ptr<Core::Device> device, LogicalDriveMap& map);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    void activate(Schema::Array& target, Common::shared_ptr<Core::Device> controller, Core::OperationReturn& result);
    void join(Schema::Array& array, Schema::Array& partner, const LogicalDriveMap& sources, unsigned char flags, bool nWay,
              Common::shared_ptr<Core::Device> controller, Core::OperationReturn& result);
};

} // namespace Operations

#endif
