#ifndef VEK_STORAGE_SCHEMA_TAPEDRIVE_H
#define VEK_STORAGE_SCHEMA_TAPEDRIVE_H

// A tape drive behind an array controller, known to it by a device number.

#include <string>

#include "command/SCSIDevice.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(TapeDrive)

class TapeDrive : public SchemaDevice<TapeDrive, VisitorTapeDrive>,
                  public BMICForwardDevice,
                  public ConcreteSCSIDevice,
                  public DeviceOperationRegistry<TapeDrive> {
public:
    TapeDrive(const std::string& handle, unsigned short number);
    ~TapeDrive() override;

    unsigned short tapeDriveNumber() const { return m_number; }

    // The storage system's text, ",TD:" and the device number.
    std::string toStringImpl() const override;
    // Same device number; meant for the children of one parent.
    bool operator==(const Core::Device& other) const override;

private:
    unsigned short m_number;
};

} // namespace Schema

#endif
