#ifndef VEK_STORAGE_OPERATIONS_PHYSICAL_RIS_H
#define VEK_STORAGE_OPERATIONS_PHYSICAL_RIS_H

// The reserved information sector a controller keeps on each of its
// physical drives: read from the drive, checked, and asked for the
// controller that wrote it and the box, bay and index it recorded.

#include <string>
#include <vector>

#include "command/payload/Structures.h"
#include "core/Device.h"
#include "foundation/CopyPtr.h"

namespace Schema {
class PhysicalDrive;
}

class RIS {
public:
    enum : unsigned int {
        HEADER_SIZE = 28,
        SERIAL_OFFSET = 4192,
        SERIAL_SIZE = 16,
        RECORDS_OFFSET = 16416,
        RECORD_SIZE = 28,
        DEVICE_ID_SIZE = 20,
        BLOCKS_PER_READ = 8,
    };

    explicit RIS(Schema::PhysicalDrive* drive);
    explicit RIS(Common::shared_ptr<Core::Device> device);
    ~RIS();
    RIS(const RIS&) = delete;
    RIS& operator=(const RIS&) = delete;

    static unsigned long long getDataLocation(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status);
    static unsigned int getDataSize(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status);

    bool IsValidRIS() const;
    unsigned char GetDriveIndex() const { return m_driveIndex; }
    // Of the record the drive index selects; 0 and the empty string when
    // the record lies beyond the bytes read.
    unsigned char GetBoxIndex() const;
    unsigned char GetBayInBox() const;
    std::string GetDeviceID() const;
    std::string GetCtrlSerialNumber() const;

private:
    void Initialize();
    bool ReadRIS();
    const unsigned char* record() const;

    unsigned char m_driveIndex;
    Common::shared_ptr<Core::Device> m_device;
    Schema::PhysicalDrive* m_drive;
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> m_status;
    bool m_read;
    std::vector<unsigned char> m_data;
};

#endif
