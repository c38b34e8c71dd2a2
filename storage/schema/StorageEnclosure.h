#ifndef VEK_STORAGE_SCHEMA_STORAGEENCLOSURE_H
#define VEK_STORAGE_SCHEMA_STORAGEENCLOSURE_H

// A storage enclosure: a box of drive bays with its backplane, below an
// array controller or a host bus adapter. It remembers where discovery
// found its drive cages; for an enclosure found through CSMI discovery also
// leaves its enclosure processor and drive handles here for the later
// discoveries.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(StorageEnclosure)

class StorageEnclosure : public SchemaDevice<StorageEnclosure, VisitorStorageEnclosure>,
                         public BMICForwardDevice,
                         public DeviceOperationRegistry<StorageEnclosure> {
public:
    // (bus, target)
    typedef Common::pair<unsigned char, unsigned char> Location;
    typedef Common::list<Location> LocationList;

    // An identifier with a byte outside 20h..7Eh is replaced by "CHK_" and
    // a checksum that also covers a pseudo-random number.
    StorageEnclosure(unsigned char box, const std::string& serialNumber, const std::string& uniqueIdentifier);
    ~StorageEnclosure() override;

    // Appended as given; duplicates are kept.
    void AddDriveCageLocation(const Location& location) { m_locations.push_back(location); }
    const LocationList& driveCageLocationList() const { return m_locations; }
    const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }

    // The storage system's text, ",SE:" and the identifier.
    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;
    // Takes the identifier, the locations and the enclosure processor of a
    // rediscovered enclosure; the drive handles stay.
    void UpdateWith(Common::shared_ptr<Core::Device> fresh) override;

    Common::shared_ptr<Core::Device> sepDevice;
    Common::list<std::string> driveHandleList;

private:
    std::string m_uniqueIdentifier;
    LocationList m_locations;
};

} // namespace Schema

#endif
