#ifndef VEK_CONFIG_ERASE_WRITEMODIFYRIS_H
#define VEK_CONFIG_ERASE_WRITEMODIFYRIS_H

// Edits what the controller keeps about a drive's monitor-and-performance
// statistics: clears or sets its predictive-failure mark in both statistics
// sets, erases the data or resets every statistic.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

// The notice the reset places at the start of its payload, with its zero.
inline constexpr char kStatisticsResetNotice[] =
    "MNP statistics reset by the administrator through the vekcli configuration tool.";
static_assert(sizeof(kStatisticsResetNotice) == 81, "the reset notice is 80 characters and its zero");

class WriteModifyRIS : public Schema::VisitorPhysicalDrive,
                       public Core::DeviceOperation,
                       public Core::CapabilityPublisher {
public:
    WriteModifyRIS();
    ~WriteModifyRIS() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    unsigned short GetDriveIndex(Schema::PhysicalDrive& drive);
    void OperationEraseMNP(Schema::PhysicalDrive& drive, Core::OperationReturn& result);
    void OperationResetMNP(Schema::PhysicalDrive& drive, Core::OperationReturn& result);
    void OperationModifySmartTrip(Schema::PhysicalDrive& drive, Core::OperationReturn& result, bool clear);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
