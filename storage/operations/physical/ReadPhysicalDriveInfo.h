#ifndef VEK_STORAGE_OPERATIONS_PHYSICAL_READPHYSICALDRIVEINFO_H
#define VEK_STORAGE_OPERATIONS_PHYSICAL_READPHYSICALDRIVEINFO_H

// The physical drive read: one identify-physical-drive answer of the
// controller becomes the drive's identity, media, size, location, paths,
// security, erase state, status, statistics and wear. Every step of a visit
// works on its own copy of the answer; what a visit skips keeps its value.

#include <string>

#include "command/payload/Structures.h"
#include "core/DeviceOperation.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/PhysicalDrive.h"

class Sanitize;

namespace Operations {

class ReadPhysicalDriveInfo : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
public:
    typedef Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> Status;
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    ReadPhysicalDriveInfo();
    ~ReadPhysicalDriveInfo() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;

    void PublishDriveExposureToOS(Status status, DevicePtr controller, Schema::PhysicalDrive& drive);
    void ReadMNPInfo(DevicePtr storageSystem, Schema::PhysicalDrive& drive, Status identify);
    void PublishExtendedDriveData(Schema::PhysicalDrive& drive, Status identify, DevicePtr controller);

    // The unit serial number page of a SCSI device as its
    // ATTR_NAME_VPD80_SERIAL_NUMBER; nothing when the page cannot be read.
    static void GetVPDPage80(DevicePtr device);

    // The steps of one visit, in the order it runs them.
    static void publishClassification(Core::Device& drive, const Status& status);
    static void publishAuthentication(Core::Device& drive, const Status& status);
    static void publishEndurance(Schema::PhysicalDrive& drive, const Status& status, DevicePtr controller);
    static void publishEncryption(Core::Device& drive, const Status& status);
    static void publishWriteBufferModes(Core::Device& drive, const Status& status);
    static void publishUniqueIds(Core::Device& drive, const Status& status);
    static void publishPortMode(Core::Device& drive, const Status& status, DevicePtr controller);
    static void publishLocation(Core::Device& drive, const Status& status, DevicePtr storageSystem);
    static void publishPaths(Core::Device& drive, const Status& status, DevicePtr storageSystem);
    static void publishSanitizeCapability(Core::Device& drive, const Status& status, DevicePtr controller, Sanitize& sanitize);
    static void publishPathStatus(Core::Device& drive, const Status& status);
    static void publishReservedArea(Core::Device& drive, const Status& status);
    void publishStatus(Schema::PhysicalDrive& drive, const Status& status, DevicePtr controller, DevicePtr storageSystem,
                       Sanitize& sanitize, bool identified);
    static void publishIdentity(Schema::PhysicalDrive& drive, const Status& status, DevicePtr controller, DevicePtr storageSystem,
                                DevicePtr multiPath, bool bigDrives);
    static void publishUnsupportedTypes(Core::Device& drive, const Status& status, DevicePtr controller);
    static void publishBootTarget(Core::Device& drive, DevicePtr controller);
    static void publishSelfEncryption(Core::Device& drive, const Status& status, DevicePtr controller);
    static void publishUnsupportedReasons(Core::Device& drive, const Status& status);
    static void publishReservedRecord(Schema::PhysicalDrive& drive);

    // The drive's block count: the 64-bit count for drives over 2 TiB on a
    // controller that reports them.
    static unsigned long long totalBlocks(const Status& status, bool bigDrives);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
