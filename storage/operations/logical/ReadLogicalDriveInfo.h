#ifndef VEK_STORAGE_OPERATIONS_LOGICAL_READLOGICALDRIVEINFO_H
#define VEK_STORAGE_OPERATIONS_LOGICAL_READLOGICALDRIVEINFO_H

// The logical drive information read: run on every logical drive in both
// passes of a re-enumeration. The top-down pass reads the configuration,
// status, erase progress and surface state from the controller and calls
// the publishers in a fixed order, later ones reading what earlier ones put
// on the drive; the bottom-up pass classifies the drive against its mirror
// peer. Both passes end by marking a boot target.

#include <string>

#include "command/payload/Structures.h"
#include "core/DeviceOperation.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class ReadLogicalDriveInfo : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    typedef Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> Config;
    typedef Common::copy_ptr<_LOGICAL_DRIVE_STATUS> Status;
    typedef Common::copy_ptr<PayloadStructure::_SURFACE_STATUS> Surface;

    ReadLogicalDriveInfo();
    ~ReadLogicalDriveInfo() override;

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    using Core::DeviceOperation::visit;

    void publishGeneralInfo(Schema::LogicalDrive& logicalDrive, const Config& config);
    void publishSizeInfo(Schema::LogicalDrive& logicalDrive, const Config& config);
    void publishStripeInfo(Schema::LogicalDrive& logicalDrive, const Config& config);
    void publishLogicalDriveType(Schema::LogicalDrive& logicalDrive);
    void publishAcceleratorInfo(Schema::LogicalDrive& logicalDrive, const Config& config);
    void publishStatusInfo(Schema::LogicalDrive& logicalDrive, const Status& status);
    void publishSpareInfo(Schema::LogicalDrive& logicalDrive, const Status& status);
    void publishSurfaceInfo(Schema::LogicalDrive& logicalDrive, const Surface& surface, unsigned short unused);
    // Marks the drive being rebuilt and, of the other replacement drives,
    // those that are OK as waiting, below the storage system.
    static void publishPhysDriveRebuildingInfo(Common::shared_ptr<Core::Device> storageSystem, unsigned short drive,
                                               LogicalDriveStatusReplacementMap& replacements);

    // The cleaned 64-byte volume label: trailing NUL and unprintable bytes
    // dropped, the others blanks.
    static std::string cleanLabel(const unsigned char* label);
    // The erase attributes of one erase word.
    static void publishEraseWord(Schema::LogicalDrive& logicalDrive, unsigned short word);
    // Marks the drive whose identifier is one of its controller's boot volumes.
    static void markBootTarget(Schema::LogicalDrive& logicalDrive);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;

private:
    void readTopDown(Schema::LogicalDrive& logicalDrive, Core::OperationReturn& result);
};

} // namespace Operations

#endif
