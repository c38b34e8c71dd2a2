#ifndef VEK_STORAGE_SCHEMA_DRIVECAGE_H
#define VEK_STORAGE_SCHEMA_DRIVECAGE_H

// One group of drive bays of an enclosure, reached at one (bus, target)
// location through one controller port, with the map of the drive numbers
// installed in it.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"
#include "storage/schema/DriveMap.h"

namespace Schema {

VEK_SCHEMA_VISITOR(DriveCage)

class DriveCage : public SchemaDevice<DriveCage, VisitorDriveCage>,
                  public BMICForwardDevice,
                  public DeviceOperationRegistry<DriveCage> {
public:
    DriveCage(unsigned char bus, unsigned char target, const std::string& port, const PhysicalDriveMap& installed);
    ~DriveCage() override;

    unsigned char busNumber() const { return m_bus; }
    unsigned char targetNumber() const { return m_target; }
    const std::string& port() const { return m_port; }
    const PhysicalDriveMap& installedDriveList() const { return m_installed; }

    // The storage system's text, ",DC:", then bus, target and port run together.
    std::string toStringImpl() const override;
    // Same bus, target and port; the installed drives take no part.
    bool operator==(const Core::Device& other) const override;
    // Takes everything of a rediscovered cage, the installed drives included.
    void UpdateWith(Common::shared_ptr<Core::Device> fresh) override;

private:
    unsigned char m_bus;
    unsigned char m_target;
    std::string m_port;
    PhysicalDriveMap m_installed;
};

} // namespace Schema

#endif
