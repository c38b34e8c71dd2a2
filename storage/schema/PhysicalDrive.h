#ifndef VEK_STORAGE_SCHEMA_PHYSICALDRIVE_H
#define VEK_STORAGE_SCHEMA_PHYSICALDRIVE_H

// A drive behind an array controller, addressed by the controller's drive
// number. Controller commands go up to the controller; SCSI and ATA
// pass-through go out on the drive's own handle.

#include <string>

#include "command/ATADevice.h"
#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "command/payload/Structures.h"
#include "core/OperationReturn.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"
#include "storage/schema/PhysicalDriveStatus.h"

namespace Schema {

VEK_SCHEMA_VISITOR(PhysicalDrive)

class PhysicalDrive : public SchemaDevice<PhysicalDrive, VisitorPhysicalDrive>,
                      public BMICForwardDevice,
                      public ConcreteSCSIDevice,
                      public ConcreteATADevice,
                      public DeviceOperationRegistry<PhysicalDrive> {
public:
    // What discovery found the drive to be.
    enum EnDriveType : int {
        DRIVE_TYPE_DATA = 0,                  // in a configured logical drive, or transient
        DRIVE_TYPE_SPARE = 1,                 // spare of a configured logical drive
        DRIVE_TYPE_UNASSIGNED = 2,            // in no array
        DRIVE_TYPE_HBA_MODE = 3,              // unassigned, controller in HBA mode
        DRIVE_TYPE_HBA_MODE_PENDING = 4,      // unassigned, HBA mode pending
        DRIVE_TYPE_ARRAY_DATA = 5,            // data drive of an array without logical drives
        DRIVE_TYPE_ARRAY_SPARE = 6,           // spare of an array without logical drives
        DRIVE_TYPE_UNSUPPORTED_FOR_RAID = 7,  // listed among the controller's tape devices
    };

    typedef Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> StatusBuffer;

    PhysicalDrive(const std::string& handle, unsigned short driveNumber, EnDriveType driveType);
    ~PhysicalDrive() override;

    unsigned short physicalDriveNumber() const { return m_driveNumber; }
    EnDriveType driveType() const { return m_driveType; }

    // The storage system's text, ",PD:" and the device-number attribute.
    std::string toStringImpl() const override;
    // Same drive number; meant for the children of one controller.
    bool operator==(const Core::Device& other) const override;
    // Drops every attribute; takes the kind of a rediscovered drive.
    void UpdateWith(Common::shared_ptr<Core::Device> fresh) override;

    // Identify physical drive (opcode 15h) for one drive number through the
    // given controller access. The status buffer is replaced by the
    // command's payload whatever the outcome; test the return first.
    static Core::OperationReturn identifyPhysicalDrive(Common::shared_ptr<Core::Device> device, BMICDevice& controller,
                                                       unsigned short driveNumber, StatusBuffer& status);

    static std::string interfaceType(unsigned char code) { return PhysicalDriveStatus::interfaceType(code); }
    static std::string interfaceTypeEx(StatusBuffer status) { return PhysicalDriveStatus::interfaceTypeEx(status); }
    static std::string mediaType(StatusBuffer status) { return PhysicalDriveStatus::mediaType(status); }
    static std::string protocolType(StatusBuffer status) { return PhysicalDriveStatus::protocolType(status); }
    static std::string shingledMagneticRecordingSupport(StatusBuffer status) {
        return PhysicalDriveStatus::shingledMagneticRecordingSupport(status);
    }
    static std::string lastFailureReason(unsigned char code) { return PhysicalDriveStatus::lastFailureReason(code); }
    static std::string maximumLinkRate(unsigned char code, bool pcie) {
        return PhysicalDriveStatus::maximumLinkRate(code, pcie);
    }
    static std::string negotiatedPhysicalLinkRate(unsigned char code, bool pcie) {
        return PhysicalDriveStatus::negotiatedPhysicalLinkRate(code, pcie);
    }
    static std::string negotiatedLinkRate(unsigned char code, bool pcie) {
        return PhysicalDriveStatus::negotiatedLinkRate(code, pcie);
    }

private:
    unsigned short m_driveNumber;
    EnDriveType m_driveType;
};

} // namespace Schema

#endif
